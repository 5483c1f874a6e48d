#include "app/WebServices.h"

#include <emscripten/emscripten.h>

#include <memory>
#include <string_view>
#include <utility>

#include "services/analytics/DesktopAnalytics.h"
#include "services/haptics/DesktopHaptics.h"

namespace pellimor::app {
namespace {

using services::Haptics;

// The page's side (web/pre.js keeps the lines: Module.pellimorEvent). JavaScript bodies: the formatter would
// take them for C++.
// clang-format off
EM_JS(void, PageEventLine, (const char* line, int length), {
  var text = UTF8ToString(line, length);
  if (Module["pellimorEvent"]) Module["pellimorEvent"](text); else console.log(text);
});
EM_JS(int, PageCanVibrate, (), {
  return typeof navigator !== "undefined" && typeof navigator.vibrate === "function" ? 1 : 0;
});
// A pattern of up to two pulses (milliseconds on, off, on; zeros dropped). 1 when the browser took it. Before
// the player has touched the page the browser refuses it (with a console line each time): not asked then.
EM_JS(int, PageVibrate, (int on, int off, int again), {
  if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return 0;
  var pattern = again > 0 ? [on, off, again] : [on];
  try { return navigator.vibrate(pattern) ? 1 : 0; } catch (e) { return 0; }
});
// clang-format on

// How each kind feels on a phone's vibration motor: a tick, a knock, and two short buzzes.
struct Pattern {
    int on, off, again;
};
constexpr Pattern kLight{12, 0, 0}, kHeavy{40, 0, 0}, kFailure{45, 55, 45};

bool Vibrate(Haptics::Kind kind) {
    const Pattern& p = kind == Haptics::Kind::LightImpact   ? kLight
                       : kind == Haptics::Kind::HeavyImpact ? kHeavy
                                                            : kFailure;
    return PageVibrate(p.on, p.off, p.again) != 0;
}

}  // namespace

void InstallWebServices() {
    services::AnalyticsService::SetCurrent(std::make_shared<services::DesktopAnalytics>(
        [](std::string_view line) { PageEventLine(line.data(), static_cast<int>(line.size())); }));
    const bool canVibrate = PageCanVibrate() != 0;
    services::DesktopHaptics::Options haptics;
    haptics.reportsSupport = canVibrate;
    if (canVibrate) haptics.player = Vibrate;
    Haptics::SetCurrent(std::make_shared<services::DesktopHaptics>(std::move(haptics)));
}

}  // namespace pellimor::app
