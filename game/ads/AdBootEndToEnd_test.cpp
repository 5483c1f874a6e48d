// The free-to-play services end to end, headless, in the order the container and the boot use them: the
// container's start-up (save data, the analytics wrapper and Initialize(false), the game's events, the remote
// settings), then InitializeAd, CoWaitAdReady, the consent dialog, CoWaitRemoteConfig and Start(). The
// device services are the desktop stand-ins: analytics into events.jsonl, remote configuration from a file
// as --remote-config gives it, the house-ad network. Ads are watched and closed through injected taps.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Templates.h"
#include "engine/storage/Files.h"
#include "engine/testing/Guards.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Button.h"
#include "game/GameStartup.h"
#include "game/ads/AppAdManager.h"
#include "game/ads/GdprDialog.h"
#include "game/ads/GdprDialogTemplate.h"
#include "game/ads/HcAd/AdManager.h"
#include "game/ads/SecretConfig.h"
#include "game/analytics/Analytics.h"
#include "game/analytics/RemoteConfig.h"
#include "game/core/CoreServices.h"
#include "game/scene/UiParts.h"
#include "services/ads/HouseAdNetwork.h"
#include "services/analytics/DesktopAnalytics.h"
#include "services/remoteconfig/DesktopRemoteConfig.h"

namespace Corvane {
namespace {

using easel::LogLevel;
using easel::testing::TestApp;
using json = nlohmann::json;

glm::vec2 CentreOf(const easel::SceneObject& object) {
    const auto corners = object.rectTransform()->GetWorldCorners();
    return glm::vec2(corners[0] + corners[2]) * 0.5f;
}

// The boot as the game manager will run it, reduced to the services: it ticks the ad facade every frame.
class Boot : public easel::Component {
public:
    easel::Ref<Varnek::GdprDialog> dialog;
    bool consentAsked = false;
    bool started = false;
    bool done = false;

    easel::Routine CoBoot() {
        CoreServices& core = *CoreServices::instance();
        core.InitializeAd(&transform());
        easel::Routine adReady = core.CoWaitAdReady();
        co_await adReady;
        if (!core.saveData().canSkipGdprCheck()) {
            const std::optional<bool> needs = core.adManager()->needsGdprConsent();
            if (needs == true) {
                consentAsked = true;
                const auto dialogTemplate = easel::Templates::Find("Prefabs/GdprDialog");
                dialog =
                    easel::Instantiate(*dialogTemplate, &transform())->GetComponent<Varnek::GdprDialog>();
                dialog->ShowBlackScreen();
                easel::Routine show = dialog->CoShow();
                co_await show;
                easel::Destroy(&dialog->gameObject());
                core.saveData().AcceptGdpr();
                core.analytics().OnAcceptGdpr();
            } else if (needs == false) {
                core.saveData().DeferGdpr();
            }
        }
        easel::Routine remote = core.CoWaitRemoteConfig();
        co_await remote;
        started = core.adManager()->Start();
        done = true;
    }

    void Start() override { StartRoutine(CoBoot()); }
    void Update() override {
        if (auto* ads = CoreServices::instance()->adManager()) ads->Update();
    }
};

class AdBootEndToEndTest : public ::testing::Test {
protected:
    // `withAdComponent`: a scene that also carries the self-contained ad component beside the boot.
    TestApp::Options Options(Boot*& boot, bool withAdComponent = false) {
        TestApp::Options o;
        o.region = "DE";  // the consent rules apply
        o.locale = "en_US";
        o.seed = 7;
        o.buildScene = [this, &boot, withAdComponent] {
            if (withAdComponent)
                adComponent = easel::CreateObject("Ads")->AddComponent<Varnek::HcAd::AdManager>();
            boot = easel::CreateObject("GameManager")->AddComponent<Boot>();
        };
        return o;
    }

    void SetUp() override {
        CoreServices::ResetForTests();
        easel::StartupHooks::Clear();
        RegisterGame();
        remoteFile = std::filesystem::temp_directory_path() /
                     ("pellimor-e2e-remote-" + std::to_string(::getpid()) + ".json");
        // What --remote-config FILE would hand the stand-in.
        ASSERT_FALSE(easel::Files::WriteAll(
            remoteFile,
            R"({"TestGroup1":"UsageLimitType_1","TestGroup2":"Interstitial_A30-5","TestGroup7":"APG_on"})"));
        remoteCurrent.emplace(std::make_shared<pellimor::services::DesktopRemoteConfig>(remoteFile));
        pellimor::services::HouseAdNetwork::Settings ads;
        ads.latencySeconds = 0.3;
        ads.seed = 7;
        network = std::make_shared<pellimor::services::HouseAdNetwork>(ads);
        adsCurrent.emplace(network);
    }

    void TearDown() override {
        CoreServices::ResetForTests();  // the services go before the app's data folder
        app.reset();
        easel::StartupHooks::Clear();
        std::filesystem::remove(remoteFile);
        std::filesystem::remove_all(analyticsDir);
    }

    // Analytics writes into this run's data folder, so the app's folder must exist first: the container is
    // made by the start-up hooks inside the TestApp, after the analytics stand-in is installed.
    void StartApp(bool withAdComponent = false) {
        analyticsDir =
            std::filesystem::temp_directory_path() / ("pellimor-e2e-analytics-" + std::to_string(::getpid()));
        std::filesystem::remove_all(analyticsDir);
        analyticsCurrent.emplace(
            std::make_shared<pellimor::services::DesktopAnalytics>(analyticsDir / "events.jsonl"));
        app = std::make_unique<TestApp>(Options(boot, withAdComponent));
    }

    std::vector<json> Lines() const {
        std::vector<json> lines;
        const auto read = easel::Files::ReadAll(analyticsDir / "events.jsonl");
        EXPECT_TRUE(read.ok());
        if (!read) return lines;
        const std::string& text = read.value();
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find('\n', start);
            lines.push_back(json::parse(text.substr(start, end - start)));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return lines;
    }

    void TapClose() {
        ASSERT_TRUE(app->RunUntil([&] { return network->closeButton() != nullptr; }, 3.f));
        app->Tap(CentreOf(network->closeButton()->gameObject()));
    }
    // Taps the consent dialog's accept button and runs until the boot is done.
    void AcceptConsent() {
        const easel::SceneObject* accept =
            UiParts::FindInTree(boot->dialog->gameObject(), GdprDialogTemplate::kAcceptButton, true);
        ASSERT_NE(accept, nullptr);
        app->Tap(CentreOf(*accept));
        ASSERT_TRUE(app->RunUntil([&] { return boot->done; }, 5.f));
    }
    // Once the house network has an interstitial ready, shows it through the facade and closes it with its
    // close button; `ends` counts the facade's end calls.
    void ShowAndCloseInterstitial(int& ends) {
        using Network = pellimor::services::HouseAdNetwork;
        Varnek::HcAd::AppAdManager& ads = *CoreServices::instance()->adManager();
        const std::string unit = Varnek::HcAd::SecretConfig().maxInterstitialAdUnitId();
        ASSERT_TRUE(app->RunUntil(
            [&] {
                return network->unitState(Network::AdType::Interstitial, unit) == Network::UnitState::Ready;
            },
            5.f));
        ads.SetInterstitialInterval(0.f);
        ads.ShowInterstitial([&ends] { ++ends; });
        app->Frames(2);
        EXPECT_EQ(network->currentCard(), Network::CardKind::Interstitial);
        EXPECT_EQ(ends, 0) << "before the close button";
        TapClose();
        ASSERT_TRUE(app->RunUntil([&] { return ends > 0; }, 2.f));
    }

    std::filesystem::path remoteFile, analyticsDir;
    // The services installed for the test; the earlier ones come back when the fixture goes.
    std::optional<easel::testing::ScopedCurrent<pellimor::services::RemoteConfigService>> remoteCurrent;
    std::optional<easel::testing::ScopedCurrent<pellimor::services::AnalyticsService>> analyticsCurrent;
    std::optional<easel::testing::ScopedCurrent<pellimor::services::AdMediationSdk>> adsCurrent;
    std::shared_ptr<pellimor::services::HouseAdNetwork> network;
    std::unique_ptr<TestApp> app;
    Boot* boot = nullptr;
    Varnek::HcAd::AdManager* adComponent = nullptr;
};

TEST_F(AdBootEndToEndTest, BootConsentAdsAndTheirEventsThroughTheStandIns) {
    StartApp();
    CoreServices& core = *CoreServices::instance();

    // The SDK reports that consent applies in Germany: the dialog waits for the player's accept tap.
    ASSERT_TRUE(app->RunUntil([&] { return boot->dialog.get() != nullptr; }, 5.f));
    EXPECT_TRUE(boot->consentAsked);
    app->Frames(2);
    EXPECT_FALSE(boot->done);
    AcceptConsent();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(boot->started);
    EXPECT_TRUE(core.saveData().gdprAccepted());
    EXPECT_TRUE(network->userConsent());
    // The groups came from the remote file and are kept in the record.
    ASSERT_EQ(core.saveData().testGroupCount(), 12);
    EXPECT_EQ(core.saveData().GetTestGroup(2), "Interstitial_A30-5");
    EXPECT_EQ(core.remoteConfig().usageLimitType(), 1);

    // An interstitial of the house network, closed with its close button.
    Varnek::HcAd::AppAdManager& ads = *core.adManager();
    int interstitialEnds = 0;
    ShowAndCloseInterstitial(interstitialEnds);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(interstitialEnds, 1);

    // A rewarded ad watched to its reward, then closed.
    ASSERT_TRUE(app->RunUntil([&] { return ads.RewardedReady(); }, 5.f));
    int rewards = 0;
    ads.ShowRewarded([&] { ++rewards; }, "HintReward");
    app->Frames(2);
    EXPECT_EQ(network->currentCard(), pellimor::services::HouseAdNetwork::CardKind::Rewarded);
    app->Advance(static_cast<float>(pellimor::services::HouseAdNetwork::kRewardSeconds) + 0.2f);
    TapClose();
    ASSERT_TRUE(app->RunUntil([&] { return rewards > 0; }, 2.f));
    EXPECT_EQ(rewards, 1);
    app->Frames(2);

    // events.jsonl: the twelve group properties before the app-open event, then the consent and the ads.
    const std::vector<json> lines = Lines();
    auto indexOf = [&](auto&& match) {
        return std::find_if(lines.begin(), lines.end(), match) - lines.begin();
    };
    const auto end = static_cast<std::ptrdiff_t>(lines.size());
    const auto appOpen = indexOf([](const json& l) { return l.value("event", "") == "app_open"; });
    ASSERT_LT(appOpen, end);
    for (int i = 0; i < 12; ++i) {
        const std::string name = "test_group_" + std::to_string(i);
        const auto at = indexOf([&](const json& l) { return l.value("user_property", "") == name; });
        ASSERT_LT(at, end) << name;
        EXPECT_LT(at, appOpen) << name;
    }
    const auto property =
        indexOf([](const json& l) { return l.value("user_property", "") == "test_group_2"; });
    EXPECT_EQ(lines[static_cast<std::size_t>(property)]["value"], "Interstitial_A30-5");
    auto adComplete = [&](const std::string& placement) {
        return indexOf([&](const json& l) {
            return l.value("event", "") == "ad_complete" && l["params"].value("placement", "") == placement;
        });
    };
    const auto gdpr = indexOf([](const json& l) { return l.value("event", "") == "gdpr_accept"; });
    const auto interstitial = adComplete("Interstitial");
    const auto rewarded = adComplete("HintReward");
    EXPECT_LT(appOpen, gdpr);
    EXPECT_LT(gdpr, interstitial);
    EXPECT_LT(interstitial, rewarded);
    EXPECT_LT(rewarded, end);
    EXPECT_EQ(app->log().Count(LogLevel::Error), 0);
}

// The self-contained ad component listens to the same SDK as the facade: the facade still hears that the SDK
// is ready (the boot goes on), and after the component is destroyed the facade's ads still end.
TEST_F(AdBootEndToEndTest, AnAdComponentInTheSceneNeitherHoldsUpTheBootNorTakesTheFacadesEvents) {
    StartApp(true);
    CoreServices& core = *CoreServices::instance();
    ASSERT_NE(adComponent, nullptr);
    ASSERT_TRUE(app->RunUntil([&] { return boot->dialog.get() != nullptr; }, 5.f))
        << "the SDK was never ready";
    EXPECT_TRUE(adComponent->isMaxInit());
    AcceptConsent();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(boot->started);

    easel::Destroy(&adComponent->gameObject());
    app->Frames(2);
    Varnek::HcAd::AppAdManager& ads = *core.adManager();
    int interstitialEnds = 0;
    ShowAndCloseInterstitial(interstitialEnds);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(interstitialEnds, 1);
    EXPECT_EQ(ads.adManager().State(), Varnek::AdManager::StateType::Idle);
}

}  // namespace
}  // namespace Corvane
