/*
 * Exercises PoolingContainer against real scene objects: an element counts as free when its object
 * is inactive, and Get hands out the first free one in list order or makes another from the
 * template. The fixture sets up a pool of RectTransforms under a moved and scaled container, so
 * that placement taken from the template, the parent or neither can be told apart. Later tests
 * take elements away by re-parenting or destroying them and check what the pool still reports. The
 * last test uses pools of its own, whose templates yield no usable element.
 */
#include "game/ui/PoolingContainer.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/testing/Guards.h"
#include "engine/ui/Image.h"

namespace Varnek::HyperCasual {
namespace {

using easel::LogLevel;
using easel::RectTransform;
using easel::SceneObject;
using easel::Transform;

// Counts the lifecycle calls an element's components get.
struct Probe : public easel::Component {
    // Expected to be 1 on a new element: the copy really was woken, and not twice.
    int awakes = 0;
    void Awake() override { ++awakes; }
};

// An icon template as a scene would provide it: placed and scaled away from the defaults, so Generate's
// placement shows.
std::shared_ptr<const easel::Template> IconTemplate() {
    // The builder makes a new object on each run. Get is expected to replace the position (5, 6,
    // 7) with zero but to keep the scale (2, 3, 1).
    return std::make_shared<const easel::Template>("Prefabs/Icon", [] {
        SceneObject* o = easel::CreateUIObject("Icon");
        o->transform().setLocalPosition({5.f, 6.f, 7.f});
        o->transform().setLocalScale({2.f, 3.f, 1.f});
        o->AddComponent<Probe>();
        return o;
    });
}

// Members are destroyed in reverse order, so the pool goes before the scene that holds its
// elements.
class PoolingContainerTest : public ::testing::Test {
protected:
    // With the container at x = 100 and scaled by half, an element that kept its world placement
    // on parenting would show local values other than the expected ones.
    PoolingContainerTest() {
        container = scene.CreateObject("Container");
        container->transform().setPosition({100.f, 0.f, 0.f});
        container->transform().setLocalScale({0.5f, 0.5f, 0.5f});
        pool.Setup(IconTemplate(), &container->transform());
    }

    // Reads each name through the pointer, so the elements must still be alive. The order of the
    // list is kept, which lets tests check creation order as well.
    static std::vector<std::string> NamesOf(const std::vector<RectTransform*>& elements) {
        std::vector<std::string> out;
        for (const RectTransform* e : elements) out.push_back(e->gameObject().name());
        return out;
    }

    const easel::testing::ScopedLogEcho quiet;
    easel::Scene scene;
    easel::LogCapture log;
    SceneObject* container = nullptr;
    PoolingContainer<RectTransform> pool;
};

TEST_F(PoolingContainerTest, GetMakesElementZeroThenReusesAFreedOne) {
    RectTransform* first = pool.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name(), "Icon_0");
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_EQ(first->parent(), &container->transform());
    EXPECT_EQ(first->localPosition(), glm::vec3(0.f));
    EXPECT_EQ(first->localScale(), glm::vec3(2.f, 3.f, 1.f));  // the template's, not the container's
    EXPECT_EQ(first->gameObject().GetComponent<Probe>()->awakes, 1);

    // Switching the object off is all it takes to free an element; no call to the pool is needed.
    // The next Get finds it, and the list stays at one entry.
    first->gameObject().SetActive(false);
    EXPECT_EQ(pool.Get(), first);
    EXPECT_EQ(pool.list().size(), 1u);

    RectTransform* second = pool.Get();  // the first is in use
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->gameObject().name(), "Icon_1");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PoolingContainerTest, PrepareFillsUpWithInactiveElementsOnly) {
    pool.Prepare(3);
    ASSERT_EQ(pool.list().size(), 3u);
    EXPECT_EQ(NamesOf(pool.FindList(false)), (std::vector<std::string>{"Icon_0", "Icon_1", "Icon_2"}));
    EXPECT_TRUE(pool.GetActives().empty());

    // The argument is the total wanted, not the number to add: going from 3 to 5 makes two more,
    // Icon_3 and Icon_4.
    pool.Prepare(5);
    pool.Prepare(3);  // already more: nothing happens
    EXPECT_EQ(pool.list().size(), 5u);
    EXPECT_EQ(pool.list()[4]->gameObject().name(), "Icon_4");
}

TEST_F(PoolingContainerTest, FindAndIsUsedFollowTheActiveFlag) {
    pool.Prepare(3);
    RectTransform* a = pool.list()[0].get();
    RectTransform* b = pool.list()[1].get();
    RectTransform* c = pool.list()[2].get();
    // Leaves a free and b and c in use, so Find(true) has to pass over the first entry and then
    // stop at b, the earlier of two matches.
    b->gameObject().SetActive(true);
    c->gameObject().SetActive(true);

    EXPECT_EQ(pool.Find(true), b);
    EXPECT_EQ(pool.Find(false), a);
    EXPECT_EQ(pool.GetActives(), (std::vector<RectTransform*>{b, c}));
    EXPECT_TRUE(pool.IsUsed(b));
    EXPECT_FALSE(pool.IsUsed(a));
    EXPECT_FALSE(pool.IsUsed(nullptr));

    // Now all three are in use: Find(false) has nothing to return, while Get grows the list
    // instead. The new name takes the old list size, 3, as its number.
    a->gameObject().SetActive(true);
    EXPECT_EQ(pool.Find(false), nullptr);
    EXPECT_EQ(pool.Get()->gameObject().name(), "Icon_3");
}

TEST_F(PoolingContainerTest, CollectAllBringsEveryElementHomeKeepingItsPlace) {
    SceneObject* elsewhere = scene.CreateObject("Elsewhere");
    elsewhere->transform().setPosition({0.f, 50.f, 0.f});
    RectTransform* moved = pool.Get();
    RectTransform* stayed = pool.Get();
    // Puts the element at world (1, 52, 0), under a parent the pool knows nothing about.
    moved->SetParent(&elsewhere->transform(), false);
    moved->setLocalPosition({1.f, 2.f, 0.f});
    const glm::vec3 world = moved->position();

    pool.CollectAll();
    EXPECT_EQ(pool.FindList(false).size(), 2u);
    EXPECT_EQ(moved->parent(), &container->transform());
    // Back under the container, the same world place needs other local values: x becomes (1 - 100)
    // / 0.5 = -198 and y becomes 52 / 0.5 = 104. Keeping the local (1, 2, 0) would have moved it.
    EXPECT_EQ(moved->position(), world);
    EXPECT_FALSE(stayed->gameObject().activeSelf());
    EXPECT_EQ(pool.Get(), moved);  // freed elements are reused in list order
}

TEST_F(PoolingContainerTest, ElementsDestroyedElsewhereAreSkipped) {
    RectTransform* gone = pool.Get();
    // Switched off before it is destroyed, so it would be the next element to be reused if the
    // pool went by its list alone.
    gone->gameObject().SetActive(false);
    scene.Destroy(&gone->gameObject());
    RectTransform* fresh = pool.Get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->gameObject().name(), "Icon_1");  // the count includes the lost element
    EXPECT_EQ(pool.FindList(true).size(), 1u);
    pool.CollectAll();
    // CollectAll has to get past the dead entry too, and still free the live one after it.
    EXPECT_EQ(pool.FindList(false), (std::vector<RectTransform*>{fresh}));
}

// A caller's pointer may outlive its element: asking about it must not read the freed object.
TEST_F(PoolingContainerTest, IsUsedOfAnElementDestroyedSinceIsFalse) {
    RectTransform* gone = pool.Get();
    // Must be taken while the element is alive; the reference can then tell that it has gone,
    // which the bare pointer cannot.
    const easel::Ref<RectTransform> held(gone);
    RectTransform* kept = pool.Get();
    // Never handed out by the pool, so it shows whether an answer comes from the object itself or
    // from the pool's list.
    auto* outsider = easel::CreateUIObject("Outsider")->GetComponent<RectTransform>();
    ASSERT_NE(outsider, nullptr);
    // From here on `gone` dangles: it may be passed on and compared, but not dereferenced.
    easel::DestroyImmediate(&gone->gameObject());

    EXPECT_FALSE(pool.IsUsed(gone));
    EXPECT_FALSE(pool.IsUsed(held));
    EXPECT_TRUE(pool.IsUsed(kept));
    // A held reference answers for any object; a bare pointer only for the pool's own elements.
    EXPECT_TRUE(pool.IsUsed(easel::Ref<RectTransform>(outsider)));
    EXPECT_FALSE(pool.IsUsed(outsider));
}

TEST_F(PoolingContainerTest, TemplatePropertyIsSeparateFromTheTemplateField) {
    const auto other = std::make_shared<const easel::Template>("Prefabs/Other",
                                                               [] { return easel::CreateUIObject("Other"); });
    // Get goes on using the template given to Setup, so the element is still named after Icon and
    // not Other.
    pool.setTemplate(other);
    EXPECT_EQ(pool.Template(), other);
    EXPECT_EQ(pool.Get()->gameObject().name(), "Icon_0");
}

TEST(PoolingContainerFailureTest, BrokenTemplatesGiveNothingAndPrepareStops) {
    easel::Scene scene;
    easel::LogCapture log;
    const easel::testing::ScopedLogEcho quiet;

    // Never given a template, so both Get and Prepare have nothing to copy.
    PoolingContainer<Transform> unset;
    EXPECT_EQ(unset.Get(), nullptr);
    unset.Prepare(3);
    EXPECT_TRUE(unset.list().empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "PoolingContainer"), 2);  // one per call: Prepare gave up at once

    // Starts the count again, so the single error expected below can only come from this pool.
    log.Clear();
    PoolingContainer<easel::Image> noImage;  // the template's object has no Image
    noImage.Setup(IconTemplate(), nullptr);
    // Counted just before Prepare, so a copy left behind by the failed attempt would raise the
    // number.
    const std::size_t objects = scene.objectCount();
    noImage.Prepare(3);
    EXPECT_TRUE(noImage.list().empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "Prefabs/Icon"), 1);
    EXPECT_EQ(scene.objectCount(), objects);  // the unusable copy is not left in the scene

    PoolingContainer<Transform> building;
    // Here the builder itself returns null, so there is no object to search for a component; Get
    // must pass the null on.
    building.Setup(std::make_shared<const easel::Template>("Prefabs/Nothing", [] { return nullptr; }),
                   nullptr);
    EXPECT_EQ(building.Get(), nullptr);
}

}  // namespace
}  // namespace Varnek::HyperCasual
