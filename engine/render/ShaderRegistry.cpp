/*
 * Resolves shader names to sources and keeps the results. Get tries the fallback's own name, then
 * sources added in code, then the cache of file results, and only then calls Load to search the
 * disk. Load returns null after logging a failure, and Get caches that null too, so a bad name
 * costs one search and one log line until ReloadFiles. The fallback is built from the strings
 * below and needs no asset files.
 */
#include "engine/render/ShaderRegistry.h"

#include <filesystem>
#include <optional>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/resources/ResourcePath.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Files.h"

namespace easel {
namespace {

constexpr std::string_view kFallbackVertex = R"(#version 300 es
layout(location = 0) in vec3 a_Position;
uniform mat4 easel_ObjectToWorld;
uniform mat4 easel_MatrixVP;
void main() { gl_Position = easel_MatrixVP * (easel_ObjectToWorld * vec4(a_Position, 1.0)); }
)";

// The @cull line is live: ShaderInfo parses it like any other header, so the fallback shows from
// both sides.
constexpr std::string_view kFallbackFragment = R"(#version 300 es
// @cull off
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }
)";

std::optional<std::string> ReadText(const std::filesystem::path& file) {
    Result<std::string> text = Files::ReadAll(file);
    if (!text) return std::nullopt;
    return std::move(text).value();
}

}  // namespace

ShaderRegistry::ShaderRegistry()
    : fallback_(std::make_shared<ShaderInfo>(std::string(kFallbackName), std::string(kFallbackVertex),
                                             std::string(kFallbackFragment))) {}

void ShaderRegistry::AddSource(std::string name, std::string vertexSource, std::string fragmentSource) {
    auto info = std::make_shared<ShaderInfo>(name, std::move(vertexSource), std::move(fragmentSource));
    // Replacing an entry drops the registry's hold on the earlier ShaderInfo, so don't keep a
    // reference from Get across this call.
    added_.insert_or_assign(std::move(name), std::move(info));
}

std::shared_ptr<const ShaderInfo> ShaderRegistry::Load(std::string_view name) const {
    if (const MaybeError bad = ResourcePath::Check(name)) {
        Debug::LogErrorf("Shader {}: {}; drawing with the fallback", ResourcePath::Quote(name), bad->message);
        return nullptr;
    }
    for (const std::filesystem::path& root : Resources::roots()) {
        const std::filesystem::path base = root / "Shaders" / std::filesystem::path(std::string(name));
        // With an error code, a path that cannot be examined counts as not found instead of
        // throwing.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(base.string() + ".vert", ec)) continue;
        auto vertex = ReadText(base.string() + ".vert");
        auto fragment = ReadText(base.string() + ".frag");
        if (!vertex || !fragment) {
            Debug::LogErrorf("Shader '{}': cannot read {}.vert and .frag; drawing with the fallback", name,
                             base.string());
            return nullptr;
        }
        return std::make_shared<ShaderInfo>(std::string(name), std::move(*vertex), std::move(*fragment));
    }
    Debug::LogErrorf("Shader '{}' not found under Shaders/ of the asset roots; drawing with the fallback",
                     name);
    return nullptr;
}

const ShaderInfo& ShaderRegistry::Get(std::string_view name) {
    if (name == kFallbackName) return *fallback_;
    // Looked up before files_, so an added source also hides a cached miss of the same name.
    if (const auto it = added_.find(name); it != added_.end()) return *it->second;
    auto it = files_.find(name);
    if (it == files_.end()) it = files_.emplace(std::string(name), Load(name)).first;
    return it->second ? *it->second : *fallback_;
}

// This goes through Get, so asking about a new name may read files and log an error. The name test
// is needed because the fallback asked for by its own name counts as real.
bool ShaderRegistry::Has(std::string_view name) {
    return &Get(name) != fallback_.get() || name == kFallbackName;
}

// References that Get returned for file shaders may end here. Missing names are searched, and
// logged, again.
void ShaderRegistry::ReloadFiles() {
    files_.clear();
}

}  // namespace easel
