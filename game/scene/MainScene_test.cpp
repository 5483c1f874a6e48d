#include "game/scene/MainScene.h"
#include "game/scene/NotificationManagerTemplate.h"

#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Templates.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestApp.h"
#include "game/core/CoreServices.h"
#include "game/core/Manager.h"
#include "game/localization/LocalizationManager.h"
#include "game/puzzle/ExampleFactory.h"
#include "game/puzzle/Mask.h"
#include "game/puzzle/MaskRollerManager.h"
#include "game/puzzle/PaintRoller.h"
#include "game/rewards/Skin.h"
#include "game/scene/PuzzleTemplates.h"
#include "game/scene/SceneLayout.h"
#include "game/scene/SkinTemplates.h"
#include "game/scene/SoundManagerTemplate.h"

namespace Corvane {
namespace {

using L = SceneLayout;

// The main scene at a screen size, with a service container, run until its first level has slid in.
class MainSceneTest : public ::testing::Test {
protected:
    void Start(int width, int height) {
        CoreServices::ResetForTests();
        easel::testing::TestApp::Options o;
        o.width = width;
        o.height = height;
        o.buildScene = [] {
            RegisterSoundManagerTemplate();
            RegisterNotificationManagerTemplate();
            CoreServices::BeforeSceneLoad();
            CoreServices::instance()->saveData().DeferGdpr();  // no consent question
            Varnek::Localization::LocalizationManager::Init();
            MainScene::Build();
        };
        app_ = std::make_unique<easel::testing::TestApp>(o);
        app_->Advance(1.f);
    }
    void TearDown() override {
        app_.reset();
        CoreServices::ResetForTests();
        Varnek::Localization::LocalizationManager::Reset();
        easel::StartupHooks::Clear();
        easel::Templates::Clear();
    }
    // Whether a world point lies inside the main camera's view (with a margin in viewport units).
    static bool OnScreen(glm::vec3 world, float margin = 0.f) {
        const glm::vec3 v = easel::Camera::main()->WorldToViewportPoint(world);
        return v.x >= margin && v.x <= 1.f - margin && v.y >= margin && v.y <= 1.f - margin;
    }
    MaskRollerManager* Set(int num) {
        const auto* o = easel::Scene::current().Find(fmt::format("MaskRollerSet{}", num));
        return o ? o->GetComponent<MaskRollerManager>() : nullptr;
    }
    std::unique_ptr<easel::testing::TestApp> app_;
};

struct Aspect {
    const char* name;
    int width, height;
};
constexpr Aspect kAspects[] = {
    {"3:4", 1080, 1440}, {"9:16", 1080, 1920}, {"9:19.5", 1080, 2340}, {"9:21", 1080, 2520}};

TEST_F(MainSceneTest, PlacesItemAndStrokeAreOnScreenAndRestingPlacesOffAtEveryAspect) {
    for (const Aspect& a : kAspects) {
        SCOPED_TRACE(a.name);
        Start(a.width, a.height);
        ASSERT_NE(easel::Camera::main(), nullptr);
        // The play area's width, and its height on the wider screens.
        const float w = L::kHalfWidth - 1e-3f, h = L::kHalfHeight - 1e-3f;
        EXPECT_TRUE(OnScreen({-w, 0.f, 0.f}) && OnScreen({w, 0.f, 0.f}));
        EXPECT_TRUE(OnScreen({0.f, 0.f, -h}) && OnScreen({0.f, 0.f, h}));
        // The tape's square on the item and the stroke's two ends.
        for (const float x : {-0.6f, 0.6f})
            for (const float z : {L::kStrokeStartZ, L::kStrokeEndZ})
                EXPECT_TRUE(OnScreen({x, 0.11f, z}, 0.05f));
        // Every garment, whole.
        for (int id = 0; id < static_cast<int>(SkinTemplates::Names().size()); ++id)
            for (const glm::vec2 p : SkinTemplates::Outline(id))
                EXPECT_TRUE(OnScreen({p.x, 0.f, p.y}))
                    << SkinTemplates::Names()[static_cast<std::size_t>(id)];
        for (int num = 1; num <= PuzzleTemplates::kSetCount; ++num) {
            SCOPED_TRACE(num);
            MaskRollerManager* set = Set(num);
            ASSERT_NE(set, nullptr);
            ASSERT_EQ(set->_masks.size(), static_cast<std::size_t>(num));
            for (std::size_t i = 0; i < set->_masks.size(); ++i) {
                const glm::vec3 place{L::PlaceXs(num)[i], L::kMaskRestY, L::kMaskRowZ};
                const float half = L::kTapeSize * 0.5f;
                // The card and its counter beneath it on screen; off screen once sent away (z - 3).
                EXPECT_TRUE(OnScreen(place + glm::vec3(-half, 0.f, -half)) &&
                            OnScreen(place + glm::vec3(half, 0.f, half)));
                EXPECT_TRUE(OnScreen(place + glm::vec3(0.f, 0.f, L::kCounterOffsetZ - 0.1f)));
                EXPECT_FALSE(OnScreen(place + glm::vec3(0.f, 0.f, -3.f + half)));
                // The roller rests off screen below the same x and comes on screen at z -1.5.
                const glm::vec3 rest{place.x, L::kRollerY, L::kRollerRestZ};
                EXPECT_FALSE(OnScreen(rest + glm::vec3(0.f, 0.f, 0.1f)));
                EXPECT_TRUE(OnScreen({place.x, L::kRollerY, L::kRollerOnScreenZ}));
            }
        }
        // The slide-out point leaves the widest garment (its sleeves at |x| 1.34) off screen.
        EXPECT_FALSE(OnScreen(L::kSlideOut + glm::vec3(1.4f, 0.f, 0.f)));
        app_.reset();
    }
}

TEST_F(MainSceneTest, SavedLevelIsBuiltAndSlidInAtRest) {
    Start(1080, 1920);
    const auto* root = easel::Scene::current().Find("LevelRoot");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->transform().localPosition(), glm::vec3(0.f));
    // The first level's set shows its masks in their places; the other sets are hidden.
    int shown = 0;
    for (int num = 1; num <= PuzzleTemplates::kSetCount; ++num) {
        MaskRollerManager* set = Set(num);
        ASSERT_NE(set, nullptr);
        for (const auto& mask : set->_masks) {
            ASSERT_TRUE(mask);
            if (!mask->gameObject().activeInHierarchy()) continue;
            ++shown;
            EXPECT_NEAR(mask->transform().position().z, L::kMaskRowZ, 1e-4f);
        }
    }
    EXPECT_GE(shown, 1);
    EXPECT_NE(easel::Scene::current().Find("ShirtRoot")->transform().childCount(), 0);
    // The example's objects rendered once and are hidden again.
    const auto* factoryObject = easel::Scene::current().Find("ExampleFactory");
    ASSERT_NE(factoryObject, nullptr);
    const auto* factory = factoryObject->GetComponent<ExampleFactory>();
    ASSERT_TRUE(factory && factory->_root);
    EXPECT_FALSE(factory->_root->activeSelf());
    EXPECT_FALSE(factory->initCalled());
    EXPECT_EQ(easel::LayerMask::NameToLayer("Mask"), L::kMaskLayer);
    EXPECT_EQ(easel::LayerMask::NameToLayer("PaintRoller"), L::kPaintRollerLayer);
    EXPECT_EQ(easel::LayerMask::NameToLayer("StackMaskReward"), L::kStackMaskRewardLayer);
    for (const auto& line : app_->log().lines()) EXPECT_NE(line.level, easel::LogLevel::Error) << line.text;
}

// The level's taps and drags reach the scene's colliders: a ray from the main camera through a
// mask, a roller on screen or a drag anywhere on the play area hits what the level looks for.
TEST_F(MainSceneTest, TapRaysHitMasksAndRollersAndDragRaysHitThePlayArea) {
    Start(1080, 1920);
    const easel::Camera* camera = easel::Camera::main();
    ASSERT_NE(camera, nullptr);
    auto rayThrough = [&](glm::vec3 world) {
        return camera->ScreenPointToRay(camera->WorldToScreenPoint(world));
    };
    MaskRollerManager* set = nullptr;
    for (int num = 1; num <= PuzzleTemplates::kSetCount; ++num)
        if (Set(num)->_masks.front()->gameObject().activeInHierarchy()) set = Set(num);
    ASSERT_NE(set, nullptr);
    set->EnableTapAll();  // the first level's tutorial lets only its next mask react
    const int maskLayer = easel::LayerMask::GetMask({"Mask"}),
              rollerLayer = easel::LayerMask::GetMask({"PaintRoller"});
    for (const auto& mask : set->_masks) {
        easel::RaycastHit hit;
        ASSERT_TRUE(easel::Physics::Raycast(
            rayThrough(mask->transform().position() + glm::vec3(0.15f, 0.f, 0.15f)), hit, 1000.f, maskLayer));
        EXPECT_EQ(hit.gameObject()->GetComponent<Mask>(), mask.get());
        EXPECT_FALSE(easel::Physics::Raycast(rayThrough(mask->transform().position()), 1000.f, rollerLayer));
    }
    set->PaintRollerEnterScreen();
    app_->Advance(0.5f);
    for (const auto& roller : set->_paintRollers) {
        easel::RaycastHit hit;
        ASSERT_TRUE(
            easel::Physics::Raycast(rayThrough(roller->transform().position()), hit, 1000.f, rollerLayer));
        EXPECT_EQ(hit.gameObject()->GetComponent<PaintRoller>(), roller.get());
    }
    for (const float x : {-1.3f, 0.f, 1.3f})
        for (const float z : {-2.4f, 0.f, 2.4f})
            EXPECT_TRUE(easel::Physics::Raycast(rayThrough({x, 0.f, z}), 5000.f));
}

// The cleared level's confetti: one Play fills the screen from both lower corners and its top edge, and
// every piece is gone before the next level has slid in.
TEST_F(MainSceneTest, ConfettiBurstsFromTheLowerCornersAndFallsFromTheTopThenClears) {
    Start(1080, 1920);
    auto* manager = easel::FindObjectOfType<Manager>();
    ASSERT_TRUE(manager && manager->_completeParticle);
    easel::ParticleSystem& confetti = *manager->_completeParticle;
    for (const auto* ps : confetti.gameObject().GetComponentsInChildren<easel::ParticleSystem>())
        EXPECT_TRUE(ps->isStopped()) << ps->gameObject().name();  // nothing before the clear
    manager->PlayParticle();
    app_->Advance(0.5f);
    int lowerLeft = 0, lowerRight = 0, top = 0, inFront = 0, total = 0;
    for (const auto* ps : confetti.gameObject().GetComponentsInChildren<easel::ParticleSystem>())
        for (const auto& p : ps->particles()) {
            const glm::vec3 at = ps->WorldPosition(p);
            const glm::vec3 v = easel::Camera::main()->WorldToViewportPoint(at);
            ++total;
            if (at.y > 1.f) ++inFront;  // above the layers, the hanger and the edge effect
            if (v.x < 0.5f && v.y < 0.5f) ++lowerLeft;
            if (v.x > 0.5f && v.y < 0.5f) ++lowerRight;
            if (v.y > 0.8f && v.y < 1.f) ++top;
        }
    EXPECT_GT(lowerLeft, 20);
    EXPECT_GT(lowerRight, 20);
    EXPECT_GT(top, 10);
    EXPECT_EQ(inFront, total);
    app_->Advance(Manager::kLabelWait + Manager::kLabelGrow + Manager::kAfterLabelWait);
    for (const auto* ps : confetti.gameObject().GetComponentsInChildren<easel::ParticleSystem>())
        EXPECT_EQ(ps->particleCount(), 0) << ps->gameObject().name();
}

}  // namespace
}  // namespace Corvane
