// The rating overlay drawn for real (EGL) over a plain game picture after four stars, in Japanese, English
// and Chinese, on a 9:16 and a 9:21 screen: the dim darkens the game, the board is white where nothing lies
// on it, four stars are gold and the fifth pale, and the rate button shows its coral face.
// PELLIMOR_REVIEW_SHOTS=DIR keeps each frame read as DIR/review-<case>.png.
#include "game/scene/ReviewOverlayTemplate.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Texture.h"
#include "engine/testing/Matchers.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "game/engagement/ReviewRequester.h"
#include "game/engagement/ReviewRequesterOverlay.h"
#include "game/localization/LocalizationManager.h"
#include "game/scene/OverlayRenderTest.h"
#include "game/scene/UiParts.h"

namespace Corvane {
namespace {

using easel::Color;
using testing::ScreenCase;
using Varnek::HyperCasual::ReviewRequester::Overlay;

constexpr Color kGame = testing::kGameUnderOverlay;

class ReviewOverlayRenderTest : public testing::OverlayRenderTest {
protected:
    // Clearing the templates first leaves the overlay's as a fresh registration, whatever an
    // earlier test put there. The localization is set up only once the app exists, and the frame
    // run at the end lets the camera settle before a review is requested.
    void SetUp() override {
        easel::Templates::Clear();
        app = std::make_unique<easel::testing::TestApp>(CaseOptions());
        easel::Font::RegisterLoader();
        Varnek::Localization::LocalizationManager::Init();
        ReviewOverlayTemplate::Register();
        AddGameCamera();
        app->Frames(1);
    }
    // The overlay runs without the game's services.
    void TearDown() override {
        // The app goes first, while the graphics, texts and templates its objects may still use
        // exist. The resets after it clear static state that would otherwise carry over into the
        // next language case.
        app.reset();
        easel::Graphics::Shutdown();
        Varnek::Localization::LocalizationManager::Reset();
        ReviewRequester::ResetForTests();
        easel::Application::Reset();
        easel::Templates::Clear();
    }
    std::shared_ptr<easel::Texture> Shot() {
        return OverlayRenderTest::Shot("PELLIMOR_REVIEW_SHOTS", "review-");
    }
    static glm::vec2 Centre(const easel::SceneObject& o) { return UiParts::ScreenCentre(o); }
};

TEST_P(ReviewOverlayRenderTest, FourStarsShowGoldOverTheDimmedGameWithTheRateButton) {
    const ScreenCase& c = GetParam();
    ReviewRequester::RequestReview(nullptr);
    Overlay* overlay = easel::FindObjectOfType<Overlay>();
    ASSERT_NE(overlay, nullptr);
    // Runs past the background fade and then the board's move, with a tenth of a second to spare,
    // so the tap below lands on a star at its final place.
    app->Advance(Overlay::kBackgroundFadeSeconds + Overlay::kBoardMoveSeconds + 0.1f);
    app->Tap(Centre(ReviewOverlayTemplate::StarButton(overlay->gameObject(), 4)->gameObject()));
    // Waits out the star pop, the delay and the next button's fade in turn, so the frame holds
    // finished colours and positions rather than a moment of an animation.
    app->Advance(Overlay::kRatePopSeconds + Overlay::kNextDelaySeconds + Overlay::kNextFadeSeconds + 0.1f);
    const auto frame = Shot();
    // Without a GL context there is no frame to read, so the test is skipped here; the steps up to
    // the tap have run all the same.
    if (!frame) GTEST_SKIP() << "no OpenGL ES 3 context";

    const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
    // Offsets below are in units of a 1080-wide reference screen. At 540 pixels the scale is 0.5,
    // so 240 units become 120 pixels.
    const float scale = w / 1080.f;
    // Two opposite corners, 6 pixels in, lie outside the centred board and show the game through
    // the dim alone.
    for (const glm::vec2 corner : {glm::vec2(6.f, 6.f), glm::vec2(w - 6.f, h - 6.f)}) {
        const Color got = At(*frame, corner);
        EXPECT_LT(got.g, kGame.g - 0.1f) << "dimmed: " << got.ToHex();
        EXPECT_FALSE(easel::testing::NearRgb(got, kGame, 0.05f)) << got.ToHex();
    }
    const glm::vec2 board = Centre(overlay->_board->gameObject());
    EXPECT_NEAR(board.x, w * 0.5f, 1.f);
    EXPECT_NEAR(board.y, h * 0.5f, 1.f);
    // From a board centre of (270, 480) on the 540×960 screen this reads (52.5, 395), near the
    // left edge and below the middle, clear of the header and stars.
    const Color card = At(*frame, board + glm::vec2(-435.f * scale, -170.f * scale));
    // Pure white sums to 3, so the three channels together may fall short by less than 0.2.
    EXPECT_GT(card.r + card.g + card.b, 2.8f) << "white card: " << card.ToHex();

    for (int star = 1; star <= 5; ++star) {
        SCOPED_TRACE(star);
        const Color got =
            At(*frame, Centre(ReviewOverlayTemplate::StarButton(overlay->gameObject(), star)->gameObject()));
        // Blue separates the two states: gold has about 0.30, while a star left unrated must
        // exceed 0.9.
        if (star <= 4)
            EXPECT_TRUE(easel::testing::NearRgb(got, {1.f, 0.80f, 0.30f, 1.f}, 0.08f)) << got.ToHex();
        else
            EXPECT_GT(got.b, 0.9f) << "pale, unrated: " << got.ToHex();
    }
    const glm::vec2 rate = Centre(overlay->_rateButton->gameObject());
    // Read well to the right of the button's centre, so that the face is sampled and not the
    // label's glyphs.
    const Color face = At(*frame, rate + glm::vec2(240.f * scale, 10.f * scale));
    EXPECT_TRUE(easel::testing::NearRgb(face, {1.f, 0.37f, 0.48f, 1.f}, 0.06f)) << face.ToHex();
    // The next button sits under the rate button, above the bottom ad banner (150 reference units).
    const glm::vec2 next = Centre(overlay->_nextButton->gameObject());
    EXPECT_LT(next.y, rate.y);
    // Taking 60 units off the centre allows for the button's lower half. At scale 0.5 the centre
    // must lie above 115 pixels, which leaves at least 10 pixels over a 75-pixel banner.
    EXPECT_GT(next.y - 60.f * scale, 170.f * scale);
}

// Every case is 540 wide and so shares the scale of 0.5; the last one changes only the height,
// which moves the board's expected centre from 480 to 630.
INSTANTIATE_TEST_SUITE_P(Languages, ReviewOverlayRenderTest,
                         ::testing::Values(ScreenCase{"ja", "ja_JP", 540, 960},
                                           ScreenCase{"en", "en_US", 540, 960},
                                           ScreenCase{"cn", "zh_CN", 540, 960},
                                           ScreenCase{"en_9x21", "en_US", 540, 1260}),
                         testing::ScreenCaseName);

}  // namespace
}  // namespace Corvane
