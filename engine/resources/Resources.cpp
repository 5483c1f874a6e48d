// Index of this file:
// [SECTION] Loader registry
// [SECTION] Reading files
// [SECTION] Decoding and state
// [SECTION] Instances, roots and loaders
// [SECTION] Loading
// [SECTION] Async loading
// [SECTION] Unloading

#include "engine/resources/Resources.h"

#include <algorithm>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/Result.h"
#include "engine/resources/JsonAsset.h"
#include "engine/resources/NaturalOrder.h"
#include "engine/resources/ResourcePath.h"
#include "engine/resources/TextAsset.h"
#include "engine/storage/Files.h"

#ifndef EASEL_ASSETS_DIR
#define EASEL_ASSETS_DIR "assets"
#endif
#ifndef EASEL_GENERATED_ASSETS_DIR
#define EASEL_GENERATED_ASSETS_DIR "generated-assets"
#endif

namespace easel {

namespace fs = std::filesystem;

namespace {

// [SECTION] Loader registry

struct LoaderEntry {
    std::string extension;  // without the dot
    std::string typeName;
    Resources::Loader load;
    Resources::FileLoader loadFile;  // instead of `load`: given the file, not its bytes
};

// Process-wide, so that modules register their types once at start-up and every instance (tests make their
// own) sees them. Locked because decoding may later run on a worker thread.
class LoaderRegistry {
public:
    static LoaderRegistry& Get() {
        static LoaderRegistry registry;
        return registry;
    }

    void Set(LoaderEntry entry) {
        std::lock_guard lock(mutex_);
        std::string key = entry.extension;
        loaders_[std::move(key)] = std::move(entry);
    }
    void Remove(std::string_view extension) {
        std::lock_guard lock(mutex_);
        if (auto it = loaders_.find(extension); it != loaders_.end()) loaders_.erase(it);
    }
    std::optional<LoaderEntry> Find(std::string_view extension) const {
        std::lock_guard lock(mutex_);
        auto it = loaders_.find(extension);
        return it == loaders_.end() ? std::nullopt : std::optional<LoaderEntry>(it->second);
    }
    // The loaders making `typeName` (all of them when empty), in extension order.
    std::vector<LoaderEntry> Matching(std::string_view typeName) const {
        std::lock_guard lock(mutex_);
        std::vector<LoaderEntry> out;
        for (const auto& [extension, entry] : loaders_)
            if (typeName.empty() || entry.typeName == typeName) out.push_back(entry);
        return out;
    }

private:
    LoaderRegistry() {
        loaders_["json"] = {"json",
                            std::string(JsonAsset::kTypeName),
                            [](const std::string& path, std::string bytes) -> std::shared_ptr<Asset> {
                                return JsonAsset::Parse(path, bytes);
                            },
                            {}};
        loaders_["txt"] = {"txt",
                           std::string(TextAsset::kTypeName),
                           [](const std::string& path, std::string bytes) -> std::shared_ptr<Asset> {
                               auto asset = std::make_shared<TextAsset>(path, std::move(bytes));
                               if (asset->hadInvalidUtf8())
                                   Debug::LogWarningf("Resources: {} is not valid UTF-8; bad bytes replaced",
                                                      ResourcePath::Quote(path + ".txt"));
                               return asset;
                           },
                           {}};
    }

    mutable std::mutex mutex_;
    std::map<std::string, LoaderEntry, std::less<>> loaders_;
};

// [SECTION] Reading files

// Extensions are kept as lowercase letters and digits without the dot; empty when the text is not one.
std::string NormalizeExtension(std::string_view extension) {
    if (extension.starts_with('.')) extension.remove_prefix(1);
    std::string out;
    for (const char c : extension) {
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (!((lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9'))) return {};
        out += lower;
    }
    return out;
}

// A file's bytes: NotFound when no file is there, Io when it is there but cannot be read. A folder with a
// resource's name is not that resource (so the next root is tried).
Result<std::string> ReadFile(const fs::path& file) {
    std::error_code ec;
    if (fs::is_directory(file, ec)) return Error::NotFound(file.string());
    return Files::ReadAll(file);
}

// The bytes of `relative` from the first root that has it.
Result<std::string> ReadFromRoots(const std::vector<fs::path>& roots, const std::string& relative) {
    for (const fs::path& root : roots) {
        Result<std::string> bytes = ReadFile(root / fs::path(relative));
        if (bytes || !bytes.error().notFound()) return bytes;
    }
    return Error::NotFound(relative);
}

// Runs a loader on `file`: what it makes, or nullptr with the reason logged (nothing made, or what it threw).
template <class Make>
std::shared_ptr<const Asset> RunLoader(const std::string& file, const std::string& typeName, Make&& make) {
    try {
        std::shared_ptr<const Asset> asset = make();
        if (!asset)
            Debug::LogErrorf("Resources: cannot load {}: the {} loader made nothing",
                             ResourcePath::Quote(file), typeName);
        return asset;
    } catch (const std::exception& e) {
        Debug::LogErrorf("Resources: cannot load {}: {}", ResourcePath::Quote(file), e.what());
    } catch (...) {
        Debug::LogErrorf("Resources: cannot load {}: unknown error", ResourcePath::Quote(file));
    }
    return nullptr;
}

// Reading and decoding touch nothing but their arguments (and the log): the part of a load that can move
// to a worker thread. A failure has been logged when this returns nullptr with found = true.
std::shared_ptr<const Asset> ReadAndDecode(const std::vector<fs::path>& roots, const std::string& path,
                                           const LoaderEntry& loader, bool& found) {
    const std::string file = path + "." + loader.extension;
    if (loader.loadFile) {
        // The first root's regular file; the loader reads or maps it itself.
        std::error_code ec;
        for (const fs::path& root : roots) {
            const fs::path candidate = root / fs::path(file);
            if (!fs::is_regular_file(candidate, ec)) continue;
            found = true;
            return RunLoader(file, loader.typeName, [&] { return loader.loadFile(path, candidate); });
        }
        found = false;
        return nullptr;
    }
    Result<std::string> bytes = ReadFromRoots(roots, file);
    found = bytes || !bytes.error().notFound();
    if (!bytes) {
        if (found)
            Debug::LogErrorf("Resources: cannot read {}: {}", ResourcePath::Quote(file),
                             bytes.error().message);
        return nullptr;
    }
    return RunLoader(file, loader.typeName, [&] { return loader.load(path, std::move(bytes).value()); });
}

void LogInvalid(const Error& error) {
    Debug::LogErrorf("Resources: {}", error.message);
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    return folder.empty() ? std::string(name) : fmt::format("{}/{}", folder, name);
}

// Whether a loader may be registered: `normalized` (of `extension`), the type name and the loader are all
// given; logs the refusal otherwise.
bool CanRegister(std::string_view normalized, std::string_view extension, std::string_view typeName,
                 bool hasLoader) {
    if (!normalized.empty() && !typeName.empty() && hasLoader) return true;
    Debug::LogErrorf(
        "Resources: cannot register a loader for {} (type {}): extension, type name and loader must be given",
        ResourcePath::Quote(extension), ResourcePath::Quote(typeName));
    return false;
}

}  // namespace

// [SECTION] Decoding and state

namespace {

// What a worker made of an asynchronous request's file: the asset of the first extension whose file exists
// (null when it failed to decode or none exists), or, when that extension is cached already, nothing and
// `cached` set, since the cache belongs to the main thread.
struct Decoded {
    std::shared_ptr<const Asset> asset;
    std::string extension;
    bool cached = false;
};

// Runs on a worker: reads and decodes the first file of `path` among `loaders`, as State::Find would.
Decoded DecodeFirst(const std::vector<fs::path>& roots, const std::string& path,
                    const std::vector<LoaderEntry>& loaders,
                    const std::set<std::string, std::less<>>& cached) {
    for (const LoaderEntry& loader : loaders) {
        if (cached.contains(loader.extension)) return {nullptr, loader.extension, true};
        bool found = false;
        std::shared_ptr<const Asset> asset = ReadAndDecode(roots, path, loader, found);
        if (found) return {std::move(asset), loader.extension, false};
    }
    return {};
}

}  // namespace

struct Resources::State {
    struct Pending {
        std::shared_ptr<ResourceRequest> request;
        std::string typeName;  // empty: any type
        bool templates = false;
        bool files = false;
        bool valid = false;
        std::future<Decoded> decoding;  // the file's read and decode, started by LoadAsync
    };

    std::vector<fs::path> roots;
    // path → extension → asset.
    std::map<std::string, std::map<std::string, std::shared_ptr<const Asset>>, std::less<>> cache;
    std::vector<Pending> pending;

    // The cached or freshly loaded asset of `path` made by `loader`; `found` tells a missing file apart.
    std::shared_ptr<const Asset> LoadFile(const std::string& path, const LoaderEntry& loader, bool& found) {
        if (auto it = cache.find(path); it != cache.end()) {
            if (auto hit = it->second.find(loader.extension); hit != it->second.end()) {
                found = true;
                return hit->second;
            }
        }
        std::shared_ptr<const Asset> asset = ReadAndDecode(roots, path, loader, found);
        if (asset) cache[path][loader.extension] = asset;
        return asset;
    }

    // The first file of the path whose type matches, in extension order.
    std::shared_ptr<const Asset> Find(const std::string& path, std::string_view typeName) {
        for (const LoaderEntry& loader : LoaderRegistry::Get().Matching(typeName)) {
            bool found = false;
            std::shared_ptr<const Asset> asset = LoadFile(path, loader, found);
            if (found) return asset;
        }
        return nullptr;
    }
};

namespace {
Resources* g_current = nullptr;
}  // namespace

Resources::Resources() : Resources(DefaultRoots()) {}

// [SECTION] Instances, roots and loaders

Resources::Resources(std::vector<fs::path> roots) : state_(std::make_unique<State>()), previous_(g_current) {
    state_->roots = std::move(roots);
    g_current = this;
}

Resources::Resources(DefaultTag) : state_(std::make_unique<State>()), scoped_(false) {
    state_->roots = DefaultRoots();
}

Resources::~Resources() {
    if (scoped_) g_current = previous_;
}

Resources& Resources::current() {
    if (g_current) return *g_current;
    static Resources fallback{DefaultTag{}};
    return fallback;
}

std::vector<fs::path> Resources::DefaultRoots() {
    return {fs::path(EASEL_ASSETS_DIR), fs::path(EASEL_GENERATED_ASSETS_DIR)};
}

void Resources::SetRoots(std::vector<fs::path> roots) {
    State& s = *current().state_;
    s.roots = std::move(roots);
    s.cache.clear();
}

void Resources::SetAssetsRoot(fs::path dir) {
    State& s = *current().state_;
    if (s.roots.empty()) {
        s.roots.push_back(std::move(dir));
    } else {
        s.roots.front() = std::move(dir);
    }
    s.cache.clear();
}

const std::vector<fs::path>& Resources::roots() {
    return current().state_->roots;
}

void Resources::RegisterLoader(std::string extension, std::string typeName, Loader loader) {
    std::string normalized = NormalizeExtension(extension);
    if (!CanRegister(normalized, extension, typeName, static_cast<bool>(loader))) return;
    LoaderRegistry::Get().Set({std::move(normalized), std::move(typeName), std::move(loader), {}});
}

void Resources::RegisterFileLoader(std::string extension, std::string typeName, FileLoader loader) {
    std::string normalized = NormalizeExtension(extension);
    if (!CanRegister(normalized, extension, typeName, static_cast<bool>(loader))) return;
    LoaderRegistry::Get().Set({std::move(normalized), std::move(typeName), {}, std::move(loader)});
}

void Resources::UnregisterLoader(std::string_view extension) {
    LoaderRegistry::Get().Remove(NormalizeExtension(extension));
}

std::string Resources::TypeNameOfExtension(std::string_view extension) {
    const auto entry = LoaderRegistry::Get().Find(NormalizeExtension(extension));
    return entry ? entry->typeName : std::string();
}

// [SECTION] Loading

std::shared_ptr<const Asset> Resources::LoadAsset(std::string_view path, std::string_view typeName) {
    if (const MaybeError error = ResourcePath::Check(path)) {
        LogInvalid(*error);
        return nullptr;
    }
    return current().state_->Find(std::string(path), typeName);
}

std::shared_ptr<const Template> Resources::LoadTemplate(std::string_view path) {
    if (const MaybeError error = ResourcePath::Check(path)) {
        LogInvalid(*error);
        return nullptr;
    }
    return Templates::Find(path);
}

std::vector<std::shared_ptr<const Asset>> Resources::LoadAllAssets(std::string_view folder,
                                                                   std::string_view typeName) {
    if (const MaybeError error = ResourcePath::CheckFolder(folder)) {
        LogInvalid(*error);
        return {};
    }
    State& s = *current().state_;
    std::map<std::string, LoaderEntry, std::less<>> loaders;
    for (LoaderEntry& entry : LoaderRegistry::Get().Matching(typeName)) {
        std::string key = entry.extension;
        loaders.emplace(std::move(key), std::move(entry));
    }

    struct Entry {
        std::string name;
        const LoaderEntry* loader;
    };
    std::vector<Entry> entries;
    std::set<std::string, std::less<>> seen;  // "name.ext": the first root has it
    for (const fs::path& root : s.roots) {
        std::error_code ec;
        const fs::path dir = folder.empty() ? root : root / fs::path(std::string(folder));
        if (!fs::is_directory(dir, ec)) continue;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code fileError;
            if (!it->is_regular_file(fileError)) continue;
            std::string file = it->path().filename().string();
            const auto dot = file.rfind('.');
            if (dot == std::string::npos || dot == 0) continue;
            const auto loader = loaders.find(std::string_view(file).substr(dot + 1));
            if (loader == loaders.end()) continue;  // not a resource of this type
            if (seen.contains(file)) continue;
            std::string name = file.substr(0, dot);
            if (!ResourcePath::IsValid(JoinPath(folder, name))) {
                Debug::LogWarningf("Resources: skipping {}: its name is not a valid resource path",
                                   ResourcePath::Quote((dir / file).string()));
                continue;
            }
            seen.insert(std::move(file));
            entries.push_back({std::move(name), &loader->second});
        }
        if (ec)
            Debug::LogErrorf("Resources: cannot list {}: {}", ResourcePath::Quote(dir.string()),
                             ec.message());
    }

    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (const int c = NaturalCompare(a.name, b.name)) return c < 0;
        return a.loader->extension < b.loader->extension;
    });
    std::vector<std::shared_ptr<const Asset>> out;
    out.reserve(entries.size());
    for (const Entry& entry : entries) {
        bool found = false;
        if (auto asset = s.LoadFile(JoinPath(folder, entry.name), *entry.loader, found))
            out.push_back(std::move(asset));
    }
    return out;
}

std::vector<std::shared_ptr<const Template>> Resources::LoadAllTemplates(std::string_view folder) {
    if (const MaybeError error = ResourcePath::CheckFolder(folder)) {
        LogInvalid(*error);
        return {};
    }
    std::vector<std::shared_ptr<const Template>> out;
    for (const std::string& path : Templates::PathsIn(folder))
        if (auto t = Templates::Find(path)) out.push_back(std::move(t));
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        if (const int c = NaturalCompare(a->name(), b->name())) return c < 0;
        return a->path() < b->path();
    });
    return out;
}

// [SECTION] Async loading

namespace {
// Without threads a std::async that may start one waits for it for ever when it cannot: no launch::async.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr std::launch kDecodeLaunch = std::launch::deferred;
#else
constexpr std::launch kDecodeLaunch = std::launch::async;
#endif
}  // namespace

std::shared_ptr<ResourceRequest> Resources::LoadAsync(std::string_view path) {
    return StartRequest(path, {}, true, true);
}

std::shared_ptr<ResourceRequest> Resources::StartRequest(std::string_view path, std::string_view typeName,
                                                         bool templates, bool files) {
    const MaybeError error = ResourcePath::Check(path);
    if (error) LogInvalid(*error);
    auto request = std::make_shared<ResourceRequest>(std::string(path));
    State& s = *current().state_;
    State::Pending pending{request, std::string(typeName), templates, files, !error, {}};
    if (pending.valid && files) {
        // Reading and decoding start now, on a worker, with copies of all they need; Update publishes. The
        // web build has no threads: there the work runs in that Update instead.
        std::set<std::string, std::less<>> cached;
        if (auto it = s.cache.find(path); it != s.cache.end())
            for (const auto& [extension, asset] : it->second) cached.insert(extension);
        pending.decoding = std::async(kDecodeLaunch, DecodeFirst, s.roots, std::string(path),
                                      LoaderRegistry::Get().Matching(typeName), std::move(cached));
    }
    s.pending.push_back(std::move(pending));
    return request;
}

// Files were read and decoded on workers since LoadAsync; here, on the main thread, the results go into the
// cache and the requests (waiting for a worker that is not done yet, so that a request always completes at
// the first Update after it was made). An asset cached meanwhile by a Load wins, so a path keeps one object.
void Resources::Update() {
    State& s = *current().state_;
    std::vector<State::Pending> batch = std::exchange(s.pending, {});
    for (State::Pending& p : batch) {
        std::optional<Decoded> decoded;
        if (p.decoding.valid()) decoded = p.decoding.get();
        LoadedResource resource;
        if (p.valid && p.templates) {
            if (auto t = Templates::Find(p.request->path())) resource = std::move(t);
        }
        if (decoded && std::holds_alternative<std::monostate>(resource)) {
            std::shared_ptr<const Asset> asset;
            if (decoded->cached) {
                asset = s.Find(p.request->path(), p.typeName);
            } else if (decoded->asset) {
                auto& slot = s.cache[p.request->path()][decoded->extension];
                if (!slot) slot = std::move(decoded->asset);
                asset = slot;
            }
            if (asset) resource = std::move(asset);
        }
        p.request->Complete(std::move(resource));
    }
}

std::size_t Resources::pendingRequestCount() {
    return current().state_->pending.size();
}

// [SECTION] Unloading

bool Resources::Unload(std::string_view path) {
    State& s = *current().state_;
    const auto it = s.cache.find(path);
    if (it == s.cache.end()) return false;
    s.cache.erase(it);
    return true;
}

bool Resources::UnloadAsset(const std::shared_ptr<const Asset>& asset) {
    if (!asset) return false;
    State& s = *current().state_;
    for (auto it = s.cache.begin(); it != s.cache.end(); ++it) {
        auto& byExtension = it->second;
        for (auto e = byExtension.begin(); e != byExtension.end(); ++e) {
            if (e->second != asset) continue;
            byExtension.erase(e);
            if (byExtension.empty()) s.cache.erase(it);
            return true;
        }
    }
    return false;
}

std::size_t Resources::UnloadUnusedAssets() {
    State& s = *current().state_;
    std::size_t dropped = 0;
    for (auto it = s.cache.begin(); it != s.cache.end();) {
        dropped += std::erase_if(it->second, [](const auto& entry) { return entry.second.use_count() == 1; });
        it = it->second.empty() ? s.cache.erase(it) : std::next(it);
    }
    return dropped;
}

std::size_t Resources::cachedCount() {
    std::size_t count = 0;
    for (const auto& [path, byExtension] : current().state_->cache) count += byExtension.size();
    return count;
}

void Resources::ReportWrongType(const Asset& asset, std::string_view expected) {
    Debug::LogErrorf("Resources: {} is a {}, not a {}", ResourcePath::Quote(asset.path()), asset.typeName(),
                     expected);
}

}  // namespace easel
