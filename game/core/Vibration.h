#pragma once
// Vibration: the game's haptic feedback, through the current haptics device
// (pellimor::services::Haptics::current()). Feedback is given only where the device can give it (an Android
// phone, or a device that reports haptics support) and only while the player has vibration on.
namespace Corvane {

class Vibration {
public:
    // Whether this build runs on Android, where haptics are assumed without asking the device.
    static constexpr bool kRunsAndroid =
#ifdef __ANDROID__
        true;
#else
        false;
#endif

    // The soft tap while painting; never falls back to a plain vibration.
    static void VibrateLight();
    static void VibrateHeavy();
    static void VibrateFailure();

    // The platform test of all three: Android, or a device that reports haptics support.
    static bool DeviceCanVibrate();
};

}  // namespace Corvane
