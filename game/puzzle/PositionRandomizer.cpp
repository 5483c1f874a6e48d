#include "game/puzzle/PositionRandomizer.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/puzzle/Mask.h"
#include "game/puzzle/PaintRoller.h"

namespace Corvane {

namespace {

// The world positions of the live entries, shuffled by keys drawn from 0 to Count inclusive and a stable
// sort (equal keys keep their order), then dealt back to the live entries in array order.
template <class T>
void Shuffle(const std::vector<easel::Ref<T>>& items, const char* kind) {
    std::vector<easel::Transform*> live;
    live.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i])
            live.push_back(&items[i]->transform());
        else
            easel::Debug::LogError(fmt::format("PositionRandomizer: {} {} がありません", kind, i));
    }
    const int count = static_cast<int>(live.size());
    std::vector<std::pair<int, glm::vec3>> slots;
    slots.reserve(live.size());
    for (easel::Transform* t : live) slots.emplace_back(easel::Random::Range(0, count + 1), t->position());
    std::stable_sort(slots.begin(), slots.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < live.size(); ++i) live[i]->setPosition(slots[i].second);
}

}  // namespace

void PositionRandomizer::PosRandom(const std::vector<easel::Ref<Mask>>& masks,
                                   const std::vector<easel::Ref<PaintRoller>>& rollers) {
    if (masks.size() != rollers.size())
        easel::Debug::LogError(fmt::format("PositionRandomizer: マスク {} 個とローラー {} 個の数が違います",
                                           masks.size(), rollers.size()));
    Shuffle(masks, "mask");
    Shuffle(rollers, "roller");
}

}  // namespace Corvane
