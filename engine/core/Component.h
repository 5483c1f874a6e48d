#pragma once
// Component: behaviour attached to a SceneObject. Callbacks, in the order the scene calls them:
//   Awake (once, when the object is first active in the hierarchy) → OnEnable → Start (before the first
//   Update) → Update / LateUpdate every frame → OnDisable → OnDestroy.
// `enabled` is the component's own switch, separate from its object's active flag.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

namespace easel {

class SceneObject;
class Transform;
class Camera;

class Component : public Object {
public:
    ~Component() override;

    SceneObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Lifecycle callbacks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // Called after a camera on this component's object rendered its frame.
    virtual void OnPostRender(Camera& /*camera*/) {}

    // Step-wise routines owned by this component: the first step runs inside the call; they stop when the
    // object is deactivated or destroyed (after finishing the current step).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Defined in SceneObject.h (include it to use these).
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

protected:
    Component();

private:
    friend class SceneObject;
    friend class Scene;

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and not yet balanced by OnDisable
    std::size_t registryIndex_ = SIZE_MAX;
};

}  // namespace easel
