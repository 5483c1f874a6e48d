/*
 * Maps resource paths to builder functions and runs a builder to add a new tree to the current
 * scene. Templates are immutable and shared, so a pointer returned by Find outlives the
 * replacement or clearing of its entry. Instantiate brackets the builder with BeginBuild and
 * EndBuild, and the failure path closes the bracket too.
 */
#include "engine/core/Templates.h"

#include <exception>
#include <map>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"

namespace easel {
namespace {

// std::less<> lets Find look up a string_view without building a std::string.
std::map<std::string, std::shared_ptr<const Template>, std::less<>>& Registry() {
    static std::map<std::string, std::shared_ptr<const Template>, std::less<>> registry;
    return registry;
}

}  // namespace

Template::Template(std::string path, Builder builder) : path_(std::move(path)), builder_(std::move(builder)) {
    const auto slash = path_.rfind('/');
    name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

void Templates::Register(std::string path, Template::Builder builder) {
    // The path is copied here because the next line moves it into the key.
    auto t = std::make_shared<const Template>(path, std::move(builder));
    Registry()[std::move(path)] = std::move(t);
}

std::shared_ptr<const Template> Templates::Find(std::string_view path) {
    auto it = Registry().find(path);
    return it == Registry().end() ? nullptr : it->second;
}

std::vector<std::string> Templates::PathsIn(std::string_view folder) {
    std::vector<std::string> out;
    std::string prefix(folder);
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    for (const auto& [path, t] : Registry()) {
        // "Skins" becomes the prefix "Skins/", so "SkinsOld/a" does not match. An empty folder
        // lists the paths without a slash.
        if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) continue;
        if (path.find('/', prefix.size()) != std::string::npos) continue;  // deeper folders are not listed
        out.push_back(path);
    }
    return out;
}

void Templates::Clear() {
    Registry().clear();
}

SceneObject* Instantiate(const Template& t, Transform* parent, bool worldPositionStays) {
    Scene& scene = Scene::current();
    scene.BeginBuild();
    SceneObject* root = nullptr;
    try {
        root = t.builder() ? t.builder()() : nullptr;
    } catch (const std::exception& e) {
        Debug::LogException(e);
        root = nullptr;
    }
    if (!root) {
        scene.EndBuild(nullptr);
        Debug::LogError(fmt::format("Instantiate: template '{}' built nothing", t.path()));
        return nullptr;
    }
    // Parenting comes before EndBuild, so the tree is already in place when Awake and OnEnable are
    // delivered.
    if (parent) root->transform().SetParent(parent, worldPositionStays);
    scene.EndBuild(root);
    return root;
}

}  // namespace easel
