// Index of this file:
// [SECTION] Queued events and pointer state
// [SECTION] Applying events
// [SECTION] Building the frame
// [SECTION] Game side
// [SECTION] Platform side

#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/text/Quote.h"
#include "engine/text/Utf8.h"

namespace easel {
namespace {

// [SECTION] Queued events and pointer state

// A platform that stops draining its events (or a runaway test) must not eat all memory.
constexpr std::size_t kMaxQueuedEvents = 1u << 16;

enum class EventKind {
    MouseDown,
    MouseMove,
    MouseUp,
    TouchBegan,
    TouchMoved,
    TouchEnded,
    TouchCanceled,
    Text,
    Key
};

struct QueuedEvent {
    EventKind kind = EventKind::MouseMove;
    int finger = 0;
    glm::vec2 position{0.f};    // non-finite: "where the pointer already is"
    glm::vec2 resolution{0.f};  // the render resolution the position was measured in
    std::string text;
    KeyCode key = KeyCode::Backspace;
};

// One physical pointer: the mouse or a finger.
struct Track {
    int id = Input::kMousePointerId;
    glm::vec2 position{0.f};
    glm::vec2 frameStart{0.f};
    bool held = false;
    bool pressed = false, released = false, canceled = false;  // this frame
    bool closed = false;  // pressed or released this frame: its later events wait for the next frame
    bool hidden = false;  // down (or pressed) while game input was blocked: the game never sees this contact
};

struct State {
    std::vector<QueuedEvent> queue;
    bool overflowLogged = false;

    // The render resolution the tracks' positions are in. When the game changes it, positions measured
    // before (tracks, queued events) are scaled to the new one, so a drag under way keeps its place.
    glm::vec2 resolution{0.f};

    Track mouse;
    bool mouseSeen = false;      // the mouse is a pointer only once it has sent something
    std::vector<Track> fingers;  // order of first contact; a lifted finger stays for its release frame
    std::optional<int> primaryFinger;
    bool multiTouch = false;
    bool gameBlocked = false;
    glm::vec2 axisScale{1.f};  // "Mouse X", "Mouse Y"

    // This frame.
    glm::vec2 gamePosition{0.f}, gameDelta{0.f};
    bool gamePressed = false, gameReleased = false, gameHeld = false;
    std::vector<Touch> touches;
    std::vector<PointerSample> pointers;
    std::string inputString;
    std::vector<KeyCode> keysDown;
    bool anyKeyDown = false;

    std::set<std::string, std::less<>> loggedAxes;
};

State g;

// [SECTION] Applying events

Track* FindFinger(int id) {
    for (Track& t : g.fingers)
        if (t.id == id) return &t;
    return nullptr;
}

void Enqueue(QueuedEvent e) {
    if (g.queue.size() >= kMaxQueuedEvents) {
        if (!g.overflowLogged) Debug::LogError("Input: event queue full; dropping events until it drains");
        g.overflowLogged = true;
        return;
    }
    g.overflowLogged = false;
    g.queue.push_back(std::move(e));
}

glm::vec2 Checked(glm::vec2 p, std::string_view what) {
    if (std::isfinite(p.x) && std::isfinite(p.y)) return p;
    Debug::LogErrorf("Input.{}: position is not finite; using the pointer's last position", what);
    return glm::vec2(NAN);
}

glm::vec2 RenderResolution() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void EnqueuePointer(EventKind kind, int finger, glm::vec2 p, std::string_view what) {
    QueuedEvent e;
    e.kind = kind;
    e.finger = finger;
    e.position = Checked(p, what);
    e.resolution = RenderResolution();
    Enqueue(std::move(e));
}

void EnqueueTouch(EventKind kind, int finger, glm::vec2 p, std::string_view what) {
    if (finger < 0) {
        Debug::LogErrorf("Input.{}: finger id {} is negative; ignored", what, finger);
        return;
    }
    EnqueuePointer(kind, finger, p, what);
}

// The event's position in the tracks' resolution (where the pointer already is when it has none).
glm::vec2 Resolve(const QueuedEvent& e, const Track& t) {
    if (!std::isfinite(e.position.x)) return t.position;
    if (e.resolution == g.resolution || e.resolution.x <= 0.f || g.resolution.x <= 0.f) return e.position;
    return e.position * g.resolution / e.resolution;
}

// The render resolution changed since the last frame: every position kept so far is scaled to the new one.
void FollowResolution() {
    const glm::vec2 now = RenderResolution();
    if (g.resolution.x > 0.f && now != g.resolution) {
        const glm::vec2 scale = now / g.resolution;
        const auto rescale = [scale](Track& t) {
            t.position *= scale;
            t.frameStart *= scale;
        };
        rescale(g.mouse);
        for (Track& t : g.fingers) rescale(t);
        g.gamePosition *= scale;
    }
    g.resolution = now;
}

void Press(Track& t, glm::vec2 p) {
    t.position = t.frameStart = p;
    t.held = t.pressed = t.closed = true;
    t.hidden = g.gameBlocked;
}

void Release(Track& t, glm::vec2 p, bool canceled) {
    t.position = p;
    t.held = false;
    t.released = t.closed = true;
    t.canceled = canceled;
}

bool ApplyMouse(const QueuedEvent& e) {
    Track& t = g.mouse;
    if (t.closed) return false;
    g.mouseSeen = true;
    const glm::vec2 p = Resolve(e, t);
    if (e.kind == EventKind::MouseDown && !t.held)
        Press(t, p);
    else if (e.kind == EventKind::MouseUp && t.held)
        Release(t, p, false);
    else
        t.position = p;
    return true;
}

bool ApplyTouch(const QueuedEvent& e) {
    Track* t = FindFinger(e.finger);
    if (t && t->closed) return false;
    if (e.kind == EventKind::TouchBegan && !t) {
        Track& added = g.fingers.emplace_back();
        added.id = e.finger;
        Press(added, Resolve(e, added));
        if (!g.primaryFinger && !g.mouse.held) g.primaryFinger = e.finger;
        return true;
    }
    if (!t || !t->held) return true;  // no such finger down: nothing to move or lift
    const glm::vec2 p = Resolve(e, *t);
    if (e.kind == EventKind::TouchEnded || e.kind == EventKind::TouchCanceled)
        Release(*t, p, e.kind == EventKind::TouchCanceled);
    else
        t->position = p;
    return true;
}

void ApplyKey(KeyCode key) {
    g.keysDown.push_back(key);
    g.anyKeyDown = true;
    if (key == KeyCode::Backspace) g.inputString += '\b';
    if (key == KeyCode::Return) g.inputString += '\n';
}

// False when the event must wait for the next frame.
bool Apply(const QueuedEvent& e) {
    switch (e.kind) {
        case EventKind::MouseDown:
        case EventKind::MouseMove:
        case EventKind::MouseUp:
            return ApplyMouse(e);
        case EventKind::TouchBegan:
        case EventKind::TouchMoved:
        case EventKind::TouchEnded:
        case EventKind::TouchCanceled:
            return ApplyTouch(e);
        case EventKind::Text:
            g.inputString += e.text;
            g.anyKeyDown = true;
            return true;
        case EventKind::Key:
            ApplyKey(e.key);
            return true;
    }
    return true;
}

// [SECTION] Building the frame

TouchPhase PhaseOf(const Track& t) {
    if (t.pressed) return TouchPhase::Began;
    if (t.released) return t.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    return t.position != t.frameStart ? TouchPhase::Moved : TouchPhase::Stationary;
}

PointerSample SampleOf(const Track& t, bool hovers) {
    PointerSample s;
    s.id = t.id;
    s.position = t.position;
    s.delta = t.position - t.frameStart;
    s.pressed = t.pressed;
    s.released = t.released;
    s.canceled = t.canceled;
    s.held = t.held;
    s.hovers = hovers;
    return s;
}

void BuildFrame() {
    g.touches.clear();
    for (const Track& t : g.fingers)
        if (!t.hidden) g.touches.push_back({t.id, t.position, t.position - t.frameStart, PhaseOf(t)});

    const Track* source = g.primaryFinger ? FindFinger(*g.primaryFinger) : (g.mouseSeen ? &g.mouse : nullptr);
    // Blocked: the game pointer holds its position and reports nothing.
    if (source && !source->hidden && !g.gameBlocked) {
        g.gamePosition = source->position;
        g.gameDelta = source->position - source->frameStart;
        g.gamePressed = source->pressed;
        g.gameReleased = source->released;
        g.gameHeld = source->held;
    } else {
        g.gameDelta = glm::vec2(0.f);
        g.gamePressed = g.gameReleased = g.gameHeld = false;
    }
    g.anyKeyDown = g.anyKeyDown || g.gamePressed;

    g.pointers.clear();
    if (!g.multiTouch) {
        if (source) g.pointers.push_back(SampleOf(*source, source == &g.mouse));
        return;
    }
    if (g.mouseSeen) g.pointers.push_back(SampleOf(g.mouse, true));
    for (const Track& t : g.fingers) g.pointers.push_back(SampleOf(t, false));
}

void StartFrame(Track& t) {
    t.frameStart = t.position;
    t.pressed = t.released = t.canceled = t.closed = false;
    if (!t.held) t.hidden = false;  // its release frame is over: the mouse may hover for the game again
}

}  // namespace

// [SECTION] Game side

namespace {
bool ValidButton(int button) {
    if (button >= 0 && button <= 6) return true;
    Debug::LogErrorf("Input: invalid mouse button {}", button);
    return false;
}
}  // namespace

// The frame's game state is built at BeginFrame; a block that starts later in the frame applies at once.
bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && button == 0 && g.gamePressed && !g.gameBlocked;
}
bool Input::GetMouseButton(int button) {
    return ValidButton(button) && button == 0 && g.gameHeld && !g.gameBlocked;
}
bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button) && button == 0 && g.gameReleased && !g.gameBlocked;
}
glm::vec3 Input::mousePosition() {
    return {g.gamePosition, 0.f};
}

int Input::touchCount() {
    return g.gameBlocked ? 0 : static_cast<int>(g.touches.size());
}

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) {
        Debug::LogErrorf("Input.GetTouch: index {} out of range (touchCount {})", index, touchCount());
        return {};
    }
    return g.touches[static_cast<std::size_t>(index)];
}

void Input::SetGameInputBlocked(bool blocked) {
    if (blocked && !g.gameBlocked) {
        // Contacts already down when the block starts belong to it until they lift.
        if (g.mouse.held) g.mouse.hidden = true;
        for (Track& t : g.fingers)
            if (t.held) t.hidden = true;
    }
    g.gameBlocked = blocked;
}

bool Input::gameInputBlocked() {
    return g.gameBlocked;
}

bool Input::multiTouchEnabled() {
    return g.multiTouch;
}
void Input::setMultiTouchEnabled(bool enabled) {
    g.multiTouch = enabled;
}

namespace {

// The index of a pointer axis (0 "Mouse X", 1 "Mouse Y"), or -1 after logging an unknown name once.
int AxisIndex(std::string_view axisName) {
    if (axisName == "Mouse X") return 0;
    if (axisName == "Mouse Y") return 1;
    if (g.loggedAxes.find(axisName) == g.loggedAxes.end()) {
        g.loggedAxes.emplace(axisName);
        Debug::LogErrorf("Input.GetAxis: input axis '{}' is not set up", axisName);
    }
    return -1;
}

}  // namespace

float Input::GetAxis(std::string_view axisName) {
    const int axis = AxisIndex(axisName);
    if (axis < 0) return 0.f;
    const float scale = g.gameBlocked ? 0.f : kAxisScreenFraction / static_cast<float>(Screen::height());
    return g.gameDelta[axis] * scale * g.axisScale[axis];
}

void Input::SetAxisScale(std::string_view axisName, float scale) {
    const int axis = AxisIndex(axisName);
    if (axis < 0) return;
    if (!std::isfinite(scale)) {
        Debug::LogErrorf("Input.SetAxisScale: scale {} for '{}' is not finite; kept {}", scale, axisName,
                         g.axisScale[axis]);
        return;
    }
    g.axisScale[axis] = scale;
}

float Input::GetAxisScale(std::string_view axisName) {
    const int axis = AxisIndex(axisName);
    return axis < 0 ? 0.f : g.axisScale[axis];
}

// The pointer axes are not smoothed, so raw and smoothed read the same.
float Input::GetAxisRaw(std::string_view axisName) {
    return GetAxis(axisName);
}

const std::string& Input::inputString() {
    return g.inputString;
}

bool Input::GetKeyDown(KeyCode key) {
    return !g.gameBlocked && std::find(g.keysDown.begin(), g.keysDown.end(), key) != g.keysDown.end();
}

bool Input::anyKeyDown() {
    return g.anyKeyDown && !g.gameBlocked;
}

const std::vector<PointerSample>& Input::pointers() {
    return g.pointers;
}

// [SECTION] Platform side

void Input::PointerDown(glm::vec2 p) {
    EnqueuePointer(EventKind::MouseDown, 0, p, "PointerDown");
}
void Input::PointerMove(glm::vec2 p) {
    EnqueuePointer(EventKind::MouseMove, 0, p, "PointerMove");
}
void Input::PointerUp(glm::vec2 p) {
    EnqueuePointer(EventKind::MouseUp, 0, p, "PointerUp");
}

void Input::TouchBegan(int id, glm::vec2 p) {
    EnqueueTouch(EventKind::TouchBegan, id, p, "TouchBegan");
}
void Input::TouchMoved(int id, glm::vec2 p) {
    EnqueueTouch(EventKind::TouchMoved, id, p, "TouchMoved");
}
void Input::TouchEnded(int id, glm::vec2 p) {
    EnqueueTouch(EventKind::TouchEnded, id, p, "TouchEnded");
}
void Input::TouchCanceled(int id, glm::vec2 p) {
    EnqueueTouch(EventKind::TouchCanceled, id, p, "TouchCanceled");
}

void Input::TextTyped(std::string text) {
    // Keys that edit (Backspace, Return) arrive through KeyPressed only, so typed text cannot fake them.
    const std::string valid = text::RepairUtf8(text);
    QueuedEvent e;
    e.kind = EventKind::Text;
    for (std::size_t i = 0; i < valid.size();) {
        const text::Utf8Char c = text::DecodeUtf8At(valid, i);
        if (!text::IsControl(c.codePoint, text::ControlSet::C0AndDel)) e.text.append(valid, i, c.length);
        i += c.length;
    }
    if (!e.text.empty()) Enqueue(std::move(e));
}

void Input::KeyPressed(KeyCode key) {
    QueuedEvent e;
    e.kind = EventKind::Key;
    e.key = key;
    Enqueue(std::move(e));
}

void Input::BeginFrame() {
    // Fingers lifted last frame are gone now.
    if (g.primaryFinger) {
        const Track* primary = FindFinger(*g.primaryFinger);
        if (!primary || primary->released) g.primaryFinger.reset();
    }
    std::erase_if(g.fingers, [](const Track& t) { return t.released; });
    FollowResolution();

    StartFrame(g.mouse);
    for (Track& t : g.fingers) StartFrame(t);
    g.inputString.clear();
    g.keysDown.clear();
    g.anyKeyDown = false;

    std::size_t used = 0;
    while (used < g.queue.size() && Apply(g.queue[used])) ++used;
    g.queue.erase(g.queue.begin(), g.queue.begin() + static_cast<std::ptrdiff_t>(used));
    BuildFrame();
}

std::size_t Input::pendingEventCount() {
    return g.queue.size();
}

void Input::Reset() {
    g = State{};
}

}  // namespace easel
