#pragma once
// SceneParts: the steps every scene template repeats — a placed child node, a mesh with its material, a
// flat-coloured material.
#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Color.h"

namespace easel {
class Material;
class Mesh;
class MeshRenderer;
class SceneObject;
class Transform;
}  // namespace easel

namespace Corvane::SceneParts {

// A new object under `parent` (the scene root when null) at a local position and Euler rotation.
easel::SceneObject* Node(const char* name, easel::Transform* parent, glm::vec3 position = glm::vec3(0.f),
                         glm::vec3 euler = glm::vec3(0.f));
// A mesh filter and a mesh renderer drawing `mesh` with the shared `material`.
easel::MeshRenderer* AddMesh(easel::SceneObject* o, std::shared_ptr<easel::Mesh> mesh,
                             std::shared_ptr<easel::Material> material);
// "Unlit/Color" in `c`; a translucent colour draws as a blended surface.
std::shared_ptr<easel::Material> ColorMaterial(const easel::Color& c);

}  // namespace Corvane::SceneParts
