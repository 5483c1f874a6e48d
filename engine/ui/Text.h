#pragma once
// Text: a UI label. The font is a resource path ("Fonts/NotoSansCJKjp-Regular"); drawing comes from the
// renderer's glyph atlases.
#include <string>

#include "engine/ui/Graphic.h"

namespace easel {

enum class TextAnchor {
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

class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void setText(std::string t) { text_ = std::move(t); }
    const std::string& font() const { return font_; }
    void setFont(std::string fontPath) { font_ = std::move(fontPath); }
    int fontSize() const { return fontSize_; }
    void setFontSize(int size) { fontSize_ = size; }
    TextAnchor alignment() const { return alignment_; }
    void setAlignment(TextAnchor a) { alignment_ = a; }
    float lineSpacing = 1.f;
    bool bold = false;
    // Wrap at the rect's width (otherwise lines run past it).
    bool wrap = true;

private:
    std::string text_;
    std::string font_;
    int fontSize_ = 40;
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
};

// Outline: draws the graphic on its object again, offset, in another colour, behind it.
class Outline : public Component {
public:
    Color effectColor() const { return effectColor_; }
    void setEffectColor(const Color& c) { effectColor_ = c; }
    glm::vec2 effectDistance{1.f, -1.f};

private:
    Color effectColor_{0, 0, 0, 0.5f};
};

}  // namespace easel
