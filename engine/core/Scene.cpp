// Index of this file:
// [SECTION] The current scene and walk helpers
// [SECTION] Creating and building
// [SECTION] Activation
// [SECTION] Hierarchy
// [SECTION] Frame phases
// [SECTION] Destruction
// [SECTION] Free functions

#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/Guarded.h"
#include "engine/core/RectTransform.h"
#include "engine/routine/RoutineScheduler.h"

namespace easel {
namespace {

// [SECTION] The current scene and walk helpers

Scene* g_current = nullptr;

// Routines end with their owner's activity: deactivation and destruction stop them (after their current
// step). Disabling the component alone does not.
void StopRoutinesOf(const Component& c) {
    // A scene can exist without a scheduler, and then there is nothing to stop.
    if (RoutineScheduler::exists()) RoutineScheduler::current().StopAll(&c);
}

// Refs let the caller keep walking when a callback removes a component, because the removed one
// then reads as empty.
std::vector<Ref<Component>> RefsOf(const SceneObject& o) {
    std::vector<Ref<Component>> out;
    out.reserve(o.components().size());
    for (const auto& c : o.components()) out.emplace_back(c.get());
    return out;
}

// Children by Ref, so callbacks that destroy objects cannot leave the walk holding dangling pointers.
std::vector<Ref<SceneObject>> ChildrenOf(const SceneObject& o) {
    std::vector<Ref<SceneObject>> out;
    out.reserve(o.transform().children().size());
    for (Transform* t : o.transform().children()) out.emplace_back(&t->gameObject());
    return out;
}

}  // namespace

// [SECTION] Creating and building

Scene::Scene() : previous_(g_current) {
    // The newest scene becomes current and its destructor restores the one before it, so nested
    // scenes must be destroyed in reverse order of creation.
    g_current = this;
}

Scene::~Scene() {
    // Quit: every object gets its OnDisable / OnDestroy, children before the end of their parents' trees.
    std::vector<Transform*> roots = roots_;
    for (Transform* t : roots) DestroyImmediate(&t->gameObject());
    objects_.clear();
    g_current = previous_;
}

Scene& Scene::current() {
    assert(g_current && "no Scene exists: create an App or a Scene first");
    return *g_current;
}

bool Scene::exists() {
    return g_current != nullptr;
}

// The object is linked to its parent or the root list before RefreshActiveState runs, because that
// call reads the parent to decide whether the new object is active.
SceneObject* Scene::MakeObject(std::string name, Transform* parent, bool rect) {
    objects_.push_back(std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name), rect)));
    SceneObject* o = objects_.back().get();
    o->objectIndex_ = objects_.size() - 1;
    // An object made during a build stays inactive until EndBuild clears this flag, so activation
    // waits for the finished tree.
    o->building_ = buildDepth_ > 0;
    if (parent && parent->gameObject().destroyed()) {
        Debug::LogWarning(
            fmt::format("CreateObject: parent of '{}' is destroyed; placed at the root", o->name()));
        parent = nullptr;
    }
    if (parent) {
        o->transform_->parent_ = parent;
        parent->children_.push_back(o->transform_);
    } else {
        roots_.push_back(o->transform_);
    }
    RefreshActiveState(*o);
    return o;
}

SceneObject* Scene::CreateObject(std::string name, Transform* parent) {
    return MakeObject(std::move(name), parent, false);
}

SceneObject* Scene::CreateUIObject(std::string name, Transform* parent) {
    return MakeObject(std::move(name), parent, true);
}

void Scene::BeginBuild() {
    ++buildDepth_;
}

void Scene::EndBuild(SceneObject* root) {
    assert(buildDepth_ > 0);
    // Only the outermost call activates anything: after two BeginBuild calls, the first EndBuild
    // lowers the depth from 2 to 1 and returns, and the second goes on with its root.
    if (--buildDepth_ > 0 || !root) return;
    root->VisitTree(true, [](const SceneObject& o) {
        const_cast<SceneObject&>(o).building_ = false;
        return true;
    });
    // Must follow the clearing of the flags, since ApplyActive counts an object under construction
    // as inactive.
    RefreshActiveState(*root);
}

// [SECTION] Activation

void Scene::Register(Component& component) {
    // The slot number lets removal blank the entry without a search. Slot order is also the order
    // in which the update loops visit components.
    component.registryIndex_ = registry_.size();
    registry_.push_back(&component);
    for (const auto& index : typeIndices_)
        if (void* object = index->cast(&component))
            index->entries.push_back({&component, object, component.registryIndex_});
}

// An index is built by one registry scan when a type is first asked for; from then on Register
// adds each new matching component to it.
const Scene::TypeIndex& Scene::IndexFor(const void* key, void* (*cast)(Component*)) const {
    for (const auto& index : typeIndices_)
        if (index->key == key) return *index;
    auto index = std::make_unique<TypeIndex>(TypeIndex{key, cast, {}});
    for (std::size_t slot = 0; slot < registry_.size(); ++slot)
        if (Component* c = registry_[slot])
            if (void* object = cast(c)) index->entries.push_back({c, object, slot});
    // Each index has its own allocation, so references returned earlier stay valid when
    // typeIndices_ grows.
    typeIndices_.push_back(std::move(index));
    return *typeIndices_.back();
}

bool Scene::Findable(const Component& c, bool includeInactive) {
    if (c.destroyed()) return false;
    return includeInactive || c.isActiveAndEnabled();
}

// Awake runs once, at the first activation of the object, even if the component is disabled.
// OnEnable and the queueing for Start also require enabled_.
void Scene::Activate(Component& c) {
    SceneObject& o = c.gameObject();
    if (!c.awoken_) {
        // Set before the callback, so a state change made inside Awake cannot run Awake a second
        // time.
        c.awoken_ = true;
        Guarded([&] { c.Awake(); });
        // Awake may have deactivated or destroyed the object; the state change already did the rest.
        if (!o.activeInHierarchy_ || c.destroyed()) return;
    }
    if (c.enabled_ && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        Guarded([&] { c.OnEnable(); });
        if (!c.started_ && !c.destroyed()) pendingStart_.emplace_back(&c);
    }
}

void Scene::Deactivate(Component& c) {
    // OnDisable is sent only to a component that has had OnEnable. Clearing the flag before the
    // callback prevents a second OnDisable if the callback changes the state again.
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    Guarded([&] { c.OnDisable(); });
}

void Scene::OnComponentEnabledChanged(Component& c) {
    SceneObject& o = c.gameObject();
    // On an inactive or unfinished object the new enabled_ value is only stored; Activate reads it
    // when the object becomes active.
    if (!o.activeInHierarchy_ || o.building_) return;
    if (c.enabled_)
        Activate(c);
    else
        Deactivate(c);
}

// Recomputes the active state of an object and passes it down the tree. Switching off a parent
// leaves a child's activeSelf_ untouched, so switching the parent on again brings back just the
// children that were on themselves. An unchanged state ends the walk at that object.
void Scene::ApplyActive(SceneObject& o, bool parentActive) {
    const bool active = o.activeSelf_ && parentActive && !o.building_ && !o.destroyed();
    if (active == o.activeInHierarchy_) return;
    o.activeInHierarchy_ = active;
    for (const Ref<Component>& c : RefsOf(o)) {
        if (!c) continue;
        // The flag is read again for each component because an earlier callback may have switched
        // the object off, and the remaining components must then stay inactive.
        if (active && o.activeInHierarchy_) {
            Activate(*c);
        } else if (!active) {
            Deactivate(*c);
            StopRoutinesOf(*c);
        }
    }
    // Children receive the state as it is now, which a callback may have changed since `active`
    // was computed.
    for (const Ref<SceneObject>& child : ChildrenOf(o))
        if (child) ApplyActive(*child, o.activeInHierarchy_);
}

// A root has no parent to consult and counts as having an active one.
void Scene::RefreshActiveState(SceneObject& o) {
    const Transform* p = o.transform_->parent_;
    ApplyActive(o, p ? p->gameObject().activeInHierarchy_ : true);
}

// [SECTION] Hierarchy

void Scene::AddRoot(SceneObject* o) {
    if (!IsRoot(o)) roots_.push_back(o->transform_);
}

void Scene::RemoveRoot(SceneObject* o) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), o->transform_), roots_.end());
}

bool Scene::IsRoot(const SceneObject* o) const {
    return std::find(roots_.begin(), roots_.end(), o->transform_) != roots_.end();
}

// The object is taken out first, so the index counts places among the other roots. With three
// others, an index of 9 is clamped to 3 and appends.
void Scene::SetRootIndex(SceneObject* o, int index) {
    RemoveRoot(o);
    const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(roots_.size())));
    roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(at), o->transform_);
}

// Of several active objects with the same name, the first in objects_ is returned. That is not
// creation order once DeleteTree has moved the last object into a gap.
SceneObject* Scene::Find(std::string_view name) const {
    for (const auto& o : objects_)
        if (!o->destroyed() && o->activeInHierarchy_ && o->name() == name) return o.get();
    return nullptr;
}

void Scene::DontDestroyOnLoad(SceneObject* o) {
    if (!o || o->destroyed()) return;
    Transform* root = o->transform_->root();
    if (root != o->transform_)
        Debug::LogWarning(
            fmt::format("DontDestroyOnLoad only works for root objects; keeping root '{}' of '{}'",
                        root->gameObject().name(), o->name()));
    // Load decides root by root, so the flag goes on the root and keeps its whole tree.
    root->gameObject().keepAcrossLoads_ = true;
}

void Scene::Load(const std::function<void()>& build) {
    const std::vector<Transform*> roots = roots_;
    std::vector<Ref<SceneObject>> doomed;
    for (Transform* t : roots)
        if (!t->gameObject().keepAcrossLoads_) doomed.emplace_back(&t->gameObject());
    // Callbacks of one root may already have destroyed a later one, whose Ref is then empty and
    // skipped.
    for (const Ref<SceneObject>& o : doomed)
        if (o) DestroyImmediate(o.get());
    // Objects already queued for destruction go too.
    FlushDestroyed();
    // Runs after the removals, so the new content does not meet the old trees.
    if (build) build();
}

// [SECTION] Frame phases

void Scene::RunPendingStarts() {
    // Starts may add components (whose Starts then run in the same pass) or re-queue disabled ones.
    std::vector<Ref<Component>> waiting;
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        // Copied rather than referenced, because a Start can grow pendingStart_ and move its
        // elements.
        Ref<Component> c = pendingStart_[i];
        // A component switched off and on again before its Start is queued twice; the started_
        // check drops the second entry.
        if (!c || c->started_) continue;
        if (!c->isActiveAndEnabled()) {
            waiting.push_back(c);
            continue;
        }
        // The update loops require this flag, so no component gets Update or LateUpdate before its
        // Start has been called.
        c->started_ = true;
        Guarded([&] { c->Start(); });
    }
    pendingStart_ = std::move(waiting);
}

void Scene::RunUpdate() {
    // Looping by index survives growth of registry_ when an Update adds components; these are
    // passed over until RunPendingStarts has started them. Slots of removed components are null.
    for (std::size_t i = 0; i < registry_.size(); ++i) {
        Component* c = registry_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) Guarded([&] { c->Update(); });
    }
}

void Scene::RunLateUpdate() {
    for (std::size_t i = 0; i < registry_.size(); ++i) {
        Component* c = registry_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) Guarded([&] { c->LateUpdate(); });
    }
}

void Scene::SendApplicationPause(bool paused) {
    for (std::size_t i = 0; i < registry_.size(); ++i) {
        Component* c = registry_[i];
        // Unlike the update loops this does not ask for started_, so the notice can arrive before
        // Start.
        if (c && c->isActiveAndEnabled()) Guarded([&] { c->OnApplicationPause(paused); });
    }
}

// [SECTION] Destruction

void Scene::MarkDestroyed(SceneObject& o) {
    // Clearing the handles makes destroyed() true and empties the Refs at once, while the memory
    // lives on until the tree is deleted.
    for (const auto& c : o.components_) c->ClearHandle();
    o.ClearHandle();
    for (Transform* child : o.transform_->children_) MarkDestroyed(child->gameObject());
}

// Only marks and queues; the callbacks and the deletion wait for FlushDestroyed. A whole tree
// takes a single queue entry, that of its top object.
void Scene::Destroy(Object* object) {
    if (!object || object->destroyed()) return;  // idempotent
    if (auto* o = dynamic_cast<SceneObject*>(object)) {
        MarkDestroyed(*o);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        // Hierarchy code uses transform_ without a null check, so a Transform must last as long as
        // its object.
        if (dynamic_cast<Transform*>(c)) {
            Debug::LogError(
                fmt::format("Destroy: the Transform of '{}' cannot be removed; destroy the object",
                            c->gameObject().name()));
            return;
        }
        c->ClearHandle();
    } else {
        return;
    }
    object->queued_ = true;
    destroyQueue_.push_back(object);
}

// Runs on a tree already marked destroyed (its Refs are empty), so it walks the raw child list.
void Scene::RunDestroyCallbacks(SceneObject& o) {
    const std::vector<Transform*> children = o.transform_->children_;
    for (const auto& c : o.components_) {
        Component& comp = *c;
        if (comp.enabledCalled_) {
            comp.enabledCalled_ = false;
            Guarded([&] { comp.OnDisable(); });
        }
    }
    // The subtree is handled between the object's own two callbacks. For parent P and child C the
    // order is P OnDisable, C OnDisable, C OnDestroy, P OnDestroy.
    for (Transform* child : children) RunDestroyCallbacks(child->gameObject());
    for (const auto& c : o.components_) {
        // OnDestroy pairs with Awake, so a component that never became active gets neither.
        if (c->awoken_) Guarded([&] { c->OnDestroy(); });
        StopRoutinesOf(*c);
    }
}

// Children are deleted before their parent, so no child is left with a parent pointer to freed
// memory.
void Scene::DeleteTree(SceneObject& o) {
    const std::vector<Transform*> children = o.transform_->children_;
    for (Transform* child : children) DeleteTree(child->gameObject());
    for (const auto& c : o.components_) {
        // The queue entry is blanked and not erased, because FlushDestroyed may be walking the
        // queue by index.
        if (c->queued_)
            std::replace(destroyQueue_.begin(), destroyQueue_.end(), static_cast<Object*>(c.get()),
                         static_cast<Object*>(nullptr));
        // Blanking the slot keeps the indices of all other components valid, also for an update
        // loop in progress. nullSlots_ tells CompactRegistry how many gaps there are.
        if (c->registryIndex_ < registry_.size()) {
            registry_[c->registryIndex_] = nullptr;
            ++nullSlots_;
        }
    }
    if (o.queued_)
        std::replace(destroyQueue_.begin(), destroyQueue_.end(), static_cast<Object*>(&o),
                     static_cast<Object*>(nullptr));
    o.transform_->DetachFromParent();
    // The last object fills the gap, which avoids shifting the rest. Deleting index 2 of 5 moves
    // the object at index 4 to index 2 and corrects its objectIndex_.
    const std::size_t index = o.objectIndex_;
    if (index != objects_.size() - 1) {
        std::swap(objects_[index], objects_.back());
        objects_[index]->objectIndex_ = index;
    }
    // This frees the object, so `o` must not be used afterwards.
    objects_.pop_back();
}

void Scene::DestroyComponentNow(Component& c) {
    SceneObject& o = c.gameObject();
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        Guarded([&] { c.OnDisable(); });
    }
    if (c.awoken_) Guarded([&] { c.OnDestroy(); });
    StopRoutinesOf(c);
    if (c.registryIndex_ < registry_.size()) {
        registry_[c.registryIndex_] = nullptr;
        ++nullSlots_;
    }
    if (c.queued_)
        std::replace(destroyQueue_.begin(), destroyQueue_.end(), static_cast<Object*>(&c),
                     static_cast<Object*>(nullptr));
    // Dropping the list entry comes last, because the steps above still use the component and `c`
    // must not be touched after it.
    auto& list = o.components_;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; }),
               list.end());
}

// Does at once what Destroy and FlushDestroyed do in two stages. An object already queued may be
// passed too, since its queue entry is blanked during removal.
void Scene::DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* o = dynamic_cast<SceneObject*>(object)) {
        // Deleted already by an ancestor's removal? Objects are looked up, never trusted blindly.
        if (o->objectIndex_ >= objects_.size() || objects_[o->objectIndex_].get() != o) return;
        MarkDestroyed(*o);
        RunDestroyCallbacks(*o);
        DeleteTree(*o);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c)) {
            Debug::LogError("DestroyImmediate: a Transform cannot be removed; destroy the object");
            return;
        }
        c->ClearHandle();
        DestroyComponentNow(*c);
    }
}

void Scene::FlushDestroyed() {
    // Callbacks may destroy more; keep going until the queue is empty.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        Object* object = destroyQueue_[i];
        if (!object) continue;
        // Entry and flag are cleared before the callbacks, so the deletion below has no need to
        // search the queue for this object.
        destroyQueue_[i] = nullptr;
        object->queued_ = false;
        if (auto* o = dynamic_cast<SceneObject*>(object)) {
            RunDestroyCallbacks(*o);
            DeleteTree(*o);
        } else if (auto* c = dynamic_cast<Component*>(object)) {
            DestroyComponentNow(*c);
        }
    }
    destroyQueue_.clear();
    // Compaction gives components new slots, so it runs once after the queue is empty and not for
    // each deletion.
    CompactRegistry();
}

void Scene::CompactRegistry() {
    // Compacts only when at least 64 slots are empty and they make up at least a quarter of the
    // registry: 64 of 256 is enough, 64 of 300 is not.
    if (nullSlots_ < 64 || nullSlots_ * 4 < registry_.size()) return;
    // Stale entries must go first, because the last loop follows the component pointer of every
    // entry that remains.
    for (const auto& index : typeIndices_)
        std::erase_if(index->entries, [&](const TypeIndex::Entry& e) { return !Live(e); });
    std::size_t out = 0;
    for (Component* c : registry_) {
        if (!c) continue;
        c->registryIndex_ = out;
        // The write position never passes the read position, so packing in place loses nothing and
        // keeps the update order.
        registry_[out++] = c;
    }
    registry_.resize(out);
    nullSlots_ = 0;
    for (const auto& index : typeIndices_)
        for (TypeIndex::Entry& e : index->entries) e.slot = e.component->registryIndex_;
}

// [SECTION] Free functions

SceneObject* CreateObject(std::string name, Transform* parent) {
    // The free functions act on whichever scene is current, so one must exist before they are
    // called.
    return Scene::current().CreateObject(std::move(name), parent);
}
SceneObject* CreateUIObject(std::string name, Transform* parent) {
    return Scene::current().CreateUIObject(std::move(name), parent);
}
void Destroy(Object* object) {
    Scene::current().Destroy(object);
}
void DestroyImmediate(Object* object) {
    Scene::current().DestroyImmediate(object);
}
void DontDestroyOnLoad(SceneObject* object) {
    Scene::current().DontDestroyOnLoad(object);
}

}  // namespace easel
