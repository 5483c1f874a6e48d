#pragma once
// RenderTexture: a texture a camera renders into. It only carries its size here; the renderer attaches the
// GPU target and fills the pixels.
#include <string>

#include "engine/render/Texture.h"

namespace easel {

class RenderTexture : public Texture {
public:
    // A size below one pixel is logged and raised to one.
    RenderTexture(int width, int height, std::string name = "RenderTexture");
};

}  // namespace easel
