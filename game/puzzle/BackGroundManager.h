#pragma once
// BackGroundManager: blends the scene background between its normal look ("LerpT" 0) and the boss-level look
// ("LerpT" 1). The value stays where it was left, across levels, until it is changed again.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace easel {
class Renderer;
}

namespace Corvane {

class BackGroundManager : public easel::Component {
public:
    // Scene setting: its material has the float property "LerpT".
    easel::Ref<easel::Renderer> _backGroundRenderer;

    // The blend's material property, shared by the class. Materials key their properties by name, so the
    // name is the identifier.
    static constexpr std::string_view _lerpT = "LerpT";

    // Tweens "LerpT" from its current value to 1 (b) or 0 over `duration` seconds, default ease. A newer
    // change replaces one still running, so a short switch back is never overtaken by a longer one.
    void ChangeBackGround(bool b, float duration);

private:
    easel::Tween _tween;
};

}  // namespace Corvane
