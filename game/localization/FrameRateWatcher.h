#pragma once
// FrameRateWatcher: automatic resolution for slow devices. It smooths the frame time every frame and, on
// request, measures a number of frames; when their average rate is too low it shrinks the render
// resolution in proportion to the missing frame rate, never below a screen whose short side is the minimum
// size. The resolution is only ever lowered. The remote option autoResolutionType picks the threshold.
//
// Frames that say nothing about the device are left out of a measurement (they neither count nor add to
// the sum): frames while the app is in the background, the first frame back (its time spans the absence),
// and frames whose time is not a finite positive number.
#include <cstdint>
#include <functional>

namespace Varnek {

class FrameRateWatcher {
public:
    // The remote option autoResolutionType as it stands now.
    using AutoResolutionTypeSource = std::function<std::int32_t()>;

    // The initial size is the screen's current one; the option is read from the game's remote settings
    // (its default, 1, before they exist).
    explicit FrameRateWatcher(std::int32_t minimumResolution);
    // Tests and tools: the initial size and the option's source given.
    FrameRateWatcher(std::int32_t minimumResolution, std::int32_t width, std::int32_t height,
                     AutoResolutionTypeSource autoResolutionType);

    // Once per frame.
    void Update();
    // Starts (or restarts) a measurement of `autoExecutionFrameTimer` frames.
    void PrepareSetResolution(std::int32_t autoExecutionFrameTimer);
    // Evaluates the measurement; runs by itself when the measurement ends.
    void ExecuteSetResolution();
    // The render resolution at the minimum size, with the initial aspect ratio, at once.
    void SetMinimumResolution();
    // The render resolution back to the initial size.
    void RestoreResolution();
    // The app went to the background (true) or came back (false); the owner forwards its own notification.
    void OnApplicationPause(bool paused);

    // Smoothed unscaled frame time, seconds.
    float frameTime() const { return _frameTime; }
    // Smoothed scaled, clamped frame delta, seconds.
    float clampedFrameTime() const { return _clampedFrameTime; }
    // Frames still to measure; 0 when idle.
    std::int32_t framesToMeasure() const { return setResolutionFrameTimer; }

    static constexpr float frameTimeK = 0.05f;

private:
    bool usable() const { return originalWidth > 0 && originalHeight > 0; }
    void SetResolutionIfChanged(std::int32_t width, std::int32_t height);

    float _frameTime = 0.f;
    float _clampedFrameTime = 0.f;
    std::int32_t originalWidth = 0;
    std::int32_t originalHeight = 0;
    std::int32_t minimumSize = 0;
    float logDeltaTimeSum = 0.f;
    float deltaTimeFrames = 0.f;
    std::int32_t setResolutionFrameTimer = 0;

    AutoResolutionTypeSource _autoResolutionType;
    bool _paused = false;
    bool _skipFrame = false;  // the first frame back from the background
};

}  // namespace Varnek
