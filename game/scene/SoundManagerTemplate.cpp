/*
 * Registers a builder that creates a new object with a configured sound manager whenever it runs;
 * registering alone creates no object.
 */
#include "game/scene/SoundManagerTemplate.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "game/sound/SoundManager.h"

namespace Corvane {

void RegisterSoundManagerTemplate() {
    easel::Templates::Register("Prefabs/SoundManager", [] {
        easel::SceneObject* root = easel::CreateObject("SoundManager");
        auto* manager = root->AddComponent<Varnek::SoundManager>();
        // The game's effect paths ("Sounds/Se/…") are full resource paths: no root folder.
        manager->assetRootPath.clear();
        // These four, with two music channels, make the six children the template's test counts.
        manager->seChannelCount = 4;
        manager->clipCacheSize = 32;
        manager->masterVolume = 0.f;
        manager->bgmVolume = 0.f;
        manager->seVolume = 0.f;
        return root;
    });
}

}  // namespace Corvane
