#pragma once
// CanvasWalker: the one walk over the canvas trees. What the UIRenderer draws and what the EventSystem hits
// both come from it, so the player can never see one thing and tap another.
//
// The walk goes depth-first through the scene from its roots (children after their parent, in sibling
// order) and skips inactive and destroyed objects and destroyed components. Every enabled Graphic whose
// nearest Canvas is enabled becomes one item, carrying its root canvas (the outermost one: it gives the
// sorting order, the render mode and the scale of its whole tree; nested canvases follow it), the state of
// the CanvasGroups above it, and its object's place in the walk. Items come in draw order, bottom first:
// root canvases by sorting order (lower first; equal orders keep their place in the scene), then in walk
// order. The event system reads them from the end (topmost first) and keeps those that take raycasts.
//
// There is no clipping in the UI: every item is drawn and hit over its whole rect.
#include <array>
#include <cstdint>
#include <typeinfo>
#include <vector>

namespace easel {

class Camera;
class Canvas;
class CanvasGroup;
class Component;
class Graphic;
class Outline;
class SceneObject;
class Transform;

// What the enabled CanvasGroups on an object and its ancestors say. Each group combines with those above
// it (alpha multiplies, a false switch wins), unless it ignores parent groups: then it starts afresh.
struct CanvasGroupState {
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // The state below `group`, this being the state above it. A disabled group changes nothing.
    CanvasGroupState Under(const CanvasGroup& group) const;
    // The state at `t`: the groups on its object and its ancestors, combined from the top down.
    static CanvasGroupState At(const Transform& t);
};

struct CanvasItem {
    Graphic* graphic = nullptr;
    Canvas* root = nullptr;            // the outermost canvas above the graphic
    Canvas* canvas = nullptr;          // the nearest one (enabled, or the graphic would not be an item)
    CanvasGroupState group;            // the groups above the graphic, its own object's included
    const Outline* outline = nullptr;  // the first Outline on the graphic's object, if any
    int depth = 0;  // the object's place in the walk, counting every active object from 1; grows upwards
};

class CanvasWalker {
public:
    // The items of the current scene in draw order (none without a scene). The storage is kept from one
    // walk to the next; the items are valid until the next walk or a change to the scene.
    const std::vector<CanvasItem>& Walk();
    const std::vector<CanvasItem>& items() const { return items_; }

    // The outermost Canvas on `c`'s object and its ancestors, or nullptr.
    static Canvas* RootCanvas(const Component& c);
    // Whether `camera`'s pass draws the tree of this root canvas (camera and world-space canvases; overlay
    // canvases draw after every camera, see Canvas::drawsAsOverlay).
    static bool SeenBy(const Canvas& root, const Camera& camera);
    // The camera through which pointers see the tree of this root canvas: nullptr for an overlay (screen
    // pixels), its camera for a camera canvas, its camera or else the main one for a world-space canvas.
    // False when a world-space canvas has neither: then nothing of it can be hit.
    static bool PointerCamera(const Canvas& root, const Camera*& camera);

private:
    // What each component type is to the walk (graphic, canvas, group, outline), cast once per type.
    struct KindCache {
        struct Slot {
            const std::type_info* type = nullptr;
            std::uint8_t kind = 0;
        };
        std::array<Slot, 128> slots{};
        std::uint8_t Of(Component& c);
    };

    void Visit(SceneObject& o, Canvas* root, Canvas* nearest, CanvasGroupState group, int& depth);

    std::vector<CanvasItem> items_;
    KindCache kinds_;
};

}  // namespace easel
