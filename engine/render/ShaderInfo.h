#pragma once
// ShaderInfo: a shader's GLSL ES 3.00 sources and what its header comments declare, read without a GPU so
// draw lists can be built (and tested) anywhere. Header lines, in either source, look like:
//   // @queue transparent          (or opaque, or a number)
//   // @blend alpha                (off | alpha | premultiplied | additive)
//   // @zwrite off   // @ztest off (on | off)
//   // @cull off                   (off | front | back)
//   // @default PaintColor 1 1 1 1 (values for a uniform the material does not set)
//   // @default MaskTexture white  (white | black | clear | normal, for samplers)
// GLSL ES 3.00 has no uniform initialisers, hence the defaults here.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/RenderState.h"

namespace easel {

enum class DefaultTexture { White, Black, Clear, Normal };

class ShaderInfo {
public:
    // Problems in the header lines are logged with the shader's name; the rest of the header still counts.
    ShaderInfo(std::string name, std::string vertexSource, std::string fragmentSource);

    const std::string& name() const { return name_; }
    const std::string& vertexSource() const { return vertex_; }
    const std::string& fragmentSource() const { return fragment_; }
    const RenderState& state() const { return state_; }
    // Unique per ShaderInfo made in this process, in creation order (a stable sort and cache key).
    std::uint64_t serial() const { return serial_; }

    // Numbers declared for a uniform (empty when none).
    const std::vector<float>& DefaultValues(std::string_view uniform) const;
    // The texture bound to a sampler the material leaves empty (white unless declared).
    DefaultTexture DefaultTextureOf(std::string_view uniform) const;

private:
    void ParseHeader(std::string_view source);
    void ParseLine(std::string_view key, std::string_view rest);

    std::string name_, vertex_, fragment_;
    RenderState state_;
    std::uint64_t serial_ = 0;
    std::map<std::string, std::vector<float>, std::less<>> defaults_;
    std::map<std::string, DefaultTexture, std::less<>> textures_;
};

}  // namespace easel
