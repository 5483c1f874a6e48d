/*
 * Drives the desktop review service from request to closed card inside a running TestApp, acting
 * for the player with taps at the rectangles the service reports. A scene object pumps the
 * service, so a test begins an operation and then runs frames until it is done. Results are
 * checked on the operation's error code, on the state left behind (card, input block, overlay
 * object) and in the JSON lines of the app's data folder. Two tests replace the fixture's service
 * inside a loop to vary settings or locale.
 */
#include "services/review/DesktopReview.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/storage/Files.h"
#include "engine/testing/Guards.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/ServicePump.h"
#include "services/review/ReviewCard.h"

namespace pellimor::services {
namespace {

using easel::testing::ScopedCurrent;
using easel::testing::TestApp;

class DesktopReviewTest : public ::testing::Test {
protected:
    static TestApp::Options Options(std::string locale = "en_US", bool offline = false) {
        TestApp::Options o;
        o.locale = std::move(locale);
        o.offline = offline;
        o.buildScene = [] { easel::CreateObject("pump")->AddComponent<ServicePump>(); };
        return o;
    }

    // Runs frames until the operation ends (or a second passes).
    bool Await(TestApp& app, const std::shared_ptr<ReviewOperation>& op) {
        return app.RunUntil([&] { return op->isDone(); }, 1.f);
    }

    // Requests and launches; returns the launch, with the card up.
    std::shared_ptr<ReviewOperation> Launch(TestApp& app) {
        // The checks here are EXPECT and not ASSERT because a fatal assertion returns without a
        // value, which does not compile in a function that returns the operation.
        auto manager = review->CreateManager();
        auto request = manager->RequestReviewFlow();
        EXPECT_FALSE(request->isDone()) << "never inside the call";
        EXPECT_TRUE(Await(app, request));
        EXPECT_EQ(request->error(), ReviewErrorCode::NoError);
        EXPECT_TRUE(request->info().has_value());
        auto launch = manager->LaunchReviewFlow(*request->info());
        app.Frames(1);
        return launch;
    }

    // Reads the whole log again at each call, so a list fetched earlier lacks later outcomes. A
    // file that cannot be read gives an empty list, so check the size before indexing.
    std::vector<nlohmann::json> Lines(const TestApp& app) {
        std::vector<nlohmann::json> lines;
        const auto text = easel::Files::ReadAll(app.dataDir() / DesktopReview::kFileName);
        if (!text.ok()) return lines;
        std::size_t from = 0;
        // With two lines of 10 characters each, the newlines sit at 10 and 21, so the pieces start
        // at 0 and 11 and the search from 22 ends the loop. Text after the last newline is left
        // out; a malformed line makes parse throw, which fails the test.
        for (std::size_t at; (at = text.value().find('\n', from)) != std::string::npos; from = at + 1)
            lines.push_back(nlohmann::json::parse(text.value().substr(from, at - from)));
        return lines;
    }

    // Declared before `current`, which is initialised from it. Both outlive a TestApp made in a
    // test body, so unless a test lets go of it, the service is still there while the app shuts
    // down.
    std::shared_ptr<DesktopReview> review = std::make_shared<DesktopReview>();
    const ScopedCurrent<ReviewService> current{review};
};

TEST_F(DesktopReviewTest, TappingNotNowEndsTheLaunchAndGivesTheGameItsInputBack) {
    TestApp app(Options());
    auto launch = Launch(app);
    ASSERT_TRUE(review->showing());
    EXPECT_TRUE(easel::Input::gameInputBlocked());
    EXPECT_FALSE(launch->isDone()) << "the card waits for the player";
    app.Frames(30);
    EXPECT_FALSE(launch->isDone());

    const auto notNow = review->notNowRect();
    ASSERT_TRUE(notNow);
    app.Tap(notNow->center());
    EXPECT_TRUE(Await(app, launch));
    EXPECT_EQ(launch->error(), ReviewErrorCode::NoError);
    EXPECT_FALSE(review->showing());
    EXPECT_EQ(review->card(), nullptr);
    EXPECT_FALSE(review->notNowRect());
    EXPECT_FALSE(easel::Input::gameInputBlocked());
    EXPECT_EQ(easel::Scene::current().Find("ReviewOverlay"), nullptr);

    // One full round leaves three lines in order: granted, shown, then the outcome. Stars are
    // recorded as 0 because none was tapped before the card closed.
    const auto lines = Lines(app);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["op"], "request");
    EXPECT_EQ(lines[0]["result"], "granted");
    EXPECT_EQ(lines[1]["result"], "shown");
    EXPECT_EQ(lines[2]["op"], "launch");
    EXPECT_EQ(lines[2]["result"], "dismissed");
    EXPECT_EQ(lines[2]["error"], "NoError");
    EXPECT_EQ(lines[2]["stars"], 0);
    EXPECT_TRUE(lines[2].contains("t") && lines[2].contains("at"));
}

TEST_F(DesktopReviewTest, AStarThenSubmitRecordsTheStars) {
    TestApp app(Options());
    auto launch = Launch(app);
    const auto star = review->starRect(4);
    ASSERT_TRUE(star);
    EXPECT_FALSE(review->starRect(6));
    // A star is a choice, not an answer: the count becomes 4, and the launch stays open until
    // Submit hands that count over.
    app.Tap(star->center());
    EXPECT_EQ(review->card()->stars(), 4);
    EXPECT_FALSE(launch->isDone());
    app.Tap(review->submitRect()->center());
    EXPECT_TRUE(Await(app, launch));
    EXPECT_EQ(launch->error(), ReviewErrorCode::NoError);
    const auto lines = Lines(app);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2]["result"], "submitted");
    EXPECT_EQ(lines[2]["stars"], 4);
}

TEST_F(DesktopReviewTest, FailuresEndWithTheirCodeAndAreRecorded) {
    struct Case {
        const char* name;
        bool offline;
        DesktopReview::Settings settings;
        ReviewErrorCode requestError, launchError;
    };
    // Settings are filled in member order, so a single code sets requestError and leaves
    // launchError at NoError; to fail the launch, the request's NoError has to be written out
    // first. The offline case keeps default settings, so its failure comes from the network state
    // alone.
    const Case cases[] = {
        {"offline", true, {}, ReviewErrorCode::NetworkUnavailable, ReviewErrorCode::NoError},
        {"request set to fail",
         false,
         {ReviewErrorCode::ServiceUnavailable},
         ReviewErrorCode::ServiceUnavailable,
         ReviewErrorCode::NoError},
        {"launch set to fail",
         false,
         {ReviewErrorCode::NoError, ReviewErrorCode::InternalError},
         ReviewErrorCode::NoError,
         ReviewErrorCode::InternalError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Settings go in through the constructor, so each case needs its own service, which then
        // has to become the current one too.
        review = std::make_shared<DesktopReview>(c.settings);
        ReviewService::SetCurrent(review);
        TestApp app(Options("en_US", c.offline));
        auto manager = review->CreateManager();
        auto request = manager->RequestReviewFlow();
        ASSERT_TRUE(Await(app, request));
        EXPECT_EQ(request->error(), c.requestError);
        const auto lines = Lines(app);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0]["error"], std::string(ReviewService::ErrorName(c.requestError)));
        if (c.requestError != ReviewErrorCode::NoError) {
            EXPECT_FALSE(request->info());
            EXPECT_EQ(lines[0]["result"], "failed");
            continue;
        }
        auto launch = manager->LaunchReviewFlow(*request->info());
        ASSERT_TRUE(Await(app, launch));
        EXPECT_EQ(launch->error(), c.launchError);
        EXPECT_FALSE(review->showing());
        EXPECT_FALSE(easel::Input::gameInputBlocked());
        EXPECT_EQ(Lines(app).back()["result"], "failed");
    }
}

TEST_F(DesktopReviewTest, InformationIsGoodForOneLaunchFromTheServiceThatGrantedIt) {
    TestApp app(Options());
    auto manager = review->CreateManager();
    // Nothing has been granted yet, so token 42 cannot match. The refusal still arrives through
    // Pump(), hence the wait.
    auto forged = manager->LaunchReviewFlow(ReviewInfo{42});
    ASSERT_TRUE(Await(app, forged));
    EXPECT_EQ(forged->error(), ReviewErrorCode::InvalidRequest);
    EXPECT_FALSE(review->showing());

    auto request = manager->RequestReviewFlow();
    ASSERT_TRUE(Await(app, request));
    auto first = manager->LaunchReviewFlow(*request->info());
    // By now the information is spent and a card is up, two conditions that share the
    // InvalidRequest code. The refusal must leave the first launch running.
    auto again = manager->LaunchReviewFlow(*request->info());
    ASSERT_TRUE(Await(app, again));
    EXPECT_EQ(again->error(), ReviewErrorCode::InvalidRequest);
    EXPECT_TRUE(review->showing()) << "the first launch keeps its card";
    EXPECT_FALSE(first->isDone());
}

TEST_F(DesktopReviewTest, TheCardSpeaksTheSystemLanguage) {
    struct Case {
        const char* locale;
        const char* notNow;
        const char* submit;
    };
    // zh_TW expects the simplified texts because the card has one Chinese set; fr_FR stands for
    // languages without their own texts, which get English.
    const Case cases[] = {{"ja_JP", "後で", "送信"},
                          {"en_US", "Not now", "Submit"},
                          {"zh_CN", "以后再说", "提交"},
                          {"zh_TW", "以后再说", "提交"},
                          {"fr_FR", "Not now", "Submit"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        review = std::make_shared<DesktopReview>();
        ReviewService::SetCurrent(review);
        TestApp app(Options(c.locale));
        Launch(app);
        ASSERT_NE(review->card(), nullptr);
        EXPECT_EQ(review->card()->notNowButton()->GetComponentInChildren<easel::Text>()->text(), c.notNow);
        EXPECT_EQ(review->card()->submitButton()->GetComponentInChildren<easel::Text>()->text(), c.submit);
        // The service was also handed over as the current one, so clearing this pointer alone
        // would not end it while the app still runs.
        review.reset();
        ReviewService::SetCurrent(nullptr);  // the card goes with its service, before the app
    }
}

TEST_F(DesktopReviewTest, TapsOnTheBackdropNeitherCloseTheCardNorReachTheGame) {
    TestApp app(Options());
    auto launch = Launch(app);
    // Press and release are split by a frame so that the button is held down when the game's view
    // of it is read; after a whole tap the check would pass even with input unblocked.
    app.Press({20.f, 20.f});
    app.Frames(1);
    EXPECT_FALSE(easel::Input::GetMouseButton(0)) << "the game sees no press";
    app.Release({20.f, 20.f});
    app.Frames(2);
    EXPECT_TRUE(review->showing());
    EXPECT_FALSE(launch->isDone());
}

}  // namespace
}  // namespace pellimor::services
