/*
 * Creates a GPU-only texture whose sides are each at least one pixel.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Debug.h"

namespace easel {

RenderTexture::RenderTexture(int width, int height, std::string name)
    : Texture(GpuOnly{}, std::move(name), std::max(width, 1), std::max(height, 1)) {
    // Tests the requested size, since the base already holds the raised one: 0x5 is reported as
    // made 1x5.
    if (width < 1 || height < 1)
        Debug::LogError(fmt::format("RenderTexture '{}': invalid size {}x{}; made {}x{}", this->name(), width,
                                    height, this->width(), this->height()));
}

}  // namespace easel
