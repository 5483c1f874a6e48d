/*
 * Builds the scene objects that puzzle tests work on and returns pointers to their parts, so that
 * a test can drive a component and read its effects directly. A GameTestApp sets up the shared
 * services and the app; BuildTestSet then combines BuildTestMask and BuildTestRoller under one
 * root and wires the results into a MaskRollerManager. The part structs hold plain pointers and
 * own nothing, so they must not be used after the app is gone. The texture and colour makers
 * supply the lists for the set's Init.
 */
#pragma once
// Tests: masks, rollers and mask-and-roller sets built in code, wired as the scene's templates wire them
// (tape with an optional peel animator, paint-area template, counter with its texts and refill offer, place
// sprite, tap colliders; roller body, collider and particles). Small stand-ins, not the real look.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Templates.h"
#include "engine/effects/AnimationClip.h"
#include "engine/effects/Animator.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/TextMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestApp.h"
#include "game/GameStartup.h"
#include "game/analytics/RemoteConfig.h"
#include "game/core/CoreServices.h"
#include "game/core/SaveData.h"
#include "game/puzzle/Mask.h"
#include "game/puzzle/MaskReward.h"
#include "game/puzzle/MaskRollerManager.h"
#include "game/puzzle/PaintRoller.h"
#include "game/puzzle/StackMask.h"

namespace Corvane::testing {

// A headless app with the game registered, so the service container (and with it the remote options)
// exists. Slots set with UseRemoteSlots are stored in the save record and the container is made again
// from it, as a restart would.
struct GameTestApp {
    // Registration happens between clearing the hooks and making the app: nothing from an earlier
    // test remains registered beside the game, and the app starts with the registration in place.
    GameTestApp() {
        CoreServices::ResetForTests();
        easel::StartupHooks::Clear();
        RegisterGame();
        app = std::make_unique<easel::testing::TestApp>();
    }
    ~GameTestApp() {
        CoreServices::ResetForTests();  // its services go before the app's data folder
        // The app is dropped by hand because a member is otherwise destroyed only after this body,
        // and so after the hooks are cleared.
        app.reset();
        easel::StartupHooks::Clear();
    }
    // A copy would tear down the shared services a second time, so one object stands for exactly
    // one setup.
    GameTestApp(const GameTestApp&) = delete;
    GameTestApp& operator=(const GameTestApp&) = delete;

    // {slot index, text}, e.g. {1, "UsageLimitType_1"}, {10, "RollerFX_off"}.
    void UseRemoteSlots(const std::vector<std::pair<int, std::string>>& slots) {
        SaveData& save = CoreServices::instance()->saveData();
        save.SetTestGroupCount(RemoteConfig::kTestGroupCount);
        // Every slot is blanked first, so only the slots passed in carry text and a second call
        // does not inherit the first call's choices. If an index is listed twice, the later text
        // wins.
        for (int i = 0; i < RemoteConfig::kTestGroupCount; ++i) save.SetTestGroup(i, "");
        for (const auto& [index, text] : slots) save.SetTestGroup(index, text);
        // The record must be written before the container is dropped, because the new container
        // reads the slots from what was saved. The reference save comes from the old container and
        // must not be used after the reset.
        save.Save();
        CoreServices::ResetForTests();
        CoreServices::BeforeSceneLoad();
    }

    std::unique_ptr<easel::testing::TestApp> app;
};

// Each renderer gets a material of its own, so a value set on one test object does not show up on
// another.
inline easel::MeshRenderer* AddPaintRenderer(easel::SceneObject* object,
                                             const std::string& shader = "Paint") {
    auto* renderer = object->AddComponent<easel::MeshRenderer>();
    renderer->setSharedMaterial(std::make_shared<easel::Material>(shader));
    return renderer;
}

// The paint-area template: one object with a paint renderer.
inline std::shared_ptr<const easel::Template> TestPaintAreaTemplate() {
    // The static makes the template once, on the first call, and every mask built afterwards in
    // the same process shares it.
    static const auto area = std::make_shared<easel::Template>("Tests/PaintArea", [] {
        easel::SceneObject* object = easel::CreateObject("PaintArea");
        AddPaintRenderer(object);
        return object;
    });
    return area;
}

inline std::shared_ptr<const easel::Texture> TestMaskTexture(const std::string& name) {
    // Each call makes a new texture, so two calls with the same name give different pointers; a
    // test that compares textures has to keep the pointer it passed.
    return std::make_shared<easel::Texture>(name, 4, 4);
}

// The pointers stay valid for checks even when a test removes the mask from the set's array.
struct TestMaskParts {
    Mask* mask = nullptr;
    StackMask* stack = nullptr;
    MaskReward* reward = nullptr;
    easel::Renderer* tape = nullptr;
    easel::Animator* animator = nullptr;  // null without the peel animation
    easel::BoxCollider* collider = nullptr;
    easel::SceneObject* background = nullptr;
    easel::SceneObject* countObject = nullptr;  // one of the counter's display objects
    easel::Renderer* rewardRenderer = nullptr;
};

// A mask numbered `number` at world position `place`.
inline TestMaskParts BuildTestMask(int number, glm::vec3 place, bool withAnimator = true,
                                   easel::Transform* parent = nullptr) {
    TestMaskParts p;
    easel::SceneObject* root = easel::CreateObject("Mask" + std::to_string(number), parent);
    // The place is set in world space after parenting, so a parent that is moved or scaled does
    // not shift the mask.
    root->transform().setPosition(place);
    p.mask = root->AddComponent<Mask>();
    p.collider = root->AddComponent<easel::BoxCollider>();
    p.mask->_maskNumber = number;
    p.mask->_collider = p.collider;
    p.mask->_plane = TestPaintAreaTemplate();

    easel::SceneObject* tape = easel::CreateObject("Tape", &root->transform());
    p.tape = AddPaintRenderer(tape);
    // Marks the tape's material as the mask; the paint-area template is left without this mark.
    p.tape->material().SetInt(Mask::kIsMask, 1);
    p.mask->_mask = p.tape;
    // Without the animator the tape is a bare renderer, the other setup that Mask allows. TurnOver
    // lasts 0.8 s, the same as Mask::kPeelWait, so the clip and the wait cover the same time.
    if (withAnimator) {
        p.animator = tape->AddComponent<easel::Animator>();
        p.animator->AddState(std::string(Mask::kEmptyState), easel::AnimationClip("Empty", 0.f, nullptr));
        p.animator->AddState(std::string(Mask::kTurnOverState),
                             easel::AnimationClip("TurnOver", 0.8f, nullptr));
    }

    p.background = easel::CreateObject("Place", &root->transform());
    p.mask->_backGroundSprite = p.background;

    easel::SceneObject* counter = easel::CreateObject("Counter", &root->transform());
    p.stack = counter->AddComponent<StackMask>();
    // Counter and mask refer to each other; both links are needed, as the mask asks the counter
    // for its uses and the counter knows which mask it serves.
    p.stack->_parentMask = p.mask;
    p.mask->_stackMask = p.stack;
    p.countObject = easel::CreateObject("CountIcon", &counter->transform());
    p.stack->_maskObjects.emplace_back(p.countObject);
    p.stack->_textMesh = easel::CreateObject("Text", &counter->transform())->AddComponent<easel::TextMesh>();
    p.stack->_textMeshShadow =
        easel::CreateObject("TextShadow", &counter->transform())->AddComponent<easel::TextMesh>();
    easel::SceneObject* offer = easel::CreateObject("Refill", &counter->transform());
    // The offer has its own collider, apart from the mask's, so the two are separate tap targets.
    offer->AddComponent<easel::BoxCollider>();
    p.reward = offer->AddComponent<MaskReward>();
    // This link also runs both ways: the offer recharges the counter, and the counter holds the
    // offer's object.
    p.reward->_stackMask = p.stack;
    p.stack->_rewardObject = offer;
    p.rewardRenderer =
        AddPaintRenderer(easel::CreateObject("RefillIcon", &offer->transform()), "Unlit/Faded");
    p.stack->_rewardTextMesh =
        easel::CreateObject("RefillText", &offer->transform())->AddComponent<easel::TextMesh>();
    p.stack->_rewardTextMeshShadow =
        easel::CreateObject("RefillTextShadow", &offer->transform())->AddComponent<easel::TextMesh>();
    return p;
}

struct TestRollerParts {
    PaintRoller* roller = nullptr;
    easel::Renderer* body = nullptr;
    easel::BoxCollider* collider = nullptr;
    std::vector<easel::ParticleSystem*> particles;
};

inline TestRollerParts BuildTestRoller(int number, glm::vec3 place, easel::Transform* parent = nullptr) {
    TestRollerParts p;
    easel::SceneObject* root = easel::CreateObject("Roller" + std::to_string(number), parent);
    root->transform().setPosition(place);
    p.roller = root->AddComponent<PaintRoller>();
    // The number is what the set's operations by number compare, so it has to be given here; the
    // position in the array is not consulted for it.
    p.roller->_rollerNumber = number;
    p.collider = root->AddComponent<easel::BoxCollider>();
    p.roller->_collider = p.collider;
    p.body = AddPaintRenderer(easel::CreateObject("Body", &root->transform()), "Roller");
    p.roller->_rollerRenderer = p.body;
    // Two systems rather than one, so that a test can tell whether all entries of the list are
    // handled.
    for (int i = 0; i < 2; ++i) {
        auto* system = easel::CreateObject("Particles" + std::to_string(i), &root->transform())
                           ->AddComponent<easel::ParticleSystem>();
        p.particles.push_back(system);
        p.roller->_particles.emplace_back(system);
    }
    return p;
}

// Index i means the same member in these lists and in the set's arrays as built, and carries the
// number i + 1.
struct TestSet {
    MaskRollerManager* set = nullptr;
    std::vector<TestMaskParts> masks;
    std::vector<TestRollerParts> rollers;
};

// A set for `num` layers with masks in a row at z -1.9 and rollers below at z -4 (x spaced by 0.7).
inline TestSet BuildTestSet(int num, easel::Transform* parent = nullptr) {
    TestSet s;
    easel::SceneObject* root = easel::CreateObject("Set" + std::to_string(num), parent);
    s.set = root->AddComponent<MaskRollerManager>();
    s.set->_num = num;
    for (int i = 0; i < num; ++i) {
        // Centres the row on x 0: three members stand at -0.7, 0 and 0.7, two at -0.35 and 0.35.
        // No two share an x, so a test can recognise places by x alone.
        const float x = (static_cast<float>(i) - static_cast<float>(num - 1) / 2.f) * 0.7f;
        s.masks.push_back(BuildTestMask(i + 1, {x, 0.f, -1.9f}, true, &root->transform()));
        s.rollers.push_back(BuildTestRoller(i + 1, {x, 0.f, -4.f}, &root->transform()));
        // The order of insertion gives the scene arrays their rule that entry i is numbered i + 1,
        // which Init and IsCheckMate rely on when they treat an index as a layer.
        s.set->_masks.emplace_back(s.masks.back().mask);
        s.set->_paintRollers.emplace_back(s.rollers.back().roller);
    }
    return s;
}

inline std::vector<std::shared_ptr<const easel::Texture>> TestTextures(int count) {
    std::vector<std::shared_ptr<const easel::Texture>> out;
    // The length of this list decides which set Init shows, so count stands for the level's number
    // of layers.
    for (int i = 0; i < count; ++i) out.push_back(TestMaskTexture("tests/mask" + std::to_string(i)));
    return out;
}

inline std::vector<easel::Color> TestColors(int count) {
    std::vector<easel::Color> out;
    // Red rises by 0.2 per index (0.2, 0.4, 0.6), which keeps the colours of neighbouring layers
    // apart. Green stays at 0.6, so no entry equals the white that replaces a lacking colour.
    for (int i = 0; i < count; ++i) out.emplace_back(0.2f * static_cast<float>(i + 1), 0.6f, 0.9f, 1.f);
    return out;
}

}  // namespace Corvane::testing
