#pragma once
// Render-test fixture for the game's scene templates: an orthographic camera straight above the play plane,
// as the main camera looks down on it, the pixel over a world point of that plane, and a template registry
// holding the game's layers and puzzle pieces for the tests that instantiate them.
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTestScene.h"
#include "engine/render/Texture.h"
#include "game/scene/PuzzleTemplates.h"
#include "game/scene/SceneLayout.h"

namespace Corvane::testing {

class TemplateRenderTest : public easel::testing::RenderTestScene {
protected:
    void TearDown() override {
        if (registered_) easel::Templates::Clear();
        RenderTestScene::TearDown();
    }
    // An empty registry with the game's layers and puzzle pieces; emptied again after the test.
    void RegisterPuzzleTemplates() {
        easel::Templates::Clear();
        SceneLayout::RegisterLayers();
        PuzzleTemplates::Register();
        registered_ = true;
    }
    // A camera 10 above the play plane looking straight down on (x, z), seeing `viewSize` either side of it.
    easel::Camera* MakeTopCamera(float x, float z, float viewSize, const easel::Color& background) {
        easel::SceneObject* o = scene.CreateObject("Camera");
        o->transform().setPosition({x, 10.f, z});
        o->transform().setEulerAngles(SceneLayout::kFlatEuler);
        auto* camera = o->AddComponent<easel::Camera>();
        camera->setOrthographic(true);
        camera->setOrthographicSize(viewSize);
        camera->setNearClipPlane(SceneLayout::kNearPlane);
        camera->setFarClipPlane(SceneLayout::kFarPlane);
        camera->setClearFlags(easel::CameraClearFlags::SolidColor);
        camera->setBackgroundColor(background);
        viewX_ = x;
        viewZ_ = z;
        viewSize_ = viewSize;
        return camera;
    }
    // The pixel over a world point of the play plane, as the last top camera sees it.
    easel::Color AtWorld(const easel::Texture& frame, float x, float z) const {
        return At(frame, 0.5f + (x - viewX_) / (2.f * viewSize_), 0.5f + (z - viewZ_) / (2.f * viewSize_));
    }

private:
    bool registered_ = false;
    float viewX_ = 0.f, viewZ_ = 0.f, viewSize_ = 1.f;
};

}  // namespace Corvane::testing
