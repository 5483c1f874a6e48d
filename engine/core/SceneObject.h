#pragma once
// SceneObject: a named node of the scene with an active flag, a render layer, a Transform (always its first
// component) and further components. Objects are made by the Scene (CreateObject, Instantiate) and owned by
// it; hold Ref<SceneObject> elsewhere.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace easel {

class Scene;
class Transform;
class RectTransform;

class SceneObject final : public Object {
public:
    ~SceneObject() override;

    Scene& scene() const { return *scene_; }
    Transform& transform() const { return *transform_; }
    // The RectTransform of a UI object, or nullptr.
    RectTransform* rectTransform() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    // Adds a component: Awake then OnEnable run inside the call when the object is active in the hierarchy.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && Usable(*c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && Usable(*c)) out.push_back(t);
        return out;
    }
    // Depth-first from this object; inactive objects are skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitTree(includeInactive, [&](const SceneObject& o) {
            if (!found) found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitTree(includeInactive, [&](const SceneObject& o) {
            for (T* t : o.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Visits this object and its descendants depth-first; `visit` returns false to stop.
    template <class F>
    bool VisitTree(bool includeInactive, F&& visit) const;

private:
    friend class Scene;
    SceneObject(Scene& scene, std::string name, bool rect);
    void Attach(std::unique_ptr<Component> component);
    // A component destroyed on its own is gone at once; while the whole object is being destroyed its
    // components still find each other (in OnDisable / OnDestroy).
    bool Usable(const Component& c) const { return !c.destroyed() || destroyed(); }

    Scene* scene_;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set by the scene once the object is placed
    bool keepAcrossLoads_ = false;
    bool building_ = false;  // inside a template build: callbacks wait until the build ends
    int layer_ = 0;
    std::string tag_;
    std::size_t objectIndex_ = 0;
};

template <class F>
bool SceneObject::VisitTree(bool includeInactive, F&& visit) const {
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!visit(*this)) return false;
    for (Transform* child : transform_->children())
        if (!child->gameObject().VisitTree(includeInactive, visit)) return false;
    return true;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject().template GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace easel
