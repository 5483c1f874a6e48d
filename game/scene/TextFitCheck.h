#pragma once
// Tests: the check every UI template's labels pass in each language — each character has a glyph in the
// text's face, and the text lays out on one line inside its box.
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace Corvane::testing {

// Expects `text` to have every glyph and to fit its box on one line; `where` names it in a failure.
inline void ExpectGlyphsAndOneLineFit(const easel::Text& text, const std::string& where) {
    const auto font = easel::Resources::Load<easel::Font>(text.font());
    ASSERT_TRUE(font) << where << " " << text.font();
    for (const char32_t cp : easel::TextLayout::Decode(text.text()))
        EXPECT_NE(font->GlyphIndex(cp), 0) << where << fmt::format(" U+{:04X}", static_cast<unsigned>(cp));
    easel::TextLayoutSettings s;
    const glm::vec2 size = text.gameObject().rectTransform()->sizeDelta();
    s.rect = {0.f, 0.f, size.x, size.y};
    s.fontSize = static_cast<float>(text.fontSize());
    s.alignment = text.alignment();
    s.wrap = false;
    const auto layout = easel::TextLayout::Layout(text.text(), s, font->Atlas(text.fontSize()));
    EXPECT_EQ(layout.lineCount, 1) << where;
    EXPECT_TRUE(layout.FitsIn(s.rect)) << where << " is " << layout.bounds.width << " × "
                                       << layout.bounds.height << " in " << size.x << " × " << size.y;
}

}  // namespace Corvane::testing
