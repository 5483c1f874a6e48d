#include "engine/effects/StrokeGlyphSource.h"

#include <string_view>
#include <utility>

#include "engine/text/ParseNumber.h"

namespace easel {
namespace {

// Strokes on a grid 4 wide and 6 high (capital height): polylines split by ';', points by ',', "x y".
constexpr std::pair<char32_t, std::string_view> kStrokes[] = {
    {U'0', "1 0,3 0,4 1,4 5,3 6,1 6,0 5,0 1,1 0;1 1.5,3 4.5"},
    {U'1', "1 5,2 6,2 0;1 0,3 0"},
    {U'2', "0 5,1 6,3 6,4 5,4 4,0 0,4 0"},
    {U'3', "0 6,4 6,2 4,3 4,4 3,4 1,3 0,1 0,0 1"},
    {U'4', "3 0,3 6,0 2,4 2"},
    {U'5', "4 6,0 6,0 3,3 3,4 2,4 1,3 0,0 0"},
    {U'6', "4 6,1 6,0 5,0 1,1 0,3 0,4 1,4 2,3 3,0 3"},
    {U'7', "0 6,4 6,1 0"},
    {U'8', "1 3,0 4,0 5,1 6,3 6,4 5,4 4,3 3,1 3,0 2,0 1,1 0,3 0,4 1,4 2,3 3"},
    {U'9', "0 0,3 0,4 1,4 5,3 6,1 6,0 5,0 4,1 3,4 3"},
    {U'\u00D7', "0.6 0.9,3.4 3.7;0.6 3.7,3.4 0.9"},
    {U'+', "2 0.8,2 3.8;0.5 2.3,3.5 2.3"},
    {U'-', "0.7 2.3,3.3 2.3"},
    {U'=', "0.5 1.5,3.5 1.5;0.5 3.3,3.5 3.3"},
    {U'.', "2 0,2 0.15"},
    {U',', "2.2 0.4,1.6 -1"},
    {U':', "2 0.5,2 0.65;2 3.5,2 3.65"},
    {U'!', "2 6,2 2;2 0,2 0.15"},
    {U'?', "0 5,1 6,3 6,4 5,4 4,2 3,2 2;2 0,2 0.15"},
    {U'/', "0.5 0,3.5 6"},
    {U'%', "0 0,4 6;0 5,1 5,1 6,0 6,0 5;3 0,4 0,4 1,3 1,3 0"},
    {U'(', "3 6,2 5,2 1,3 0"},
    {U')', "1 6,2 5,2 1,1 0"},
    {U'\'', "2 6,2 4.5"},
    {U'"', "1.4 6,1.4 4.5;2.6 6,2.6 4.5"},
    {U'A', "0 0,0 4,2 6,4 4,4 0;0 3,4 3"},
    {U'B', "0 0,0 6,3 6,4 5,4 4,3 3,0 3;3 3,4 2,4 1,3 0,0 0"},
    {U'C', "4 1,3 0,1 0,0 1,0 5,1 6,3 6,4 5"},
    {U'D', "0 0,0 6,2 6,4 4,4 2,2 0,0 0"},
    {U'E', "4 0,0 0,0 6,4 6;0 3,3 3"},
    {U'F', "0 0,0 6,4 6;0 3,3 3"},
    {U'G', "4 5,3 6,1 6,0 5,0 1,1 0,3 0,4 1,4 3,2 3"},
    {U'H', "0 0,0 6;4 0,4 6;0 3,4 3"},
    {U'I', "1 0,3 0;2 0,2 6;1 6,3 6"},
    {U'J', "0 1,1 0,2 0,3 1,3 6;2 6,4 6"},
    {U'K', "0 0,0 6;4 6,0 2;1 3,4 0"},
    {U'L', "0 6,0 0,4 0"},
    {U'M', "0 0,0 6,2 3,4 6,4 0"},
    {U'N', "0 0,0 6,4 0,4 6"},
    {U'O', "1 0,3 0,4 1,4 5,3 6,1 6,0 5,0 1,1 0"},
    {U'P', "0 0,0 6,3 6,4 5,4 4,3 3,0 3"},
    {U'Q', "1 0,3 0,4 1,4 5,3 6,1 6,0 5,0 1,1 0;2 2,4 0"},
    {U'R', "0 0,0 6,3 6,4 5,4 4,3 3,0 3;2 3,4 0"},
    {U'S', "4 5,3 6,1 6,0 5,0 4,1 3,3 3,4 2,4 1,3 0,1 0,0 1"},
    {U'T', "0 6,4 6;2 6,2 0"},
    {U'U', "0 6,0 1,1 0,3 0,4 1,4 6"},
    {U'V', "0 6,2 0,4 6"},
    {U'W', "0 6,1 0,2 3,3 0,4 6"},
    {U'X', "0 0,4 6;0 6,4 0"},
    {U'Y', "0 6,2 3,4 6;2 3,2 0"},
    {U'Z', "0 6,4 6,0 0,4 0"},
};

constexpr std::string_view kBox = "0 0,4 0,4 6,0 6,0 0";
constexpr float kUnit = 0.125f;     // em per grid unit: capitals 0.75 em high
constexpr float kBearing = 0.06f;   // em left of the first grid column
constexpr float kSmallCaps = 0.7f;  // lower case height relative to capitals

// The next number of a point list ("0 6,4 6"), taken up to the next ' ' or ','; 0 for a bad word.
float Number(std::string_view& s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    const std::string_view word = s.substr(0, s.find_first_of(" ,"));
    s.remove_prefix(word.size());
    return text::ParseNumber<float>(word).value_or(0.f);
}

GlyphQuad Stroke(glm::vec2 a, glm::vec2 b) {
    const float h = StrokeGlyphSource::kStroke * 0.5f;
    const glm::vec2 d = glm::length(b - a) > 1e-6f ? glm::normalize(b - a) : glm::vec2(1.f, 0.f);
    const glm::vec2 n(-d.y, d.x);
    // Ends reach out by half the thickness so polyline joints close.
    a -= d * h;
    b += d * h;
    GlyphQuad q;
    q.corners[0] = a - n * h;
    q.corners[1] = b - n * h;
    q.corners[2] = b + n * h;
    q.corners[3] = a + n * h;
    return q;
}

Glyph Build(std::string_view strokes, float height) {
    Glyph g;
    g.advance = StrokeGlyphSource::kAdvance;
    while (!strokes.empty()) {
        const std::size_t end = strokes.find(';');
        std::string_view line = strokes.substr(0, end);
        strokes = end == std::string_view::npos ? std::string_view() : strokes.substr(end + 1);
        bool first = true;
        glm::vec2 previous(0.f);
        while (!line.empty()) {
            const float x = Number(line);
            const float y = Number(line);
            if (!line.empty() && line.front() == ',') line.remove_prefix(1);
            const glm::vec2 p(kBearing + x * kUnit, y * kUnit * height);
            if (!first) g.quads.push_back(Stroke(previous, p));
            previous = p;
            first = false;
        }
    }
    return g;
}

}  // namespace

const std::shared_ptr<StrokeGlyphSource>& StrokeGlyphSource::Shared() {
    static const auto shared = std::make_shared<StrokeGlyphSource>();
    return shared;
}

StrokeGlyphSource::StrokeGlyphSource() {
    for (const auto& [codepoint, strokes] : kStrokes) {
        glyphs_[codepoint] = Build(strokes, 1.f);
        if (codepoint >= U'A' && codepoint <= U'Z')
            glyphs_[codepoint - U'A' + U'a'] = Build(strokes, kSmallCaps);
    }
    glyphs_[U' '] = Glyph{kAdvance, {}};
}

bool StrokeGlyphSource::GetGlyph(char32_t codepoint, Glyph& out) {
    const auto it = glyphs_.find(codepoint);
    if (it == glyphs_.end()) return false;
    out = it->second;
    return true;
}

Glyph StrokeGlyphSource::Missing() {
    static const Glyph box = Build(kBox, 1.f);
    return box;
}

}  // namespace easel
