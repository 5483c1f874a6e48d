#include "game/ui/ButtonPressAnimation.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace Varnek::UI {
namespace {

using easel::RectTransform;
using easel::SceneObject;

// A 200 × 100 button in the middle of a 1080 × 1920 screen; its image takes the touches and its child
// "Face" is the root that moves, resting at anchored (10, 0).
class ButtonPressAnimationTest : public ::testing::Test {
protected:
    static constexpr glm::vec2 kOnButton{540.f, 960.f};
    static constexpr glm::vec2 kOffButton{540.f, 1400.f};

    // The app is made in the body, after every member above is in place (its start-up builds the scene).
    ButtonPressAnimationTest() { app = std::make_unique<easel::testing::TestApp>(Options(this)); }

    static easel::testing::TestApp::Options Options(ButtonPressAnimationTest* self) {
        easel::testing::TestApp::Options o;
        o.buildScene = [self] { self->Build(); };
        return o;
    }

    void Build() {
        SceneObject* canvas = easel::CreateUIObject("Canvas");
        canvas->AddComponent<easel::Canvas>();
        SceneObject* button = easel::CreateUIObject("Button", &canvas->transform());
        button->rectTransform()->SetAnchorsAndSize({0.5f, 0.5f}, {200.f, 100.f});
        button->AddComponent<easel::Image>();
        SceneObject* faceObject = easel::CreateUIObject("Face", &button->transform());
        face = faceObject->rectTransform();
        face->setAnchoredPosition({10.f, 0.f});
        // As a template would: the references are set before the component wakes.
        button->SetActive(false);
        press = button->AddComponent<ButtonPressAnimation>();
        press->_root = face;
        button->SetActive(true);
    }

    float FaceY() const { return face->anchoredPosition().y; }

    // Set by Build, which runs inside the app's construction.
    RectTransform* face = nullptr;
    ButtonPressAnimation* press = nullptr;
    std::unique_ptr<easel::testing::TestApp> app;
};

TEST_F(ButtonPressAnimationTest, SinksWhilePressedAndBouncesBackOnRelease) {
    EXPECT_EQ(press->baseAnchorPosition(), glm::vec3(10.f, 0.f, 0.f));
    app->Press(kOnButton);
    app->Frames(1);
    app->Advance(0.1f);
    EXPECT_EQ(FaceY(), -15.f);
    app->Advance(0.5f);  // held
    EXPECT_EQ(FaceY(), -15.f);

    app->Release(kOnButton);
    app->Frames(3);
    EXPECT_LT(FaceY(), 0.f);  // on its way back, not jumped
    app->Advance(0.3f);
    EXPECT_EQ(face->anchoredPosition(), glm::vec2(10.f, 0.f));
    EXPECT_TRUE(app->log().lines().empty());
}

TEST_F(ButtonPressAnimationTest, SlidingOffTheButtonReleasesIt) {
    app->Press(kOnButton);
    app->Frames(1);
    app->Advance(0.1f);
    ASSERT_EQ(FaceY(), -15.f);

    app->MoveTo(kOffButton);  // finger still down
    app->Frames(1);
    app->Advance(0.3f);
    EXPECT_EQ(FaceY(), 0.f);

    app->Release(kOffButton);
    app->Advance(0.3f);
    EXPECT_EQ(face->anchoredPosition(), glm::vec2(10.f, 0.f));
}

TEST_F(ButtonPressAnimationTest, PressDepthComesFromTheScene) {
    press->_pressY = -30.f;
    app->Press(kOnButton);
    app->Frames(1);
    app->Advance(0.1f);
    EXPECT_EQ(FaceY(), -30.f);
}

TEST_F(ButtonPressAnimationTest, EnablingAgainRestoresTheRestingPlace) {
    app->Press(kOnButton);
    app->Frames(2);  // still going down
    press->gameObject().SetActive(false);
    press->gameObject().SetActive(true);
    EXPECT_EQ(face->anchoredPosition(), glm::vec2(10.f, 0.f));
    app->Advance(0.2f);  // the interrupted move does not come back
    EXPECT_EQ(face->anchoredPosition(), glm::vec2(10.f, 0.f));
}

TEST_F(ButtonPressAnimationTest, KillTweenStopsTheMoveWhereItIs) {
    app->Press(kOnButton);
    app->Frames(1);
    app->Release(kOnButton);
    app->Frames(1);
    app->Advance(0.1f);
    const float y = FaceY();
    press->KillTween();
    app->Advance(0.5f);
    EXPECT_EQ(FaceY(), y);
}

}  // namespace
}  // namespace Varnek::UI
