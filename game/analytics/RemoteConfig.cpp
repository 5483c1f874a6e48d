/*
 * Turns the text slots stored in the save record into typed option values, and fills those slots
 * when the record has none. The constructor parses whatever is stored, so options are usable at
 * once; FixTestGroup can later fill an unassigned record and parse again. Parsing goes slot text,
 * prefix check, then conversion by the base class helpers, and text that does not fit leads to a
 * default instead of an error. The save record is the only link between assigning and parsing, so
 * slots must be written before Load() runs.
 */
#include "game/analytics/RemoteConfig.h"

#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/text/FormatFloat.h"
#include "engine/text/Utf8.h"
#include "game/analytics/FirebaseWrapper.h"
#include "game/core/SaveData.h"

namespace Corvane {

using easel::Debug;

namespace {

// Capitalised as C# prints a bool; fmt itself would print "true" or "false".
std::string_view BoolText(bool value) {
    return value ? "True" : "False";
}

// The first UTF-16 unit of `text` and the text after it, as a C# string would split them. A code point
// outside the BMP yields its high surrogate, so the rest (starting with the low one) cannot be a number.
struct FirstUnit {
    char16_t unit;
    std::string_view rest;
    bool restIsNumberable;
};

// `text` must not be empty, since decoding starts at offset 0; the caller checks this. `rest` is a
// view into `text` and lives no longer than it.
FirstUnit SplitFirstUnit(std::string_view text) {
    // The save record replaces invalid UTF-8, so an invalid byte (read as U+FFFD) is only defence.
    const easel::text::Utf8Char first = easel::text::DecodeUtf8At(text, 0);
    const char32_t cp = first.codePoint;
    if (cp > 0xFFFF) {
        // High surrogate of the pair: U+1F600 gives 0xF600 after the subtraction, 0x3D after the
        // shift, and so 0xD83D.
        return {static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)), text.substr(first.length), false};
    }
    return {static_cast<char16_t>(cp), text.substr(first.length), true};
}

}  // namespace

// The member initialisers in the header run before this body, so Load() finds every option at its
// built-in default and replaces only what the slots override.
RemoteConfig::RemoteConfig(Varnek::FirebaseWrapper& firebase, SaveData& saveData)
    : RemoteConfigBase(firebase), _saveData(saveData) {
    Load();
}

std::string_view RemoteConfig::TestGroupName(TestGroup group) {
    switch (group) {
        case TestGroup::LevelBundle:
            return "LevelBundle";
        case TestGroup::UsageLimitType:
            return "UsageLimitType";
        case TestGroup::Interstitial:
            return "Interstitial";
        case TestGroup::AutoResolutionType:
            return "AutoResolutionType";
        case TestGroup::SurpriseRewardPattern:
            return "SurpriseRewardPattern";
        case TestGroup::UndoPaint:
            return "UndoPaint";
        case TestGroup::InterstitialType:
            return "InterstitialType";
        case TestGroup::APG:
            return "APG";
        case TestGroup::ProgressGauge:
            return "ProgressGauge";
        case TestGroup::FlyTextType:
            return "FlyTextType";
        case TestGroup::RollerFX:
            return "RollerFX";
        case TestGroup::InterstitialIntervalType:
            return "InterstitialIntervalType";
        case TestGroup::Count:
            return "Count";
    }
    // Reached only by a value cast from outside the enum. With no default label, a compiler can
    // warn when a new enumerator lacks its case.
    return {};
}

std::string RemoteConfig::LetterText(char16_t letter) {
    std::string out;
    easel::text::AppendUtf8(out, letter);  // a lone surrogate appends U+FFFD
    return out;
}

// Slot 1 holding "UsageLimitType_2" yields "2". The underscore belongs to the compared prefix, so
// "InterstitialType_1" is not taken for an Interstitial slot. A slot shorter than the prefix
// simply compares unequal. Renaming or renumbering an enumerator makes stored slots stop matching,
// and their options then stay at the defaults.
std::string RemoteConfig::GetTestGroupOption(TestGroup group) const {
    const auto slot = _saveData.GetTestGroup(static_cast<int>(group));
    const std::string prefix = std::string(TestGroupName(group)) + "_";
    if (!slot || slot->compare(0, prefix.size(), prefix) != 0) return {};
    return slot->substr(prefix.size());
}

// Reads a letter, a number and an optional second number after a dash: "A30-5" gives 'A', 30 and
// 5, while "A30" gives 'A', 30 and 0. A missing letter or first number rejects the whole option,
// so "A-5" returns the fallback of ' ', 1 and 0. The numbers are not clamped.
RemoteConfig::InterstitialData RemoteConfig::GetInterstitialDataFromOption(std::string_view option) {
    const InterstitialData fallback;
    if (option.empty()) return fallback;
    const auto dash = option.find('-');
    const std::string_view first = option.substr(0, dash);
    if (first.empty()) return fallback;
    const auto [letter, rest, numberable] = SplitFirstUnit(first);
    if (rest.empty() || !numberable) return fallback;
    // Only text that is no number falls back. "NaN" and "Infinity" are numbers: an interval that never
    // elapses, so no interstitial is shown (the ad pacing compares so that NaN never counts as due).
    const auto value = ParseFloat(rest);
    if (!value) return fallback;

    InterstitialData data{letter, *value, 0.0f};
    if (dash != std::string_view::npos) {
        const std::string_view afterDash = option.substr(dash + 1);
        // Text after a second dash is ignored: "A30-5-7" still gives 5. The dash is purely a
        // separator, so a negative modifier cannot be written. An unreadable modifier becomes 0
        // without discarding the letter and value.
        const std::string_view second = afterDash.substr(0, afterDash.find('-'));
        data.Modifier = ParseFloat(second).value_or(0.0f);
    }
    return data;
}

// Most options pass their current value as the default, so an empty or unreadable slot leaves them
// unchanged. The interstitial data is the exception: it is replaced on each call, by the fallback
// if need be.
void RemoteConfig::Load() {
    const std::string bundle = GetTestGroupOption(TestGroup::LevelBundle);
    if (!bundle.empty()) _levelBundleName = bundle;
    Debug::Log("A/B Test : LevelBundle : " + bundle + " -> " + _levelBundleName);

    const std::string usage = GetTestGroupOption(TestGroup::UsageLimitType);
    // Numbers out of range are clamped, not rejected: "7" becomes 2 and "-1" becomes 0, whereas
    // "x" keeps the current value.
    _usageLimitType = GetIntFromOption(usage, 0, 2, _usageLimitType);
    Debug::Logf("A/B Test : UsageLimitType : {} -> {}", usage, _usageLimitType);

    const std::string interstitial = GetTestGroupOption(TestGroup::Interstitial);
    _interstitialData = GetInterstitialDataFromOption(interstitial);
    Debug::Logf("A/B Test : Interstitial : {} -> {} {} {}", interstitial,
                LetterText(_interstitialData.Letter), easel::text::FormatFloat(_interstitialData.Value),
                easel::text::FormatFloat(_interstitialData.Modifier));

    const std::string resolution = GetTestGroupOption(TestGroup::AutoResolutionType);
    _autoResolutionType = GetIntFromOption(resolution, 0, 2, _autoResolutionType);
    Debug::Logf("A/B Test : AutoResolutionType : {} -> {}", resolution, _autoResolutionType);

    const std::string surprise = GetTestGroupOption(TestGroup::SurpriseRewardPattern);
    _surpriseRewardPattern = GetIntFromOption(surprise, 0, 3, _surpriseRewardPattern);
    Debug::Logf("A/B Test : SurpriseRewardPattern : {} -> {}", surprise, _surpriseRewardPattern);

    const std::string undo = GetTestGroupOption(TestGroup::UndoPaint);
    // Only the exact texts "on" and "off" count; "On" or "1" keeps the current value.
    _undoPaint = GetBoolFromOption(undo, _undoPaint);
    Debug::Logf("A/B Test : UndoPaint : {} -> {}", undo, BoolText(_undoPaint));

    const std::string interstitialType = GetTestGroupOption(TestGroup::InterstitialType);
    _interstitialType = GetIntFromOption(interstitialType, 0, 2, _interstitialType);
    Debug::Log("A/B Test : interstitialType : " + interstitialType + " -> " +
               std::to_string(_interstitialType));

    const std::string apg = GetTestGroupOption(TestGroup::APG);
    _apg = GetBoolFromOption(apg, _apg);
    Debug::Logf("A/B Test : APG : {} -> {}", apg, BoolText(_apg));

    const std::string gauge = GetTestGroupOption(TestGroup::ProgressGauge);
    _ProgressGauge = GetBoolFromOption(gauge, _ProgressGauge);
    Debug::Logf("A/B Test : ProgressGauge : {} -> {}", gauge, BoolText(_ProgressGauge));

    const std::string flyText = GetTestGroupOption(TestGroup::FlyTextType);
    _flyTextType = GetIntFromOption(flyText, 0, 3, _flyTextType);
    Debug::Logf("A/B Test : FlyTextType : {} -> {}", flyText, _flyTextType);

    const std::string rollerFX = GetTestGroupOption(TestGroup::RollerFX);
    _rollerFX = GetBoolFromOption(rollerFX, _rollerFX);
    Debug::Logf("A/B Test : RollerFX : {} -> {}", rollerFX, BoolText(_rollerFX));

    const std::string interval = GetTestGroupOption(TestGroup::InterstitialIntervalType);
    _interstitialIntervalType = GetIntFromOption(interval, 0, 1, _interstitialIntervalType);
    Debug::Logf("A/B Test : InterstitialIntervalType : {} -> {}", interval, _interstitialIntervalType);

    // An unassigned record has no groups to report. On such a start the constructor's call stops
    // here, and the call from FixTestGroup does the reporting.
    if (!_saveData.testGroupAssigned()) return;
    std::vector<std::string> slots;
    // A missing slot is sent as empty text, not skipped, because the position in the vector
    // becomes the number in the property name "test_group_<i>".
    for (int i = 0; i < _saveData.testGroupCount(); ++i)
        slots.push_back(_saveData.GetTestGroup(i).value_or(""));
    SetUserProperties(slots);
}

// Reads the keys "TestGroup0" to "TestGroup11" and stores their text unchecked; a wrong prefix or
// value only shows when Load() parses it.
void RemoteConfig::AssignTestGroup() {
    Debug::Log("AssignTestGroup called.");
    _saveData.SetTestGroupCount(kTestGroupCount);
    for (int i = 0; i < kTestGroupCount; ++i) {
        // A key the remote configuration lacks stores the empty string.
        const auto value = firebase.GetConfigString("TestGroup" + std::to_string(i), std::nullopt);
        _saveData.SetTestGroup(i, value ? std::optional<std::string_view>(*value) : std::nullopt);
    }
}

void RemoteConfig::AssignTestGroupNone() {
    Debug::Log("AssignTestGroupNone called.");
    _saveData.SetTestGroupCount(kTestGroupCount);
    for (int i = 0; i < kTestGroupCount; ++i) _saveData.SetTestGroup(i, std::nullopt);
}

void RemoteConfig::FixTestGroup() {
    // Keeps an install in its groups: once slots are assigned, later changes to the remote
    // configuration do not reach them.
    if (_saveData.testGroupAssigned()) return;
    if (firebase.RemoteConfigReady()) AssignTestGroup();
    // Asks the record again instead of using an else, so the empty slots are written whenever the
    // step above left it unassigned.
    if (!_saveData.testGroupAssigned()) AssignTestGroupNone();
    // The constructor parsed the record before these slots existed, so the options must be read
    // again.
    Load();
    // The record is saved by its next Save(); assigning does not write the file.
}

}  // namespace Corvane
