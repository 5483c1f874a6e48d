#pragma once
// Guards for process-wide state a test changes: each puts the state back in its destructor, so a failed
// assertion (which returns from the test early) cannot leak it into the next test.
//   const ScopedLogEcho quiet;                      log echo off; the earlier setting comes back
//   const ScopedCurrent<Haptics> device(fake);      a service's current instance; the earlier one comes back
//   const ScopedReset hooks(&StartupHooks::Clear);  the default state, now and again at the end
// Declare a guard before the objects that rely on the state it sets (members destroy in reverse order).
#include <memory>
#include <utility>

#include "engine/core/Debug.h"

namespace easel::testing {

// Sets whether log lines also go to stdout, and restores the earlier setting.
class ScopedLogEcho {
public:
    explicit ScopedLogEcho(bool echo = false) : previous_(Debug::echo()) { Debug::SetEcho(echo); }
    ~ScopedLogEcho() { Debug::SetEcho(previous_); }
    ScopedLogEcho(const ScopedLogEcho&) = delete;
    ScopedLogEcho& operator=(const ScopedLogEcho&) = delete;

private:
    bool previous_;
};

// Installs a service's current instance through its static SetCurrent (which hands back the one it
// replaced) and reinstalls that one at the end. Works for any class with
// `static std::shared_ptr<S> SetCurrent(std::shared_ptr<S>)`.
template <class Service>
class ScopedCurrent {
public:
    explicit ScopedCurrent(std::shared_ptr<Service> replacement)
        : previous_(Service::SetCurrent(std::move(replacement))) {}
    ~ScopedCurrent() { Service::SetCurrent(std::move(previous_)); }
    ScopedCurrent(const ScopedCurrent&) = delete;
    ScopedCurrent& operator=(const ScopedCurrent&) = delete;

    // The instance that was current before, and comes back at the end.
    const std::shared_ptr<Service>& previous() const { return previous_; }

private:
    std::shared_ptr<Service> previous_;
};

// Runs a reset (Templates::Clear, StartupHooks::Clear, Time::Reset, …) when made and again when the scope
// ends: the test starts from the default state and leaves it behind.
class ScopedReset {
public:
    using Reset = void (*)();
    explicit ScopedReset(Reset reset) : reset_(reset) { reset_(); }
    ~ScopedReset() { reset_(); }
    ScopedReset(const ScopedReset&) = delete;
    ScopedReset& operator=(const ScopedReset&) = delete;

private:
    Reset reset_;
};

}  // namespace easel::testing
