// Feeds arbitrary bytes to the remote option parsers, alone and as the text of every A/B slot: they must
// answer with a bounded value or the default, never crash; a number they accept must read back the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Debug.h"
#include "game/analytics/FirebaseWrapper.h"
#include "game/analytics/RemoteConfig.h"
#include "game/core/SaveData.h"

namespace {

using Corvane::RemoteConfig;
using Varnek::RemoteConfigBase;

// The defaults 42 and 9 lie outside their ranges, so a result must be either the default or within
// the bounds, and a value that slipped past the clamp is caught.
void CheckParsers(std::string_view text) {
    const std::int32_t i = RemoteConfigBase::GetIntFromOption(text, -3, 7, 42);
    if (i != 42 && (i < -3 || i > 7)) std::abort();
    if (const auto parsed = RemoteConfigBase::ParseInt(text)) {
        // For example " +7 " parses to 7, is written as "7" and must parse to 7 again.
        if (RemoteConfigBase::ParseInt(std::to_string(*parsed)) != parsed) std::abort();
    }
    const float f = RemoteConfigBase::GetFloatFromOption(text, -1.5f, 2.5f, 9.0f);
    // Written as a negated range test so that NaN aborts too: both comparisons are false for it.
    if (f != 9.0f && !(f >= -1.5f && f <= 2.5f)) std::abort();
    const bool b = RemoteConfigBase::GetBoolFromOption(text, true);
    // With the default true, false can only come from the exact word "off".
    if (!b && text != "off") std::abort();
}

void CheckSlots(std::string_view text) {
    // Declared first, so it is destroyed last and spans the config's construction, which logs
    // every slot.
    const easel::LogCapture quiet;
    Varnek::FirebaseWrapper firebase("/nonexistent/pellimor-fuzz-cache.json");
    Corvane::SaveData saveData;
    saveData.SetTestGroupCount(RemoteConfig::kTestGroupCount);
    for (int i = 0; i < RemoteConfig::kTestGroupCount; ++i) {
        const auto name = RemoteConfig::TestGroupName(static_cast<RemoteConfig::TestGroup>(i));
        // Each slot gets its own group's prefix; without it the text would be ignored before
        // reaching a parser.
        saveData.SetTestGroup(i, std::string(name) + "_" + std::string(text));
    }
    const RemoteConfig config(firebase, saveData);
    // An empty bundle option must fall back to the default name, so the name is never empty.
    if (config.levelBundleName().empty() || config.usageLimitType() < 0 || config.usageLimitType() > 2 ||
        config.flyTextType() < 0 || config.flyTextType() > 3 || config.surpriseRewardPattern() < 0 ||
        config.surpriseRewardPattern() > 3 || config.interstitialIntervalType() < 0 ||
        config.interstitialIntervalType() > 1) {
        std::abort();
    }
}

}  // namespace

// The bytes have no terminating zero, so the view carries their length.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckParsers(text);
    CheckSlots(text);
    return 0;
}
