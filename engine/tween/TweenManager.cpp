/*
 * Keeps the live managers on a stack, owns the top-level tweens of each, and lets callbacks
 * create, kill or detach tweens while they are being walked. Loops go by index up to a count taken
 * at the start, since a callback may grow the vector, and they skip empty or dead slots. Removal
 * waits: Busy counts nested stretches of work, and the end of the outermost one runs Sweep.
 * Handles hold ids, which Find resolves through the index that cores enter on construction and
 * leave on destruction.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/tween/TweenCore.h"

namespace easel {
namespace {

// Innermost manager last. The inert one is never pushed, so exists() and Find() do not see it.
std::vector<TweenManager*>& Stack() {
    static std::vector<TweenManager*> stack;
    return stack;
}

std::uint64_t g_lastId = 0;

double Sanitised(float dt) {
    return std::isfinite(dt) && dt > 0 ? static_cast<double>(dt) : 0.0;
}

}  // namespace

TweenManager::TweenManager() {
    Stack().push_back(this);
}

TweenManager::TweenManager(Inert) : inert_(true) {}

TweenManager::~TweenManager() {
    // Holding the count up keeps a kill made by a dying callback's captures from starting a sweep.
    ++busy_;
    // Cores unregister themselves as they go; drop nested ones with their sequences.
    std::vector<std::unique_ptr<detail::TweenCore>> doomed = std::move(tweens_);
    doomed.clear();
    auto& stack = Stack();
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
}

TweenManager& TweenManager::current() {
    auto& stack = Stack();
    if (!stack.empty()) return *stack.back();
    Debug::LogError("tween: no TweenManager exists; the tween will not play");
    static TweenManager inert{Inert{}};
    return inert;
}

bool TweenManager::exists() {
    return !Stack().empty();
}

detail::TweenCore* TweenManager::Find(std::uint64_t id) {
    if (id == 0) return nullptr;
    for (const TweenManager* m : Stack()) {
        auto it = m->index_.find(id);
        if (it != m->index_.end()) return it->second;
    }
    return nullptr;
}

std::uint64_t TweenManager::NextId() {
    // Counting starts at 1 and is shared by all managers: 0 stays free for empty handles, and an
    // id names one core in whichever manager holds it.
    return ++g_lastId;
}

void TweenManager::Register(detail::TweenCore& core) {
    index_[core.id()] = &core;
}
void TweenManager::Unregister(std::uint64_t id) {
    index_.erase(id);
}

std::uint64_t TweenManager::Launch(std::unique_ptr<detail::TweenCore> core) {
    if (inert_) return 0;  // the core goes now; its handle names nothing
    detail::TweenCore& c = *core;
    tweens_.push_back(std::move(core));
    c.ApplyAtOnce();
    return c.id();
}

std::unique_ptr<detail::TweenCore> TweenManager::Detach(const detail::TweenCore& core) {
    // Erasing the slot would shift the indices of an Update or Kill in progress.
    for (auto& slot : tweens_)
        if (slot.get() == &core) return std::move(slot);  // the empty slot goes at the next sweep
    return nullptr;
}

TweenManager::Busy::Busy(TweenManager& m, detail::TweenCore* running) : m_(m), pushed_(running != nullptr) {
    ++m_.busy_;
    if (pushed_) m_.running_.push_back(running);
}

TweenManager::Busy::~Busy() {
    if (pushed_) m_.running_.pop_back();
    if (--m_.busy_ == 0) m_.Sweep();
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    if (updating_) {
        Debug::LogError("TweenManager::Update called from inside a tween callback; ignored");
        return;
    }
    const double scaled = Sanitised(deltaTime), unscaled = Sanitised(unscaledDeltaTime);
    updating_ = true;
    {
        // This block closes before updating_ drops, so an Update called from a destructor during
        // the sweep is refused as well.
        const Busy busy(*this);
        const std::size_t n = tweens_.size();  // tweens created by callbacks wait for the next Update
        for (std::size_t i = 0; i < n; ++i) {
            detail::TweenCore* core = tweens_[i].get();
            if (!core || !core->alive()) continue;
            const Busy running(*this, core);
            try {
                core->Advance(core->unscaled() ? unscaled : scaled);
            } catch (const std::exception& e) {
                Debug::LogException(e);
                // Fire catches what callbacks throw, so this comes from other work, such as
                // reading the start values, and the tween is ended.
                core->Kill();
            } catch (...) {
                Debug::LogException("unknown exception in a tween");
                core->Kill();
            }
        }
    }
    updating_ = false;
}

bool TweenManager::IsRunning(const detail::TweenCore& core) const {
    return std::find(running_.begin(), running_.end(), &core) != running_.end();
}

bool TweenManager::Spared(const detail::TweenCore& core) const {
    // A plain tween may be killed by target from its own callback; a running sequence may not.
    return core.isSequence() && IsRunning(core);
}

void TweenManager::Finish(detail::TweenCore& core, bool complete) {
    if (complete) {
        // Complete fires callbacks, so the core is marked running here as it is in Update, and a
        // Kill by target from them spares a sequence.
        const Busy running(*this, &core);
        core.Complete();
    } else {
        core.Kill();
    }
}

void TweenManager::KillFromHandle(detail::TweenCore& core, bool complete) {
    detail::TweenCore& root = core.root();
    if (!root.alive()) return;
    if (&root != &core && Spared(root)) return;  // a sequence's own callback stopping one of its parts
    const Busy busy(*this);
    Finish(root, complete);
}

int TweenManager::KillAll(bool complete) {
    const Busy busy(*this);
    int killed = 0;
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        detail::TweenCore* core = tweens_[i].get();
        if (!core || !core->alive()) continue;
        // Tweens that a callback ends in the meantime are not counted here: the loop then finds
        // them dead.
        ++killed;
        Finish(*core, complete);
    }
    return killed;
}

int TweenManager::Kill(const void* target, bool complete) {
    if (!target) return 0;
    const Busy busy(*this);
    int killed = 0;
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        detail::TweenCore* core = tweens_[i].get();
        if (!core || !core->alive() || !core->Mentions(target) || Spared(*core)) continue;
        ++killed;
        Finish(*core, complete);
    }
    return killed;
}

std::size_t TweenManager::playingCount() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t && t->alive(); }));
}

void TweenManager::Sweep() {
    if (sweeping_) return;
    sweeping_ = true;
    ++busy_;  // a destructor of a callback's captures may kill tweens: no nested sweep
    std::vector<std::unique_ptr<detail::TweenCore>> dead;
    auto keep = tweens_.begin();
    for (auto it = tweens_.begin(); it != tweens_.end(); ++it) {
        // Survivors slide forward in creation order, empty slots are dropped, and the dead wait in
        // their own vector so that their destructors run once tweens_ is consistent again.
        if (*it && (*it)->alive()) {
            if (keep != it) *keep = std::move(*it);
            ++keep;
        } else if (*it) {
            dead.push_back(std::move(*it));
        }
    }
    tweens_.erase(keep, tweens_.end());
    dead.clear();
    --busy_;
    sweeping_ = false;
}

}  // namespace easel
