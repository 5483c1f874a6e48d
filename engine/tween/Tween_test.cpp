// Index of this file:
// [SECTION] Timing, eases and callbacks
// [SECTION] Handles
// [SECTION] Targets
// [SECTION] Callbacks that change tweens
// [SECTION] What the factories tween
// [SECTION] Awaiting from a routine

#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Awaitables.h"
#include "engine/routine/Routine.h"
#include "engine/testing/Guards.h"
#include "engine/testing/Matchers.h"
#include "engine/testing/TestApp.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTestBase.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace easel {
namespace {

using testing::ExpectNear;

using TweenTest = testing::TweenTestBase;

// [SECTION] Timing, eases and callbacks

TEST_F(TweenTest, DefaultEaseIsOutQuadAndTheEndValueIsExact) {
    Transform& t = Make();
    tween::DOMoveX(t, 0.7f, 1.f);
    // Half way, OutQuad gives 1 - (1 - 0.5)² = 0.75 of the distance to 0.7.
    Step(0.5f);
    EXPECT_FLOAT_EQ(t.position().x, 0.7f * 0.75f);
    Step(0.5f);
    // Compared with EXPECT_EQ, not EXPECT_FLOAT_EQ: the last step has to land on 0.7f itself,
    // without the rounding a blend could leave.
    EXPECT_EQ(t.position().x, 0.7f);
    EXPECT_EQ(tweens.playingCount(), 0u);
}

TEST_F(TweenTest, StartValuesAreReadWhenTheDelayEndsAndOnStartFiresThen) {
    Transform& t = Make();
    int starts = 0;
    const Tween tw =
        tween::DOMoveX(t, 10.f, 1.f).SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] { ++starts; });
    t.setPosition({4, 0, 0});  // after creation, before the start: this is where it starts from
    Step(0.25f);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(t.position().x, 4.f);
    Step(0.25f);  // the delay ends exactly here: the tween starts at position 0
    EXPECT_EQ(starts, 1);
    // Half way from 4 to 10 is 7. A start value read at creation would have been 0 and would give
    // 5 here.
    Step(0.5f);
    EXPECT_FLOAT_EQ(t.position().x, 7.f);
    Step(0.5f);
    EXPECT_EQ(t.position().x, 10.f);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTest, TimeLeftOverFromTheDelayCountsTowardsTheTween) {
    Transform& t = Make();
    tween::DOMoveX(t, 1.f, 1.f).SetDelay(0.25f).SetEase(Ease::Linear);
    // The delay takes 0.25 of this frame and the other 0.5 is played at once, which is half of the
    // linear second.
    Step(0.75f);
    EXPECT_FLOAT_EQ(t.position().x, 0.5f);
}

TEST_F(TweenTest, OnUpdateEveryFrameOnCompleteExactlyOnceAndHandlesReadEndedInside) {
    Transform& t = Make();
    int updates = 0, completes = 0;
    bool activeInComplete = true;
    // Declared before it is assigned because the OnComplete lambda captures it by reference; by
    // the time the lambda runs it holds the real handle.
    Tween tw;
    tw = tween::DOMoveY(t, 1.f, 0.5f).OnUpdate([&] { ++updates; }).OnComplete([&] {
        ++completes;
        // The core drops its alive flag before it fires OnComplete, so the handle must already
        // read inactive here.
        activeInComplete = tw.IsActive();
        tw.Kill(true);  // already complete: harmless
    });
    Steps(30, 1.f / 60);  // 30 frames of 1/60 s end a 0.5 s tween, rounding notwithstanding
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(updates, 30);
    EXPECT_FALSE(activeInComplete);
    // Five frames past the end must change neither count, since the ended tween is no longer
    // updated.
    Steps(5, 1.f / 60);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(updates, 30);
}

TEST_F(TweenTest, LoopTypes) {
    struct Case {
        LoopType type;
        int loops;
        std::vector<float> expected;  // x after each 0.5 s step of a linear 1 s tween from 0 to 1
    };
    const Case cases[] = {
        {LoopType::Restart, 2, {0.5f, 1.f, 0.5f, 1.f}},
        {LoopType::Yoyo, 2, {0.5f, 1.f, 0.5f, 0.f}},
        {LoopType::Yoyo, 3, {0.5f, 1.f, 0.5f, 0.f, 0.5f, 1.f}},
        {LoopType::Incremental, 3, {0.5f, 1.f, 1.5f, 2.f, 2.5f, 3.f}},
    };
    for (const Case& c : cases) {
        // Names the failing case by number: Yoyo with 3 loops shows as 13, Incremental with 3 as
        // 23.
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
        // A fresh object for each case, so that each starts from 0 and not from where the previous
        // case ended.
        Transform& t = Make();
        int completes = 0;
        const Tween tw =
            tween::DOLocalMoveX(t, 1.f, 1.f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
                ++completes;
            });
        // Duration covers the loops as well: 2 or 3 s here, although one loop lasts 1 s.
        EXPECT_EQ(tw.Duration(), static_cast<float>(c.loops));
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            // Each second step lands on a loop boundary, which belongs to the loop just played:
            // Restart shows 1 there, not 0. Incremental at 2.5 s is in its third loop, with two
            // full changes behind it, so 2 + 0.5.
            Step(0.5f);
            EXPECT_FLOAT_EQ(t.localPosition().x, c.expected[i]) << "step " << i;
            // OnComplete must wait for the last loop; the ends of the earlier loops do not fire
            // it.
            EXPECT_EQ(completes, i + 1 == c.expected.size() ? 1 : 0);
        }
        EXPECT_FALSE(tw.IsActive());
    }
}

TEST_F(TweenTest, YoyoPlaysTheEaseBackwards) {
    Transform& t = Make();
    tween::DOLocalMoveX(t, 1.f, 1.f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    Step(1.25f);  // a quarter of the way back: the value of the forward curve at 0.75
    // At 1.25 s the second loop is 0.25 in, which yoyo flips to 0.75, and InQuad squares that to
    // 0.5625. Easing first and flipping afterwards would give 1 - 0.0625 = 0.9375.
    EXPECT_FLOAT_EQ(t.localPosition().x, 0.75f * 0.75f);
}

TEST_F(TweenTest, InfiniteLoopsNeverCompleteUntilKilledWithCompletion) {
    Transform& t = Make();
    int completes = 0;
    const Tween tw =
        tween::DOLocalMoveX(t, 1.f, 1.f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
            ++completes;
        });
    EXPECT_TRUE(std::isinf(tw.Duration()));
    Steps(45, 0.25f);  // 11.25 s: early in the 12th loop, which runs backwards
    EXPECT_TRUE(tw.IsPlaying());
    // Eleven whole loops fit into 11.25 s. The twelfth has index 11, which is odd, so it runs
    // backwards: 0.25 into it, x is 1 - 0.25 = 0.75.
    EXPECT_EQ(tw.CompletedLoops(), 11);
    EXPECT_FLOAT_EQ(tw.Elapsed(false), 0.25f);
    EXPECT_FLOAT_EQ(t.localPosition().x, 0.75f);
    tw.Kill(true);  // to the end of the current loop
    // The current loop ends at 12 s, and a backward loop ends on the start value, so x lands on 0
    // rather than 1.
    EXPECT_EQ(t.localPosition().x, 0.f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutOnCompleteAndKillTrueJumpsToTheEnd) {
    Transform& a = Make("a");
    Transform& b = Make("b");
    int completes = 0;
    // The two callbacks add 1 and 10, so the sum alone tells which of them ran: 10 means only the
    // second.
    const Tween ta = tween::DOMoveX(a, 1.f, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
    const Tween tb = tween::DOMoveX(b, 1.f, 1.f).SetEase(Ease::Linear).OnComplete([&] { completes += 10; });
    Step(0.25f);
    ta.Kill();
    tb.Kill(true);
    EXPECT_EQ(completes, 10);
    EXPECT_FLOAT_EQ(a.position().x, 0.25f);
    EXPECT_EQ(b.position().x, 1.f);
    EXPECT_FALSE(ta.IsPlaying());
    EXPECT_FALSE(tb.IsPlaying());
    Step(0.5f);
    // Were the ended handle still able to complete its tween, x would jump to 1 and the sum would
    // become 11.
    ta.Kill(true);  // ended: harmless
    EXPECT_EQ(completes, 10);
    EXPECT_FLOAT_EQ(a.position().x, 0.25f);
}

TEST_F(TweenTest, KillTrueBeforeTheStartReadsStartValuesAndFiresOnStart) {
    Transform& t = Make();
    t.setPosition({2, 0, 0});
    std::vector<std::string> order;
    // Kill(true) arrives with the whole 5 s delay still ahead. It drops the delay, reads the start
    // value 2 and goes straight to the end, 2 + 1 = 3, passing OnStart before OnComplete as a
    // played tween would.
    tween::DOMoveX(t, 1.f, 1.f)
        .SetDelay(5.f)
        .SetRelative(true)
        .OnStart([&] { order.push_back("start"); })
        .OnComplete([&] { order.push_back("complete"); })
        .Kill(true);
    EXPECT_EQ(t.position().x, 3.f);
    EXPECT_EQ(order, (std::vector<std::string>{"start", "complete"}));
}

TEST_F(TweenTest, ZeroLengthTweenAppliesInsideTheCreationCallAndCompletesAtTheNextUpdate) {
    Transform& t = Make();
    int completes = 0;
    // The value is written before OnComplete is even set. The callbacks are held back until the
    // next Update, which is why one attached after creation still runs.
    const Tween tw = tween::DOLocalMoveX(t, 5.f, 0.f).OnComplete([&] { ++completes; });
    EXPECT_EQ(t.localPosition().x, 5.f);  // before any update
    EXPECT_TRUE(tw.IsActive());
    EXPECT_EQ(completes, 0);
    Step(1.f / 60);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(tw.IsActive());

    // Loops of no length end at once too, even endless ones.
    const Tween endless = tween::DOLocalMoveY(t, 1.f, 0.f).SetLoops(-1, LoopType::Yoyo);
    // A tween without length stays in loop 0, which runs forwards, so yoyo does not turn the value
    // back and y is 1.
    EXPECT_EQ(t.localPosition().y, 1.f);
    Step(1.f / 60);
    // With no length the full duration is 0 even for -1 loops, so the first Update reaches the
    // end.
    EXPECT_FALSE(endless.IsActive());
}

TEST_F(TweenTest, ZeroLengthTweenHonoursSettingsMadeRightAfterCreation) {
    Transform& t = Make();
    t.setLocalPosition({1, 0, 0});
    // Creation writes 5; SetRelative first gives back the 1 and then applies 1 + 5 = 6. Adding to
    // the applied value would give 10.
    tween::DOLocalMoveX(t, 5.f, 0.f).SetRelative(true);
    EXPECT_EQ(t.localPosition().x, 6.f);  // relative to the start, not to the value applied at once

    Transform& u = Make();
    // Creation writes 5 here too, and SetDelay takes it back to 0 until the delay has passed.
    tween::DOLocalMoveX(u, 5.f, 0.f).SetDelay(0.5f);
    EXPECT_EQ(u.localPosition().x, 0.f);  // a delayed one waits for its delay
    Step(0.25f);
    EXPECT_EQ(u.localPosition().x, 0.f);
    // The two steps use up the delay exactly, and a tween without length reaches its end in that
    // same frame.
    Step(0.25f);
    EXPECT_EQ(u.localPosition().x, 5.f);
}

TEST_F(TweenTest, TheLaterTweenOfAPropertyWinsIncludingAZeroLengthOne) {
    Transform& t = Make();
    tween::DOMoveX(t, 10.f, 1.f).SetEase(Ease::Linear);
    tween::DOMoveX(t, -10.f, 1.f).SetEase(Ease::Linear);
    Step(0.5f);  // the second starts after the first has written 5, so it runs from 5 to -10
    EXPECT_FLOAT_EQ(t.position().x, -2.5f);
    // The first tween writes 7.5 in this frame and the second overwrites it with 5 - 15 × 0.75 =
    // -6.25.
    Step(0.25f);
    EXPECT_FLOAT_EQ(t.position().x, -6.25f);

    Transform& u = Make();
    tween::DOMoveX(u, 10.f, 1.f).SetEase(Ease::Linear);
    tween::DOMoveX(u, 3.f, 0.f);
    // The older tween starts from the 3 applied at once; the zero-length one writes its 3 after it.
    Step(0.5f);
    // The older tween has just written 3 + 7 × 0.5 = 6.5; the zero-length one plays its single
    // Update after it and puts 3 back.
    EXPECT_EQ(u.position().x, 3.f);
    Step(0.25f);  // the zero-length one has ended: the older tween goes on
    EXPECT_FLOAT_EQ(u.position().x, 3.f + 7.f * 0.75f);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
    Transform& t = Make();
    tween::DOMoveX(t, 1.f, 1.f).SetEase(Ease::Linear);
    tween::DOMoveY(t, 1.f, 1.f).SetEase(Ease::Linear).SetUpdate(true);
    // With a scaled delta of 0 the x tween stands still, while the y tween takes the other delta
    // and gets half way.
    tweens.Update(0.f, 0.5f);  // as with timeScale 0
    EXPECT_EQ(t.position().x, 0.f);
    EXPECT_FLOAT_EQ(t.position().y, 0.5f);
    // The negative delta must not rewind x and the NaN must not reach y's position; both are
    // turned into 0 before Advance.
    tweens.Update(-1.f, std::nanf(""));  // nonsense deltas count as no time
    EXPECT_FLOAT_EQ(t.position().y, 0.5f);
}

TEST_F(TweenTest, TweensPlayOnInactiveObjects) {
    SceneObject* o = scene.CreateObject("o");
    // The manager walks its own list and does not ask whether the object is active, so the scale
    // must arrive at 2 on all axes.
    o->SetActive(false);
    tween::DOScale(o->transform(), 2.f, 0.5f);
    Step(0.5f);
    EXPECT_EQ(o->transform().localScale(), glm::vec3(2.f));
}

// [SECTION] Handles

TEST_F(TweenTest, AStaleHandleNeverNamesALaterTween) {
    Transform& t = Make();
    const Tween old = tween::DOMoveX(t, 1.f, 0.25f);
    // The 0.25 s tween ends and is destroyed in this step, which takes its id out of the index.
    Step(0.25f);
    EXPECT_FALSE(old.IsActive());
    const Tween fresh = tween::DOMoveX(t, 2.f, 1.f);
    EXPECT_NE(old.id(), fresh.id());
    // The new tween drives the same property of the same object, so a handle that went by target
    // or by slot would hit it. Going by an id that is not handed out twice, the old handle finds
    // nothing.
    old.Kill();
    old.SetEase(Ease::Linear).SetLoops(3).OnComplete([] { FAIL(); });  // no effect on anything
    EXPECT_TRUE(fresh.IsActive());
    // A default handle names no tween: queries read as ended or 0, and Kill(true) does nothing.
    EXPECT_FALSE(Tween().IsActive());
    Tween().Kill(true);
    EXPECT_EQ(Tween().Duration(), 0.f);
}

TEST_F(TweenTest, FinishedTweensAreDropped) {
    Transform& t = Make();
    for (int i = 0; i < 200; ++i) tween::DOMoveX(t, static_cast<float>(i), 0.1f);
    // storedCount is checked instead of playingCount because the entries themselves have to go,
    // not merely stop counting as alive.
    EXPECT_EQ(tweens.storedCount(), 200u);
    Step(0.1f);
    EXPECT_EQ(tweens.storedCount(), 0u);
    // Outside an Update each Kill is the outermost stretch of work, so the sweep follows it
    // directly and the list does not grow to 50.
    for (int i = 0; i < 50; ++i) tween::DOMoveX(t, 1.f, 1.f).Kill();
    EXPECT_EQ(tweens.storedCount(), 0u);  // killed outside an update: dropped at once
}

TEST_F(TweenTest, MissingTargetsGetAnErrorAndAnEmptyHandle) {
    Transform* none = nullptr;
    // One missing target of each kind: a raw pointer, a Ref and a shared material. The first two
    // report "no target" and the material has its own message, hence the counts 2 and 1 below.
    const Tween a = tween::DOMove(none, {1, 1, 1}, 1.f);
    const Tween b = tween::DOFade(Ref<CanvasGroup>(), 0.f, 1.f);
    const Tween c = tween::DOFloat(std::shared_ptr<Material>(), "LerpT", 1.f, 1.f);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_FALSE(c);
    EXPECT_EQ(log.Count(LogLevel::Error, "no target"), 2);
    EXPECT_EQ(log.Count(LogLevel::Error, "no material"), 1);
    EXPECT_EQ(tweens.storedCount(), 0u);
}

TEST_F(TweenTest, AnInvalidDurationIsLoggedAndPlaysAsZero) {
    Transform& t = Make();
    // A duration of -1 becomes 0, so the value is applied inside this call and the check below
    // needs no Step.
    tween::DOMoveX(t, 3.f, -1.f);
    EXPECT_EQ(t.position().x, 3.f);
    EXPECT_EQ(log.Count(LogLevel::Error, "invalid duration"), 1);
}

TEST_F(TweenTest, TheInnermostManagerTakesNewTweens) {
    Transform& t = Make();
    {
        // The constructor puts this manager on top of the fixture's, and new tweens go to the top
        // one.
        TweenManager inner;
        EXPECT_EQ(&TweenManager::current(), &inner);
        const Tween tw = tween::DOMoveX(t, 1.f, 1.f);
        EXPECT_EQ(inner.playingCount(), 1u);
        EXPECT_EQ(tweens.playingCount(), 0u);
        // The handle is looked up across the live managers, so it does not matter which of them
        // owns the tween.
        EXPECT_TRUE(tw.IsActive());
    }
    // The inner manager took itself off the stack when it was destroyed, which leaves the
    // fixture's on top again.
    EXPECT_EQ(&TweenManager::current(), &tweens);
}

TEST(TweenWithoutManagerTest, ATweenWithNoManagerIsAnEmptyHandleAndAnError) {
    // A plain TEST, because the fixture would bring a manager of its own. If another test had left
    // one alive, the checks below would mean nothing, so this stops the test.
    ASSERT_FALSE(TweenManager::exists());
    const testing::ScopedLogEcho quiet;
    LogCapture log;
    Scene scene;
    Transform& t = scene.CreateObject("o")->transform();
    // Zero length is the telling case: with a manager it would write 1 at once. The inert manager
    // drops the core before that, so x stays 0.
    const Tween tw = tween::DOMoveX(t, 1.f, 0.f);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(t.position().x, 0.f);
    EXPECT_EQ(log.Count(LogLevel::Error, "no TweenManager"), 1);
    // Logging the error also created the inert manager, and that one must not count as existing.
    EXPECT_FALSE(TweenManager::exists());
    EXPECT_EQ(tween::KillAll(), 0);
}

// [SECTION] Targets

TEST_F(TweenTest, KillByTargetEndsOnlyThatTargetsTweens) {
    Transform& a = Make("a");
    Transform& b = Make("b");
    int completes = 0;
    tween::DOMoveX(a, 1.f, 1.f).OnComplete([&] { ++completes; });
    tween::DOScale(a, 2.f, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
    const Tween other = tween::DOMoveX(b, 1.f, 1.f);
    // A generic tween works through two functions and has no object of its own; SetTarget is what
    // lets Kill(&a) find it.
    const Tween generic = tween::To([] { return 0.f; }, [](float) {}, 1.f, 1.f).SetTarget(&a);
    Step(0.5f);
    // Three tweens name a: the move, the scale and the generic one.
    EXPECT_EQ(tween::Kill(&a), 3);
    EXPECT_EQ(completes, 0);
    // Killed without completion half way from 1 to 2, the scale stays at 1.5.
    EXPECT_FLOAT_EQ(a.localScale().x, 1.5f);
    EXPECT_TRUE(other.IsActive());
    EXPECT_FALSE(generic.IsActive());
    EXPECT_EQ(tween::Kill(&a), 0);
    EXPECT_EQ(tween::Kill(nullptr), 0);  // tweens without a target are not "the tweens of nothing"
    // Now with completion, so b jumps to its end value before its tween goes.
    EXPECT_EQ(tween::Kill(&b, true), 1);
    EXPECT_EQ(b.position().x, 1.f);
}

TEST_F(TweenTest, KillAllWithCompletionFiresEveryOnComplete) {
    Transform& t = Make();
    int completes = 0;
    for (int i = 0; i < 3; ++i) tween::DOMoveX(t, 1.f, 1.f).OnComplete([&] { ++completes; });
    // The result counts tweens ended by this call, and their callbacks have all run by the time it
    // returns.
    EXPECT_EQ(tweens.KillAll(true), 3);
    EXPECT_EQ(completes, 3);
    EXPECT_EQ(tweens.playingCount(), 0u);
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedEndsSilently) {
    SceneObject* o = scene.CreateObject("o");
    int completes = 0;
    const Tween tw = tween::DOMoveX(o->transform(), 1.f, 1.f).OnComplete([&] { ++completes; });
    // This one has no animated object; naming the scene object as its target is enough to end it
    // when that object goes.
    const Tween linked =
        tween::To([] { return 0.f; }, [](float) {}, 1.f, 1.f).SetTarget(o).OnComplete([&] { ++completes; });
    Step(0.25f);
    scene.Destroy(o);
    // Goto asks whether the target is gone before it moves, so this Update ends both tweens
    // without touching the object.
    Step(0.25f);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_FALSE(linked.IsActive());
    // Completing through the old handle must not bring OnComplete back.
    tw.Kill(true);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(tweens.storedCount(), 0u);
    EXPECT_TRUE(log.lines().empty());
}

// [SECTION] Callbacks that change tweens

TEST_F(TweenTest, CallbacksMayCreateAndKillTweensDuringTheUpdate) {
    Transform& t = Make();
    // Both handles exist before the first tween, so that its callback can capture them by
    // reference although they are filled in later.
    Tween later, chained;
    std::vector<std::string> order;
    tween::DOMoveX(t, 1.f, 0.25f).OnComplete([&] {
        order.push_back("first done");
        later.Kill();  // created after this one: it does not update this frame
        chained = tween::DOMoveY(t, 2.f, 0.25f).SetEase(Ease::Linear).OnComplete([&] {
            order.push_back("chained done");
        });
    });
    later = tween::DOMoveZ(t, 5.f, 1.f).OnUpdate([&] { order.push_back("later update"); });
    // The first tween's callback kills the second before the loop gets to it, so the second writes
    // no z and fires no OnUpdate. The chained tween lies beyond the count taken at the start and
    // waits as well.
    Step(0.25f);
    EXPECT_EQ(order, (std::vector<std::string>{"first done"}));
    EXPECT_EQ(t.position().z, 0.f);
    EXPECT_EQ(t.position().y, 0.f);  // a tween made during the update plays from the next one
    // Half of the chained tween's 0.25 s, linear from 0 to 2, is 1.
    Step(0.125f);
    EXPECT_FLOAT_EQ(t.position().y, 1.f);
    Step(0.125f);
    EXPECT_EQ(order, (std::vector<std::string>{"first done", "chained done"}));
    EXPECT_EQ(tweens.storedCount(), 0u);
}

TEST_F(TweenTest, CallbacksKillingEverythingIncludingThemselvesAreSafe) {
    Transform& t = Make();
    int updates = 0, completes = 0;
    for (int i = 0; i < 3; ++i)
        tween::DOMoveX(t, 1.f, 1.f).OnUpdate([&] {
            ++updates;
            // This ends the tween whose callback is running too. Its entry stays until the Update
            // is over, so the callback is not destroyed while it executes.
            tweens.KillAll();
        });
    Step(0.1f);
    // The first tween ends all three, and the loop then skips the other two as dead.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(tweens.storedCount(), 0u);

    // Completing the others from an OnComplete: each OnComplete still fires exactly once.
    tween::DOMoveX(t, 1.f, 0.25f).OnComplete([&] {
        ++completes;
        tweens.KillAll(true);
    });
    for (int i = 0; i < 2; ++i)
        tween::DOMoveY(t, 1.f, 1.f).OnComplete([&] {
            ++completes;
            tweens.KillAll(true);
        });
    // The first tween ends and its callback completes the second, whose callback completes the
    // third, whose KillAll finds none left alive. A tween is marked ended before its OnComplete
    // runs, so the nested calls do not come back to it: 3 in total.
    Step(0.25f);
    EXPECT_EQ(completes, 3);
    EXPECT_EQ(t.position().y, 1.f);
    EXPECT_EQ(tweens.storedCount(), 0u);
}

TEST_F(TweenTest, ACallbackThatThrowsIsLoggedAndTheTweenGoesOn) {
    Transform& t = Make();
    const Tween tw = tween::DOMoveX(t, 1.f, 1.f).OnUpdate([] { throw std::runtime_error("boom"); });
    Step(0.5f);
    EXPECT_TRUE(tw.IsActive());
    // One step is one OnUpdate, hence one log entry. Fire catches the exception and the tween
    // stays alive.
    EXPECT_EQ(log.Count(LogLevel::Exception, "boom"), 1);
}

// [SECTION] What the factories tween

TEST_F(TweenTest, RelativeMovesAddToTheStartValue) {
    Transform& t = Make();
    t.setPosition({1, 2, 3});
    tween::DOMove(t, {1, 0, -1}, 0.5f).SetRelative();
    tween::DOScaleY(t, 0.5f, 0.5f).SetRelative();
    // Position goes to (1, 2, 3) + (1, 0, -1) = (2, 2, 2), and y scale to 1 + 0.5.
    Step(0.5f);
    EXPECT_EQ(t.position(), glm::vec3(2, 2, 2));
    EXPECT_EQ(t.localScale(), glm::vec3(1, 1.5f, 1));
}

TEST_F(TweenTest, OneAxisTweensLeaveTheOtherAxesAndCombine) {
    Transform& parent = Make("p");
    Transform& t = Make("c");
    t.SetParent(&parent, false);
    parent.setPosition({10, 0, 0});
    t.setLocalPosition({1, 2, 3});
    tween::DOLocalMoveX(t, 5.f, 1.f).SetEase(Ease::Linear);
    tween::DOLocalMoveZ(t, 7.f, 1.f).SetEase(Ease::Linear);
    // This one moves in world space while the other two are local. The parent is shifted along x
    // alone, so world y and local y are the same number.
    tween::DOMoveY(t, -2.f, 1.f).SetEase(Ease::Linear);
    // Half way, x goes from 1 to 5 and gives 3, y from 2 to -2 gives 0, and z from 3 to 7 gives 5.
    // Each tween has to leave the components of the others as they are.
    Step(0.5f);
    ExpectNear(t.localPosition(), {3, 0, 5});
    Step(0.5f);
    ExpectNear(t.localPosition(), {5, -2, 7});
    // In world space the parent's 10 is added to x.
    ExpectNear(t.position(), {15, -2, 7});
}

TEST_F(TweenTest, RotationsTakeTheShortWayOrTurnFullCircles) {
    Transform& fast = Make("fast");
    Transform& beyond = Make("beyond");
    Transform& relative = Make("relative");
    Transform& still = Make("still");
    tween::DOLocalRotate(fast, {0, 0, 270}, 1.f).SetEase(Ease::Linear);  // the short way: -90°
    tween::DOLocalRotate(beyond, {0, 0, 360}, 1.f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    tween::DORotate(relative, {0, 0, 360}, 1.f).SetRelative().SetEase(Ease::Linear);
    tween::DOLocalRotate(still, {0, 0, 360}, 1.f).SetEase(Ease::Linear);  // same orientation: no turn
    // Half of -90° is -45°, read back as 315°; half of a full circle is 180° for both Euler turns.
    Step(0.5f);
    EXPECT_NEAR(fast.localEulerAngles().z, 315.f, 1e-3f);
    EXPECT_NEAR(beyond.localEulerAngles().z, 180.f, 1e-3f);
    EXPECT_NEAR(relative.eulerAngles().z, 180.f, 1e-3f);
    EXPECT_NEAR(still.localEulerAngles().z, 0.f, 1e-3f);
    // 180° could be reached either way round. 270° at three quarters shows that the turn keeps its
    // direction.
    Step(0.25f);
    EXPECT_NEAR(beyond.localEulerAngles().z, 270.f, 1e-3f);
    Step(0.25f);
    EXPECT_NEAR(fast.localEulerAngles().z, 270.f, 1e-3f);
    // A full turn ends on the start orientation (angles read back in [0, 360)).
    EXPECT_NEAR(std::remainder(beyond.localEulerAngles().z, 360.f), 0.f, 1e-3f);
    // The remainder folds a reading just under 360 to just under 0, so rounding to either side of
    // the full turn passes.
    EXPECT_NEAR(std::remainder(relative.eulerAngles().z, 360.f), 0.f, 1e-3f);
}

TEST_F(TweenTest, AnEndlessRelativeSpinKeepsTurning) {
    Transform& t = Make();
    t.setLocalEulerAngles({0, 30, 0});
    tween::DOLocalRotate(t, {0, 360, 0}, 3.f).SetRelative().SetEase(Ease::Linear).SetLoops(-1);
    // One turn takes 3 s, so 0.75 s into the second is 90°, and with the start of 30° that is
    // 120°. A whole turn ends on the orientation it began with, so the restart does not show.
    Step(3.75f);  // a quarter into the second turn
    EXPECT_NEAR(t.localEulerAngles().y, 120.f, 1e-2f);
}

TEST_F(TweenTest, LinearPathsRunThroughTheWaypointsAtAnEvenSpeed) {
    Transform& t = Make();
    // Lengths 1 and 3: the first waypoint is reached after a quarter of the time.
    tween::DOPath(t, {{1, 0, 0}, {1, 3, 0}}, 4.f).SetEase(Ease::Linear);
    // The path is 4 units long and lasts 4 s, so distance equals time: 0.5 along x, then the
    // corner at 1 s, then 1.5 up the second leg at 2.5 s.
    Step(0.5f);
    ExpectNear(t.position(), {0.5f, 0, 0});
    Step(0.5f);
    ExpectNear(t.position(), {1, 0, 0});
    Step(1.5f);
    ExpectNear(t.position(), {1, 1.5f, 0});
    Step(1.5f);
    EXPECT_EQ(t.position(), glm::vec3(1, 3, 0));
}

TEST_F(TweenTest, CurvedPathsPassThroughEveryWaypointAndEndOnTheLast) {
    Transform& t = Make();
    t.setLocalPosition({0, 1, 0});
    const std::vector<glm::vec3> waypoints = {{2, 2, 0}, {4, 0, 1}, {6, 2, 0}};
    tween::DOLocalPath(t, waypoints, 2.f, PathType::CatmullRom, 10).SetEase(Ease::Linear);
    // For each waypoint, the closest the object has come so far; the large value gives way to the
    // first frame's distance.
    std::vector<float> nearest(waypoints.size(), 1e9f);
    for (int i = 0; i < 400; ++i) {
        // The straight legs add up to about 8.2 units, so 400 frames move roughly 0.02 each. A
        // frame seldom falls exactly on an inner waypoint, which is why the limit below is 0.03
        // and not 0.
        Step(2.f / 400);
        for (std::size_t w = 0; w < waypoints.size(); ++w)
            nearest[w] = std::min(nearest[w], glm::length(t.localPosition() - waypoints[w]));
    }
    for (const float d : nearest) EXPECT_LT(d, 0.03f);
    // 2.f / 400 is slightly under 0.005, and 400 of them stay just short of 2 s. The snap to the
    // end still makes the last frame hit the final waypoint exactly.
    EXPECT_EQ(t.localPosition(), waypoints.back());
}

TEST_F(TweenTest, ARelativeYoyoPathBobsAroundTheStart) {
    Transform& t = Make();
    t.setLocalPosition({5, 5, 5});
    tween::DOLocalPath(t, {{0, 0.05f, 0}, {0, 0, 0}}, 1.2f, PathType::Linear, 10)
        .SetRelative()
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo);
    // The waypoints are offsets: 0.05 up and back again, 0.1 in all over 1.2 s. A quarter of that
    // time covers 0.025, and half of it reaches the top.
    Step(0.3f);
    ExpectNear(t.localPosition(), {5, 5.025f, 5});
    Step(0.3f);
    ExpectNear(t.localPosition(), {5, 5.05f, 5});
    // The first loop ends back at the start, so the yoyo loop that follows retraces the same bob
    // from there.
    Step(0.6f);
    ExpectNear(t.localPosition(), {5, 5, 5});
    Step(0.6f);  // on the way back, at the top again
    ExpectNear(t.localPosition(), {5, 5.05f, 5});
}

TEST_F(TweenTest, PunchesSwingAndEndExactlyWhereTheyBegan) {
    Transform& t = Make();
    // Binary cannot hold values such as 0.3 or 1.1 exactly, so an end that added an offset and
    // took it away again could miss the exact comparisons below.
    t.setLocalPosition({0.3f, -1.7f, 2.9f});
    t.setLocalScale({1.1f, 0.9f, 1.3f});
    t.setLocalEulerAngles({10, 20, 30});
    const glm::vec3 p = t.localPosition(), s = t.localScale();
    const glm::quat r = t.localRotation();
    tween::DOPunchPosition(t, {0, 1, 0}, 0.5f);
    tween::DOPunchScale(t, {0.2f, 0.2f, 0.2f}, 0.5f, 20, 1.f);
    tween::DOPunchRotation(t, {0, 0, 30}, 0.5f, 10, 0.5f);
    float highest = p.y, lowest = p.y;
    // 29 of the 30 frames are watched for the swing; the last one is left for the landing.
    for (int i = 0; i < 29; ++i) {
        Step(1.f / 60);
        highest = std::max(highest, t.localPosition().y);
        lowest = std::min(lowest, t.localPosition().y);
    }
    EXPECT_GT(highest, p.y + 0.5f);  // out towards the punch ...
    EXPECT_LT(lowest, p.y - 0.2f);   // ... and back past the start
    Step(1.f / 60);
    // Exact equality for position, scale and rotation alike: repeated punches must not make an
    // object drift.
    EXPECT_EQ(t.localPosition(), p);
    EXPECT_EQ(t.localScale(), s);
    EXPECT_EQ(t.localRotation(), r);
}

TEST_F(TweenTest, AShakeEndsWhereItBegan) {
    Transform& t = Make();
    t.setLocalPosition({1, 2, 3});
    // The z strength is 0, so z has to read exactly 3 in each frame of the shake.
    tween::DOShakePosition(t, 0.5f, {1, 1, 0}, 20);
    float moved = 0.f;
    for (int i = 0; i < 30; ++i) {
        Step(1.f / 60);
        moved = std::max(moved, glm::length(t.localPosition() - glm::vec3(1, 2, 3)));
        EXPECT_EQ(t.localPosition().z, 3.f);
    }
    // This checks that the object moved, not how far.
    EXPECT_GT(moved, 0.f);
    EXPECT_EQ(t.localPosition(), glm::vec3(1, 2, 3));
}

TEST_F(TweenTest, UiTweensReachTheirEndValues) {
    SceneObject* o = scene.CreateUIObject("ui");
    RectTransform& rect = *o->rectTransform();
    auto* image = o->AddComponent<Image>();
    auto* group = o->AddComponent<CanvasGroup>();
    auto* outline = o->AddComponent<Outline>();
    auto* sprite = scene.CreateObject("sprite")->AddComponent<SpriteRenderer>();
    // The start values differ from the defaults a careless write would leave: the fade must keep
    // these three colour channels, and the y move must keep x at 10.
    image->setColor({0.2f, 0.4f, 0.6f, 1.f});
    image->setFillAmount(0.f);
    rect.setAnchoredPosition({10, 20});

    tween::DOAnchorPosY(rect, -15.f, 0.25f);
    tween::DOSizeDelta(rect, {300, 40}, 0.25f);
    tween::DOFade(*image, 0.f, 0.25f);  // alpha only
    // The targets are passed as references, pointers and a Ref in turn, so the accepted forms are
    // tried along the way.
    tween::DOFillAmount(image, 1.f, 0.25f);
    tween::DOFade(group, 0.5f, 0.25f);
    tween::DOColor(outline, Color(1, 0, 0, 1), 0.25f);
    tween::DOColor(Ref<SpriteRenderer>(sprite), Color(0, 1, 0, 0.5f), 0.25f);
    Step(0.25f);
    EXPECT_EQ(rect.anchoredPosition(), glm::vec2(10, -15));
    EXPECT_EQ(rect.sizeDelta(), glm::vec2(300, 40));
    EXPECT_EQ(image->color(), Color(0.2f, 0.4f, 0.6f, 0.f));
    EXPECT_EQ(image->fillAmount(), 1.f);
    EXPECT_EQ(group->alpha(), 0.5f);
    EXPECT_EQ(outline->effectColor(), Color(1, 0, 0, 1));
    EXPECT_EQ(sprite->color(), Color(0, 1, 0, 0.5f));

    tween::DOFade(*outline, 0.f, 0.25f);
    // The sprite's alpha goes from 0.5 to 1 while its green stays, since a fade changes alpha
    // alone.
    tween::DOFade(*sprite, 1.f, 0.25f);
    tween::DOColor(*image, Color::white(), 0.25f);
    tween::DOAnchorPos(rect, {0, 0}, 0.25f);
    tween::DOAnchorPosX(rect, 7.f, 0.25f);  // the later one wins on x
    // DOAnchorPos writes (0, 0) first and DOAnchorPosX then sets x to 7, leaving y at 0.
    Step(0.25f);
    EXPECT_EQ(outline->effectColor(), Color(1, 0, 0, 0));
    EXPECT_EQ(sprite->color(), Color(0, 1, 0, 1));
    EXPECT_EQ(image->color(), Color::white());
    EXPECT_EQ(rect.anchoredPosition(), glm::vec2(7, 0));
}

TEST_F(TweenTest, GenericTweensOfEveryValueType) {
    int count = 3;
    float f = 0.f;
    glm::vec2 v2(0.f);
    glm::vec4 v4(0.f);
    Color c = Color::black();
    // From 3 to 7 in a linear second, an eighth of a second adds 0.5, which puts the checks below
    // right on the halves.
    tween::To([&] { return count; }, [&](int v) { count = v; }, 7, 1.f).SetEase(Ease::Linear);
    tween::To([&] { return f; }, [&](float v) { f = v; }, 2, 1.f);  // an int end value for a float tween
    tween::To([&] { return v2; }, [&](glm::vec2 v) { v2 = v; }, glm::vec2(1, 2), 1.f);
    tween::To([&] { return v4; }, [&](glm::vec4 v) { v4 = v; }, glm::vec4(1, 2, 3, 4), 1.f);
    tween::To([&] { return c; }, [&](Color v) { c = v; }, Color::white(), 1.f);
    Step(0.125f);  // 3.5: halves round to even
    EXPECT_EQ(count, 4);
    Step(0.125f);
    EXPECT_EQ(count, 4);
    // Rounding halves upwards would also have given 4 at 3.5; it is here that it would give 5
    // instead.
    Step(0.125f);  // 4.5
    EXPECT_EQ(count, 4);
    // This completes the second. The other four tweens use the default ease and are checked at
    // their end values alone.
    Step(0.625f);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(f, 2.f);
    EXPECT_EQ(v2, glm::vec2(1, 2));
    EXPECT_EQ(v4, glm::vec4(1, 2, 3, 4));
    EXPECT_EQ(c, Color::white());
}

TEST_F(TweenTest, MaterialPropertiesTweenAndEndWithTheirMaterial) {
    auto material = std::make_shared<Material>("Paint");
    material->SetColor("PaintColor", Color(0, 0, 0, 1));
    material->SetFloat("LerpT", 0.f);
    material->SetTextureOffset("MainTexture", {0, 0});
    tween::DOColor(material, "PaintColor", Color(1, 0.5f, 0, 1), 0.5f);
    tween::DOFloat(material, "LerpT", 1.f, 0.5f);
    // The test sets neither UVSpeed nor _EmissionColor beforehand, so these tweens start from what
    // the material returns for them.
    tween::DOVector(material, "UVSpeed", glm::vec4(1, 2, 3, 4), 0.5f);
    tween::DOOffset(material, "MainTexture", {0.5f, -1}, 0.5f);
    tween::DOFade(material, "_EmissionColor", 0.f, 0.5f);
    Step(0.5f);
    EXPECT_EQ(material->GetColor("PaintColor"), Color(1, 0.5f, 0, 1));
    EXPECT_EQ(material->GetFloat("LerpT"), 1.f);
    EXPECT_EQ(material->GetVector("UVSpeed"), glm::vec4(1, 2, 3, 4));
    EXPECT_EQ(material->GetTextureOffset("MainTexture"), glm::vec2(0.5f, -1));
    EXPECT_EQ(material->GetColor("_EmissionColor"), Color(0, 0, 0, 0));

    // Kill by the material; a freed material ends its tweens silently.
    tween::DOFloat(material, "LerpT", 0.f, 1.f);
    // The material's address is the tween's target, so the raw pointer is enough to find it.
    EXPECT_EQ(tween::Kill(material.get()), 1);
    int completes = 0;
    tween::DOFloat(material, "LerpT", 0.f, 1.f).OnComplete([&] { ++completes; });
    // This drops the test's only reference. The tween watches the material without keeping it
    // alive, so it expires here.
    material.reset();
    // A full second would complete the tween if its material were still there, so a count of 0
    // means it ended silently.
    Step(1.f);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(tweens.storedCount(), 0u);
}

TEST_F(TweenTest, ARendererTargetTweensItsOwnMaterialInstance) {
    SceneObject* o = scene.CreateObject("o");
    auto* renderer = o->AddComponent<MeshRenderer>();
    auto shared = std::make_shared<Material>("Paint");
    shared->SetFloat("Alpha", 1.f);
    renderer->setSharedMaterial(shared);
    // Passing a renderer tweens the instance it owns, which keeps other users of the shared
    // material unchanged.
    tween::DOFloat(*renderer, "Alpha", 0.f, 0.5f);
    Step(0.5f);
    EXPECT_EQ(renderer->material().GetFloat("Alpha"), 0.f);
    EXPECT_EQ(shared->GetFloat("Alpha"), 1.f);  // the shared material is untouched

    tween::DOFloat(renderer, "Alpha", 1.f, 0.5f);
    // The tween's target is that instance, so Kill finds it by the instance's address.
    EXPECT_EQ(tween::Kill(&renderer->material()), 1);
    const Tween last = tween::DOFloat(Ref<Renderer>(renderer), "Alpha", 1.f, 0.5f);
    // Destroying the object ends a tween that was given a renderer, and the next Update notices
    // it.
    scene.Destroy(o);
    Step(0.1f);
    EXPECT_FALSE(last.IsActive());
}

// [SECTION] Awaiting from a routine

class Host : public Component {};

// The handle is taken by value, so the coroutine keeps its own copy while suspended; the trace is
// a pointer to the fixture's vector, which the routine writes to across frames.
Routine CoAwait(Tween tween, std::vector<std::string>* trace) {
    trace->push_back("waiting");
    co_await tween;
    trace->push_back("resumed");
}

// On the real frame loop, where routines step before tweens.
class TweenAwaitTest : public ::testing::Test {
protected:
    Transform& Make() { return app.app().scene().CreateObject("o")->transform(); }
    // Runs frames until `tw` has ended in a frame's tween phase.
    bool RunUntilEnded(const Tween& tw) {
        return app.RunUntil([&] { return !tw.IsActive(); }, 2.f);
    }

    testing::TestApp app;
    // Built from app, so it has to be declared after it: members are initialised in declaration
    // order.
    Host* host = app.app().scene().CreateObject("host")->AddComponent<Host>();
    std::vector<std::string> trace;
};

TEST_F(TweenAwaitTest, CompletionReleasesTheRoutineAtTheNextStep) {
    Transform& t = Make();
    const Tween tw = tween::DOMoveX(t, 1.f, 0.5f);
    host->StartRoutine(CoAwait(tw, &trace));
    // StartRoutine runs the body up to the co_await straight away, without waiting for a frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"waiting"}));
    ASSERT_TRUE(RunUntilEnded(tw));  // the tween completed in the last frame's tween phase
    // Routines step before tweens, so in the frame that completed the tween the routine had
    // already had its turn. It needs one more frame to see the end.
    EXPECT_EQ(trace.size(), 1u);
    app.Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"waiting", "resumed"}));
}

TEST_F(TweenAwaitTest, KillReleasesTheRoutineToo) {
    Transform& t = Make();
    // Endless loops, so the tween cannot finish by itself and only the kill can release the
    // routine.
    const Tween tw = tween::DOMoveX(t, 1.f, 10.f).SetLoops(-1);
    host->StartRoutine(CoAwait(tw, &trace));
    app.Frames(1);
    tween::Kill(&t);
    // The kill came between frames, so the routine step of this very frame already finds the tween
    // ended.
    app.Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"waiting", "resumed"}));
}

TEST_F(TweenAwaitTest, AnEndedTweenOrAnEmptyHandleCostsNoFrame) {
    Transform& t = Make();
    const Tween tw = tween::DOMoveX(t, 1.f, 0.25f);
    ASSERT_TRUE(RunUntilEnded(tw));
    host->StartRoutine(CoAwait(tw, &trace));
    host->StartRoutine(CoAwait(Tween(), &trace));
    // No frame has run since the routines started. Awaiting an ended tween does not suspend, so
    // the first routine finishes inside its StartRoutine call before the second begins, and the
    // entries come in pairs.
    EXPECT_EQ(trace, (std::vector<std::string>{"waiting", "resumed", "waiting", "resumed"}));
}

}  // namespace
}  // namespace easel
