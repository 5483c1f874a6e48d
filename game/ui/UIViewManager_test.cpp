/*
 * Runs the HUD inside a test app whose frames, clock and taps the tests control. Build
 * instantiates the HUD template, finds the view in it and binds three counting lambdas; hud and
 * view are null until then, so a test calls it before touching either. Most clicks go through
 * screen coordinates rather than straight to the handlers, so they also check that a button can be
 * reached. Animated values are compared only after Advance has moved the clock past the end of the
 * tween.
 */
#include "game/ui/UIViewManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/puzzle/MaskTestSet.h"
#include "game/scene/HudTemplate.h"

namespace Corvane::UI {
namespace {

// The scene's HUD on a 1080 × 1920 screen, its buttons counting clicks.
class UIViewManagerTest : public ::testing::Test {
protected:
    // Called by the tests themselves rather than from SetUp, so that a test can first set the
    // remote slots or the screen width that the HUD is to see.
    void Build() {
        HudTemplate::Register();
        hud = easel::Instantiate(*easel::Templates::Find(std::string(HudTemplate::kPath)));
        view = hud->GetComponent<UIViewManager>();
        view->AwakefromManager([this] { ++hints; }, [this] { ++undos; }, [this] { ++menus; });
        game.app->Frames(1);
    }

    // Averaging two diagonally opposite corners gives the centre of the rectangle, wherever its
    // pivot lies.
    glm::vec2 ScreenPoint(const easel::Component& c) const {
        const auto corners = c.gameObject().rectTransform()->GetWorldCorners();
        return easel::RectTransformUtility::WorldToScreenPoint(nullptr, (corners[0] + corners[2]) * 0.5f);
    }
    void Tap(const easel::Component& c) {
        game.app->Tap(ScreenPoint(c));
        game.app->Frames(1);
    }
    bool Shown(const easel::Ref<easel::SceneObject>& root) const { return root->activeInHierarchy(); }

    testing::GameTestApp game;
    easel::SceneObject* hud = nullptr;
    UIViewManager* view = nullptr;
    int hints = 0, undos = 0, menus = 0;
};

TEST_F(UIViewManagerTest, PrepareCaptionsTheLevelAndGameOverFadesTheHudAndHidesItsButtons) {
    Build();
    struct Case {
        int index;
        const char* caption;
    };
    // The largest index a save can hold has no next number: the caption stops there.
    for (const Case& c : {Case{0, "Level 1"}, Case{9, "Level 10"}, Case{65, "Level 66"},
                          Case{2147483646, "Level 2147483647"}, Case{2147483647, "Level 2147483647"}}) {
        // Index 2147483646 plus one is the largest signed 32-bit value. One index further the sum
        // would overflow, so the last two cases expect the same caption.
        view->Prepare(c.index);
        for (const auto& text : view->_levelTexts) EXPECT_EQ(text->text(), c.caption);
    }

    // The buttons are switched on first, so that finding them hidden afterwards can only be the
    // work of GameOver.
    view->SetUndoButton(true);
    view->SetHintButton(true);
    view->SetMenuButton(true);
    view->GameOver();
    EXPECT_FALSE(Shown(view->_undoRoot) || Shown(view->_hintRoot) || Shown(view->_menuRoot));
    // Just past the 0.1 s fade, so the alphas can be compared with exactly zero. The buttons were
    // checked before any time passed, because they hide without a fade.
    game.app->Advance(0.12f);
    EXPECT_EQ(view->_exampleImage->alpha(), 0.f);
    EXPECT_EQ(view->_levelTextCanvasGroup->alpha(), 0.f);
    EXPECT_EQ(view->_progressGaugeCanvas->alpha(), 0.f);

    view->Prepare(1);  // the next level: everything shown again at once
    EXPECT_EQ(view->_exampleImage->alpha(), 1.f);
    EXPECT_EQ(view->_levelTextCanvasGroup->alpha(), 1.f);
    EXPECT_EQ(view->_progressGaugeCanvas->alpha(), 1.f);
}

TEST_F(UIViewManagerTest, ButtonsReachTheirHandlersOnceEvenWhenBoundAgain) {
    Build();
    // Build has already bound everything once. If this second call added handlers instead of
    // replacing them, each tap below would count two.
    view->AwakefromManager([this] { ++hints; }, [this] { ++undos; }, [this] { ++menus; });
    view->SetUndoButton(true);
    view->SetHintButton(true);
    view->SetMenuButton(true);
    Tap(*view->_undoButton->gameObject().GetComponentInChildren<easel::Image>());
    Tap(*view->_hintButton);
    Tap(*view->_menuButton);
    EXPECT_EQ(undos, 1);
    EXPECT_EQ(hints, 1);
    EXPECT_EQ(menus, 1);

    view->HideAllButtons();  // hidden buttons take no taps
    Tap(*view->_hintButton);
    EXPECT_EQ(hints, 1);
}

TEST_F(UIViewManagerTest, ThreeMasksShowTheMiddleMarkerAndTheGaugeFollowsPaintAndUndo) {
    Build();
    // Three masks give thirds: two painted layers fill 2/3 of the gauge, and going back to one
    // layer brings it down to 1/3.
    view->Init(3);
    ASSERT_TRUE(view->_progressGauge->gameObject().activeSelf());
    EXPECT_TRUE(view->_progressGauge->_gaugesSplits[1]->activeSelf());
    view->SetProgress(2);
    // Longer than the gauge's 0.4 s move, so the fill has reached its end value.
    game.app->Advance(0.45f);
    EXPECT_FLOAT_EQ(view->_progressGauge->_gaugeImage->fillAmount(), 2.f / 3.f);
    view->SetProgress(1);
    game.app->Advance(0.45f);
    EXPECT_FLOAT_EQ(view->_progressGauge->_gaugeImage->fillAmount(), 1.f / 3.f);
}

TEST_F(UIViewManagerTest, InitPutsUndoInItsDefaultLookAndHidesTheGaugeWhenTheOptionIsOff) {
    game.UseRemoteSlots({{8, "ProgressGauge_off"}});
    Build();
    // The attention look runs for 0.1 s so that Init has something to reset. The 0.5 s after Init
    // would reveal an animation that had kept running.
    view->PlayUndoButtonAttention();
    game.app->Advance(0.1f);
    view->Init(2);
    game.app->Advance(0.5f);
    const MenuButton& undo = *view->_undoMenuButton;
    EXPECT_EQ(undo._background->gameObject().rectTransform()->sizeDelta(), undo._defaultBackgroundSize);
    EXPECT_FALSE(undo._flash->gameObject().activeSelf());
    EXPECT_FALSE(view->_progressGauge->gameObject().activeSelf());
}

TEST_F(UIViewManagerTest, TheExampleEnlargesAndShrinksOnlyOnceEachMoveHasEnded) {
    Build();
    easel::RectTransform* example = view->_exampleImageTransform.get();
    ASSERT_NE(example, nullptr);
    // Taken before the first tap, because the example moves away from here. It serves again at the
    // end, to show that shrinking brings the button back to the same point.
    const glm::vec2 corner = ScreenPoint(*view->_exampleImageButton);

    Tap(*view->_exampleImageButton);
    EXPECT_TRUE(view->_closeExampleButton->gameObject().activeSelf());
    // Halfway through the 0.4 s zoom. The further 0.25 s below brings the total to 0.45 s, past
    // its end.
    game.app->Advance(0.2f);
    game.app->Tap(corner);  // while enlarging: the example takes no tap, the backdrop closes nothing yet
    game.app->Tap({540.f, 200.f});
    game.app->Advance(0.25f);
    EXPECT_TRUE(view->_imagePushed);
    EXPECT_EQ(example->parent(), &view->_exampleImageRoot->transform());
    EXPECT_EQ(example->localScale(), glm::vec3(2.f));
    EXPECT_EQ(example->localPosition(), UIViewManager::kZoomPosition);

    game.app->Tap({540.f, 200.f});  // the backdrop
    game.app->Frames(1);
    EXPECT_FALSE(view->_closeExampleButton->gameObject().activeSelf());
    game.app->Advance(0.2f);
    // Called directly instead of through a tap, so the method itself has to ignore the call and
    // not merely the button.
    view->OnClickImage();  // while shrinking: ignored
    game.app->Advance(0.25f);
    EXPECT_FALSE(view->_imagePushed);
    EXPECT_EQ(example->parent(), &view->_exampleConerRoot->transform());
    EXPECT_EQ(example->localScale(), glm::vec3(1.f));
    EXPECT_EQ(ScreenPoint(*view->_exampleImageButton), corner);
}

TEST_F(UIViewManagerTest, OnlyScreensAtLeast1482PixelsWideCentreTheCaptionAndGauge) {
    // One pixel below the limit and exactly on it, which pins the comparison as "at least".
    for (const int width : {1481, 1482}) {
        easel::Screen::SetResolution(width, 1920, false);
        // Cleared on each pass, so the count below covers only the message logged by this Build.
        game.app->log().Clear();
        Build();
        const bool wide = width >= UIViewManager::kWideScreenWidth;
        EXPECT_EQ(
            game.app->log().Count(easel::LogLevel::Info, "十分な端末幅があるので対応UIを真ん中に寄せます"),
            wide ? 1 : 0);
        EXPECT_EQ(view->_levelText->parent() == view->_moverableUI.get(), wide) << width;
        if (wide) {
            EXPECT_EQ(view->_levelText->localPosition().x, 0.f);
            EXPECT_EQ(view->_progressGaugeCanvas->gameObject().transform().localPosition().x, 0.f);
        }
        // Build overwrites hud and view on the next pass, so the old HUD is destroyed while there
        // is still a pointer to it.
        easel::Scene::current().Destroy(hud);
    }
}

}  // namespace
}  // namespace Corvane::UI
