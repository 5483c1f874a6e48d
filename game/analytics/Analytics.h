#pragma once
// Analytics: the game's catalogue of analytics events — the end of a cleared level, a completed ad and the
// acceptance of the consent dialog — sent through the FirebaseWrapper's queue and readiness rules.
// It keeps no state of its own; the wrapper must outlive it (the service container owns both).
#include <cstdint>
#include <string>

namespace Varnek {
class FirebaseWrapper;
}

namespace Corvane {

class Analytics {
public:
    explicit Analytics(Varnek::FirebaseWrapper& firebase) : _firebase(firebase) {}

    // `time` is the play time in seconds; it is reported as whole milliseconds.
    void OnLevelEnd(std::int32_t levelIndex, float time, std::int32_t steps);
    // `placement` names where the ad was asked for ("Interstitial", "HintReward", …).
    void OnAdComplete(const std::string& placement);
    void OnAcceptGdpr();

    // Seconds to milliseconds, rounded to the nearest integer with halves to the even neighbour, and held
    // inside the integer range: a NaN gives 0, an infinite or huge time the nearest bound.
    static std::int32_t ToMilliseconds(float seconds);

private:
    Varnek::FirebaseWrapper& _firebase;
};

}  // namespace Corvane
