#pragma once
// A 2-D image: its pixels (RGBA8, bottom row first) and size. The GPU side is added by the renderer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace easel {

class Texture {
public:
    Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba = {})
        : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(rgba)) {}
    virtual ~Texture() = default;

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

private:
    std::string name_;
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

// A region of a texture drawn as a 2-D image.
struct Sprite {
    std::shared_ptr<const Texture> texture;
    glm::vec4 rect{0, 0, 0, 0};  // x, y, width, height in texture pixels
    float pixelsPerUnit = 100.f;
    std::string name;
};

}  // namespace easel
