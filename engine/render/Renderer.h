#pragma once
// Renderer: draws its object with one or more materials. `sharedMaterial` is the material as assigned (often
// shared by many renderers); `material()` is this renderer's own instance, copied from the shared one on
// first use, so a change through it affects this renderer only.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace easel {

class Camera;
class DrawList;

class Renderer : public Component {
public:
    // Adds what this renderer draws to a camera's list. The renderer module calls it for visible renderers
    // whose object's layer the camera draws; particle systems and text meshes override it too.
    virtual void AddDraws(const Camera& camera, DrawList& list);

    std::shared_ptr<Material> sharedMaterial() const;
    void setSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    // The renderer's own instance of its first material (created on first use; never null).
    Material& material();
    // Own instances of every material (instantiated on first use).
    const std::vector<std::shared_ptr<Material>>& materials();

    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }

    // Drawn this frame: enabled, object active and not destroyed.
    bool isVisible() const { return isActiveAndEnabled(); }

private:
    void Instantiate(std::size_t index);

    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> instanced_;
    int sortingOrder_ = 0;
};

// Draws the mesh of the MeshFilter on its object: submesh i with material i. Nothing is listed for a camera
// when the mesh cannot reach its view: its bounds wholly off one side of the view volume, or its object
// scaled to nothing.
class MeshRenderer : public Renderer {
public:
    void AddDraws(const Camera& camera, DrawList& list) override;
};

// Draws a sprite tinted with a colour: a quad of the sprite's size in world units (pixels / pixelsPerUnit)
// centred on the object, its rect given in texture pixels from the bottom left. Without a material it uses
// "Sprites/Default".
class SpriteRenderer : public Renderer {
public:
    void AddDraws(const Camera& camera, DrawList& list) override;
    Color color() const { return color_; }
    void setColor(const Color& c) { color_ = c; }
    const Sprite& sprite() const { return sprite_; }
    void setSprite(Sprite s) { sprite_ = std::move(s); }
    bool flipX = false, flipY = false;

private:
    Color color_ = Color::white();
    Sprite sprite_;
};

}  // namespace easel
