/*
 * Creates placed nodes, mesh components and flat-coloured materials for scene code, handing each
 * back so that the caller can go on setting it up.
 */
#include "game/scene/SceneParts.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace Corvane::SceneParts {

easel::SceneObject* Node(const char* name, easel::Transform* parent, glm::vec3 position, glm::vec3 euler) {
    easel::SceneObject* o = easel::CreateObject(name, parent);
    o->transform().setLocalPosition(position);
    o->transform().setLocalEulerAngles(euler);
    return o;
}

easel::MeshRenderer* AddMesh(easel::SceneObject* o, std::shared_ptr<easel::Mesh> mesh,
                             std::shared_ptr<easel::Material> material) {
    o->AddComponent<easel::MeshFilter>()->setMesh(std::move(mesh));
    auto* r = o->AddComponent<easel::MeshRenderer>();
    r->setSharedMaterial(std::move(material));
    return r;
}

std::shared_ptr<easel::Material> ColorMaterial(const easel::Color& c) {
    auto m = std::make_shared<easel::Material>("Unlit/Color");
    m->setColor(c);
    // The choice between opaque and blended is made once, from the alpha given here: 1 leaves
    // _Surface at its default, while 0.99 already sets it to 1.
    if (c.a < 1.f) m->SetInt("_Surface", 1);
    return m;
}

}  // namespace Corvane::SceneParts
