#pragma once
// Component: behaviour attached to a SceneObject. `enabled` is the component's own switch, separate from its
// object's active flag; "active" below means enabled and its object active in the hierarchy. The callbacks,
// in the order one component gets them (the frame's phases are listed in engine/app/App.h):
//   Awake       once, the first time its object is active in the hierarchy: inside AddComponent on an active
//               object, at SetActive / re-parenting otherwise, at the end of the outermost template build.
//               A disabled component gets it too; an inactive object's components wait.
//   OnEnable    right after Awake, and each time the component becomes active again. On activation it runs
//               in tree order: the object's components in the order added, then its children depth first.
//               A disabled component or one on an inactive object does not get it.
//   Start       once, in the next frame's Starts phase before its first Update, in the order the
//               components were enabled; one not active then waits for the first frame it is.
//   Update      every frame, for active components that have started, in creation order (the order
//               components were added, across all objects; not tree order). A component added during the
//               frame first updates in the next one; a destroyed object is hidden at once and not updated.
//   LateUpdate  every frame after Update, routines and tweens, with Update's rules and order.
//   OnDisable   when an active component is disabled or its object leaves the active hierarchy (tree order,
//               parent first), and before OnDestroy. Only components that got OnEnable get it.
//   OnDestroy   once, at the end of the frame of Destroy (at once for DestroyImmediate and when the scene
//               goes). A destroyed tree goes depth first: an object's OnDisables, then each child's whole
//               subtree, then the object's OnDestroys, so a child's OnDestroy comes before its parent's.
//               A component that never woke (its object never active) gets none.
//   OnApplicationPause  pause(true) / resume(false) from the platform at the start of a frame, and one
//               resume after the first frame's Starts; to every active component, started or not, in
//               creation order.
//   OnPostRender  after a camera on the same object rendered (cameras lowest depth first, every frame,
//               headless too); active components of that object only, in the order added.
// Routines started here step once a frame after Update; they stop when the object is deactivated or
// destroyed.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
// Routines belong to the ground: a component starts and owns them, so core includes engine/routine (and,
// besides it, only the leaf engine/text); everything else stands above core.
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
