/*
 * Turns game events into a name or event type with an ordered parameter list and hands them to the
 * FirebaseWrapper. A level time is converted once, so the event and the log line carry the same
 * number.
 */
#include "game/analytics/Analytics.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Debug.h"
#include "game/analytics/FirebaseWrapper.h"

namespace Corvane {

using Param = Varnek::FirebaseWrapper::Param;

std::int32_t Analytics::ToMilliseconds(float seconds) {
    // A float times 1000 is exact in a double, so the rounding below sees the true value.
    const double ms = static_cast<double>(seconds) * 1000.0;
    // NaN fails both comparisons below and would reach the integer cast, which is undefined for
    // it.
    if (std::isnan(ms)) return 0;
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    // Clamping first also removes the infinities and keeps the final cast in range, even after
    // adding 1.
    if (ms <= static_cast<double>(kMin)) return kMin;
    if (ms >= static_cast<double>(kMax)) return kMax;
    // Halves to even, without depending on the floating-point rounding mode.
    const double down = std::floor(ms);
    // 62.5 stays at 62 (even), 187.5 goes to 188. For -62.5 `down` is -63 and fmod gives -1, hence
    // the test against zero, not one; the result is -62.
    const double rest = ms - down;
    double rounded = down;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(down, 2.0) != 0.0)) rounded = down + 1.0;
    return static_cast<std::int32_t>(rounded);
}

void Analytics::OnLevelEnd(std::int32_t levelIndex, float time, std::int32_t steps) {
    const std::int32_t ms = ToMilliseconds(time);
    _firebase.AddEvent(
        Varnek::FirebaseWrapper::EventType::LevelEnd,
        std::vector<Param>{
            {Param::Type::Index, levelIndex}, {std::string("time_ms"), ms}, {std::string("steps"), steps}});
    easel::Debug::Logf("FirebaseEvent levelEnd: index={} time_ms={} steps={}", levelIndex, ms, steps);
}

void Analytics::OnAdComplete(const std::string& placement) {
    _firebase.AddEvent(std::string("ad_complete"), std::vector<Param>{{std::string("placement"), placement}});
}

void Analytics::OnAcceptGdpr() {
    _firebase.AddEvent(std::string("gdpr_accept"), std::vector<Param>{});
}

}  // namespace Corvane
