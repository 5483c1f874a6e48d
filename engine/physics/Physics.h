#pragma once
// Physics: ray picks against the box colliders of the current scene. A collider takes part while it is
// enabled, its object is active in the hierarchy and not destroyed, and its object's layer is in the mask.
#include <limits>
#include <vector>

#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace easel {

class Physics {
public:
    // Every layer but "Ignore Raycast" (2): what a raycast without a mask sees.
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest hit within maxDistance (ties: the collider created first). See BoxCollider::Raycast for a
    // ray that starts inside a box.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers);
    static bool Raycast(const Ray& ray, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers);
    // Every hit within maxDistance, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              int layerMask = kDefaultRaycastLayers);

    // Whether trigger colliders are hit (on by default).
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool hit);
};

}  // namespace easel
