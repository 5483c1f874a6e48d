// Scene lifecycle: callback order, activation, destruction, Refs, keeping objects across loads, templates.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/testing/Guards.h"
#include "engine/testing/TestApp.h"

namespace easel {
namespace {

// Points at the fixture's list between SetUp and TearDown and is null otherwise, so a Probe
// outside that span records nothing.
std::vector<std::string>* g_calls = nullptr;

// Records every callback as "<name>.<callback>".
class Probe : public Component {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

private:
    void Note(const char* what) {
        // The name is read when the callback runs, so the owning object must still be readable
        // even in OnDestroy.
        if (g_calls) g_calls->push_back(gameObject().name() + "." + what);
    }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.Frames(1);  // past the start-up resume, so the calls below are the scene's alone
        g_calls = &calls;
    }
    // Runs before the fixture's members are destroyed, so callbacks made while the app shuts down
    // are not recorded.
    void TearDown() override { g_calls = nullptr; }

    void Frame() { app.Frames(1); }
    // Leaves the list empty, so each expectation sees only the callbacks made since the previous
    // Take.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }

    std::vector<std::string> calls;
    testing::TestApp app;
    // Initialised from app, so it has to stay declared below it.
    Scene& scene = app.app().scene();
};

using Calls = std::vector<std::string>;

// Start is held back until the next frame, where it comes ahead of Update. The second frame shows
// that it runs only once.
TEST_F(SceneTest, AddComponentRunsAwakeAndOnEnableInsideTheCallAndStartBeforeFirstUpdate) {
    SceneObject* a = scene.CreateObject("a");
    a->AddComponent<Probe>();
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"}));
    Frame();
    EXPECT_EQ(Take(), (Calls{"a.Start", "a.Update", "a.LateUpdate"}));
    Frame();
    EXPECT_EQ(Take(), (Calls{"a.Update", "a.LateUpdate"}));
}

TEST_F(SceneTest, InactiveObjectDefersAwakeUntilActivated) {
    SceneObject* a = scene.CreateObject("a");
    // Deactivated before the component is added; in the other order Awake and OnEnable would run
    // inside AddComponent.
    a->SetActive(false);
    a->AddComponent<Probe>();
    Frame();
    EXPECT_TRUE(Take().empty());
    a->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"}));
    Frame();
    EXPECT_EQ(Take(), (Calls{"a.Start", "a.Update", "a.LateUpdate"}));
}

// Deactivating a parent changes the child's state in the hierarchy but leaves the child's own flag
// set, which is why reactivating the parent alone brings both back.
TEST_F(SceneTest, DeactivationDisablesTheSubtreeAndStopsUpdates) {
    SceneObject* parent = scene.CreateObject("p");
    SceneObject* child = scene.CreateObject("c", &parent->transform());
    parent->AddComponent<Probe>();
    child->AddComponent<Probe>();
    Frame();
    // Drops the wake-up and first-frame calls, so the next list holds only what SetActive causes.
    Take();
    parent->SetActive(false);
    EXPECT_EQ(Take(), (Calls{"p.OnDisable", "c.OnDisable"}));
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    Frame();
    EXPECT_TRUE(Take().empty());
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"p.OnEnable", "c.OnEnable"}));  // no second Awake or Start
    Frame();
    EXPECT_EQ(Take(), (Calls{"p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate"}));
}

TEST_F(SceneTest, DisabledComponentGetsNoUpdateButItsObjectStaysActive) {
    SceneObject* a = scene.CreateObject("a");
    Probe* p = a->AddComponent<Probe>();
    // Disabled before any frame has run, so Start has not happened yet. It stays owed and arrives
    // in the first frame after enabling, while Awake is not repeated.
    p->setEnabled(false);
    Frame();
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    p->setEnabled(true);
    Frame();
    EXPECT_EQ(Take(), (Calls{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(SceneTest, DestroyIsDeferredIdempotentAndEmptiesRefsAtOnce) {
    SceneObject* a = scene.CreateObject("a");
    SceneObject* child = scene.CreateObject("c", &a->transform());
    Ref<Probe> probe = a->AddComponent<Probe>();
    Ref<SceneObject> childRef = child;
    Frame();
    Take();

    scene.Destroy(a);
    // The repeated call must not queue the object twice, or OnDisable and OnDestroy would show up
    // twice in the list below.
    scene.Destroy(a);
    EXPECT_FALSE(probe);
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(Take().empty());  // callbacks wait for the end of the frame
    Frame();
    EXPECT_EQ(Take(), (Calls{"a.OnDisable", "a.OnDestroy"}));  // and a destroyed object is not updated again
    // Zero also covers the child, which carries no Probe and so leaves no trace in the call list.
    EXPECT_EQ(scene.objectCount(), 0u);
}

TEST_F(SceneTest, DestroyImmediateActsNowAndDestroyingAComponentKeepsTheObject) {
    SceneObject* a = scene.CreateObject("a");
    Probe* p = a->AddComponent<Probe>();
    Take();
    scene.DestroyImmediate(p);
    // No frame has run since the call, so both callbacks must have come from inside
    // DestroyImmediate.
    EXPECT_EQ(Take(), (Calls{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(a->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(scene.objectCount(), 1u);
}

// Changing the scene from inside Update must not disturb the pass in progress. Frame one creates
// an object and frame two destroys it.
TEST_F(SceneTest, CallbacksMayCreateAndDestroyObjects) {
    class Spawner : public Component {
    public:
        void Update() override {
            if (spawned) {
                Destroy(spawned.get());
                return;
            }
            spawned = CreateObject("spawned");
            spawned->AddComponent<Probe>();
        }
        Ref<SceneObject> spawned;
    };
    // Created before the spawned object, so its component comes first in creation order and
    // updates first.
    SceneObject* s = scene.CreateObject("s");
    auto* spawner = s->AddComponent<Spawner>();
    Frame();
    // The new component wakes inside AddComponent, but gets no Start, Update or LateUpdate in the
    // frame that made it.
    EXPECT_EQ(Take(), (Calls{"spawned.Awake", "spawned.OnEnable"}));
    // Spawner updates first and destroys it: spawned gets no Update after that, only its last callbacks.
    Frame();
    // Start still appears because pending starts run before the update pass in which Spawner
    // destroys the object.
    EXPECT_EQ(Take(), (Calls{"spawned.Start", "spawned.OnDisable", "spawned.OnDestroy"}));
    EXPECT_FALSE(spawner->spawned);
}

TEST_F(SceneTest, ExceptionInOneCallbackIsLoggedAndOthersStillRun) {
    class Thrower : public Component {
    public:
        void Update() override { throw std::runtime_error("boom"); }
    };
    LogCapture log;
    // Placed ahead of the Probe in creation order, so the throw happens before the Probe's Update
    // and would cut it off if it escaped the loop.
    scene.CreateObject("t")->AddComponent<Thrower>();
    scene.CreateObject("a")->AddComponent<Probe>();
    Frame();
    EXPECT_EQ(log.Count(LogLevel::Exception, "boom"), 1);
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(SceneTest, LoadKeepsObjectsMarkedDontDestroyOnLoad) {
    SceneObject* kept = scene.CreateObject("kept");
    SceneObject* keptChild = scene.CreateObject("keptChild", &kept->transform());
    // Held as a Ref because the object is freed by Load; a raw pointer could not be tested
    // afterwards.
    Ref<SceneObject> gone = scene.CreateObject("gone");
    scene.DontDestroyOnLoad(keptChild);  // a child keeps its whole root, with a warning
    bool built = false;
    scene.Load([&] {
        built = true;
        scene.CreateObject("fresh");
    });
    EXPECT_TRUE(built);
    EXPECT_FALSE(gone);
    // Looked up by name, which shows that the scene still holds the objects. The root survives
    // although only its child was marked.
    EXPECT_NE(scene.Find("kept"), nullptr);
    EXPECT_NE(scene.Find("keptChild"), nullptr);
    EXPECT_NE(scene.Find("fresh"), nullptr);
}

TEST_F(SceneTest, FindObjectOfTypeSkipsInactiveUnlessAsked) {
    SceneObject* a = scene.CreateObject("a");
    Probe* p = a->AddComponent<Probe>();
    a->SetActive(false);
    EXPECT_EQ(scene.FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(scene.FindObjectOfType<Probe>(true), p);
    a->SetActive(true);
    EXPECT_EQ(scene.FindObjectsOfType<Probe>().size(), 1u);
}

// Lookups by type read an index the scene keeps as components come and go; it must match a scan of every
// component: derived types included, interfaces reached by cross-casts, creation order, destroyed ones gone.
class Base : public Component {};
class Derived : public Base {};
// Shares no base with Component, so a lookup starting from a Component pointer reaches it only by
// a run-time cross-cast.
class Tagged {
public:
    virtual ~Tagged() = default;
    int tag = 7;
};
// The two bases lie at different addresses within the object, so an index entry must keep the
// pointer already converted to the requested type.
class TaggedPart : public Component, public Tagged {};

// Covers both ways an index is filled: from components already registered when a type is first
// asked for, and one at a time as later components register.
TEST_F(SceneTest, FindObjectsOfTypeStaysExactAsComponentsComeAndGo) {
    EXPECT_TRUE(scene.FindObjectsOfType<Base>().empty());  // indexed before any exists
    Base* b = scene.CreateObject("b")->AddComponent<Base>();
    Derived* d = scene.CreateObject("d")->AddComponent<Derived>();
    TaggedPart* t = scene.CreateObject("t")->AddComponent<TaggedPart>();
    // A Derived counts as a Base, and the result follows creation order.
    EXPECT_EQ(scene.FindObjectsOfType<Base>(), (std::vector<Base*>{b, d}));
    ASSERT_EQ(scene.FindObjectsOfType<Tagged>().size(), 1u);  // first asked with one already there
    EXPECT_EQ(scene.FindObjectsOfType<Tagged>()[0], static_cast<Tagged*>(t));
    // Reads a member through the returned pointer, so a pointer to the wrong base would show up
    // here.
    EXPECT_EQ(scene.FindObjectOfType<Tagged>()->tag, 7);

    scene.Destroy(d);  // gone at once, removed at the frame's end
    // Inactive components are included, so d can be absent only because it is destroyed, not
    // because it is hidden.
    EXPECT_EQ(scene.FindObjectsOfType<Base>(true), (std::vector<Base*>{b}));
    Frame();
    SceneObject* kept = &b->gameObject();
    scene.DestroyImmediate(b);
    Derived* again = kept->AddComponent<Derived>();  // may reuse the freed address
    // The old entry for b and the new one may hold the same address. An entry counts only while
    // its own registry slot still holds its component, so b's emptied slot keeps the object from
    // being listed twice.
    EXPECT_EQ(scene.FindObjectsOfType<Base>(), (std::vector<Base*>{again}));

    // Enough destroyed that the scene compacts its registry: survivors keep their order, and components
    // added afterwards, and types first asked for afterwards, are found too.
    std::vector<SceneObject*> many;
    for (int i = 0; i < 300; ++i) many.push_back(scene.CreateObject(std::to_string(i)));
    // The earlier survivor stays in front, since it was created before the whole batch.
    std::vector<Base*> expected{again};
    // Every fourth component is kept, 75 of 300. Odd i destroys the whole object (150) and the
    // remaining even i only the component (75). For example, 0 is a kept Base, 1 a Derived lost
    // with its object, 2 a Derived destroyed alone, and 4 a kept Derived.
    for (int i = 0; i < 300; ++i) {
        Base* c =
            i % 3 ? static_cast<Base*>(many[i]->AddComponent<Derived>()) : many[i]->AddComponent<Base>();
        if (i % 4 == 0)
            expected.push_back(c);
        else
            scene.Destroy(i % 2 ? static_cast<Object*>(many[i]) : c);
    }
    Frame();
    Base* late = scene.CreateObject("late")->AddComponent<Base>();
    expected.push_back(late);
    // Holds 77 entries: the earlier survivor, 75 from the batch and the late one.
    EXPECT_EQ(scene.FindObjectsOfType<Base>(), expected);
    std::vector<Derived*> derived;
    // Builds the expected list with its own casts, independent of the index. It has 51 entries:
    // the earlier survivor and the 50 kept components whose i is not a multiple of 3.
    for (Base* c : expected)
        if (auto* x = dynamic_cast<Derived*>(c)) derived.push_back(x);
    // First lookup of Derived in this test, so its index is built from the registry as it stands
    // after the mass destruction.
    EXPECT_EQ(scene.FindObjectsOfType<Derived>(), derived);
    // Only the component is switched off. Its object stays active, yet the default lookup drops
    // it, giving 76 of 77.
    late->setEnabled(false);
    EXPECT_EQ(scene.FindObjectsOfType<Base>().size(), expected.size() - 1);
    EXPECT_EQ(scene.FindObjectsOfType<Base>(true).size(), expected.size());
}

TEST_F(SceneTest, ReparentingUnderAnInactiveParentDisables) {
    SceneObject* off = scene.CreateObject("off");
    off->SetActive(false);
    SceneObject* a = scene.CreateObject("a");
    a->AddComponent<Probe>();
    Take();
    // The object's own flag is never touched; the new parent alone decides its state here. Moving
    // it back to the root enables it again without a second Awake.
    a->transform().SetParent(&off->transform());
    EXPECT_EQ(Take(), (Calls{"a.OnDisable"}));
    a->transform().SetParent(nullptr);
    EXPECT_EQ(Take(), (Calls{"a.OnEnable"}));
}

// Outside a build, Awake would run inside AddComponent, before the builder could assign target.
// Instantiate has to hold callbacks back until the builder has returned.
TEST_F(SceneTest, InstantiateDeliversAwakeAfterTheBuilderSetReferences) {
    struct Holder : public Component {
        // Records what was visible at the moment of Awake, since checking target later could not
        // tell whether it was set in time.
        void Awake() override { sawTarget = static_cast<bool>(target); }
        Ref<SceneObject> target;
        bool sawTarget = false;
    };
    const testing::ScopedReset templates(&Templates::Clear);
    Templates::Register("Prefabs/Test", [] {
        SceneObject* root = CreateObject("Test");
        SceneObject* child = CreateObject("Child", &root->transform());
        child->AddComponent<Probe>();
        // The assignment happens after AddComponent returns, which is the order that makes the
        // delay necessary.
        root->AddComponent<Holder>()->target = child;
        root->transform().setLocalPosition({1, 2, 3});
        return root;
    });
    SceneObject* parent = scene.CreateObject("parent");
    parent->transform().setPosition({10, 0, 0});
    auto t = Templates::Find("Prefabs/Test");
    ASSERT_TRUE(t);
    // With false the template's position is kept as local, so under a parent at x = 10 it ends up
    // at 10 + 1 = 11 in the world.
    SceneObject* made = Instantiate(*t, &parent->transform(), false);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->GetComponent<Holder>()->sawTarget);
    // Holder records nothing, so only the child's calls appear, each once.
    EXPECT_EQ(Take(), (Calls{"Child.Awake", "Child.OnEnable"}));
    EXPECT_EQ(made->transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(made->transform().position(), glm::vec3(11, 2, 3));

    // With true the template's position is kept as the world position, so the parent's offset is
    // not added.
    SceneObject* world = Instantiate(*t, &parent->transform(), true);
    EXPECT_EQ(world->transform().position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(Templates::PathsIn("Prefabs"), (std::vector<std::string>{"Prefabs/Test"}));
}

TEST_F(SceneTest, SendApplicationPauseReachesActiveComponents) {
    scene.CreateObject("a")->AddComponent<Probe>();
    SceneObject* b = scene.CreateObject("b");
    b->AddComponent<Probe>();
    b->SetActive(false);
    // Removes the wake-up calls and b's OnDisable before the pause message is sent.
    Take();
    scene.SendApplicationPause(false);
    EXPECT_EQ(Take(), (Calls{"a.Resume"}));
}

// The order sentences of Component.h, one scenario each; every scenario starts on an empty scene.
TEST_F(SceneTest, CallbacksFollowTheDocumentedOrderAcrossObjects) {
    // Each scenario is compared against the calls left in the list when run returns, so a scenario
    // may call Take itself to discard its preparation.
    struct Case {
        const char* what;
        std::function<void()> run;
        Calls expected;
    };
    const Case cases[] = {
        {"Update goes by creation order, not tree order",
         [&] {
             SceneObject* a = scene.CreateObject("a");
             SceneObject* b = scene.CreateObject("b", &a->transform());
             // The child's component is added before the parent's, so creation order and tree
             // order disagree and the expected list can tell them apart.
             b->AddComponent<Probe>();
             a->AddComponent<Probe>();
             Frame();
         },
         {"b.Awake", "b.OnEnable", "a.Awake", "a.OnEnable", "b.Start", "a.Start", "b.Update", "a.Update",
          "b.LateUpdate", "a.LateUpdate"}},
        {"a disabled component wakes with its object but is not enabled, started or updated",
         [&] {
             SceneObject* o = scene.CreateObject("o");
             o->SetActive(false);
             // Disabled before it ever woke, so there is no OnDisable to report either.
             o->AddComponent<Probe>()->setEnabled(false);
             o->SetActive(true);
             Frame();
         },
         {"o.Awake"}},
        {"a destroyed tree goes depth first: own OnDisable, each child's subtree, own OnDestroy",
         [&] {
             SceneObject* p = scene.CreateObject("p");
             scene.CreateObject("c1", &p->transform())->AddComponent<Probe>();
             scene.CreateObject("c2", &p->transform())->AddComponent<Probe>();
             // The parent's Probe is added last, so p leading the expected list shows that
             // destruction follows the tree, not creation order.
             p->AddComponent<Probe>();
             Frame();
             Take();
             scene.Destroy(p);
             Frame();
         },
         {"p.OnDisable", "c1.OnDisable", "c1.OnDestroy", "c2.OnDisable", "c2.OnDestroy", "p.OnDestroy"}},
        {"a component that never woke gets no OnDestroy",
         [&] {
             SceneObject* o = scene.CreateObject("o");
             o->SetActive(false);
             o->AddComponent<Probe>();
             // The object was never active, so its Probe had no Awake and the expected list is
             // empty.
             scene.Destroy(o);
             Frame();
         },
         {}},
        {"pause reaches active components in creation order, started or not",
         [&] {
             SceneObject* z = scene.CreateObject("z");
             SceneObject* y = scene.CreateObject("y", &z->transform());
             y->AddComponent<Probe>();
             z->AddComponent<Probe>();
             // No frame has run yet, so both components are awake but not started when the pause
             // arrives.
             Take();
             scene.SendApplicationPause(true);
         },
         {"y.Pause", "z.Pause"}},
    };
    for (const Case& c : cases) {
        c.run();
        EXPECT_EQ(Take(), c.expected) << c.what;
        scene.Load(nullptr);  // the next scenario starts empty
        // Discards the OnDisable and OnDestroy calls that clearing the scene produced, which would
        // otherwise lead the next scenario's list.
        Take();
    }
}

TEST(RefTest, ReadsEmptyAfterDestroyAndConvertsToBase) {
    // Runs without an App or the fixture, so the scene stands alone and the Probe below records
    // nothing.
    Scene scene;
    SceneObject* a = scene.CreateObject("a");
    Ref<Component> asBase = Ref<Probe>(a->AddComponent<Probe>());
    Ref<SceneObject> obj = a;
    EXPECT_TRUE(asBase);
    EXPECT_EQ(obj->name(), "a");
    // Destroying the object must also empty the Ref to its component, including one converted to
    // the base type.
    scene.DestroyImmediate(a);
    EXPECT_FALSE(asBase);
    EXPECT_FALSE(obj);
    EXPECT_EQ(obj.get(), nullptr);
}

}  // namespace
}  // namespace easel
