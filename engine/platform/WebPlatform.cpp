#include "engine/platform/WebPlatform.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <utility>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/WebCanvasFit.h"
#include "engine/render/GLContext.h"
#include "engine/render/Graphics.h"
#include "engine/storage/DataFolder.h"

namespace easel {
namespace {

constexpr double kNominalFrameSeconds = 1.0 / 60.0;  // the first frame's delta

// The page's answers, through its script (web/pre.js sets Module.pellimorPersistent). JavaScript bodies: the
// formatter would take them for C++.
// clang-format off
EM_JS(int, PageDataPersistent, (), { return Module["pellimorPersistent"] ? 1 : 0; });
// Why the data folder stays in memory, as the page's script found it ("" when it did not say).
EM_JS(void, PageNotKeptReason, (char* buffer, int size), {
  stringToUTF8(String(Module["pellimorNotKept"] || ""), buffer, size);
});
EM_JS(void, PageOpenUrl, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });
// The browser's online state, kept current by its online and offline events from the first call on.
EM_JS(int, PageOnline, (), {
  if (Module["pellimorOnline"] === undefined) {
    Module["pellimorOnline"] = navigator.onLine !== false;
    addEventListener("online", function () { Module["pellimorOnline"] = true; });
    addEventListener("offline", function () { Module["pellimorOnline"] = false; });
  }
  return Module["pellimorOnline"] ? 1 : 0;
});
EM_JS(void, PageLanguage, (char* buffer, int size), {
  stringToUTF8((navigator.languages && navigator.languages[0]) || navigator.language || "", buffer, size);
});
// Browsers start audio only after a gesture: OpenAL's audio contexts are resumed from inside one. A browser
// that refuses (no gesture yet, sound blocked) rejects the promise: no error, the next gesture tries again.
EM_JS(void, PageResumeAudio, (), {
  if (typeof AL == "undefined" || !AL.contexts) return;
  for (var id in AL.contexts) {
    var ctx = AL.contexts[id] && AL.contexts[id].audioCtx;
    if (!ctx || ctx.state == "running" || ctx.state == "closed") continue;
    try {
      var resumed = ctx.resume();
      if (resumed && resumed.catch) resumed.catch(function () {});
    } catch (e) {
    }
  }
});
// A hidden page is silent: its audio contexts are suspended (a phone's browser may do so itself).
EM_JS(void, PageSuspendAudio, (), {
  if (typeof AL == "undefined" || !AL.contexts) return;
  for (var id in AL.contexts) {
    var ctx = AL.contexts[id] && AL.contexts[id].audioCtx;
    if (!ctx || ctx.state != "running") continue;
    try {
      var suspended = ctx.suspend();
      if (suspended && suspended.catch) suspended.catch(function () {});
    } catch (e) {
    }
  }
});
// clang-format on

// The canvas's context, as the renderer sees it.
class WebGLContext final : public GLContext {
public:
    explicit WebGLContext(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context) : context_(context) {}
    bool MakeCurrent() override {
        if (emscripten_webgl_get_current_context() == context_) return true;
        if (emscripten_webgl_make_context_current(context_) == EMSCRIPTEN_RESULT_SUCCESS) return true;
        Debug::LogError("WebGL: cannot make the canvas's context current");
        return false;
    }
    std::string description() const override { return "WebGL 2 canvas"; }

private:
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_;
};

WebPlatform* Self(void* userData) {
    return static_cast<WebPlatform*>(userData);
}

EM_BOOL MouseCallback(int type, const EmscriptenMouseEvent* e, void* userData) {
    Self(userData)->OnMouse(type, {static_cast<float>(e->clientX), static_cast<float>(e->clientY)},
                            e->button);
    return EM_TRUE;  // no text selection, no focus change, no synthetic clicks
}

EM_BOOL TouchCallback(int type, const EmscriptenTouchEvent* e, void* userData) {
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        Self(userData)->OnTouch(type, t.identifier,
                                {static_cast<float>(t.clientX), static_cast<float>(t.clientY)});
    }
    // No scrolling, zooming, long-press menu or mouse events made from the touch. A cancel has nothing left
    // to prevent (the browser would report the attempt as an error).
    return type == EMSCRIPTEN_EVENT_TOUCHCANCEL ? EM_FALSE : EM_TRUE;
}

EM_BOOL VisibilityCallback(int, const EmscriptenVisibilityChangeEvent* e, void* userData) {
    Self(userData)->OnVisibility(e->hidden != 0);
    return EM_FALSE;
}

// The frame function of RunFrames; it lives until the page closes.
std::function<bool()>& LoopFrame() {
    static std::function<bool()> frame;
    return frame;
}

void LoopStep() {
    if (!LoopFrame()()) emscripten_cancel_main_loop();
}

}  // namespace

std::unique_ptr<WebPlatform> WebPlatform::Create(const Options& options) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE;
    attributes.antialias = EM_FALSE;  // the scene draws offscreen and is scaled in
    attributes.premultipliedAlpha = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(options.canvas.c_str(), &attributes);
    if (context <= 0) {
        Debug::LogError(fmt::format("Web page: no WebGL 2 context on {} (error {})", options.canvas,
                                    static_cast<int>(context)));
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    DataFolder::SetRoot(kDataFolder);
    return std::unique_ptr<WebPlatform>(new WebPlatform(options, static_cast<int>(context)));
}

WebPlatform::WebPlatform(Options options, int context) : options_(std::move(options)), context_(context) {}

WebPlatform::~WebPlatform() {
    if (attached_) Listen(false);
    emscripten_webgl_destroy_context(context_);
}

bool WebPlatform::persistent() {
    return PageDataPersistent() != 0;
}

void WebPlatform::Attach() {
    if (attached_) return;
    attached_ = true;
    Application::setPlatform(RuntimePlatform::WebGL);
    Application::SetUrlOpener([](const std::string& url) { PageOpenUrl(url.c_str()); });
    ApplySystemLocale();
    ApplyReachability();
    cssSize_ = drawableSize_ = glm::ivec2(0);
    RefreshSize();
    if (!persistent()) {
        // The one warning of a page without storage (the page itself shows its notice).
        char why[160] = {};
        PageNotKeptReason(why, static_cast<int>(sizeof why));
        const std::string reason = why[0] ? fmt::format(" ({})", why) : std::string();
        Debug::LogWarning(fmt::format(
            "Web page: IndexedDB is unavailable{}; progress is not kept after the page closes", reason));
    }

    Listen(true);
    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS && visibility.hidden)
        pause_.Minimised();
    const auto& region = Application::region();
    Debug::Log(fmt::format(
        "Web page: language {}, region {}, {}", Application::LanguageName(Application::systemLanguage()),
        region ? region->twoLetterISORegionName : std::string("unknown"),
        Application::internetReachability() == NetworkReachability::NotReachable ? "offline" : "online"));
    Debug::Log(fmt::format("Web page: canvas {}x{} CSS pixels, {}x{} pixels, data folder {}{}", cssSize_.x,
                           cssSize_.y, drawableSize_.x, drawableSize_.y, kDataFolder,
                           persistent() ? " (IndexedDB)" : " (memory only)"));
}

void WebPlatform::Listen(bool on) {
    // The press starts on the canvas; moves and the release are followed over the whole page, so a drag
    // that leaves the canvas still ends.
    const char* canvas = options_.canvas.c_str();
    const char* page = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
    void* self = on ? this : nullptr;
    emscripten_set_mousedown_callback(canvas, self, EM_FALSE, on ? MouseCallback : nullptr);
    emscripten_set_mousemove_callback(page, self, EM_FALSE, on ? MouseCallback : nullptr);
    emscripten_set_mouseup_callback(page, self, EM_FALSE, on ? MouseCallback : nullptr);
    emscripten_set_touchstart_callback(canvas, self, EM_FALSE, on ? TouchCallback : nullptr);
    emscripten_set_touchmove_callback(canvas, self, EM_FALSE, on ? TouchCallback : nullptr);
    emscripten_set_touchend_callback(canvas, self, EM_FALSE, on ? TouchCallback : nullptr);
    emscripten_set_touchcancel_callback(canvas, self, EM_FALSE, on ? TouchCallback : nullptr);
    emscripten_set_visibilitychange_callback(self, EM_FALSE, on ? VisibilityCallback : nullptr);
}

void WebPlatform::ApplySystemLocale() const {
    if (!options_.localeFromSystem && !options_.regionFromSystem) return;
    char buffer[64] = {};
    PageLanguage(buffer, static_cast<int>(sizeof buffer));
    std::string tag(buffer);  // "ja-JP", "zh-Hant-TW", "en"
    if (tag.empty()) return;
    if (options_.localeFromSystem) Application::SetLocale(tag);
    if (options_.regionFromSystem) {
        // The region is the last part of two letters ("zh-Hant-TW" → TW).
        const std::size_t dash = tag.find_last_of('-');
        if (dash != std::string::npos && tag.size() - dash - 1 == 2)
            Application::SetRegion(tag.substr(dash + 1));
    }
}

void WebPlatform::ApplyReachability() {
    if (!options_.reachabilityFromSystem) return;
    const int online = PageOnline();
    if (online == online_) return;
    const bool first = online_ < 0;
    online_ = online;
    Application::setInternetReachability(online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                : NetworkReachability::NotReachable);
    if (!first) Debug::Log(online ? "Web page: online" : "Web page: offline");
}

double WebPlatform::NextFrameDelta() {
    Attach();
    const double now = emscripten_get_now();
    const double delta = lastNow_ < 0 ? kNominalFrameSeconds : (now - lastNow_) / 1000.0;
    lastNow_ = now;
    return delta;
}

Platform::Events WebPlatform::PollEvents() {
    Attach();
    RefreshSize();        // resizes and rotations, and a move to a screen of another pixel ratio
    ApplyReachability();  // an online or offline event since the last frame applies from this one on
    const PauseTracker::Change change = pause_.TakeChange();
    Events events;
    events.paused = change.paused;
    events.resumed = change.resumed;
    return events;
}

void WebPlatform::RefreshSize() {
    double cssW = 0, cssH = 0;
    if (emscripten_get_element_css_size(options_.canvas.c_str(), &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS)
        return;
    const glm::ivec2 pixels = WebCanvasPixels({cssW, cssH}, emscripten_get_device_pixel_ratio());
    if (pixels.x <= 0 || pixels.y <= 0) return;  // hidden or not laid out yet: keep the last size
    const glm::ivec2 css{static_cast<int>(cssW), static_cast<int>(cssH)};
    if (css == cssSize_ && pixels == drawableSize_) return;
    cssSize_ = css;
    drawableSize_ = pixels;
    emscripten_set_canvas_element_size(options_.canvas.c_str(), pixels.x, pixels.y);
    if (!attached_) return;
    Screen::SetWindowSize(pixels.x, pixels.y);
    Screen::setDpi(96.f * static_cast<float>(pixels.x) / static_cast<float>(css.x));
}

glm::vec2 WebPlatform::RenderPoint(glm::vec2 cssPoint) const {
    // Event positions are whole CSS pixels; the position is the middle of that pixel.
    return WindowToRenderPoint(cssPoint + glm::vec2(0.5f), cssSize_, drawableSize_,
                               {Screen::width(), Screen::height()});
}

void WebPlatform::OnMouse(int type, glm::vec2 cssPoint, int button) {
    const glm::vec2 p = RenderPoint(cssPoint);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            lastMouse_ = p;
            Input::PointerMove(p);
            break;
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (button != 0 || mouseHeld_) break;
            ResumeAudio();
            mouseHeld_ = true;
            lastMouse_ = p;
            Input::PointerDown(p);
            break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (button != 0 || !mouseHeld_) break;
            ResumeAudio();
            mouseHeld_ = false;
            lastMouse_ = p;
            Input::PointerUp(p);
            break;
        default:
            break;
    }
}

void WebPlatform::OnTouch(int type, long identifier, glm::vec2 cssPoint) {
    const TouchIdMap::Key key{0, static_cast<std::int64_t>(identifier)};
    const glm::vec2 p = RenderPoint(cssPoint);
    switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
            Input::TouchBegan(fingers_.Acquire(key, p), p);
            break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE:
            if (const auto id = fingers_.Move(key, p)) Input::TouchMoved(*id, p);
            break;
        case EMSCRIPTEN_EVENT_TOUCHEND:
            ResumeAudio();  // a touch's end counts as the gesture that may start audio
            if (const auto id = fingers_.Release(key)) Input::TouchEnded(*id, p);
            break;
        case EMSCRIPTEN_EVENT_TOUCHCANCEL:
            // The browser took the touch over (a system gesture, an alert): it ends without a release.
            if (const auto id = fingers_.Release(key)) Input::TouchCanceled(*id, p);
            break;
        default:
            break;
    }
}

void WebPlatform::OnVisibility(bool hidden) {
    if (hidden) {
        pause_.Minimised();
        CancelContacts();
        PageSuspendAudio();
    } else {
        pause_.Restored();
        ResumeAudio();  // where the browser allows it without a gesture; else the next gesture does
    }
}

void WebPlatform::CancelContacts() {
    // A hidden page gets no more releases: end every press here, so nothing stays down while it is away.
    if (mouseHeld_) {
        mouseHeld_ = false;
        Input::PointerUp(lastMouse_);
    }
    for (const TouchIdMap::Contact& c : fingers_.ReleaseAll()) Input::TouchCanceled(c.id, c.position);
}

void WebPlatform::ResumeAudio() {
    // Asked on every gesture, not only until the first success: the browser may stop the audio at any time
    // (a hidden page, a phone call) and starts it again only from inside a gesture.
    PageResumeAudio();
}

void WebPlatform::Present() {
    if (presentHook_) presentHook_(drawableSize_.x, drawableSize_.y);
}

void WebPlatform::ConnectRenderer() {
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = context_;
    Graphics::SetContextFactory([context] { return std::make_unique<WebGLContext>(context); });
    Graphics::setDrawMode(Graphics::DrawMode::EveryFrame);
    presentHook_ = [](int w, int h) { Graphics::Present(w, h); };
}

void WebPlatform::RunFrames(std::function<bool()> frame) {
    LoopFrame() = std::move(frame);
    // 0 frames a second: the browser's animation frame paces the loop. No simulated infinite loop: its
    // unwinding would run the destructors of the caller's stack under WebAssembly exceptions.
    emscripten_set_main_loop(LoopStep, 0, 0);
}

}  // namespace easel
