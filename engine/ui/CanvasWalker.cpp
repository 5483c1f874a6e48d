#include "engine/ui/CanvasWalker.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace easel {
namespace {

// One object and its subtree. Runs every frame for every pass and every pointer: one pass over each
// object's components, and no allocation once the storage has grown to the scene.
void Visit(SceneObject& o, Canvas* root, Canvas* nearest, CanvasGroupState group, int& depth,
           std::vector<CanvasItem>& out) {
    if (!o.activeInHierarchy() || o.destroyed()) return;
    Canvas* canvas = nullptr;
    const CanvasGroup* canvasGroup = nullptr;
    const Outline* outline = nullptr;
    const std::size_t first = out.size();
    for (const auto& c : o.components()) {
        if (c->destroyed()) continue;  // a component destroyed on its own is gone at once
        Component* component = c.get();
        if (auto* graphic = dynamic_cast<Graphic*>(component)) {
            if (graphic->enabled()) {
                CanvasItem item;  // the rest is known once the object's canvas and group are
                item.graphic = graphic;
                out.push_back(item);
            }
        } else if (auto* cv = canvas ? nullptr : dynamic_cast<Canvas*>(component)) {
            canvas = cv;
        } else if (auto* g = canvasGroup ? nullptr : dynamic_cast<const CanvasGroup*>(component)) {
            canvasGroup = g;
        } else if (auto* ol = outline ? nullptr : dynamic_cast<const Outline*>(component)) {
            outline = ol;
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
    for (Transform* child : o.transform().children())
        Visit(child->gameObject(), root, nearest, group, depth, out);
}

}  // namespace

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
        Visit(t->gameObject(), nullptr, nullptr, {}, depth, items_);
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
