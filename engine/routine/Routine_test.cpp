// Routines in the App's frame loop: steps and waits, nesting, stopping, owners going away, exceptions, and
// every frame freed exactly once (the sanitizer build turns a double free or a late free into a failure).
// Index of this file:
// [SECTION] Fixture and helpers
// [SECTION] Steps and waits
// [SECTION] Nesting
// [SECTION] Stopping
// [SECTION] Owners
// [SECTION] Exceptions and busy steps
// [SECTION] Handles and custom awaitables
// [SECTION] Lifetimes

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/routine/Awaitables.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/testing/TestApp.h"

namespace easel {
namespace {

// Set by the fixture's SetUp to that test's own vector. While it is null, Note does nothing, which
// the lifetime test at the end relies on.
std::vector<std::string>* g_trace = nullptr;

// Records "<frame>:<what>".
void Note(const std::string& what) {
    if (g_trace) g_trace->push_back(fmt::format("{}:{}", Time::frameCount(), what));
}

// [SECTION] Fixture and helpers

struct Lifetimes {
    // Counts Guard objects, copies included. Equal totals at the end mean that no frame was leaked
    // or destroyed twice.
    int made = 0;
    int destroyed = 0;
    int alive() const { return made - destroyed; }
};
Lifetimes* g_lifetimes = nullptr;

// A routine local that counts itself, and notes its destruction when named.
class Guard {
public:
    explicit Guard(const char* name = nullptr) : name_(name) { ++g_lifetimes->made; }
    // Also serves moves, since declaring it suppresses the implicit move constructor. A Guard
    // passed by value to a coroutine is copied into the frame; if that copy were not counted,
    // destroyed would overtake made.
    Guard(const Guard& other) : name_(other.name_) { ++g_lifetimes->made; }
    Guard& operator=(const Guard&) = delete;
    ~Guard() {
        ++g_lifetimes->destroyed;
        // Destruction goes into the same trace as the steps, so a test can check both the frame in
        // which a local died and its order among the other notes.
        if (name_) Note(std::string("~") + name_);
    }

private:
    const char* name_;
};

// The owner in these tests.
class Counter : public Component {
public:
    void Update() override {
        if (onUpdate) onUpdate(*this);
    }

    // A member routine, as game code writes them: one step a frame, for ever.
    Routine CoCount() {
        // The first step counts too: after Start and n frames steps is n + 1, so three frames give
        // 4.
        ++steps;
        for (;;) {
            co_await WaitFrame{};
            ++steps;
        }
    }

    int steps = 0;
    int farewells = 0;
    // Lets a test run code in the Update phase, which comes before the scheduler's Step in the
    // same frame.
    std::function<void(Counter&)> onUpdate;
};

// Writes into its owner when destroyed: under ASan this fails if a frame outlives its owner's memory.
class Farewell {
public:
    Farewell(Counter* owner, const char* name) : owner_(owner), name_(name) {}
    Farewell(const Farewell&) = delete;
    Farewell& operator=(const Farewell&) = delete;
    ~Farewell() {
        // Touches the owner's memory, so the scheduler has to destroy this frame before the
        // owner's object is freed.
        ++owner_->farewells;
        Note(std::string("~") + name_);
    }

private:
    Counter* owner_;
    const char* name_;
};

// Never ends by itself: it notes its name in the first step and then once a frame until something
// stops it or its scheduler goes.
Routine CoTicks(const char* name) {
    Note(name);
    for (;;) {
        co_await WaitFrame{};
        Note(name);
    }
}

Routine CoGuardedTicks(const char* name) {
    // Lives in the coroutine frame, so "~name" appears in the trace exactly when the frame is
    // destroyed.
    const Guard guard(name);
    Note(name);
    for (;;) {
        co_await WaitFrame{};
        Note(name);
    }
}

// With frames == 0 it begins and ends in one step without suspending; with 2, started at frame 0,
// it ends in frame 2.
Routine CoFrames(const char* name, int frames) {
    Note(std::string(name) + " begins");
    for (int i = 0; i < frames; ++i) co_await WaitFrame{};
    Note(std::string(name) + " ends");
}

// With frames == 0 the exception leaves in the first step, before any suspension; otherwise it
// leaves in a step resumed by the scheduler.
Routine CoThrowsAfter(int frames) {
    for (int i = 0; i < frames; ++i) co_await WaitFrame{};
    throw std::runtime_error("child failed");
}

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both globals must be set before a test creates its first Guard, whose constructor
        // dereferences g_lifetimes without a check.
        g_trace = &trace;
        g_lifetimes = &lifetimes;
    }

    void Frame() { app.Frames(1); }
    void Frames(int n) { app.Frames(n); }
    Counter* Make(std::string name) { return scene.CreateObject(std::move(name))->AddComponent<Counter>(); }
    // Hands over the notes and leaves the trace empty, so each expectation sees only what happened
    // since the last Take.
    std::vector<std::string> Take() { return std::exchange(trace, {}); }

    // Declared before app because members are destroyed in reverse order: named guards in frames
    // that die with the app still write here.
    std::vector<std::string> trace;
    Lifetimes lifetimes;  // outlives the app, whose scene frees the frames still running at the end
    testing::TestApp app;
    LogCapture& log = app.log();
    Scene& scene = app.app().scene();
    RoutineScheduler& scheduler = app.app().routines();
};

using Trace = std::vector<std::string>;

// [SECTION] Steps and waits

TEST_F(RoutineTest, FirstStepRunsInsideStartRoutineThenOneStepPerFrame) {
    Counter* c = Make("c");
    const RoutineHandle h = c->StartRoutine(c->CoCount());
    // Already 1 with no frame run, so the first step happened inside StartRoutine.
    EXPECT_EQ(c->steps, 1);
    EXPECT_TRUE(h);
    EXPECT_TRUE(scheduler.IsRunning(h));
    EXPECT_EQ(scheduler.count(), 1u);
    Frames(3);
    EXPECT_EQ(c->steps, 4);
}

Routine CoStartsInStep(Counter* self) {
    co_await WaitFrame{};
    self->StartRoutine(CoTicks("s"));
}

// "s" is started inside the Step of frame 1 and "u" in the Update of frame 2, just before that
// frame's Step. Neither may be resumed in the frame it began in, otherwise "1:s" or "2:u" would
// appear twice. From frame 3 on, both tick in start order, "s" first.
TEST_F(RoutineTest, AWaitBegunInUpdateOrDuringStepIsNotOverBeforeTheNextFrame) {
    Counter* c = Make("c");
    // Frame 2 is compared exactly because Update runs every frame and would otherwise start
    // another routine each time.
    c->onUpdate = [](Counter& self) {
        if (Time::frameCount() == 2) self.StartRoutine(CoTicks("u"));
    };
    c->StartRoutine(CoStartsInStep(c));
    Frames(4);
    EXPECT_EQ(Take(), (Trace{"1:s", "2:u", "2:s", "3:s", "3:u", "4:s", "4:u"}));
}

// Reports through pointers into the caller's variables, which must therefore live until the
// routine has ended or been stopped.
Routine CoTimed(bool realtime, double seconds, int* began, int* resumed) {
    *began = Time::frameCount();
    if (realtime)
        co_await WaitRealtime{seconds};
    else
        co_await WaitSeconds{seconds};
    *resumed = Time::frameCount();
}

// The table fixes the frame length at 1/60 s: one second at scale 1 takes 60 frames. Scaled waits
// stretch with the time scale, realtime waits ignore it, and a zero or negative wait still costs
// one frame.
TEST_F(RoutineTest, TimedWaitsResumeAtTheFirstFrameTheirClockReachesAndTakeAtLeastOneFrame) {
    struct Case {
        bool realtime;
        double seconds;
        float timeScale;
        int frames;  // -1: not within 300 frames
    };
    // Partial frames round up: 0.25 s at scale 2 is 0.125 s of real time, or 7.5 frames, so 8 are
    // expected. At scale 0 the scaled clock stands still, so 0.5 s never passes, while a wait of 0
    // s is over in the next frame.
    const Case cases[] = {
        {false, 1.0, 1.f, 60},     {false, 1.0, 0.5f, 120}, {false, 0.5, 1.f, 30}, {false, 0.1, 1.f, 6},
        {false, 1.0 / 60, 1.f, 1}, {false, 0.25, 2.f, 8},   {false, 0.0, 1.f, 1},  {false, -2.0, 1.f, 1},
        {false, 0.0, 0.f, 1},      {false, 0.5, 0.f, -1},   {true, 1.0, 0.5f, 60}, {true, 0.5, 0.f, 30},
        {true, 0.0, 1.f, 1},       {true, 0.1, 3.f, 6},
    };
    Counter* c = Make("c");
    for (const Case& k : cases) {
        Time::setTimeScale(k.timeScale);
        Frames(7);  // a start time that is not a round number
        int began = -1, resumed = -1;
        c->StartRoutine(CoTimed(k.realtime, k.seconds, &began, &resumed));
        // Leaves as soon as the routine has written resumed; the cap of 300 frames ends the case
        // that waits on a stopped clock.
        for (int i = 0; i < 300 && resumed < 0; ++i) Frame();
        EXPECT_EQ(resumed < 0 ? -1 : resumed - began, k.frames)
            << (k.realtime ? "realtime " : "scaled ") << k.seconds << " s at time scale " << k.timeScale;
        // The routine that is still waiting holds pointers to this iteration's began and resumed.
        // Left running, it would write to dead variables once a later case sets the time scale
        // above 0.
        c->StopAllRoutines();
    }
}

Routine CoGates(bool* open, int* polls) {
    // A named local, since the wait refers to the callable instead of owning it. It lives in the
    // coroutine frame and so outlasts all three waits.
    auto isOpen = [open, polls] {
        ++*polls;
        return *open;
    };
    co_await WaitUntil{isOpen};
    Note("until, already open");
    co_await WaitWhile{isOpen};
    Note("while open, now shut");
    co_await WaitUntil{isOpen};
    Note("until open again");
}

// An already satisfied wait is checked once at the co_await and passes on within the same step. An
// unsatisfied one is checked there too, and then once in each Step.
TEST_F(RoutineTest, WaitUntilAndWaitWhileCostNoFrameWhenSatisfiedAndArePolledOnceAFrame) {
    Counter* c = Make("c");
    bool open = true;
    int polls = 0;
    c->StartRoutine(CoGates(&open, &polls));
    EXPECT_EQ(Take(), (Trace{"0:until, already open"}));
    EXPECT_EQ(polls, 2);  // one check each at the co_awaits
    Frames(3);
    // Three frames add one check each to the two made at the start: 2 + 3 = 5.
    EXPECT_EQ(polls, 5);
    open = false;
    Frame();
    EXPECT_EQ(Take(), (Trace{"4:while open, now shut"}));
    // Frame 4 makes two checks: the poll that finds the gate shut and ends WaitWhile, then the
    // first check of the next WaitUntil, which fails and suspends.
    EXPECT_EQ(polls, 7);
    Frames(2);
    open = true;
    Frame();
    EXPECT_EQ(Take(), (Trace{"7:until open again"}));
    // Frames 5 and 6 poll in vain and frame 7 succeeds: 7 + 3 = 10.
    EXPECT_EQ(polls, 10);
    EXPECT_EQ(scheduler.count(), 0u);
}

Routine CoCatchesPredicateError() {
    int calls = 0;
    auto flaky = [&calls] {
        // Call 1 is the check at the co_await and returns false, so the routine suspends. Call 2
        // is the scheduler's poll in frame 1, so the exception starts outside the coroutine body
        // and has to be carried back into it.
        if (++calls == 2) throw std::runtime_error("sensor");
        return false;
    };
    try {
        co_await WaitUntil{flaky};
    } catch (const std::runtime_error& e) {
        Note(std::string("caught ") + e.what());
    }
}

TEST_F(RoutineTest, APolledPredicateThatThrowsThrowsAtTheCoAwait) {
    Make("c")->StartRoutine(CoCatchesPredicateError());
    Frames(2);
    EXPECT_EQ(Take(), (Trace{"1:caught sensor"}));
    // The routine caught the error itself, so nothing escaped and nothing is logged.
    EXPECT_EQ(log.Count(LogLevel::Exception), 0);
}

// Pointers to named callables only: a temporary callable would be gone before the wait ends.
using Predicate = bool (*)();
// An lvalue is accepted and an rvalue refused at compile time, so a lambda written straight into
// the co_await does not build.
static_assert(std::is_constructible_v<WaitUntil<Predicate>, Predicate&>);
static_assert(!std::is_constructible_v<WaitUntil<Predicate>, Predicate>);
static_assert(!std::is_constructible_v<WaitWhile<Predicate>, Predicate>);

// [SECTION] Nesting

Routine CoParent() {
    Note("parent begins");
    co_await CoFrames("a", 2);
    Note("parent after a");
    co_await CoFrames("b", 0);
    Note("parent after b");
    co_await WaitFrame{};
    Note("parent ends");
}

// Child "a" waits two frames and ends in frame 2. The parent resumes in that same step, runs "b"
// from start to end without suspending, and stops only at its own WaitFrame, so it finishes in
// frame 3.
TEST_F(RoutineTest, AnAwaitedChildRunsNestedAndTheParentGoesOnInTheStepTheChildEnds) {
    Make("c")->StartRoutine(CoParent());
    Frames(4);
    EXPECT_EQ(Take(), (Trace{"0:parent begins", "0:a begins", "2:a ends", "2:parent after a", "2:b begins",
                             "2:b ends", "2:parent after b", "3:parent ends"}));
}

Routine CoCatchesChildErrors() {
    try {
        co_await CoThrowsAfter(1);
    } catch (const std::exception& e) {
        Note(std::string("caught ") + e.what());
    }
    try {
        // This child throws before it ever suspends, so the error has to reach the parent while
        // the co_await is still starting the child. No frame passes between the two catches.
        co_await CoThrowsAfter(0);
    } catch (const std::exception& e) {
        Note(std::string("caught at once: ") + e.what());
    }
    Note("parent goes on");
}

TEST_F(RoutineTest, AnExceptionThatEndsAChildIsThrownInTheParent) {
    Make("c")->StartRoutine(CoCatchesChildErrors());
    Frames(2);
    EXPECT_EQ(Take(), (Trace{"1:caught child failed", "1:caught at once: child failed", "1:parent goes on"}));
    EXPECT_EQ(log.Count(LogLevel::Exception), 0);
}

Routine CoAwaitsNamedChild() {
    Routine child = CoFrames("named", 1);
    // Awaiting an lvalue moves the coroutine out of the variable, so child tests false afterwards
    // although it is still in scope.
    co_await child;
    Note(child ? "still holds" : "taken over");
    co_await child;  // empty now: a warning, and nothing to wait for
    Note("done");
}

TEST_F(RoutineTest, AwaitingANamedRoutineTakesItOver) {
    Make("c")->StartRoutine(CoAwaitsNamedChild());
    Frames(2);
    EXPECT_EQ(Take(), (Trace{"0:named begins", "1:named ends", "1:taken over", "1:done"}));
    EXPECT_EQ(log.Count(LogLevel::Warning, "empty Routine"), 1);
}

Routine CoInstant() {
    // The co_return is what makes this function a coroutine; it ends in its first step.
    co_return;
}

Routine CoManyInstantChildren(int n, int* finished) {
    for (int i = 0; i < n; ++i) co_await CoInstant();
    *finished = n;
}

// All 200000 children run inside StartRoutine, with no frame in between. If each finished child
// left a nested resume call on the stack, a loop this long would overflow it.
TEST_F(RoutineTest, ChildrenThatEndAtOnceCostNoFrameAndNoStack) {
    int finished = 0;
    Make("c")->StartRoutine(CoManyInstantChildren(200000, &finished));
    EXPECT_EQ(finished, 200000);
}

// [SECTION] Stopping

TEST_F(RoutineTest, StopFromOutsideDestroysTheFrameAtOnce) {
    Counter* c = Make("c");
    const RoutineHandle h = c->StartRoutine(CoGuardedTicks("t"));
    Frame();
    EXPECT_EQ(lifetimes.alive(), 1);
    c->StopRoutine(h);
    // "~t" carries frame 1 although no further frame has run, so the destruction happened inside
    // StopRoutine.
    EXPECT_EQ(Take(), (Trace{"0:t", "1:t", "1:~t"}));
    EXPECT_FALSE(scheduler.IsRunning(h));
    EXPECT_EQ(scheduler.count(), 0u);
    Frames(2);
    EXPECT_EQ(Take(), Trace{});
    c->StopRoutine(h);  // ended handles and empty ones are ignored
    c->StopRoutine(RoutineHandle());
    // Still 1: stopping the ended handle again did not destroy the frame a second time.
    EXPECT_EQ(lifetimes.destroyed, 1);
}

Routine CoStopsItself(Counter* self, int afterFrames) {
    const Guard guard("self");
    for (int i = 0; i < afterFrames; ++i) co_await WaitFrame{};
    // With afterFrames == 0 this runs while StartRoutine is still on the stack and has not
    // returned a handle yet, so running() is the only way to name the routine.
    self->StopRoutine(RoutineScheduler::current().running());
    Note("rest of the step");
    co_await CoFrames("child", 0);  // still this step
    co_await WaitFrame{};
    Note("never");
}

// Covers a stop in the first step, run by Start, and one in a later step, run by Step. In both,
// the code after the stop goes on, even through a child that ends at once. The next suspension is
// where the frame is destroyed, so "never" is not noted.
TEST_F(RoutineTest, ARoutineThatStopsItselfFinishesItsStepAndIsThenDestroyed) {
    for (const int afterFrames : {0, 1}) {
        Counter* c = Make("c");
        // The second pass begins at frame 3, after the three frames of the first, and waits one
        // frame, so its notes carry a 4.
        const int frame = Time::frameCount() + afterFrames;
        const RoutineHandle h = c->StartRoutine(CoStopsItself(c, afterFrames));
        Frames(3);
        const std::string f = std::to_string(frame) + ":";
        EXPECT_EQ(Take(), (Trace{f + "rest of the step", f + "child begins", f + "child ends", f + "~self"}))
            << afterFrames;
        EXPECT_FALSE(scheduler.IsRunning(h));
        EXPECT_EQ(lifetimes.alive(), 0);
    }
}

Routine CoPredicateStopsItsRoutine(Counter* self) {
    const Guard guard("waiting");
    int polls = 0;
    auto stopMe = [self, &polls] {
        // The first check happens at the co_await and only makes the routine suspend. The second
        // is the poll in frame 1, the case this test is about.
        if (++polls < 2) return false;
        self->StopRoutine(RoutineScheduler::current().running());
        return polls > 0;  // the frame (holding `polls`) must outlive this call
    };
    co_await WaitUntil{stopMe};
    Note("never");
}

// The poll returns true, so the wait counts as over, yet the routine was stopped during it: it
// must be destroyed without being resumed, and only after the predicate has returned.
TEST_F(RoutineTest, APredicateMayStopItsOwnRoutineWhileThePollRuns) {
    Counter* c = Make("c");
    c->StartRoutine(CoPredicateStopsItsRoutine(c));
    Frames(2);
    EXPECT_EQ(Take(), (Trace{"1:~waiting"}));
    EXPECT_EQ(scheduler.count(), 0u);
}

Routine CoStopsAllOfItsOwner(Counter* self) {
    co_await WaitFrame{};
    co_await WaitFrame{};
    self->StopAllRoutines();
    Note("stopper finishes its step");
    co_await WaitFrame{};
    Note("never");
}

// In frame 2 the stopper runs last. "c1" is suspended, so its frame goes at once, before the
// stopper's own note. The stopper is in the middle of its step and ends at its next co_await. "d"
// belongs to another component and keeps ticking.
TEST_F(RoutineTest, StopAllRoutinesStopsOnlyThatComponentsRoutinesAlsoFromInsideOne) {
    Counter* c = Make("c");
    Counter* d = Make("d");
    c->StartRoutine(CoGuardedTicks("c1"));
    d->StartRoutine(CoTicks("d"));
    c->StartRoutine(CoStopsAllOfItsOwner(c));
    Frames(4);
    EXPECT_EQ(Take(), (Trace{"0:c1", "0:d", "1:c1", "1:d", "2:c1", "2:d", "2:~c1",
                             "2:stopper finishes its step", "3:d", "4:d"}));
    EXPECT_EQ(scheduler.count(), 1u);
    d->StopAllRoutines();
    EXPECT_EQ(scheduler.count(), 0u);
}

Routine CoGuardedChild() {
    const Guard guard("child");
    for (;;) co_await WaitFrame{};
}

Routine CoGuardedParent() {
    const Guard guard("parent");
    co_await CoGuardedChild();
}

// The parent is suspended on the child, and each frame holds a guard. The child's goes first, so
// its locals may still use what the parent's frame holds.
TEST_F(RoutineTest, StoppingAParentDestroysTheChainItAwaitsInnermostFirst) {
    Counter* c = Make("c");
    const RoutineHandle h = c->StartRoutine(CoGuardedParent());
    Frames(2);
    EXPECT_EQ(lifetimes.alive(), 2);
    c->StopRoutine(h);
    EXPECT_EQ(Take(), (Trace{"2:~child", "2:~parent"}));
    EXPECT_EQ(lifetimes.alive(), 0);
}

// [SECTION] Owners

Routine CoDeactivatesOwner(Counter* self) {
    const Guard guard("local");
    co_await WaitFrame{};
    self->gameObject().SetActive(false);
    Note("step goes on");
    co_await WaitFrame{};
    Note("never");
}

// The owner goes inactive while its routine is on the stack. The step runs on to the next
// co_await, and the frame is destroyed before Frame() returns. That end is final: setting the
// object active again starts nothing.
TEST_F(RoutineTest, AnOwnerDeactivatedDuringAStepLetsTheStepFinishThenTheRoutineIsDestroyed) {
    Counter* c = Make("c");
    const RoutineHandle h = c->StartRoutine(CoDeactivatesOwner(c));
    Frame();
    EXPECT_EQ(Take(), (Trace{"1:step goes on", "1:~local"}));
    EXPECT_FALSE(scheduler.IsRunning(h));
    c->gameObject().SetActive(true);  // reactivating does not bring it back
    Frames(2);
    EXPECT_EQ(Take(), Trace{});
}

// Three ways to lose an owner. Deactivation takes effect inside SetActive, hence "1:~child". The
// two destroyed owners lose their routines during frame 2, and no "2:doomed" or "2:lonely"
// appears, so neither was resumed again.
TEST_F(RoutineTest, OwnersDeactivatedOrDestroyedBetweenFramesStopTheirRoutines) {
    SceneObject* parent = scene.CreateObject("parent");
    Counter* child = scene.CreateObject("child", &parent->transform())->AddComponent<Counter>();
    Counter* doomed = Make("doomed");
    SceneObject* host = scene.CreateObject("host");
    Counter* lonely = host->AddComponent<Counter>();
    child->StartRoutine(CoGuardedTicks("child"));
    doomed->StartRoutine(CoGuardedTicks("doomed"));
    lonely->StartRoutine(CoGuardedTicks("lonely"));
    Frame();
    // Drops the ticks of frames 0 and 1, leaving only the destructions to compare.
    Take();
    parent->SetActive(false);  // an ancestor's deactivation counts, and stops the routine at once
    Destroy(&doomed->gameObject());
    Destroy(lonely);  // the component alone, its object stays; both go with the end-of-frame destroys
    Frame();
    EXPECT_EQ(Take(), (Trace{"1:~child", "2:~doomed", "2:~lonely"}));
    EXPECT_EQ(scheduler.count(), 0u);
    EXPECT_EQ(lifetimes.alive(), 0);
}

TEST_F(RoutineTest, ADisabledComponentKeepsItsRoutinesRunning) {
    Counter* c = Make("c");
    c->StartRoutine(c->CoCount());
    c->setEnabled(false);
    Frames(3);
    // One first step plus three frames, the same as for an enabled component.
    EXPECT_EQ(c->steps, 4);
}

// The guard is a parameter, so it is stored in the frame before the body runs. A routine that is
// refused therefore still has something to destroy.
Routine CoNeverRuns([[maybe_unused]] Guard guard) {
    Note("ran");
    co_return;
}

TEST_F(RoutineTest, StartingOnAnInactiveOrDestroyedOwnerIsRefusedAndDropsTheRoutine) {
    SceneObject* parent = scene.CreateObject("parent");
    Counter* hidden = scene.CreateObject("hidden", &parent->transform())->AddComponent<Counter>();
    parent->SetActive(false);
    Counter* gone = Make("gone");
    // No frame runs after this, so the object is marked destroyed but its memory is still there
    // for the StartRoutine call below.
    Destroy(&gone->gameObject());
    for (Counter* owner : {hidden, gone}) {
        const RoutineHandle h = owner->StartRoutine(CoNeverRuns(Guard()));
        EXPECT_FALSE(h);
        EXPECT_FALSE(scheduler.IsRunning(h));
    }
    EXPECT_EQ(log.Count(LogLevel::Error, "'hidden' is inactive"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "owner is destroyed"), 1);
    EXPECT_EQ(Take(), Trace{});
    EXPECT_EQ(lifetimes.alive(), 0);
    EXPECT_EQ(scheduler.count(), 0u);
}

// Uses no fixture, because TestApp would bring a scheduler with it. The refused routine does not
// even run its first step, so steps stays 0.
TEST(RoutineWithoutScheduler, StartRoutineLogsAnErrorAndDropsTheRoutine) {
    LogCapture log;
    Scene scene;
    Counter* c = scene.CreateObject("c")->AddComponent<Counter>();
    EXPECT_FALSE(c->StartRoutine(c->CoCount()));
    EXPECT_EQ(c->steps, 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "no RoutineScheduler"), 1);
    c->StopAllRoutines();  // harmless
}

// [SECTION] Exceptions and busy steps

Routine CoFailsInChild() {
    const Guard guard("failing");
    // The child's exception is rethrown here, uncaught, so it unwinds this routine too and
    // destroys the guard on its way to the scheduler.
    co_await CoThrowsAfter(1);
    Note("never");
}

Routine CoFailsAtOnce() {
    throw std::logic_error("first step failed");
    // Never reached, but it makes the function a coroutine. Without it the exception would leave
    // the plain call CoFailsAtOnce(), before StartRoutine had a routine to run.
    co_return;
}

// One exception escapes in the first step, inside StartRoutine, the other in the Step of frame 1
// by way of a child. Each is logged once, neither reaches the caller, and "other" ticks on in
// every frame.
TEST_F(RoutineTest, AnEscapingExceptionIsLoggedAndEndsThatRoutineOnly) {
    Counter* c = Make("c");
    c->StartRoutine(CoTicks("other"));
    const RoutineHandle failing = c->StartRoutine(CoFailsInChild());
    const RoutineHandle atOnce = c->StartRoutine(CoFailsAtOnce());
    EXPECT_FALSE(scheduler.IsRunning(atOnce));
    EXPECT_EQ(log.Texts(LogLevel::Exception), (std::vector<std::string>{"first step failed"}));
    Frames(3);
    EXPECT_EQ(Take(), (Trace{"0:other", "1:other", "1:~failing", "2:other", "3:other"}));
    EXPECT_EQ(log.Texts(LogLevel::Exception),
              (std::vector<std::string>{"first step failed", "child failed"}));
    EXPECT_FALSE(scheduler.IsRunning(failing));
    EXPECT_EQ(scheduler.count(), 1u);
}

Routine CoFarewellTicks(Counter* self, const char* name) {
    const Farewell farewell(self, name);
    Note(name);
    for (;;) {
        co_await WaitFrame{};
        Note(name);
    }
}

Routine CoRearranges(Counter* earlier, Counter* later) {
    co_await WaitFrame{};
    Counter* fresh = CreateObject("fresh")->AddComponent<Counter>();
    fresh->StartRoutine(CoTicks("fresh"));
    Destroy(&earlier->gameObject());
    Destroy(&later->gameObject());
    Note("rearranged");
}

TEST_F(RoutineTest, AStepMayCreateObjectsStartRoutinesAndDestroyOwnersOfOtherRoutines) {
    // Creation and start order set up the case: one victim is resumed before the routine that
    // destroys both owners, the other would be resumed after it.
    Counter* earlier = Make("earlier");
    Counter* a = Make("a");
    Counter* later = Make("later");
    earlier->StartRoutine(CoFarewellTicks(earlier, "earlier"));
    a->StartRoutine(CoRearranges(earlier, later));
    later->StartRoutine(CoFarewellTicks(later, "later"));
    Take();
    Frame();
    // "later" is skipped in the pass; "earlier" (already resumed) goes in the sweep at the end of the Step,
    // while both owners still exist; "fresh" waits for the next Step.
    EXPECT_EQ(Take(), (Trace{"1:earlier", "1:fresh", "1:rearranged", "1:~later", "1:~earlier"}));
    Frame();
    EXPECT_EQ(Take(), (Trace{"2:fresh"}));
    EXPECT_EQ(scheduler.count(), 1u);
}

// [SECTION] Handles and custom awaitables

Routine CoAwaitsHandle(RoutineHandle other) {
    co_await other;
    Note("other ended");
}

// Waiting for its own end could never finish. The scheduler logs an error instead and the routine
// goes on in the same step.
Routine CoAwaitsOwnHandle() {
    const RoutineHandle self = RoutineScheduler::current().running();
    co_await self;
    Note("not stuck");
}

// Each waiter polls whether the other routine still runs. Had this waiter been started before the
// worker, its poll in frame 2 would have come too early and it would have gone on in frame 3.
TEST_F(RoutineTest, AwaitingAHandleWaitsForThatRoutineToEnd) {
    Counter* c = Make("c");
    const RoutineHandle worker = c->StartRoutine(CoFrames("worker", 2));
    c->StartRoutine(CoAwaitsHandle(worker));
    Frames(3);
    // The waiter comes later in start order: it sees the end in the Step the worker ends in.
    EXPECT_EQ(Take(), (Trace{"0:worker begins", "2:worker ends", "2:other ended"}));
    c->StartRoutine(CoAwaitsHandle(worker));  // ended already: no frame
    c->StartRoutine(CoAwaitsHandle(RoutineHandle()));
    c->StartRoutine(CoAwaitsOwnHandle());
    EXPECT_EQ(Take(), (Trace{"3:other ended", "3:other ended", "3:not stuck"}));
    EXPECT_EQ(log.Count(LogLevel::Error, "its own end"), 1);
}

// "first" has ended before StartRoutine returns. If its id were reused, stopping the old handle
// would stop "second" instead.
TEST_F(RoutineTest, HandlesNeverNameALaterRoutine) {
    Counter* c = Make("c");
    const RoutineHandle first = c->StartRoutine(CoFrames("first", 0));
    const RoutineHandle second = c->StartRoutine(c->CoCount());
    EXPECT_NE(first, second);
    c->StopRoutine(first);
    EXPECT_TRUE(scheduler.IsRunning(second));
    {
        // While it lives, this is the current scheduler, so "third" starts here and not in the
        // app's. The routine is still waiting when the block ends and goes with the scheduler.
        RoutineScheduler inner;  // a later scheduler does not reuse ids either
        const RoutineHandle third = c->StartRoutine(CoFrames("third", 1));
        EXPECT_NE(third, first);
        EXPECT_NE(third, second);
    }
}

// Stands in for another module's awaitable (a tween): its operator co_await returns a WaitPoll.
struct Job {
    bool finished = false;
};
// Matches the function type WaitPoll expects; the integer argument is not needed here.
bool JobFinished(const void* job, std::uint64_t) {
    return static_cast<const Job*>(job)->finished;
}
// Only the job's address is passed on, so the job must stay alive until the wait is over.
WaitPoll operator co_await(const Job& job) {
    return WaitPoll(&JobFinished, &job);
}

Routine CoAwaitsJob(Job* job, const char* name) {
    co_await *job;
    Note(name);
}

// A finished job costs no frame, like the built-in waits. The pending one is set between frames 2
// and 3, so the poll in frame 3 is the first to see it.
TEST_F(RoutineTest, ATypeWhoseCoAwaitReturnsWaitPollIsAwaitable) {
    Counter* c = Make("c");
    Job done{true}, pending;
    c->StartRoutine(CoAwaitsJob(&done, "done at once"));
    c->StartRoutine(CoAwaitsJob(&pending, "pending done"));
    Frames(2);
    pending.finished = true;
    Frame();
    EXPECT_EQ(Take(), (Trace{"0:done at once", "3:pending done"}));
}

// [SECTION] Lifetimes

Routine CoNestedGuards(int depth) {
    // A call with depth d makes d + 1 guards in its first step, one per nested frame. Each level
    // then waits one frame after its child ends, so depth 2 takes 3 frames.
    const Guard guard;
    if (depth > 0) {
        Routine inner = CoNestedGuards(depth - 1);
        co_await inner;
    }
    co_await WaitFrame{};
}

Routine CoGuardedLoop() {
    // One guard here and three in each of three rounds make 10. At 3 frames a round the loop ends
    // in frame 9, well within the 13 frames the lifetime test runs.
    const Guard guard;
    for (int i = 0; i < 3; ++i) {
        co_await CoNestedGuards(2);
        co_await CoInstant();
    }
}

// Brings every way a routine can go into one run and compares the totals only after both
// schedulers are gone, so frames freed by their destructors are counted too.
TEST(RoutineLifetimes, EveryFrameAndLocalIsDestroyedExactlyOnce) {
    Lifetimes lifetimes;
    // Set by hand because this test has no fixture. The counter is declared outside the block so
    // that it outlives the app.
    g_lifetimes = &lifetimes;
    g_trace = nullptr;  // no trace here
    {
        testing::TestApp inner;  // its scene and scheduler go at the end of this block
        Scene& s = inner.app().scene();
        Counter* c = s.CreateObject("c")->AddComponent<Counter>();
        Counter* doomed = s.CreateObject("doomed")->AddComponent<Counter>();
        c->StartRoutine(CoGuardedLoop());                                  // ends normally
        c->StartRoutine(CoFailsInChild());                                 // ends by an exception
        const RoutineHandle stopped = c->StartRoutine(CoNestedGuards(3));  // stopped while nested
        doomed->StartRoutine(CoNestedGuards(2));                           // its owner is destroyed
        c->StartRoutine(CoGuardedParent());                                // alive when the owner goes
        c->StartRoutine(CoNeverRuns(Guard()));                             // ends in its first step
        inner.Frames(1);
        c->StopRoutine(stopped);
        Destroy(&doomed->gameObject());
        inner.Frames(12);
        // Only CoGuardedParent is left, since its child loops for ever; the app's destruction has
        // to free that chain.
        EXPECT_EQ(inner.app().routines().count(), 1u);
        {
            // Becomes the current scheduler, so the next StartRoutine goes here although the owner
            // belongs to the app's scene.
            RoutineScheduler bare;  // goes with a nested routine still running in it
            c->StartRoutine(CoGuardedParent());
            EXPECT_EQ(bare.count(), 1u);
        }
    }
    // Keeps the equality below from passing trivially: the loop alone makes 10 guards and the
    // other routines at least 13 more.
    EXPECT_GT(lifetimes.made, 20);
    EXPECT_EQ(lifetimes.destroyed, lifetimes.made);
    g_lifetimes = nullptr;
}

}  // namespace
}  // namespace easel
