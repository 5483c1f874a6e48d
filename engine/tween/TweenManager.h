#pragma once
// TweenManager: owns and plays every running tween. The frame loop calls Update once a frame, after the
// routines. Tweens update in creation order, so of two tweens on one property the later one wins. Finished
// and killed tweens are dropped at the end of the Update (or of the Kill) that ended them.
//
// Managers nest (the App's, or a test's): tweens are created in the innermost one alive.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace easel {

namespace detail {
class TweenCore;
}

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The innermost manager alive. Without one, an error is logged and an inert manager is returned, which
    // drops what it is given: a stray tween is an empty handle rather than a crash.
    static TweenManager& current();
    static bool exists();

    // One frame: `deltaTime` for scaled tweens, `unscaledDeltaTime` for those set to unscaled update.
    // Tweens created during the Update play from the next one.
    void Update(float deltaTime, float unscaledDeltaTime);

    // Kill every tween; with `complete` each first jumps to its end and fires OnComplete. Returns how many.
    int KillAll(bool complete = false);
    // Kill "the tweens of a target": those whose target is `target` (a transform, graphic, canvas group,
    // material, or what SetTarget named), also through tweens nested in sequences, which end the whole
    // sequence. A sequence whose own callback (or a callback of a tween in it) is running is spared.
    int Kill(const void* target, bool complete = false);

    // Tweens and sequences (not counting the tweens nested in them) neither finished nor killed.
    std::size_t playingCount() const;
    // Entries held, including those ended in the current Update and not yet dropped.
    std::size_t storedCount() const { return tweens_.size(); }

    // --- Used by the tween module itself ---------------------------------------------------------------
    // The core with this id in any live manager, or nullptr.
    static detail::TweenCore* Find(std::uint64_t id);
    static std::uint64_t NextId();
    // Takes a new top-level core (and applies it at once if it has no length). Returns its id.
    std::uint64_t Launch(std::unique_ptr<detail::TweenCore> core);
    // Hands a top-level core over to a sequence.
    std::unique_ptr<detail::TweenCore> Detach(const detail::TweenCore& core);
    void Register(detail::TweenCore& core);
    void Unregister(std::uint64_t id);
    // Whether the callbacks of this top-level core are running now (it is updating or completing).
    bool IsRunning(const detail::TweenCore& core) const;
    // Kill, from a handle, the top-level core that `core` is or is nested in.
    void KillFromHandle(detail::TweenCore& core, bool complete);

private:
    struct Inert {};
    explicit TweenManager(Inert);

    // Marks a stretch in which callbacks may run: dead entries are dropped only once the outermost ends.
    class Busy {
    public:
        explicit Busy(TweenManager& m, detail::TweenCore* running = nullptr);
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        TweenManager& m_;
        bool pushed_;
    };

    bool Spared(const detail::TweenCore& core) const;
    void Finish(detail::TweenCore& core, bool complete);
    void Sweep();

    // Declared before the cores: a core unregisters itself here when it is destroyed.
    std::unordered_map<std::uint64_t, detail::TweenCore*> index_;
    std::vector<std::unique_ptr<detail::TweenCore>> tweens_;  // creation order; empty slots were detached
    std::vector<const detail::TweenCore*> running_;
    int busy_ = 0;
    bool updating_ = false;
    bool sweeping_ = false;
    bool inert_ = false;
};

}  // namespace easel
