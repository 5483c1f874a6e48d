#include "game/scene/UiParts.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace Corvane {
namespace {

using easel::Canvas;

class UiPartsTest : public ::testing::Test {
protected:
    // A button of 200 × 100 at `position` from the middle of a new root canvas drawn as `mode`.
    easel::Button* ButtonOn(const std::string& name, Canvas::RenderMode mode, easel::Camera* camera,
                            glm::vec2 position) {
        easel::SceneObject* canvasObject = easel::CreateUIObject(name + "Canvas");
        auto* canvas = canvasObject->AddComponent<Canvas>();
        canvas->renderMode = mode;
        canvas->worldCamera = camera;
        easel::SceneObject* o =
            UiParts::Node(name.c_str(), &canvasObject->transform(), {0.5f, 0.5f}, position, {200.f, 100.f});
        UiParts::AddImage(o, easel::Sprite{}, easel::Color::white(), true);
        auto* button = o->AddComponent<easel::Button>();
        button->onClick.AddListener([this, name] { clicked += name + " "; });
        return button;
    }

    easel::testing::TestApp app{easel::testing::TestApp::Options{}};
    std::string clicked;
};

// A tap at the screen centre the helper gives lands on the button, on an overlay canvas and on a camera
// canvas whose camera stands far from the main one (as the surprise overlay's does).
TEST_F(UiPartsTest, ATapAtTheScreenCentreLandsOnTheButtonWhateverItsCanvasDrawsAs) {
    easel::CreateObject("Main Camera")->AddComponent<easel::Camera>()->gameObject().setTag("MainCamera");
    easel::SceneObject* side = easel::CreateObject("Side Camera");
    side->transform().setPosition({60.f, 0.f, 0.f});
    auto* sideCamera = side->AddComponent<easel::Camera>();
    sideCamera->setDepth(5.f);
    easel::Button* overlay =
        ButtonOn("Overlay", Canvas::RenderMode::ScreenSpaceOverlay, nullptr, {-250.f, 500.f});
    easel::Button* camera =
        ButtonOn("Camera", Canvas::RenderMode::ScreenSpaceCamera, sideCamera, {250.f, -500.f});
    app.Frames(1);  // the canvases are fitted
    for (const easel::Button* button : {overlay, camera}) {
        const std::string name = button->gameObject().name();
        SCOPED_TRACE(name);
        clicked.clear();
        app.Tap(UiParts::ScreenCentre(button->gameObject()));
        EXPECT_EQ(clicked, name + " ");
    }
}

// The finders search the whole tree, the root included, and skip inactive objects only when asked.
TEST_F(UiPartsTest, FindersSearchTheWholeTreeAndInactiveObjectsWhenAsked) {
    easel::SceneObject* root = easel::CreateUIObject("Root");
    easel::SceneObject* hidden = easel::CreateUIObject("Hidden", &root->transform());
    easel::SceneObject* deep = easel::CreateUIObject("Deep", &hidden->transform());
    easel::Button* button = deep->AddComponent<easel::Button>();
    hidden->SetActive(false);

    EXPECT_EQ(UiParts::FindInTree(*root, "Root", false), root);
    EXPECT_EQ(UiParts::FindInTree(*root, "Deep", true), deep);
    EXPECT_EQ(UiParts::FindInTree(*root, "Deep", false), nullptr);
    EXPECT_EQ(UiParts::FindInTree(*root, "Missing", true), nullptr);
    EXPECT_EQ(UiParts::FindButton(*root, "Deep"), button);
    EXPECT_EQ(UiParts::FindButton(*root, "Hidden"), nullptr) << "an object without a button";
}

}  // namespace
}  // namespace Corvane
