#pragma once
// RewardLoadWatcher: greys out a rewarded-ad button while no rewarded ad is ready. Every frame it asks the
// ad facade (through the service container) and shows either the button and its further objects, or the
// grey-out cover with a spinning loading icon. With no container or no facade yet it shows "not ready".
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace easel {
class Button;
class EventTrigger;
class Transform;
}  // namespace easel

namespace Corvane {

class RewardLoadWatcher : public easel::Component {
public:
    // Set by the scene; each may be missing and is then skipped.
    easel::Ref<easel::Button> _button;
    easel::Ref<easel::EventTrigger> _eventTrigger;
    easel::Ref<easel::Transform> _grayOutTransform;
    easel::Ref<easel::Transform> _loadImageTransform;
    // Further objects shown only while an ad is ready (may be empty).
    std::vector<easel::Ref<easel::Transform>> _ottherTransform;

    // One turn of the loading icon, in seconds.
    static constexpr float kTurnSeconds = 2.f;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SetState(bool b);

private:
    static bool RewardedReady();

    easel::Tween _loadingTween;
};

}  // namespace Corvane
