/*
 * Stores each object's placement relative to its parent and derives world values by walking up the
 * parent chain on every call, with nothing cached. World setters convert into the parent's space
 * and then write the local value. A transform is listed either in its parent's children or among
 * the scene's roots, and SetParent moves it between these lists. The chain must stay free of
 * cycles, because the walks end only at a null parent.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace easel {
namespace {

// Maps an angle into [0, 360): fmod keeps the sign, so -90 stays -90 and then becomes 270.
float WrapDegrees(float d) {
    float w = std::fmod(d, 360.f);
    if (w < 0.f) w += 360.f;
    // Values within rounding of a full turn read as 0, as 359.99997 would surprise every caller.
    if (w >= 360.f - 1e-4f) w = 0.f;
    return w;
}

}  // namespace

glm::quat Transform::FromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts on a vector first, so z turns first, then x, then y. ToEuler's
    // formulas depend on this order.
    return qy * qx * qz;
}

glm::vec3 Transform::ToEuler(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; R = Ry * Rx * Rz, so R(1,2) = -sin x, R(1,0) = cos x sin z, R(1,1) = cos x cos z,
    // R(0,2) = sin y cos x, R(2,2) = cos y cos x.
    const float r12 = m[2][1];
    // Rounding can push the sine slightly past 1, where asin returns NaN.
    const float sx = std::clamp(-r12, -1.f, 1.f);
    const float x = std::asin(sx);
    float y, z;
    // Near x = ±90 degrees cos x is almost 0, so both arguments of each atan2 below vanish and the
    // angles would be noise.
    if (std::abs(sx) < 0.99999f) {
        z = std::atan2(m[0][1], m[1][1]);
        y = std::atan2(m[2][0], m[2][2]);
    } else {
        // Gimbal lock: fold z into y.
        z = 0.f;
        // With z taken as 0, the first column is (cos y, 0, -sin y). At x = 90 only y - z matters,
        // so {90, 90, 90} reads back as about {90, 0, 0}, the same rotation.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

void Transform::setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
}
void Transform::setLocalRotation(const glm::quat& q) {
    // Kept at unit length, so repeated multiplication by callers does not let rounding build up
    // into a scale.
    localRotation_ = glm::normalize(q);
}
glm::vec3 Transform::localEulerAngles() const {
    return ToEuler(localRotation_);
}
void Transform::setLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = FromEuler(degrees);
}
void Transform::setLocalScale(const glm::vec3& s) {
    localScale_ = s;
}

glm::mat4 Transform::localToWorldMatrix() const {
    // Reads the virtual localPosition() and not the field, so a subclass that computes its
    // position is honoured.
    glm::mat4 local = glm::translate(glm::mat4(1.f), localPosition());
    local *= glm::mat4_cast(localRotation_);
    local = glm::scale(local, localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition()) : localPosition();
}

void Transform::setPosition(const glm::vec3& p) {
    setLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

glm::quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(const glm::quat& q) {
    // Solves parentRotation * local = q for local.
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

glm::vec3 Transform::eulerAngles() const {
    return ToEuler(rotation());
}
void Transform::setEulerAngles(const glm::vec3& degrees) {
    setRotation(FromEuler(degrees));
}

glm::vec3 Transform::lossyScale() const {
    // A per-axis product that ignores rotation, so it is exact only while turned children sit
    // under uniform scales.
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const {
    // Applies rotation only: scale and position are left out, and the length is kept.
    return rotation() * d;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(rotation()) * d;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

void Transform::DetachFromParent() {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_ = nullptr;
    } else {
        gameObject().scene().RemoveRoot(&gameObject());
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // A null parent_ alone does not prove the object is a root: one not yet in the scene's root
    // list must go on to be added.
    if (parent == parent_ && (parent || gameObject().scene().IsRoot(&gameObject()))) return;
    // IsChildOf and root() would never end on a cycle, so this is refused before anything changes.
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        Debug::LogError(fmt::format("SetParent: '{}' cannot become a child of its own descendant '{}'",
                                    name(), parent->name()));
        return;
    }
    // World values come from the old parent chain, so they are taken before detaching.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::mat3 worldLinear(localToWorldMatrix());
    const glm::vec3 worldScale = lossyScale();

    DetachFromParent();
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
    } else {
        gameObject().scene().AddRoot(&gameObject());
    }
    OnParentChanged();

    if (worldPositionStays) {
        // Rotation goes first, because the scale step below reads the new localRotation_.
        setRotation(worldRot);
        // The scale along this object's own axes that keeps its world size under the new parent: a
        // non-uniform parent scale stretches a turned child along the axes it lies on, not its own.
        const glm::mat3 parentLinear = parent ? glm::mat3(parent->localToWorldMatrix()) : glm::mat3(1.f);
        // A parent with a zero scale on some axis has no inverse.
        if (std::abs(glm::determinant(parentLinear)) > 1e-12f) {
            const glm::mat3 unturned =
                glm::mat3_cast(glm::inverse(localRotation_)) * glm::inverse(parentLinear) * worldLinear;
            // World = parent * rotation * scale, so undoing the parent and the rotation leaves the
            // scale on the diagonal. Off-diagonal terms are shear, which a scale per axis cannot
            // hold, and are dropped.
            for (int i = 0; i < 3; ++i) localScale_[i] = unturned[i][i];
        } else {  // a parent scaled to nothing: divide by the parts that are not zero
            const glm::vec3 ps = parent->lossyScale();
            for (int i = 0; i < 3; ++i) localScale_[i] = ps[i] != 0.f ? worldScale[i] / ps[i] : worldScale[i];
        }
        setPosition(worldPos);
    }
    gameObject().scene().RefreshActiveState(gameObject());
}

int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : gameObject().scene().RootTransforms();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        gameObject().scene().SetRootIndex(&gameObject(), index);
        return;
    }
    auto& list = parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // The index counts positions after this transform has been taken out, so the largest valid
    // value is the list size, which appends.
    const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void Transform::SetAsLastSibling() {
    // Far beyond any real child count; under a parent, the clamp turns it into the end of the
    // list.
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

Transform* Transform::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->gameObject().name() != head) continue;
        if (slash == std::string_view::npos) return child;
        // Names need not be unique: if this child lacks the rest of the path, the next sibling of
        // the same name is tried.
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

}  // namespace easel
