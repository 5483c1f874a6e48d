#include "engine/effects/TextMesh.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/effects/AtlasGlyphSource.h"
#include "engine/effects/StrokeGlyphSource.h"
#include "engine/render/DrawList.h"
#include "engine/resources/Resources.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Font.h"

namespace easel {
namespace {

constexpr int kMaxPage = 63;  // meshes hold up to 64 submeshes

struct Line {
    std::vector<Glyph> glyphs;
    float width = 0.f;
};

float AnchorX(TextMesh::Anchor a) {
    switch (a) {
        case TextMesh::Anchor::UpperLeft:
        case TextMesh::Anchor::MiddleLeft:
        case TextMesh::Anchor::LowerLeft:
            return 0.f;
        case TextMesh::Anchor::UpperCenter:
        case TextMesh::Anchor::MiddleCenter:
        case TextMesh::Anchor::LowerCenter:
            return 0.5f;
        default:
            return 1.f;
    }
}

float AnchorY(TextMesh::Anchor a) {  // 0 top, 1 bottom
    switch (a) {
        case TextMesh::Anchor::UpperLeft:
        case TextMesh::Anchor::UpperCenter:
        case TextMesh::Anchor::UpperRight:
            return 0.f;
        case TextMesh::Anchor::MiddleLeft:
        case TextMesh::Anchor::MiddleCenter:
        case TextMesh::Anchor::MiddleRight:
            return 0.5f;
        default:
            return 1.f;
    }
}

}  // namespace

std::shared_ptr<GlyphSource> TextMesh::DefaultGlyphSource() {
    static const bool registered = [] {
        Font::RegisterLoader();
        return true;
    }();
    (void)registered;
    const auto font = Resources::Load<Font>(AtlasGlyphSource::kDefaultFont);
    if (!font) {
        // Once per set of roots, so a headless run without generated fonts warns once, not per label.
        static std::vector<std::filesystem::path> warnedFor;
        if (warnedFor != Resources::roots()) {
            warnedFor = Resources::roots();
            Debug::LogWarningf("TextMesh: font '{}' not found; world texts use the built-in stroke font",
                               AtlasGlyphSource::kDefaultFont);
        }
        return StrokeGlyphSource::Shared();
    }
    // Texts share one atlas source while the resources keep the same font object.
    static std::weak_ptr<AtlasGlyphSource> shared;
    auto source = shared.lock();
    if (!source || source->font() != font) {
        source = std::make_shared<AtlasGlyphSource>(font);
        shared = source;
    }
    return source;
}

TextMesh::TextMesh() : source_(DefaultGlyphSource()), mesh_(std::make_shared<Mesh>("TextMesh")) {}

void TextMesh::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    dirty_ = true;
}

void TextMesh::setCharacterSize(float size) {
    if (!std::isfinite(size) || size < 0.f) {
        Debug::LogWarning(
            fmt::format("TextMesh on '{}': character size {} refused", gameObject().name(), size));
        return;
    }
    characterSize_ = size;
    dirty_ = true;
}

void TextMesh::setAnchor(Anchor anchor) {
    anchor_ = anchor;
    dirty_ = true;
}

void TextMesh::setAlignment(Alignment alignment) {
    alignment_ = alignment;
    dirty_ = true;
}

void TextMesh::setLineSpacing(float spacing) {
    if (!std::isfinite(spacing)) return;
    lineSpacing_ = spacing;
    dirty_ = true;
}

void TextMesh::setGlyphSource(std::shared_ptr<GlyphSource> source) {
    source_ = source ? std::move(source) : DefaultGlyphSource();
    dirty_ = true;
}

const std::shared_ptr<Mesh>& TextMesh::mesh() {
    if (dirty_ || builtVersion_ != source_->version()) Rebuild();
    return mesh_;
}

glm::vec4 TextMesh::localRect() {
    mesh();
    return rect_;
}

void TextMesh::Rebuild() {
    dirty_ = false;
    // Glyph lookups may grow an atlas (and bump its version): read the version after them.
    std::vector<Line> lines(1);
    for (const char32_t cp : text::DecodeUtf8(text_)) {
        if (cp == U'\n') {
            lines.emplace_back();
            continue;
        }
        if (cp == U'\r') continue;
        Glyph g;
        if (!source_->GetGlyph(cp, g)) g = StrokeGlyphSource::Missing();
        lines.back().width += g.advance;
        lines.back().glyphs.push_back(std::move(g));
    }
    builtVersion_ = source_->version();

    const float ascent = source_->ascent(), descent = source_->descent();
    const float step = source_->lineHeight() * lineSpacing_;
    float width = 0.f;
    for (const Line& l : lines) width = std::max(width, l.width);
    const float height = ascent + descent + step * static_cast<float>(lines.size() - 1);
    // Block origin (its top left) relative to the anchor, in em.
    const glm::vec2 origin(-AnchorX(anchor_) * width, AnchorY(anchor_) * height);
    const float align = alignment_ == Alignment::Left ? 0.f : alignment_ == Alignment::Center ? 0.5f : 1.f;

    std::vector<glm::vec3> vertices;
    std::vector<glm::vec2> uv;
    std::vector<std::vector<std::uint32_t>> pages;  // indices per atlas page (one submesh each)
    for (std::size_t i = 0; i < lines.size(); ++i) {
        glm::vec2 pen(origin.x + (width - lines[i].width) * align,
                      origin.y - ascent - step * static_cast<float>(i));
        for (const Glyph& g : lines[i].glyphs) {
            for (const GlyphQuad& q : g.quads) {
                const auto base = static_cast<std::uint32_t>(vertices.size());
                for (int k = 0; k < 4; ++k) {
                    vertices.emplace_back((pen + q.corners[k]) * characterSize_, 0.f);
                    uv.push_back(q.uv[k]);
                }
                const auto page = static_cast<std::size_t>(std::clamp(q.page, 0, kMaxPage));
                if (pages.size() <= page) pages.resize(page + 1);
                pages[page].insert(pages[page].end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            }
            pen.x += g.advance;
        }
    }
    rect_ = glm::vec4(origin.x, origin.y - height, width, height) * characterSize_;
    mesh_->SetVertices(std::move(vertices));
    mesh_->SetUV(std::move(uv));
    // Submeshes of pages no longer used are emptied (a mesh never drops submeshes).
    const std::size_t submeshes = std::max(pages.size(), static_cast<std::size_t>(mesh_->submeshCount()));
    pages.resize(submeshes);
    for (std::size_t p = 0; p < submeshes; ++p) mesh_->SetIndices(std::move(pages[p]), static_cast<int>(p));
}

void TextMesh::AddDraws(const Camera& /*camera*/, DrawList& list) {
    const std::shared_ptr<Mesh>& m = mesh();
    static const Material defaultMaterial("Sprites/Default", "Default-Text");
    const auto& materials = sharedMaterials();
    const Material* material = !materials.empty() && materials[0] ? materials[0].get() : &defaultMaterial;
    const glm::mat4 model = transform().localToWorldMatrix();
    for (int page = 0; page < m->submeshCount(); ++page) {
        if (m->GetIndices(page).empty()) continue;
        DrawItem item;
        item.mesh = m;
        item.submesh = page;
        item.material = material;
        item.objectToWorld = model;
        item.tint = color_.vec4();
        item.mainTexture = source_->texture(page);
        item.sortingOrder = sortingOrder();
        list.Add(std::move(item));
    }
}

}  // namespace easel
