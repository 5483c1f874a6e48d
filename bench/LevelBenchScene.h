// The harness the level benchmarks share: the game scene run headless through TestApp at the phone's render
// resolution, the manager's level loop steps reached as its own code reaches them, and the bundle's 4-layer
// levels picked from the records.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Templates.h"
#include "engine/render/Graphics.h"
#include "engine/testing/TestApp.h"
#include "game/core/CoreServices.h"
#include "game/core/LevelBundle.h"
#include "game/core/Manager.h"
#include "game/puzzle/Level.h"
#include "game/puzzle/LevelInfoData.h"
#include "game/scene/MainScene.h"
#include "game/scene/SoundManagerTemplate.h"
#include "services/ads/HouseAdNetwork.h"
#include "services/remoteconfig/DesktopRemoteConfig.h"

namespace levelbench {

using Clock = std::chrono::steady_clock;

inline constexpr int kWidth = 1080, kHeight = 1920;

inline double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The game manager's level loop steps, reached as the manager's own code reaches them.
struct ManagerAccess : Corvane::Manager {
    static void CallPrepare(Corvane::Manager& manager) {
        void (Corvane::Manager::*prepare)() = &ManagerAccess::Prepare;
        (manager.*prepare)();
    }
    static void CallGameStart(Corvane::Manager& manager) {
        void (Corvane::Manager::*start)() = &ManagerAccess::GameStart;
        (manager.*start)();
    }
    static const std::optional<Corvane::LevelBundle>& Bundle(const Corvane::Manager& manager) {
        std::optional<Corvane::LevelBundle> Quenfold::Kestrum::Manager::*bundle =
            &ManagerAccess::_levelBundle;
        return manager.*bundle;
    }
};

// Builds the game scene as the app does.
inline void BuildGameScene() {
    Corvane::RegisterSoundManagerTemplate();
    Corvane::CoreServices::BeforeSceneLoad();
    Corvane::MainScene::Build();
}

// A scene run headless through the real frame; with the game scene, its manager and its level steps.
class LevelBenchScene {
public:
    // `run`: run the first second of frames (the game scene's saved level is built and slides in); otherwise
    // the scene is built and no frame has run yet, so nothing of a level is built.
    explicit LevelBenchScene(std::function<void()> buildScene = BuildGameScene, bool run = true) {
        Corvane::CoreServices::ResetForTests();
        // The stand-ins the app runs with, answering at once: the boot waits for the ad SDK (consent) and
        // the remote configuration before it builds the saved level.
        pellimor::services::RemoteConfigService::SetCurrent(
            std::make_shared<pellimor::services::DesktopRemoteConfig>(std::filesystem::path{}, 0.0));
        pellimor::services::AdMediationSdk::SetCurrent(std::make_shared<pellimor::services::HouseAdNetwork>(
            pellimor::services::HouseAdNetwork::Settings{0.0, 1.0, 1}));
        easel::testing::TestApp::Options o;
        o.width = kWidth;
        o.height = kHeight;
        o.buildScene = std::move(buildScene);
        app_ = std::make_unique<easel::testing::TestApp>(o);
        if (run) app_->Advance(1.f);
        if (easel::SceneObject* managerObject = easel::Scene::current().Find("Manager"))
            manager_ = managerObject->GetComponent<Corvane::Manager>();
    }
    ~LevelBenchScene() {
        app_.reset();
        pellimor::services::AdMediationSdk::SetCurrent(nullptr);
        pellimor::services::RemoteConfigService::SetCurrent(nullptr);
        easel::Graphics::Shutdown();
        Corvane::CoreServices::ResetForTests();
        easel::StartupHooks::Clear();
        easel::Templates::Clear();
    }
    LevelBenchScene(const LevelBenchScene&) = delete;
    LevelBenchScene& operator=(const LevelBenchScene&) = delete;

    easel::testing::TestApp& app() { return *app_; }
    Corvane::Manager* manager() { return manager_; }

    // Prepares the bundle's index-th level (from 0) and returns its layer count.
    std::size_t Prepare(int index) {
        manager_->SetCurrentLevel(index + 2);  // the index-th after the one NextLevel would add
        ManagerAccess::CallPrepare(*manager_);
        const Corvane::Level* level = manager_->level();
        return level && level->LevelInfo() ? level->LevelInfo()->maskTextures.size() : 0;
    }
    // Starts the prepared level (it slides in over the frames that follow).
    void GameStart() { ManagerAccess::CallGameStart(*manager_); }

    // The bundle indices (from 0) of the 4-layer levels, read from the bundle the manager chose and the
    // records, without building them.
    std::vector<int> FourLayerLevels() const {
        std::vector<int> found;
        const auto& bundle = ManagerAccess::Bundle(*manager_);
        if (!bundle || !manager_->_levelInfoData) return found;
        const auto& names = bundle->GetLevelNames();
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string name = names[i].substr(0, names[i].find(Corvane::LevelBundle::kBossMark));
            for (const auto& info : manager_->_levelInfoData->levelInfos)
                if (info && info->Name == name && info->maskTextures.size() == 4)
                    found.push_back(static_cast<int>(i));
        }
        return found;
    }
    // The record of the bundle's index-th level.
    std::string LevelName(int index) const {
        const auto& names = ManagerAccess::Bundle(*manager_)->GetLevelNames();
        const std::string& name = names[static_cast<std::size_t>(index)];
        return name.substr(0, name.find(Corvane::LevelBundle::kBossMark));
    }

private:
    std::unique_ptr<easel::testing::TestApp> app_;
    Corvane::Manager* manager_ = nullptr;
};

// The game scene has its manager, or an error on the benchmark.
inline bool Ready(benchmark::State& state, LevelBenchScene& scene) {
    if (!scene.manager()) {
        state.SkipWithError("the game scene has no Corvane::Manager");
        return false;
    }
    return true;
}

// As Ready, and `levels` gets the scene's 4-layer levels, of which there must be one at least.
inline bool Ready(benchmark::State& state, LevelBenchScene& scene, std::vector<int>& levels) {
    if (!Ready(state, scene)) return false;
    levels = scene.FourLayerLevels();
    if (levels.empty()) {
        state.SkipWithError("no 4-layer level in the bundle");
        return false;
    }
    return true;
}

}  // namespace levelbench
