/*
 * Runs the in-app review routine against a fake review service and checks the returned flag, the
 * stored counter, the calls the service received and the exact log lines. The fixture makes the
 * fake current and builds a scene with a service pump and a host component that owns the routines.
 * Request starts the routine and advances the app until it ends, while the timing tests start it
 * themselves to look at it midway. The last test covers the overlay way when no template is
 * registered.
 */
#include "game/engagement/ReviewRequester.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Guards.h"
#include "engine/testing/TestApp.h"
#include "services/ServicePump.h"
#include "services/review/FakeReview.h"

namespace Corvane {
namespace {

using easel::LogLevel;
using pellimor::services::FakeReview;
using pellimor::services::ReviewErrorCode;
using pellimor::services::ReviewService;
using Checker = ReviewRequester::Checker;

// Owns the routines under test.
class RoutineHost : public easel::Component {};

class ReviewRequesterTest : public ::testing::Test {
protected:
    ReviewRequesterTest() {
        easel::testing::TestApp::Options o;
        // Runs while the TestApp is being made, so `host` is set before any test body starts. The
        // fake is current by then too, because members are built before the constructor's body.
        o.buildScene = [this] {
            easel::CreateObject("pump")->AddComponent<pellimor::services::ServicePump>();
            host = easel::CreateObject("host")->AddComponent<RoutineHost>();
        };
        app = std::make_unique<easel::testing::TestApp>(o);
    }

    // Runs the game's request to its end; returns what it reported.
    bool Request() {
        auto ret = std::make_shared<Checker::ReturnValue<bool>>();
        // Starts from true, the opposite of the default, so a skipped request returns false only
        // if the routine wrote it.
        ret->value = !ret->value;  // the routine must write it either way
        const easel::RoutineHandle run = host->StartRoutine(ReviewRequester::CoTryRequestReview(ret));
        // Limited to 2 s, so a routine that never ends fails the test instead of hanging it.
        EXPECT_TRUE(app->RunUntil([&] { return !app->app().routines().IsRunning(run); }, 2.f));
        return ret->value;
    }

    // Every log line since the last call, as "level: text".
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        for (const auto& line : app->log().lines())
            lines.push_back(std::string(easel::LogLevelName(line.level)) + ": " + line.text);
        // Emptying the log here lets the next call return only newer lines, which the exact list
        // comparisons need.
        app->log().Clear();
        return lines;
    }

    const easel::testing::ScopedReset settings{&ReviewRequester::ResetForTests};
    std::shared_ptr<FakeReview> review = std::make_shared<FakeReview>();
    const easel::testing::ScopedCurrent<ReviewService> current{review};
    RoutineHost* host = nullptr;
    // Declared last and so destroyed first, while the fake service and the settings guard are
    // still there.
    std::unique_ptr<easel::testing::TestApp> app;
};

TEST_F(ReviewRequesterTest, TheFirstRequestRaisesTheCounterAndRunsTheFlowAndLaterOnesSkip) {
    // Drops what was logged while the app started, as the list below must match from its first
    // line.
    app->log().Clear();
    EXPECT_TRUE(Request());
    EXPECT_EQ(Checker::GetReviewCount(), 1);
    EXPECT_TRUE(Checker::HasReview());
    EXPECT_EQ(review->requests(), 1);
    EXPECT_EQ(review->launches(), 1);
    EXPECT_NE(review->launchedToken(), 0u) << "launched with what the request granted";
    // Text, order and level are all compared, so rewording a log line or changing its level in the
    // routine fails here.
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{
                  "info: CoTryRequestReview", "error: CoTryRequestReview IncrementCount",
                  "info: CoTryRequestReview Android", "info: CoTryRequestReview RequestReviewFlow()",
                  "info: CoTryRequestReview LauncheReviewFlow()", "info: CoTryRequestReview end : NoError"}));

    // The counter stands at 1 after the first request, which the skip line reports as "1 > 0"; the
    // service isn't asked again.
    EXPECT_FALSE(Request());
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"info: CoTryRequestReview", "info: CoTryRequestReview skip.1 > 0 "}));
    EXPECT_EQ(review->requests(), 1);
    EXPECT_EQ(Checker::GetReviewCount(), 1);
}

TEST_F(ReviewRequesterTest, AFailedFlowIsLoggedAndNeverAskedAgain) {
    struct Case {
        const char* name;
        ReviewErrorCode requestError, launchError;
        int launches;
        std::vector<std::string> tail;  // the lines after "RequestReviewFlow()"
    };
    // A failed request ends the flow with no launch and no "end" line. A failed launch still
    // writes the "end" line, with its error code in it.
    const Case cases[] = {
        {"request fails",
         ReviewErrorCode::NetworkUnavailable,
         ReviewErrorCode::NoError,
         0,
         {"error: RequestReviewFlow Error: NetworkUnavailable"}},
        {"launch fails",
         ReviewErrorCode::NoError,
         ReviewErrorCode::InternalError,
         1,
         {"info: CoTryRequestReview LauncheReviewFlow()", "error: LaunchReviewFlow Error: InternalError",
          "info: CoTryRequestReview end : InternalError"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Checker::ResetReviewCount();
        // A fresh fake starts its call counts at zero, and SetCurrent is needed because the
        // fixture's guard was given the earlier one.
        review = std::make_shared<FakeReview>();
        review->setRequestError(c.requestError);
        review->setLaunchError(c.launchError);
        ReviewService::SetCurrent(review);
        app->log().Clear();
        EXPECT_TRUE(Request()) << "the device was asked";
        EXPECT_EQ(Checker::GetReviewCount(), 1);
        EXPECT_EQ(review->launches(), c.launches);
        auto lines = Lines();
        // Only the lines after this one differ between the cases, so the shared beginning is cut
        // off before comparing.
        const auto at = std::find(lines.begin(), lines.end(), "info: CoTryRequestReview RequestReviewFlow()");
        ASSERT_NE(at, lines.end());
        EXPECT_EQ(std::vector<std::string>(at + 1, lines.end()), c.tail);
        // A failure still uses up the one request: the counter was raised, so the second call
        // skips and the service's count stays at 1.
        EXPECT_FALSE(Request());
        EXPECT_EQ(review->requests(), 1);
    }
}

TEST_F(ReviewRequesterTest, TheRoutineWaitsForTheDeviceAndEndsOneFrameAfterItsLastStep) {
    // Holds back the service's answers, which keeps the routine waiting at its first step with the
    // device.
    review->setAnswering(false);
    auto ret = std::make_shared<Checker::ReturnValue<bool>>();
    const easel::RoutineHandle run = host->StartRoutine(ReviewRequester::CoTryRequestReview(ret));
    app->Frames(10);
    EXPECT_TRUE(app->app().routines().IsRunning(run)) << "waiting for the request";
    EXPECT_TRUE(ret->value) << "set as soon as the device is asked";
    review->setAnswering(true);
    ASSERT_TRUE(app->RunUntil([&] { return app->log().Contains("CoTryRequestReview end : NoError"); }, 1.f));
    // The last log line is out but the routine has one more frame to wait, so it ends only after
    // the next Frames call.
    EXPECT_TRUE(app->app().routines().IsRunning(run));
    app->Frames(1);
    EXPECT_FALSE(app->app().routines().IsRunning(run));
}

TEST_F(ReviewRequesterTest, TheLaunchTimeGateSkipsEarlyRequests) {
    // Configured first, since otherwise the first use could write over the 100 s set on the next
    // line.
    ReviewRequester::Hello();
    Checker::requestReviewLaunchTime = 100.f;
    auto ret = std::make_shared<Checker::ReturnValue<bool>>();
    const easel::RoutineHandle run = host->StartRoutine(Checker::CoTryRequestReview(ret));
    // Checked before any frame has passed: the routine runs up to its first wait inside
    // StartRoutine.
    EXPECT_TRUE(app->log().Contains("CoTryRequestReview skip.") && app->log().Contains(" < 100"));
    EXPECT_TRUE(app->app().routines().IsRunning(run));
    app->Frames(1);
    EXPECT_FALSE(app->app().routines().IsRunning(run));
    EXPECT_FALSE(ret->value);
    EXPECT_EQ(Checker::GetReviewCount(), 0);
    // A skip by time neither raises the counter nor reaches the service, so the one request is
    // still available later.
    EXPECT_EQ(review->requests(), 0);
}

TEST_F(ReviewRequesterTest, FirstUseConfiguresTheModule) {
    ReviewRequester::Hello();
    EXPECT_EQ(Checker::requestReviewLaunchTime, 0.f);
    // Without configuration `requireStar` would be 0 and the two strings empty, so these values
    // show that Hello did the setup.
    EXPECT_EQ(Checker::requireStar, 4);
    EXPECT_EQ(Checker::storeUrl, ReviewRequester::StoreUrl());
    EXPECT_FALSE(Checker::storeUrl.empty());
    EXPECT_EQ(Checker::overlayResourcesPath, "Prefabs/ReviewRequesterOverlay");
}

TEST_F(ReviewRequesterTest, TheOverlayWayCountsOnceAndCompletesWithoutAnOverlayTemplate) {
    int completions = 0;
    auto done = [&] { ++completions; };
    app->Frames(1);  // past the start: the launch-time gate is open
    // True although nothing is shown: the request passed the gates and was counted, and the
    // missing template only makes the completion run at once.
    EXPECT_TRUE(ReviewRequester::TryRequestReview(done));
    EXPECT_EQ(completions, 1) << "no overlay: the caller's flow goes on";
    EXPECT_EQ(app->log().Count(LogLevel::Error, "Prefabs/ReviewRequesterOverlay"), 1);
    EXPECT_EQ(Checker::GetReviewCount(), 1);
    EXPECT_FALSE(ReviewRequester::TryRequestReview(done));
    // The refused request completes too, so the total is 2 while the counter stays at 1.
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(Checker::GetReviewCount(), 1);
    Checker::ResetReviewCount();
    // Resetting removes the key itself; it doesn't store a zero.
    EXPECT_FALSE(easel::Prefs::HasKey("hc-revreq-count"));
    EXPECT_FALSE(Checker::HasReview());
}

}  // namespace
}  // namespace Corvane
