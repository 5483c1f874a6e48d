/*
 * Builds a node around its own transform and hands each component to the scene, which decides when
 * callbacks run.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"

namespace easel {

SceneObject::SceneObject(Scene& scene, std::string name, bool rect)
    : Object(std::move(name)), scene_(&scene) {
    std::unique_ptr<Transform> t;
    if (rect)
        t = std::make_unique<RectTransform>();
    else
        t = std::make_unique<Transform>();
    transform_ = t.get();
    t->owner_ = this;
    // The parameter was moved into Object above, so the name is read back from the base.
    t->setName(this->name());
    components_.push_back(std::move(t));
    scene_->Register(*transform_);
}

SceneObject::~SceneObject() = default;

RectTransform* SceneObject::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform_);
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    scene_->RefreshActiveState(*this);
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The owner must be set before the scene calls below, because Awake can run inside them and
    // use gameObject().
    c.owner_ = this;
    c.setName(name());
    components_.push_back(std::move(component));
    scene_->Register(c);
    scene_->OnComponentEnabledChanged(c);
}

}  // namespace easel
