/*
 * Runs the app in an SDL window with an OpenGL ES 3.0 context. Create opens both or returns
 * nullptr. The first NextFrameDelta or PollEvents call attaches the window to the global
 * Application and Screen; from then on PollEvents turns SDL events into Input calls and pause or
 * quit flags, and Present shows the frame and waits for the next one. ConnectRenderer lets
 * Graphics draw into the window; until then Present clears it to a plain colour. The SDL video
 * subsystem is reference counted, and the window holds one count.
 */
#include "engine/platform/DesktopPlatform.h"

#include <SDL2/SDL.h>

#include <bit>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Letterbox.h"
#include "engine/render/GLContext.h"
#include "engine/render/Graphics.h"

namespace easel {
namespace {

constexpr unsigned int kColorBufferBit = 0x00004000;  // GL_COLOR_BUFFER_BIT
constexpr float kNeutral[3] = {0.18f, 0.18f, 0.2f};   // shown until a renderer draws into the window

// Holds the SDL video subsystem for as long as a window may need it; SDL counts the inits.
struct VideoSubsystem {
    bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    ~VideoSubsystem() {
        // Create clears the flag once a window has taken the reference over; releasing it here as
        // well would drop the count twice.
        if (!ok) return;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // With argument 0 this returns the mask of all running subsystems, so SDL shuts down fully
        // only when nothing else, such as audio, still uses it.
        if (SDL_WasInit(0) == 0) SDL_Quit();
    }
};

// Needs a current GL context. SDL hands out a data pointer, and the bit cast reinterprets it as a
// function pointer of the same size.
template <class Fn>
Fn LookUpGl(const char* name) {
    return std::bit_cast<Fn>(SDL_GL_GetProcAddress(name));
}

// Video drivers that open no visible window; used only when asked for by name (SDL_VIDEODRIVER).
bool IsDisplaylessDriver(const char* name) {
    // SDL returns null when no driver runs or the hint is unset, and a string_view must not be
    // built from null. The empty name matches no driver.
    const std::string_view n = name ? name : "";
    return n == "offscreen" || n == "dummy" || n == "evdev";
}

// "C" and "POSIX" are the names of the neutral system locale and identify no language.
bool IsUsableLanguage(std::string_view language) {
    return !language.empty() && language != "C" && language != "POSIX" && language != "c" &&
           language != "posix";
}

}  // namespace

// A window owns the reference on the video subsystem that Create took for it.
void DesktopPlatform::WindowDeleter::operator()(SDL_Window* window) const {
    // The window goes first, while the video subsystem it depends on is still running.
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(0) == 0) SDL_Quit();
}

void DesktopPlatform::ContextDeleter::operator()(void* context) const {
    SDL_GL_DeleteContext(context);
}

// Each failure logs its cause and returns nullptr, and the local handles undo what was done so
// far. They are destroyed in reverse order of declaration: the context, then the window, then the
// subsystem.
std::unique_ptr<DesktopPlatform> DesktopPlatform::Create(const Options& options) {
    if (options.windowWidth <= 0 || options.windowHeight <= 0) {
        Debug::LogError(
            fmt::format("Desktop window: invalid size {}x{}", options.windowWidth, options.windowHeight));
        return nullptr;
    }
    // A touch must reach Input once, as a touch: no mouse events made from touches, no touches from the
    // mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

    VideoSubsystem video;
    if (!video.ok) {
        Debug::LogError(fmt::format("Desktop window unavailable: no display ({})", SDL_GetError()));
        return nullptr;
    }
    // The hint also reflects the SDL_VIDEODRIVER variable. With it set to "offscreen" the second
    // test fails and creation goes on; with it unset, landing on "offscreen" means that no display
    // answered.
    if (IsDisplaylessDriver(SDL_GetCurrentVideoDriver()) &&
        !IsDisplaylessDriver(SDL_GetHint(SDL_HINT_VIDEODRIVER))) {
        // SDL falls back to a driver that shows nothing when no display answers; that is headless's job.
        Debug::LogError(
            fmt::format("Desktop window unavailable: no display (only the '{}' video driver started)",
                        SDL_GetCurrentVideoDriver()));
        return nullptr;
    }
    // The attributes must be set before the window is created, because they decide the pixel
    // format it gets.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    // If this fails the handle is null and its deleter does not run, so `video` still releases the
    // subsystem.
    WindowHandle window(SDL_CreateWindow(
        options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.windowWidth,
        options.windowHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window) {
        Debug::LogError(fmt::format("Desktop window unavailable: cannot open a window ({})", SDL_GetError()));
        return nullptr;
    }
    video.ok = false;  // the window now holds the subsystem reference
    ContextHandle context(SDL_GL_CreateContext(window.get()));
    if (!context) {
        Debug::LogError(
            fmt::format("Desktop window unavailable: no OpenGL ES 3.0 context ({})", SDL_GetError()));
        return nullptr;
    }
    // Records whether vsync really took effect, since a driver may refuse it; Present paces frames
    // by this value. The swap interval belongs to the current context, which SDL_GL_CreateContext
    // has just set.
    const bool vsync = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    // Some drivers start with vsync on, so it has to be switched off explicitly.
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    return std::unique_ptr<DesktopPlatform>(
        new DesktopPlatform(options, std::move(window), std::move(context), vsync));
}

DesktopPlatform::DesktopPlatform(Options options, WindowHandle window, ContextHandle context, bool vsync)
    : options_(std::move(options)), window_(std::move(window)), context_(std::move(context)), vsync_(vsync) {
    // Create has left the new context current, which these lookups depend on.
    glClearColor_ = LookUpGl<decltype(glClearColor_)>("glClearColor");
    glClear_ = LookUpGl<decltype(glClear_)>("glClear");
    SDL_SetWindowMinimumSize(window_.get(), 90, 160);
    // The window is not attached yet, so this fills in the two sizes for the log below without
    // touching Screen.
    RefreshSize();
    const char* driver = SDL_GetCurrentVideoDriver();
    Debug::Log(fmt::format("Desktop window {}x{} points, {}x{} pixels, vsync {}, video driver {}",
                           windowSize_.x, windowSize_.y, drawableSize_.x, drawableSize_.y,
                           vsync_ ? "on" : "off", driver ? driver : "?"));
}

DesktopPlatform::~DesktopPlatform() {
    // Attach started text input, so there is nothing to stop if it never ran.
    if (attached_) SDL_StopTextInput();
    context_.reset();  // before its window
    window_.reset();
}

std::uint32_t DesktopPlatform::windowId() const {
    return SDL_GetWindowID(window_.get());
}

// Called at the top of both NextFrameDelta and PollEvents, so whichever comes first does the work.
// Global application state is left alone until then.
void DesktopPlatform::Attach() {
    if (attached_) return;
    // Must be set before RefreshSize runs below, which publishes to Screen only while attached.
    attached_ = true;
    Application::setPlatform(RuntimePlatform::LinuxDesktop);
    Application::SetUrlOpener([](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) != 0)
            Debug::LogError(fmt::format("OpenURL: cannot open '{}' ({})", url, SDL_GetError()));
    });
    ApplySystemLocale();
    // Screen was reset by the App: publish the size even though it has not changed here.
    windowSize_ = drawableSize_ = glm::ivec2(0);
    // The zeroed sizes differ from the real ones, so the check for an unchanged size cannot return
    // early.
    RefreshSize();
    // SDL sends typed text only while text input is active.
    SDL_StartTextInput();
}

// Takes the first usable entry of the user's list, which SDL orders by preference. Language "en"
// with country "GB" gives the locale "en_GB" and the region "GB"; without a country the locale is
// "en" and the region stays as it was.
void DesktopPlatform::ApplySystemLocale() const {
    if (!options_.localeFromSystem && !options_.regionFromSystem) return;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    // SDL returns null when the system does not tell; the application's own settings then stand.
    if (!locales) return;
    // The array ends with an entry whose language is null.
    for (const SDL_Locale* l = locales; l->language; ++l) {
        if (!IsUsableLanguage(l->language)) continue;
        const bool hasCountry = l->country && *l->country;
        if (options_.localeFromSystem)
            Application::SetLocale(hasCountry ? fmt::format("{}_{}", l->language, l->country) : l->language);
        if (options_.regionFromSystem && hasCountry) Application::SetRegion(l->country);
        break;
    }
    // The list and its strings belong to the caller and are freed together, so nothing may keep
    // pointers into it.
    SDL_free(locales);
}

double DesktopPlatform::NextFrameDelta() {
    Attach();
    const std::uint64_t now = SDL_GetPerformanceCounter();
    // Zero means that no frame has been timed yet, so the first one gets the nominal length.
    // Later, a counter step of 20,000,000 at 1,000,000,000 ticks per second gives 0.02 s.
    const double delta = lastCounter_ == 0 ? kNominalFrameSeconds
                                           : static_cast<double>(now - lastCounter_) /
                                                 static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    return delta;
}

Platform::Events DesktopPlatform::PollEvents() {
    Attach();
    RefreshSize();  // also catches a change of scale (moving to another screen) that sends no resize
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
    // Taken after the queue has been emptied, so a single report covers all the focus and minimise
    // events of this poll.
    const PauseTracker::Change change = pause_.TakeChange();
    Events events;
    // Not cleared here, so a quit request is reported again by later polls.
    events.quit = quitRequested_;
    events.paused = change.paused;
    events.resumed = change.resumed;
    return events;
}

void DesktopPlatform::HandleEvent(const SDL_Event& event) {
    // Input without a window (no keyboard focus yet) is ours too; another window's events are not.
    const std::uint32_t id = windowId();
    const auto mine = [id](std::uint32_t eventWindow) { return eventWindow == 0 || eventWindow == id; };
    switch (event.type) {
        case SDL_QUIT:
            quitRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            // Stricter than `mine`: a window event has to name this window.
            if (event.window.windowID == id) HandleWindowEvent(event);
            break;
        case SDL_MOUSEMOTION:
            // A mouse event made from a touch would repeat a contact that already arrives as a
            // finger event.
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mine(event.motion.windowID)) break;
            // Remembered so that CancelContacts can release the button at the place last seen.
            lastMouse_ = MousePoint(event.motion.x, event.motion.y);
            Input::PointerMove(lastMouse_);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Only the left button acts as the pointer.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                !mine(event.button.windowID))
                break;
            lastMouse_ = MousePoint(event.button.x, event.button.y);
            mouseHeld_ = event.type == SDL_MOUSEBUTTONDOWN;
            if (mouseHeld_)
                Input::PointerDown(lastMouse_);
            else
                Input::PointerUp(lastMouse_);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& f = event.tfinger;
            // The reverse case: a touch made from the mouse, which the mouse events already cover.
            if (f.touchId == SDL_MOUSE_TOUCHID || !mine(f.windowID)) break;
            // Two touch devices may use the same finger number, so the key holds both ids.
            const TouchIdMap::Key key{static_cast<std::int64_t>(f.touchId),
                                      static_cast<std::int64_t>(f.fingerId)};
            const glm::vec2 p = FingerPoint(f.x, f.y);
            if (event.type == SDL_FINGERDOWN) {
                Input::TouchBegan(fingers_.Acquire(key, p), p);
            } else if (event.type == SDL_FINGERMOTION) {
                // A finger that is not being tracked, for example after CancelContacts released
                // it, yields no id, and its movement or lift is dropped.
                if (const auto id = fingers_.Move(key, p)) Input::TouchMoved(*id, p);
            } else if (const auto id = fingers_.Release(key)) {
                Input::TouchEnded(*id, p);
            }
            break;
        }
        case SDL_TEXTINPUT:
            // Characters come from here, with keyboard layout and input method already applied;
            // the key events below serve just the control keys.
            if (mine(event.text.windowID)) Input::TextTyped(event.text.text);
            break;
        case SDL_KEYDOWN: {
            if (!mine(event.key.windowID)) break;
            const SDL_Keycode key = event.key.keysym.sym;
            // Holding Backspace keeps deleting; a held Return or Escape acts once.
            if (key == SDLK_BACKSPACE)
                Input::KeyPressed(KeyCode::Backspace);
            else if (event.key.repeat)
                break;
            else if (key == SDLK_RETURN || key == SDLK_KP_ENTER)
                Input::KeyPressed(KeyCode::Return);
            else if (key == SDLK_ESCAPE)
                Input::KeyPressed(KeyCode::Escape);
            break;
        }
        default:
            break;
    }
}

void DesktopPlatform::HandleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
        // SDL sends this for size changes made by the user and by the program alike. A display
        // change can alter the pixel scale and DPI while the size in points stays the same.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            RefreshSize();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            pause_.Minimised();
            // Minimising and losing focus often arrive as a pair; the second call then finds
            // nothing left to cancel.
            CancelContacts();
            break;
        // A minimised window can come back maximised, so both events end the minimised state.
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            pause_.Restored();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            pause_.FocusLost();
            CancelContacts();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            pause_.FocusGained();
            break;
        // SDL_QUIT follows only when the last window closes, so this event is needed if another
        // window is open.
        case SDL_WINDOWEVENT_CLOSE:
            quitRequested_ = true;
            break;
        default:
            break;
    }
}

void DesktopPlatform::CancelContacts() {
    // The release of a press that was under way may go to another window: end it here, so no pointer or
    // finger stays down while the app is away.
    if (mouseHeld_) {
        // Cleared first so that a second call does not end the same press again.
        mouseHeld_ = false;
        Input::PointerUp(lastMouse_);
    }
    for (const TouchIdMap::Contact& c : fingers_.ReleaseAll()) Input::TouchCanceled(c.id, c.position);
}

// Points are the window system's units and pixels are what GL draws; on a display with scale 2, a
// window of 540 x 960 points has 1080 x 1920 pixels. Both are compared, because either can change
// alone.
void DesktopPlatform::RefreshSize() {
    glm::ivec2 points, pixels;
    SDL_GetWindowSize(window_.get(), &points.x, &points.y);
    SDL_GL_GetDrawableSize(window_.get(), &pixels.x, &pixels.y);
    // A minimised window may report 0 x 0 on some systems; keep the last real size.
    if (points.x <= 0 || points.y <= 0 || pixels.x <= 0 || pixels.y <= 0) return;
    if (points == windowSize_ && pixels == drawableSize_) return;
    windowSize_ = points;
    drawableSize_ = pixels;
    // Before Attach the sizes are just stored, and Screen is left alone.
    if (!attached_) return;
    Screen::SetWindowSize(pixels.x, pixels.y);
    float ddpi = 0.f;
    const int display = SDL_GetWindowDisplayIndex(window_.get());
    // Without a usable DPI, 96 times the pixel scale is assumed: 1080 pixels over 540 points gives
    // 192.
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.f)
        Screen::setDpi(ddpi);
    else
        Screen::setDpi(96.f * static_cast<float>(pixels.x) / static_cast<float>(points.x));
}

glm::vec2 DesktopPlatform::MousePoint(int x, int y) const {
    // The mouse reports whole points; its position is the middle of that point.
    return WindowToRenderPoint({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}, windowSize_,
                               drawableSize_, {Screen::width(), Screen::height()});
}

glm::vec2 DesktopPlatform::FingerPoint(float normalisedX, float normalisedY) const {
    // SDL gives finger positions as fractions of the window, so 0.25 of 540 points is 135. They
    // are not whole points, so no half point is added.
    const glm::vec2 p{normalisedX * static_cast<float>(windowSize_.x),
                      normalisedY * static_cast<float>(windowSize_.y)};
    return WindowToRenderPoint(p, windowSize_, drawableSize_, {Screen::width(), Screen::height()});
}

// Returns 0 when the rate is unknown; SDL also uses 0 for an unspecified refresh rate.
int DesktopPlatform::DisplayHz() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_.get());
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

void DesktopPlatform::Present() {
    int w = 0, h = 0;
    // Read afresh, because drawableSize_ keeps the last real size while the window reports nothing
    // usable.
    SDL_GL_GetDrawableSize(window_.get(), &w, &h);
    // Set by ConnectRenderer; without it the window is cleared so that it does not show undefined
    // contents.
    if (presentHook) {
        presentHook(w, h);
    } else if (glClearColor_ && glClear_) {
        glClearColor_(kNeutral[0], kNeutral[1], kNeutral[2], 1.f);
        glClear_(kColorBufferBit);
    }
    // Swapped before the wait, so a finished frame appears at once and the pacing delay falls
    // after it.
    SDL_GL_SwapWindow(window_.get());
    // A hidden window's swap may not wait for a vblank: in the background the pacer alone holds the rate.
    pacer_.Wait(FramePacer::Interval(Time::targetFrameRate(), vsync_ && !pause_.inBackground(), DisplayHz()));
}

namespace {

// The window's GL ES context, as the renderer sees it.
class SdlGLContext final : public GLContext {
public:
    SdlGLContext(SDL_Window* window, void* context) : window_(window), context_(context) {}
    bool MakeCurrent() override {
        if (SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) == 0) return true;
        Debug::LogError(fmt::format("SDL_GL_MakeCurrent failed: {}", SDL_GetError()));
        return false;
    }
    std::string description() const override {
        const char* driver = SDL_GetCurrentVideoDriver();
        return fmt::format("SDL window ({})", driver ? driver : "?");
    }

private:
    // Both pointers are borrowed from the platform, which must outlive this object.
    SDL_Window* window_;
    void* context_;
};

}  // namespace

// The factory captures raw pointers, so the platform must still exist whenever Graphics makes or
// uses a context. From here on Present hands the drawable size to Graphics instead of clearing the
// window itself.
void DesktopPlatform::ConnectRenderer() {
    SDL_Window* window = window_.get();
    void* context = context_.get();
    Graphics::SetContextFactory(
        [window, context] { return std::make_unique<SdlGLContext>(window, context); });
    Graphics::setDrawMode(Graphics::DrawMode::EveryFrame);
    presentHook = [](int w, int h) { Graphics::Present(w, h); };
}

}  // namespace easel
