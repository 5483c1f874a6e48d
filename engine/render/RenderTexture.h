#pragma once
// RenderTexture: a texture a camera renders into. It carries its size; the renderer attaches the GPU target
// (colour and depth) and fills the pixels, which stay until a camera renders into it again. Materials may
// sample it like any texture. Its CPU pixels() stay empty: read it back through the renderer.
#include <string>

#include "engine/render/Texture.h"

namespace easel {

class RenderTexture : public Texture {
public:
    // A size below one pixel is logged and raised to one.
    RenderTexture(int width, int height, std::string name = "RenderTexture");
};

}  // namespace easel
