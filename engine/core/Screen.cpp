/*
 * Keeps render resolution and window size as separate values in one shared static state. The first
 * accepted size from SetResolution or SetWindowSize fixes the render size; afterwards only
 * SetResolution changes it, until Reset.
 */
#include "engine/core/Screen.h"

#include <fmt/format.h>

#include "engine/core/Debug.h"

namespace easel {
namespace {

struct ScreenState {
    int width = Screen::kDefaultWidth, height = Screen::kDefaultHeight;
    int windowWidth = Screen::kDefaultWidth, windowHeight = Screen::kDefaultHeight;
    bool fullScreen = false;
    bool resolutionSet = false;
    float dpi = 96.f;
};

ScreenState g;

}  // namespace

int Screen::width() {
    return g.width;
}
int Screen::height() {
    return g.height;
}
bool Screen::fullScreen() {
    return g.fullScreen;
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    // Each side must lie in 1 to 16384. A request for 0x600 is logged and leaves the size and the
    // full-screen flag as they were.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        Debug::LogError(fmt::format("Screen.SetResolution: invalid size {}x{}; kept {}x{}", width, height,
                                    g.width, g.height));
        return;
    }
    g.width = width;
    g.height = height;
    g.fullScreen = fullScreen;
    // Keeps a window size that arrives later from replacing this choice.
    g.resolutionSet = true;
}

int Screen::windowWidth() {
    return g.windowWidth;
}
int Screen::windowHeight() {
    return g.windowHeight;
}
float Screen::dpi() {
    return g.dpi;
}
void Screen::setDpi(float dpi) {
    // Zero, negative and NaN values all fail the comparison and fall back to 96.
    g.dpi = dpi > 0.f ? dpi : 96.f;
}

void Screen::SetWindowSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    g.windowWidth = width;
    g.windowHeight = height;
    // The first window size is the render resolution; later resizes only rescale the picture.
    if (!g.resolutionSet) {
        g.width = width;
        g.height = height;
        g.resolutionSet = true;
    }
}

void Screen::Reset() {
    g = ScreenState{};
}

}  // namespace easel
