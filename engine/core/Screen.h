#pragma once
// Screen: the render resolution (the pixels the game draws and reads pointers in) and the window size.
// SetResolution changes the offscreen buffer the scene renders into; the platform scales it to the window.
namespace easel {

class Screen {
public:
    static int width();
    static int height();
    static bool fullScreen();
    static void SetResolution(int width, int height, bool fullScreen);

    // The window's size in its own pixels (equal to the render resolution when headless).
    static int windowWidth();
    static int windowHeight();
    static float dpi();

    // Platform side: the window was created or resized. The first call also sets the render resolution.
    static void SetWindowSize(int width, int height);
    static void setDpi(float dpi);
    static void Reset();

    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;
};

}  // namespace easel
