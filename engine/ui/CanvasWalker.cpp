#include "engine/ui/CanvasWalker.h"

#include <algorithm>
#include <cstdint>
#include <typeinfo>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace easel {
namespace {

// What a component can be to the walk. Its dynamic type decides, so the casts run once per type (see
// KindCache) rather than once per component and walk.
enum Kind : std::uint8_t { kGraphic = 1, kCanvas = 2, kCanvasGroup = 4, kOutline = 8 };

std::uint8_t KindOf(Component& c) {
    std::uint8_t kind = 0;
    if (dynamic_cast<Graphic*>(&c)) kind |= kGraphic;
    if (dynamic_cast<Canvas*>(&c)) kind |= kCanvas;
    if (dynamic_cast<CanvasGroup*>(&c)) kind |= kCanvasGroup;
    if (dynamic_cast<Outline*>(&c)) kind |= kOutline;
    return kind;
}

}  // namespace

// Direct-mapped on the address of the component's type_info: a slot holds the last type that hashed there,
// and a type met again in another slot's place is simply cast again.
std::uint8_t CanvasWalker::KindCache::Of(Component& c) {
    const std::type_info* type = &typeid(c);
    const auto bits = reinterpret_cast<std::uintptr_t>(type);
    static_assert(std::tuple_size_v<decltype(slots)> == 128, "the hash below picks one of 128 slots");
    Slot& slot = slots[static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 57)];
    if (slot.type != type) slot = {type, KindOf(c)};
    return slot.kind;
}

// One object and its subtree. Runs every frame for every pass and every pointer: one pass over each
// object's components, and no allocation once the storage has grown to the scene.
void CanvasWalker::Visit(SceneObject& o, Canvas* root, Canvas* nearest, CanvasGroupState group, int& depth) {
    if (!o.activeInHierarchy() || o.destroyed()) return;
    std::vector<CanvasItem>& out = items_;
    Canvas* canvas = nullptr;
    const CanvasGroup* canvasGroup = nullptr;
    const Outline* outline = nullptr;
    const std::size_t first = out.size();
    for (const auto& c : o.components()) {
        if (c->destroyed()) continue;  // a component destroyed on its own is gone at once
        Component* component = c.get();
        const std::uint8_t kind = kinds_.Of(*component);
        if (kind == 0) continue;
        if (kind & kGraphic) {
            auto* graphic = static_cast<Graphic*>(component);
            if (graphic->enabled()) {
                CanvasItem item;  // the rest is known once the object's canvas and group are
                item.graphic = graphic;
                out.push_back(item);
            }
        } else if (!canvas && (kind & kCanvas)) {
            canvas = static_cast<Canvas*>(component);
        } else if (!canvasGroup && (kind & kCanvasGroup)) {
            canvasGroup = static_cast<const CanvasGroup*>(component);
        } else if (!outline && (kind & kOutline)) {
            outline = static_cast<const Outline*>(component);
        }
    }
    ++depth;
    if (canvas) {
        nearest = canvas;
        if (!root) root = canvas;
    }
    if (canvasGroup) group = group.Under(*canvasGroup);
    if (nearest && nearest->enabled()) {
        for (std::size_t i = first; i < out.size(); ++i)
            out[i] = {out[i].graphic, root, nearest, group, outline, depth};
    } else {
        out.resize(first);
    }
    for (Transform* child : o.transform().children()) Visit(child->gameObject(), root, nearest, group, depth);
}

CanvasGroupState CanvasGroupState::Under(const CanvasGroup& g) const {
    if (!g.enabled()) return *this;
    const CanvasGroupState above = g.ignoreParentGroups ? CanvasGroupState{} : *this;
    return {above.alpha * g.alpha(), above.interactable && g.interactable,
            above.blocksRaycasts && g.blocksRaycasts};
}

CanvasGroupState CanvasGroupState::At(const Transform& t) {
    const CanvasGroupState above = t.parent() ? At(*t.parent()) : CanvasGroupState{};
    const CanvasGroup* g = t.gameObject().GetComponent<CanvasGroup>();
    return g ? above.Under(*g) : above;
}

const std::vector<CanvasItem>& CanvasWalker::Walk() {
    items_.clear();
    if (!Scene::exists()) return items_;
    int depth = 0;
    for (Transform* t : Scene::current().RootTransforms())
        Visit(t->gameObject(), nullptr, nullptr, {}, depth);
    std::stable_sort(items_.begin(), items_.end(), [](const CanvasItem& a, const CanvasItem& b) {
        return a.root->sortingOrder() < b.root->sortingOrder();
    });
    return items_;
}

Canvas* CanvasWalker::RootCanvas(const Component& c) {
    Canvas* root = nullptr;
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (Canvas* canvas = t->gameObject().GetComponent<Canvas>()) root = canvas;
    return root;
}

bool CanvasWalker::SeenBy(const Canvas& root, const Camera& camera) {
    switch (root.renderMode) {
        case Canvas::RenderMode::ScreenSpaceOverlay:
            return false;
        case Canvas::RenderMode::ScreenSpaceCamera:
            return root.worldCamera.get() == &camera;
        case Canvas::RenderMode::WorldSpace:
            return camera.RendersLayer(root.gameObject().layer());
    }
    return false;
}

bool CanvasWalker::PointerCamera(const Canvas& root, const Camera*& camera) {
    switch (root.renderMode) {
        case Canvas::RenderMode::ScreenSpaceOverlay:
            camera = nullptr;
            return true;
        case Canvas::RenderMode::ScreenSpaceCamera:
            camera = root.worldCamera.get();  // none: drawn as an overlay
            return true;
        case Canvas::RenderMode::WorldSpace:
            camera = root.worldCamera ? root.worldCamera.get() : Camera::main();
            return camera != nullptr;
    }
    return false;
}

}  // namespace easel
