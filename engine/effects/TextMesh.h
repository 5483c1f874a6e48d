#pragma once
// TextMesh: text placed in the world — a flat mesh in the object's xy plane facing -z (towards a camera
// looking along +z), drawn with the glyphs of a GlyphSource and the renderer's material ("Sprites/Default"
// when none: the glyph texture times the colour, alpha blended). Unless set, the glyphs come from the default
// font's atlas (AtlasGlyphSource), or from the built-in stroke font where that font is missing.
// Lines break at '\n'. The mesh is rebuilt only when the text, its settings or the glyph source change, or
// when the source's glyphs move (an atlas page grew).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/effects/GlyphSource.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace easel {

class TextMesh : public Renderer {
public:
    // Which point of the text block sits on the object's origin.
    enum class Anchor {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };
    // How lines of different widths line up inside the block.
    enum class Alignment { Left, Center, Right };

    TextMesh();

    const std::string& text() const { return text_; }
    // UTF-8; invalid bytes draw as the missing-glyph box.
    void setText(std::string text);
    // World height of one em (before the object's scale).
    float characterSize() const { return characterSize_; }
    void setCharacterSize(float size);
    Anchor anchor() const { return anchor_; }
    void setAnchor(Anchor anchor);
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment alignment);
    // Multiplies the source's line height.
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float spacing);
    Color color() const { return color_; }
    void setColor(const Color& c) { color_ = c; }

    const std::shared_ptr<GlyphSource>& glyphSource() const { return source_; }
    // Null restores the default source.
    void setGlyphSource(std::shared_ptr<GlyphSource> source);

    // The default source under the current resources: one AtlasGlyphSource per loaded default font, else
    // the stroke font, with a warning once per set of asset roots.
    static std::shared_ptr<GlyphSource> DefaultGlyphSource();

    // The laid-out mesh, in the object's local space (built on demand).
    const std::shared_ptr<Mesh>& mesh();
    // The text block's rectangle in local space: x, y of the bottom left, width, height.
    glm::vec4 localRect();

    void AddDraws(const Camera& camera, DrawList& list) override;

private:
    void Rebuild();

    std::string text_;
    float characterSize_ = 1.f;
    Anchor anchor_ = Anchor::UpperLeft;
    Alignment alignment_ = Alignment::Left;
    float lineSpacing_ = 1.f;
    Color color_ = Color::white();
    std::shared_ptr<GlyphSource> source_;
    std::shared_ptr<Mesh> mesh_;
    glm::vec4 rect_{0.f};
    bool dirty_ = true;
    std::uint64_t builtVersion_ = 0;
};

}  // namespace easel
