/*
 * Builds pictures from formulas instead of assets. Each public maker turns its arguments into a
 * cache name and a function from pixel centre to Color, and Painted wraps the two into a Sprite
 * over a shared Texture. Outlined shapes are given as signed distances, which Coverage turns into
 * alpha, so edges come out smooth at the size asked for. The name is the sole cache key: whatever
 * changes the pixels has to be part of it, or a later caller gets the earlier picture. The paint
 * functions capture by value because they can run after the maker has returned.
 */
#include "services/ads/HouseAdArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace pellimor::services {

using easel::Color;
using easel::Sprite;
using easel::Texture;

namespace {

constexpr std::array<Color, HouseAdArt::kPaintColors> kPaint{{
    {1.00f, 0.42f, 0.51f},  // coral
    {1.00f, 0.80f, 0.36f},  // sunflower
    {0.30f, 0.80f, 0.64f},  // mint
    {0.36f, 0.70f, 0.98f},  // sky
    {0.66f, 0.56f, 0.98f},  // lavender
}};

float Clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.f));
}

// Paints a texture pixel by pixel (the function gets the pixel centre, y up) and caches it by name.
Sprite Painted(const std::string& name, int width, int height,
               const std::function<Color(float, float)>& paint) {
    static std::map<std::string, std::shared_ptr<const Texture>> cache;
    width = std::max(width, 1);
    height = std::max(height, 1);
    auto& texture = cache[name];
    if (!texture) {
        // Painted on demand: the renderer may drop the pixels once uploaded (and an idle GPU copy), since the
        // same picture can always be painted again.
        texture = std::make_shared<Texture>(
            name, width, height, Texture::PixelSource([width, height, paint] {
                std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) *
                                               static_cast<std::size_t>(height) * 4);
                std::size_t i = 0;
                for (int y = 0; y < height; ++y) {
                    for (int x = 0; x < width; ++x) {
                        const Color c = paint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                        rgba[i++] = Byte(c.r);
                        rgba[i++] = Byte(c.g);
                        rgba[i++] = Byte(c.b);
                        rgba[i++] = Byte(c.a);
                    }
                }
                return rgba;
            }));
    }
    return Sprite{texture, {0.f, 0.f, static_cast<float>(width), static_cast<float>(height)}, 100.f, name};
}

// Signed distance (pixels, negative inside) to a rounded rectangle of this size centred in the texture.
float RoundedRectDistance(float x, float y, float width, float height, float radius) {
    // Folds the point into one quadrant and measures from the rectangle left after shrinking each
    // side by radius. For 100 × 100 with radius 20, the centre gives qx = qy = -30 and a result of
    // -50, while (100, 50) gives qx = 20 and lands on the edge at 0.
    const float qx = std::abs(x - width * 0.5f) - (width * 0.5f - radius);
    const float qy = std::abs(y - height * 0.5f) - (height * 0.5f - radius);
    const float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
    return outside + std::min(std::max(qx, qy), 0.f) - radius;
}

// Coverage of a shape edge at signed distance d: a one-pixel ramp.
float Coverage(float d) {
    // Half a pixel inside the edge gives 1, on the edge 0.5, half a pixel outside 0.
    return Clamp01(0.5f - d);
}

struct Point {
    float x, y;
};

// Projects p onto the line through a and b, then holds t within 0 to 1 so that points beyond an
// end measure to that end.
float SegmentDistance(Point p, Point a, Point b) {
    const float vx = b.x - a.x, vy = b.y - a.y;
    const float t = Clamp01(((p.x - a.x) * vx + (p.y - a.y) * vy) / (vx * vx + vy * vy));
    return std::hypot(p.x - a.x - vx * t, p.y - a.y - vy * t);
}

// Takes the nearest edge for the size and an even-odd count of crossings to the right of p for the
// sign. The outline closes itself, as j starts at the last point.
float PolygonDistance(Point p, const std::vector<Point>& poly) {
    float d = 1e30f;
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        d = std::min(d, SegmentDistance(p, poly[j], poly[i]));
        // An edge counts when its ends lie on different sides of p's height; their y values then
        // differ, so the division cannot be by zero.
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            inside = !inside;
    }
    return inside ? -d : d;
}

Color Over(const Color& top, const Color& bottom, float t) {
    return {bottom.r + (top.r - bottom.r) * t, bottom.g + (top.g - bottom.g) * t,
            bottom.b + (top.b - bottom.b) * t, bottom.a + (top.a - bottom.a) * t};
}

}  // namespace

const Color& HouseAdArt::PaintColor(int index) {
    // Wraps in both directions: 5 gives entry 0, and -1 gives (-1 + 5) % 5 = 4.
    return kPaint[static_cast<std::size_t>(((index % kPaintColors) + kPaintColors) % kPaintColors)];
}

Sprite HouseAdArt::RoundedRect(int width, int height, int radius) {
    // At most half the shorter side, beyond which the corner arcs would overlap; 200 × 90 at
    // radius 45 becomes a pill.
    const float r = static_cast<float>(std::clamp(radius, 0, std::min(width, height) / 2));
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    return Painted(
        fmt::format("HouseAd/RoundedRect{}x{}r{}", width, height, radius), width, height,
        [=](float x, float y) { return Color(1, 1, 1, Coverage(RoundedRectDistance(x, y, w, h, r))); });
}

Sprite HouseAdArt::Circle(int diameter) {
    const auto d = static_cast<float>(diameter);
    return Painted(fmt::format("HouseAd/Circle{}", diameter), diameter, diameter, [=](float x, float y) {
        // The extra half pixel pulls the edge inwards so that the ramp ends on the sprite's
        // border: for a diameter of 66, alpha is 1 up to 32 pixels from the centre and 0 at 33.
        return Color(1, 1, 1, Coverage(std::hypot(x - d * 0.5f, y - d * 0.5f) - d * 0.5f + 0.5f));
    });
}

Sprite HouseAdArt::SoftShadow(int width, int height) {
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    return Painted(fmt::format("HouseAd/Shadow{}x{}", width, height), width, height, [=](float x, float y) {
        const float dx = (x - w * 0.5f) / (w * 0.5f), dy = (y - h * 0.5f) / (h * 0.5f);
        const float falloff = Clamp01(1.f - std::sqrt(dx * dx + dy * dy));
        // Smoothstep, flat at both ends, so neither the centre nor the rim shows a crease; a
        // falloff of 0.5 gives alpha 0.5.
        return Color(0, 0, 0, falloff * falloff * (3.f - 2.f * falloff));
    });
}

Sprite HouseAdArt::Gradient(int width, int height, int radius, const Color& top, const Color& bottom) {
    const float r = static_cast<float>(std::clamp(radius, 0, std::min(width, height) / 2));
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    return Painted(
        fmt::format("HouseAd/Gradient{}x{}r{}{}{}", width, height, radius, top.ToHex(), bottom.ToHex()),
        width, height, [=](float x, float y) {
            // y points up, so y / h nears 1 at the upper edge and picks top.
            Color c = Over(top, bottom, y / h);
            c.a *= Coverage(RoundedRectDistance(x, y, w, h, r));
            return c;
        });
}

Sprite HouseAdArt::Star(int size) {
    const auto d = static_cast<float>(size);
    std::vector<Point> outline;
    const float outer = d * 0.5f - 1.f, inner = outer * 0.45f;
    for (int i = 0; i < 10; ++i) {
        const float angle = 1.5707964f + static_cast<float>(i) * 0.62831855f;  // from the top, 36° a step
        const float r = i % 2 == 0 ? outer : inner;
        outline.push_back({d * 0.5f + r * std::cos(angle), d * 0.52f + r * std::sin(angle)});
    }
    return Painted(fmt::format("HouseAd/Star{}", size), size, size, [=](float x, float y) {
        return Color(1, 1, 1, Coverage(PolygonDistance({x, y}, outline)));
    });
}

Sprite HouseAdArt::Garment(int width, int height) {
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    // The left half of the outline in unit coordinates (y up), mirrored for the right half.
    const std::vector<Point> half{{0.50f, 0.93f}, {0.37f, 0.95f},  {0.22f, 0.89f}, {0.02f, 0.71f},
                                  {0.14f, 0.54f}, {0.235f, 0.62f}, {0.235f, 0.03f}};
    std::vector<Point> outline;
    for (const Point& p : half) outline.push_back({p.x * w, p.y * h});
    // Walked backwards so that the mirrored points carry on round the outline instead of crossing
    // the shirt.
    for (auto it = half.rbegin(); it != half.rend(); ++it) outline.push_back({(1.f - it->x) * w, it->y * h});
    const Point neck{0.5f * w, 0.99f * h};
    const float neckRadius = 0.14f * w;
    // At least 3 pixels, so the outline holds on small pictures: 3 at width 88, about 4.4 at 620.
    const float border = std::max(3.f, w / 140.f);
    const float band = w / 6.5f;     // stripe pitch across the diagonal
    const float gap = band * 0.16f;  // unpainted fabric between stripes
    const Color fabric{0.99f, 0.98f, 0.96f};
    const Color ink{0.20f, 0.18f, 0.30f};

    return Painted(fmt::format("HouseAd/Garment{}x{}", width, height), width, height, [=](float x, float y) {
        const Point p{x, y};
        const float body = PolygonDistance(p, outline);
        // Positive inside the neck circle, the reverse of body's sign, which is what lets max
        // subtract it.
        const float collar = neckRadius - std::hypot(x - neck.x, y - neck.y);
        const float d = std::max(body, collar);  // the neck is cut out of the body
        if (d > 1.f) return Color::clear();

        // Diagonal stripes, rising to the right; each edge anti-aliased over a pixel.
        const float s = (x * 0.8f + y * 0.6f) / band;
        const float cell = std::floor(s);
        const float within = (s - cell) * band;  // pixels into this stripe
        // At width 620, band is about 95 and gap about 15: within = 10 is bare fabric, within = 50
        // is full paint.
        const float paintCover = Clamp01(within - gap + 0.5f) * Clamp01(band - within + 0.5f);
        Color c = Over(HouseAdArt::PaintColor(static_cast<int>(cell)), fabric, paintCover);
        // Soft shading: a little darker towards the hem and the sleeves' ends.
        const float shade = 1.f - 0.10f * (1.f - y / h);
        c = {c.r * shade, c.g * shade, c.b * shade, 1.f};
        // Collar rib and the outline.
        if (collar > -border * 3.f && collar <= 0.f) c = Over(HouseAdArt::PaintColor(4), c, 0.35f);
        // Inks a strip of width border just inside the edge. With border 3, d = -1 is solid ink, d
        // = -3 half and d = -4 none.
        c = Over(ink, c, Coverage(-d - border));
        // Set last, as the mixes above also blend alpha.
        c.a = Coverage(d);
        return c;
    });
}

}  // namespace pellimor::services
