#pragma once
// SceneShotSession: what the screenshot tools that draw the game's main scene share — the headless app of
// the shot settings in a data folder of its own, the save prepared before the scene builds, frames on the
// virtual clock and the screen written as a PNG file; everything put back when it ends.
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>
#include <utility>

#include "app/HeadlessShots.h"
#include "engine/app/App.h"
#include "engine/core/Scene.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "game/GameStartup.h"
#include "game/core/CoreServices.h"
#include "game/core/Manager.h"
#include "game/core/SaveData.h"
#include "game/scene/MainScene.h"
#include "services/ads/AdMediationSdk.h"

namespace pellimor::app {

class SceneShotSession {
public:
    // The main scene on a first run in `locale`, in `data` (emptied first): the consent already answered,
    // `prepare` given the save before the scene builds, and `ads` (when given) the current ad network for
    // the session's life.
    SceneShotSession(const std::filesystem::path& data, const char* locale,
                     const std::function<void(Corvane::SaveData&)>& prepare,
                     std::shared_ptr<pellimor::services::AdMediationSdk> ads = nullptr)
        : data_(data), ownsAds_(ads != nullptr) {
        std::error_code ec;
        std::filesystem::remove_all(data_, ec);
        UseShotRemoteOptions();
        if (ownsAds_) previousAds_ = pellimor::services::AdMediationSdk::SetCurrent(std::move(ads));
        Corvane::RegisterGame();
        easel::AppSettings settings = ShotSettings();
        settings.locale = locale;
        settings.dataDir = data_;
        app_ = std::make_unique<easel::App>(settings, std::make_unique<easel::HeadlessPlatform>());
        app_->Start([this, prepare] {
            Corvane::SaveData& save = Corvane::CoreServices::instance()->saveData();
            save.DeferGdpr();  // consent answered: no dialog
            if (prepare) prepare(save);
            Corvane::MainScene::Build();
            manager_ = easel::FindObjectOfType<Corvane::Manager>();
        });
    }
    ~SceneShotSession() {
        Corvane::CoreServices::ResetForTests();  // the services go before the app's data folder
        app_.reset();
        easel::StartupHooks::Clear();
        easel::Templates::Clear();
        if (ownsAds_) pellimor::services::AdMediationSdk::SetCurrent(previousAds_);
        std::error_code ec;
        std::filesystem::remove_all(data_, ec);
    }
    SceneShotSession(const SceneShotSession&) = delete;
    SceneShotSession& operator=(const SceneShotSession&) = delete;

    // The game manager of the scene (null until the scene is built).
    Corvane::Manager* manager() const { return manager_; }
    easel::App& app() { return *app_; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) app_->Frame();
    }
    void Advance(double seconds) {
        const double end = easel::Time::realtimeSinceStartupAsDouble() + seconds - 1e-9;
        while (easel::Time::realtimeSinceStartupAsDouble() < end) app_->Frame();
    }
    // Frames until `done` holds; false after `seconds`.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const double end = easel::Time::realtimeSinceStartupAsDouble() + seconds;
        while (!done()) {
            if (easel::Time::realtimeSinceStartupAsDouble() >= end) return false;
            app_->Frame();
        }
        return true;
    }
    bool Save(const std::filesystem::path& file) { return SaveShot(*app_, file); }

private:
    std::filesystem::path data_;
    bool ownsAds_ = false;
    std::shared_ptr<pellimor::services::AdMediationSdk> previousAds_;
    std::unique_ptr<easel::App> app_;
    Corvane::Manager* manager_ = nullptr;
};

}  // namespace pellimor::app
