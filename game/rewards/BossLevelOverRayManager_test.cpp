// The boss level offer on its real template, driven through taps: the entrance timeline, the item in the
// worn skin with the level's design, the background, paint and decline, and a second showing.
#include "game/rewards/BossLevelOverRayManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Matchers.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "game/ads/RewardLoadWatcher.h"
#include "game/core/CoreServices.h"
#include "game/puzzle/BackGroundManager.h"
#include "game/puzzle/LevelTestScene.h"
#include "game/puzzle/MaskTestSet.h"
#include "game/rewards/Skin.h"
#include "game/scene/BossOverlayTemplate.h"
#include "game/scene/SceneParts.h"

namespace Corvane {
namespace {

using easel::LogLevel;
using Manager = BossLevelOverRayManager;

// Holds a test app, a background quad whose LerpT value the tests read back, and one overlay made
// from the registered template. The app is a member, so it exists before the constructor body
// creates objects and is still alive when the destructor body clears the templates.
class BossOverlayTest : public ::testing::Test {
protected:
    BossOverlayTest() {
        // Must come before the Find below, which looks the template up by its path.
        BossOverlayTemplate::Register();
        save().SetSkinIds(Skin().GetIds());
        // DressItem takes the first selected skin; without this each showing would log a warning
        // and fall back to skin 0.
        save().SetSkinState(0, Skin::state::Select);

        easel::SceneObject* bg = easel::CreateObject("BackGround");
        auto material = std::make_shared<easel::Material>("Background");
        material->SetFloat("LerpT", 0.f);
        background = bg->AddComponent<BackGroundManager>();
        background->_backGroundRenderer =
            SceneParts::AddMesh(bg, easel::MeshFactory::Quad(1.f, 1.f), std::move(material));

        overlay = easel::Instantiate(*easel::Templates::Find(BossOverlayTemplate::kPath));
        manager = overlay->GetComponent<Manager>();
        paint = BossOverlayTemplate::PaintButton(*overlay);
        decline = BossOverlayTemplate::DeclineButton(*overlay);
        // No ad network here: the paint button shows as if a rewarded ad were ready.
        auto* watcher = overlay->GetComponentInChildren<RewardLoadWatcher>(true);
        // Disabled before its state is forced, so that it does not put a result of its own over
        // it.
        watcher->setEnabled(false);
        watcher->SetState(true);
        // Tests count log lines, so those written during the set-up must not be among them.
        log().Clear();
    }
    // The template registry is global and would carry this template over into the next test.
    ~BossOverlayTest() override { easel::Templates::Clear(); }

    static SaveData& save() { return CoreServices::instance()->saveData(); }
    easel::LogCapture& log() { return game.app->log(); }

    // Init, a second, then Play — as the game manager shows the offer.
    void Show(std::shared_ptr<const LevelInfo> info) {
        // The second before Play lets the zero-length parking tween run, so the title starts its
        // slide from x = 2000.
        manager->Init(background);
        game.app->Advance(1.f);
        manager->Play([this] { ++rewards; }, [this] { ++declines; }, nullptr, std::move(info));
    }
    // Taps a screen position instead of calling the handler, so the button's raycast setting
    // decides whether the tap counts.
    void Tap(const easel::Button* button) {
        game.app->Tap(
            BossOverlayTemplate::ScreenCentre(*button->gameObject().GetComponent<easel::Graphic>()));
    }
    // 0 is the normal look and 1 the boss look.
    float LerpT() const { return background->_backGroundRenderer->material().GetFloat("LerpT"); }
    int ActiveLayers() const {
        int n = 0;
        for (const auto& r : manager->_exampleRenderers) n += r->gameObject().activeSelf() ? 1 : 0;
        return n;
    }
    // The example layers share this parent and are counted too, so the result serves to compare
    // two showings and is not the number of models.
    std::size_t ItemModels() const {
        return manager->_TshirtOffset->GetComponentsInChildren<easel::Renderer>(true).size();
    }

    testing::GameTestApp game;
    BackGroundManager* background = nullptr;
    easel::SceneObject* overlay = nullptr;
    Manager* manager = nullptr;
    easel::Button* paint = nullptr;
    easel::Button* decline = nullptr;
    // Calls received through the callbacks that Show passes to Play.
    int rewards = 0, declines = 0;
};

TEST_F(BossOverlayTest, TheTemplateSetsEveryReferenceAndStartsHidden) {
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(paint, nullptr);
    ASSERT_NE(decline, nullptr);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_TRUE(manager->_titleLabel && manager->_paintButton && manager->_declineButton &&
                manager->_TshirtOffset && manager->_canvasGroup);
    // The bad input test builds on these four: its fifth layer finds no renderer.
    EXPECT_EQ(manager->_exampleRenderers.size(), 4u);
    // The manager holds the graphic and the test holds the button. Both must sit on one object, or
    // the taps would land on something the manager does not show and hide.
    EXPECT_EQ(&manager->_paintButton->gameObject(), &paint->gameObject());
    EXPECT_EQ(&manager->_declineButton->gameObject(), &decline->gameObject());
}

// The title slides in over 0.5 s; then the paint button pops (0.35 s, OutBack) and the decline button
// waits 2 s before fading in over 1 s to 0.6 — taking taps only from the start of its fade.
TEST_F(BossOverlayTest, EntranceTimeline) {
    Show(testing::TestRecord("boss", 2));
    EXPECT_TRUE(overlay->activeSelf());
    // Read before any further frame has passed, while the item is still at its park position.
    easel::testing::ExpectNear(manager->_TshirtOffset->transform().position(), Manager::kItemParked);

    struct Case {
        float at;  // seconds after Play
        bool titleHome, paintShown;
        float paintScaleMin, paintScaleMax;
        bool declineShown;
        float declineAlpha;
        bool declineTaps;
    };
    // At 0.25 s the title is halfway in time, and OutQuad has covered 0.75 of the way, so x is
    // about 500. At 0.60 s the pop is 0.1 s old, and the wide range leaves room for the overshoot.
    // At 2.40 s the delay has 0.1 s left, so the button is active but takes no taps. At 3.00 s the
    // fade is half done: 0.75 * 0.6 = 0.45.
    const Case cases[] = {
        {0.25f, false, false, 0.f, 0.f, false, 0.f, false},
        {0.60f, true, true, 0.05f, 1.2f, true, 0.f, false},
        {1.00f, true, true, 1.f, 1.f, true, 0.f, false},
        {2.40f, true, true, 1.f, 1.f, true, 0.f, false},
        {3.00f, true, true, 1.f, 1.f, true, 0.45f, true},  // halfway, default ease OutQuad
        {3.60f, true, true, 1.f, 1.f, true, 0.6f, true},
    };
    float now = 0.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        // The times are absolute and the app moves on by the difference, so the rows must stay in
        // rising order.
        game.app->Advance(c.at - now);
        now = c.at;
        const float titleX = manager->_titleLabel->transform().localPosition().x;
        EXPECT_TRUE(manager->_titleLabel->activeSelf());
        if (c.titleHome) {
            EXPECT_NEAR(titleX, 0.f, 1e-3f);
        } else {
            EXPECT_TRUE(titleX > 100.f && titleX < 1900.f) << titleX;
        }
        EXPECT_EQ(paint->gameObject().activeSelf(), c.paintShown);
        if (c.paintShown) {
            const float scale = paint->transform().localScale().x;
            EXPECT_GE(scale, c.paintScaleMin - 1e-3f);
            EXPECT_LE(scale, c.paintScaleMax + 1e-3f);
        }
        EXPECT_EQ(decline->gameObject().activeSelf(), c.declineShown);
        if (c.declineShown) {
            // At the halfway row the alpha climbs by 0.6 per second, so 0.04 allows for about 0.07
            // s of frame rounding.
            EXPECT_NEAR(manager->_declineButton->alpha(), c.declineAlpha, 0.04f);
        }
        // Checked in every row, so a button that is tappable while still hidden fails as well.
        EXPECT_EQ(manager->_declineButton->raycastTarget(), c.declineTaps);
    }
}

TEST_F(BossOverlayTest, TheBackgroundTurnsToTheBossLookOnceTheItemHasArrived) {
    Show(testing::TestRecord("boss", 1));
    // 0.2 s is short of the item's 0.25 s and the next check, at 0.3 s, is past it. The background
    // turns from 0.25 s to 1.25 s, so it has finished by the last check at 1.4 s.
    game.app->Advance(0.2f);
    EXPECT_EQ(LerpT(), 0.f) << "the item is still on its way";
    game.app->Advance(0.1f);
    easel::testing::ExpectNear(manager->_TshirtOffset->transform().localPosition(), Manager::kItemRest);
    game.app->Advance(1.1f);
    EXPECT_NEAR(LerpT(), 1.f, 1e-4f);
}

TEST_F(BossOverlayTest, EveryPaintTapAsksAgainUntilDeclineRunsOnceAndCallsBackAfterItsExit) {
    Show(testing::TestRecord("boss", 1));
    // The decline fade ends at 3.5 s, so the whole entrance is over and both buttons take taps.
    game.app->Advance(3.6f);
    Tap(paint);
    Tap(paint);
    EXPECT_EQ(rewards, 2);

    Tap(decline);
    Tap(decline);
    EXPECT_TRUE(manager->tapedDecline());
    // Falls between the end of the UI fade at 1 s and the end of the item's exit at 1.25 s; the
    // 0.2 s step below goes past the second.
    game.app->Advance(1.1f);
    EXPECT_EQ(declines, 0) << "the item is still leaving";
    EXPECT_NEAR(manager->_canvasGroup->alpha(), 0.f, 1e-4f);
    game.app->Advance(0.2f);
    EXPECT_EQ(declines, 1);
    easel::testing::ExpectNear(manager->_TshirtOffset->transform().localPosition(), Manager::kItemLeave);
    EXPECT_NEAR(LerpT(), 0.f, 1e-4f);

    Tap(paint);
    // Called directly, because a tap might not reach the faded button, and the handler's own guard
    // is what is tested.
    manager->OnClickDecline();
    // Longer than the 1.25 s exit, so a second decline would have called back by now.
    game.app->Advance(1.5f);
    EXPECT_EQ(rewards, 2) << "paint after decline does nothing";
    EXPECT_EQ(declines, 1);

    // The next showing is fresh: opaque, tappable, decline flag cleared.
    Show(testing::TestRecord("boss2", 1));
    EXPECT_FALSE(manager->tapedDecline());
    EXPECT_EQ(manager->_canvasGroup->alpha(), 1.f);
    // The title needs 0.5 s and the pop 0.35 s, so the paint button is at full size from 0.85 s
    // on.
    game.app->Advance(1.f);
    Tap(paint);
    EXPECT_EQ(rewards, 3);
}

TEST_F(BossOverlayTest, TheDeclineButtonTakesNoTapWhileItIsStillInvisible) {
    Show(testing::TestRecord("boss", 1));
    // The button is active from 0.5 s but its fade starts at 2.5 s, so this lies in the invisible
    // wait.
    game.app->Advance(1.5f);
    // These two hold the test to its case: the tap must fail because of the raycast setting, not
    // because the button is absent.
    ASSERT_TRUE(decline->gameObject().activeInHierarchy());
    ASSERT_EQ(manager->_declineButton->alpha(), 0.f);
    Tap(decline);
    // Now 3 s after Play, halfway through the fade, where the same tap counts.
    game.app->Advance(1.5f);
    EXPECT_FALSE(manager->tapedDecline());
    EXPECT_EQ(declines, 0);
    Tap(decline);
    EXPECT_TRUE(manager->tapedDecline());
}

TEST_F(BossOverlayTest, TheSkinModelIsReusedWhileTheWornSkinStaysAndReplacedAfterAChange) {
    ASSERT_GE(Skin().GetIds().size(), 2u);
    Show(testing::TestRecord("boss", 1, {0.9f, 0.6f, 0.7f, 1.f}));
    game.app->Frames(1);
    // A Ref and not a raw pointer, since it is tested again after the model has been destroyed.
    const easel::Ref<easel::SceneObject> first = manager->skinObject();
    ASSERT_TRUE(first);
    EXPECT_EQ(manager->skinId(), 0);
    const std::size_t renderers = ItemModels();

    // Differs from the first colour, so a reused model that kept its old colour would fail.
    const easel::Color blue{0.5f, 0.7f, 1.f, 1.f};
    Show(testing::TestRecord("boss2", 1, blue));
    game.app->Frames(1);
    EXPECT_EQ(manager->skinObject(), first.get());
    EXPECT_EQ(ItemModels(), renderers);
    EXPECT_EQ(first->GetComponent<easel::Renderer>()->material().color(), blue);

    // The overlay wears the first selected id, so this relies on skin 1 now being at the front of
    // that list.
    save().SetSkinState(1, Skin::state::Select);
    Show(testing::TestRecord("boss3", 1, blue));
    // The old model goes at the end of the frame, so the Ref turns null only after this step.
    game.app->Frames(1);
    EXPECT_FALSE(first) << "the old model is destroyed";
    EXPECT_EQ(manager->skinId(), 1);
    ASSERT_NE(manager->skinObject(), nullptr);
    EXPECT_EQ(manager->skinObject()->GetComponent<easel::Renderer>()->material().color(), blue);
    // Neither the reuse nor the replacement may take the path that falls back to skin 0 for a
    // missing model.
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(BossOverlayTest, EachLayerIsDrawnInItsRollersColourThroughItsMaskAndSurplusRenderersStayOff) {
    const auto three = testing::TestRecord("three", 3);
    Show(three);
    // No frame runs between Play and this check: the layers are already drawn when Play returns.
    EXPECT_EQ(ActiveLayers(), 3);
    for (std::size_t i = 0; i < 3; ++i) {
        const easel::Material& m = manager->_exampleRenderers[i]->material();
        EXPECT_EQ(m.GetColor("PaintColor"), three->rollerColors[i]);
        EXPECT_EQ(m.GetTexture("MaskTexture"), three->maskTextures[i]);
        EXPECT_EQ(m.GetFloat("Upper"), 1.f);
        EXPECT_EQ(m.GetInt("IsMask"), 0);
    }
    // Going from three layers to one shows that the two surplus renderers are switched off again.
    Show(testing::TestRecord("one", 1));
    EXPECT_EQ(ActiveLayers(), 1);
    EXPECT_TRUE(manager->_exampleRenderers[0]->gameObject().activeSelf());
}

// Records and saves the overlay cannot trust: it draws what exists, logs, and never reads out of range.
TEST_F(BossOverlayTest, BadInputsAreDrawnAsFarAsTheyGoAndLogged) {
    auto fiveLayers = testing::TestRecord("five", 5);
    auto fewColours = testing::TestRecord("few", 3);
    // Three masks with two colours: the third layer has a mask and a renderer but nothing to paint
    // it with.
    fewColours->rollerColors.resize(2);
    struct Case {
        const char* name;
        std::shared_ptr<const LevelInfo> info;
        bool noSelectedSkin;
        int layers;
        LogLevel level;
        const char* line;
    };
    // The layer counts are the smallest of masks, renderers and colours: five masks on four
    // renderers give 4, three masks with two colours give 2, and no record gives 0.
    const Case cases[] = {
        {"more layers than renderers", fiveLayers, false, 4, LogLevel::Error,
         "5 layers but 4 example renderers"},
        {"fewer colours than layers", fewColours, false, 2, LogLevel::Error, "3 layers but 2 roller colours"},
        {"no level record", nullptr, false, 0, LogLevel::Error, "no level record"},
        {"no selected skin", testing::TestRecord("plain", 1), true, 1, LogLevel::Warning,
         "no skin is selected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set in each round, because the cases share one save and one overlay.
        save().SetSkinState(0, c.noSelectedSkin ? Skin::state::NotShow : Skin::state::Select);
        log().Clear();
        Show(c.info);
        game.app->Frames(1);
        EXPECT_EQ(ActiveLayers(), c.layers);
        // Exactly one line per showing; the log was cleared just before, so earlier cases do not
        // count.
        EXPECT_EQ(log().Count(c.level, c.line), 1);
        ASSERT_NE(manager->skinObject(), nullptr) << "the item is dressed";
        EXPECT_EQ(manager->skinId(), 0);
        const easel::Color item = manager->skinObject()->GetComponent<easel::Renderer>()->material().color();
        EXPECT_EQ(item, c.info ? c.info->TshirtColor : easel::Color::white());
        // Falling back to skin 0 is for display alone and must not mark it as selected.
        if (c.noSelectedSkin) {
            EXPECT_TRUE(save().GetSkinIds(Skin::state::Select).empty())
                << "the overlay leaves the save alone";
        }
    }
}

// The component is destroyed in the frame its tween ends (the tween completes before the end-of-frame
// destroy): the tween's callback finds it gone and does nothing.
TEST_F(BossOverlayTest, ATweenEndingAfterTheComponentWasDestroyedReachesNothing) {
    struct Case {
        const char* name;
        bool declineFirst;
        // A function, because each round makes a new overlay and the object must be looked up in
        // the current one.
        std::function<easel::SceneObject*()> target;  // the tweened object (it outlives the component)
        float end, lastStep;                          // its x at the end, and how near it is one frame before
        std::function<bool()> reached;                // what the callback would have done
    };
    // The limits single out the last frame before the end. With OutQuad and steps of 1/60 s, the
    // title is 2000 * (1/30)^2 = 2.2 from home one frame before it lands and 8.9 two frames
    // before, so 5 lies between them.
    const Case cases[] = {
        {"title lands", false, [&] { return manager->_titleLabel.get(); }, 0.f, 5.f,
         [&] { return paint->gameObject().activeSelf(); }},
        {"item arrives", false, [&] { return manager->_TshirtOffset.get(); }, 0.f, 0.1f,
         [&] { return LerpT() > 0.f; }},
        {"item leaves", true, [&] { return manager->_TshirtOffset.get(); }, -10.f, 0.004f,
         [&] { return declines > 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show(testing::TestRecord("boss", 1));
        // Past the whole entrance, so the decline button takes the tap and the exit tween is the
        // one being watched.
        if (c.declineFirst) {
            game.app->Advance(3.6f);
            Tap(decline);
        }
        // Read through the object, not the manager: the manager is freed by the destroy.
        easel::SceneObject* target = c.target();
        ASSERT_NE(target, nullptr);
        const auto x = [target] { return target->transform().localPosition().x; };
        // The limit of 600 frames turns a tween that never arrives into a failed check instead of
        // an endless loop.
        for (int i = 0; i < 600 && std::abs(x() - c.end) > c.lastStep; ++i) game.app->Frames(1);
        // If the tween had already ended, its callback would have run with the manager still alive
        // and the case would prove nothing.
        ASSERT_GT(std::abs(x() - c.end), 0.f) << "one frame before the end";
        // Destroys the component alone; the overlay and the tweened object stay, so the tween
        // still has something to move.
        easel::Destroy(manager);
        game.app->Frames(2);
        EXPECT_NEAR(x(), c.end, 1e-4f) << "the tween played to its end after the destroy";
        EXPECT_FALSE(c.reached());

        // A fresh overlay for the next case.
        easel::Destroy(overlay);
        game.app->Frames(1);
        // Back to 0 at once: the title case has already let the item arrive and turn the
        // background, and the next case takes any LerpT above 0 as a callback that ran.
        background->ChangeBackGround(false, 0.f);
        overlay = easel::Instantiate(*easel::Templates::Find(BossOverlayTemplate::kPath));
        manager = overlay->GetComponent<Manager>();
        paint = BossOverlayTemplate::PaintButton(*overlay);
        decline = BossOverlayTemplate::DeclineButton(*overlay);
        overlay->GetComponentInChildren<RewardLoadWatcher>(true)->setEnabled(false);
    }
}

}  // namespace
}  // namespace Corvane
