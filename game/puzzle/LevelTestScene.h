/*
 * Fills by hand the object references that the level components need. The constructor makes the
 * part common to all layer counts; a test that needs masks and rollers then calls AddSets, gives
 * the builder a record from TestRecord and runs the level's Init. The struct keeps plain pointers
 * and frees nothing, so the engine's scene has to be live before it is constructed and for as long
 * as the pointers are used.
 */
#pragma once
// Tests: the level object as the main scene carries it — Corvane::Level and LevelBuilder, with an example
// factory of four layer renderers and a background, a frame, a hanger and an item root — built in code
// under a level root, with a main camera; AddSets adds the four mask-and-roller sets (tape, paint area,
// counter and roller bodies; no texts, colliders or particles).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/puzzle/ExampleFactory.h"
#include "game/puzzle/Frame.h"
#include "game/puzzle/Level.h"
#include "game/puzzle/LevelBuilder.h"
#include "game/puzzle/LevelInfo.h"
#include "game/puzzle/Mask.h"
#include "game/puzzle/MaskRollerManager.h"
#include "game/puzzle/PaintRoller.h"
#include "game/puzzle/StackMask.h"

namespace Corvane::testing {

// Each renderer gets a new material, so a colour or float set on one object cannot show up on
// another.
inline easel::MeshRenderer* AddTestRenderer(easel::SceneObject* object) {
    auto* renderer = object->AddComponent<easel::MeshRenderer>();
    renderer->setSharedMaterial(std::make_shared<easel::Material>("Paint"));
    return renderer;
}

// A record of `layers` layers named `name`, each with its own 4 x 4 texture and colour.
inline std::shared_ptr<LevelInfo> TestRecord(const std::string& name, int layers,
                                             easel::Color item = easel::Color(0.9f, 0.8f, 0.7f, 1.f)) {
    // The use limit and the order flag keep the defaults of LevelInfo; a test that cares sets them
    // afterwards.
    auto info = std::make_shared<LevelInfo>();
    info->Name = name;
    info->TshirtColor = item;
    // The count is not checked: 0 gives empty lists and 5 gives more layers than there are sets,
    // and both are used to provoke the level's error lines.
    for (int i = 0; i < layers; ++i) {
        info->maskTextures.push_back(
            std::make_shared<easel::Texture>(name + "/mask" + std::to_string(i), 4, 4));
        // Red rises with the layer, 0.1 for the first and 0.4 for the fourth, so the colours of a
        // record can be told apart.
        info->rollerColors.push_back(easel::Color(0.1f * static_cast<float>(i + 1), 0.5f, 0.9f, 1.f));
    }
    return info;
}

struct LevelTestScene {
    LevelTestScene() {
        easel::SceneObject* cameraObject = easel::CreateObject("Main Camera");
        cameraObject->setTag("MainCamera");
        camera = cameraObject->AddComponent<easel::Camera>();

        root = easel::CreateObject("LevelRoot");
        levelObject = easel::CreateObject("Level", &root->transform());
        level = levelObject->AddComponent<Level>();
        builder = levelObject->AddComponent<LevelBuilder>();

        hanger = easel::CreateObject("Hanger", &root->transform());
        shirtRoot = easel::CreateObject("ShirtRoot", &root->transform());
        easel::SceneObject* frameObject = easel::CreateObject("Frame", &root->transform());
        frame = frameObject->AddComponent<Frame>();
        frame->_frameRenderer = AddTestRenderer(frameObject);

        easel::SceneObject* exampleObject = easel::CreateObject("ExampleFactory");
        example = exampleObject->AddComponent<ExampleFactory>();
        example->_requestFrame = false;  // no pictures in these tests
        easel::SceneObject* exampleRoot = easel::CreateObject("ExampleRoot", &exampleObject->transform());
        example->_root = exampleRoot;
        example->_backgroundRenderer =
            AddTestRenderer(easel::CreateObject("Background", &exampleRoot->transform()));
        // One renderer for each layer of the largest level, with the list index equal to the layer
        // index.
        for (int i = 0; i < 4; ++i)
            example->_exampleRenderers.emplace_back(
                AddTestRenderer(easel::CreateObject("Layer" + std::to_string(i), &exampleRoot->transform())));

        // The stroke runs along z from -0.72 to 0.48 at the rollers' height.
        easel::SceneObject* strokeStart = easel::CreateObject("StrokeStart", &root->transform());
        strokeStart->transform().setLocalPosition({0.f, 0.2f, -0.72f});
        easel::SceneObject* strokeEnd = easel::CreateObject("StrokeEnd", &root->transform());
        strokeEnd->transform().setLocalPosition({0.f, 0.2f, 0.48f});
        // Start first, then end: the stroke covers 0.48 - (-0.72) = 1.2 units along z.
        level->_maskUpperLowerPos = {&strokeStart->transform(), &strokeEnd->transform()};

        // These references must be in place before a test calls SetLevel or Init.
        builder->_frame = frame;
        builder->_hungerRoot = hanger;
        builder->_exampleFactory = example;
        builder->_shirtRoot = &shirtRoot->transform();
    }

    // Set N - 1 serves N layers: N masks and N rollers in a row.
    void AddSets() {
        // One template serves all 1 + 2 + 3 + 4 = 10 masks. Building it runs the function again,
        // so each mask gets an area with its own renderer and material; Mask rejects an area that
        // has no renderer. It is handed over directly and is not registered under its path.
        auto plane = std::make_shared<easel::Template>("Tests/PaintArea", [] {
            easel::SceneObject* area = easel::CreateObject("PaintArea");
            AddTestRenderer(area);
            return area;
        });
        // The sets have to be appended in this order, because the level finds one by layer count
        // less one: 3 layers use index 2.
        for (int n = 1; n <= 4; ++n) {
            easel::SceneObject* setObject =
                easel::CreateObject("Set" + std::to_string(n), &root->transform());
            auto* set = setObject->AddComponent<MaskRollerManager>();
            set->_num = n;
            for (int i = 0; i < n; ++i) {
                // Items of a set stand at x = 0, 0.5, 1 and 1.5. Every set starts at 0, so the
                // sets overlap and rely on the level hiding those not in use.
                const float x = 0.5f * static_cast<float>(i);
                easel::SceneObject* maskObject =
                    easel::CreateObject("Mask" + std::to_string(i + 1), &setObject->transform());
                maskObject->transform().setPosition({x, 0.f, -1.9f});
                auto* mask = maskObject->AddComponent<Mask>();
                // Numbers start at 1, since Mask::Init reports 0 as a number that was never set.
                mask->_maskNumber = i + 1;
                // The tape carries no Animator, so the mask's peel routine skips the turning-over,
                // its wait and the parking, and goes straight on to the reset.
                mask->_mask = AddTestRenderer(easel::CreateObject("Tape", &maskObject->transform()));
                mask->_plane = plane;
                auto* counter =
                    easel::CreateObject("Counter", &maskObject->transform())->AddComponent<StackMask>();
                // Linked both ways. A mask without a counter logs an error at Init and counts as
                // having unlimited uses.
                counter->_parentMask = mask;
                mask->_stackMask = counter;
                set->_masks.emplace_back(mask);

                easel::SceneObject* rollerObject =
                    easel::CreateObject("Roller" + std::to_string(i + 1), &setObject->transform());
                rollerObject->transform().setPosition({x, 0.f, -3.f});
                auto* roller = rollerObject->AddComponent<PaintRoller>();
                roller->_rollerNumber = i + 1;
                roller->_rollerRenderer = AddTestRenderer(rollerObject);
                set->_paintRollers.emplace_back(roller);
            }
            level->_maskRollerManager.emplace_back(set);
            sets.push_back(set);
        }
    }

    // The sets by layer count less one, the same objects the level holds. Empty until AddSets,
    // which appends, so call it once per scene.
    std::vector<MaskRollerManager*> sets;
    easel::Camera* camera = nullptr;
    easel::SceneObject* root = nullptr;
    easel::SceneObject* levelObject = nullptr;
    Level* level = nullptr;
    LevelBuilder* builder = nullptr;
    easel::SceneObject* hanger = nullptr;
    easel::SceneObject* shirtRoot = nullptr;
    Frame* frame = nullptr;
    ExampleFactory* example = nullptr;
};

}  // namespace Corvane::testing
