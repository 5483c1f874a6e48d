/*
 * Turns the chained building calls on a sequence handle into edits of the SequenceCore behind it.
 * Building decides whether the sequence may still be edited, and Take does the same for a tween
 * about to be nested before moving it out of its manager. Mistakes are logged and skipped, and the
 * handle is returned all the same, so a chain carries on after a refused step. The settings
 * forward to Tween and differ just in returning a Sequence.
 */
#include "engine/tween/Sequence.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenManager.h"

namespace easel {
namespace {

// NaN, infinite and negative times become 0, so the item is still added, at the start or with no
// length.
double Seconds(const char* what, float seconds) {
    if (std::isfinite(seconds) && seconds >= 0) return seconds;
    Debug::LogErrorf("Sequence::{}: invalid time {}; using 0", what, seconds);
    return 0;
}

}  // namespace

detail::SequenceCore* Sequence::Building(const char* what) const {
    detail::TweenCore* c = core();
    if (!c || !c->alive()) {
        Debug::LogErrorf("Sequence::{}: the sequence has ended; ignored", what);
        return nullptr;
    }
    if (!c->isSequence()) {
        Debug::LogErrorf("Sequence::{}: the handle names a tween, not a sequence; ignored", what);
        return nullptr;
    }
    if (c->touched() || c->nested()) {
        Debug::LogErrorf("Sequence::{}: the sequence is already playing or inside another; ignored", what);
        return nullptr;
    }
    // Valid because isSequence() was checked above.
    return static_cast<detail::SequenceCore*>(c);
}

// The order of the tests matters: the null check guards the calls after it, and nested is tested
// before touched so that the message names the real cause. A touched tween is still accepted if it
// was applied at once, since Add takes that effect back.
void Sequence::Take(const char* what, double at, const Tween& tween) const {
    detail::SequenceCore* seq = Building(what);
    if (!seq) return;
    detail::TweenCore* t = TweenManager::Find(tween.id());
    const char* refusal = nullptr;
    if (!t || !t->alive())
        refusal = "the tween has ended";
    else if (t == seq)
        refusal = "a sequence cannot contain itself";
    else if (t->nested())
        refusal = "the tween is already inside a sequence";
    else if (t->touched() && !t->appliedAtOnce())
        refusal = "the tween is already playing";
    else if (&t->manager() != &seq->manager())
        refusal = "the tween belongs to another TweenManager";
    if (refusal) {
        Debug::LogErrorf("Sequence::{}: {}; not added", what, refusal);
        return;
    }
    // Ownership passes here from the tween's manager to the sequence, so nothing may refuse the
    // tween after this point.
    seq->Add(at, t->manager().Detach(*t));
}

Sequence Sequence::Append(const Tween& tween) const {
    // Building runs again inside Take. Checking here first is needed to read the duration, and a
    // failure stops before Take, so it is logged once.
    if (const detail::SequenceCore* seq = Building("Append")) Take("Append", seq->cycleDuration(), tween);
    return *this;
}

Sequence Sequence::Join(const Tween& tween) const {
    // lastInsert() is the place asked for, before the tween's own delay. Joining a tween that was
    // appended at 1 with a delay of 0.5 therefore places the new one at 1, not 1.5.
    if (const detail::SequenceCore* seq = Building("Join")) Take("Join", seq->lastInsert(), tween);
    return *this;
}

Sequence Sequence::Insert(float at, const Tween& tween) const {
    Take("Insert", Seconds("Insert", at), tween);
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    if (detail::SequenceCore* seq = Building("AppendInterval"))
        seq->AddInterval(Seconds("AppendInterval", seconds));
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
    if (detail::SequenceCore* seq = Building("PrependInterval"))
        seq->Prepend(Seconds("PrependInterval", seconds));
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
    if (detail::SequenceCore* seq = Building("AppendCallback"))
        seq->AddCallback(seq->cycleDuration(), std::move(callback));
    return *this;
}

Sequence Sequence::InsertCallback(float at, std::function<void()> callback) const {
    if (detail::SequenceCore* seq = Building("InsertCallback"))
        seq->AddCallback(Seconds("InsertCallback", at), std::move(callback));
    return *this;
}

Sequence Sequence::SetDelay(float seconds) const {
    Tween::SetDelay(seconds);
    return *this;
}
Sequence Sequence::SetEase(Ease ease) const {
    Tween::SetEase(ease);
    return *this;
}
Sequence Sequence::SetLoops(int loops, LoopType type) const {
    Tween::SetLoops(loops, type);
    return *this;
}
Sequence Sequence::SetUpdate(bool unscaled) const {
    Tween::SetUpdate(unscaled);
    return *this;
}
Sequence Sequence::OnStart(std::function<void()> callback) const {
    Tween::OnStart(std::move(callback));
    return *this;
}
Sequence Sequence::OnUpdate(std::function<void()> callback) const {
    Tween::OnUpdate(std::move(callback));
    return *this;
}
Sequence Sequence::OnComplete(std::function<void()> callback) const {
    Tween::OnComplete(std::move(callback));
    return *this;
}
Sequence Sequence::SetTarget(const void* target) const {
    Tween::SetTarget(target);
    return *this;
}
Sequence Sequence::SetTarget(const Object* target) const {
    Tween::SetTarget(target);
    return *this;
}

namespace tween {

easel::Sequence Sequence() {
    return easel::Sequence(detail::Launch(std::make_unique<detail::SequenceCore>()));
}

}  // namespace tween
}  // namespace easel
