#pragma once
// Haptics: the device's haptic feedback — a support query and three kinds of feedback (light impact, heavy
// impact, failure). How each kind feels is the device's business.
//
// The game reaches the device through current(): the one installed with SetCurrent, else a desktop stand-in
// made on first use. Main thread only.
#include <memory>

namespace pellimor::services {

class Haptics {
public:
    enum class Kind { LightImpact, HeavyImpact, Failure };

    virtual ~Haptics() = default;

    // Whether the device offers haptic feedback at all.
    virtual bool IsSupported() = 0;
    // A soft, short tap. Without `allowVibrationFallback` a device lacking that haptic gives nothing rather
    // than a plain (coarser) vibration.
    virtual void LightImpact(bool allowVibrationFallback) = 0;
    virtual void HeavyImpact() = 0;
    virtual void Failure() = 0;

    static Haptics& current();
    // Installs `device` (null: back to the default stand-in on next use); returns the one it replaces.
    static std::shared_ptr<Haptics> SetCurrent(std::shared_ptr<Haptics> device);
};

}  // namespace pellimor::services
