#include "engine/ui/UIRenderer.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Debug.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/SceneRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageGeometry.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace easel {
namespace {

struct Drawn {
    Graphic* graphic;
    const Canvas* root;
};

bool DrawsAsOverlay(const Canvas& root) {
    return root.renderMode == Canvas::RenderMode::ScreenSpaceOverlay ||
           (root.renderMode == Canvas::RenderMode::ScreenSpaceCamera && !root.worldCamera);
}

// The same walk as the event system's hit test: depth-first, the nearest canvas decides visibility, the root
// canvas the order.
void Collect(SceneObject& o, const Canvas* root, const Canvas* nearest, std::vector<Drawn>& out) {
    if (!o.activeInHierarchy() || o.destroyed()) return;
    for (const auto& c : o.components()) {
        if (c->destroyed()) continue;
        if (const auto* canvas = dynamic_cast<const Canvas*>(c.get())) {
            nearest = canvas;
            if (!root) root = canvas;
            break;
        }
    }
    if (nearest && nearest->enabled() && DrawsAsOverlay(*root)) {
        for (const auto& c : o.components()) {
            auto* graphic = c->destroyed() ? nullptr : dynamic_cast<Graphic*>(c.get());
            if (graphic && graphic->enabled()) out.push_back({graphic, root});
        }
    }
    for (Transform* child : o.transform().children()) Collect(child->gameObject(), root, nearest, out);
}

std::vector<Drawn> CollectAll() {
    std::vector<Drawn> out;
    if (!Scene::exists()) return out;
    const std::vector<Transform*> roots = Scene::current().RootTransforms();
    for (Transform* t : roots) Collect(t->gameObject(), nullptr, nullptr, out);
    std::stable_sort(out.begin(), out.end(), [](const Drawn& a, const Drawn& b) {
        return a.root->sortingOrder() < b.root->sortingOrder();
    });
    return out;
}

const Canvas* RootCanvas(const Component& c) {
    const Canvas* root = nullptr;
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (const Canvas* canvas = t->gameObject().GetComponent<Canvas>()) root = canvas;
    return root;
}

int PixelSize(const Text& text, float canvasScale) {
    const float px = static_cast<float>(text.fontSize()) * (canvasScale > 0.f ? canvasScale : 1.f);
    return std::clamp(static_cast<int>(std::lround(std::isfinite(px) ? px : 1.f)), 1, 512);
}

std::string BoldPath(std::string_view path) {
    constexpr std::string_view kRegular = "-Regular";
    if (path.size() > kRegular.size() && path.substr(path.size() - kRegular.size()) == kRegular)
        return std::string(path.substr(0, path.size() - kRegular.size())) + "-Bold";
    return std::string(path) + "-Bold";
}

std::shared_ptr<const Font> LoadFont(const Text& text) {
    const std::string path = text.font().empty() ? std::string(UIRenderer::kDefaultFont) : text.font();
    if (text.bold)
        if (auto bold = Resources::Load<Font>(BoldPath(path))) return bold;
    auto font = Resources::Load<Font>(path);
    if (!font) {
        static std::set<std::string> reported;
        if (reported.insert(path).second)
            Debug::LogErrorf("Text on '{}': font '{}' not found; the text is not drawn",
                             text.gameObject().name(), path);
    }
    return font;
}

TextLayoutSettings SettingsOf(const Text& text, const RectTransform& rt) {
    TextLayoutSettings s;
    s.rect = rt.rect();
    s.fontSize = static_cast<float>(text.fontSize());
    s.alignment = text.alignment();
    s.lineSpacing = text.lineSpacing;
    s.wrap = text.wrap;
    return s;
}

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Color StateTint(const Selectable& s) {
    const ColorBlock& b = s.colors;
    Color c = b.normalColor;
    switch (s.currentSelectionState()) {
        case Selectable::SelectionState::Normal:
            c = b.normalColor;
            break;
        case Selectable::SelectionState::Highlighted:
            c = b.highlightedColor;
            break;
        case Selectable::SelectionState::Pressed:
            c = b.pressedColor;
            break;
        case Selectable::SelectionState::Selected:
            c = b.selectedColor;
            break;
        case Selectable::SelectionState::Disabled:
            c = b.disabledColor;
            break;
    }
    const float m = b.colorMultiplier;
    return {std::min(c.r * m, 1.f), std::min(c.g * m, 1.f), std::min(c.b * m, 1.f), std::min(c.a * m, 1.f)};
}

// The graphic's local-to-screen matrix with z flattened: every UI draw lies at the same depth, so the draw
// list keeps them in the order they were added.
glm::mat4 FlatMatrix(const Transform& t) {
    glm::mat4 m = t.localToWorldMatrix();
    for (int col = 0; col < 4; ++col) m[col][2] = 0.f;
    return m;
}

bool SameMesh(const Mesh& mesh, const std::vector<glm::vec3>& v, const std::vector<glm::vec2>& uv,
              const std::vector<std::vector<std::uint32_t>>& parts) {
    if (mesh.vertices() != v || mesh.uv() != uv || mesh.submeshCount() != static_cast<int>(parts.size()))
        return false;
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (mesh.GetIndices(static_cast<int>(i)) != parts[i]) return false;
    return true;
}

}  // namespace

struct UIRenderer::State {
    struct TextKey {
        std::string text;
        const Font* font = nullptr;
        int pixelSize = 0;
        TextLayoutSettings settings;
        bool operator==(const TextKey& o) const {
            const Rect &a = settings.rect, &b = o.settings.rect;
            return text == o.text && font == o.font && pixelSize == o.pixelSize &&
                   settings.fontSize == o.settings.fontSize && settings.alignment == o.settings.alignment &&
                   settings.lineSpacing == o.settings.lineSpacing && settings.wrap == o.settings.wrap &&
                   a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
        }
    };
    struct Entry {
        Ref<Graphic> ref;
        std::shared_ptr<Mesh> mesh;
        std::vector<int> pages;  // text: the atlas page of each submesh
        std::optional<TextKey> textKey;
        std::shared_ptr<const Font> font;  // keeps the atlas alive while the layout refers to it
        TextLayoutResult layout;
        int frame = 0;
    };
    struct CaretState {
        Ref<InputField> field;
        float since = 0.f;
        int caret = -1;
        std::string text;
        int frame = 0;
    };

    Material image{"UI/Default", "UI Image"};
    Material text{"UI/Text", "UI Text"};
    std::shared_ptr<Mesh> unitQuad = MeshFactory::Quad(1.f, 1.f);
    std::unordered_map<const Graphic*, Entry> entries;
    std::unordered_map<const InputField*, CaretState> carets;
    int frame = 0;

    // This frame's control states: the Selectable targeting a graphic, the InputField showing a text.
    std::unordered_map<const Graphic*, const Selectable*> targets;
    std::unordered_map<const Text*, InputField*> fields;

    void Draw(DrawList& list);
    void DrawGraphic(DrawList& list, Graphic& g, const Canvas& root);
    Entry& EntryFor(Graphic& g);
    void UpdateMesh(Entry& e, std::vector<glm::vec3> v, std::vector<glm::vec2> uv,
                    std::vector<std::vector<std::uint32_t>> parts);
    bool BuildImage(Entry& e, const Image& image, const Rect& rect, std::shared_ptr<const Texture>& texture,
                    glm::vec4& uvRect);
    bool BuildText(Entry& e, const Text& text, const RectTransform& rt, float canvasScale);
    void DrawCaret(DrawList& list, InputField& field, const Text& text, const Entry& e, const glm::mat4& m,
                   const Color& tint, const Canvas& root);
};

UIRenderer::UIRenderer() : state_(std::make_shared<State>()) {}
UIRenderer::~UIRenderer() = default;

int UIRenderer::Attach(SceneRenderer& renderer) {
    return renderer.AddOverlaySource([weak = std::weak_ptr<State>(state_)](DrawList& list) {
        if (const auto state = weak.lock()) state->Draw(list);
    });
}

void UIRenderer::AddDraws(DrawList& list) {
    state_->Draw(list);
}

std::vector<Graphic*> UIRenderer::DrawOrder() {
    std::vector<Graphic*> out;
    for (const Drawn& d : CollectAll()) out.push_back(d.graphic);
    return out;
}

std::optional<TextLayoutResult> UIRenderer::LayoutText(const Text& text) {
    const RectTransform* rt = text.gameObject().rectTransform();
    const auto font = LoadFont(text);
    if (!rt || !font) return std::nullopt;
    const Canvas* root = RootCanvas(text);
    GlyphAtlas& atlas = font->Atlas(PixelSize(text, root ? root->scaleFactor() : 1.f));
    return TextLayout::Layout(text.text(), SettingsOf(text, *rt), atlas);
}

void UIRenderer::State::Draw(DrawList& list) {
    ++frame;
    targets.clear();
    fields.clear();
    if (Scene::exists()) {
        for (Selectable* s : Scene::current().FindObjectsOfType<Selectable>()) {
            if (!s->isActiveAndEnabled()) continue;
            if (Graphic* g = s->targetGraphic.get()) targets[g] = s;
            if (auto* field = dynamic_cast<InputField*>(s); field && field->textComponent)
                fields[field->textComponent.get()] = field;
        }
    }
    for (const Drawn& d : CollectAll()) DrawGraphic(list, *d.graphic, *d.root);
    std::erase_if(entries, [&](const auto& kv) { return !kv.second.ref || kv.second.frame != frame; });
    std::erase_if(carets, [&](const auto& kv) { return !kv.second.field || kv.second.frame != frame; });
}

UIRenderer::State::Entry& UIRenderer::State::EntryFor(Graphic& g) {
    Entry& e = entries[&g];
    if (e.ref.get() != &g) e = Entry{};  // a new graphic at a dead one's address
    e.ref = &g;
    e.frame = frame;
    return e;
}

void UIRenderer::State::UpdateMesh(Entry& e, std::vector<glm::vec3> v, std::vector<glm::vec2> uv,
                                   std::vector<std::vector<std::uint32_t>> parts) {
    if (e.mesh && SameMesh(*e.mesh, v, uv, parts)) return;
    // A fresh mesh rather than an edited one: the draw list of a frame in flight may still hold the old.
    auto mesh = std::make_shared<Mesh>("UI");
    mesh->SetVertices(std::move(v));
    mesh->SetUV(std::move(uv));
    for (std::size_t i = 0; i < parts.size(); ++i) mesh->SetIndices(std::move(parts[i]), static_cast<int>(i));
    e.mesh = std::move(mesh);
}

bool UIRenderer::State::BuildImage(Entry& e, const Image& image, const Rect& rectIn,
                                   std::shared_ptr<const Texture>& texture, glm::vec4& uvRect) {
    const Sprite& sprite = image.sprite();
    texture = sprite.texture;
    Rect rect = rectIn;
    if (texture && texture->width() > 0 && texture->height() > 0 && sprite.rect.z > 0.f &&
        sprite.rect.w > 0.f) {
        const auto w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
        uvRect = {sprite.rect.x / w, sprite.rect.y / h, sprite.rect.z / w, sprite.rect.w / h};
        if (image.preserveAspect && rect.width > 0.f && rect.height > 0.f) {
            const float aspect = sprite.rect.z / sprite.rect.w;
            if (rect.width / rect.height > aspect) {
                const float width = rect.height * aspect;
                rect.x += (rect.width - width) * 0.5f, rect.width = width;
            } else {
                const float height = rect.width / aspect;
                rect.y += (rect.height - height) * 0.5f, rect.height = height;
            }
        }
    }
    const ImageGeometry geometry = image.type() == Image::Type::Filled
                                       ? ImageGeometry::Filled(image.fillMethod(), image.fillOrigin(),
                                                               image.fillClockwise(), image.fillAmount())
                                       : ImageGeometry::Simple();
    if (geometry.indices.empty()) return false;
    std::vector<glm::vec3> v;
    v.reserve(geometry.points.size());
    for (const glm::vec2 p : geometry.points)
        v.emplace_back(rect.x + p.x * rect.width, rect.y + p.y * rect.height, 0.f);
    UpdateMesh(e, std::move(v), geometry.points, {geometry.indices});
    return true;
}

bool UIRenderer::State::BuildText(Entry& e, const Text& text, const RectTransform& rt, float canvasScale) {
    if (text.text().empty()) return false;
    const auto font = LoadFont(text);
    if (!font) return false;
    TextKey key{text.text(), font.get(), PixelSize(text, canvasScale), SettingsOf(text, rt)};
    if (e.textKey && *e.textKey == key) return !e.pages.empty();
    GlyphAtlas& atlas = font->Atlas(key.pixelSize);
    e.layout = TextLayout::Layout(key.text, key.settings, atlas);
    e.font = font;
    e.textKey = std::move(key);

    std::vector<glm::vec3> v;
    std::vector<glm::vec2> uv;
    std::vector<std::vector<std::uint32_t>> parts;
    e.pages.clear();
    for (const PlacedGlyph& q : e.layout.glyphs) {
        auto page = std::find(e.pages.begin(), e.pages.end(), q.page);
        if (page == e.pages.end()) {
            e.pages.push_back(q.page);
            parts.emplace_back();
            page = e.pages.end() - 1;
        }
        const auto base = static_cast<std::uint32_t>(v.size());
        v.insert(v.end(), {{q.min.x, q.min.y, 0.f},
                           {q.max.x, q.min.y, 0.f},
                           {q.max.x, q.max.y, 0.f},
                           {q.min.x, q.max.y, 0.f}});
        const auto tx = static_cast<float>(q.texels.x), ty = static_cast<float>(q.texels.y);
        const auto tw = static_cast<float>(q.texels.z), th = static_cast<float>(q.texels.w);
        uv.insert(uv.end(), {{tx, ty}, {tx + tw, ty}, {tx + tw, ty + th}, {tx, ty + th}});
        parts[static_cast<std::size_t>(page - e.pages.begin())].insert(
            parts[static_cast<std::size_t>(page - e.pages.begin())].end(),
            {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    if (parts.empty()) {
        e.mesh.reset();
        return false;
    }
    UpdateMesh(e, std::move(v), std::move(uv), std::move(parts));
    return true;
}

void UIRenderer::State::DrawGraphic(DrawList& list, Graphic& g, const Canvas& root) {
    const RectTransform* rt = g.gameObject().rectTransform();
    if (!rt) return;
    Color tint = g.color();
    const Selectable* control = nullptr;
    if (const auto it = targets.find(&g); it != targets.end()) {
        control = it->second;
        tint = Multiply(tint, StateTint(*control));
    }
    const float groupAlpha = g.groupAlpha();
    tint.a *= groupAlpha;

    Entry& e = EntryFor(g);
    DrawItem item;
    item.sortingOrder = root.sortingOrder();
    const Material* material = &image;
    bool drawable = false;
    bool isText = false;
    if (auto* img = dynamic_cast<Image*>(&g)) {
        drawable = BuildImage(e, *img, rt->rect(), item.mainTexture, item.uvRect);
    } else if (auto* raw = dynamic_cast<RawImage*>(&g)) {
        item.mainTexture = raw->texture();
        item.uvRect = raw->uvRect;
        const Rect r = rt->rect();
        const ImageGeometry simple = ImageGeometry::Simple();
        std::vector<glm::vec3> v;
        for (const glm::vec2 p : simple.points)
            v.emplace_back(r.x + p.x * r.width, r.y + p.y * r.height, 0.f);
        UpdateMesh(e, std::move(v), simple.points, {simple.indices});
        drawable = r.width > 0.f && r.height > 0.f;
    } else if (auto* label = dynamic_cast<Text*>(&g)) {
        drawable = BuildText(e, *label, *rt, root.scaleFactor());
        material = &text;
        isText = true;
    }
    const glm::mat4 m = FlatMatrix(*rt);
    item.material = material;
    item.mesh = e.mesh;

    const auto add = [&](const glm::mat4& matrix, const Color& color) {
        if (color.a <= 0.f) return;
        DrawItem d = item;
        d.objectToWorld = matrix;
        d.tint = color.vec4();
        if (!isText) {
            list.Add(std::move(d));
            return;
        }
        for (std::size_t s = 0; s < e.pages.size(); ++s) {
            DrawItem part = d;
            part.submesh = static_cast<int>(s);
            const auto& page = e.font->Atlas(e.textKey->pixelSize).page(e.pages[s]);
            part.mainTexture = page;
            part.uvRect = {0.f, 0.f, 1.f / static_cast<float>(page->width()),
                           1.f / static_cast<float>(page->height())};
            list.Add(std::move(part));
        }
    };
    if (drawable && e.mesh) {
        if (const Outline* outline = g.GetComponent<Outline>(); outline && outline->enabled()) {
            Color c = outline->effectColor();
            if (control) c = Multiply(c, StateTint(*control));
            c.a *= g.alpha() * groupAlpha;
            const glm::vec2 d = outline->effectDistance;
            for (const glm::vec2 offset :
                 {glm::vec2(d.x, d.y), glm::vec2(d.x, -d.y), glm::vec2(-d.x, d.y), glm::vec2(-d.x, -d.y)})
                add(m * glm::translate(glm::mat4(1.f), glm::vec3(offset, 0.f)), c);
        }
        add(m, tint);
    }
    if (isText)
        if (const auto it = fields.find(static_cast<const Text*>(&g)); it != fields.end())
            DrawCaret(list, *it->second, static_cast<const Text&>(g), e, m, tint, root);
}

void UIRenderer::State::DrawCaret(DrawList& list, InputField& field, const Text& label, const Entry& e,
                                  const glm::mat4& m, const Color& tint, const Canvas& root) {
    if (!field.isFocused()) return;
    CaretState& c = carets[&field];
    const float now = Time::unscaledTime();
    if (c.field.get() != &field || c.caret != field.caretPosition() || c.text != field.text()) {
        c.field = &field;
        c.since = now;
        c.caret = field.caretPosition();
        c.text = field.text();
    }
    c.frame = frame;
    const float period = 1.f / kCaretBlinkRate;
    if (std::fmod(now - c.since, period) >= period * 0.5f) return;

    // An empty text has no layout of its own: the caret stands where its first character would.
    TextLayoutResult empty;
    const TextLayoutResult* layout = &e.layout;
    if (label.text().empty() || !e.textKey) {
        const RectTransform* rt = label.gameObject().rectTransform();
        const auto font = LoadFont(label);
        if (!rt || !font) return;
        empty =
            TextLayout::Layout("", SettingsOf(label, *rt), font->Atlas(PixelSize(label, root.scaleFactor())));
        layout = &empty;
    }
    if (layout->carets.empty()) return;
    const auto index = static_cast<std::size_t>(
        std::clamp(field.caretPosition(), 0, static_cast<int>(layout->carets.size()) - 1));
    const glm::vec2 at = layout->carets[index];
    const float width = std::max(2.f, static_cast<float>(label.fontSize()) * 0.06f);
    const float height = layout->ascent - layout->descent;
    DrawItem item;
    item.mesh = unitQuad;
    item.material = &image;
    item.sortingOrder = root.sortingOrder();
    item.tint = tint.vec4();
    item.objectToWorld =
        m *
        glm::translate(glm::mat4(1.f), glm::vec3(at.x + width * 0.5f,
                                                 at.y + (layout->ascent + layout->descent) * 0.5f, 0.f)) *
        glm::scale(glm::mat4(1.f), glm::vec3(width, height, 1.f));
    if (tint.a > 0.f && height > 0.f) list.Add(std::move(item));
}

}  // namespace easel
