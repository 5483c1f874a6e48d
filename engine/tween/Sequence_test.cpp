// Index of this file:
// [SECTION] Layout
// [SECTION] Loops
// [SECTION] Killing
// [SECTION] Building mistakes
// [SECTION] Awaiting

#include "engine/tween/Sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/routine/Awaitables.h"
#include "engine/routine/Routine.h"
#include "engine/testing/TestApp.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTestBase.h"
#include "engine/ui/Image.h"

namespace easel {
namespace {

using Calls = std::vector<std::string>;

// Linear easing makes the expected position plain proportion. Steps such as 0.5 and 0.25 are exact
// in binary, which is why many cases can compare floats with EXPECT_EQ; keep to such values when
// adding cases.
class SequenceTest : public testing::TweenTestBase {
protected:
    // A linear tween of one axis of the local position, the building block of most cases here.
    static Tween MoveX(Transform& t, float end, float duration) {
        return tween::DOLocalMoveX(t, end, duration).SetEase(Ease::Linear);
    }
    static Tween MoveY(Transform& t, float end, float duration) {
        return tween::DOLocalMoveY(t, end, duration).SetEase(Ease::Linear);
    }
};

// [SECTION] Layout

TEST_F(SequenceTest, AppendJoinInsertIntervalsAndCallbacksLandWhereTheyShould) {
    Transform& t = Make();
    Calls calls;
    const Sequence s = tween::Sequence()
                           .Append(MoveX(t, 1, 1))                                        // 0 .. 1
                           .Append(MoveY(t, 1, 1))                                        // 1 .. 2
                           .Join(tween::DOLocalMoveZ(t, 2, 0.5f).SetEase(Ease::Linear))   // 1 .. 1.5
                           .Insert(0.5f, tween::DOScaleX(t, 3, 1).SetEase(Ease::Linear))  // 0.5 .. 1.5
                           .AppendInterval(0.5f)                                          // to 2.5
                           .AppendCallback([&] { calls.push_back("end"); })               // at 2.5
                           .InsertCallback(1.25f, [&] { calls.push_back("mid"); });
    // The joined z move and the inserted scale both end at 1.5, inside the 2 s already laid out,
    // so only the interval extends the length.
    EXPECT_EQ(s.Duration(), 2.5f);
    // The scale tween starts exactly here, so it has been reached but still shows its start value.
    Step(0.5f);
    EXPECT_EQ(t.localPosition(), glm::vec3(0.5f, 0, 0));
    EXPECT_EQ(t.localScale().x, 1.f);
    // At 1.25, y is a quarter through, z is halfway through its 0.5 s (half of 2 is 1), and the
    // scale is 0.75 of the way from 1 to 3, which is 2.5.
    Step(0.75f);  // 1.25
    EXPECT_EQ(t.localPosition(), glm::vec3(1, 0.25f, 1));
    EXPECT_EQ(t.localScale().x, 2.5f);
    EXPECT_EQ(calls, Calls{"mid"});
    Step(0.5f);  // 1.75
    EXPECT_EQ(t.localPosition(), glm::vec3(1, 0.75f, 2));
    EXPECT_EQ(t.localScale().x, 3.f);
    Step(0.5f);  // 2.25: in the closing interval
    EXPECT_EQ(t.localPosition(), glm::vec3(1, 1, 2));
    EXPECT_TRUE(s.IsActive());
    EXPECT_EQ(calls, Calls{"mid"});
    // Lands exactly on 2.5, where the closing callback sits: a callback at the very end must still
    // fire before the sequence is over.
    Step(0.25f);
    EXPECT_EQ(calls, (Calls{"mid", "end"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, EachItemReadsItsStartValueWhenTheSequenceReachesIt) {
    Transform& t = Make();
    tween::Sequence().Append(MoveX(t, 5, 1)).Append(MoveX(t, 2, 1));
    // Values captured while building would make the first move run from 0 and show 2.5 at its
    // middle; read on arrival, it runs from 1 to 5 and shows 3.
    t.setLocalPosition({1, 0, 0});  // after building, before playing
    Step(0.5f);
    EXPECT_EQ(t.localPosition().x, 3.f);
    Step(0.5f);
    EXPECT_EQ(t.localPosition().x, 5.f);
    // The second move was reached at 1 s, in the same step that finished the first. Items play in
    // order, so it read 5 as its start, and halfway to 2 is 3.5.
    Step(0.5f);
    EXPECT_EQ(t.localPosition().x, 3.5f);
    Step(0.5f);
    EXPECT_EQ(t.localPosition().x, 2.f);
}

TEST_F(SequenceTest, DelayOnStartAndPrependInterval) {
    Transform& t = Make();
    int starts = 0;
    // The two waits differ: SetDelay holds back the whole sequence, OnStart included, while the
    // prepended interval is part of the timeline and elapses after OnStart. The move therefore
    // begins 0.75 s in, after 0.25 of delay and 0.5 of interval.
    tween::Sequence().Append(MoveX(t, 1, 1)).PrependInterval(0.5f).SetDelay(0.25f).OnStart([&] { ++starts; });
    Step(0.125f);
    EXPECT_EQ(starts, 0);
    Step(0.125f);
    EXPECT_EQ(starts, 1);
    Step(0.5f);
    EXPECT_EQ(t.localPosition().x, 0.f);
    Step(0.5f);
    EXPECT_EQ(t.localPosition().x, 0.5f);
    EXPECT_EQ(starts, 1);
}

TEST_F(SequenceTest, ANestedTweensDelayShiftsItsPlace) {
    Transform& t = Make();
    // The x move occupies 0.5 to 1.5 and the y move is appended behind it at 1.5, not at 1,
    // because the delay counts towards the cycle's length.
    const Sequence s = tween::Sequence().Append(MoveX(t, 1, 1).SetDelay(0.5f)).Append(MoveY(t, 1, 1));
    EXPECT_EQ(s.Duration(), 2.5f);
    Step(1.f);
    EXPECT_EQ(t.localPosition(), glm::vec3(0.5f, 0, 0));
    Step(1.f);
    EXPECT_EQ(t.localPosition(), glm::vec3(1, 0.5f, 0));
}

TEST_F(SequenceTest, NestedTweensBelongToTheSequence) {
    Transform& t = Make();
    const Tween nested = MoveX(t, 1, 1);
    const Sequence s = tween::Sequence().AppendInterval(1.f).Append(nested);
    // Just the sequence is counted: nesting detached the tween from the manager's own list.
    EXPECT_EQ(tweens.playingCount(), 1u);
    Step(0.5f);
    EXPECT_EQ(t.localPosition().x, 0.f);  // it does not play on its own
    EXPECT_TRUE(nested.IsActive());
    Step(1.f);
    EXPECT_EQ(t.localPosition().x, 0.5f);
    Step(0.5f);
    EXPECT_FALSE(nested.IsActive());
    EXPECT_FALSE(s.IsActive());
    // Neither the sequence nor the tween it owned may stay in storage once the sequence has
    // finished.
    EXPECT_EQ(tweens.storedCount(), 0u);
}

TEST_F(SequenceTest, AZeroLengthTweenIsGivenBackWhenNestedAndAppliedWhenReached) {
    Transform& t = Make();
    const Tween instant = tween::DOLocalMoveX(t, 5.f, 0.f);
    // A tween of no length takes effect on creation. It then counts as touched, yet may be nested,
    // because Take makes an exception for it and Add undoes the effect, as the 0 below shows.
    EXPECT_EQ(t.localPosition().x, 5.f);
    tween::Sequence().AppendInterval(0.5f).Append(instant);
    EXPECT_EQ(t.localPosition().x, 0.f);
    Step(0.25f);
    EXPECT_EQ(t.localPosition().x, 0.f);
    // Reaches 0.5 exactly. Start and end coincide there, and an item whose start equals the end of
    // the step is played.
    Step(0.25f);
    EXPECT_EQ(t.localPosition().x, 5.f);
}

TEST_F(SequenceTest, ASequenceOfCallbacksOnlyRunsThemAtTheFirstUpdate) {
    Calls calls;
    // The timeline has zero length, so PlaySpan takes its branch for d <= 0 and plays the items
    // once. They run in the order added, the empty callback is skipped, and completion comes last.
    const Sequence s = tween::Sequence()
                           .AppendCallback([&] { calls.push_back("a"); })
                           .AppendCallback(nullptr)
                           .AppendCallback([&] { calls.push_back("b"); })
                           .OnComplete([&] { calls.push_back("done"); });
    EXPECT_TRUE(calls.empty());
    Step(1.f / 60);
    EXPECT_EQ(calls, (Calls{"a", "b", "done"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, SequencesNest) {
    Transform& t = Make();
    const Sequence inner = tween::Sequence().Append(MoveX(t, 1, 1)).Append(MoveX(t, 0, 1));
    // The outer loop lasts 3 s: 2 for the inner sequence and 1 for y. On the way back time t shows
    // what 6 - t showed, so 3.5 matches 2.5 and 4.5 matches 1.5. At 4.5 the inner sequence is
    // itself being moved backwards, which takes PlaySpan through its descending branch.
    tween::Sequence().Append(inner).Append(MoveY(t, 1, 1)).SetLoops(2, LoopType::Yoyo);
    Step(1.5f);
    EXPECT_EQ(t.localPosition(), glm::vec3(0.5f, 0, 0));
    Step(1.f);  // 2.5
    EXPECT_EQ(t.localPosition(), glm::vec3(0, 0.5f, 0));
    Step(1.f);  // 3.5: on the way back, as at 2.5
    EXPECT_EQ(t.localPosition(), glm::vec3(0, 0.5f, 0));
    Step(1.f);  // 4.5: y back at its start, the inner sequence played backwards
    EXPECT_EQ(t.localPosition(), glm::vec3(0.5f, 0, 0));
    Step(1.5f);
    EXPECT_EQ(t.localPosition(), glm::vec3(0, 0, 0));
    EXPECT_EQ(tweens.playingCount(), 0u);
}

// [SECTION] Loops

TEST_F(SequenceTest, AYoyoSequencePlaysBackwardsWithItsTweensReversed) {
    Transform& t = Make();
    int completes = 0;
    tween::Sequence()
        .Append(tween::DOLocalMoveX(t, 1, 1).SetEase(Ease::InQuad))
        .Append(MoveY(t, 1, 1))
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([&] { ++completes; });
    Step(0.75f);
    // InQuad at 0.75 is 0.75 squared, 0.5625.
    EXPECT_EQ(t.localPosition(), glm::vec3(0.5625f, 0, 0));
    Step(0.75f);  // 1.5
    EXPECT_EQ(t.localPosition(), glm::vec3(1, 0.5f, 0));
    Step(1.f);  // 2.5, on the way back: the same place as at 1.5
    EXPECT_EQ(t.localPosition(), glm::vec3(1, 0.5f, 0));
    // Time 3.25 maps to 4 - 3.25 = 0.75, so x is again 0.5625. Easing afresh from the turning
    // point would give 1 - 0.25 squared, 0.9375, instead.
    Step(0.75f);  // 3.25: as at 0.75, the ease run backwards
    EXPECT_EQ(t.localPosition(), glm::vec3(0.5625f, 0, 0));
    EXPECT_EQ(completes, 0);
    Step(0.75f);
    EXPECT_EQ(t.localPosition(), glm::vec3(0, 0, 0));
    EXPECT_EQ(completes, 1);
}

TEST_F(SequenceTest, OnTheWayBackLaterItemsGiveWayToEarlierOnesOnTheSameProperty) {
    Transform& t = Make();
    tween::Sequence().Append(MoveX(t, 1, 1)).Append(MoveX(t, 3, 1)).SetLoops(2, LoopType::Yoyo);
    Step(2.f);
    EXPECT_EQ(t.localPosition().x, 3.f);
    // The order decides the result: the second move, clamped to its beginning, writes 1, and then
    // the first writes 0.5. Visited the other way round, x would be left at 1.
    Step(1.5f);  // back to 0.5 in one step: the second move rewinds to its start, then the first plays back
    EXPECT_EQ(t.localPosition().x, 0.5f);
}

TEST_F(SequenceTest, ARestartingSequenceReplaysFromItsStartValues) {
    Transform& t = Make();
    Calls calls;
    int completes = 0;
    tween::Sequence()
        .InsertCallback(0.f, [&] { calls.push_back("begin"); })
        .Append(MoveX(t, 1, 1))
        .Append(MoveY(t, 1, 1))
        .AppendCallback([&] { calls.push_back("end"); })
        .SetLoops(3)
        .OnComplete([&] { ++completes; });
    Step(1.5f);
    EXPECT_EQ(t.localPosition(), glm::vec3(1, 0.5f, 0));
    // This one step crosses the loop boundary at 2. It fires "end", rewinds in silence, then fires
    // "begin" for the new loop; a rewind that fired callbacks would add extra entries to the list.
    Step(1.f);  // 2.5: the second loop, y back at its start
    EXPECT_EQ(t.localPosition(), glm::vec3(0.5f, 0, 0));
    EXPECT_EQ(calls, (Calls{"begin", "end", "begin"}));
    // Brings the total to exactly 6 s, the end of the third loop. The final values stay in place,
    // as no loop follows to rewind them.
    Steps(7, 0.5f);
    EXPECT_EQ(t.localPosition(), glm::vec3(1, 1, 0));
    EXPECT_EQ(calls, (Calls{"begin", "end", "begin", "end", "begin", "end"}));
    EXPECT_EQ(completes, 1);
}

TEST_F(SequenceTest, ACallbackInAYoyoSequenceFiresEachTimeThePlayheadCrossesIt) {
    int crossings = 0;
    Transform& t = Make();
    tween::Sequence()
        .Append(MoveX(t, 1, 1))
        .InsertCallback(0.5f, [&] { ++crossings; })
        .SetLoops(3, LoopType::Yoyo);
    // The callback is passed at 0.5, 1.5 and 2.5 s. The 0.25 steps land exactly on it each time,
    // so this also checks that ending one step there and starting the next there counts once, in
    // both directions.
    Steps(12, 0.25f);
    EXPECT_EQ(crossings, 3);
}

TEST_F(SequenceTest, ATweenWithInfiniteLoopsInsideASequencePlaysOnce) {
    Transform& t = Make();
    const Sequence s = tween::Sequence().Append(MoveX(t, 1, 1).SetLoops(-1));
    EXPECT_EQ(log.Count(LogLevel::Warning, "infinite loops"), 1);
    // One second, not an endless length: the loop count was reset before Add measured the tween.
    EXPECT_EQ(s.Duration(), 1.f);
}

// [SECTION] Killing

TEST_F(SequenceTest, KillEndsItWithoutCallbacksAndKillTrueRunsItToTheEnd) {
    Transform& a = Make("a");
    Transform& b = Make("b");
    Calls calls;
    // The callbacks outlive this call, so they copy `name`, while `calls` lives in the test body
    // and can be held by reference.
    const auto build = [&](Transform& t, std::string name) {
        return tween::Sequence()
            .Append(MoveX(t, 1, 1).OnComplete([&calls, name] { calls.push_back(name + " x"); }))
            .AppendCallback([&calls, name] { calls.push_back(name + " callback"); })
            .Append(MoveY(t, 1, 1))
            .OnComplete([&calls, name] { calls.push_back(name + " done"); });
    };
    const Sequence sa = build(a, "a");
    const Sequence sb = build(b, "b");
    Step(0.5f);
    sa.Kill();
    // Completing plays the remaining 1.5 s in one go. The x move ends at 1 and so does the
    // callback's place, but the move was added first, hence "b x" before "b callback". The plain
    // Kill leaves a where it stood, at 0.5.
    sb.Kill(true);
    EXPECT_EQ(calls, (Calls{"b x", "b callback", "b done"}));
    EXPECT_EQ(a.localPosition(), glm::vec3(0.5f, 0, 0));
    EXPECT_EQ(b.localPosition(), glm::vec3(1, 1, 0));
    EXPECT_FALSE(sa.IsActive());
    EXPECT_FALSE(sb.IsActive());
}

TEST_F(SequenceTest, KillingTheTweensOfATargetEndsTheSequencesHoldingThem) {
    Transform& t = Make("t");
    Transform& other = Make("other");
    int completes = 0;
    const Tween nested = MoveX(t, 1, 1);
    const Sequence holding =
        tween::Sequence().Append(MoveY(other, 1, 1)).Append(nested).OnComplete([&] { ++completes; });
    const Sequence elsewhere = tween::Sequence().Append(MoveY(other, 2, 5));
    Step(1.5f);
    // The nested tween is found through its sequence, since Mentions searches the items, and the
    // two count as one kill. The `elsewhere` sequence moves another transform and does not match.
    EXPECT_EQ(tween::Kill(&t), 1);
    EXPECT_FALSE(holding.IsActive());
    EXPECT_FALSE(nested.IsActive());
    EXPECT_TRUE(elsewhere.IsActive());
    EXPECT_EQ(t.localPosition().x, 0.5f);
    EXPECT_EQ(completes, 0);
}

TEST_F(SequenceTest, KillingATargetFromASequencesOwnCallbackSparesThatSequence) {
    // The fly text: each pop-up starts by stopping whatever else moves its rect.
    SceneObject* fly = scene.CreateUIObject("fly");
    RectTransform& rect = *fly->rectTransform();
    auto* emoji = fly->AddComponent<Image>();
    Calls calls;
    const auto popUp = [&](std::string name) {
        rect.setAnchoredPosition({0, 0});
        // The sequence's own tweens act on rect, so this Kill would match the sequence that is
        // just starting; it must be spared or no pop-up could ever play. The last rotation is
        // appended at 0.6, the rise joins it there and ends at 1.9, and the fade runs from 1.2 to
        // 1.5.
        return tween::Sequence()
            .OnStart([&] { tween::Kill(&rect); })
            .Append(tween::DOLocalRotate(rect, {0, 0, 20}, 0.2f))
            .Append(tween::DOLocalRotate(rect, {0, 0, -20}, 0.2f))
            .Append(tween::DOLocalRotate(rect, {0, 0, 20}, 0.2f))
            .Append(tween::DOLocalRotate(rect, {0, 0, 0}, 0.1f))
            .Join(tween::DOAnchorPosY(rect, 120, 1.3f).SetRelative().SetEase(Ease::OutCubic))
            .Insert(1.2f,
                    tween::DOFade(emoji, 0, 0.3f).OnComplete([&, name] { calls.push_back(name + " faded"); }))
            .OnComplete([&, name] { calls.push_back(name + " done"); });
    };
    const Tween drift = tween::DOAnchorPosX(rect, 50, 5.f);
    const Sequence first = popUp("first");
    // Half a second in, the first pop-up has not reached its fade at 1.2, so cutting it short must
    // leave no "first" entry in calls.
    Steps(30, 1.f / 60);
    EXPECT_FALSE(drift.IsActive());  // killed by the first pop-up's start
    EXPECT_TRUE(first.IsActive());
    const Sequence second = popUp("second");
    Step(1.f / 60);
    EXPECT_FALSE(first.IsActive());  // cut short: its fade never completes
    EXPECT_TRUE(second.IsActive());
    // Two more seconds, past the end of the second pop-up at 1.9.
    Steps(120, 1.f / 60);
    EXPECT_EQ(calls, (Calls{"second faded", "second done"}));
    EXPECT_FLOAT_EQ(rect.anchoredPosition().y, 120.f);
    EXPECT_NEAR(rect.localEulerAngles().z, 0.f, 1e-3f);
}

TEST_F(SequenceTest, ANestedHandleEndsItsSequenceExceptFromTheSequencesOwnCallbacks) {
    Transform& t = Make();
    const Tween nested = MoveX(t, 1, 1);
    const Sequence s =
        tween::Sequence().Append(nested).Append(MoveY(t, 1, 1)).InsertCallback(0.5f, [&] { nested.Kill(); });
    // The x move is played to 0.75 and the callback at 0.5 is crossed within the same step.
    Step(0.75f);
    EXPECT_TRUE(s.IsActive());  // the callback's kill was aimed at a part of its own sequence
    EXPECT_EQ(t.localPosition().x, 0.75f);
    // The same call made from outside a callback does end the whole sequence.
    nested.Kill();
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(nested.IsActive());
}

TEST_F(SequenceTest, ADestroyedTargetEndsItsSequenceSilently) {
    SceneObject* o = scene.CreateObject("o");
    Transform& other = Make("other");
    int completes = 0;
    const Sequence s =
        tween::Sequence().Append(MoveX(other, 1, 1)).Append(MoveX(o->transform(), 1, 1)).OnComplete([&] {
            ++completes;
        });
    Step(0.5f);
    scene.Destroy(o);
    Step(0.25f);
    EXPECT_TRUE(s.IsActive());  // not reached yet
    // At 1.25 the sequence first reaches the item whose target was destroyed, and ends there. The
    // first move was played to its end earlier in the same step, so x of `other` is exactly 1.
    Step(0.5f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(other.localPosition().x, 1.f);
}

// [SECTION] Building mistakes

TEST_F(SequenceTest, WhatCannotBeNestedIsRefusedWithAnError) {
    Transform& t = Make();
    const Tween playing = MoveX(t, 1, 1);
    Step(0.1f);
    Sequence s = tween::Sequence();
    s.Append(playing);
    EXPECT_EQ(log.Count(LogLevel::Error, "already playing"), 1);
    const Tween once = MoveY(t, 1, 1);
    // The first Append succeeds and gives s its 1 s length; just the second is refused.
    s.Append(once).Append(once);
    EXPECT_EQ(log.Count(LogLevel::Error, "already inside a sequence"), 1);
    s.Append(s);
    EXPECT_EQ(log.Count(LogLevel::Error, "cannot contain itself"), 1);
    // Builds a sequence handle from a plain tween's id, which compiles but must be caught when
    // used.
    Sequence(playing.id()).Append(MoveX(t, 2, 1));
    EXPECT_EQ(log.Count(LogLevel::Error, "not a sequence"), 1);
    s.Insert(-1.f, MoveX(t, 2, 1));
    EXPECT_EQ(log.Count(LogLevel::Error, "invalid time"), 1);
    // The rejected time became 0, so that move was still added at 0 to 1, beside the one already
    // there.
    EXPECT_EQ(s.Duration(), 1.f);

    Step(0.1f);
    s.Append(MoveX(t, 3, 1));
    EXPECT_EQ(log.Count(LogLevel::Error, "already playing or inside another"), 1);
    EXPECT_EQ(s.Duration(), 1.f);
    playing.Kill();
    // Inside this namespace the name means the class, not tween::Sequence(), so this is a default
    // handle with no core behind it. Building refuses it before Take is called, which keeps the
    // count at one.
    Sequence().Append(MoveX(t, 3, 1));  // an empty handle
    EXPECT_EQ(log.Count(LogLevel::Error, "has ended"), 1);
}

// [SECTION] Awaiting

class Host : public Component {};

// The handle is taken by value so that it lives in the coroutine frame across the suspension.
// Passing a Sequence as a Tween loses nothing, as it adds no fields. `calls` must outlive the
// routine.
Routine CoAwait(Tween tween, Calls* calls) {
    calls->push_back("waiting");
    co_await tween;
    calls->push_back("resumed");
}

// On the real frame loop, where routines step before tweens.
TEST(SequenceAwaitTest, ARoutineAwaitsASequenceOrATweenInsideOne) {
    testing::TestApp app;
    Scene& scene = app.app().scene();
    Host* host = scene.CreateObject("host")->AddComponent<Host>();
    Transform& t = scene.CreateObject("o")->transform();
    Calls whole, part;
    const Tween first = tween::DOLocalMoveX(t, 1, 0.5f).SetEase(Ease::Linear);
    const Sequence s =
        tween::Sequence().Append(first).Append(tween::DOLocalMoveY(t, 1, 0.5f).SetEase(Ease::Linear));
    host->StartRoutine(CoAwait(s, &whole));
    host->StartRoutine(CoAwait(first, &part));
    // The part's waiter resumes at the step after its part played, a frame or two into the next part.
    ASSERT_TRUE(app.RunUntil([&] { return part.size() == 2u; }, 1.f));
    EXPECT_EQ(t.localPosition().x, 1.f);
    // The y move covers 1 unit in 0.5 s, so staying below 0.1 means the waiter resumed within 0.05
    // s of the first part's end.
    EXPECT_LT(t.localPosition().y, 0.1f);
    // The routine awaiting the whole sequence must still be suspended at this point.
    EXPECT_EQ(whole.size(), 1u);
    ASSERT_TRUE(app.RunUntil([&] { return whole.size() == 2u; }, 1.f));
    EXPECT_EQ(t.localPosition().y, 1.f);
}

}  // namespace
}  // namespace easel
