#pragma once
// RemoteConfig: the game's switchable options. Each has a built-in default that an A/B test may override.
// The twelve test-group slots are taken from remote configuration once per install and kept in the save
// record; every start parses the stored slots into the options, logs each decision and reports the slots
// as analytics user properties. Only Load() changes an option.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/analytics/RemoteConfigBase.h"

namespace Corvane {

class SaveData;

class RemoteConfig : public Varnek::RemoteConfigBase {
public:
    struct InterstitialData {
        // Selects the pacing variant ('A': interval grows with the level, 'S': none before a level index).
        char16_t Letter = u' ';
        float Value = 1.0f;     // base interstitial interval, seconds
        float Modifier = 0.0f;  // the variant's parameter

        friend bool operator==(const InterstitialData&, const InterstitialData&) = default;
    };

    // The value is the slot index; the member's name, then "_", prefixes the slot's text.
    enum class TestGroup : std::int32_t {
        LevelBundle = 0,
        UsageLimitType = 1,
        Interstitial = 2,
        AutoResolutionType = 3,
        SurpriseRewardPattern = 4,
        UndoPaint = 5,
        InterstitialType = 6,
        APG = 7,
        ProgressGauge = 8,
        FlyTextType = 9,
        RollerFX = 10,
        InterstitialIntervalType = 11,
        Count = 12,
    };

    static constexpr std::int32_t kTestGroupCount = static_cast<std::int32_t>(TestGroup::Count);
    static constexpr std::string_view kDefaultLevelBundleName = "1119_v120_64_boss8";

    // Both must outlive this object. Sets the defaults, then parses whatever slots the record holds.
    RemoteConfig(Varnek::FirebaseWrapper& firebase, SaveData& saveData);

    // Settles the slots once per install: from remote configuration when it is ready, else all empty; then
    // parses them again. The slots go into the record, which writes them with its next Save(). Nothing
    // happens when the record already holds slots.
    void FixTestGroup();

    const std::string& levelBundleName() const { return _levelBundleName; }
    std::int32_t usageLimitType() const { return _usageLimitType; }
    const InterstitialData& interstitialData() const { return _interstitialData; }
    std::int32_t autoResolutionType() const { return _autoResolutionType; }
    std::int32_t surpriseRewardPattern() const { return _surpriseRewardPattern; }
    bool undoPaint() const { return _undoPaint; }
    std::int32_t interstitialType() const { return _interstitialType; }
    bool apg() const { return _apg; }
    bool ProgressGauge() const { return _ProgressGauge; }
    std::int32_t flyTextType() const { return _flyTextType; }
    bool rollerFX() const { return _rollerFX; }
    std::int32_t interstitialIntervalType() const { return _interstitialIntervalType; }

    // The member's name as spelled in slot texts ("UsageLimitType"); empty for a value outside the enum.
    static std::string_view TestGroupName(TestGroup group);
    // `letter` as UTF-8 (a lone surrogate becomes U+FFFD).
    static std::string LetterText(char16_t letter);

private:
    void Load();
    void AssignTestGroup();
    void AssignTestGroupNone();
    // The slot's text without its "<member>_" prefix; empty when the slot is missing or carries another one.
    std::string GetTestGroupOption(TestGroup group) const;
    static InterstitialData GetInterstitialDataFromOption(std::string_view option);

    SaveData& _saveData;

    std::string _levelBundleName{kDefaultLevelBundleName};
    std::int32_t _usageLimitType = 0;
    InterstitialData _interstitialData;
    std::int32_t _autoResolutionType = 1;
    std::int32_t _surpriseRewardPattern = 1;
    bool _undoPaint = true;
    std::int32_t _interstitialType = 0;
    bool _apg = false;
    bool _ProgressGauge = true;
    std::int32_t _flyTextType = 0;
    bool _rollerFX = true;
    std::int32_t _interstitialIntervalType = 0;
};

}  // namespace Corvane
