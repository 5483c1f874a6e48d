#pragma once
// Platform backend: where frames come from (the clock), where input comes from, and where a finished frame
// goes. The desktop backend (SDL2) and the headless one implement it; the App's frame loop calls it.
#include "engine/core/Application.h"

namespace easel {

class Platform {
public:
    virtual ~Platform() = default;

    virtual RuntimePlatform kind() const = 0;
    // Called by the App once it has reset the engine's state and applied its settings, before the first
    // scene: the backend publishes what it knows (window size, URL opener, system locale) from here, since
    // anything set before would have been reset.
    virtual void Attach() {}
    // Seconds since the previous frame began (headless: exactly 1/60).
    virtual double NextFrameDelta() = 0;
    // Feeds window and input events into Input and reports pause / resume through the callbacks.
    struct Events {
        bool quit = false;
        bool paused = false;   // the app went to the background this frame
        bool resumed = false;  // it came back
    };
    virtual Events PollEvents() = 0;
    // Shows the finished frame (desktop: swap buffers, wait for vsync / the target frame rate).
    virtual void Present() {}
};

// No window: a virtual clock of exactly 1/60 s a frame (tests may set another step), no events.
class HeadlessPlatform final : public Platform {
public:
    RuntimePlatform kind() const override { return RuntimePlatform::Headless; }
    double NextFrameDelta() override { return frameSeconds_; }
    Events PollEvents() override { return {}; }
    void setFrameSeconds(double seconds) { frameSeconds_ = seconds; }

private:
    double frameSeconds_ = 1.0 / 60.0;
};

}  // namespace easel
