/*
 * Moves the roller with a pair of tweens, position and scale, which MoveTo starts together after
 * dropping the previous pair. SetStartPos has to run before any move back, because those aim at
 * the recorded place, and UVScroll has no effect until Init has stored the body's material.
 * Particles are switched beside the moves, and the remote option can overrule a request to show
 * them.
 */
#include "game/puzzle/PaintRoller.h"

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/analytics/RemoteConfig.h"
#include "game/core/CoreServices.h"

namespace Corvane {

namespace {

constexpr glm::vec3 kBodyScale{1.f, 0.8f, 0.8f};
constexpr float kScrollPerStroke = -10.f;

// The remote option rollerFX; without the service container, its default (on).
bool RollerFX() {
    CoreServices* core = CoreServices::instance();
    return core ? core->remoteConfig().rollerFX() : true;
}

}  // namespace

// A missing number or body is logged, but the rest of the setup still runs.
void PaintRoller::Init(easel::Color color) {
    // A move of the previous level lands where it was going before the places are shuffled.
    KillMoves(true);
    if (_rollerNumber == 0) easel::Debug::LogError("番号未設定のローラーがあります");
    _color = color;
    if (_rollerRenderer) {
        _rollerRenderer->material().setColor(color);
        _rollerMaterial = _rollerRenderer->materials()[0];
    } else {
        easel::Debug::LogError(
            fmt::format("PaintRoller '{}': 本体のレンダラーがありません", gameObject().name()));
    }
    for (const auto& particles : _particles) {
        if (!particles) continue;
        particles->main.startColor = color;
        particles->main.randomStartColor = false;
    }
    // Comes after the old moves were completed, so particles that a finished growth may have
    // switched on end up hidden.
    VisibleParticles(false);
    if (_rollerRenderer) _rollerRenderer->transform().setLocalScale(kBodyScale);
}

// Takes the position as it is now, so a call in the middle of a move would record a point on the
// way.
void PaintRoller::SetStartPos() {
    _startPosition = transform().position();
}

void PaintRoller::MoveTo(glm::vec3 position, float scale) {
    KillMoves();
    _moveTween = easel::tween::DOMove(transform(), position, kMoveDuration);
    _scaleTween = easel::tween::DOScale(transform(), glm::vec3(scale), kMoveDuration);
}

void PaintRoller::EnterScreen() {
    MoveTo({_startPosition.x, _startPosition.y, kOnScreenZ}, 1.f);
    VisibleParticles(false);
}

// The null check comes before MoveTo, so a failed pick leaves a running move untouched.
void PaintRoller::OnPicked(easel::Transform* maskUnderPos) {
    if (!maskUnderPos) {
        easel::Debug::LogError(
            fmt::format("PaintRoller '{}': 塗り始めの位置がありません", gameObject().name()));
        return;
    }
    MoveTo(maskUnderPos->position(), kPickedScale);
    _scaleTween.OnComplete([this] { VisibleParticles(true); });
}

void PaintRoller::GoOff() {
    MoveTo(_startPosition, 1.f);
    VisibleParticles(false);
}

// Unlike GoOff, leaves the particles as they are.
void PaintRoller::ResetPosition() {
    MoveTo(_startPosition, 1.f);
}

void PaintRoller::SetCanTapCollider(bool b) {
    if (_collider) _collider->setEnabled(b);
}

// The offset is set, not added up: passing 0.5 twice gives −5 both times.
void PaintRoller::UVScroll(float scrollSpeed) {
    if (_rollerMaterial) _rollerMaterial->SetTextureOffset(kBaseMap, {0.f, scrollSpeed * kScrollPerStroke});
}

void PaintRoller::VisibleParticles(bool b) {
    const bool show = b && RollerFX();
    for (const auto& particles : _particles)
        if (particles) particles->gameObject().SetActive(show);
}

bool PaintRoller::moving() const {
    return _moveTween.IsPlaying() || _scaleTween.IsPlaying();
}

// With `complete` the tweens jump to their end values; without it the roller stops where it is,
// and the next move starts from there.
void PaintRoller::KillMoves(bool complete) {
    _moveTween.Kill(complete);
    _scaleTween.Kill(complete);
    _moveTween = {};
    _scaleTween = {};
}

}  // namespace Corvane
