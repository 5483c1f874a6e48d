#pragma once
// SurpriseOverRayManager: the surprise reward. It offers the lowest skin the player has not seen yet in the
// reward overlay ("Prefabs/RewardOverray", made on first use and reused), marks it seen (Lock) at once, and
// on claim shows a rewarded ad; only a reward for the offer still open selects the skin. The game manager
// polls surpriseState() until the showing is Complete.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Templates.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

namespace Corvane {

class CoreServices;
class SurpriseOverRay;

class SurpriseOverRayManager : public easel::Component {
public:
    enum class SurpriseState : std::int32_t {
        None = 0,      // never shown
        Display = 1,   // overlay up
        Complete = 2,  // finished, whatever the outcome
    };

    static constexpr std::string_view kTemplatePath = "Prefabs/RewardOverray";
    static constexpr std::string_view kPlacement = "SurpriseReward";
    // From the claim ad's reward to Complete.
    static constexpr float kClaimSeconds = 2.f;

    // Shows the overlay for the next unseen skin, or completes at once when there is none.
    void PlaySurprisedReward(CoreServices* core);

    SurpriseState surpriseState() const { return _surpriseState; }
    // True once the player watched the surprise ad in this showing; the game manager resets it.
    bool shownReward() const { return _shownReward; }
    void setShownReward(bool shown) { _shownReward = shown; }

    // The overlay instance (null before the first showing); its buttons are the template's.
    SurpriseOverRay* surpriseOverRay() const { return _surpriseOverRay.get(); }
    // The skin offered last.
    std::int32_t offeredId() const { return _id; }

private:
    void OnClaim();
    void OnDecline();
    void OnCompleteShowAd();
    // Picks the skin and hands its preview to the overlay; false when there is nothing to offer.
    bool CanSetReward();
    easel::Routine ChangeState();
    // A reward from the ad facade for showing number `showing`.
    void OnReward(std::uint64_t showing);

    std::shared_ptr<const easel::Template> _template;
    easel::Ref<SurpriseOverRay> _surpriseOverRay;
    CoreServices* _core = nullptr;
    std::int32_t _id = 0;
    bool _shownReward = false;
    SurpriseState _surpriseState = SurpriseState::None;
    // Counts the showings, so a reward for an earlier one is told from the current one's.
    std::uint64_t _showing = 0;
    easel::RoutineHandle _changeState;
};

std::string_view ToString(SurpriseOverRayManager::SurpriseState s);

}  // namespace Corvane
