/*
 * Turns each frame's pointer samples into UI events and keeps track of the one selected object.
 * Process updates the selected object first, then lets go of pointers that are no longer reported,
 * then takes each sample through raycast, hover, press or drag, and release. What a pointer has
 * pressed, dragged and hovered stays in its PointerState between frames, and handlers receive that
 * same data. Handlers may destroy objects or throw, so objects are remembered by Ref and events go
 * out through Execute, which checks handlers again and logs exceptions.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransformUtility.h"

namespace easel {
namespace {

// Existing event systems in order of construction; the destructor removes its own entry, so the
// raw pointers do not outlive their objects.
std::vector<EventSystem*> g_instances;

// Built on first use, so it does not depend on the order in which static objects are initialised.
std::vector<Ref<BaseRaycaster>>& Raycasters() {
    static std::vector<Ref<BaseRaycaster>> list;
    return list;
}

// --- sending -----------------------------------------------------------------------------------------------

template <class H>
bool Handles(const Component& c) {
    // The interfaces do not derive from Component, so the cast goes sideways through the object's
    // real type. A disabled component counts as no handler, which lets the event pass to an
    // ancestor.
    return !c.destroyed() && c.isActiveAndEnabled() && dynamic_cast<const H*>(&c) != nullptr;
}

template <class H>
bool HasHandler(const SceneObject& o) {
    return std::any_of(o.components().begin(), o.components().end(),
                       [](const auto& c) { return Handles<H>(*c); });
}

// The object or its nearest ancestor with a handler for H.
template <class H>
SceneObject* FindHandler(SceneObject* o) {
    // The search starts at the object itself: a hit on a toggle's check mark climbs one step and
    // finds the toggle.
    for (Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
        if (HasHandler<H>(t->gameObject())) return &t->gameObject();
    return nullptr;
}

// Sends to every handler of H on `target`. Handlers are taken by Ref first: a callback may destroy or
// disable the others (or the object) on the way, and those are skipped.
template <class H, class D>
bool Execute(SceneObject* target, D& data, void (H::*method)(D&)) {
    if (!target || target->destroyed()) return false;
    std::vector<Ref<Component>> handlers;
    for (const auto& c : target->components())
        if (Handles<H>(*c)) handlers.emplace_back(c.get());
    for (const Ref<Component>& c : handlers) {
        if (!c || !c->isActiveAndEnabled()) continue;
        // Done before each handler and not once per event, so every handler starts from freshly
        // reset data.
        data.Reset();
        // An exception ends only the handler that threw it; the remaining handlers and the
        // caller's own bookkeeping still run.
        try {
            (dynamic_cast<H&>(*c).*method)(data);
        } catch (const std::exception& e) {
            Debug::LogException(e);
        } catch (...) {
            Debug::LogException("unknown exception in a UI event handler");
        }
    }
    // True if there were handlers at the start, even if they were skipped or threw later.
    return !handlers.empty();
}

// Returns the object the event was sent to, or null if no handler was found, so Press can remember
// it for the release.
template <class H, class D>
SceneObject* ExecuteHierarchy(SceneObject* start, D& data, void (H::*method)(D&)) {
    SceneObject* target = FindHandler<H>(start);
    Execute<H>(target, data, method);
    return target;
}

bool Contains(const std::vector<Ref<SceneObject>>& list, const SceneObject* o) {
    return std::any_of(list.begin(), list.end(), [&](const Ref<SceneObject>& r) { return r.get() == o; });
}

// --- hit testing -------------------------------------------------------------------------------------------

bool HitsGraphic(const Graphic& graphic, glm::vec2 p, const Camera* cam) {
    const RectTransform* rt = graphic.gameObject().rectTransform();
    if (!rt) return false;
    // A graphic turned away from the viewer (a card flipped over) is not hit.
    const glm::vec3 view = cam ? cam->transform().forward() : glm::vec3(0.f, 0.f, 1.f);
    // Turning a graphic half round makes the product negative, and one seen exactly edge-on gives
    // 0 and is not hit either.
    if (glm::dot(rt->forward(), view) <= 0.f) return false;
    return RectTransformUtility::RectangleContainsScreenPoint(*rt, p, cam);
}

// Pressed wins when a sample was both pressed and released in one frame, although ProcessPointer
// still handles both.
PointerPhase PhaseOf(const PointerSample& s) {
    if (s.pressed) return PointerPhase::Pressed;
    if (s.released) return PointerPhase::Released;
    return s.delta != glm::vec2(0.f) ? PointerPhase::Moved : PointerPhase::Stationary;
}

}  // namespace

EventSystem::EventSystem() {
    g_instances.push_back(this);
}

EventSystem::~EventSystem() {
    std::erase(g_instances, this);
}

EventSystem* EventSystem::current() {
    // The newest instance is current; when it is destroyed, the one built before it takes over
    // again.
    return g_instances.empty() ? nullptr : g_instances.back();
}

void EventSystem::RegisterRaycaster(BaseRaycaster* raycaster) {
    auto& list = Raycasters();
    // Registration is also when entries of destroyed raycasters are cleared out, even if the
    // argument is then rejected. A raycaster already listed is not added twice.
    std::erase_if(list, [](const Ref<BaseRaycaster>& r) { return !r; });
    if (!raycaster || raycaster->destroyed()) return;
    if (std::none_of(list.begin(), list.end(),
                     [&](const Ref<BaseRaycaster>& r) { return r.get() == raycaster; }))
        list.emplace_back(raycaster);
}

void EventSystem::UnregisterRaycaster(BaseRaycaster* raycaster) {
    std::erase_if(Raycasters(), [&](const Ref<BaseRaycaster>& r) { return !r || r.get() == raycaster; });
}

// --- frame -------------------------------------------------------------------------------------------------

void EventSystem::Process() {
    // Keyboard handling comes first, so text typed in this frame reaches the selected field before
    // a press can deselect it.
    SendUpdateToSelected();
    // A local copy keeps the loops below independent of what handlers do to the input state.
    const std::vector<PointerSample> samples = Input::pointers();
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        const int id = it->first;
        if (std::any_of(samples.begin(), samples.end(), [&](const PointerSample& s) { return s.id == id; })) {
            ++it;
            continue;
        }
        // Must come before the erase: it sends the missing up, end-drag and exit events from the
        // state that is about to go.
        Forget(it->second);
        it = pointers_.erase(it);
    }
    for (const PointerSample& s : samples) ProcessPointer(s);
}

void EventSystem::ProcessPointer(const PointerSample& sample) {
    // The state is created only for a new id; a known pointer keeps its press and hover from
    // earlier frames.
    PointerState& state = pointers_.try_emplace(sample.id, this).first->second;
    PointerEventData& d = state.data;
    d.pointerId = sample.id;
    d.position = sample.position;
    d.delta = sample.delta;
    d.held = sample.held;
    d.phase = PhaseOf(sample);

    std::vector<RaycastResult> hits;
    RaycastAll(d, hits);
    d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    // Held by Ref because hover handlers run before the press and may destroy the object that was
    // hit.
    const Ref<SceneObject> hit = d.pointerCurrentRaycast.gameObject;

    // The pointer is there before it presses; motion before a release belongs to the drag.
    UpdateHover(d, hit.get());
    // A press frame sends no drag. A sample that is pressed and released at once goes through
    // Press and then Release, so a very quick tap still clicks.
    if (sample.pressed)
        Press(state, hit);
    else
        Drag(state);
    if (sample.released) {
        Release(state, hit, sample.canceled);
        // A finger that lifts leaves whatever it was over; the mouse stays and keeps hovering.
        if (!sample.hovers) UpdateHover(d, nullptr);
    }
}

void EventSystem::Press(PointerState& state, const Ref<SceneObject>& hit) {
    PointerEventData& d = state.data;
    state.down = true;
    d.eligibleForClick = true;
    d.dragging = false;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;

    // The old selection ends before the new control sees the press, so a field finishes its edit
    // first.
    DeselectIfSelectionChanged(hit.get());
    SceneObject* target = ExecuteHierarchy(hit.get(), d, &IPointerDownHandler::OnPointerDown);
    // An object that handles only clicks still has to be remembered as pressed, since Release
    // clicks nothing else.
    if (!target) target = FindHandler<IPointerClickHandler>(hit.get());

    const double now = Time::realtimeSinceStartupAsDouble();
    // Time is measured from press to press on the same object: three quick presses count 1, 2, 3,
    // and a pause or another target starts again at 1. The down handlers have already run by now
    // and saw the previous count.
    const bool again = target && target == d.lastPress.get() && now - d.clickTime < d.kMultiClickSeconds;
    d.clickCount = again ? d.clickCount + 1 : 1;
    d.clickTime = now;
    d.pointerPress = target;
    // Survives the release, which clears pointerPress, so that the next press can be compared with
    // it.
    d.lastPress = target;
    d.rawPointerPress = hit;
    // This may be a different object from the pressed one, for example a draggable panel around a
    // button.
    d.pointerDrag = FindHandler<IDragHandler>(hit.get());
}

void EventSystem::Drag(PointerState& state) {
    PointerEventData& d = state.data;
    if (!state.down || !d.IsPointerMoving()) return;
    // A negative threshold is treated as 0, so that any movement starts a drag.
    const float threshold = static_cast<float>(std::max(0, pixelDragThreshold));
    // The distance is taken from the press position, so slow movement adds up over frames. With a
    // threshold of 10, exactly 10 is still a tap and 11 is a drag. Clearing eligibleForClick also
    // means this block runs once per press at most.
    if (d.eligibleForClick && glm::distance(d.position, d.pressPosition) > threshold) {
        // It travelled: a drag, not a tap.
        d.eligibleForClick = false;
        // Without a drag handler the press merely loses its click and stays pressed until the
        // release.
        if (d.pointerDrag) {
            Execute(d.pointerDrag.get(), d, &IBeginDragHandler::OnBeginDrag);
            d.dragging = true;
            // A pressed control under something draggable lets go once the drag takes over.
            if (d.pointerPress && d.pointerPress != d.pointerDrag) {
                Execute(d.pointerPress.get(), d, &IPointerUpHandler::OnPointerUp);
                // Cleared so that Release sends this object no second up event.
                d.pointerPress.reset();
                d.rawPointerPress.reset();
            }
        }
    }
    // The frame that begins the drag also sends its first drag event.
    if (d.dragging) Execute(d.pointerDrag.get(), d, &IDragHandler::OnDrag);
}

void EventSystem::Release(PointerState& state, const Ref<SceneObject>& hit, bool canceled) {
    PointerEventData& d = state.data;
    // Forget also calls this for pointers that only hover, and they have nothing to release.
    if (!state.down) return;
    state.down = false;
    // Set before any event goes out, so up and end-drag handlers can tell a cancelled release from
    // a normal one.
    d.canceled = canceled;
    Execute(d.pointerPress.get(), d, &IPointerUpHandler::OnPointerUp);
    // A click needs press and release to resolve to the same object: down on one button and up on
    // its neighbour clicks neither. Looking up the target after the up event means that a button
    // disabled by its own up handler is not clicked.
    SceneObject* clickTarget = FindHandler<IPointerClickHandler>(hit.get());
    if (!canceled && d.eligibleForClick && d.pointerPress && d.pointerPress.get() == clickTarget)
        Execute(d.pointerPress.get(), d, &IPointerClickHandler::OnPointerClick);
    d.eligibleForClick = false;
    d.pointerPress.reset();
    d.rawPointerPress.reset();
    // End-drag comes last, when the pressed object has already been cleared.
    if (d.dragging) Execute(d.pointerDrag.get(), d, &IEndDragHandler::OnEndDrag);
    d.dragging = false;
    d.pointerDrag.reset();
}

void EventSystem::UpdateHover(PointerEventData& d, SceneObject* target) {
    // The target and all its ancestors count as hovered. Moving between two children of one panel
    // therefore sends exit to the first and enter to the second, while the panel hears nothing.
    std::vector<Ref<SceneObject>> chain;
    for (Transform* t = target ? &target->transform() : nullptr; t; t = t->parent())
        chain.emplace_back(&t->gameObject());

    std::vector<Ref<SceneObject>> leaving;
    for (const Ref<SceneObject>& h : d.hovered)
        if (h && !Contains(chain, h.get())) leaving.push_back(h);
    // The new hover state is stored before any handler runs, so handlers see where the pointer is
    // now; the old list is kept to work out who is entered.
    const std::vector<Ref<SceneObject>> before = d.hovered;
    d.hovered = chain;
    d.pointerEnter = target;
    // Exits go out before enters, both from the innermost object outwards.
    for (const Ref<SceneObject>& h : leaving) Execute(h.get(), d, &IPointerExitHandler::OnPointerExit);
    for (const Ref<SceneObject>& c : chain)
        if (c && !Contains(before, c.get())) Execute(c.get(), d, &IPointerEnterHandler::OnPointerEnter);
}

void EventSystem::Forget(PointerState& state) {
    // The empty hit and the cancel flag each rule out a click, while up and end-drag are still
    // sent.
    Release(state, {}, true);
    UpdateHover(state.data, nullptr);
}

// --- selection ---------------------------------------------------------------------------------------------

void EventSystem::DeselectIfSelectionChanged(SceneObject* hit) {
    // Compares the object that would take the selection, not the one hit, so pressing a label
    // inside the selected field keeps the field selected.
    if (FindHandler<ISelectHandler>(hit) != selected_.get()) SetSelectedGameObject(nullptr);
}

void EventSystem::SetSelectedGameObject(SceneObject* selected) {
    // A change made from inside a handler would nest in the one under way, so it is refused and
    // logged.
    if (selecting_) {
        Debug::LogError(
            "EventSystem.SetSelectedGameObject: called from a select or deselect handler; ignored");
        return;
    }
    const Ref<SceneObject> next = selected;
    if (next.get() == selected_.get()) return;
    selecting_ = true;
    BaseEventData data(this);
    const Ref<SceneObject> previous = selected_;
    // Deselect is sent while selected_ still names the old object, and select once it names the
    // new one.
    Execute(previous.get(), data, &IDeselectHandler::OnDeselect);
    selected_ = next;
    Execute(next.get(), data, &ISelectHandler::OnSelect);
    // Reached even when a handler throws, since Execute catches the exception; otherwise later
    // selections would be refused.
    selecting_ = false;
}

void EventSystem::SendUpdateToSelected() {
    if (!selected_) return;
    BaseEventData data(this);
    Execute(selected_.get(), data, &IUpdateSelectedHandler::OnUpdateSelected);
}

// --- queries -----------------------------------------------------------------------------------------------

// The canvas walk read from the top: the first item of each object that takes the raycast and contains the
// point stands for the object.
void EventSystem::RaycastGraphics(glm::vec2 p, std::vector<RaycastResult>& results) {
    const std::vector<CanvasItem>& items = walker_.Walk();
    const SceneObject* last = nullptr;
    // Items drawn later lie on top, so going backwards adds the topmost graphics first.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const CanvasItem& item = *it;
        SceneObject& o = item.graphic->gameObject();
        const Camera* cam = nullptr;
        // The order of the tests matters: PointerCamera fills in cam, which HitsGraphic then uses.
        // Comparing with last keeps an object with several graphics in a row from being listed
        // twice.
        if (&o == last || !item.group.blocksRaycasts || !item.graphic->raycastTarget() ||
            !CanvasWalker::PointerCamera(*item.root, cam) || !HitsGraphic(*item.graphic, p, cam))
            continue;
        RaycastResult r;
        r.gameObject = &o;
        r.sortingOrder = item.root->sortingOrder();
        r.depth = item.depth;
        r.screenPosition = p;
        results.push_back(std::move(r));
        last = &o;
    }
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    results.clear();
    RaycastGraphics(eventData.position, results);
    // Copied because a raycaster may register or unregister others while it runs.
    const std::vector<Ref<BaseRaycaster>> raycasters = Raycasters();
    for (const Ref<BaseRaycaster>& r : raycasters) {
        if (!r || !r->isActiveAndEnabled()) continue;
        try {
            r->Raycast(eventData, results);
        } catch (const std::exception& e) {
            Debug::LogException(e);
        } catch (...) {
            Debug::LogException("unknown exception in a raycaster");
        }
    }
    // Raycasters can add results without a live object; they go here so that the front result is
    // always usable as the hit.
    std::erase_if(results, [](const RaycastResult& r) { return !r.isValid(); });
    // Sorting order decides before depth: order 1 at depth 0 beats order 0 at depth 9. The stable
    // sort keeps ties as they were added, with canvas graphics ahead of raycaster results.
    std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.depth > b.depth;
    });
}

bool EventSystem::IsPointerOverGameObject() const {
    // Uses the raycasts stored by the last Process and casts no new one, so the answer can be as
    // old as the previous frame.
    return std::any_of(pointers_.begin(), pointers_.end(),
                       [](const auto& p) { return p.second.data.pointerCurrentRaycast.isValid(); });
}

// An id that is not being tracked gives false.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* d = pointerData(pointerId);
    return d && d->pointerCurrentRaycast.isValid();
}

const PointerEventData* EventSystem::pointerData(int pointerId) const {
    const auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

}  // namespace easel
