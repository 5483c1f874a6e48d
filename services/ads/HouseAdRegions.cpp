/*
 * Works out whether the consent dialog applies to the device. The state function first settles the
 * cases it cannot decide, no connection or no region, and then passes the region's code to a check
 * that searches a fixed table.
 */
#include "services/ads/HouseAdRegions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "engine/core/Application.h"

namespace pellimor::services {

using easel::Application;
using easel::NetworkReachability;

namespace {

// Sorted, for binary search.
constexpr std::array<std::string_view, 38> kConsentRegions{
    "AT", "AX", "BE", "BG", "CY", "CZ", "DE", "DK", "EE", "ES", "FI", "FR", "GB",
    "GF", "GP", "GR", "HR", "HU", "IE", "IS", "IT", "LI", "LT", "LU", "LV", "MF",
    "MQ", "MT", "NL", "NO", "PL", "PT", "RE", "RO", "SE", "SI", "SK", "YT",
};
// Binary search misses entries that are out of order, so a misplaced code stops the build here. So
// does raising the size without adding a code, because the empty last entry sorts before "YT".
static_assert(std::is_sorted(kConsentRegions.begin(), kConsentRegions.end()));

}  // namespace

bool HouseAdConsentApplies(std::string_view twoLetterRegion) {
    if (twoLetterRegion.size() != 2) return false;
    std::string code(twoLetterRegion);
    // toupper is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char. "de" becomes "DE".
    for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return std::binary_search(kConsentRegions.begin(), kConsentRegions.end(), std::string_view(code));
}

AdMediationSdk::ConsentDialogState HouseAdConsentState() {
    using State = AdMediationSdk::ConsentDialogState;
    // Tested before the region, so a device in "DE" without a connection is Unknown, not Applies.
    if (Application::internetReachability() == NetworkReachability::NotReachable) return State::Unknown;
    const auto& region = Application::region();
    if (!region) return State::Unknown;
    return HouseAdConsentApplies(region->twoLetterISORegionName) ? State::Applies : State::DoesNotApply;
}

}  // namespace pellimor::services
