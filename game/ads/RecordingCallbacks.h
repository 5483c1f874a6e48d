#pragma once
// RecordingCallbacks: wrapper callbacks for tests that append each callback's name to `fired`, in order.
#include <string>
#include <vector>

#include "game/ads/MaxSdkWrapperBase.h"

namespace Varnek {

inline MaxSdkWrapperBase::Callbacks RecordingCallbacks(std::vector<std::string>& fired) {
    auto record = [&fired](const char* name) { return [&fired, name] { fired.push_back(name); }; };
    return {record("OnInterstitialLoadFailed"), record("OnInterstitialFailedToDisplay"),
            record("OnInterstitialDisplayed"),  record("OnInterstitialHidden"),
            record("OnRewardedLoadFailed"),     record("OnRewardedFailedToDisplay"),
            record("OnRewardedDisplayed"),      record("OnRewardedReceivedReward"),
            record("OnRewardedHidden")};
}

}  // namespace Varnek
