#pragma once
// Where the house-ad network asks for consent: the EU (with its outermost regions and Åland, which carry
// ISO codes of their own), the rest of the EEA (Iceland, Liechtenstein, Norway) and the United Kingdom.
#include <string_view>

#include "services/ads/AdMediationSdk.h"

namespace pellimor::services {

// Whether an ISO 3166-1 alpha-2 code (any case) is in that area.
bool HouseAdConsentApplies(std::string_view twoLetterRegion);

// The consent-dialog state for the device as it is now: Unknown offline (the real SDK cannot ask its
// servers) or without a device region, else Applies inside the area and DoesNotApply outside it.
AdMediationSdk::ConsentDialogState HouseAdConsentState();

}  // namespace pellimor::services
