#pragma once
// Easing curves: how a tween's progress t in [0, 1] turns into eased progress. Every curve gives exactly 0 at
// t = 0 and exactly 1 at t = 1; Back and Elastic overshoot in between (Back by the classic 1.70158).
namespace easel {

// clang-format off
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};
// clang-format on

namespace tween {

// The eased value of progress t; t outside [0, 1] is clamped (so the end points are exact).
float Evaluate(Ease ease, float t);

}  // namespace tween
}  // namespace easel
