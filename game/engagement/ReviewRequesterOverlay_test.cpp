/*
 * Plays the rating dialog with screen taps and advanced game time, then checks what is shown,
 * which address is opened and how often the completion runs. The fixture registers the overlay
 * template, starts a test app and catches opened addresses in a list. Tests that need a settled
 * dialog go through Show, which requests it, finds it in the scene and plays out its entrance. One
 * request uses up the stored counter, so a test that requests the overlay again has to reset it
 * first.
 */
#include "game/engagement/ReviewRequesterOverlay.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/testing/Guards.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/engagement/ReviewRequester.h"
#include "game/scene/ReviewOverlayTemplate.h"
#include "game/scene/UiParts.h"

namespace Varnek::HyperCasual::ReviewRequester {
namespace {

using Corvane::ReviewOverlayTemplate;
using easel::LogLevel;

class ReviewOverlayTest : public ::testing::Test {
protected:
    // The order matters: the template is registered before anything can ask for it, and Hello
    // configures the module now, so a test can change Checker's settings afterwards without the
    // first request writing over them.
    ReviewOverlayTest() {
        easel::Templates::Clear();
        ReviewOverlayTemplate::Register();
        app = std::make_unique<easel::testing::TestApp>();
        easel::Application::SetUrlOpener([this](const std::string& url) { opened.push_back(url); });
        Corvane::ReviewRequester::Hello();
        app->Frames(1);  // past the start: the launch-time gate is open
    }
    ~ReviewOverlayTest() override {
        // The app goes first, while the opener and the fixture members that its callbacks capture
        // still exist.
        app.reset();
        easel::Application::SetUrlOpener(nullptr);
        easel::Templates::Clear();
    }

    // The overlay way, as the game asks for it, with its entrance played out.
    void Show() {
        // Show returns void because gtest's ASSERT macros can only be used in a void function.
        ASSERT_TRUE(Corvane::ReviewRequester::TryRequestReview(done));
        overlay = easel::FindObjectOfType<Overlay>();
        ASSERT_TRUE(overlay);
        // The fade and the slide run one after the other, so their times add up: 0.25 + 0.35 +
        // 0.05 spare = 0.65 s.
        app->Advance(Overlay::kBackgroundFadeSeconds + Overlay::kBoardMoveSeconds + 0.05f);
    }
    easel::SceneObject& root() const { return overlay->gameObject(); }
    glm::vec2 At(const easel::Button* button) const {
        return Corvane::UiParts::ScreenCentre(button->gameObject());
    }
    // Looks the star up in the living overlay, so it can't be used once the overlay is destroyed;
    // TapRate and TapNext use the noted positions instead.
    void TapStar(int star) { app->Tap(At(ReviewOverlayTemplate::StarButton(root(), star))); }
    void TapRate() { app->Tap(rateAt); }
    void TapNext() { app->Tap(nextAt); }
    // Also false for an empty reference, and for a button whose own flag is on but whose parent is
    // inactive.
    bool Shown(const easel::Ref<easel::Button>& button) const {
        return button && button->gameObject().activeInHierarchy();
    }
    // Needs a CanvasGroup on the next button, which is also where the overlay puts that button's
    // alpha when there is one.
    float NextAlpha() const { return overlay->_nextButton->GetComponent<easel::CanvasGroup>()->alpha(); }
    // Reads each star's own flag, the one UpdateStars sets, whatever the state of its parents.
    int RatedShown() const {
        int shown = 0;
        for (const auto& star : overlay->_ratedStars) shown += star->gameObject().activeSelf() ? 1 : 0;
        return shown;
    }
    // Where the two buttons stand (they may be hidden or gone when tapped).
    void NoteButtons() {
        rateAt = At(ReviewOverlayTemplate::RateButton(root()));
        nextAt = At(ReviewOverlayTemplate::NextButton(root()));
    }

    // Declared before the other members, so it is destroyed after them.
    const easel::testing::ScopedReset settings{&Corvane::ReviewRequester::ResetForTests};
    std::vector<std::string> opened;
    int completions = 0;
    ReviewRequestCompleteDelegate done = [this] { ++completions; };
    std::unique_ptr<easel::testing::TestApp> app;
    // Tests false once the overlay has been destroyed, which is how the tests see that it closed.
    easel::Ref<Overlay> overlay;
    glm::vec2 rateAt{0.f}, nextAt{0.f};
};

TEST_F(ReviewOverlayTest, TheBoardSlidesInOverAFadingDimThatKeepsTapsFromTheGame) {
    // A game button under the overlay.
    easel::SceneObject* hud = easel::CreateUIObject("Hud");
    hud->AddComponent<easel::Canvas>()->setSortingOrder(10);
    // Large enough to lie under both taps made at the end of the test, so a tap let through by the
    // overlay would be counted.
    easel::SceneObject* under =
        Corvane::UiParts::Node("Under", &hud->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {1080.f, 1920.f});
    Corvane::UiParts::AddImage(under, {}, easel::Color::white(), true);
    int gameTaps = 0;
    under->AddComponent<easel::Button>()->onClick.AddListener([&] { ++gameTaps; });

    // Requested directly and not through Show, because the state before any entrance time has
    // passed is checked first.
    ASSERT_TRUE(Corvane::ReviewRequester::TryRequestReview(done));
    overlay = easel::FindObjectOfType<Overlay>();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(root().name(), "ReviewRequesterOverlay");
    EXPECT_EQ(overlay->_background->alpha(), 0.f);
    EXPECT_EQ(overlay->_board->anchoredPosition(), overlay->_boardStartAnchorPosition);
    EXPECT_EQ(overlay->_url, Corvane::ReviewRequester::StoreUrl());
    EXPECT_EQ(overlay->_requireRate, 4);
    EXPECT_TRUE(overlay->_destroySelf);
    EXPECT_EQ(RatedShown(), 0);
    EXPECT_FALSE(Shown(overlay->_rateButton));
    EXPECT_FALSE(Shown(overlay->_nextButton));

    // At 0.23 s the fade is nearly done and the board has not moved, as its slide is appended
    // after the fade. The next step reaches 0.23 + 0.39 = 0.62 s, past the full 0.6 s.
    app->Advance(Overlay::kBackgroundFadeSeconds - 0.02f);
    EXPECT_GT(overlay->_background->alpha(), 0.8f);
    EXPECT_NEAR(overlay->_board->anchoredPosition().y, overlay->_boardStartAnchorPosition.y, 0.5f)
        << "moves after the fade";
    app->Advance(Overlay::kBoardMoveSeconds + 0.04f);
    EXPECT_EQ(overlay->_background->alpha(), 1.f);
    EXPECT_EQ(overlay->_board->anchoredPosition(), glm::vec2(0.f));

    app->Tap({40.f, 40.f});
    app->Tap({540.f, 960.f});
    EXPECT_EQ(gameTaps, 0);
    EXPECT_EQ(completions, 0);
}

TEST_F(ReviewOverlayTest, AGoodRatingPopsTheRateButtonAndFadesNextInASecondLater) {
    struct Case {
        int stars;
        bool offersRate;
    };
    // 3 and 4 stand on either side of the required rating of 4; 1 and 5 are the ends of the scale.
    for (const Case c : {Case{1, false}, Case{3, false}, Case{4, true}, Case{5, true}}) {
        SCOPED_TRACE(c.stars);
        Show();
        NoteButtons();
        TapStar(c.stars);
        EXPECT_EQ(overlay->rate(), c.stars);
        EXPECT_EQ(RatedShown(), c.stars);
        if (!c.offersRate) {
            EXPECT_FALSE(Shown(overlay->_rateButton));
            EXPECT_TRUE(Shown(overlay->_nextButton));
            EXPECT_EQ(NextAlpha(), 1.f);
        } else {
            EXPECT_TRUE(Shown(overlay->_rateButton));
            EXPECT_FALSE(Shown(overlay->_nextButton));
            EXPECT_LT(overlay->_rateButton->transform().localScale().x, 0.5f) << "pops up from nothing";
            // The pop ends at 0.35 s and only then starts the one-second wait for next. These
            // steps look at about 0.37 s (popped), 1.27 s (0.92 s into the wait), 1.47 s (about
            // 0.12 s into the fade) and 2.47 s (past the end at 2.35 s).
            app->Advance(Overlay::kRatePopSeconds + 0.02f);
            EXPECT_NEAR(overlay->_rateButton->transform().localScale().x, 1.f, 1e-3f);
            app->Advance(Overlay::kNextDelaySeconds - 0.1f);
            EXPECT_FALSE(Shown(overlay->_nextButton)) << "still waiting";
            app->Advance(0.2f);
            EXPECT_TRUE(Shown(overlay->_nextButton));
            EXPECT_LT(NextAlpha(), 0.5f) << "fading in";
            app->Advance(Overlay::kNextFadeSeconds);
            EXPECT_EQ(NextAlpha(), 1.f);
        }
        TapNext();
        app->Advance(Overlay::kHideSeconds + 0.05f);
        EXPECT_FALSE(overlay) << "destroyed on close";
        // Without this the next round's request would be refused by the counter and Show would
        // fail.
        Checker::ResetReviewCount();
    }
    // One completion for each of the four rounds; leaving by next opens no page, whatever the
    // rating.
    EXPECT_EQ(completions, 4);
    EXPECT_TRUE(opened.empty());
}

TEST_F(ReviewOverlayTest, ALowerRatingAfterAGoodOneTakesTheRateButtonAway) {
    Show();
    TapStar(5);
    // Stops halfway through the pop, whose completion would set next's alpha to 0 and start its
    // delayed fade. The low rating has to kill that pop, or next would vanish again.
    app->Advance(Overlay::kRatePopSeconds * 0.5f);
    TapStar(2);
    EXPECT_FALSE(Shown(overlay->_rateButton));
    EXPECT_TRUE(Shown(overlay->_nextButton));
    // 0.35 + 1 + 1 = 2.35 s, long enough for the whole cancelled chain to have played had it
    // survived.
    app->Advance(Overlay::kRatePopSeconds + Overlay::kNextDelaySeconds + Overlay::kNextFadeSeconds);
    EXPECT_FALSE(Shown(overlay->_rateButton)) << "the cut-short pop brings nothing back";
    EXPECT_EQ(NextAlpha(), 1.f);
    EXPECT_EQ(RatedShown(), 2);
}

// Rate opens the page once and closes at once; the next taps find nothing. An empty address opens nothing
// (an error line) and still closes and completes.
TEST_F(ReviewOverlayTest, RateOpensTheStorePageOnceAndCompletesOnce) {
    for (const std::string& url : {std::string(Corvane::ReviewRequester::StoreUrl()), std::string()}) {
        SCOPED_TRACE(url);
        Checker::ResetReviewCount();
        // Holds for this round only because the fixture has already configured the module.
        Checker::storeUrl = url;
        completions = 0;
        opened.clear();
        app->log().Clear();
        Show();
        NoteButtons();
        TapStar(4);
        // The rate button grows from scale 0, so it is tapped only after its 0.35 s pop.
        app->Advance(Overlay::kRatePopSeconds + 0.05f);
        TapRate();
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(overlay) << "closed at once";
        // The overlay is gone by now, so these taps land where its buttons stood.
        TapRate();
        TapNext();
        app->Advance(1.f);
        EXPECT_EQ(completions, 1);
        if (url.empty()) {
            EXPECT_TRUE(opened.empty());
            EXPECT_EQ(app->log().Count(LogLevel::Error, "no store address"), 1);
        } else {
            EXPECT_EQ(opened, std::vector<std::string>{url});
        }
    }
}

TEST_F(ReviewOverlayTest, NextPlaysTheHideThenCompletesOnceWhateverIsTappedDuringIt) {
    Show();
    NoteButtons();
    TapStar(5);
    // 2.4 s covers the pop, the wait and the fade, so both buttons are fully shown before next is
    // tapped.
    app->Advance(Overlay::kRatePopSeconds + Overlay::kNextDelaySeconds + Overlay::kNextFadeSeconds + 0.05f);
    TapNext();
    // PlayHide disables the overlay before its animation starts, and each click handler returns
    // early while it is disabled; the three taps below rely on that.
    EXPECT_FALSE(overlay->enabled());
    EXPECT_FALSE(Shown(overlay->_nextButton));
    TapNext();
    TapRate();  // shrinking, but still under the finger
    TapStar(4);
    EXPECT_EQ(completions, 0) << "the hide plays first";
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(overlay->rate(), 5) << "no star counts while closing";
    // 0.21 s of the 0.35 s hide; the later step adds 0.175 s, which makes 0.385 s and passes the
    // end, where the completion runs.
    app->Advance(Overlay::kHideSeconds * 0.6f);
    EXPECT_LT(overlay->_board->localScale().x, 1.f);
    EXPECT_LT(overlay->_background->alpha(), 0.7f);
    EXPECT_EQ(completions, 0);
    app->Advance(Overlay::kHideSeconds * 0.5f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(overlay);
    app->Advance(1.f);
    EXPECT_EQ(completions, 1);
}

// Kept (not destroyed), a closed overlay can be shown again at full size, and each showing completes once.
TEST_F(ReviewOverlayTest, AKeptOverlayShowsAgainWhole) {
    // Made straight from the template, because an overlay requested through the module is set to
    // destroy itself on closing.
    easel::SceneObject* object = easel::Instantiate(*easel::Templates::Find(ReviewOverlayTemplate::kPath));
    overlay = object->GetComponent<Overlay>();
    int first = 0, second = 0;
    overlay->Init([&] { ++first; }, "https://example.test/a", 4);
    overlay->SetDestroySelf(false);
    overlay->PlayAppear();
    app->Advance(1.f);
    NoteButtons();
    // One star is below 4, so next is there at once at full alpha and can be tapped without
    // waiting.
    TapStar(1);
    TapNext();
    app->Advance(1.f);
    ASSERT_TRUE(overlay);
    EXPECT_FALSE(object->activeSelf());
    // A new Init is needed for the second showing, since closing took the first completion out.
    overlay->Init([&] { ++second; }, "https://example.test/b", 4);
    overlay->PlayAppear();
    app->Advance(1.f);
    EXPECT_TRUE(object->activeSelf());
    // The hide shrank the board to scale 0; PlayAppear has to restore it, or the board would slide
    // in unseen.
    EXPECT_EQ(overlay->_board->localScale(), glm::vec3(1.f));
    EXPECT_EQ(RatedShown(), 0);
    TapStar(5);
    app->Advance(Overlay::kRatePopSeconds + 0.05f);
    TapRate();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.test/b"});
}

TEST_F(ReviewOverlayTest, TheCounterAndLaunchTimeGatesLetOneRequestThrough) {
    // Far beyond the app's running time. A refusal by time completes at once but leaves the
    // counter at 0, so a later request can still succeed.
    Checker::requestReviewLaunchTime = 1000.f;
    EXPECT_FALSE(Checker::TryRequestByCountAndLaunchTime(done)) << "too early";
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Checker::GetReviewCount(), 0);
    EXPECT_FALSE(easel::FindObjectOfType<Overlay>());

    Checker::requestReviewLaunchTime = 0.f;
    EXPECT_TRUE(Checker::TryRequestByCountAndLaunchTime(done));
    EXPECT_EQ(Checker::GetReviewCount(), 1);
    EXPECT_EQ(completions, 1) << "waits for the overlay";
    EXPECT_TRUE(easel::FindObjectOfType<Overlay>());

    // The counter is now 1, so this call is refused and completes at once, while the first overlay
    // stays open and its own completion is still to come.
    EXPECT_FALSE(Checker::TryRequestByCount(done)) << "asked already";
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(Checker::GetReviewCount(), 1);
    EXPECT_EQ(easel::Scene::current().FindObjectsOfType<Overlay>().size(), 1u);
}

TEST_F(ReviewOverlayTest, ATemplateWithoutTheOverlayCompletesAtOnceAndLeavesNothing) {
    // Takes the place of the real template at the same path with an object that has no Overlay
    // component.
    easel::Templates::Register(std::string(ReviewOverlayTemplate::kPath),
                               [] { return easel::CreateUIObject("NotAnOverlay"); });
    Corvane::ReviewRequester::RequestReview(done);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(app->log().Count(LogLevel::Error, "has no rating overlay"), 1);
    // A frame passes before the search, to give the removal of the unusable object time to happen.
    app->Frames(1);
    EXPECT_EQ(easel::Scene::current().Find("NotAnOverlay"), nullptr);
}

}  // namespace
}  // namespace Varnek::HyperCasual::ReviewRequester
