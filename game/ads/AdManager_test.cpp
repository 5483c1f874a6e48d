// Index of this file:
// [SECTION] Fixture
// [SECTION] Starting and attribution
// [SECTION] Refusals and failure reports
// [SECTION] Events by state
// [SECTION] Requests and callbacks
// [SECTION] Readiness and reloads
// [SECTION] Banner, debugger and consent

#include "game/ads/AdManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/testing/TestApp.h"
#include "game/ads/FakeMaxSdkWrapper.h"
#include "services/attribution/FakeAttribution.h"

namespace Varnek {
namespace {

using State = AdManager::StateType;
using Error = AdManager::ErrorType;
using CB = MaxSdkWrapperBase::Callbacks;
using easel::LogLevel;

// [SECTION] Fixture

class AdManagerTest : public ::testing::Test {
protected:
    // The analytics pointer is null, so these tests observe error reports through the log alone.
    // The fake attribution is shared with the manager, which lets a test read its recorded calls.
    AdManagerTest() : attribution(std::make_shared<pellimor::services::FakeAttribution>()) {
        ads.emplace(nullptr, attribution);
    }

    // Hands the machine a scriptable wrapper; the pointer stays valid while `ads` lives.
    FakeMaxSdkWrapper& Init(const std::string& attributionKey = "ATTRIBUTIONKEY") {
        // The wrapper is built on the manager's own callbacks, so `Fire` on the fake runs the
        // manager's handlers. The manager must therefore exist before its wrapper.
        auto owned = std::make_unique<FakeMaxSdkWrapper>(ads->Callbacks());
        // The reference is taken before the move because `owned` is null afterwards; the heap
        // object itself stays where it is.
        FakeMaxSdkWrapper& fake = *owned;
        ads->InitializeWith(std::move(owned), attributionKey);
        return fake;
    }

    // Drives the machine into `state` through its public operations; the request's callbacks record.
    FakeMaxSdkWrapper& Reach(State state) {
        // No wrapper exists in this state, but the return type is a reference, so the placeholder
        // is handed back. Firing events on it does not reach the manager.
        if (state == State::NotInitialized) return unused;
        FakeMaxSdkWrapper& fake = Init();
        if (state == State::Initializing) {
            // The fake starts out ready, and `Start` accepts a ready SDK even from Initializing,
            // so readiness is switched off to hold the machine here.
            fake.sdkReady = false;
            return fake;
        }
        // With the SDK ready, one `Update` moves Initializing to NotStarted.
        ads->Update();
        if (state == State::NotStarted) return fake;
        EXPECT_EQ(ads->Start(), Error::None);
        const bool rewarded = state == State::WaitingRewarded || state == State::PlayingRewarded;
        if (state != State::Idle) {
            // Both callbacks write to fixture members, so they remain usable after this method
            // returns and the test fires further events.
            const auto begin = [this] { begins++; };
            const auto end = [this](Error e) { ends.push_back(e); };
            EXPECT_EQ(rewarded ? ads->ShowRewarded(begin, end) : ads->ShowInterstitial(begin, end),
                      Error::None);
        }
        // Only the displayed event leads from waiting to playing. It also runs onBegin, so
        // `begins` is already 1 when a playing state is returned.
        if (state == State::PlayingInterstitial) fake.Fire(&CB::OnInterstitialDisplayed);
        if (state == State::PlayingRewarded) fake.Fire(&CB::OnRewardedDisplayed);
        EXPECT_EQ(ads->State(), state);
        // Clearing the log lets a test compare `Errors()` with a complete list. The early returns
        // above skip this step.
        app.log().Clear();
        return fake;
    }

    // Gives the error-level texts in the order they were logged, which lets tests check the
    // sequence as well as the content.
    std::vector<std::string> Errors() { return app.log().Texts(LogLevel::Error); }

    // Declared first and thus destroyed last, so the application is still there while the manager
    // and its wrapper are torn down.
    easel::testing::TestApp app;
    FakeMaxSdkWrapper unused{{}};  // stands for the missing wrapper before initialisation
    std::shared_ptr<pellimor::services::FakeAttribution> attribution;
    // An optional lets a test replace the manager with an uninitialised one through `emplace`,
    // which also destroys the old wrapper.
    std::optional<AdManager> ads;
    int begins = 0;
    // Results of requests made by `Reach`, in order of arrival; a size above 1 after a single
    // request would mean that onEnd ran twice.
    std::vector<Error> ends;
};

// [SECTION] Starting and attribution

TEST_F(AdManagerTest, StartRefusesUntilTheSdkIsReadyThenStartsOnce) {
    // Before any wrapper is given, `Start` refuses, and the error is both returned and kept for
    // `LastError`.
    EXPECT_EQ(ads->Start(), Error::NotInitiailized);
    EXPECT_EQ(ads->LastError(), Error::NotInitiailized);
    EXPECT_EQ(Errors(), std::vector<std::string>{"AdManager.Start: NotInitiailized"});

    FakeMaxSdkWrapper& fake = Init();
    // Readiness is taken away before the first `Update`, which would otherwise move straight on to
    // NotStarted.
    fake.sdkReady = false;
    ads->Update();
    EXPECT_EQ(ads->State(), State::Initializing);
    // `Start` tells a missing SDK from one that is still initialising, whereas show requests give
    // NotInitiailized in both states.
    EXPECT_EQ(ads->Start(), Error::SdkNotReady);
    // The first refusal is still in the log, so this counts one text instead of comparing the
    // whole list.
    EXPECT_EQ(app.log().Count(LogLevel::Error, "AdManager.Start: SdkNotReady"), 1);

    fake.sdkReady = true;
    ads->Update();
    EXPECT_EQ(ads->State(), State::NotStarted);
    EXPECT_EQ(ads->Start(), Error::None);
    // Repeating `Start` in Idle succeeds without doing the work again; the counts of 1 below would
    // become 2 if it started or loaded a second time.
    EXPECT_EQ(ads->Start(), Error::None);
    EXPECT_EQ(ads->State(), State::Idle);
    EXPECT_EQ(fake.count("Start"), 1);
    EXPECT_EQ(fake.count("LoadInterstitial"), 1);
    EXPECT_EQ(fake.count("LoadRewarded"), 1);
    // One connection for two `Start` calls, and no OptIn, since the fake does not ask for consent
    // by default.
    EXPECT_EQ(attribution->calls(), (std::vector<std::string>{"GetInstance", "Connect"}));
}

// `Start` checks readiness itself, so a caller need not wait for an `Update` to reach NotStarted
// first.
TEST_F(AdManagerTest, StartFromInitializingWhenTheSdkIsAlreadyReady) {
    Init();
    EXPECT_EQ(ads->Start(), Error::None);
    EXPECT_EQ(ads->State(), State::Idle);
}

// Covers the two conditions on attribution: the consent flag adds an OptIn before Connect, and an
// empty key suppresses the connection altogether.
TEST_F(AdManagerTest, AttributionOptsInOnlyWithConsentAndNeedsAKey) {
    {
        FakeMaxSdkWrapper& fake = Init();
        // Must be set before `Start`, because that is where the first connection is made and the
        // flag is read.
        fake.needsGdprConsent = true;
        ads->Start();
        EXPECT_EQ(attribution->calls(), (std::vector<std::string>{"GetInstance", "OptIn", "Connect"}));
        EXPECT_EQ(attribution->lastKey(), "ATTRIBUTIONKEY");
        // Emptying the record makes the next comparison cover the resume alone, which repeats the
        // whole sequence including the OptIn.
        attribution->Clear();
        ads->OnApplicationResume();
        EXPECT_EQ(attribution->calls(), (std::vector<std::string>{"GetInstance", "OptIn", "Connect"}));
    }
    // The second manager shares the same fake, so the record is cleared again before its own calls
    // are judged.
    AdManager noKey(nullptr, attribution);
    attribution->Clear();
    noKey.InitializeWith(std::make_unique<FakeMaxSdkWrapper>(noKey.Callbacks()), "");
    EXPECT_EQ(noKey.Start(), Error::None);
    noKey.OnApplicationResume();
    // Without a key not even GetInstance is called, neither on `Start` nor on resume, while
    // `Start` itself still succeeds.
    EXPECT_TRUE(attribution->calls().empty());
}

// [SECTION] Refusals and failure reports

struct RefusalCase {
    State state;
    Error error;
    // True for the states with a running request, where a busy report naming the state comes
    // before the ordinary refusal line.
    bool busyReport;
};

class AdManagerRefusal : public AdManagerTest, public ::testing::WithParamInterface<RefusalCase> {};

// Each state is tried with both kinds of ad. The request must fail at once, leave the state alone
// and not disturb the callbacks of a request already running.
TEST_P(AdManagerRefusal, ShowRequestsAreRefusedWithOnEndCalledAtOnce) {
    const RefusalCase c = GetParam();
    for (const bool rewarded : {false, true}) {
        // The fixture lives through both passes of the loop, so results of the first must not leak
        // into the second.
        ends.clear();
        Reach(c.state);
        const std::vector<Error> previous = ends;
        std::vector<Error> got;
        // A recorder of its own keeps the refused request's result apart from `ends`, which
        // belongs to the request started by `Reach`.
        const auto end = [&got](Error e) { got.push_back(e); };
        const Error result = rewarded ? ads->ShowRewarded(nullptr, end) : ads->ShowInterstitial(nullptr, end);
        const std::string op = rewarded ? "ShowRewarded" : "ShowInterstitial";
        EXPECT_EQ(result, c.error);
        // No event has been fired since the call, so a result here proves that onEnd ran
        // synchronously and just once.
        EXPECT_EQ(got, std::vector<Error>{c.error});
        EXPECT_EQ(ads->LastError(), c.error);
        EXPECT_EQ(ads->State(), c.state);
        EXPECT_EQ(ends, previous) << "the running request's onEnd is untouched";
        // The order matters. ShowInterstitial during WaitingRewarded gives "AdManager:
        // ShowInterstitial busy. state=WaitingRewarded" and then "AdManager.ShowInterstitial:
        // AlreadyPlaying".
        std::vector<std::string> expected;
        if (c.busyReport)
            expected.push_back("AdManager: " + op +
                               " busy. state=" + std::string(AdManager::StateName(c.state)));
        expected.push_back("AdManager." + op + ": " + std::string(AdManager::ErrorName(c.error)));
        EXPECT_EQ(Errors(), expected);
        // A missing onEnd is accepted.
        EXPECT_EQ(rewarded ? ads->ShowRewarded(nullptr, nullptr) : ads->ShowInterstitial(nullptr, nullptr),
                  c.error);
        // `Reach` expects an uninitialised manager, so the second kind of ad gets a new one. The
        // log is cleared here because `Reach` does not do so for the early states.
        ads.emplace(nullptr, attribution);
        app.log().Clear();
    }
}

// Idle is absent because it is the state that accepts requests. A new state that refuses them
// needs a row here.
INSTANTIATE_TEST_SUITE_P(
    States, AdManagerRefusal,
    ::testing::Values(RefusalCase{State::NotInitialized, Error::NotInitiailized, false},
                      RefusalCase{State::Initializing, Error::NotInitiailized, false},
                      RefusalCase{State::NotStarted, Error::NotStarted, false},
                      RefusalCase{State::WaitingInterstitial, Error::AlreadyPlaying, true},
                      RefusalCase{State::PlayingInterstitial, Error::AlreadyPlaying, true},
                      RefusalCase{State::WaitingRewarded, Error::AlreadyPlaying, true},
                      RefusalCase{State::PlayingRewarded, Error::AlreadyPlaying, true}));

// The failure count is added to the report only without a network; online, the same refusal leaves
// a single line.
TEST_F(AdManagerTest, NotLoadedReportsTheFailureDecadeOnlyWhenOffline) {
    FakeMaxSdkWrapper& fake = Reach(State::Idle);
    // Load failures alone do not make the fake unready, so readiness is removed explicitly to
    // force NotLoaded.
    fake.interstitialReady = false;
    // Each failure updates the last error but neither changes the state nor logs an error, as the
    // exact comparison below confirms.
    for (int i = 0; i < 3; ++i) fake.Fire(&CB::OnInterstitialLoadFailed);
    EXPECT_EQ(ads->LastError(), Error::InterstitialLoadFailed);
    EXPECT_EQ(ads->State(), State::Idle);

    EXPECT_EQ(ads->ShowInterstitial(nullptr, nullptr), Error::NotLoaded);
    EXPECT_EQ(Errors(), std::vector<std::string>{"AdManager.ShowInterstitial: NotLoaded"});

    app.log().Clear();
    // Three failures fall into the bucket "<10". The extra line comes before the refusal, in the
    // same order as a busy report.
    easel::Application::setInternetReachability(easel::NetworkReachability::NotReachable);
    EXPECT_EQ(ads->ShowInterstitial(nullptr, nullptr), Error::NotLoaded);
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{"AdManager: ShowInterstitial notLoaded failCount <10 disconnected",
                                        "AdManager.ShowInterstitial: NotLoaded"}));
    // Reachability is set through a static function, so it is put back to keep the offline setting
    // from reaching later checks.
    easel::Application::setInternetReachability(easel::NetworkReachability::ReachableViaLocalAreaNetwork);
}

// The count is rounded up to a power of ten, with 0 kept as 0. Exact powers stay in their own
// bucket: 10 gives 10, while 11 gives 100.
TEST_F(AdManagerTest, FailureCountIsReportedAsExactDecades) {
    FakeMaxSdkWrapper& fake = Reach(State::Idle);
    fake.rewardedReady = false;
    easel::Application::setInternetReachability(easel::NetworkReachability::NotReachable);
    // failures so far → bucket printed
    const std::vector<std::pair<int, int>> table = {{0, 0},    {1, 1},     {2, 10},     {10, 10},
                                                    {11, 100}, {100, 100}, {101, 1000}, {1000, 1000}};
    int failures = 0;
    // `failures` only grows, so the rows must be in ascending order. The row for 11 fires one more
    // failure after the row for 10.
    for (const auto& [count, bucket] : table) {
        while (failures < count) {
            fake.Fire(&CB::OnRewardedLoadFailed);
            ++failures;
        }
        app.log().Clear();
        // The refused request must not count as a failure itself. If it did, the row for 1 would
        // already stand at 2 and print 10.
        ads->ShowRewarded(nullptr, nullptr);
        // The failure report is the first of two lines, and `at` throws if nothing was logged
        // instead of reading past the end.
        EXPECT_EQ(Errors().at(0),
                  "AdManager: ShowRewarded notLoaded failCount <" + std::to_string(bucket) + " disconnected")
            << count;
    }
    easel::Application::setInternetReachability(easel::NetworkReachability::ReachableViaLocalAreaNetwork);
}

// Five failures would be printed as "<10"; after one interstitial has been shown and closed, the
// report must say "<0".
TEST_F(AdManagerTest, SuccessfulShowResetsTheFailureCount) {
    FakeMaxSdkWrapper& fake = Reach(State::Idle);
    for (int i = 0; i < 5; ++i) fake.Fire(&CB::OnInterstitialLoadFailed);
    // The fake is still ready in spite of the failures, so the request is accepted.
    ASSERT_EQ(ads->ShowInterstitial(nullptr, nullptr), Error::None);
    fake.Fire(&CB::OnInterstitialDisplayed);
    fake.Fire(&CB::OnInterstitialHidden);
    // Readiness is withdrawn only after the ad has closed, so that the next request takes the path
    // that prints the count.
    fake.interstitialReady = false;
    easel::Application::setInternetReachability(easel::NetworkReachability::NotReachable);
    app.log().Clear();
    ads->ShowInterstitial(nullptr, nullptr);
    EXPECT_EQ(Errors().at(0), "AdManager: ShowInterstitial notLoaded failCount <0 disconnected");
    easel::Application::setInternetReachability(easel::NetworkReachability::ReachableViaLocalAreaNetwork);
}

// [SECTION] Events by state

// One wrapper event arriving in one state.
struct HandlerCase {
    // Joined with the starting state to form the test name, so the pair must be unique and the
    // text limited to letters, digits and underscores.
    const char* name;
    // A pointer to member selects the callback, which lets one test body fire whichever event the
    // row names.
    std::function<void()> CB::*handler;
    State from;
    State to;
    // Empty means that onEnd must not run at all, which differs from Error::None, the result of an
    // ad that ended well.
    std::optional<Error> onEnd;      // what the running request's onEnd gets, if it is called
    int onBegin;                     // calls of the running request's onBegin
    // Empty leaves `LastError` unchecked for the row; it does not mean that the error is reset.
    std::optional<Error> lastError;  // LastError afterwards, when the handler sets it
    std::vector<std::string> sent;   // the error texts sent, in order
    // Also the key under which the fake counts its calls. With nullptr the row makes no statement
    // about loads.
    const char* reload;              // wrapper load called, or nullptr
};

class AdManagerHandler : public AdManagerTest, public ::testing::WithParamInterface<HandlerCase> {};

// Brings the machine to the starting state, fires one event and compares the state, callbacks,
// reports and reload with the row.
TEST_P(AdManagerHandler, EventInState) {
    const HandlerCase& c = GetParam();
    FakeMaxSdkWrapper& fake = Reach(c.from);
    // `Reach` has already run onBegin once for the playing states, so only the difference counts
    // as the event's own doing.
    const int begunBefore = begins;
    // `Start` has loaded both kinds of ad once, so the reload is measured against that baseline.
    // The test keeps a null name away from the counter.
    const int loadsBefore = c.reload ? fake.count(c.reload) : 0;
    fake.Fire(c.handler);
    EXPECT_EQ(ads->State(), c.to);
    EXPECT_EQ(begins - begunBefore, c.onBegin);
    if (c.onEnd) {
        // Comparing the whole vector checks the number of calls together with the value: one call,
        // with this result.
        EXPECT_EQ(ends, std::vector<Error>{*c.onEnd});
    } else {
        EXPECT_TRUE(ends.empty());
    }
    if (c.lastError) {
        EXPECT_EQ(ads->LastError(), *c.lastError);
    }
    std::vector<std::string> sent;
    for (const std::string& text : c.sent) sent.push_back("AdManager: " + text);
    // Exact equality also catches surplus reports, so a row with no texts demands that the event
    // stays silent.
    EXPECT_EQ(Errors(), sent);
    if (c.reload) {
        EXPECT_EQ(fake.count(c.reload), loadsBefore + 1);
    }
    // The slots are emptied: a second event calls nothing more.
    if (c.onEnd) {
        // The machine is in Idle by now, so the repeated event may be reported again, but no onEnd
        // is left for it to call.
        fake.Fire(c.handler);
        EXPECT_EQ(ends.size(), 1u);
    }
}

std::string PrintHandlerCase(const ::testing::TestParamInfo<HandlerCase>& info) {
    // Gives names such as "InterstitialHidden_in_PlayingInterstitial", which tell apart the rows
    // that share an event.
    return std::string(info.param.name) + "_in_" + std::string(AdManager::StateName(info.param.from));
}

// An event in an unexpected state is reported and still applied. RewardedDisplayed during
// WaitingInterstitial moves to PlayingRewarded and runs the waiting request's onBegin. Load
// failures leave the state alone, while hidden and failed-to-display events end in Idle and reload
// their own kind of ad. Hiding a playing rewarded ad without a reward gives Skipped but no error
// report.
INSTANTIATE_TEST_SUITE_P(Table, AdManagerHandler,
                         ::testing::Values(HandlerCase{"InterstitialLoadFailed",
                                                       &CB::OnInterstitialLoadFailed,
                                                       State::Idle,
                                                       State::Idle,
                                                       {},
                                                       0,
                                                       Error::InterstitialLoadFailed,
                                                       {},
                                                       nullptr},
                                           HandlerCase{"InterstitialLoadFailed",
                                                       &CB::OnInterstitialLoadFailed,
                                                       State::PlayingRewarded,
                                                       State::PlayingRewarded,
                                                       {},
                                                       0,
                                                       Error::InterstitialLoadFailed,
                                                       {},
                                                       nullptr},
                                           HandlerCase{"InterstitialFailedToDisplay",
                                                       &CB::OnInterstitialFailedToDisplay,
                                                       State::WaitingInterstitial,
                                                       State::Idle,
                                                       Error::InterstitialDisplayFailed,
                                                       0,
                                                       Error::InterstitialDisplayFailed,
                                                       {"OnInterstitialFailedToDisplay"},
                                                       "LoadInterstitial"},
                                           HandlerCase{"InterstitialFailedToDisplay",
                                                       &CB::OnInterstitialFailedToDisplay,
                                                       State::Idle,
                                                       State::Idle,
                                                       {},
                                                       0,
                                                       Error::InterstitialDisplayFailed,
                                                       {"OnInterstitialFailedToDisplay",
                                                        "OnInterstitialFailedToDisplay state=Idle"},
                                                       "LoadInterstitial"},
                                           HandlerCase{"InterstitialDisplayed",
                                                       &CB::OnInterstitialDisplayed,
                                                       State::WaitingInterstitial,
                                                       State::PlayingInterstitial,
                                                       {},
                                                       1,
                                                       {},
                                                       {},
                                                       nullptr},
                                           HandlerCase{"InterstitialDisplayed",
                                                       &CB::OnInterstitialDisplayed,
                                                       State::Idle,
                                                       State::PlayingInterstitial,
                                                       {},
                                                       0,
                                                       {},
                                                       {"OnInterstitialDisplayed state=Idle"},
                                                       nullptr},
                                           HandlerCase{"InterstitialHidden",
                                                       &CB::OnInterstitialHidden,
                                                       State::PlayingInterstitial,
                                                       State::Idle,
                                                       Error::None,
                                                       0,
                                                       {},
                                                       {},
                                                       "LoadInterstitial"},
                                           HandlerCase{"InterstitialHidden",
                                                       &CB::OnInterstitialHidden,
                                                       State::WaitingInterstitial,
                                                       State::Idle,
                                                       Error::Skipped,
                                                       0,
                                                       Error::Skipped,
                                                       {"OnInterstitialHidden state=WaitingInterstitial"},
                                                       "LoadInterstitial"},
                                           HandlerCase{"RewardedLoadFailed",
                                                       &CB::OnRewardedLoadFailed,
                                                       State::Idle,
                                                       State::Idle,
                                                       {},
                                                       0,
                                                       Error::RewardedLoadFailed,
                                                       {},
                                                       nullptr},
                                           HandlerCase{"RewardedLoadFailed",
                                                       &CB::OnRewardedLoadFailed,
                                                       State::WaitingInterstitial,
                                                       State::WaitingInterstitial,
                                                       {},
                                                       0,
                                                       Error::RewardedLoadFailed,
                                                       {},
                                                       nullptr},
                                           HandlerCase{"RewardedFailedToDisplay",
                                                       &CB::OnRewardedFailedToDisplay,
                                                       State::WaitingRewarded,
                                                       State::Idle,
                                                       Error::RewardedDisplayFailed,
                                                       0,
                                                       Error::RewardedDisplayFailed,
                                                       {"OnRewardedFailedToDisplay"},
                                                       "LoadRewarded"},
                                           HandlerCase{
                                               "RewardedFailedToDisplay",
                                               &CB::OnRewardedFailedToDisplay,
                                               State::PlayingInterstitial,
                                               State::Idle,
                                               Error::RewardedDisplayFailed,
                                               0,
                                               Error::RewardedDisplayFailed,
                                               {"OnRewardedFailedToDisplay",
                                                "OnRewardedFailedToDisplay state=PlayingInterstitial"},
                                               "LoadRewarded"},
                                           HandlerCase{"RewardedDisplayed",
                                                       &CB::OnRewardedDisplayed,
                                                       State::WaitingRewarded,
                                                       State::PlayingRewarded,
                                                       {},
                                                       1,
                                                       {},
                                                       {},
                                                       nullptr},
                                           HandlerCase{"RewardedDisplayed",
                                                       &CB::OnRewardedDisplayed,
                                                       State::WaitingInterstitial,
                                                       State::PlayingRewarded,
                                                       {},
                                                       1,
                                                       {},
                                                       {"OnRewardedDisplayed state=WaitingInterstitial"},
                                                       nullptr},
                                           HandlerCase{"RewardedReceivedReward",
                                                       &CB::OnRewardedReceivedReward,
                                                       State::PlayingRewarded,
                                                       State::PlayingRewarded,
                                                       {},
                                                       0,
                                                       {},
                                                       {},
                                                       nullptr},
                                           HandlerCase{"RewardedReceivedReward",
                                                       &CB::OnRewardedReceivedReward,
                                                       State::Idle,
                                                       State::Idle,
                                                       {},
                                                       0,
                                                       {},
                                                       {"OnRewardedReceivedReward state=Idle"},
                                                       nullptr},
                                           HandlerCase{"RewardedHidden",
                                                       &CB::OnRewardedHidden,
                                                       State::PlayingRewarded,
                                                       State::Idle,
                                                       Error::Skipped,
                                                       0,
                                                       {},
                                                       {},
                                                       "LoadRewarded"},
                                           HandlerCase{"RewardedHidden",
                                                       &CB::OnRewardedHidden,
                                                       State::WaitingRewarded,
                                                       State::Idle,
                                                       Error::Skipped,
                                                       0,
                                                       Error::Skipped,
                                                       {"OnRewardedHidden state=WaitingRewarded"},
                                                       "LoadRewarded"}),
                         PrintHandlerCase);

// [SECTION] Requests and callbacks

TEST_F(AdManagerTest, RewardedAdEndsWithNoneOnlyAfterItsReward) {
    // The reward event only records that the reward was earned; the request stays open until the
    // ad is hidden, and the result is decided then.
    FakeMaxSdkWrapper& fake = Reach(State::PlayingRewarded);
    fake.Fire(&CB::OnRewardedReceivedReward);
    fake.Fire(&CB::OnRewardedHidden);
    EXPECT_EQ(ends, std::vector<Error>{Error::None});

    // The next one starts unrewarded again.
    ASSERT_EQ(ads->ShowRewarded(nullptr, [this](Error e) { ends.push_back(e); }), Error::None);
    // This ad is displayed and hidden with no reward event between. Skipped at the end shows that
    // the reward of the previous ad was not carried over.
    fake.Fire(&CB::OnRewardedDisplayed);
    fake.Fire(&CB::OnRewardedHidden);
    EXPECT_EQ(ends, (std::vector<Error>{Error::None, Error::Skipped}));
}

// A game may ask for its next ad from inside onEnd. The handler that is still running must then
// neither overwrite the new state nor drop the new callbacks.
TEST_F(AdManagerTest, ARequestMadeInsideOnEndKeepsItsOwnCallbacks) {
    FakeMaxSdkWrapper& wrapper = Reach(State::Idle);
    std::vector<std::string> events;
    // Returns the result of the request so that onEnd can check on the spot that it was accepted.
    const auto second = [&] {
        return ads->ShowRewarded(
            [&] { events.push_back("rewarded begin"); },
            [&](Error e) { events.push_back("rewarded end " + std::string(AdManager::ErrorName(e))); });
    };
    ASSERT_EQ(ads->ShowInterstitial([&] { events.push_back("interstitial begin"); },
                                    [&](Error e) {
                                        events.push_back("interstitial end " +
                                                         std::string(AdManager::ErrorName(e)));
                                        // Acceptance here requires the machine to be back in Idle
                                        // before onEnd is called; otherwise the request would be
                                        // refused with AlreadyPlaying.
                                        EXPECT_EQ(second(), Error::None);
                                    }),
              Error::None);
    wrapper.Fire(&CB::OnInterstitialDisplayed);
    // onEnd, and the rewarded request within it, run inside this call. WaitingRewarded afterwards
    // shows that the handler did not reset the state on its way out.
    wrapper.Fire(&CB::OnInterstitialHidden);
    EXPECT_EQ(ads->State(), State::WaitingRewarded);
    wrapper.Fire(&CB::OnRewardedDisplayed);
    wrapper.Fire(&CB::OnRewardedReceivedReward);
    wrapper.Fire(&CB::OnRewardedHidden);
    // Each callback appears once and in order. Had the slots been emptied after onEnd instead of
    // before, the two rewarded entries would be absent.
    EXPECT_EQ(events, (std::vector<std::string>{"interstitial begin", "interstitial end None",
                                                "rewarded begin", "rewarded end None"}));
}

// Calling an empty std::function throws, so each way a request can end has to check its callback.
// The three requests end by hiding, by a display failure and by a time-out.
TEST_F(AdManagerTest, RequestsWithoutCallbacksRunThrough) {
    FakeMaxSdkWrapper& fake = Reach(State::Idle);
    ASSERT_EQ(ads->ShowInterstitial(nullptr, nullptr), Error::None);
    fake.Fire(&CB::OnInterstitialDisplayed);
    fake.Fire(&CB::OnInterstitialHidden);
    ASSERT_EQ(ads->ShowRewarded(nullptr, nullptr), Error::None);
    fake.Fire(&CB::OnRewardedFailedToDisplay);
    ASSERT_EQ(ads->ShowInterstitial(nullptr, nullptr), Error::None);
    ads->OnTimeout();
    EXPECT_EQ(ads->State(), State::Idle);
    EXPECT_EQ(fake.count("ShowInterstitial"), 2);
    // One load comes from `Start`, one from the hidden interstitial and one from the time-out. The
    // rewarded display failure reloads the other kind and adds nothing here.
    EXPECT_EQ(fake.count("LoadInterstitial"), 3);
}

// A time-out ends the waiting request, reloads its ad and is remembered: reports sent later carry
// the number of time-outs so far.
TEST_F(AdManagerTest, TimeoutEndsTheRequestAndMarksLaterReports) {
    FakeMaxSdkWrapper& fake = Reach(State::WaitingRewarded);
    const int loads = fake.count("LoadRewarded");
    ads->OnTimeout();
    // The report of the first time-out has no "timeout=" part, so the count is raised only after
    // the report has been built.
    EXPECT_EQ(Errors(), std::vector<std::string>{"AdManager: OnTimeout state=WaitingRewarded"});
    EXPECT_EQ(ads->State(), State::Idle);
    EXPECT_EQ(ends, std::vector<Error>{Error::Timeout});
    EXPECT_EQ(fake.count("LoadRewarded"), loads + 1);

    app.log().Clear();
    // A reward arriving after the time-out finds the machine in Idle. It is reported with
    // "timeout=1" and calls no callback.
    fake.Fire(&CB::OnRewardedReceivedReward);
    // Being offline appends "disconnected" after the time-out count, so both marks can stand in
    // one report.
    easel::Application::setInternetReachability(easel::NetworkReachability::NotReachable);
    fake.Fire(&CB::OnRewardedReceivedReward);
    easel::Application::setInternetReachability(easel::NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "AdManager: OnRewardedReceivedReward state=Idle timeout=1",
                            "AdManager: OnRewardedReceivedReward state=Idle timeout=1 disconnected"}));

    // In Idle a time-out is only reported.
    app.log().Clear();
    ads->OnTimeout();
    EXPECT_EQ(Errors(), std::vector<std::string>{"AdManager: OnTimeout state=Idle timeout=1"});
    // The first time-out has already taken the callback, so the second one has nothing left to
    // end.
    EXPECT_EQ(ends.size(), 1u);
}

// [SECTION] Readiness and reloads

TEST_F(AdManagerTest, RewardedReadyAsksTheWrapperAtMostOncePerSecondOfIdle) {
    // Before `Start` the answer is false without asking the wrapper, even though the fake has a
    // rewarded ad ready.
    FakeMaxSdkWrapper& fake = Reach(State::NotStarted);
    EXPECT_FALSE(ads->RewardedReady());
    EXPECT_EQ(fake.count("RewardedReady"), 0);

    ads->Start();
    // The first question in Idle goes to the wrapper at once and brings its count to 1; the loop
    // below waits for the second one.
    EXPECT_TRUE(ads->RewardedReady());
    // The wrapper's answer changes right after it was cached, so a stale true can be told apart
    // from a fresh query.
    fake.rewardedReady = false;
    int frames = 0;
    while (fake.count("RewardedReady") == 1) {
        EXPECT_TRUE(ads->RewardedReady()) << "cached at frame " << frames;
        app.Frames(1);
        // `Update` moves the throttle forward. Asking repeatedly within one frame does not bring
        // the next query closer.
        ads->Update();
        ++frames;
        // Ends the test if the second query never comes; without this bound the loop would run
        // forever.
        ASSERT_LT(frames, 200);
        // This call may be the one that queries the wrapper. Its result is ignored, because the
        // loop condition notices the new count.
        ads->RewardedReady();
    }
    // The interval is one second and about 60 frames are expected; the tolerance of one frame
    // absorbs floating-point rounding in the timer.
    EXPECT_NEAR(frames, 60, 1);
    // The new answer is now the cached one, so this returns false.
    EXPECT_FALSE(ads->RewardedReady());
}

// Both kinds fail together but have timers of their own, and each must bring exactly one new load.
TEST_F(AdManagerTest, FailedLoadsAreRetriedThreeSecondsLater) {
    FakeMaxSdkWrapper& fake = Reach(State::Idle);
    fake.Fire(&CB::OnInterstitialLoadFailed);
    fake.Fire(&CB::OnRewardedLoadFailed);
    // At 60 frames a second, 175 frames are about 2.92 s, just short of the 3 s delay, so only the
    // loads made by `Start` are counted.
    for (int i = 0; i < 175; ++i) {
        app.Frames(1);
        ads->Update();
    }
    EXPECT_EQ(fake.count("LoadInterstitial"), 1);
    EXPECT_EQ(fake.count("LoadRewarded"), 1);
    // Ten more frames reach about 3.08 s and cross the delay. A count of exactly 2 also shows that
    // the timer is disarmed after firing, not run again each frame.
    for (int i = 0; i < 10; ++i) {
        app.Frames(1);
        ads->Update();
    }
    EXPECT_EQ(fake.count("LoadInterstitial"), 2);
    EXPECT_EQ(fake.count("LoadRewarded"), 2);
    // The wrapper is updated once per frame, 175 + 10 = 185. The `Update` that `Reach` made while
    // Initializing is not among them.
    EXPECT_EQ(fake.count("Update"), 185);
}

// [SECTION] Banner, debugger and consent

TEST_F(AdManagerTest, BannerAndDebuggerNeedStartedAds) {
    // Banner and debugger calls share the refusal path of the show requests, but have no
    // callbacks, so the returned error is the only answer to the caller.
    Reach(State::NotStarted);
    EXPECT_EQ(ads->StartBanner(), Error::NotStarted);
    EXPECT_EQ(ads->HideBanner(), Error::NotStarted);
    EXPECT_EQ(ads->ShowMediationDebugger(), Error::NotStarted);
    // StartBanner is reported under the operation name "ShowBanner", so a search of the log has to
    // use that name.
    EXPECT_EQ(Errors(), (std::vector<std::string>{"AdManager.ShowBanner: NotStarted",
                                                  "AdManager.HideBanner: NotStarted",
                                                  "AdManager.ShowMediationDebugger: NotStarted"}));
    ads->Start();
    // `Wrapper` returns the base type. The downcast is valid because `Init` installed a
    // FakeMaxSdkWrapper.
    FakeMaxSdkWrapper& fake = *static_cast<FakeMaxSdkWrapper*>(ads->Wrapper());
    EXPECT_EQ(ads->StartBanner(), Error::None);
    // Asking for a visible banner again succeeds without a second wrapper call; hiding a hidden
    // one below behaves the same way.
    EXPECT_EQ(ads->StartBanner(), Error::None);
    EXPECT_EQ(fake.count("StartBanner"), 1);
    EXPECT_EQ(ads->HideBanner(), Error::None);
    EXPECT_EQ(ads->HideBanner(), Error::None);
    EXPECT_EQ(fake.count("HideBanner"), 1);
    EXPECT_EQ(ads->ShowMediationDebugger(), Error::None);
    EXPECT_EQ(fake.count("ShowMediationDebugger"), 1);

    // A manager without a wrapper has to refuse before it touches the null pointer, and records
    // the error as well.
    AdManager none(nullptr, attribution);
    EXPECT_EQ(none.StartBanner(), Error::NotInitiailized);
    EXPECT_EQ(none.LastError(), Error::NotInitiailized);
}

// The result has three values: unknown while the SDK is starting, then true or false. A caller
// must not take the empty optional for "no consent needed".
TEST_F(AdManagerTest, ConsentIsUnknownUntilTheSdkIsReady) {
    FakeMaxSdkWrapper& fake = Init();
    fake.needsGdprConsent = true;
    fake.sdkReady = false;
    EXPECT_FALSE(ads->SdkReady());
    EXPECT_EQ(ads->NeedsGdprConsent(), std::nullopt);
    // No `Update` is made in this test, so both queries read the wrapper's current readiness and
    // not the state of the machine.
    fake.sdkReady = true;
    EXPECT_TRUE(ads->SdkReady());
    // An empty optional does not equal true, so this checks that a value is present and that it is
    // the wrapper's flag.
    EXPECT_EQ(ads->NeedsGdprConsent(), true);
}

}  // namespace
}  // namespace Varnek
