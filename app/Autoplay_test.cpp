// The built-in player on the real main scene, headless, through a wrapped platform as the executable runs
// it: first runs from an empty data folder (consent dialog included), the same lines for the same seed, and
// a level it cannot finish.
#include "app/Autoplay.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Templates.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/testing/Guards.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "game/GameStartup.h"
#include "game/core/CoreServices.h"
#include "game/rewards/Skin.h"
#include "game/scene/MainScene.h"
#include "game/scene/UiParts.h"
#include "services/ads/HouseAdNetwork.h"
#include "services/analytics/FakeAnalytics.h"
#include "services/notifications/DesktopNotifications.h"
#include "services/remoteconfig/DesktopRemoteConfig.h"

namespace pellimor::app {
namespace {

using easel::testing::ScopedCurrent;

// Keeps the game's side of input blocked, as if the screen had frozen: taps still reach the UI, but the
// pointer's movement never reaches the level, so no stroke can roll.
class FrozenInput : public easel::Component {
public:
    void Update() override { easel::Input::SetGameInputBlocked(true); }
};

// A stand-in for the rating overlay, as the bot finds it: a root named "ReviewRequesterOverlay" and its
// "NextButton", which takes the overlay away.
int ratingNextTaps = 0;
void BuildRatingOverlay() {
    easel::SceneObject* root = easel::CreateUIObject("ReviewRequesterOverlay");
    root->AddComponent<easel::Canvas>()->setSortingOrder(40);
    root->AddComponent<easel::CanvasScaler>()->setReferenceResolution({1080.f, 1920.f});
    easel::SceneObject* next =
        Corvane::UiParts::Node("NextButton", &root->transform(), {0.5f, 0.5f}, {0.f, 300.f}, {400.f, 140.f});
    Corvane::UiParts::AddImage(next, easel::Sprite{}, easel::Color::white(), true);
    next->AddComponent<easel::Button>()->onClick.AddListener([ref = easel::Ref<easel::SceneObject>(root)] {
        ++ratingNextTaps;
        if (ref) easel::Destroy(ref.get());
    });
}

struct RunResult {
    bool done = false;
    bool failed = false;
    int exitStatus = -1;
    int lastLevelIndex = -1;
    bool gdprAccepted = false;
    int interstitials = 0, rewardedAds = 0, offersAccepted = 0, offersDeclined = 0;
    int skinMenuVisits = 0, skinsUnlocked = 0;
    std::vector<Corvane::Skin::state> skinStates;  // as saved at the end
    int levelEndEvents = 0;                        // the game's level-end analytics events
    std::vector<std::string> adsCompleted;         // the placements of the ad_complete events
    std::vector<AutoplayLevelEnd> ends;
    std::vector<std::string> lines;  // every log line, "level: text"
};

struct RunSetup {
    AutoplayOptions options;
    int finished = 0;  // levels already behind the player in the save
    double fill = 1;   // the house ads' fill rate
    bool freeze = false;
    std::vector<int> lockedSkins;  // revealed, not owned, in the save
    bool ratingOverlay = false;    // the rating overlay is up from the start
    int maxFrames = 60 * 400;
};

// One run of the main scene with the player in a fresh data folder: a German device (consent asked), no
// remote configuration, house ads with a fixed seed.
RunResult Play(const RunSetup& setup) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("pellimor-autoplay-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    const easel::testing::ScopedLogEcho quiet;
    easel::LogCapture log;
    Corvane::CoreServices::ResetForTests();
    easel::StartupHooks::Clear();
    Corvane::RegisterGame();
    services::HouseAdNetwork::Settings ads;
    ads.seed = 5;
    ads.fill = setup.fill;
    const ScopedCurrent<services::AdMediationSdk> network(std::make_shared<services::HouseAdNetwork>(ads));
    const ScopedCurrent<services::RemoteConfigService> remote(
        std::make_shared<services::DesktopRemoteConfig>(std::filesystem::path{}));
    const auto events = std::make_shared<services::FakeAnalytics>();
    const ScopedCurrent<services::AnalyticsService> analytics(events);
    // A fresh device each run: the schedule comes from this run's data folder only.
    const ScopedCurrent<services::NotificationService> notifications(
        std::make_shared<services::DesktopNotifications>());

    RunResult result;
    {
        Autoplay bot(setup.options);
        bot.onLevelEnd = [&](const AutoplayLevelEnd& end) { result.ends.push_back(end); };
        easel::AppSettings settings;
        settings.dataDir = data;
        settings.locale = "en_US";
        settings.region = "DE";
        settings.seed = 11;
        settings.now = easel::DateTime::FromCivil(2026, 12, 23, 10, 0, 0);
        settings.inMemoryPrefs = true;
        settings.useEnvironmentLocale = false;
        easel::App app(settings, bot.Wrap(std::make_unique<easel::HeadlessPlatform>()));
        app.Start([&setup] {
            Corvane::SaveData& save = Corvane::CoreServices::instance()->saveData();
            for (int i = 0; i < setup.finished; ++i) save.IncrementLastLevelIndex();
            if (!setup.lockedSkins.empty()) {
                save.SetSkinIds(Corvane::Skin().GetIds());
                save.SetSkinState(0, Corvane::Skin::state::Select);
                for (const int id : setup.lockedSkins) save.SetSkinState(id, Corvane::Skin::state::Lock);
            }
            Corvane::MainScene::Build();
            if (setup.ratingOverlay) BuildRatingOverlay();
            if (setup.freeze) easel::CreateObject("Freeze")->AddComponent<FrozenInput>();
        });
        for (int i = 0; i < setup.maxFrames && !bot.done(); ++i) app.Frame();
        result.interstitials = bot.interstitials();
        result.rewardedAds = bot.rewardedAds();
        result.offersAccepted = bot.offersAccepted();
        result.offersDeclined = bot.offersDeclined();
        result.skinMenuVisits = bot.skinMenuVisits();
        result.skinsUnlocked = bot.skinsUnlocked();
        result.done = bot.done();
        result.failed = bot.failed();
        result.exitStatus = bot.exitStatus();
        if (Corvane::CoreServices* core = Corvane::CoreServices::instance()) {
            result.lastLevelIndex = core->saveData().lastLevelIndex();
            result.gdprAccepted = core->saveData().gdprAccepted();
            result.skinStates = Corvane::SaveData::Load().SkinStates();
        }
        Corvane::CoreServices::ResetForTests();  // the services go before the app's data folder
    }
    easel::StartupHooks::Clear();
    easel::Templates::Clear();
    std::filesystem::remove_all(data);
    for (const auto& call : events->calls(services::FakeAnalytics::Call::Kind::Event))
        if (call.name == "level_end") {
            ++result.levelEndEvents;
        } else if (call.name == "ad_complete") {
            for (const auto& p : call.parameters)
                if (const auto* placement = std::get_if<std::string>(&p.value))
                    result.adsCompleted.push_back(*placement);
        }
    for (const easel::LogLine& line : log.lines())
        result.lines.push_back(std::string(easel::LogLevelName(line.level)) + ": " + line.text);
    return result;
}

std::vector<std::string> Containing(const std::vector<std::string>& lines, std::string_view needle) {
    std::vector<std::string> out;
    for (const std::string& line : lines)
        if (line.find(needle) != std::string::npos) out.push_back(line);
    return out;
}

std::vector<std::string> FromBotStart(const std::vector<std::string>& lines) {
    auto start = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("info: autoplay: playing ");
    });
    return {start, lines.end()};
}

TEST(Autoplay, ClearsThreeLevelsFromAnEmptyDataFolderTheSameWayEachTime) {
    RunSetup setup;
    setup.options.levels = 3;
    setup.options.seed = 3;
    const RunResult first = Play(setup);
    ASSERT_TRUE(first.done) << "waiting for: " << Containing(first.lines, "autoplay").back();
    EXPECT_FALSE(first.failed);
    EXPECT_EQ(first.exitStatus, 0);
    EXPECT_TRUE(first.gdprAccepted);  // the consent dialog was answered by a tap
    EXPECT_EQ(first.lastLevelIndex, 3);
    EXPECT_EQ(first.levelEndEvents, 3);  // the last level's end has played out too
    ASSERT_EQ(first.ends.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(first.ends[i].levelsDone, i + 1);
        EXPECT_EQ(first.ends[i].lastLevelIndex, i + 1);
        EXPECT_FALSE(first.ends[i].boss);
        if (i > 0) {
            EXPECT_GT(first.ends[i].gameTime, first.ends[i - 1].gameTime);
        }
    }
    const auto ends = Containing(first.lines, "autoplay: level ");
    ASSERT_EQ(ends.size(), 3u);
    EXPECT_NE(ends[0].find("index 0 (\"1\")"), std::string::npos) << ends[0];
    const auto summary = Containing(first.lines, "autoplay: 3 levels, last level index 3");
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_EQ(Containing(first.lines, "error: autoplay").size(), 0u);

    // The same seed: the same lines, every one from the player's first step on (before it, a first run in
    // this process also logs what the process caches).
    ASSERT_GT(FromBotStart(first.lines).size(), 50u);
    const RunResult second = Play(setup);
    EXPECT_EQ(FromBotStart(second.lines), FromBotStart(first.lines));
}

// The boss level (index 15 of the default bundle) and the surprise after the fifth level, answered by choice;
// an accepted offer without a rewarded ad (no fill) is declined after its wait.
TEST(Autoplay, AnswersTheBossAndSurpriseOffersByItsChoice) {
    struct Case {
        const char* name;
        int finished;
        int levels;
        BotChoice choice;
        double fill;
        bool bossDeclined;  // for the boss cases: how the boss level ended
        int accepted, declined, rewarded;
        const char* line;  // a line the run logs
    };
    const Case cases[] = {
        {"boss declined", 15, 1, BotChoice::Decline, 1.0, true, 0, 1, 0, "boss declined"},
        {"boss accepted", 15, 1, BotChoice::Accept, 1.0, false, 1, 0, 1, "boss played"},
        {"boss without an ad", 15, 1, BotChoice::Accept, 0.0, true, 0, 1, 0,
         "autoplay: no rewarded ad within 10 s for the boss offer; declining"},
        {"surprise accepted", 4, 2, BotChoice::Accept, 1.0, false, 1, 0, 1, "Rewarded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunSetup setup;
        setup.finished = c.finished;
        setup.fill = c.fill;
        setup.options.levels = c.levels;
        setup.options.choice = c.choice;
        const RunResult run = Play(setup);
        ASSERT_TRUE(run.done);
        EXPECT_FALSE(run.failed);
        EXPECT_EQ(run.lastLevelIndex, c.finished + c.levels);
        ASSERT_EQ(run.ends.size(), static_cast<std::size_t>(c.levels));
        if (c.finished == 15) {
            EXPECT_TRUE(run.ends[0].boss);
            EXPECT_EQ(run.ends[0].declined, c.bossDeclined);
        }
        EXPECT_EQ(run.offersAccepted, c.accepted);
        EXPECT_EQ(run.offersDeclined, c.declined);
        EXPECT_EQ(run.rewardedAds, c.rewarded);
        EXPECT_FALSE(Containing(run.lines, c.line).empty());
        // A reward only ever comes from an ad watched to its end.
        EXPECT_TRUE(Containing(run.lines, "closed before the reward").empty());
    }
}

// Accepting, the bot opens the skin menu on the eighth level (seven finished), unlocks the locked skin
// through its rewarded ad and ends wearing it; without fill it closes the menu and plays on; declining, it
// leaves the menu alone.
TEST(Autoplay, UnlocksALockedSkinInTheSkinMenuWhenItAccepts) {
    struct Case {
        const char* name;
        BotChoice choice;
        double fill;
        int visits, unlocked;
        Corvane::Skin::state skin2;
    };
    using S = Corvane::Skin::state;
    const Case cases[] = {
        {"accept", BotChoice::Accept, 1.0, 1, 1, S::Select},
        {"accept without fill", BotChoice::Accept, 0.0, 1, 0, S::Lock},
        {"decline", BotChoice::Decline, 1.0, 0, 0, S::Lock},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunSetup setup;
        setup.finished = 6;
        setup.fill = c.fill;
        setup.lockedSkins = {2};
        setup.options.levels = 2;
        setup.options.choice = c.choice;
        const RunResult run = Play(setup);
        ASSERT_TRUE(run.done);
        EXPECT_FALSE(run.failed);
        EXPECT_EQ(run.lastLevelIndex, 8);
        EXPECT_EQ(run.skinMenuVisits, c.visits);
        EXPECT_EQ(run.skinsUnlocked, c.unlocked);
        ASSERT_GT(run.skinStates.size(), 2u);
        EXPECT_EQ(run.skinStates[2], c.skin2);
        EXPECT_EQ(run.skinStates[0], c.unlocked ? S::NotSelect : S::Select);
        EXPECT_EQ(std::count(run.adsCompleted.begin(), run.adsCompleted.end(), "SkinPageClothingReward"),
                  c.unlocked);
    }
}

TEST(Autoplay, TapsTheRatingOverlaysNextButton) {
    RunSetup setup;
    setup.ratingOverlay = true;
    ratingNextTaps = 0;
    const RunResult run = Play(setup);
    ASSERT_TRUE(run.done);
    EXPECT_FALSE(run.failed);
    EXPECT_EQ(ratingNextTaps, 1);
}

TEST(Autoplay, ALevelItCannotFinishEndsTheRunWithStatusOneAndSaysWhere) {
    RunSetup setup;
    setup.options.levels = 2;
    setup.options.levelTimeoutSeconds = 20;
    setup.freeze = true;
    setup.maxFrames = 60 * 40;
    const RunResult run = Play(setup);
    ASSERT_TRUE(run.done);
    EXPECT_TRUE(run.failed);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(run.ends.empty());
    const auto errors = Containing(run.lines, "error: autoplay: ");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("level index 0 (\"1\") not finished within 20 s"), std::string::npos)
        << errors[0];
    EXPECT_NE(errors[0].find("waiting for the stroke to reach its end"), std::string::npos) << errors[0];
    EXPECT_EQ(Containing(run.lines, "autoplay: 0 levels, last level index 0").size(), 1u);
}

}  // namespace
}  // namespace pellimor::app
