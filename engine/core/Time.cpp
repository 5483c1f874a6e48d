/*
 * Holds the frame clock in one global state that BeginFrame advances and the getters read. Totals
 * are summed in double and narrowed to float only on reading, so small deltas are not lost as the
 * totals grow.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace easel {
namespace {

struct TimeState {
    double delta = 0, unscaledDelta = 0, time = 0, unscaledTime = 0, realtime = 0;
    int frameCount = 0;
    float timeScale = 1.f;
    float maximumDeltaTime = Time::kDefaultMaximumDeltaTime;
    int targetFrameRate = -1;
};

TimeState g;

}  // namespace

float Time::deltaTime() {
    return static_cast<float>(g.delta);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(g.unscaledDelta);
}
float Time::time() {
    return static_cast<float>(g.time);
}
float Time::unscaledTime() {
    return static_cast<float>(g.unscaledTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(g.realtime);
}
double Time::realtimeSinceStartupAsDouble() {
    return g.realtime;
}
int Time::frameCount() {
    return g.frameCount;
}
float Time::timeScale() {
    return g.timeScale;
}
void Time::setTimeScale(float scale) {
    // Negative scales stop time instead of reversing it; NaN or infinity falls back to normal
    // speed.
    g.timeScale = std::isfinite(scale) ? std::max(0.f, scale) : 1.f;
}
float Time::maximumDeltaTime() {
    return g.maximumDeltaTime;
}
void Time::setMaximumDeltaTime(float seconds) {
    if (std::isfinite(seconds) && seconds > 0.f) g.maximumDeltaTime = seconds;
}
int Time::targetFrameRate() {
    return g.targetFrameRate;
}
void Time::setTargetFrameRate(int fps) {
    g.targetFrameRate = fps;
}

// With the default limit and a scale of 0.5, a raw delta of 1 adds 1 to realtime, 1/3 to unscaled
// time and 1/6 to scaled time.
void Time::BeginFrame(double rawDelta) {
    // One NaN added to the running totals would stay there until Reset.
    if (!std::isfinite(rawDelta) || rawDelta < 0) rawDelta = 0;
    g.realtime += rawDelta;
    g.unscaledDelta = std::min(rawDelta, static_cast<double>(g.maximumDeltaTime));
    g.delta = g.unscaledDelta * g.timeScale;
    g.time += g.delta;
    g.unscaledTime += g.unscaledDelta;
    ++g.frameCount;
}

void Time::Reset() {
    g = TimeState{};
}

}  // namespace easel
