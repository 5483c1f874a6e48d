// The desktop backend with a real window (an X server; CI runs it under Xvfb): frames through the App, and
// SDL events pushed into its queue reaching Input, Screen and the pause notifications as the game sees them.
#include "engine/platform/DesktopPlatform.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace easel {
namespace {

std::vector<std::string>* g_pauses = nullptr;

class PauseRecorder : public Component {
public:
    void OnApplicationPause(bool paused) override {
        if (g_pauses) g_pauses->push_back(paused ? "pause" : "resume");
    }
};

class DesktopWindowTest : public ::testing::Test {
protected:
    // An X server resets when its last client leaves and refuses connections for a moment; one connection
    // held for the whole suite keeps each test's window from meeting the server mid-reset.
    static void SetUpTestSuite() {
        const char* display = std::getenv("DISPLAY");
        heldVideo_ = display && *display && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    static void TearDownTestSuite() {
        if (!heldVideo_) return;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
    }
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "no DISPLAY: window tests need an X server (run them under `xvfb-run -a`)";
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("easel-window-test-" + std::to_string(static_cast<long long>(::getpid())));
        g_pauses = &pauses;
    }
    void TearDown() override {
        app.reset();
        g_pauses = nullptr;
        SDL_ResetHint(SDL_HINT_PREFERRED_LOCALES);
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    // Opens the window and starts an App on it with a scene of one pause recorder; runs the first frame.
    void Open(DesktopPlatform::Options options = {}, std::optional<std::string> lang = std::nullopt) {
        auto created = DesktopPlatform::Create(options);
        ASSERT_TRUE(created) << "DISPLAY is set but no window opened";
        platform = created.get();
        AppSettings s;
        s.dataDir = dataDir_;
        s.inMemoryPrefs = true;
        s.useEnvironmentLocale = false;
        s.locale = std::move(lang);
        s.seed = 1;
        app = std::make_unique<App>(std::move(s), std::move(created));
        app->Start([] { CreateObject("recorder")->AddComponent<PauseRecorder>(); });
        ASSERT_TRUE(app->Frame());
    }

    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void PushButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = platform->windowId();
        e.button.which = which;
        e.button.button = button;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    void PushFinger(Uint32 type, SDL_TouchID device, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.windowID = platform->windowId();
        Push(e);
    }
    void PushWindow(Uint8 event, int data1 = 0, int data2 = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = platform->windowId();
        e.window.event = event;
        e.window.data1 = data1;
        e.window.data2 = data2;
        Push(e);
    }
    void PushKey(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = platform->windowId();
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = key;
        Push(e);
    }

    std::vector<std::string> pauses;
    std::unique_ptr<App> app;
    DesktopPlatform* platform = nullptr;  // owned by the App

private:
    static inline bool heldVideo_ = false;
    std::filesystem::path dataDir_;
};

TEST_F(DesktopWindowTest, OpensPortraitAndPublishesTheDrawableSize) {
    Open();
    EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxDesktop);
    EXPECT_EQ(platform->windowSize(), glm::ivec2(540, 960));
    EXPECT_EQ(Screen::windowWidth(), platform->drawableSize().x);
    EXPECT_EQ(Screen::windowHeight(), platform->drawableSize().y);
    // Until the game sets a resolution, it renders at the window's pixel size.
    EXPECT_EQ(Screen::width(), platform->drawableSize().x);
    EXPECT_EQ(Screen::height(), platform->drawableSize().y);
    std::vector<glm::ivec2> presented;
    platform->presentHook = [&](int w, int h) { presented.emplace_back(w, h); };
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(app->Frame());
    EXPECT_EQ(app->framesRun(), 4);
    EXPECT_EQ(presented, std::vector<glm::ivec2>(3, platform->drawableSize()));
    EXPECT_GT(Time::unscaledDeltaTime(), 0.f);
}

TEST_F(DesktopWindowTest, MouseReachesInputInRenderPixelsThroughTheLetterbox) {
    Open();
    Screen::SetResolution(540, 540, false);  // a square image: bars of 210 points above and below

    PushButton(SDL_MOUSEBUTTONDOWN, 270, 480);
    ASSERT_TRUE(app->Frame());
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_NEAR(Input::mousePosition().x, 270.5f, 1e-3f);
    EXPECT_NEAR(Input::mousePosition().y, 269.5f, 1e-3f);  // y up, from the image's bottom edge

    PushButton(SDL_MOUSEBUTTONUP, 300, 500);
    PushButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT);  // only the left button is the pointer
    ASSERT_TRUE(app->Frame());
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_NEAR(Input::mousePosition().x, 300.5f, 1e-3f);
    EXPECT_NEAR(Input::mousePosition().y, 249.5f, 1e-3f);
    ASSERT_TRUE(app->Frame());
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
}

TEST_F(DesktopWindowTest, ATouchIsReportedOnceAsATouchAndLeadsThePointer) {
    Open();
    Input::setMultiTouchEnabled(true);  // so the mouse would show as a pointer of its own
    PushFinger(SDL_FINGERDOWN, 3, 123456789, 0.5f, 0.25f);
    // What SDL would synthesise from the same contact, were its hints not set: both are ignored.
    PushButton(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    PushFinger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.9f, 0.9f);
    ASSERT_TRUE(app->Frame());
    ASSERT_EQ(Input::touchCount(), 1);
    const Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_NEAR(t.position.x, 270.f, 1e-3f);
    EXPECT_NEAR(t.position.y, 720.f, 1e-3f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));  // the first finger is the game pointer
    for (const PointerSample& p : Input::pointers()) {
        if (p.id == Input::kMousePointerId) {
            EXPECT_FALSE(p.pressed || p.held) << "the touch also came as a click";
        }
    }

    PushFinger(SDL_FINGERUP, 3, 123456789, 0.5f, 0.5f);
    ASSERT_TRUE(app->Frame());
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_NEAR(Input::GetTouch(0).position.y, 480.f, 1e-3f);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(DesktopWindowTest, TypedTextAndEditingKeysReachInput) {
    Open();
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = platform->windowId();
    SDL_strlcpy(text.text.text,
                "\xE3\x81\x82"
                "a",
                sizeof(text.text.text));  // "あa"
    Push(text);
    PushKey(SDLK_BACKSPACE);
    PushKey(SDLK_RETURN);
    PushKey(SDLK_x);  // an ordinary key arrives as text, not as a key
    ASSERT_TRUE(app->Frame());
    EXPECT_EQ(Input::inputString(),
              "\xE3\x81\x82"
              "a\b\n");
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Backspace));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
}

TEST_F(DesktopWindowTest, ResizeUpdatesScreenAndThePointerMapping) {
    Open();
    Screen::SetResolution(540, 960, false);
    SDL_SetWindowSize(SDL_GetWindowFromID(platform->windowId()), 600, 800);
    PushWindow(SDL_WINDOWEVENT_SIZE_CHANGED, 600, 800);
    // The X server applies the size asynchronously; a few frames at most.
    for (int i = 0; i < 120 && Screen::windowWidth() != 600; ++i) ASSERT_TRUE(app->Frame());
    EXPECT_EQ(platform->drawableSize(), glm::ivec2(600, 800));
    EXPECT_EQ(Screen::windowWidth(), 600);
    EXPECT_EQ(Screen::windowHeight(), 800);
    EXPECT_EQ(Screen::width(), 540);  // the render resolution the game chose stays

    // 540 x 960 shown at 450 x 800, with bars of 75 on either side.
    PushButton(SDL_MOUSEBUTTONDOWN, 75, 0);
    ASSERT_TRUE(app->Frame());
    EXPECT_NEAR(Input::mousePosition().x, 0.6f, 1e-3f);
    EXPECT_NEAR(Input::mousePosition().y, 959.4f, 1e-3f);
}

TEST_F(DesktopWindowTest, FocusAndMinimisePauseAndResumeOnce) {
    Open();
    EXPECT_EQ(pauses, std::vector<std::string>{"resume"});  // the start-up resume
    PushButton(SDL_MOUSEBUTTONDOWN, 100, 100);
    ASSERT_TRUE(app->Frame());
    ASSERT_TRUE(Input::GetMouseButton(0));

    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindow(SDL_WINDOWEVENT_MINIMIZED);
    ASSERT_TRUE(app->Frame());
    EXPECT_EQ(pauses, (std::vector<std::string>{"resume", "pause"}));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));  // a press under way ends when the window goes away

    PushWindow(SDL_WINDOWEVENT_RESTORED);
    ASSERT_TRUE(app->Frame());
    EXPECT_EQ(pauses.size(), 2u);  // shown again but still without focus
    PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_TRUE(app->Frame());
    PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_TRUE(app->Frame());
    EXPECT_EQ(pauses, (std::vector<std::string>{"resume", "pause", "resume"}));

    // Away and back between two frames: the game still hears of it.
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_TRUE(app->Frame());
    EXPECT_EQ(pauses, (std::vector<std::string>{"resume", "pause", "resume", "pause", "resume"}));
}

TEST_F(DesktopWindowTest, QuitEndsTheLoop) {
    Open();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(app->Frame());
    EXPECT_FALSE(app->Frame());
}

TEST_F(DesktopWindowTest, LocaleComesFromTheSystemUnlessTheCommandLineGaveOne) {
    SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, "zh_TW,en_US");
    Open();
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::ChineseTraditional);
    ASSERT_TRUE(Application::region());
    EXPECT_EQ(Application::region()->twoLetterISORegionName, "TW");
    app.reset();

    DesktopPlatform::Options o;
    o.localeFromSystem = false;
    o.regionFromSystem = false;
    Open(o, "ja_JP");
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Japanese);
    ASSERT_TRUE(Application::region());
    EXPECT_EQ(Application::region()->twoLetterISORegionName, "JP");
}

TEST(DesktopPlatformCreate, FailsCleanlyWithoutADisplay) {
    // An X display that cannot exist; SDL either fails, or falls back to a driver that shows nothing. Either
    // way Create reports it on one error line and returns nothing, so main() can run headless.
    const char* before = std::getenv("DISPLAY");
    const std::string saved = before ? before : "";
    ::setenv("DISPLAY", ":65533", 1);
    for (const char* drivers : {"x11", "x11,offscreen"}) {
        SCOPED_TRACE(drivers);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers);
        LogCapture log;
        EXPECT_EQ(DesktopPlatform::Create(), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error, "Desktop window unavailable: no display"), 1);
        EXPECT_EQ(log.lines().size(), 1u);
    }
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (before)
        ::setenv("DISPLAY", saved.c_str(), 1);
    else
        ::unsetenv("DISPLAY");
}

}  // namespace
}  // namespace easel
