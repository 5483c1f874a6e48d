#pragma once
// Tests: the main scene played through injected pointer events. PlayTestScene is the fixture base: the app
// and its framework manager, the stand-in services of a run and the test records it may play, the current
// set's masks and rollers by number, their screen points, taps at them, the roll up the screen and a whole
// stroke. DesktopStandIns swaps the desktop remote configuration (a file of test groups) and analytics
// (events.jsonl in a folder of its own) in for a test and back out.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/storage/Files.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/GameStartup.h"
#include "game/core/CoreServices.h"
#include "game/core/Manager.h"
#include "game/puzzle/Level.h"
#include "game/puzzle/LevelInfoData.h"
#include "game/puzzle/LevelTestScene.h"
#include "game/puzzle/Mask.h"
#include "game/puzzle/MaskRollerManager.h"
#include "game/puzzle/PaintRoller.h"
#include "game/scene/MainScene.h"
#include "services/ads/AdMediationSdk.h"
#include "services/ads/HouseAdNetwork.h"
#include "services/analytics/DesktopAnalytics.h"
#include "services/remoteconfig/DesktopRemoteConfig.h"

namespace Corvane::testing {

// The desktop remote configuration and analytics in place of the current ones, in temporary files named
// after `name` and the process.
class DesktopStandIns {
public:
    // The remote configuration hands out `groups` (a JSON object of "TestGroupN" → option).
    void UseRemoteConfig(const std::string& name, const std::string& groups) {
        remoteFile = std::filesystem::temp_directory_path() / (name + "-remote-" + Tag() + ".json");
        ASSERT_FALSE(easel::Files::WriteAll(remoteFile, groups));
        previousRemote = pellimor::services::RemoteConfigService::SetCurrent(
            std::make_shared<pellimor::services::DesktopRemoteConfig>(remoteFile));
    }
    // Analytics into a fresh events.jsonl.
    void UseAnalytics(const std::string& name) {
        analyticsDir = std::filesystem::temp_directory_path() / (name + "-analytics-" + Tag());
        std::filesystem::remove_all(analyticsDir);
        previousAnalytics = pellimor::services::AnalyticsService::SetCurrent(
            std::make_shared<pellimor::services::DesktopAnalytics>(analyticsDir / "events.jsonl"));
    }
    // The earlier services back; the files go.
    void Restore() {
        pellimor::services::AnalyticsService::SetCurrent(previousAnalytics);
        pellimor::services::RemoteConfigService::SetCurrent(previousRemote);
        std::filesystem::remove(remoteFile);
        std::filesystem::remove_all(analyticsDir);
    }

    // The "level_end" lines written so far, oldest first.
    std::vector<nlohmann::json> LevelEndLines() const { return EventLines("level_end"); }
    // The lines of one event written so far, oldest first.
    std::vector<nlohmann::json> EventLines(const std::string& event) const {
        std::vector<nlohmann::json> lines;
        const auto read = easel::Files::ReadAll(analyticsDir / "events.jsonl");
        if (!read) return lines;
        const std::string& text = read.value();
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = text.find('\n', start);
            const nlohmann::json line = nlohmann::json::parse(text.substr(start, end - start));
            if (line.value("event", "") == event) lines.push_back(line);
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return lines;
    }

private:
    static std::string Tag() { return std::to_string(::getpid()); }

    std::filesystem::path remoteFile, analyticsDir;
    std::shared_ptr<pellimor::services::RemoteConfigService> previousRemote;
    std::shared_ptr<pellimor::services::AnalyticsService> previousAnalytics;
};

class PlayTestScene : public ::testing::Test {
protected:
    using State = Quenfold::Kestrum::Manager::State;

    // For TestApp::Options::buildScene: the main scene, and its manager.
    void BuildMainScene() {
        MainScene::Build();
        manager = easel::FindObjectOfType<Manager>();
    }
    // Runs the app until the first level is in play (it slides in first).
    bool RunUntilPlay() {
        return app->RunUntil([&] { return manager->state() == State::Game; }, 5.f);
    }
    // The services go before the app's data folder.
    void CloseApp() {
        CoreServices::ResetForTests();
        app.reset();
    }
    // Before the app: fresh services and the game's registrations, the remote configuration handing out
    // `groups` (a JSON object of "TestGroupN" → option) and analytics in a fresh file, both named after
    // `name`, and the house ad network of `ads` as the current ads.
    void StartStandIns(const std::string& name, const std::string& groups,
                       const pellimor::services::HouseAdNetwork::Settings& ads) {
        CoreServices::ResetForTests();
        easel::StartupHooks::Clear();
        RegisterGame();
        ASSERT_NO_FATAL_FAILURE(services.UseRemoteConfig(name, groups));
        services.UseAnalytics(name);
        network = std::make_shared<pellimor::services::HouseAdNetwork>(ads);
        previousAds = pellimor::services::AdMediationSdk::SetCurrent(network);
    }
    // The app closed, the stand-ins of StartStandIns back out, the registrations cleared.
    void StopStandIns() {
        CloseApp();
        services.Restore();
        pellimor::services::AdMediationSdk::SetCurrent(previousAds);
        easel::StartupHooks::Clear();
        easel::Templates::Clear();
    }
    // In the scene's build: every level's record becomes a test record of `layers` layers under its name.
    void UseTestRecords(int layers) {
        auto records = std::make_shared<LevelInfoData>(*manager->_levelInfoData);
        for (auto& record : records->levelInfos)
            if (record) record = TestRecord(record->Name, layers);
        manager->_levelInfoData = records;
    }

    Level& level() const { return *manager->level(); }
    MaskRollerManager& set() const { return *level().CurrentSet(); }
    Mask* MaskNumbered(int k) const {
        for (const auto& mask : set()._masks)
            if (mask && mask->GetMaskNum() == k) return mask.get();
        return nullptr;
    }
    PaintRoller* RollerNumbered(int k) const {
        for (const auto& roller : set()._paintRollers)
            if (roller && roller->GetRollerNum() == k) return roller.get();
        return nullptr;
    }
    static glm::vec2 ScreenOf(glm::vec3 world) {
        return glm::vec2(easel::Camera::main()->WorldToScreenPoint(world));
    }
    void TapOn(const easel::Component& target) { app->Tap(ScreenOf(target.transform().position())); }
    void TapMask(int k) { TapOn(*MaskNumbered(k)); }
    void TapRoller(int k) { TapOn(*RollerNumbered(k)); }
    // On the default 1080 x 1920 screen: up by almost half its height, past the stroke's end.
    void Roll() { app->Drag({540.f, 500.f}, {540.f, 1400.f}, 20); }
    // One stroke: the mask, the roller, the roll (then the peel and the masks' return play out).
    void Stroke(int mask, int roller) {
        TapMask(mask);
        app->Advance(0.4f);
        TapRoller(roller);
        app->Advance(0.4f);
        Roll();
    }

    // A tap at the centre of a UI element of an overlay canvas (its world corners are screen points),
    // through the event system.
    void TapUi(const easel::Component& element) {
        ASSERT_TRUE(element.gameObject().activeInHierarchy()) << element.gameObject().name();
        const easel::RectTransform* rect = element.gameObject().rectTransform();
        ASSERT_NE(rect, nullptr);
        const auto corners = rect->GetWorldCorners();
        const glm::vec2 centre =
            easel::RectTransformUtility::WorldToScreenPoint(nullptr, (corners[0] + corners[2]) * 0.5f);
        ASSERT_TRUE(easel::RectTransformUtility::RectangleContainsScreenPoint(*rect, centre));
        app->Tap(centre);
    }
    // Waits for the house network's rewarded card, watches it to its reward and closes it.
    void WatchRewardedAd(pellimor::services::HouseAdNetwork& network) {
        using Card = pellimor::services::HouseAdNetwork::CardKind;
        ASSERT_TRUE(app->RunUntil([&] { return network.currentCard() == Card::Rewarded; }, 2.f));
        app->Advance(static_cast<float>(pellimor::services::HouseAdNetwork::kRewardSeconds) + 0.2f);
        ASSERT_TRUE(app->RunUntil([&] { return network.closeButton() != nullptr; }, 3.f));
        TapUi(*network.closeButton());
        app->Frames(2);
    }

    DesktopStandIns services;
    std::shared_ptr<pellimor::services::HouseAdNetwork> network;
    std::shared_ptr<pellimor::services::AdMediationSdk> previousAds;
    std::unique_ptr<easel::testing::TestApp> app;
    Manager* manager = nullptr;
};

}  // namespace Corvane::testing
