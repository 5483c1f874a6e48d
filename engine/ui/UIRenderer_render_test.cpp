// Pixel checks of the UI: as the screen overlay — texts in both CJK faces, outlines, filled and sliced
// images, canvas-group alpha, raw images of render textures, control looks, the caret, draw order = hit
// order — and inside camera passes: camera canvases and world-space canvases, depth tested against the scene.
// Index of this file:
// [SECTION] Fixture
// [SECTION] Text
// [SECTION] Images and canvas groups
// [SECTION] Draw and hit order
// [SECTION] Controls
// [SECTION] Sliced images
// [SECTION] Camera and world canvases

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/render/RenderTestScene.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"

namespace easel {
namespace {

constexpr Color kBlack{0.f, 0.f, 0.f, 1.f};
constexpr Color kRed{1.f, 0.f, 0.f, 1.f};
constexpr Color kGreen{0.f, 1.f, 0.f, 1.f};
constexpr Color kBlue{0.f, 0.f, 1.f, 1.f};
constexpr Color kYellow{1.f, 1.f, 0.f, 1.f};

// [SECTION] Fixture

class UIRendererTest : public testing::RenderTestScene {
protected:
    void SetUp() override {
        RenderTestScene::SetUp();
        if (IsSkipped()) return;
        Font::RegisterLoader();
        camera = MakeCamera(kBlack);
        canvasObject = scene.CreateUIObject("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        Fit();
        source = ui.Attach(renderer());
    }
    void TearDown() override {
        if (source) ui.Detach(renderer());
        Time::Reset();
        RenderTestScene::TearDown();
    }

    // Refits the canvases to the screen after a resolution change.
    void Fit() {
        for (Canvas* c : scene.FindObjectsOfType<Canvas>()) c->FitToScreen(Screen::width(), Screen::height());
    }

    bool HaveFonts() const {
        return std::filesystem::exists(std::filesystem::path(EASEL_GENERATED_ASSETS_DIR) / "Fonts" /
                                       "NotoSansCJKsc-Regular.otf");
    }

    // A UI object covering a screen rectangle (pixels from the bottom left).
    SceneObject* Box(std::string name, Rect screen, Transform* parent = nullptr) {
        SceneObject* o = scene.CreateUIObject(std::move(name), parent ? parent : &canvasObject->transform());
        RectTransform* rt = o->rectTransform();
        rt->setPivot({0.f, 0.f});
        rt->SetAnchorsAndSize({0.f, 0.f}, screen.size());
        rt->setPosition({screen.x, screen.y, 0.f});
        return o;
    }
    Image* AddImage(std::string name, Rect screen, const Color& color, Transform* parent = nullptr) {
        Image* image = Box(std::move(name), screen, parent)->AddComponent<Image>();
        image->setColor(color);
        return image;
    }
    Text* AddText(std::string text, Rect screen, std::string font = "Fonts/NotoSansCJKjp-Regular",
                  int size = 24) {
        Text* t = Box("Text", screen)->AddComponent<Text>();
        t->setText(std::move(text));
        t->setFont(std::move(font));
        t->setFontSize(size);
        t->setAlignment(TextAnchor::MiddleCenter);
        return t;
    }

    // Pixels of the frame inside a screen rectangle for which `pred` holds.
    template <class P>
    static int Count(const Texture& frame, Rect r, P pred) {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
                n += pred(frame.GetPixel(x, y)) ? 1 : 0;
        return n;
    }
    static bool Ink(const Color& c) { return c.r > 0.5f && c.g > 0.5f && c.b > 0.5f; }
    // A layout rect (local units) in screen pixels: the canvas is unscaled here, so only the object moves it.
    static Rect OnScreen(const Text& t, Rect local) {
        const glm::vec3 origin = t.transform().TransformPoint({local.x, local.y, 0.f});
        return {origin.x, origin.y, local.width, local.height};
    }

    Camera* camera = nullptr;
    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    UIRenderer ui;
    int source = 0;
    Resources fonts{{EASEL_ASSETS_DIR, EASEL_GENERATED_ASSETS_DIR}};
};

// The topmost object the event system's raycasts hit at `p`, or null.
SceneObject* TopHit(EventSystem& events, glm::vec2 p) {
    PointerEventData d(&events);
    d.position = p;
    std::vector<RaycastResult> results;
    events.RaycastAll(d, results);
    return results.empty() ? nullptr : results.front().gameObject.get();
}

// [SECTION] Text

TEST_F(UIRendererTest, JapaneseAndChineseGlyphsPutInkInsideTheirBoxes) {
    if (!HaveFonts()) GTEST_SKIP() << "fonts were not generated";
    Screen::SetResolution(128, 64, false);
    Fit();
    Text* jp = AddText("日本語", {0, 32, 128, 32});
    Text* cn = AddText("中文", {0, 0, 128, 32}, "Fonts/NotoSansCJKsc-Regular");
    const auto frame = DrawFrame();
    ASSERT_TRUE(frame);
    for (Text* text : {jp, cn}) {
        SCOPED_TRACE(text->text());
        const auto layout = UIRenderer::LayoutText(*text);
        ASSERT_TRUE(layout);
        ASSERT_EQ(layout->glyphs.size(), text == jp ? 3u : 2u);
        int inside = 0;
        for (const PlacedGlyph& q : layout->glyphs) {
            EXPECT_FALSE(q.missing);
            const Rect box = OnScreen(*text, {q.min.x, q.min.y, q.max.x - q.min.x, q.max.y - q.min.y});
            const int ink = Count(*frame, box, Ink);
            EXPECT_GT(ink, static_cast<int>(box.width * box.height * 0.15f))
                << "glyph U+" << std::hex << static_cast<int>(q.codePoint);
            inside += ink;
        }
        // Everything drawn lies inside the text's bounds (one pixel of filtering allowed).
        const Rect b = OnScreen(*text, layout->bounds);
        const Rect half = text == jp ? Rect{0, 32, 128, 32} : Rect{0, 0, 128, 32};
        const int all = Count(*frame, half, Ink);
        const int inBounds = Count(*frame, {b.x - 1, b.y - 1, b.width + 2, b.height + 2}, Ink);
        EXPECT_EQ(all, inBounds);
        EXPECT_GE(all, inside);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(UIRendererTest, OutlineDrawsItsColourAroundTheText) {
    if (!HaveFonts()) GTEST_SKIP() << "fonts were not generated";
    Text* text = AddText("+", {0, 0, 64, 64}, "Fonts/NotoSansCJKjp-Regular", 40);
    const auto red = [](const Color& c) { return c.r > 0.6f && c.g < 0.3f && c.b < 0.3f; };
    const Rect all{0, 0, 64, 64};
    EXPECT_EQ(Count(*DrawFrame(), all, red), 0);
    auto* outline = text->gameObject().AddComponent<Outline>();
    outline->setEffectColor(kRed);
    outline->effectDistance = {2.f, -2.f};
    const auto frame = DrawFrame();
    const int ringed = Count(*frame, all, red);
    EXPECT_GT(ringed, 40);
    // Behind the text: the middle of the plus stays white.
    EXPECT_GT(Count(*frame, {30, 30, 4, 4}, Ink), 0);
    // Outline alpha follows the text's alpha.
    text->setAlpha(0.f);
    EXPECT_EQ(Count(*DrawFrame(), all, red), 0);
}

// [SECTION] Images and canvas groups

TEST_F(UIRendererTest, FilledImageAtHalfCoversExactlyTheLeftHalf) {
    Image* image = AddImage("Gauge", {0, 0, 64, 64}, kRed);
    image->setType(Image::Type::Filled);
    image->setFillMethod(Image::FillMethod::Horizontal);
    image->setFillAmount(0.5f);
    auto frame = DrawFrame();
    ASSERT_TRUE(frame);
    for (const int y : {1, 32, 62}) {
        EXPECT_TRUE(Near(frame->GetPixel(0, y), kRed));
        EXPECT_TRUE(Near(frame->GetPixel(31, y), kRed));
        EXPECT_TRUE(Near(frame->GetPixel(32, y), kBlack));
        EXPECT_TRUE(Near(frame->GetPixel(63, y), kBlack));
    }
    image->setFillMethod(Image::FillMethod::Radial360);
    image->setFillAmount(0.25f);  // from the bottom, clockwise: the lower-left quarter
    frame = DrawFrame();
    EXPECT_TRUE(Near(frame->GetPixel(8, 8), kRed));
    EXPECT_TRUE(Near(frame->GetPixel(8, 56), kBlack));
    EXPECT_TRUE(Near(frame->GetPixel(56, 8), kBlack));
}

TEST_F(UIRendererTest, CanvasGroupAlphaBlendsEverythingBelowIt) {
    SceneObject* panel = Box("Panel", {0, 0, 64, 64});
    auto* group = panel->AddComponent<CanvasGroup>();
    group->setAlpha(0.5f);
    AddImage("Half", {0, 0, 32, 64}, Color::white(), &panel->transform());
    SceneObject* inner = Box("Inner", {32, 0, 32, 64}, &panel->transform());
    inner->AddComponent<CanvasGroup>()->setAlpha(0.5f);
    AddImage("Quarter", {32, 0, 32, 64}, Color::white(), &inner->transform());
    const auto frame = DrawFrame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(NearRgb(frame->GetPixel(16, 32), {0.5f, 0.5f, 0.5f}));
    EXPECT_TRUE(NearRgb(frame->GetPixel(48, 32), {0.25f, 0.25f, 0.25f}));
    group->setAlpha(0.f);
    EXPECT_TRUE(NearRgb(DrawFrame()->GetPixel(16, 32), kBlack));
}

TEST_F(UIRendererTest, RawImageShowsARenderTextureAfterItsObjectsAreDeactivated) {
    camera->setCullingMask(1 << 0);
    auto picture = std::make_shared<RenderTexture>(16, 16, "Example");
    Camera* pictureCamera = MakeCamera(kBlue);
    pictureCamera->setDepth(-1.f);
    pictureCamera->setCullingMask(1 << 8);
    pictureCamera->setTargetTexture(picture);
    MeshRenderer* example = MakeQuad(ColorMaterial(kGreen), {0.f, 0.f, 0.f}, {1.f, 2.f}, 8);
    auto* raw = Box("Example", {0, 0, 64, 64})->AddComponent<RawImage>();
    raw->setTexture(picture);

    const auto first = DrawFrame();
    ASSERT_TRUE(first);
    EXPECT_TRUE(Near(At(*first, 0.5f, 0.5f), kGreen));
    EXPECT_TRUE(Near(At(*first, 0.1f, 0.5f), kBlue));
    example->gameObject().SetActive(false);
    pictureCamera->gameObject().SetActive(false);
    DrawFrame();
    const auto later = DrawFrame();
    EXPECT_TRUE(Near(At(*later, 0.5f, 0.5f), kGreen));
    EXPECT_TRUE(Near(At(*later, 0.1f, 0.5f), kBlue));
    // uvRect picks a part of the texture: its left quarter is all blue.
    raw->uvRect = {0.f, 0.f, 0.25f, 1.f};
    EXPECT_TRUE(Near(At(*DrawFrame(), 0.5f, 0.5f), kBlue));
}

// [SECTION] Draw and hit order

TEST_F(UIRendererTest, TopmostDrawnIsTopmostHit) {
    EventSystem events;
    // A second canvas earlier in the scene but with a higher sorting order, and siblings overlapping.
    SceneObject* overObject = scene.CreateUIObject("Over");
    Canvas* over = overObject->AddComponent<Canvas>();
    over->setSortingOrder(1);
    scene.CreateUIObject("Spacer");
    Fit();
    Image* below = AddImage("Below", {0, 0, 40, 40}, kBlue);
    Image* above = AddImage("Above", {20, 20, 40, 40}, kGreen);
    Image* top = AddImage("Top", {30, 0, 20, 64}, kRed, &overObject->transform());
    const auto frame = DrawFrame();
    ASSERT_TRUE(frame);
    const auto hit = [&](glm::vec2 p) { return TopHit(events, p); };
    const struct {
        glm::vec2 p;
        Image* expected;
    } cases[] = {{{10, 10}, below}, {{25, 25}, above}, {{35, 25}, top}, {{55, 55}, above}, {{40, 60}, top}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected->gameObject().name());
        EXPECT_EQ(hit(c.p), &c.expected->gameObject());
        EXPECT_TRUE(
            Near(frame->GetPixel(static_cast<int>(c.p.x), static_cast<int>(c.p.y)), c.expected->color()));
    }
    const std::vector<Graphic*> order = UIRenderer::DrawOrder();
    EXPECT_EQ(order, (std::vector<Graphic*>{below, above, top}));
}

// [SECTION] Controls

TEST_F(UIRendererTest, ButtonsDimWhenPressedAndFadeWhenDisabled) {
    EventSystem events;
    Image* image = AddImage("Button", {0, 0, 64, 64}, Color::white());
    auto* button = image->gameObject().AddComponent<Button>();
    button->targetGraphic = image;
    EXPECT_TRUE(NearRgb(DrawFrame()->GetPixel(32, 32), Color::white()));
    PointerEventData press(&events);
    button->OnPointerDown(press);
    EXPECT_TRUE(NearRgb(DrawFrame()->GetPixel(32, 32), {0.78f, 0.78f, 0.78f}));
    button->OnPointerUp(press);
    events.SetSelectedGameObject(nullptr);
    button->setInteractable(false);
    // Disabled: 0.78 at half alpha over black.
    EXPECT_TRUE(NearRgb(DrawFrame()->GetPixel(32, 32), {0.39f, 0.39f, 0.39f}));
}

TEST_F(UIRendererTest, FocusedInputFieldShowsABlinkingCaretAfterItsText) {
    if (!HaveFonts()) GTEST_SKIP() << "fonts were not generated";
    Image* background = AddImage("Field", {0, 0, 64, 64}, kBlue);
    auto* field = background->gameObject().AddComponent<InputField>();
    Text* text = AddText("", {0, 0, 64, 64});
    text->setAlignment(TextAnchor::MiddleLeft);
    field->textComponent = text;
    field->setText("ab");
    field->ActivateInputField();
    ASSERT_TRUE(field->isFocused());
    const auto layout = UIRenderer::LayoutText(*text);
    ASSERT_TRUE(layout);
    const glm::vec2 caret = layout->carets.back();
    const auto column = [&](const Texture& frame) { return Count(frame, {caret.x, 20.f, 2.f, 24.f}, Ink); };
    const Rect right{caret.x + 4.f, 0.f, 64.f - caret.x - 4.f, 64.f};
    auto frame = DrawFrame();
    EXPECT_GT(column(*frame), 10) << "caret at x " << caret.x;
    EXPECT_EQ(Count(*frame, right, Ink), 0) << "nothing past the caret";
    for (int i = 0; i < 36; ++i) Time::BeginFrame(1.0 / 60.0);  // past half a blink
    EXPECT_EQ(column(*DrawFrame()), 0);
    for (int i = 0; i < 36; ++i) Time::BeginFrame(1.0 / 60.0);
    EXPECT_GT(column(*DrawFrame()), 10);
    field->DeactivateInputField();
    EXPECT_EQ(column(*DrawFrame()), 0);
}

// [SECTION] Sliced images

TEST_F(UIRendererTest, SlicedImageKeepsItsCornersAtTheirSize) {
    // 12 × 12 pixels: a 4-pixel corner of its own colour in each corner, white elsewhere; border 4.
    auto texture = std::make_shared<Texture>("Frame", 12, 12);
    texture->setFilterMode(FilterMode::Point);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool left = x < 4, right = x >= 8, bottom = y < 4, top = y >= 8;
            texture->SetPixel(x, y,
                              left && bottom    ? kRed
                              : right && bottom ? kGreen
                              : left && top     ? kBlue
                              : right && top    ? kYellow
                                                : Color::white());
        }
    Image* image = AddImage("Panel", {0, 0, 64, 64}, Color::white());
    image->setSprite({texture, {0, 0, 12, 12}, 100.f, "Frame", {4, 4, 4, 4}});
    image->setType(Image::Type::Sliced);
    const auto frame = DrawFrame();
    ASSERT_TRUE(frame);
    const struct {
        int x, y;
        Color expected;
    } pixels[] = {
        {0, 0, kRed},           {3, 3, kRed},           {63, 0, kGreen},          {60, 3, kGreen},
        {0, 63, kBlue},         {3, 60, kBlue},         {63, 63, kYellow},        {60, 60, kYellow},
        {5, 1, Color::white()}, {1, 5, Color::white()}, {32, 32, Color::white()}, {58, 62, Color::white()}};
    for (const auto& p : pixels)
        EXPECT_TRUE(Near(frame->GetPixel(p.x, p.y), p.expected)) << p.x << ", " << p.y;
    // Without the centre the camera's black shows through the middle only.
    image->fillCenter = false;
    const auto open = DrawFrame();
    EXPECT_TRUE(Near(open->GetPixel(32, 32), kBlack));
    EXPECT_TRUE(Near(open->GetPixel(32, 1), Color::white()));
    EXPECT_TRUE(Near(open->GetPixel(1, 1), kRed));
}

// A canvas of `size` units under a root canvas object, `unit` world units per canvas unit.
Canvas* MakeWorldCanvas(Scene& scene, glm::vec3 position, glm::vec2 size, float unit) {
    SceneObject* o = scene.CreateUIObject("World Canvas");
    Canvas* canvas = o->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::WorldSpace;
    RectTransform* rt = o->rectTransform();
    rt->setSizeDelta(size);
    rt->setLocalScale(glm::vec3(unit));
    rt->setPosition(position);
    return canvas;
}

// A child filling the part of its parent between two anchors.
Image* Anchored(Scene& scene, Transform& parent, glm::vec2 min, glm::vec2 max, const Color& color) {
    SceneObject* o = scene.CreateUIObject("Image", &parent);
    RectTransform* rt = o->rectTransform();
    rt->setAnchorMin(min);
    rt->setAnchorMax(max);
    rt->setSizeDelta({0.f, 0.f});
    Image* image = o->AddComponent<Image>();
    image->setColor(color);
    return image;
}

// [SECTION] Camera and world canvases

TEST_F(UIRendererTest, WorldCanvasIsSeenThroughThePerspectiveCameraAndHiddenBehindACube) {
    canvasObject->SetActive(false);
    camera->setOrthographic(false);
    // 1 × 1 world units at (1, 0.5, 0), seen from (0, 0, -10); the backdrop shows the opposite side is empty.
    const glm::vec3 centre{1.f, 0.5f, 0.f};
    Canvas* world = MakeWorldCanvas(scene, centre, {100, 100}, 0.01f);
    Anchored(scene, world->transform(), {0, 0}, {1, 1}, kRed);
    // Later in the tree, so on top, although its middle is farther from the camera than the red one's.
    Anchored(scene, world->transform(), {0.5f, 0}, {1, 1}, kBlue);
    const glm::vec3 left = camera->WorldToScreenPoint(centre + glm::vec3(-0.25f, 0.f, 0.f));
    const glm::vec3 right = camera->WorldToScreenPoint(centre + glm::vec3(0.25f, 0.f, 0.f));
    const glm::vec3 mirror = camera->WorldToScreenPoint({-centre.x, centre.y, 0.f});
    const auto pixel = [](const Texture& t, glm::vec3 p) {
        return t.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    auto frame = DrawFrame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(Near(pixel(*frame, left), kRed));
    EXPECT_TRUE(Near(pixel(*frame, right), kBlue));
    EXPECT_TRUE(Near(pixel(*frame, mirror), kBlack));
    // An opaque cube between the camera and the canvas's right half hides that half only.
    SceneObject* cube = scene.CreateObject("Cube");
    const glm::vec3 eye = camera->transform().position(), target = centre + glm::vec3(0.25f, 0.f, 0.f);
    cube->transform().setPosition(glm::mix(eye, target, 0.8f));
    cube->AddComponent<MeshFilter>()->setMesh(MeshFactory::Box(glm::vec3(0.3f)));
    cube->AddComponent<MeshRenderer>()->setSharedMaterial(ColorMaterial(kGreen));
    frame = DrawFrame();
    EXPECT_TRUE(Near(pixel(*frame, right), kGreen));
    EXPECT_TRUE(Near(pixel(*frame, left), kRed));
    // The same cube behind the canvas is hidden by it.
    cube->transform().setPosition(glm::mix(eye, target, 1.2f));
    EXPECT_TRUE(Near(pixel(*DrawFrame(), right), kBlue));
    // Only cameras that render the canvas's layer draw it.
    world->gameObject().setLayer(8);
    camera->setCullingMask(~(1 << 8));
    EXPECT_TRUE(Near(pixel(*DrawFrame(), left), kBlack));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(UIRendererTest, CameraCanvasIsDrawnByItsCameraAtItsPlaneAndHitThroughIt) {
    EventSystem events;
    camera->setOrthographic(false);
    canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    canvas->setPlaneDistance(5.f);
    Fit();
    Image* leftHalf = Anchored(scene, canvasObject->transform(), {0, 0}, {0.5f, 1}, kRed);
    // A green backdrop behind the canvas's plane (10 units from the camera).
    MeshRenderer* backdrop = MakeQuad(ColorMaterial(kGreen), {0.f, 0.f, 0.f}, {40.f, 40.f});
    auto frame = DrawFrame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(Near(frame->GetPixel(2, 32), kRed));
    EXPECT_TRUE(Near(frame->GetPixel(30, 60), kRed));
    EXPECT_TRUE(Near(frame->GetPixel(34, 32), kGreen));
    const auto hit = [&](glm::vec2 p) { return TopHit(events, p); };
    EXPECT_EQ(hit({16, 32}), &leftHalf->gameObject());
    EXPECT_EQ(hit({48, 32}), nullptr);
    // Nearer than the plane, the scene covers the canvas: it is drawn in the camera's pass, depth tested.
    backdrop->transform().setPosition({0.f, 0.f, -8.f});
    EXPECT_TRUE(Near(DrawFrame()->GetPixel(16, 32), kGreen));
    // Without its camera it is an overlay again, on top of everything.
    canvas->worldCamera = nullptr;
    Fit();
    frame = DrawFrame();
    EXPECT_TRUE(Near(frame->GetPixel(16, 32), kRed));
    EXPECT_TRUE(Near(frame->GetPixel(48, 32), kGreen));
    EXPECT_EQ(hit({16, 32}), &leftHalf->gameObject());
}

TEST_F(UIRendererTest, CameraCanvasOfATargetTextureCameraIsDrawnIntoItsTexture) {
    auto picture = std::make_shared<RenderTexture>(32, 16, "Picture");
    Camera* pictureCamera = MakeCamera(kBlue);
    pictureCamera->setDepth(-1.f);
    pictureCamera->setTargetTexture(picture);
    canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = pictureCamera;
    Fit();
    Anchored(scene, canvasObject->transform(), {0, 0}, {0.5f, 1}, kRed);
    const auto screen = DrawFrame();
    ASSERT_TRUE(screen);
    const auto red = [](const Color& c) { return c.r > 0.5f && c.g < 0.5f && c.b < 0.5f; };
    EXPECT_EQ(Count(*screen, {0, 0, 64, 64}, red), 0) << "not on the screen";
    const auto drawn = renderer().ReadPixels(picture);
    ASSERT_TRUE(drawn);
    EXPECT_TRUE(Near(drawn->GetPixel(1, 8), kRed));
    EXPECT_TRUE(Near(drawn->GetPixel(15, 15), kRed));
    EXPECT_TRUE(Near(drawn->GetPixel(17, 8), kBlue));
    EXPECT_TRUE(Near(drawn->GetPixel(30, 1), kBlue));
}

}  // namespace
}  // namespace easel
