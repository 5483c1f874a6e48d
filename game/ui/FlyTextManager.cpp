/*
 * Turns a play request into a randomly keyed, localized word and hands it to the fly text selected
 * by currentIndex.
 */
#include "game/ui/FlyTextManager.h"

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "game/localization/LocalizationManager.h"

namespace Corvane::UI {

void FlyTextManager::Play(float /*progress*/, glm::vec2 position) {
    // An index past the pool and an empty reference both become null here and share the logged
    // exit.
    FlyText* flyText = currentIndex < pools.size() ? pools[currentIndex].get() : nullptr;
    if (!flyText) {
        easel::Debug::LogError(
            fmt::format("FlyTextManager: pools[{}] がありません（{} 個）", currentIndex, pools.size()));
        return;
    }
    const auto key = keys[static_cast<std::size_t>(easel::Random::Range(0, static_cast<int>(keys.size())))];
    flyText->Show(Varnek::Localization::LocalizationManager::GetText(key), position);
}

}  // namespace Corvane::UI
