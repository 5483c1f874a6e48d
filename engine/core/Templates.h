#pragma once
// Templates: scene-object trees built in code and addressed by resource path ("Prefabs/BossStageOverRay").
// A builder creates the tree (at the scene root) and sets the references and tunables an editor would;
// Instantiate runs it and then delivers Awake / OnEnable to the whole new tree.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace easel {

class SceneObject;
class Transform;

class Template {
public:
    using Builder = std::function<SceneObject*()>;
    Template(std::string path, Builder builder);

    const std::string& path() const { return path_; }
    // The last segment of the path, as a template's name.
    const std::string& name() const { return name_; }
    const Builder& builder() const { return builder_; }

private:
    std::string path_;
    std::string name_;
    Builder builder_;
};

class Templates {
public:
    // Registers (or replaces) the template at `path`.
    static void Register(std::string path, Template::Builder builder);
    static std::shared_ptr<const Template> Find(std::string_view path);
    // Paths of the templates directly inside `folder` ("Skins" → "Skins/0_Tshirt", …), unordered.
    static std::vector<std::string> PathsIn(std::string_view folder);
    static void Clear();
};

// Builds a fresh copy of the template. With a parent, the new root becomes its child: worldPositionStays
// keeps the template's values as world values, otherwise as local values. Returns the new root (or nullptr
// with an error log when the builder fails).
SceneObject* Instantiate(const Template& t, Transform* parent = nullptr, bool worldPositionStays = false);

}  // namespace easel
