#include "game/localization/FrameRateWatcher.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/text/FormatFloat.h"
#include "game/analytics/RemoteConfig.h"
#include "game/core/CoreServices.h"

namespace Varnek {

using easel::Debug;

namespace {

constexpr float kTargetFrameRate = 60.f;

// The option as the game's remote settings hold it; their default before they exist.
std::int32_t AutoResolutionTypeFromRemoteConfig() {
    Corvane::CoreServices* core = Corvane::CoreServices::instance();
    return core ? core->remoteConfig().autoResolutionType() : 1;
}

// One step of the moving average, weighted by the frame's length: e^-k per 1/60 s.
float Smooth(float average, float sample) {
    return sample + (average - sample) * std::exp(-FrameRateWatcher::frameTimeK * kTargetFrameRate * sample);
}

}  // namespace

FrameRateWatcher::FrameRateWatcher(std::int32_t minimumResolution)
    : FrameRateWatcher(minimumResolution, easel::Screen::width(), easel::Screen::height(),
                       AutoResolutionTypeFromRemoteConfig) {}

FrameRateWatcher::FrameRateWatcher(std::int32_t minimumResolution, std::int32_t width, std::int32_t height,
                                   AutoResolutionTypeSource autoResolutionType)
    : originalWidth(width),
      originalHeight(height),
      minimumSize(minimumResolution),
      _autoResolutionType(std::move(autoResolutionType)) {
    // The minimum-size bound divides by the initial short side.
    if (!usable())
        Debug::LogErrorf(
            "FrameRateWatcher: initial screen size {}x{} has no area; automatic resolution is off", width,
            height);
}

void FrameRateWatcher::Update() {
    const float dt = easel::Time::unscaledDeltaTime();
    const float d = easel::Time::deltaTime();
    // A negative or non-finite time would poison the averages for good.
    if (std::isfinite(dt) && dt >= 0.f) _frameTime = Smooth(_frameTime, dt);
    if (std::isfinite(d) && d >= 0.f) _clampedFrameTime = Smooth(_clampedFrameTime, d);

    // A hidden app is no slow device; ln of a zero, negative or non-finite time is no measurement.
    const bool away = _paused || std::exchange(_skipFrame, false);
    if (setResolutionFrameTimer <= 0 || away || !std::isfinite(dt) || dt <= 0.f) return;
    logDeltaTimeSum += std::log(dt);
    deltaTimeFrames += 1.f;
    if (--setResolutionFrameTimer == 0) ExecuteSetResolution();
}

void FrameRateWatcher::PrepareSetResolution(std::int32_t autoExecutionFrameTimer) {
    if (!usable()) return;
    Debug::Log(fmt::format("PrepareSetResolution: {}", autoExecutionFrameTimer));
    logDeltaTimeSum = 0.f;
    deltaTimeFrames = 0.f;
    setResolutionFrameTimer = autoExecutionFrameTimer;
}

void FrameRateWatcher::ExecuteSetResolution() {
    const float frames = deltaTimeFrames;
    if (frames < 20.f) {
        Debug::Log("ExecuteSetResolution Exit F=" + easel::text::FormatFloat(frames));
        return;
    }
    const float avgDt = std::exp(logDeltaTimeSum / frames);
    Debug::Log(
        fmt::format("ExecuteSetResolution: avgDt={:.3f} frames={}", avgDt, easel::text::FormatFloat(frames)));

    float threshold = 40.f;
    const std::int32_t type = _autoResolutionType ? _autoResolutionType() : 1;
    if (type == 2) {
        threshold = 25.f;
    } else if (type != 1) {
        Debug::LogError("自動解像度設定の初期値設定ミス");
    }

    if (avgDt >= 1.f / threshold && usable()) {
        const std::int64_t width = easel::Screen::width();
        const std::int64_t height = easel::Screen::height();
        // Pixels of a screen with the initial aspect ratio whose short side is the minimum size, rounded up.
        const std::int64_t longSide = std::max(originalWidth, originalHeight);
        const std::int64_t shortSide = std::min(originalWidth, originalHeight);
        const std::int64_t minimumArea = (longSide * minimumSize * minimumSize + shortSide - 1) / shortSide;
        const double scale = std::max(static_cast<double>(1.f / kTargetFrameRate) / avgDt,
                                      static_cast<double>(minimumArea) / static_cast<double>(width * height));
        if (scale < 1.0) {
            const double side = std::sqrt(scale);
            SetResolutionIfChanged(static_cast<std::int32_t>(std::ceil(side * static_cast<double>(width))),
                                   static_cast<std::int32_t>(std::ceil(side * static_cast<double>(height))));
        }
    }
    logDeltaTimeSum = 0.f;
    deltaTimeFrames = 0.f;
    setResolutionFrameTimer = 0;
}

void FrameRateWatcher::SetResolutionIfChanged(std::int32_t width, std::int32_t height) {
    // Rounding up can give back the current size, when it is a hair above the minimum-size bound.
    if (width == easel::Screen::width() && height == easel::Screen::height()) return;
    Debug::Log(
        fmt::format("\t{}x{} -> {}x{}", easel::Screen::width(), easel::Screen::height(), width, height));
    easel::Screen::SetResolution(width, height, true);
}

void FrameRateWatcher::SetMinimumResolution() {
    if (!usable()) return;
    if (originalWidth < originalHeight) {
        easel::Screen::SetResolution(minimumSize, originalHeight * minimumSize / originalWidth, true);
    } else {
        easel::Screen::SetResolution(originalWidth * minimumSize / originalHeight, minimumSize, true);
    }
}

void FrameRateWatcher::RestoreResolution() {
    if (!usable()) return;
    easel::Screen::SetResolution(originalWidth, originalHeight, true);
}

void FrameRateWatcher::OnApplicationPause(bool paused) {
    // The start-up resume comes without a pause before it: its frame is an ordinary one.
    if (!paused && _paused) _skipFrame = true;
    _paused = paused;
}

}  // namespace Varnek
