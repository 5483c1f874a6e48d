#pragma once
// PoolingContainer<T>: a pool of scene objects made from one template, each carrying the component T (a
// Transform, a RectTransform or any other component). An element is free while its object is inactive and
// used while it is active; the pool grows on demand, never shrinks and never destroys its elements.
//
// It is a plain object embedded in a scene component, which configures it (the template and the container
// come from the scene, or from Setup).
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"

namespace Varnek::HyperCasual {

template <class T>
class PoolingContainer {
public:
    using TemplatePtr = std::shared_ptr<const easel::Template>;

    PoolingContainer() = default;
    virtual ~PoolingContainer() = default;
    PoolingContainer(const PoolingContainer&) = default;
    PoolingContainer& operator=(const PoolingContainer&) = default;

    // The template copied for every element ("template" is a C++ keyword, hence the trailing underscore).
    TemplatePtr template_;

    // A separate read-write property with its own storage; the pool itself does not use it.
    const TemplatePtr& Template() const { return templateProperty_; }
    void setTemplate(TemplatePtr value) { templateProperty_ = std::move(value); }

    void Setup(TemplatePtr templ, easel::Transform* container) {
        template_ = std::move(templ);
        _container = container;
    }

    // Generates until the pool holds at least `amount` elements (stops early if the template cannot be
    // instantiated, so a broken template cannot loop for ever).
    void Prepare(int amount) {
        while (static_cast<int>(_list.size()) < amount)
            if (!Generate()) return;
    }

    // A new inactive element under the container, named after the template with the count before it was
    // added ("Icon_0", "Icon_1" …), at local position zero with the template's local scale. Nullptr, with
    // an error line, when there is no template or its object lacks T.
    virtual T* Generate() {
        if (!template_) {
            easel::Debug::LogError("PoolingContainer: テンプレートが設定されていません");
            return nullptr;
        }
        // Built with local values under the container: the local scale is the template's own.
        easel::SceneObject* object = easel::Instantiate(*template_, _container.get(), false);
        if (!object) return nullptr;
        T* element = object->GetComponent<T>();
        if (!element) {
            easel::Debug::LogError(
                fmt::format("PoolingContainer: '{}' に要素のコンポーネントがありません", template_->path()));
            easel::DestroyImmediate(object);
            return nullptr;
        }
        object->SetActive(false);
        object->setName(template_->name() + "_" + std::to_string(_list.size()));
        object->transform().setLocalPosition(glm::vec3(0.f));
        _list.emplace_back(element);
        return element;
    }

    // The first free element in list order, or a new one; activated.
    virtual T* Get() {
        T* element = Find(false);
        if (!element) element = Generate();
        if (element) element->gameObject().SetActive(true);
        return element;
    }

    // The first element whose active state is `flag`, or nullptr. Elements destroyed by someone else (a
    // scene load) are neither free nor used.
    T* Find(bool flag) const {
        for (const easel::Ref<T>& e : _list)
            if (e && e->gameObject().activeSelf() == flag) return e.get();
        return nullptr;
    }
    std::vector<T*> FindList(bool flag) const {
        std::vector<T*> out;
        for (const easel::Ref<T>& e : _list)
            if (e && e->gameObject().activeSelf() == flag) out.push_back(e.get());
        return out;
    }
    std::vector<T*> GetActives() const { return FindList(true); }

    // Whether `obj` is active; empty once it is destroyed.
    bool IsUsed(const easel::Ref<T>& obj) const { return obj && obj->gameObject().activeSelf(); }
    // Whether `obj` is one of this pool's elements and active. Only its address is compared with the live
    // elements, so a pointer to an object destroyed since (even freed) is safe to pass: it matches none.
    bool IsUsed(const T* obj) const {
        if (!obj) return false;
        for (const easel::Ref<T>& e : _list)
            if (e.get() == obj) return e->gameObject().activeSelf();
        return false;
    }

    // Frees every element: back under the container (keeping its world placement), then inactive.
    virtual void CollectAll() {
        for (const easel::Ref<T>& e : _list) {
            if (!e) continue;
            e->gameObject().transform().SetParent(_container.get(), true);
            e->gameObject().SetActive(false);
        }
    }

    const std::vector<easel::Ref<T>>& list() const { return _list; }

    // Parent of all elements.
    easel::Ref<easel::Transform> _container;

private:
    TemplatePtr templateProperty_;
    std::vector<easel::Ref<T>> _list;  // every element ever made, in creation order
};

}  // namespace Varnek::HyperCasual
