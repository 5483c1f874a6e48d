#pragma once
// The desktop backend on SDL2: a resizable, high-DPI aware window with an OpenGL ES 3.0 context, vsync when
// the driver offers it and the target frame rate otherwise, mouse, touch and keyboard input, pause and resume
// when the window is minimised, restored, or loses or regains focus, URL opening and the system locale.
//
// Pointer positions are mapped from the window into render-resolution pixels through the letterbox the
// offscreen image is shown in (Letterbox.h). The mouse feeds Input's pointer and each finger a raw touch;
// SDL is told not to turn one into the other, so a touch is never reported twice.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/platform/FramePacer.h"
#include "engine/platform/PauseTracker.h"
#include "engine/platform/Platform.h"
#include "engine/platform/TouchIdMap.h"

struct SDL_Window;
union SDL_Event;

namespace easel {

class DesktopPlatform final : public Platform {
public:
    struct Options {
        int windowWidth = 540;  // the window's inner size in points (--window WxH)
        int windowHeight = 960;
        std::string title = "Pellimor";
        bool localeFromSystem = true;  // false when --lang was given
        bool regionFromSystem = true;  // false when --region was given
        bool vsync = true;             // ask for it; the driver may refuse
    };

    // Opens the window and its context. Without a display (or without OpenGL ES 3.0) logs one error line and
    // returns nullptr, so the caller can run headless instead.
    static std::unique_ptr<DesktopPlatform> Create(const Options& options);
    static std::unique_ptr<DesktopPlatform> Create() { return Create(Options{}); }
    ~DesktopPlatform() override;
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    RuntimePlatform kind() const override { return RuntimePlatform::LinuxDesktop; }
    // Sets the platform kind, the URL opener, the locale and region (as the options allow) and the window
    // size; starts text input. Runs once; the first frame runs it if the App has not.
    void Attach() override;
    double NextFrameDelta() override;
    Events PollEvents() override;
    // Draws the frame into the window (presentHook, or a neutral clear), swaps, then waits for the target
    // frame rate when vsync does not pace the loop.
    void Present() override;

    // Set by the renderer: draws the offscreen image into the window's default framebuffer, scaled into
    // Letterbox::Fit({drawableW, drawableH}, {Screen::width(), Screen::height()}). The context is current.
    std::function<void(int drawableW, int drawableH)> presentHook;

    // Makes the engine's renderer draw every frame with this window's context and present into the window.
    void ConnectRenderer();

    bool vsync() const { return vsync_; }
    std::uint32_t windowId() const;
    glm::ivec2 windowSize() const { return windowSize_; }      // points
    glm::ivec2 drawableSize() const { return drawableSize_; }  // pixels

    static constexpr double kNominalFrameSeconds = 1.0 / 60.0;  // the first frame's delta

private:
    struct WindowDeleter {
        void operator()(SDL_Window* window) const;
    };
    struct ContextDeleter {
        void operator()(void* context) const;
    };
    using WindowHandle = std::unique_ptr<SDL_Window, WindowDeleter>;
    using ContextHandle = std::unique_ptr<void, ContextDeleter>;

    DesktopPlatform(Options options, WindowHandle window, ContextHandle context, bool vsync);

    void HandleEvent(const SDL_Event& event);
    void HandleWindowEvent(const SDL_Event& event);
    void CancelContacts();
    void RefreshSize();
    void ApplySystemLocale() const;
    glm::vec2 MousePoint(int x, int y) const;
    glm::vec2 FingerPoint(float normalisedX, float normalisedY) const;
    int DisplayHz() const;

    Options options_;
    WindowHandle window_;
    ContextHandle context_;
    bool vsync_ = false;
    bool attached_ = false;
    glm::ivec2 windowSize_{0};
    glm::ivec2 drawableSize_{0};
    std::uint64_t lastCounter_ = 0;
    bool mouseHeld_ = false;
    glm::vec2 lastMouse_{0.f};
    TouchIdMap fingers_;
    PauseTracker pause_;
    FramePacer pacer_;
    bool quitRequested_ = false;
    // The entry points for the fallback clear, looked up through SDL so the backend needs no GL library.
    void (*glClearColor_)(float, float, float, float) = nullptr;
    void (*glClear_)(unsigned int) = nullptr;
};

}  // namespace easel
