#pragma once
// HouseAdArt: the pictures of the house-ad cards, painted in code so the network needs no asset files:
// anti-aliased white shapes for tinting (rounded rectangles, circles, a soft shadow) and the promoted
// game's key art, a T-shirt striped with paint, and a star for ratings. Each picture is made once per size
// and shared.
#include "engine/render/Texture.h"

namespace pellimor::services {

class HouseAdArt {
public:
    // White, opaque inside, with a one-pixel soft edge; tint with the Image colour.
    static easel::Sprite RoundedRect(int width, int height, int radius);
    static easel::Sprite Circle(int diameter);
    // A blurred dark ellipse filling the sprite (a drop shadow under the garment or a card).
    static easel::Sprite SoftShadow(int width, int height);
    // A rounded rectangle with a vertical gradient from `top` to `bottom` baked in.
    static easel::Sprite Gradient(int width, int height, int radius, const easel::Color& top,
                                  const easel::Color& bottom);
    // The garment: a T-shirt with diagonal paint stripes and a dark outline, transparent around it.
    static easel::Sprite Garment(int width, int height);
    // A five-pointed star, point up, filling the sprite's width.
    static easel::Sprite Star(int size);
    // The stripe colours of the garment, for the pieces drawn around it.
    static const easel::Color& PaintColor(int index);
    static constexpr int kPaintColors = 5;
};

}  // namespace pellimor::services
