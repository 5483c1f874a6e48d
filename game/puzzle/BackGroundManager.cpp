/*
 * Moves the background material's blend value to one end or the other with a single tween, which
 * each new change kills before starting its own.
 */
#include "game/puzzle/BackGroundManager.h"

#include "engine/core/Debug.h"
#include "engine/render/Renderer.h"

namespace Corvane {

void BackGroundManager::ChangeBackGround(bool b, float duration) {
    // Returns before the Kill below, so a tween already running is left alone.
    if (!_backGroundRenderer) {
        easel::Debug::LogWarning("BackGroundManager: no background renderer; the background keeps its look");
        return;
    }
    // A negative or non-finite duration switches at once.
    if (!(duration > 0.f)) duration = 0.f;
    _tween.Kill();
    _tween = easel::tween::DOFloat(easel::MaterialTarget(_backGroundRenderer.get()), _lerpT, b ? 1.f : 0.f,
                                   duration);
}

}  // namespace Corvane
