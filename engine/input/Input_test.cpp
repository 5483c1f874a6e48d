/*
 * Drives Input the way a platform backend would and checks what the game and the event system then
 * read. A test pushes events through the Pointer, Touch, TextTyped and KeyPressed calls, runs
 * Input::BeginFrame() to turn the queue into one frame's state, and compares the results. Events
 * need that BeginFrame() before a read can show them, while a change of the block flag shows at
 * once. Input and Screen keep static state shared by the tests, so the fixture resets both around
 * each one. Axis and position figures count on the 1080 x 1920 resolution that Screen::Reset()
 * leaves.
 */
#include "engine/input/Input.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/testing/Guards.h"

namespace easel {
namespace {

class InputTest : public ::testing::Test {
protected:
    // Resetting before the test as well as after it means the expected values hold whatever ran
    // earlier in the process. Screen belongs here too, because axis values divide by its height
    // and a resolution change rescales contacts.
    void SetUp() override {
        Input::Reset();
        Screen::Reset();
    }
    void TearDown() override {
        Input::Reset();
        Screen::Reset();
    }

private:
    // As a fixture member it is constructed before SetUp() and destroyed after TearDown(), so it
    // spans both pairs of Reset() calls as well as the test body.
    testing::ScopedLogEcho quiet_;
};

// The three button reads of one frame, compared as a whole so that a check also catches a flag
// that should have stayed false.
struct ButtonState {
    bool down, held, up;
    friend bool operator==(const ButtonState&, const ButtonState&) = default;
};

// The initializers are positional: their order must match down, held, up in ButtonState.
ButtonState Button0() {
    return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0)};
}

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ButtonState. Without it a failed comparison would print the raw bytes of the struct. The flags
// print as 0 or 1.
void PrintTo(const ButtonState& s, std::ostream* os) {
    *os << "{down " << s.down << ", held " << s.held << ", up " << s.up << "}";
}

// The release has to wait because the press already ended the pointer's first frame. Three
// BeginFrame() calls walk through press, release and idle, and the queue is empty at the end.
TEST_F(InputTest, PressAndReleaseInOneFrameAreSeenInConsecutiveFrames) {
    Input::PointerDown({10, 20});
    Input::PointerUp({10, 20});
    Input::BeginFrame();
    EXPECT_EQ(Button0(), (ButtonState{true, true, false}));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(10, 20, 0));
    Input::BeginFrame();
    EXPECT_EQ(Button0(), (ButtonState{false, false, true}));
    Input::BeginFrame();
    EXPECT_EQ(Button0(), (ButtonState{false, false, false}));
    EXPECT_EQ(Input::pendingEventCount(), 0u);
}

TEST_F(InputTest, ReleaseAndNewPressInOneFrameAreSeenInConsecutiveFrames) {
    Input::PointerDown({0, 0});
    Input::BeginFrame();
    // The release ends this frame for the mouse, so the press at (5, 5) stays queued and shows one
    // BeginFrame() later.
    Input::PointerUp({0, 0});
    Input::PointerDown({5, 5});
    Input::BeginFrame();
    EXPECT_EQ(Button0(), (ButtonState{false, false, true}));
    Input::BeginFrame();
    EXPECT_EQ(Button0(), (ButtonState{true, true, false}));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(5, 5, 0));
}

TEST_F(InputTest, MovesWithinAFrameCoalesceIntoOnePositionChange) {
    Input::PointerDown({100, 100});
    Input::BeginFrame();
    // The last move is i = 5, at (100 + 15, 100 + 10), so the frame reports position (115, 110)
    // and one delta of (15, 10) instead of five small ones.
    for (int i = 1; i <= 5; ++i) Input::PointerMove({100.f + 3.f * i, 100.f + 2.f * i});
    Input::BeginFrame();
    EXPECT_EQ(Input::mousePosition(), glm::vec3(115, 110, 0));
    ASSERT_EQ(Input::pointers().size(), 1u);
    EXPECT_EQ(Input::pointers()[0].delta, glm::vec2(15, 10));
    EXPECT_TRUE(Input::pointers()[0].held);
    Input::BeginFrame();  // no events: no motion
    EXPECT_EQ(Input::pointers()[0].delta, glm::vec2(0, 0));
}

TEST_F(InputTest, MovesAfterAPressWaitForTheNextFrameSoThePressFrameHasNoMotion) {
    // Gives the mouse a known position first. The press then lands 50 px away on both axes, and
    // the axis still reads 0 in that frame because a press arrives without travelling.
    Input::PointerMove({0, 0});
    Input::BeginFrame();
    Input::PointerDown({50, 50});
    Input::PointerMove({60, 50});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(50, 50, 0));
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f);
    Input::BeginFrame();
    EXPECT_EQ(Input::mousePosition(), glm::vec3(60, 50, 0));
}

TEST_F(InputTest, MouseAxesArePositiveUpAndAThirdOfTheScreenHeightSumsToOne) {
    // 1920 high: 640 px is a third.
    Input::PointerDown({500, 200});
    Input::BeginFrame();
    float sumY = 0.f;
    for (int i = 1; i <= 8; ++i) {
        Input::PointerMove({500.f, 200.f + 80.f * i});
        Input::BeginFrame();
        // Each step is 80 px, which reads 80 * 3 / 1920 = 0.125, and eight of them add up to 1.
        sumY += Input::GetAxis("Mouse Y");
    }
    EXPECT_NEAR(sumY, 1.f, 1e-5f);
    Input::PointerMove({596, 200});  // down 640 px, right 96
    Input::BeginFrame();
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), -1.f, 1e-5f);
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 96.f * 3.f / 1920.f, 1e-6f);
    // The raw read is compared exactly, not within a tolerance: both calls must give the same
    // value for the frame.
    EXPECT_EQ(Input::GetAxisRaw("Mouse Y"), Input::GetAxis("Mouse Y"));

    Screen::SetResolution(540, 960, false);  // the scale follows the render resolution
    Input::BeginFrame();                     // the pointer is now at (298, 100) of the new resolution
    // From y = 100 to y = 420 is 320 px, and 320 * 3 / 960 = 1. Half the pixels give the same
    // reading because the swipe still covers a third of the height.
    Input::PointerMove({298, 420});
    Input::BeginFrame();
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), 1.f, 1e-5f);
}

TEST_F(InputTest, AnAxisScaleMultipliesItsAxisOnlyAndResetReturnsItToOne) {
    LogCapture log;
    Input::SetAxisScale("Mouse Y", 24.f);
    // A refused scale must leave the earlier 24 in place, not fall back to 1.
    Input::SetAxisScale("Mouse Y", std::nanf(""));  // refused, logged
    Input::SetAxisScale("Wheel", 2.f);              // unknown axis, logged
    EXPECT_EQ(Input::GetAxisScale("Mouse Y"), 24.f);
    EXPECT_EQ(Input::GetAxisScale("Mouse X"), 1.f);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    Input::PointerDown({500, 200});
    Input::BeginFrame();
    // 64 px read 64 * 3 / 1920 = 0.1 unscaled. The factor 24 turns that into 2.4 on "Mouse Y",
    // while "Mouse X" keeps 0.1.
    Input::PointerMove({564, 264});  // a tenth of a third of the screen on both axes
    Input::BeginFrame();
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), 2.4f, 1e-5f);
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 0.1f, 1e-6f);
    Input::Reset();
    EXPECT_EQ(Input::GetAxisScale("Mouse Y"), 1.f);
}

TEST_F(InputTest, HoverMotionMovesTheAxesToo) {
    // The first move gives the pointer a starting place, so the next frame has a defined 64 px of
    // travel to report with no button down.
    Input::PointerMove({0, 0});
    Input::BeginFrame();
    Input::PointerMove({0, 64});
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), 0.1f, 1e-6f);
}

TEST_F(InputTest, UnknownAxisLogsOnceAndReadsZero) {
    LogCapture log;
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
    EXPECT_EQ(Input::GetAxis("mouse y"), 0.f);  // names are exact
    // Two reads of the same unknown name give one log line, and the second name gets its own: the
    // once-only rule applies per name, not per process or per call.
    EXPECT_EQ(log.Count(LogLevel::Error, "'Horizontal'"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "'mouse y'"), 1);
}

TEST_F(InputTest, OtherMouseButtonsReadFalseAndInvalidOnesAreLogged) {
    Input::PointerDown({1, 1});
    Input::BeginFrame();
    // Starts capturing only now, so the empty-log check below covers just the reads of buttons 1
    // and 2. Those are valid and stay silent; a negative button is an error.
    LogCapture log;
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButtonDown(2));
    EXPECT_EQ(log.lines().size(), 0u);
    EXPECT_FALSE(Input::GetMouseButton(-1));
    EXPECT_EQ(log.Count(LogLevel::Error, "invalid mouse button -1"), 1);
}

TEST_F(InputTest, TouchPhasesFollowAFingerAndItLeavesAfterItsEndFrame) {
    // One frame of a finger's life: the event to feed and the touch expected after BeginFrame().
    // The lambdas capture nothing, which lets them convert to a plain function pointer. The step
    // with an empty feed produces Stationary, since a finger that sends no event is still down.
    struct Step {
        void (*feed)();
        TouchPhase phase;
        glm::vec2 position, delta;
    };
    const std::vector<Step> steps = {
        {[] {
             Input::TouchBegan(3, {10, 10});
         },
         TouchPhase::Began,
         {10, 10},
         {0, 0}},
        {[] {
             Input::TouchMoved(3, {14, 13});
         },
         TouchPhase::Moved,
         {14, 13},
         {4, 3}},
        {[] {}, TouchPhase::Stationary, {14, 13}, {0, 0}},
        {[] {
             // The end carries its own movement, from (14, 13) to (15, 13). The phase is Ended
             // rather than Moved, yet the delta of (1, 0) is still reported.
             Input::TouchEnded(3, {15, 13});
         },
         TouchPhase::Ended,
         {15, 13},
         {1, 0}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i].feed();
        Input::BeginFrame();
        // Fatal on purpose: without exactly one touch, GetTouch(0) would return a default Touch
        // and the checks below would mislead.
        ASSERT_EQ(Input::touchCount(), 1) << "step " << i;
        const Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, 3);
        EXPECT_EQ(t.phase, steps[i].phase) << "step " << i;
        EXPECT_EQ(t.position, steps[i].position) << "step " << i;
        EXPECT_EQ(t.deltaPosition, steps[i].delta) << "step " << i;
    }
    // The ended finger was still listed in its end frame, so it takes one more BeginFrame() for
    // the count to reach 0.
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

// The game halves its render resolution while a finger drags (and an event measured before the change still
// waits in the queue): the finger keeps its place on the screen, and the frame of the change reads only the
// finger's own motion, not a jump.
TEST_F(InputTest, AResolutionChangeMidDragKeepsEveryContactInPlace) {
    // Lets pointers() list the mouse beside the finger, which the last check needs.
    Input::setMultiTouchEnabled(true);
    Input::TouchBegan(0, {400, 1000});
    Input::PointerDown({100, 100});
    Input::BeginFrame();
    Input::TouchMoved(0, {400, 1040});  // measured at 1080 x 1920
    // The move above is still queued, so both it and the finger's stored position must be halved.
    // (400, 1000) becomes (200, 500) and (400, 1040) becomes (200, 520), leaving a delta of (0,
    // 20). Converting only one of them would show up as a jump of hundreds of pixels.
    Screen::SetResolution(540, 960, false);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(200, 520));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0, 20));
    EXPECT_EQ(glm::vec2(Input::mousePosition()), glm::vec2(200, 520));
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), 20.f * 3.f / 960.f, 1e-6f);

    Input::TouchMoved(0, {200, 530});  // measured at 540 x 960
    Input::PointerUp({60, 50});
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0, 10));
    // The mouse comes first in this list although the finger touched first, so index 0 below is
    // the mouse. Its release also carries motion.
    ASSERT_EQ(Input::pointers().size(), 2u);
    EXPECT_EQ(Input::pointers()[0].delta, glm::vec2(10, 0));  // the mouse: from (50, 50) to (60, 50)
}

TEST_F(InputTest, CanceledTouchEndsWithCanceledPhase) {
    Input::TouchBegan(0, {1, 1});
    Input::BeginFrame();
    Input::TouchCanceled(0, {1, 1});
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    ASSERT_EQ(Input::pointers().size(), 1u);
    // A canceled touch sets released as well, so code that watches only released still sees the
    // contact end.
    EXPECT_TRUE(Input::pointers()[0].released);
    EXPECT_TRUE(Input::pointers()[0].canceled);
}

TEST_F(InputTest, FirstFingerDrivesTheGamePointerAndLaterFingersNever) {
    Input::TouchBegan(0, {100, 100});
    Input::BeginFrame();
    // The second finger lands while the first is down, so it counts as a touch but does not become
    // the game pointer.
    Input::TouchBegan(1, {800, 800});
    Input::TouchMoved(0, {110, 100});
    Input::BeginFrame();
    Input::TouchMoved(1, {900, 900});
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::mousePosition(), glm::vec3(110, 100, 0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetAxis("Mouse Y"), 0.f);  // the second finger's movement is not the pointer's
    ASSERT_EQ(Input::pointers().size(), 1u);
    EXPECT_EQ(Input::pointers()[0].id, 0);

    Input::TouchEnded(0, {110, 100});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The remaining finger keeps moving after the first has lifted. It must not inherit the game
    // pointer, so the button stays up and pointers() is empty even though one touch is active.
    Input::TouchMoved(1, {950, 950});
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(110, 100, 0));  // stays where the first finger lifted
    EXPECT_TRUE(Input::pointers().empty());
}

TEST_F(InputTest, MultiTouchEnabledMakesEveryFingerAPointer) {
    Input::setMultiTouchEnabled(true);
    Input::TouchBegan(0, {100, 100});
    // Both fingers go down in the same frame: a press ends the frame only for its own pointer and
    // does not hold back another finger's press.
    Input::TouchBegan(1, {800, 800});
    Input::BeginFrame();
    ASSERT_EQ(Input::pointers().size(), 2u);
    EXPECT_EQ(Input::pointers()[0].id, 0);
    EXPECT_EQ(Input::pointers()[1].id, 1);
    EXPECT_TRUE(Input::pointers()[1].pressed);
    EXPECT_FALSE(Input::pointers()[1].hovers);
    EXPECT_EQ(Input::mousePosition(), glm::vec3(100, 100, 0));  // the game pointer is still the first finger
}

TEST_F(InputTest, TheMouseIsAPointerOnlyOnceItHasMovedAndThenKeepsHovering) {
    Input::BeginFrame();
    EXPECT_TRUE(Input::pointers().empty());
    Input::PointerMove({5, 5});
    Input::BeginFrame();
    ASSERT_EQ(Input::pointers().size(), 1u);
    EXPECT_EQ(Input::pointers()[0].id, Input::kMousePointerId);
    EXPECT_TRUE(Input::pointers()[0].hovers);
    // A frame without events keeps the mouse in the list, unlike a finger, which leaves after its
    // release.
    Input::BeginFrame();
    EXPECT_EQ(Input::pointers().size(), 1u);
}

TEST_F(InputTest, StrayEventsAreHarmless) {
    Input::PointerUp({1, 2});      // release while up: a move
    Input::TouchMoved(7, {3, 3});  // finger that is not down
    Input::TouchEnded(7, {3, 3});
    Input::BeginFrame();
    EXPECT_EQ(Button0(), (ButtonState{false, false, false}));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(1, 2, 0));
    EXPECT_EQ(Input::touchCount(), 0);
    Input::PointerDown({1, 2});
    Input::BeginFrame();
    // The button is already held, so down must stay false; a second true would look like a new
    // click to the game. Only the position changes.
    Input::PointerDown({4, 2});  // press while down: a move
    Input::BeginFrame();
    EXPECT_EQ(Button0(), (ButtonState{false, true, false}));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(4, 2, 0));
}

TEST_F(InputTest, NonFinitePositionsAndNegativeFingerIdsAreLoggedAndDefaulted) {
    LogCapture log;
    Input::PointerMove({30, 40});
    // One bad coordinate discards the whole position, including the valid y of 1, and the last
    // known (30, 40) is used. The press itself still counts.
    Input::PointerDown({NAN, 1});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(30, 40, 0));
    Input::TouchBegan(-2, {1, 1});
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "not finite"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "negative"), 1);
}

TEST_F(InputTest, GetTouchOutOfRangeIsLogged) {
    LogCapture log;
    // No finger is down, so even index 0 is out of range. The default fingerId of 0 is also a
    // valid finger id, so a caller cannot use it to detect the failure.
    const Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "out of range"), 1);
}

TEST_F(InputTest, TypedTextAndEditingKeysArriveInOrderInInputString) {
    Input::TextTyped("ab");
    Input::KeyPressed(KeyCode::Backspace);
    Input::TextTyped("\xC3\xA9\x01\x7F");  // é, then control characters that are dropped
    Input::TextTyped("\xFF");              // invalid UTF-8 becomes U+FFFD
    Input::KeyPressed(KeyCode::Return);
    Input::BeginFrame();
    // Backspace does not erase the "b": it is recorded as '\b' in its place, and the reader of the
    // string applies it.
    EXPECT_EQ(Input::inputString(), "ab\b\xC3\xA9\xEF\xBF\xBD\n");
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Backspace));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::anyKeyDown());
    Input::BeginFrame();
    EXPECT_EQ(Input::inputString(), "");
    EXPECT_FALSE(Input::anyKeyDown());
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
}

TEST_F(InputTest, EventsQueuedBehindAWaitingPressKeepTheirOrder) {
    Input::PointerDown({0, 0});
    Input::PointerUp({0, 0});
    // The text has nothing to do with the pointer, but the release ahead of it has to wait, and
    // letting the text overtake it would break arrival order.
    Input::TextTyped("x");  // typed after the release: arrives with it
    Input::BeginFrame();
    EXPECT_EQ(Input::inputString(), "");
    EXPECT_TRUE(Input::anyKeyDown());  // the press
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::inputString(), "x");
}

// --- blocked game input ------------------------------------------------------------------------------

TEST_F(InputTest, BlockedGameInputReadsNothingWhileTheEventSystemStillSeesThePointer) {
    // The mouse goes down before the finger and remains the single entry in pointers(), so the
    // position and delta checked at the end are the mouse's.
    Input::PointerDown({10, 20});
    Input::TouchBegan(3, {30, 30});
    Input::BeginFrame();
    ASSERT_TRUE(Input::GetMouseButtonDown(0));
    Input::SetGameInputBlocked(true);  // mid-frame: applies at once
    EXPECT_EQ(Button0(), (ButtonState{false, false, false}));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::anyKeyDown());

    Input::PointerMove({10, 500});
    Input::TouchMoved(3, {40, 40});
    Input::KeyPressed(KeyCode::Escape);
    Input::TextTyped("a");
    // The hidden state must also hold for a frame begun while blocked, not just for the one in
    // which the flag was set.
    Input::BeginFrame();
    EXPECT_EQ(Button0(), (ButtonState{false, false, false}));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(10, 20, 0));  // holds
    EXPECT_EQ(Input::GetAxis("Mouse Y"), 0.f);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(Input::anyKeyDown());
    EXPECT_EQ(Input::inputString(), "a");  // text fields are UI
    ASSERT_EQ(Input::pointers().size(), 1u);
    EXPECT_EQ(Input::pointers()[0].position, glm::vec2(10, 500));
    // Movement from y = 20 to y = 500 still reaches the event system in full, while the game's
    // position and axis stay frozen.
    EXPECT_EQ(Input::pointers()[0].delta, glm::vec2(0, 480));
    EXPECT_TRUE(Input::pointers()[0].held);
}

// The tap that closes an overlay must not reach the game as a release once the block ends.
TEST_F(InputTest, AContactDownWhileBlockedStaysHiddenFromTheGameUntilItLifts) {
    Input::SetGameInputBlocked(true);
    Input::PointerDown({100, 100});
    Input::TouchBegan(1, {200, 200});
    Input::BeginFrame();
    ASSERT_TRUE(Input::pointers().at(0).pressed);  // the overlay's button gets the press
    // Lifting the block while both contacts are still down must not reveal them, in this frame or
    // in the frame where they are released.
    Input::SetGameInputBlocked(false);
    EXPECT_EQ(Button0(), (ButtonState{false, false, false}));
    EXPECT_EQ(Input::touchCount(), 0);

    Input::PointerUp({100, 100});
    Input::TouchEnded(1, {200, 200});
    Input::BeginFrame();
    EXPECT_EQ(Button0(), (ButtonState{false, false, false}));
    EXPECT_EQ(Input::touchCount(), 0);
    // (0, 0, 0) is the position left by Reset(): neither the press nor the release at (100, 100)
    // moved the game's pointer.
    EXPECT_EQ(Input::mousePosition(), glm::vec3(0, 0, 0));  // never seen by the game

    Input::TouchBegan(2, {300, 300});  // a new contact after the block is the game's
    Input::BeginFrame();
    EXPECT_EQ(Button0(), (ButtonState{true, true, false}));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);

    Input::TouchEnded(2, {300, 300});
    Input::BeginFrame();
    // With the finger gone, the mouse is the game pointer again, and its earlier hidden press no
    // longer holds back its motion.
    Input::PointerMove({120, 130});  // the mouse hovers for the game again after its release frame
    Input::BeginFrame();
    EXPECT_EQ(Input::mousePosition(), glm::vec3(120, 130, 0));
    EXPECT_FALSE(Input::gameInputBlocked());
}

}  // namespace
}  // namespace easel
