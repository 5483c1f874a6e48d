// Index of this file:
// [SECTION] Transforms, fonts and tints
// [SECTION] Placed meshes and shaders
// [SECTION] Renderer state
// [SECTION] Public interface
// [SECTION] Draw passes
// [SECTION] Building entries
// [SECTION] Drawing a graphic

#include "engine/ui/UIRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Debug.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/ShaderRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageGeometry.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace easel {
namespace {

// [SECTION] Transforms, fonts and tints

glm::mat4 LocalMatrix(const Transform& t) {
    // Built as translation * rotation * scale, so a point is scaled first and moved last: with
    // scale 2 and position x = 5, local x = 1 ends at 7.
    glm::mat4 m = glm::translate(glm::mat4(1.f), t.localPosition());
    m *= glm::mat4_cast(t.localRotation());
    return glm::scale(m, t.localScale());
}

// From a graphic's space into its root canvas's, multiplied down the hierarchy (no inverse, so a canvas
// scaled to nothing still works).
glm::mat4 ToCanvas(const Transform& graphic, const Transform& canvas) {
    // Climbs from the graphic towards the root, putting each parent's matrix on the left; the
    // canvas's own transform is left out. A graphic at x = 10 under a parent at x = 5 with scale 2
    // lands at 5 + 2 * 10 = 25. If `canvas` is not an ancestor, the loop ends at the top of the
    // hierarchy instead.
    glm::mat4 m(1.f);
    for (const Transform* t = &graphic; t && t != &canvas; t = t->parent()) m = LocalMatrix(*t) * m;
    return m;
}

// The glyph size to rasterise, in whole pixels: font size times canvas scale, so size 24 on a
// canvas scaled by 1.5 gives 36. A scale that is zero, negative or NaN counts as 1, and a product
// that is not finite gives size 1, since lround needs a finite value. The result stays within 1 to
// 512.
int PixelSize(const Text& text, float canvasScale) {
    const float px = static_cast<float>(text.fontSize()) * (canvasScale > 0.f ? canvasScale : 1.f);
    return std::clamp(static_cast<int>(std::lround(std::isfinite(px) ? px : 1.f)), 1, 512);
}

// Swaps a trailing "-Regular" for "-Bold" and otherwise appends "-Bold": "Sans-Regular" and "Sans"
// both give "Sans-Bold". The strict size test means a path that is nothing but the suffix is kept
// whole and extended.
std::string BoldPath(std::string_view path) {
    constexpr std::string_view kRegular = "-Regular";
    if (path.size() > kRegular.size() && path.substr(path.size() - kRegular.size()) == kRegular)
        return std::string(path.substr(0, path.size() - kRegular.size())) + "-Bold";
    return std::string(path) + "-Bold";
}

// Finds the font a text is drawn with: an empty name means the default font, and a bold text whose
// bold file does not load falls back to the plain path. Returns null when that fails too, so
// callers must check.
std::shared_ptr<const Font> LoadFont(const Text& text) {
    const std::string path = text.font().empty() ? std::string(UIRenderer::kDefaultFont) : text.font();
    if (text.bold)
        if (auto bold = Resources::Load<Font>(BoldPath(path))) return bold;
    auto font = Resources::Load<Font>(path);
    if (!font) {
        // Kept across calls and shared by all texts, so a missing font is logged once per path and
        // not again on every frame that tries to draw with it.
        static std::set<std::string> reported;
        if (reported.insert(path).second)
            Debug::LogErrorf("Text on '{}': font '{}' not found; the text is not drawn",
                             text.gameObject().name(), path);
    }
    return font;
}

// Sizes here are in the text's own units, without the canvas scale; that scale enters through
// PixelSize, which picks the atlas. BuildText also compares these settings through TextKey, so a
// setting that affects layout has to be added in both places.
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

// The colour for the control's current state, scaled by its multiplier. The caller multiplies it
// into the graphic's own colour.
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
    // Each channel, alpha included, is capped at 1 after scaling: with a multiplier of 1.5, 0.5
    // becomes 0.75 and 0.8 becomes 1 rather than 1.2. There is no lower bound.
    return {std::min(c.r * m, 1.f), std::min(c.g * m, 1.f), std::min(c.b * m, 1.f), std::min(c.a * m, 1.f)};
}

// [SECTION] Placed meshes and shaders

// The graphic's local-to-screen matrix with z flattened: every UI draw lies at the same depth, so the draw
// list keeps them in the order they were added.
glm::mat4 FlatMatrix(const Transform& t) {
    glm::mat4 m = t.localToWorldMatrix();
    // glm matrices are indexed by column and then row, so this clears the whole z row, translation
    // included, and each transformed point gets z = 0.
    for (int col = 0; col < 4; ++col) m[col][2] = 0.f;
    return m;
}

// A copy of `source` with its vertices moved by `m`, plus one unused vertex that puts the bounds' centre
// exactly at the origin: the draw list then measures every draw of a canvas at the same distance, so they
// keep their order among themselves.
std::shared_ptr<Mesh> PlacedMesh(const Mesh& source, const glm::mat4& m) {
    // Room for the source's vertices and the extra one. The result is a new mesh; `source` is left
    // as it was.
    std::vector<glm::vec3> v;
    v.reserve(source.vertexCount() + 1);
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const glm::vec3& p : source.vertices()) {
        v.push_back(glm::vec3(m * glm::vec4(p, 1.f)));
        lo = glm::min(lo, v.back());
        hi = glm::max(hi, v.back());
    }
    glm::vec3 anchor;
    // Mirrors the bound farther from zero, axis by axis. For 2 to 6 the sum is positive, so the
    // anchor is -6 and the bounds become -6 to 6; for -5 to 1 the sum is negative, so it is 5 and
    // they become -5 to 5.
    for (int axis = 0; axis < 3; ++axis) anchor[axis] = lo[axis] + hi[axis] >= 0.f ? -hi[axis] : -lo[axis];
    v.push_back(anchor);
    std::vector<glm::vec2> uv = source.uv();
    // The anchor vertex needs a UV of its own to keep both arrays the same length.
    uv.emplace_back(0.f, 0.f);
    auto mesh = std::make_shared<Mesh>("UI");
    mesh->SetVertices(std::move(v));
    mesh->SetUV(std::move(uv));
    // Indices are copied unchanged. The anchor was appended last, so the old indices still point
    // at the same vertices and no triangle uses the new one.
    for (int i = 0; i < source.submeshCount(); ++i) mesh->SetIndices(source.GetIndices(i), i);
    return mesh;
}

// The UI shader's sources with depth testing on.
void AddDepthTested(ShaderRegistry& shaders, std::string_view base, std::string_view name) {
    const ShaderInfo& info = shaders.Get(base);
    // Works on a copy and replaces each occurrence, since the directive may appear more than once.
    // The search resumes at the replaced spot, where the new text no longer matches.
    const auto testDepth = [](std::string source) {
        constexpr std::string_view kOff = "@ztest off", kOn = "@ztest on";
        for (auto at = source.find(kOff); at != std::string::npos; at = source.find(kOff, at))
            source.replace(at, kOff.size(), kOn);
        return source;
    };
    shaders.AddSource(std::string(name), testDepth(info.vertexSource()), testDepth(info.fragmentSource()));
}

bool SameMesh(const Mesh& mesh, const std::vector<glm::vec3>& v, const std::vector<glm::vec2>& uv,
              const std::vector<std::vector<std::uint32_t>>& parts) {
    // Exact comparison, with no tolerance: any changed coordinate, UV, index or number of
    // submeshes counts as a different mesh. Cheap size and vertex checks come before the index
    // lists.
    if (mesh.vertices() != v || mesh.uv() != uv || mesh.submeshCount() != static_cast<int>(parts.size()))
        return false;
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (mesh.GetIndices(static_cast<int>(i)) != parts[i]) return false;
    return true;
}

}  // namespace

// [SECTION] Renderer state

struct UIRenderer::State {
    // All that a text's mesh and layout depend on. While an entry's key compares equal, BuildText
    // reuses both; a new input to the layout must be added to the comparison as well, which is
    // written out by hand.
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
    // A draw's mesh moved into its canvas's space (camera and world-space canvases), kept while neither the
    // graphic's mesh nor its place in the canvas changes.
    struct Placed {
        // Compared by pointer, which is enough because UpdateMesh replaces a changed mesh with a
        // new object. Holding it here also keeps its address from being reused by another mesh.
        std::shared_ptr<const Mesh> source;
        glm::mat4 matrix{1.f};
        std::shared_ptr<Mesh> mesh;
    };
    // Unknown marks an entry whose graphic has not been classified yet; DrawGraphic settles it
    // once and keeps the answer for the entry's lifetime.
    enum class Kind { Unknown, Image, Raw, Text, Other };
    // What an image's mesh was built from.
    struct ImageKey {
        // The comparison is defaulted, so a member added here takes part in it by itself. The
        // texture is absent because it is handed to the draw each time and does not shape the
        // mesh.
        bool hasSprite;
        glm::vec4 spriteRect, border, rect;
        float pixelsPerUnit;
        Image::Type type;
        Image::FillMethod fillMethod;
        int fillOrigin;
        bool fillClockwise;
        float fillAmount;
        bool preserveAspect, fillCenter;
        bool operator==(const ImageKey&) const = default;
    };
    // What is kept for one graphic between frames. It survives as long as the graphic is drawn
    // each frame; Draw discards it otherwise, and the next draw rebuilds it from nothing.
    struct Entry {
        Ref<Graphic> ref;
        Kind kind = Kind::Unknown;
        std::optional<ImageKey> imageKey;
        std::shared_ptr<Mesh> mesh;
        std::vector<int> pages;  // text: the atlas page of each submesh
        std::optional<TextKey> textKey;
        std::shared_ptr<const Font> font;  // keeps the atlas alive while the layout refers to it
        std::string fontPath;              // what `font` was loaded for, with the bold flag
        bool fontBold = false;
        TextLayoutResult layout;
        std::vector<Placed> placed;  // one per draw of the graphic, in the order it makes them
        bool warnedTiles = false;
        int frame = 0;
    };
    // Blink state of one focused field. `since` is when the caret last moved or the text last
    // changed, and the caret and text seen then are kept to notice the next change.
    struct CaretState {
        Ref<InputField> field;
        float since = 0.f;
        int caret = -1;
        std::string text;
        int frame = 0;
    };
    // Puts a graphic's draws in place: flat on the screen (overlay) or in its canvas's space.
    struct Emitter {
        // Both references must outlive the emitter, which DrawGraphic makes on its stack for a
        // single graphic.
        DrawList& list;
        Entry& entry;
        bool inCanvas = false;
        glm::mat4 screen{1.f};         // overlay: the graphic's matrix with z flattened
        glm::mat4 canvasToWorld{1.f};  // camera and world-space canvases
        glm::mat4 graphicToCanvas{1.f};
        // Index of the next unused element of `entry.placed`. It starts at 0 for each graphic and
        // pass, so the same sequence of draws meets the same cached meshes again.
        std::size_t slot = 0;

        // `local` places the draw in the graphic's space (outline offsets, the caret).
        void operator()(DrawItem item, const glm::mat4& local);
    };
    // Which renderer's registry holds the depth-tested shaders, made from which UI shaders.
    struct Registered {
        const ShaderRegistry* registry;
        std::uint64_t image, text;
    };

    Material image{"UI/Default", "UI Image"};
    Material text{"UI/Text", "UI Text"};
    Material depthImage{std::string(kDepthTestedImageShader), "UI Image (depth tested)"};
    Material depthText{std::string(kDepthTestedTextShader), "UI Text (depth tested)"};
    // Shared by all carets, which stretch it through their matrix instead of building meshes.
    std::shared_ptr<Mesh> unitQuad = MeshFactory::Quad(1.f, 1.f);
    // Keyed by address, which a later graphic may reuse; EntryFor checks the stored Ref for that.
    // References to elements stay valid when the map grows, so an Entry& can be held through a
    // whole draw.
    std::unordered_map<const Graphic*, Entry> entries;
    std::unordered_map<const InputField*, CaretState> carets;
    std::vector<Registered> registered;
    std::vector<std::pair<SceneRenderer*, std::array<int, 2>>> attached;
    CanvasWalker walker;  // walked afresh by every pass; kept for its storage
    int frame = 0;

    // This pass's control states: the Selectable targeting a graphic, the InputField showing a text.
    std::unordered_map<const Graphic*, const Selectable*> targets;
    // These maps hold plain pointers and are refilled by FindControls at the start of a pass; they
    // must not be read outside one.
    std::unordered_map<const Text*, InputField*> fields;

    void Draw(DrawList& list);
    void DrawCamera(const Camera& camera, DrawList& list);
    void FindControls();
    void EnsureShaders(ShaderRegistry& shaders);
    void DrawGraphic(DrawList& list, const CanvasItem& d, const glm::mat4* canvasToWorld);
    Entry& EntryFor(Graphic& g);
    void UpdateMesh(Entry& e, std::vector<glm::vec3> v, std::vector<glm::vec2> uv,
                    std::vector<std::vector<std::uint32_t>> parts);
    bool BuildImage(Entry& e, const Image& image, const Rect& rect, std::shared_ptr<const Texture>& texture,
                    glm::vec4& uvRect);
    bool BuildText(Entry& e, const Text& text, const RectTransform& rt, float canvasScale);
    void DrawCaret(Emitter& emit, InputField& field, const Text& text, const Entry& e, const Color& tint,
                   const Canvas& root, const Material& material);
};

void UIRenderer::State::Emitter::operator()(DrawItem item, const glm::mat4& local) {
    if (!inCanvas) {
        // `local` is applied first, in the graphic's own units, so an outline offset or caret is
        // scaled and rotated along with the graphic.
        item.objectToWorld = screen * local;
        list.Add(std::move(item));
        return;
    }
    // Camera and world-space draws stop at canvas space here. The canvas's own matrix goes into
    // the item below, so moving the canvas as a whole leaves the placed meshes valid.
    const glm::mat4 m = graphicToCanvas * local;
    // The submeshes of a text share one placed mesh.
    const bool same =
        slot > 0 && entry.placed[slot - 1].source == item.mesh && entry.placed[slot - 1].matrix == m;
    // Growth happens before `p` is bound, as resizing may move the elements and leave an earlier
    // reference dangling.
    if (!same && slot >= entry.placed.size()) entry.placed.resize(slot + 1);
    Placed& p = same ? entry.placed[slot - 1] : entry.placed[slot++];
    // Rebuilds when the slot is new, the source mesh was replaced or the matrix changed. An
    // outlined image fills five slots, four offsets and the image itself; if it moves within its
    // canvas, all five are rebuilt.
    if (!p.mesh || p.source != item.mesh || p.matrix != m) p = {item.mesh, m, PlacedMesh(*item.mesh, m)};
    item.mesh = p.mesh;
    item.objectToWorld = canvasToWorld;
    list.Add(std::move(item));
}

UIRenderer::UIRenderer() : state_(std::make_shared<State>()) {}
UIRenderer::~UIRenderer() = default;

// [SECTION] Public interface

int UIRenderer::Attach(SceneRenderer& renderer) {
    // The callbacks hold a weak reference, so they neither keep the state alive nor touch it after
    // this object is destroyed: the lock then fails and the source adds nothing.
    const std::weak_ptr<State> weak = state_;
    const int overlay = renderer.AddOverlaySource([weak](DrawList& list) {
        if (const auto state = weak.lock()) state->Draw(list);
    });
    const int cameras = renderer.AddDrawSource([weak](const Camera& camera, DrawList& list) {
        if (const auto state = weak.lock()) state->DrawCamera(camera, list);
    });
    // Both ids are remembered, although the caller gets just the overlay's, so that Detach can
    // remove the pair.
    state_->attached.push_back({&renderer, {overlay, cameras}});
    return overlay;
}

void UIRenderer::Detach(SceneRenderer& renderer) {
    // Removes the sources of every Attach made with this renderer, and does nothing if there was
    // none.
    std::erase_if(state_->attached, [&](const auto& a) {
        if (a.first != &renderer) return false;
        for (const int id : a.second) renderer.RemoveDrawSource(id);
        return true;
    });
}

void UIRenderer::AddDraws(DrawList& list) {
    state_->Draw(list);
}

void UIRenderer::AddCameraDraws(const Camera& camera, DrawList& list) {
    state_->DrawCamera(camera, list);
}

std::vector<Graphic*> UIRenderer::DrawOrder() {
    // A local walker leaves the shared one, whose items the passes iterate over, untouched.
    CanvasWalker walker;
    std::vector<Graphic*> out;
    for (const CanvasItem& d : walker.Walk()) out.push_back(d.graphic);
    return out;
}

// Computes the layout afresh, with the same settings and pixel size as drawing uses, and does not
// read or fill the cached entries. Returns nothing if the text has no RectTransform or its font
// cannot be loaded.
std::optional<TextLayoutResult> UIRenderer::LayoutText(const Text& text) {
    const RectTransform* rt = text.gameObject().rectTransform();
    const auto font = LoadFont(text);
    if (!rt || !font) return std::nullopt;
    const Canvas* root = CanvasWalker::RootCanvas(text);
    // Without a root canvas the scale is taken as 1.
    GlyphAtlas& atlas = font->Atlas(PixelSize(text, root ? root->scaleFactor() : 1.f));
    return TextLayout::Layout(text.text(), SettingsOf(text, *rt), atlas);
}

// [SECTION] Draw passes

void UIRenderer::State::FindControls() {
    // Cleared before the scene check, so that without a scene the maps end up empty rather than
    // holding pointers from an earlier pass.
    targets.clear();
    fields.clear();
    if (!Scene::exists()) return;
    for (Selectable* s : Scene::current().FindObjectsOfType<Selectable>()) {
        if (!s->isActiveAndEnabled()) continue;
        // If several active controls target the same graphic, the last one found sets its tint.
        if (Graphic* g = s->targetGraphic.get()) targets[g] = s;
        if (auto* field = dynamic_cast<InputField*>(s); field && field->textComponent)
            fields[field->textComponent.get()] = field;
    }
}

// The overlay draws last in a frame: it ends the frame's bookkeeping (what no pass drew is forgotten).
void UIRenderer::State::Draw(DrawList& list) {
    FindControls();
    for (const CanvasItem& d : walker.Walk())
        if (d.root->drawsAsOverlay()) DrawGraphic(list, d, nullptr);
    // An entry goes when its graphic is dead or was not drawn in this frame. Camera passes stamp
    // entries with the same `frame` value, so their graphics are kept as long as those passes run
    // before this one.
    std::erase_if(entries, [&](const auto& kv) { return !kv.second.ref || kv.second.frame != frame; });
    std::erase_if(carets, [&](const auto& kv) { return !kv.second.field || kv.second.frame != frame; });
    // Must follow the clean-up: raised earlier, it would make every stamp look out of date and
    // empty both caches each frame.
    ++frame;
}

void UIRenderer::State::DrawCamera(const Camera& camera, DrawList& list) {
    // Most scenes have overlay canvases only: when no canvas at all (root or not, enabled or not) is one this
    // camera would see, no root canvas is, and there is nothing to walk for this pass.
    if (!Scene::exists()) return;
    // The argument widens the search to inactive canvases, which keeps this early exit
    // conservative: it may let a pass go on needlessly, but the finer test on the walked items
    // below decides.
    const std::vector<Canvas*> canvases = Scene::current().FindObjectsOfType<Canvas>(true);
    if (std::none_of(canvases.begin(), canvases.end(),
                     [&](const Canvas* c) { return CanvasWalker::SeenBy(*c, camera); }))
        return;
    const std::vector<CanvasItem>& items = walker.Walk();
    const auto seen = [&](const CanvasItem& d) { return CanvasWalker::SeenBy(*d.root, camera); };
    if (std::none_of(items.begin(), items.end(), seen)) return;
    // Done before any draw is added, since the items use materials that name the depth-tested
    // shaders. A list without a registry skips this.
    if (list.shaders()) EnsureShaders(*list.shaders());
    FindControls();
    const Canvas* last = nullptr;
    glm::mat4 canvasToWorld(1.f);
    for (const CanvasItem& d : items) {
        if (!seen(d)) continue;
        if (d.root != last) {
            // A camera canvas follows its camera as it is this frame.
            if (d.root->renderMode == Canvas::RenderMode::ScreenSpaceCamera)
                d.root->FitToScreen(camera.pixelWidth(), camera.pixelHeight());
            // Read after the fit above, which may change the canvas's transform, and kept for the
            // following items of the same root.
            canvasToWorld = d.root->transform().localToWorldMatrix();
            last = d.root;
        }
        DrawGraphic(list, d, &canvasToWorld);
    }
}

void UIRenderer::State::EnsureShaders(ShaderRegistry& shaders) {
    // The serials tell whether the base shaders are still the ones the depth-tested copies were
    // made from. They are taken by value before anything is added to the registry.
    const std::uint64_t imageSerial = shaders.Get(image.shaderName()).serial();
    const std::uint64_t textSerial = shaders.Get(text.shaderName()).serial();
    const auto it = std::find_if(registered.begin(), registered.end(),
                                 [&](const Registered& r) { return r.registry == &shaders; });
    // The usual case: this registry already holds copies of the current shaders. A differing
    // serial falls through, and the copies are made again and the record updated.
    if (it != registered.end() && it->image == imageSerial && it->text == textSerial) return;
    AddDepthTested(shaders, image.shaderName(), kDepthTestedImageShader);
    AddDepthTested(shaders, text.shaderName(), kDepthTestedTextShader);
    if (it != registered.end())
        *it = {&shaders, imageSerial, textSerial};
    else
        registered.push_back({&shaders, imageSerial, textSerial});
}

// [SECTION] Building entries

UIRenderer::State::Entry& UIRenderer::State::EntryFor(Graphic& g) {
    // Indexing creates an empty entry for a graphic seen for the first time.
    Entry& e = entries[&g];
    if (e.ref.get() != &g) e = Entry{};  // a new graphic at a dead one's address
    e.ref = &g;
    // The stamp that keeps the entry through the clean-up at the end of Draw.
    e.frame = frame;
    return e;
}

void UIRenderer::State::UpdateMesh(Entry& e, std::vector<glm::vec3> v, std::vector<glm::vec2> uv,
                                   std::vector<std::vector<std::uint32_t>> parts) {
    // Keeping the old object when nothing changed matters beyond the saved build: placed meshes
    // are matched by its pointer and would all be rebuilt for a new one.
    if (e.mesh && SameMesh(*e.mesh, v, uv, parts)) return;
    // A fresh mesh rather than an edited one: the draw list of a frame in flight may still hold the old.
    auto mesh = std::make_shared<Mesh>("UI");
    mesh->SetVertices(std::move(v));
    mesh->SetUV(std::move(uv));
    for (std::size_t i = 0; i < parts.size(); ++i) mesh->SetIndices(std::move(parts[i]), static_cast<int>(i));
    e.mesh = std::move(mesh);
}

// Sets the draw's texture and UV rectangle and brings the entry's mesh up to date. Returns whether
// there is anything to draw; without a usable sprite `uvRect` keeps the caller's value and the
// image is a plain or filled rectangle.
bool UIRenderer::State::BuildImage(Entry& e, const Image& image, const Rect& rectIn,
                                   std::shared_ptr<const Texture>& texture, glm::vec4& uvRect) {
    const Sprite& sprite = image.sprite();
    texture = sprite.texture;
    Rect rect = rectIn;
    // Requires positive sizes for both the texture and the sprite's rectangle, which are divisors
    // below.
    const bool hasSprite = texture && texture->width() > 0 && texture->height() > 0 && sprite.rect.z > 0.f &&
                           sprite.rect.w > 0.f;
    const Image::Type type = image.type();
    // Without a sprite there is no border or native size: sliced and tiled images draw as simple ones.
    const bool sliced = hasSprite && (type == Image::Type::Sliced || type == Image::Type::Tiled);
    if (hasSprite) {
        const auto w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
        // The sprite's rectangle as fractions of the texture: x = 64 and width 32 in a texture 256
        // wide give 0.25 and 0.125.
        uvRect = {sprite.rect.x / w, sprite.rect.y / h, sprite.rect.z / w, sprite.rect.w / h};
        // Shrinks the rectangle to the sprite's proportions and centres it. A square sprite in a
        // 200x100 rect gives 2 > 1, so the width becomes 100 and x moves by 50; in a 100x200 rect
        // the height becomes 100 and y moves by 50. Sliced and tiled images ignore the setting.
        if (image.preserveAspect && !sliced && rect.width > 0.f && rect.height > 0.f) {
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
    // Uses the rectangle after the aspect correction. Pixels per unit counts as 0 where it has no
    // effect, so changing it there does not rebuild the mesh.
    const ImageKey key{hasSprite,
                       sprite.rect,
                       sprite.border,
                       {rect.x, rect.y, rect.width, rect.height},
                       sliced ? image.pixelsPerUnit() : 0.f,
                       type,
                       image.fillMethod(),
                       image.fillOrigin(),
                       image.fillClockwise(),
                       image.fillAmount(),
                       image.preserveAspect,
                       image.fillCenter};
    // A null mesh under a matching key records that these inputs gave nothing to draw, so that
    // result is cached too.
    if (e.imageKey && *e.imageKey == key) return e.mesh != nullptr;
    e.imageKey = key;
    ImageGeometry geometry;
    if (type == Image::Type::Filled) {
        geometry = ImageGeometry::Filled(image.fillMethod(), image.fillOrigin(), image.fillClockwise(),
                                         image.fillAmount());
    } else if (sliced) {
        // Converts texels to the rect's units: at 2 pixels per unit, a sprite 64 wide is 32 units
        // and a border of 8 is 4. The value is a divisor and must not be zero.
        const float ppu = key.pixelsPerUnit;
        const glm::vec2 size{sprite.rect.z / ppu, sprite.rect.w / ppu};
        const glm::vec4 border = sprite.border / ppu;
        geometry = type == Image::Type::Sliced
                       ? ImageGeometry::Sliced(rect.size(), size, border, image.fillCenter)
                       : ImageGeometry::Tiled(rect.size(), size, border, image.fillCenter);
        if (geometry.clamped && !e.warnedTiles) {
            // Kept on the entry, so the warning appears once while the graphic goes on being
            // drawn, not at every rebuild as its rect changes.
            e.warnedTiles = true;
            Debug::LogWarningf(
                "Tiled image '{}': tiles of {}x{} would need more than {} quads for a {}x{} rect; "
                "drawn with larger tiles",
                image.gameObject().name(), size.x - (border.x + border.z), size.y - (border.y + border.w),
                ImageGeometry::kMaxTiles, rect.width, rect.height);
        }
    } else {
        geometry = ImageGeometry::Simple();
    }
    if (geometry.indices.empty()) {
        // Dropping the old mesh is what makes the cached answer above come out false for this key.
        e.mesh.reset();
        return false;
    }
    std::vector<glm::vec3> v;
    v.reserve(geometry.points.size());
    // Geometry points are fractions of the rectangle: 0.5 in a rect with x = 10 and width 200
    // gives 110.
    for (const glm::vec2 p : geometry.points)
        v.emplace_back(rect.x + p.x * rect.width, rect.y + p.y * rect.height, 0.f);
    UpdateMesh(e, std::move(v), std::move(geometry.uv), {std::move(geometry.indices)});
    return true;
}

bool UIRenderer::State::BuildText(Entry& e, const Text& text, const RectTransform& rt, float canvasScale) {
    // Leaves the entry as it was, so its layout may belong to an earlier text; DrawCaret checks
    // for an empty text itself before using it.
    if (text.text().empty()) return false;
    // The font is looked up again only when the text names another one (resource lookups cost file checks).
    if (!e.font || e.fontPath != text.font() || e.fontBold != text.bold) {
        // The name is stored as the text gives it, even when it is empty and stands for the
        // default, because that is what the next call compares. A font that failed to load stays
        // null and is tried again on each draw.
        e.font = LoadFont(text);
        e.fontPath = text.font();
        e.fontBold = text.bold;
    }
    const std::shared_ptr<const Font> font = e.font;
    if (!font) return false;
    TextKey key{text.text(), font.get(), PixelSize(text, canvasScale), SettingsOf(text, rt)};
    // A text can lay out to no glyphs at all; its empty page list then repeats the answer "nothing
    // to draw" without a new layout.
    if (e.textKey && *e.textKey == key) return !e.pages.empty();
    GlyphAtlas& atlas = font->Atlas(key.pixelSize);
    e.layout = TextLayout::Layout(key.text, key.settings, atlas);
    e.textKey = std::move(key);

    std::vector<glm::vec3> v;
    std::vector<glm::vec2> uv;
    std::vector<std::vector<std::uint32_t>> parts;
    e.pages.clear();
    // Gathers the glyphs into one submesh per atlas page, as a draw has a single texture. `pages`
    // and `parts` grow together in the order pages first appear: glyphs on pages 0, 2, 0 give
    // pages {0, 2}, with the first and third glyph in submesh 0.
    for (const PlacedGlyph& q : e.layout.glyphs) {
        auto page = std::find(e.pages.begin(), e.pages.end(), q.page);
        if (page == e.pages.end()) {
            e.pages.push_back(q.page);
            parts.emplace_back();
            // Pushing may have moved the storage, so the iterator is taken again.
            page = e.pages.end() - 1;
        }
        // All pages share one vertex array, so indices count from the glyph's first vertex: the
        // second glyph starts at 4 and uses 4, 5, 6 and 4, 6, 7.
        const auto base = static_cast<std::uint32_t>(v.size());
        v.insert(v.end(), {{q.min.x, q.min.y, 0.f},
                           {q.max.x, q.min.y, 0.f},
                           {q.max.x, q.max.y, 0.f},
                           {q.min.x, q.max.y, 0.f}});
        // UVs stay in texels here; DrawGraphic divides by the page's size through `uvRect`.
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

// [SECTION] Drawing a graphic

void UIRenderer::State::DrawGraphic(DrawList& list, const CanvasItem& d, const glm::mat4* canvasToWorld) {
    Graphic& g = *d.graphic;
    const Canvas& root = *d.root;
    const RectTransform* rt = g.gameObject().rectTransform();
    if (!rt) return;
    Color tint = g.color();
    const Selectable* control = nullptr;
    if (const auto it = targets.find(&g); it != targets.end()) {
        control = it->second;
        tint = Multiply(tint, StateTint(*control));
    }
    const float groupAlpha = d.group.alpha;
    // Group alpha multiplies in last: a colour alpha of 0.8 in a group at 0.5 draws at 0.4. The
    // caret gets this tint as well.
    tint.a *= groupAlpha;

    Entry& e = EntryFor(g);
    Emitter emit{list, e};
    if (canvasToWorld) {
        emit.inCanvas = true;
        emit.canvasToWorld = *canvasToWorld;
        emit.graphicToCanvas = ToCanvas(*rt, root.transform());
    } else {
        emit.screen = FlatMatrix(*rt);
    }
    DrawItem item;
    item.sortingOrder = root.sortingOrder();
    // Chosen apart from `material`, because the caret of a text is drawn with the image material
    // too.
    const Material* imageMaterial = canvasToWorld ? &depthImage : &image;
    const Material* material = imageMaterial;
    bool drawable = false;
    bool isText = false;
    if (e.kind == Kind::Unknown)
        e.kind = dynamic_cast<Image*>(&g)      ? Kind::Image
                 : dynamic_cast<RawImage*>(&g) ? Kind::Raw
                 : dynamic_cast<Text*>(&g)     ? Kind::Text
                                               : Kind::Other;
    if (e.kind == Kind::Image) {
        drawable = BuildImage(e, static_cast<Image&>(g), rt->rect(), item.mainTexture, item.uvRect);
    } else if (e.kind == Kind::Raw) {
        auto* raw = static_cast<RawImage*>(&g);
        item.mainTexture = raw->texture();
        item.uvRect = raw->uvRect;
        const Rect r = rt->rect();
        const ImageGeometry simple = ImageGeometry::Simple();
        std::vector<glm::vec3> v;
        for (const glm::vec2 p : simple.points)
            v.emplace_back(r.x + p.x * r.width, r.y + p.y * r.height, 0.f);
        // The vertices are recomputed on every draw, but an unchanged rect keeps the existing mesh
        // and with it the placed copies.
        UpdateMesh(e, std::move(v), simple.uv, {simple.indices});
        drawable = r.width > 0.f && r.height > 0.f;
    } else if (e.kind == Kind::Text) {
        drawable = BuildText(e, static_cast<Text&>(g), *rt, root.scaleFactor());
        material = canvasToWorld ? &depthText : &text;
        isText = true;
    }
    item.material = material;
    item.mesh = e.mesh;

    // Queues the graphic's mesh once with the given offset and colour; fully transparent copies
    // are skipped and take no slot in the emitter.
    const auto add = [&](const glm::mat4& local, const Color& color) {
        if (color.a <= 0.f) return;
        DrawItem d = item;
        d.tint = color.vec4();
        if (!isText) {
            emit(std::move(d), local);
            return;
        }
        // One draw per atlas page, matching the submesh order BuildText made. All of them share
        // the mesh and matrix, so on a canvas they also share one placed copy.
        for (std::size_t s = 0; s < e.pages.size(); ++s) {
            DrawItem part = d;
            part.submesh = static_cast<int>(s);
            // Looked up at draw time with the pixel size the layout was built for, so the page
            // numbers refer to the right atlas.
            const auto& page = e.font->Atlas(e.textKey->pixelSize).page(e.pages[s]);
            part.mainTexture = page;
            // Turns the texel UVs into fractions: texel 128 on a page 512 wide becomes 0.25.
            part.uvRect = {0.f, 0.f, 1.f / static_cast<float>(page->width()),
                           1.f / static_cast<float>(page->height())};
            emit(std::move(part), local);
        }
    };
    if (drawable && e.mesh) {
        if (const Outline* outline = d.outline; outline && outline->enabled()) {
            Color c = outline->effectColor();
            if (control) c = Multiply(c, StateTint(*control));
            // The outline fades with the graphic's own alpha and its group, though it does not
            // take the graphic's colour.
            c.a *= g.alpha() * groupAlpha;
            const glm::vec2 d = outline->effectDistance;
            // Four copies, one to each diagonal, go in before the graphic so that it covers their
            // middle. A distance of (1, -1) gives the same four offsets as (1, 1), in another
            // order.
            for (const glm::vec2 offset :
                 {glm::vec2(d.x, d.y), glm::vec2(d.x, -d.y), glm::vec2(-d.x, d.y), glm::vec2(-d.x, -d.y)})
                add(glm::translate(glm::mat4(1.f), glm::vec3(offset, 0.f)), c);
        }
        add(glm::mat4(1.f), tint);
    }
    // Outside the `drawable` test on purpose: an empty input field has no glyphs but still shows
    // its caret.
    if (isText)
        if (const auto it = fields.find(static_cast<const Text*>(&g)); it != fields.end())
            DrawCaret(emit, *it->second, static_cast<const Text&>(g), e, tint, root, *imageMaterial);
}

void UIRenderer::State::DrawCaret(Emitter& emit, InputField& field, const Text& label, const Entry& e,
                                  const Color& tint, const Canvas& root, const Material& material) {
    // Returning before the state is stamped lets Draw discard it, so a field that regains focus
    // later starts a fresh blink.
    if (!field.isFocused()) return;
    CaretState& c = carets[&field];
    const float now = Time::unscaledTime();
    // Restarting the blink on each change keeps the caret visible while the user types or moves
    // it. The Ref test catches a new field at a dead one's address.
    if (c.field.get() != &field || c.caret != field.caretPosition() || c.text != field.text()) {
        c.field = &field;
        c.since = now;
        c.caret = field.caretPosition();
        c.text = field.text();
    }
    // Stamped before the blink test, so the state also survives the frames in which the caret is
    // hidden.
    c.frame = frame;
    // The caret shows for the first half of each period: at a rate of 1 blink per second, from 0
    // to 0.5 s after the last change, then hidden until 1 s.
    const float period = 1.f / kCaretBlinkRate;
    if (std::fmod(now - c.since, period) >= period * 0.5f) return;

    // An empty text has no layout of its own: the caret stands where its first character would.
    TextLayoutResult empty;
    const TextLayoutResult* layout = &e.layout;
    // Also taken when the entry has never been laid out, as when its font did not load; the font
    // is then looked up here, and without one no caret is drawn.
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
    // The index was clamped to the layout's positions, as the field's caret may lie beyond what
    // the label shows: position 12 with 9 carets uses the last one, index 8.
    const glm::vec2 at = layout->carets[index];
    // Six percent of the font size, but at least 2 units: size 50 gives 3, while size 20 would
    // give 1.2 and gets 2.
    const float width = std::max(2.f, static_cast<float>(label.fontSize()) * 0.06f);
    const float height = layout->ascent - layout->descent;
    if (tint.a <= 0.f || height <= 0.f) return;
    DrawItem item;
    item.mesh = unitQuad;
    item.material = &material;
    item.sortingOrder = root.sortingOrder();
    item.tint = tint.vec4();
    // Scales the quad, then moves it half a width to the right and midway between ascent and
    // descent. With ascent 20 and descent -5 the height is 25 and the shift in y is 7.5. Going
    // through the same emitter places it after the text, in the next free slot.
    emit(std::move(item),
         glm::translate(glm::mat4(1.f), glm::vec3(at.x + width * 0.5f,
                                                  at.y + (layout->ascent + layout->descent) * 0.5f, 0.f)) *
             glm::scale(glm::mat4(1.f), glm::vec3(width, height, 1.f)));
}

}  // namespace easel
