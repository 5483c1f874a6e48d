#pragma once
// Test helper for UI event tests: a TestApp (the real frame loop: canvas fit, events, Starts, Update,
// routines, tweens, LateUpdate, destroys) with a 1080×1920 overlay canvas, boxes placed by screen
// rectangles, and components that record the events they get.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/app/App.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"

namespace easel::testing {

// Lines "name:kind" in the order events arrived, shared by every recorder of a rig.
struct EventLog {
    std::vector<std::string> lines;
    std::vector<glm::vec2> dragDeltas;

    int Count(std::string_view line) const {
        int n = 0;
        for (const auto& l : lines) n += l == line;
        return n;
    }
    void Clear() {
        lines.clear();
        dragDeltas.clear();
    }
};

// Records every pointer event kind; `hook` lets a test act inside a handler.
class PointerRecorder : public Component,
                        public IPointerEnterHandler,
                        public IPointerExitHandler,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
public:
    EventLog* log = nullptr;
    std::function<void(std::string_view kind, PointerEventData&)> hook;
    int lastClickCount = 0;

    void OnPointerEnter(PointerEventData& d) override { Note("enter", d); }
    void OnPointerExit(PointerEventData& d) override { Note("exit", d); }
    void OnPointerDown(PointerEventData& d) override { Note("down", d); }
    void OnPointerUp(PointerEventData& d) override { Note("up", d); }
    void OnPointerClick(PointerEventData& d) override {
        lastClickCount = d.clickCount;
        Note("click", d);
    }
    void OnBeginDrag(PointerEventData& d) override { Note("begindrag", d); }
    void OnDrag(PointerEventData& d) override {
        if (log) log->dragDeltas.push_back(d.delta);
        Note("drag", d);
    }
    void OnEndDrag(PointerEventData& d) override { Note("enddrag", d); }

private:
    void Note(std::string_view kind, PointerEventData& d) {
        if (log) log->lines.push_back(fmt::format("{}:{}", gameObject().name(), kind));
        if (hook) hook(kind, d);
    }
};

// Handles click only.
class ClickRecorder : public Component, public IPointerClickHandler {
public:
    EventLog* log = nullptr;
    void OnPointerClick(PointerEventData&) override {
        if (log) log->lines.push_back(gameObject().name() + ":click");
    }
};

// Handles the drag events only.
class DragRecorder : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    EventLog* log = nullptr;
    void OnBeginDrag(PointerEventData&) override { Add("begindrag"); }
    void OnDrag(PointerEventData& d) override {
        if (log) log->dragDeltas.push_back(d.delta);
        Add("drag");
    }
    void OnEndDrag(PointerEventData&) override { Add("enddrag"); }

private:
    void Add(std::string_view kind) {
        if (log) log->lines.push_back(fmt::format("{}:{}", gameObject().name(), kind));
    }
};

class UiTestRig {
public:
    UiTestRig() {
        canvasObject = scene.CreateUIObject("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        canvas->FitToScreen(Screen::width(), Screen::height());  // laid out before the first frame, too
    }
    ~UiTestRig() { Input::Reset(); }
    UiTestRig(const UiTestRig&) = delete;
    UiTestRig& operator=(const UiTestRig&) = delete;

    // An Image covering this screen rectangle (x, y from the bottom left), under `parent` (default: the
    // canvas).
    SceneObject* AddBox(std::string name, Rect screen, Transform* parent = nullptr) {
        SceneObject* o = scene.CreateUIObject(std::move(name), parent ? parent : &canvasObject->transform());
        RectTransform* rt = o->rectTransform();
        rt->setPivot({0.f, 0.f});
        rt->SetAnchorsAndSize({0.f, 0.f}, screen.size());
        rt->setPosition({screen.x, screen.y, 0.f});
        o->AddComponent<Image>();
        return o;
    }
    // A box that records every pointer event into `log`.
    PointerRecorder* AddRecordingBox(std::string name, Rect screen, Transform* parent = nullptr) {
        auto* r = AddBox(std::move(name), screen, parent)->AddComponent<PointerRecorder>();
        r->log = &log;
        return r;
    }

    void Frame() { app.Frames(1); }
    void Frames(int n) { app.Frames(n); }
    // Press, frame, release, frame: the way a player taps.
    void Tap(glm::vec2 p) { app.Tap(p); }

    TestApp app;
    Scene& scene = app.app().scene();
    EventSystem& events = app.app().events();
    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    EventLog log;
};

}  // namespace easel::testing
