#pragma once
// Packaged resources, addressed by path without extension ("LevelBundles/1113_v031_66").
//
// Files live under the asset roots: by default the source tree's assets/ and the build's generated assets;
// `--assets DIR` replaces the first. For each file the first root that has it wins. What a file is comes
// from its extension: a loader registered for the extension turns the bytes into an Asset (.txt → TextAsset,
// .json → JsonAsset built in; textures, sounds and fonts are registered by their modules). A file whose
// extension has no loader is not a resource. Registered templates (Templates::Register) are seen like files
// by Load<Template>, LoadAll<Template> and LoadAsync.
//
// Loaded assets are cached by path: two loads give the same object until the path is unloaded. A missing
// resource is nullptr with no log line (callers write their own); an invalid path (ResourcePath) also logs
// an error; a file that cannot be read or decoded logs an error naming it.
//
// The calls are static and act on the current instance: the innermost Resources alive (tests make one per
// test, with their own roots), else a process-wide one with the default roots. Main thread only.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Templates.h"
#include "engine/resources/Asset.h"
#include "engine/resources/ResourceRequest.h"

namespace easel {

class Resources {
public:
    // Makes an asset from a file's bytes; `path` is the resource path (no extension). Returns nullptr or
    // throws (the exception's text is logged) when the bytes are bad. Uses only its arguments, so it may run
    // away from the main thread once decoding moves to a worker.
    using Loader = std::function<std::shared_ptr<Asset>(const std::string& path, std::string bytes)>;

    // A fresh instance (empty cache, no pending requests) that is current until destroyed.
    Resources();
    explicit Resources(std::vector<std::filesystem::path> roots);
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    // {EASEL_ASSETS_DIR, EASEL_GENERATED_ASSETS_DIR}.
    static std::vector<std::filesystem::path> DefaultRoots();
    // Replaces the roots (searched in order) and empties the cache.
    static void SetRoots(std::vector<std::filesystem::path> roots);
    // What `--assets DIR` does: replaces the first root, keeps the others, empties the cache.
    static void SetAssetsRoot(std::filesystem::path dir);
    static const std::vector<std::filesystem::path>& roots();

    // Registers (or replaces) the loader for files ending ".<extension>" (given with or without the dot;
    // lowercase letters and digits). `typeName` is the type of the assets it makes, which Load<T> matches
    // with T::kTypeName. Loaders are process-wide: every instance sees them.
    static void RegisterLoader(std::string extension, std::string typeName, Loader loader);
    // Makes an asset from the file itself (`file` is the first root's file of the resource), for assets that
    // map their file rather than hold its bytes (fonts). Same rules as Loader otherwise.
    using FileLoader =
        std::function<std::shared_ptr<Asset>(const std::string& path, const std::filesystem::path& file)>;
    // Registers (or replaces) a loader that is given the file instead of its bytes.
    static void RegisterFileLoader(std::string extension, std::string typeName, FileLoader loader);
    static void UnregisterLoader(std::string_view extension);
    // The type name registered for an extension, or empty when it has no loader.
    static std::string TypeNameOfExtension(std::string_view extension);

    // The resource of type T at `path`, or nullptr. T is Template (a registered template), Asset (a file of
    // any type; with a name clash between extensions, the alphabetically first extension wins) or an asset
    // type with a kTypeName.
    template <class T>
    static std::shared_ptr<const T> Load(std::string_view path);

    // Every resource of type T directly inside `folder` ("" is the top of the roots), in natural name order
    // ("2_x" before "10_x"). Across roots the first root wins per file; for Template, the registered
    // templates of the folder.
    template <class T>
    static std::vector<std::shared_ptr<const T>> LoadAll(std::string_view folder);

    // Starts a load of whatever is at `path`: a registered template first (a template stands for the scene
    // object made from the files beside it, as a level template from its record), else a file of any type.
    static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path);
    // The same, looking only for a resource of type T.
    template <class T>
    static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path);

    // Completes the requests made before this call. The frame loop calls it once per frame. Requests still
    // pending when their instance ends are never done.
    static void Update();
    static std::size_t pendingRequestCount();

    // Drops the cached assets of `path` (every extension); holders keep their objects, later loads read the
    // file again. Returns whether anything was cached.
    static bool Unload(std::string_view path);
    // Drops the cache entry that holds this very object, if any.
    static bool UnloadAsset(const std::shared_ptr<const Asset>& asset);
    // Drops every cached asset that nothing outside the cache holds; returns how many.
    static std::size_t UnloadUnusedAssets();
    static std::size_t cachedCount();

private:
    struct State;
    struct DefaultTag {};
    explicit Resources(DefaultTag);

    static Resources& current();

    template <class T>
    static constexpr std::string_view TypeFilter() {
        if constexpr (std::is_same_v<T, Asset>) {
            return {};
        } else {
            static_assert(
                requires { T::kTypeName; }, "an asset type declares static constexpr kTypeName");
            return T::kTypeName;
        }
    }
    // `typeName` empty means any type.
    static std::shared_ptr<const Asset> LoadAsset(std::string_view path, std::string_view typeName);
    static std::shared_ptr<const Template> LoadTemplate(std::string_view path);
    static std::vector<std::shared_ptr<const Asset>> LoadAllAssets(std::string_view folder,
                                                                   std::string_view typeName);
    static std::vector<std::shared_ptr<const Template>> LoadAllTemplates(std::string_view folder);
    static std::shared_ptr<ResourceRequest> StartRequest(std::string_view path, std::string_view typeName,
                                                         bool templates, bool files);
    static void ReportWrongType(const Asset& asset, std::string_view expected);

    template <class T>
    static std::shared_ptr<const T> Cast(const std::shared_ptr<const Asset>& asset) {
        if (!asset) return nullptr;
        auto typed = std::dynamic_pointer_cast<const T>(asset);
        if (!typed) ReportWrongType(*asset, TypeFilter<T>());
        return typed;
    }

    std::unique_ptr<State> state_;
    Resources* previous_ = nullptr;
    bool scoped_ = true;
};

template <class T>
std::shared_ptr<const T> Resources::Load(std::string_view path) {
    if constexpr (std::is_same_v<T, Template>) {
        return LoadTemplate(path);
    } else {
        static_assert(std::is_base_of_v<Asset, T>, "Load<T>: T is Template or an Asset type");
        return Cast<T>(LoadAsset(path, TypeFilter<T>()));
    }
}

template <class T>
std::vector<std::shared_ptr<const T>> Resources::LoadAll(std::string_view folder) {
    if constexpr (std::is_same_v<T, Template>) {
        return LoadAllTemplates(folder);
    } else {
        static_assert(std::is_base_of_v<Asset, T>, "LoadAll<T>: T is Template or an Asset type");
        std::vector<std::shared_ptr<const T>> out;
        for (const auto& asset : LoadAllAssets(folder, TypeFilter<T>()))
            if (auto typed = Cast<T>(asset)) out.push_back(std::move(typed));
        return out;
    }
}

template <class T>
std::shared_ptr<ResourceRequest> Resources::LoadAsync(std::string_view path) {
    if constexpr (std::is_same_v<T, Template>) {
        return StartRequest(path, {}, true, false);
    } else {
        static_assert(std::is_base_of_v<Asset, T>, "LoadAsync<T>: T is Template or an Asset type");
        return StartRequest(path, TypeFilter<T>(), false, true);
    }
}

}  // namespace easel
