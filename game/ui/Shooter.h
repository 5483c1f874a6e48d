#pragma once
// Shooter: sprays icons from one screen point to another — each pops out of the start point, spreads a
// little, waits, then flies along a curve to the end point — as rewards fly into a counter. Icons come from
// a pool and go back to it when they land.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "game/ui/PoolingContainer.h"

namespace Varnek::HyperCasual::UI {

class Shooter : public easel::Component {
public:
    class Pool : public PoolingContainer<easel::RectTransform> {};

    // Scene settings: the plane screen points are converted in, and the icon pool.
    easel::Ref<easel::RectTransform> _root;
    Pool _pool;

    static constexpr float kPopDuration = 0.35f;
    static constexpr float kSpreadDuration = 0.25f;
    static constexpr float kHoldDuration = 0.5f;
    static constexpr float kFlightDuration = 0.25f;

    // `amount` icons (none for 0 or less) fly at once from one screen point to another after `delay`
    // seconds; each spreads within `spread` first. None, with an error line, when a point cannot be put on
    // the root's plane.
    easel::Sequence SpreadFire(int amount, glm::vec3 fromScreenPoint, glm::vec3 toScreenPoint,
                               glm::vec2 spread, float delay);
    // One icon's flight between world points; the icon is deactivated (back in the pool) when it lands.
    static easel::Sequence SpreadAndMove(easel::RectTransform* t, glm::vec3 from, glm::vec2 spread,
                                         glm::vec3 to);
    // Every icon back to the pool.
    void Format();
};

}  // namespace Varnek::HyperCasual::UI
