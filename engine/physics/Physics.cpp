/*
 * Answers ray queries by testing the current scene's box colliders one after another, with no
 * spatial index. ForEachHit filters by layer and trigger flag and passes on the hits; Raycast
 * keeps the nearest and RaycastAll collects and sorts them. The trigger flag is global and applies
 * to both.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"

namespace easel {
namespace {

bool g_queriesHitTriggers = true;

// Calls `onHit` for each collider in the mask that the ray meets, in creation order.
template <class F>
void ForEachHit(const Ray& ray, float maxDistance, int layerMask, F&& onHit) {
    if (!Scene::exists() || !ray.valid()) return;
    // FindObjectsOfType leaves out disabled colliders and inactive or destroyed objects.
    for (BoxCollider* collider : Scene::current().FindObjectsOfType<BoxCollider>()) {
        // A layer outside 0..31 fails here even when all mask bits are set.
        if (!LayerMask::Contains(layerMask, collider->gameObject().layer())) continue;
        if (collider->isTrigger() && !g_queriesHitTriggers) continue;
        RaycastHit hit;
        if (collider->Raycast(ray, hit, maxDistance)) onHit(hit);
    }
}

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    bool found = false;
    ForEachHit(ray, maxDistance, layerMask, [&](const RaycastHit& h) {
        // Strictly less, so the collider visited first wins a tie. The caller's hit stays
        // untouched on a miss.
        if (!found || h.distance < hit.distance) hit = h;
        found = true;
    });
    return found;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    RaycastHit hit;
    return Raycast(ray, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    ForEachHit(ray, maxDistance, layerMask, [&](const RaycastHit& h) { hits.push_back(h); });
    // Stable, so equal distances keep creation order and the first element agrees with Raycast.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

bool Physics::queriesHitTriggers() {
    return g_queriesHitTriggers;
}
void Physics::setQueriesHitTriggers(bool hit) {
    g_queriesHitTriggers = hit;
}

}  // namespace easel
