#pragma once
// Frame time, as game code reads it. The App advances it once per frame; headless runs use exactly 1/60 s.
#include <cstdint>

namespace easel {

class Time {
public:
    // Scaled, clamped to maximumDeltaTime.
    static float deltaTime();
    static float unscaledDeltaTime();
    // Scaled game time since start-up (sum of deltaTime).
    static float time();
    static float unscaledTime();
    // Seconds since start-up on the engine's clock (virtual in headless runs).
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static int frameCount();

    static float timeScale();
    static void setTimeScale(float scale);
    static float maximumDeltaTime();
    static void setMaximumDeltaTime(float seconds);
    // Frames per second the platform aims for; -1 is the platform default.
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);

    // Engine side: start a new frame that lasted `rawDelta` seconds of real (or virtual) time.
    static void BeginFrame(double rawDelta);
    static void Reset();

    static constexpr float kDefaultMaximumDeltaTime = 1.f / 3.f;
};

}  // namespace easel
