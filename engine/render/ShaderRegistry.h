#pragma once
// ShaderRegistry: shader sources by name. "Unlit/Color" is assets/Shaders/Unlit/Color.vert and .frag under
// the asset roots (first root that has both wins), unless code registered sources of that name. A missing
// or unreadable shader is logged once with its name and stands in as the fallback (flat magenta), so a bad
// material never stops a frame. CPU only: the GraphicsDevice compiles what it finds here.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/ShaderInfo.h"

namespace easel {

class ShaderRegistry {
public:
    static constexpr std::string_view kFallbackName = "Hidden/Fallback";

    ShaderRegistry();

    // Sources given in code; they replace any earlier entry (and file) of that name.
    void AddSource(std::string name, std::string vertexSource, std::string fragmentSource);
    // The shader of this name, or the fallback.
    const ShaderInfo& Get(std::string_view name);
    // Whether `name` resolved to real sources (false for the fallback stand-in).
    bool Has(std::string_view name);
    const ShaderInfo& fallback() const { return *fallback_; }
    // Forgets what was read from files (sources added in code stay).
    void ReloadFiles();

private:
    std::shared_ptr<const ShaderInfo> Load(std::string_view name) const;

    std::shared_ptr<const ShaderInfo> fallback_;
    std::map<std::string, std::shared_ptr<const ShaderInfo>, std::less<>> added_;
    // Null entries remember names already found missing (and logged).
    std::map<std::string, std::shared_ptr<const ShaderInfo>, std::less<>> files_;
};

}  // namespace easel
