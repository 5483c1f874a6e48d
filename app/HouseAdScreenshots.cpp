// house_ad_screenshots: draws a house interstitial and a house rewarded ad (mid-countdown) over the sample
// scene, headless at 1080 × 1920, and writes them as PNG files into a folder (default "docs"):
//   house-ad-interstitial.png, house-ad-rewarded.png
// and with --extras also house-ad-banner.png and house-ad-debugger.png (for review; docs/ keeps the two).
// `make ad-screenshots` runs it for the pictures in docs/.
// Usage: house_ad_screenshots [FOLDER] [--extras]
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/HeadlessShots.h"
#include "app/SampleScene.h"
#include "engine/app/App.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "services/ads/HouseAdNetwork.h"

namespace {

using pellimor::app::RunFor;
using pellimor::app::SaveShot;

bool RunUntil(easel::App& app, const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !done(); ++i) app.Frame();
    return done();
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = "docs";
    bool extras = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--extras")
            extras = true;
        else
            out = argv[i];
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);

    easel::AppSettings settings = pellimor::app::ShotSettings();
    settings.region = "JP";
    easel::App app(settings, std::make_unique<easel::HeadlessPlatform>());
    app.Start(pellimor::app::BuildSampleScene);

    auto ads = std::make_shared<pellimor::services::HouseAdNetwork>(
        pellimor::services::HouseAdNetwork::Settings{0.0, 1.0, 1});
    pellimor::services::AdMediationSdk::SetCurrent(ads);
    using Unit = pellimor::services::HouseAdNetwork::UnitState;
    using Type = pellimor::services::HouseAdNetwork::AdType;
    ads->SetSdkKey("screenshots");
    ads->InitializeSdk();
    ads->LoadInterstitial("house-interstitial");
    ads->LoadRewardedAd("house-rewarded");
    RunFor(app, 1.0);  // the sample scene settles a little behind the card
    if (!RunUntil(app, [&] {
            return ads->unitState(Type::Interstitial, "house-interstitial") == Unit::Ready &&
                   ads->unitState(Type::Rewarded, "house-rewarded") == Unit::Ready;
        })) {
        std::fputs("house_ad_screenshots: the house ads did not load\n", stderr);
        return 1;
    }

    bool ok = true;
    ads->ShowInterstitial("house-interstitial");
    RunFor(app, pellimor::services::HouseAdNetwork::kCloseDelaySeconds + 0.2);  // with its close button
    ok = SaveShot(app, out / "house-ad-interstitial.png") && ok;
    if (easel::Button* close = ads->closeButton()) close->onClick.Invoke();
    app.Frame();

    ads->ShowRewardedAd("house-rewarded");
    RunFor(app, 2.3);  // mid-countdown: "Reward in 3"
    ok = SaveShot(app, out / "house-ad-rewarded.png") && ok;
    if (easel::Button* close = ads->closeButton()) close->onClick.Invoke();
    app.Frame();

    if (extras) {
        ads->CreateBanner("house-banner", pellimor::services::AdMediationSdk::BannerPosition::BottomCenter);
        ads->SetBannerBackgroundColor("house-banner", 0xFFFFFFFFu);
        ads->ShowBanner("house-banner");
        RunFor(app, 0.2);
        ok = SaveShot(app, out / "house-ad-banner.png") && ok;
        ads->ShowMediationDebugger();
        RunFor(app, 0.2);
        ok = SaveShot(app, out / "house-ad-debugger.png") && ok;
    }
    pellimor::services::AdMediationSdk::SetCurrent(nullptr);
    return ok ? 0 : 1;
}
