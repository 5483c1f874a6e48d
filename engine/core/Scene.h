#pragma once
// Scene: owns every SceneObject and runs the component callbacks for the frame loop (App).
// Objects live until destroyed; Destroy is deferred to the end of the frame (the object is hidden and its
// Refs read empty at once), DestroyImmediate acts now. Loading a scene replaces every root object that is not
// kept across loads.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace easel {

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene of the running App (or of the innermost Scene alive, for tests without an App).
    static Scene& current();
    static bool exists();

    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
    // An object with a RectTransform, for UI.
    SceneObject* CreateUIObject(std::string name, Transform* parent = nullptr);

    // Deferred destroy: idempotent, hides the object and empties its Refs at once, callbacks at frame end.
    void Destroy(Object* object);
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(SceneObject* object);
    // Destroys every root not kept across loads (immediately), then runs `build`.
    void Load(const std::function<void()>& build);

    // Template builds: objects made between Begin and End get their Awake / OnEnable when the outermost
    // build ends, after the builder has set their references.
    void BeginBuild();
    void EndBuild(SceneObject* root);

    // Components of type T (or derived from it) in creation order. Inactive ones (disabled, or on an
    // inactive object) only when asked; destroyed ones never.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const TypeIndex::Entry& e : IndexOf<T>().entries)
            if (Live(e) && Findable(*e.component, includeInactive)) return static_cast<T*>(e.object);
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const TypeIndex::Entry& e : IndexOf<T>().entries)
            if (Live(e) && Findable(*e.component, includeInactive)) out.push_back(static_cast<T*>(e.object));
        return out;
    }
    SceneObject* Find(std::string_view name) const;

    const std::vector<Transform*>& RootTransforms() const { return roots_; }
    std::size_t objectCount() const { return objects_.size(); }

    // Frame phases, in the order App calls them.
    void RunPendingStarts();
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroyed();
    void SendApplicationPause(bool paused);

    // Hierarchy bookkeeping used by Transform and SceneObject.
    void AddRoot(SceneObject* object);
    void RemoveRoot(SceneObject* object);
    bool IsRoot(const SceneObject* object) const;
    void SetRootIndex(SceneObject* object, int index);
    void RefreshActiveState(SceneObject& object);
    void Register(Component& component);
    void OnComponentEnabledChanged(Component& component);

private:
    // The components of one type asked for by FindObject(s)OfType, so a lookup reads only those instead of
    // casting every component of the scene. Made from the registry the first time the type is asked for,
    // then kept by Register (new components are cast once, against each index). An entry whose registry
    // slot no longer holds its component is gone: it is skipped, and dropped when the registry compacts.
    struct TypeIndex {
        struct Entry {
            Component* component;
            void* object;  // the component as the indexed type
            std::size_t slot;
        };
        const void* key;
        void* (*cast)(Component*);
        std::vector<Entry> entries;
    };
    template <class T>
    static void* CastTo(Component* c) {
        return const_cast<std::remove_cv_t<T>*>(dynamic_cast<T*>(c));
    }
    template <class T>
    static constexpr char kTypeKey = 0;
    template <class T>
    const TypeIndex& IndexOf() const {
        using U = std::remove_cv_t<T>;
        return IndexFor(&kTypeKey<U>, &CastTo<U>);
    }
    const TypeIndex& IndexFor(const void* key, void* (*cast)(Component*)) const;
    bool Live(const TypeIndex::Entry& e) const {
        return e.slot < registry_.size() && registry_[e.slot] == e.component;
    }

    SceneObject* MakeObject(std::string name, Transform* parent, bool rect);
    static bool Findable(const Component& c, bool includeInactive);
    void Activate(Component& c);
    void Deactivate(Component& c);
    void ApplyActive(SceneObject& object, bool parentActive);
    void MarkDestroyed(SceneObject& object);
    void RunDestroyCallbacks(SceneObject& object);
    void DeleteTree(SceneObject& object);
    void DestroyComponentNow(Component& c);
    void CompactRegistry();

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<Component*> registry_;  // creation order; null slots are compacted at frame end
    std::size_t nullSlots_ = 0;
    mutable std::vector<std::unique_ptr<TypeIndex>> typeIndices_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Object*> destroyQueue_;
    int buildDepth_ = 0;
    Scene* previous_ = nullptr;
};

// Free functions on the current scene, as game code calls them.
SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
SceneObject* CreateUIObject(std::string name, Transform* parent = nullptr);
void Destroy(Object* object);
inline void Destroy(const Ref<SceneObject>& object) {
    Destroy(object.get());
}
void DestroyImmediate(Object* object);
void DontDestroyOnLoad(SceneObject* object);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Scene::current().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Scene::current().FindObjectsOfType<T>(includeInactive);
}

}  // namespace easel
