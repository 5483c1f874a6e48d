#pragma once
// The web backend (emscripten): the page's canvas with a WebGL 2 context, frames driven by the browser's
// animation frames, mouse and multi-touch input, pause and resume when the page is hidden and shown again,
// the system language from the browser, URL opening in a new tab and the data folder in IndexedDB.
//
// The canvas fills the viewport; it draws at the device pixel ratio, capped at the pixels of a 1080 × 1920
// image (WebCanvasFit.h), follows resizes and rotations, and shows the render image letterboxed as the
// desktop does. Touches never scroll, zoom or open the long-press menu (the callbacks consume them), and a
// canceled touch ends as canceled, so a drag under way makes no stroke.
//
// The page's script (web/pre.js) mounts IndexedDB at kDataFolder and loads it before main runs; it copies
// the folder back after every rename in it (each atomic save ends with one) and when the page is hidden or
// left. Nothing here blocks: every wait is a return to the browser.
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/platform/PauseTracker.h"
#include "engine/platform/Platform.h"
#include "engine/platform/TouchIdMap.h"

namespace easel {

class WebPlatform final : public Platform {
public:
    struct Options {
        std::string canvas = "#canvas";  // CSS selector of the page's canvas
        bool localeFromSystem = true;    // false when --lang was given
        bool regionFromSystem = true;    // false when --region was given
        // Reachability follows the browser (navigator.onLine, the page's online and offline events); false
        // when --offline was given.
        bool reachabilityFromSystem = true;
    };

    // The folder IndexedDB is mounted at (web/pre.js mounts the same path).
    static constexpr const char* kDataFolder = "/data";

    // Makes the WebGL 2 context on the canvas and points the data folder at kDataFolder. Without WebGL 2 logs
    // one error line and returns nullptr.
    static std::unique_ptr<WebPlatform> Create(const Options& options);
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    RuntimePlatform kind() const override { return RuntimePlatform::WebGL; }
    // Platform kind, URL opener, locale and region, canvas size; starts listening to the page's events.
    void Attach() override;
    double NextFrameDelta() override;
    Events PollEvents() override;
    // Draws the offscreen image into the canvas; the browser shows it when the animation frame returns.
    void Present() override;

    // Makes the engine's renderer draw every frame with the canvas's context.
    void ConnectRenderer();

    // Calls `frame` once per animation frame, from the browser's event loop, until it returns false; returns
    // at once. What `frame` uses must outlive the caller's stack (main returns, the page lives on).
    static void RunFrames(std::function<bool()> frame);

    // Whether the data folder outlives the page (IndexedDB loaded); without it the game plays on in memory.
    static bool persistent();

    glm::ivec2 cssSize() const { return cssSize_; }
    glm::ivec2 drawableSize() const { return drawableSize_; }

    // Called by the page's event callbacks.
    void OnMouse(int type, glm::vec2 cssPoint, int button);
    void OnTouch(int type, long identifier, glm::vec2 cssPoint);
    void OnVisibility(bool hidden);

private:
    WebPlatform(Options options, int context);

    // Starts (or stops) the page's event callbacks.
    void Listen(bool on);
    void RefreshSize();
    void ApplySystemLocale() const;
    // Publishes the browser's online state when it differs from the last one published.
    void ApplyReachability();
    void CancelContacts();
    void ResumeAudio();
    glm::vec2 RenderPoint(glm::vec2 cssPoint) const;

    Options options_;
    int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    bool attached_ = false;
    glm::ivec2 cssSize_{0};
    glm::ivec2 drawableSize_{0};
    double lastNow_ = -1.0;
    bool mouseHeld_ = false;
    glm::vec2 lastMouse_{0.f};
    int online_ = -1;  // the browser's online state last published (1, 0); -1 before the first
    TouchIdMap fingers_;
    PauseTracker pause_;
    std::function<void(int, int)> presentHook_;
};

}  // namespace easel
