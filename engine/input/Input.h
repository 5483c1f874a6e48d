#pragma once
// Input: pointer, touch and keyboard state for the current frame, as game code reads it, and the feed the
// platform backend (or a test) pushes events into.
//
// Screen points are pixels of the render resolution, origin at the bottom left, y up.
//
// Frames. Events are queued as they arrive; Input::BeginFrame() (first thing in each frame) turns the queue
// into this frame's state. Motion is coalesced: any number of moves within a frame become one position
// change. A press or a release is the last thing a pointer (the mouse or one finger) does in its frame:
// the events after it wait in the queue for the next frame. So a press and release that arrive within one
// frame are seen as a press in this frame and a release in the next one — never lost, and never both in the
// same frame, where code written as `if (down) … else if (up) …` would miss the release. A press frame
// reports no motion (the pointer arrives there, it does not travel).
//
// The game pointer (the mouse API: GetMouseButton*, mousePosition, "Mouse X/Y") is the mouse, or while a
// finger is down, the first finger: the one that touched when no other finger was down. Later fingers never
// take it over, even after the first one lifts. Raw touches (touchCount, GetTouch) always show every finger,
// for gestures.
//
// multiTouchEnabled decides what the event system sees (pointers()): off (the default, one pointer for the
// game) only the game pointer; on, every finger and the mouse as pointers of their own.
//
// Game input can be blocked while an overlay owns the screen (a full-screen ad, a debugger): the game side
// (mouse API, axes, touches, GetKeyDown, anyKeyDown) then reads as if nothing were touched — buttons up,
// axes 0, no touches — and mousePosition holds where it was, while pointers() and inputString() still feed
// the event system so the overlay's own controls work. A contact that was down or began while blocked stays
// invisible to the game until it lifts, so the tap that closes an overlay never reaches the game as a
// release. The game never needs to pause for it. One flag, set by whichever overlay is up.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace easel {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.f};
    // Movement since the previous frame (zero in the frame the finger touched).
    glm::vec2 deltaPosition{0.f};
    TouchPhase phase = TouchPhase::Began;
};

// The keys the game and the text field read besides typed text.
enum class KeyCode { Backspace, Return, Escape };

// One pointer this frame, as the event system processes it.
struct PointerSample {
    int id = -1;  // Input::kMousePointerId, or a finger id
    glm::vec2 position{0.f};
    glm::vec2 delta{0.f};   // coalesced movement this frame
    bool pressed = false;   // went down this frame
    bool released = false;  // went up this frame (then also canceled, for a canceled touch)
    bool canceled = false;
    bool held = false;    // down at the end of this frame
    bool hovers = false;  // stays a pointer while up (the mouse); a touch pointer ends with its release
};

class Input {
public:
    static constexpr int kMousePointerId = -1;
    // "Mouse X" / "Mouse Y" are the game pointer's movement this frame in pixels times kAxisScreenFraction /
    // Screen::height(): a swipe over a third of the screen height sums to exactly 1. Both axes use the
    // height, so equal movements read equal on either axis.
    static constexpr float kAxisScreenFraction = 3.f;

    // --- game side ------------------------------------------------------------------------------------
    // Button 0 is the game pointer (mouse left button or first finger). Other buttons read false.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // The game pointer's position (z = 0); it stays where the pointer was last seen.
    static glm::vec3 mousePosition();

    static int touchCount();
    // The touch at `index` in order of first contact; an index out of range is logged and reads as a
    // default Touch.
    static Touch GetTouch(int index);

    static bool multiTouchEnabled();
    static void setMultiTouchEnabled(bool enabled);

    // "Mouse X", "Mouse Y" (see kAxisScreenFraction), times the axis's scale. Unknown names are logged once
    // and read 0.
    static float GetAxis(std::string_view axisName);
    static float GetAxisRaw(std::string_view axisName);
    // A factor on an axis (1 until set; Reset returns it to 1): the game sets it from how far a swipe should
    // carry what it moves. A scale that is not finite, and an unknown axis, are logged and leave it as it is.
    static void SetAxisScale(std::string_view axisName, float scale);
    static float GetAxisScale(std::string_view axisName);

    // While blocked, the game side reads as described at the top; see there.
    static void SetGameInputBlocked(bool blocked);
    static bool gameInputBlocked();

    // Text typed this frame (UTF-8), with '\b' for each Backspace and '\n' for each Return, in typing order.
    static const std::string& inputString();
    static bool GetKeyDown(KeyCode key);
    // A key, typed text or a pointer press this frame.
    static bool anyKeyDown();

    // --- event system side ----------------------------------------------------------------------------
    static const std::vector<PointerSample>& pointers();

    // --- platform side --------------------------------------------------------------------------------
    // Mouse (or any single pointer device). A press while already pressed, or a release while up, counts
    // as a move. A desktop backend feeds either these or the touch calls for a given contact, not both.
    static void PointerDown(glm::vec2 position);
    static void PointerMove(glm::vec2 position);
    static void PointerUp(glm::vec2 position);
    // Fingers; ids are >= 0. A move or end for a finger that is not down is ignored; a second Began for a
    // finger that is down counts as a move.
    static void TouchBegan(int fingerId, glm::vec2 position);
    static void TouchMoved(int fingerId, glm::vec2 position);
    static void TouchEnded(int fingerId, glm::vec2 position);
    static void TouchCanceled(int fingerId, glm::vec2 position);
    // Text from the keyboard or an input method: invalid UTF-8 is repaired, control characters dropped.
    static void TextTyped(std::string text);
    static void KeyPressed(KeyCode key);

    // Frame loop: turns the events queued since the last frame into this frame's state.
    static void BeginFrame();
    // Events still waiting for a later frame.
    static std::size_t pendingEventCount();
    // Forgets everything: queue, pointers, fingers, settings.
    static void Reset();
};

}  // namespace easel
