// Pixel checks of the render pipeline: cameras and their targets, culling, pass order, fallbacks.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/DeformableStrip.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/PngCodec.h"
#include "engine/render/RenderTestScene.h"
#include "engine/render/RenderTexture.h"

namespace easel {
namespace {

constexpr Color kBackground{0.f, 0.f, 0.f, 1.f};
constexpr Color kRed{1.f, 0.f, 0.f, 1.f};
constexpr Color kGreen{0.f, 1.f, 0.f, 1.f};
constexpr Color kBlue{0.f, 0.f, 1.f, 1.f};
// No material in these tests is magenta, so a magenta pixel shows that the fallback shader drew
// it.
constexpr Color kMagenta{1.f, 0.f, 1.f, 1.f};

// With the fixture's default camera the tests place quads in a view from -1 to 1 on both axes,
// while At takes fractions of the picture: world x = -0.75 is sampled at (-0.75 + 1) / 2 = 0.125.
class SceneRendererTest : public testing::RenderTestScene {};

// Ties drawing to the camera's own projection math: the pixel that WorldToScreenPoint names must
// show the quad, in both projections. The point is off centre, so a picture flipped left to right
// would fail the mirror check.
TEST_F(SceneRendererTest, CamerasDrawWhereWorldToScreenPointSays) {
    for (const bool orthographic : {true, false}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        Camera* camera = MakeCamera(kBackground, orthographic, 2.f);
        const glm::vec3 point{0.6f, -0.9f, 1.f};
        MeshRenderer* quad = MakeQuad(ColorMaterial(kRed), point, {0.25f, 0.25f});
        const auto frame = DrawFrame();
        ASSERT_TRUE(frame);
        const glm::vec3 screen = camera->WorldToScreenPoint(point);
        EXPECT_TRUE(Near(frame->GetPixel(static_cast<int>(screen.x), static_cast<int>(screen.y)), kRed));
        // Mirror image of the point: nothing there.
        EXPECT_TRUE(Near(frame->GetPixel(kSize - 1 - static_cast<int>(screen.x), static_cast<int>(screen.y)),
                         kBackground));
        // Both objects go before the next pass, otherwise the orthographic camera and its quad
        // would still be in the scene for the perspective one.
        DestroyImmediate(&camera->gameObject());
        DestroyImmediate(&quad->gameObject());
    }
}

TEST_F(SceneRendererTest, PerspectiveMakesFartherObjectsSmaller) {
    MakeCamera(kBackground, false);
    // Same size, the green one twice as far: at the height where only the near one reaches, only red.
    MakeQuad(ColorMaterial(kRed), {-1.f, 0.f, 0.f}, {2.f, 4.f});
    MakeQuad(ColorMaterial(kGreen), {2.f, 0.f, 10.f}, {4.f, 4.f});
    const auto frame = DrawFrame();
    ASSERT_TRUE(frame);
    // Rows are scanned from the bottom up and the last match is kept, so the result is the quad's
    // top edge in a column 8 pixels left of the centre.
    const int redTop = [&] {
        int top = 0;
        for (int y = 0; y < kSize; ++y)
            if (Near(frame->GetPixel(kSize / 2 - 8, y), kRed)) top = y;
        return top;
    }();
    // Stays 0 if no green is found. The comparison with redTop would then pass by itself, which is
    // why the last check also requires green above the middle.
    int greenTop = 0;
    for (int y = 0; y < kSize; ++y)
        if (Near(frame->GetPixel(kSize / 2 + 8, y), kGreen)) greenTop = y;
    EXPECT_GT(redTop, greenTop);
    EXPECT_GT(greenTop, kSize / 2);
}

TEST_F(SceneRendererTest, CullingMaskAndVisibilityDecideWhatIsDrawn) {
    Camera* camera = MakeCamera(kBackground);
    // Clears bit 5 alone, so the camera draws every layer but 5.
    camera->setCullingMask(~(1 << 5));
    MeshRenderer* drawn = MakeQuad(ColorMaterial(kRed), {-0.75f, 0.f, 0.f}, {0.5f, 2.f});
    MakeQuad(ColorMaterial(kGreen), {-0.25f, 0.f, 0.f}, {0.5f, 2.f}, 5);
    MeshRenderer* disabled = MakeQuad(ColorMaterial(kGreen), {0.25f, 0.f, 0.f}, {0.5f, 2.f});
    disabled->setEnabled(false);
    MeshRenderer* destroyed = MakeQuad(ColorMaterial(kGreen), {0.75f, 0.f, 0.f}, {0.5f, 2.f});
    Destroy(&destroyed->gameObject());
    const auto frame = DrawFrame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(Near(At(*frame, 0.125f, 0.5f), kRed));
    EXPECT_TRUE(Near(At(*frame, 0.375f, 0.5f), kBackground)) << "layer 5 is culled";
    EXPECT_TRUE(Near(At(*frame, 0.625f, 0.5f), kBackground)) << "disabled renderer";
    EXPECT_TRUE(Near(At(*frame, 0.875f, 0.5f), kBackground)) << "destroyed object";

    // The control strip was visible a moment ago, so its absence now comes from the deactivation.
    drawn->gameObject().SetActive(false);
    EXPECT_TRUE(Near(At(*DrawFrame(), 0.125f, 0.5f), kBackground)) << "inactive object";
}

TEST_F(SceneRendererTest, TransparentDrawsAfterOpaqueBackToFrontUnlessSortingOrderSays) {
    MakeCamera(kBackground);
    // Added nearest first; drawn farthest first. Each is half transparent over black.
    MeshRenderer* nearRed = MakeQuad(ColorMaterial(kRed.WithAlpha(0.5f), true), {0, 0, 1});
    MeshRenderer* farBlue = MakeQuad(ColorMaterial(kBlue.WithAlpha(0.5f), true), {0, 0, 2});
    // An opaque quad added last, behind both on the right half only.
    MakeQuad(ColorMaterial(kGreen), {0.5f, 0, 3}, {1.f, 2.f});
    auto frame = DrawFrame();
    ASSERT_TRUE(frame);
    // Blue over black gives (0, 0, 0.5), then red over that gives (0.5, 0, 0.25). The opposite
    // order would give (0.25, 0, 0.5).
    EXPECT_TRUE(NearRgb(At(*frame, 0.25f, 0.5f), {0.5f, 0.f, 0.25f}));
    // Green is laid down first, blue makes it (0, 0.5, 0.5), and red makes it (0.5, 0.25, 0.25).
    // Had the opaque quad been drawn in the order it was added, it would have covered both.
    EXPECT_TRUE(NearRgb(At(*frame, 0.75f, 0.5f), {0.5f, 0.25f, 0.25f})) << "opaque first, whatever its order";

    // A higher sorting order draws later, whatever the distance.
    farBlue->setSortingOrder(1);
    nearRed->setSortingOrder(0);
    frame = DrawFrame();
    // Red now goes first, giving (0.5, 0, 0), and the farther blue blends over it to (0.25, 0,
    // 0.5).
    EXPECT_TRUE(NearRgb(At(*frame, 0.25f, 0.5f), {0.25f, 0.f, 0.5f}));
}

// The main camera draws layer 0 and the picture camera layer 8, so the green quad can reach the
// screen only through the render texture.
TEST_F(SceneRendererTest, RenderTextureKeepsItsPictureAfterItsObjectsAreDeactivated) {
    MakeCamera(kBackground)->setCullingMask(1 << 0);
    auto picture = std::make_shared<RenderTexture>(16, 16, "Example");
    Camera* pictureCamera = MakeCamera(kBlue);
    // The lower depth places this camera before the main one, so the texture is filled by the time
    // the screen quad samples it in the same frame.
    pictureCamera->setDepth(-1.f);
    pictureCamera->setCullingMask(1 << 8);
    pictureCamera->setTargetTexture(picture);
    MeshRenderer* example = MakeQuad(ColorMaterial(kGreen), {0.f, 0.f, 0.f}, {1.f, 2.f}, 8);
    // The screen shows the render texture on a quad, as a raw image would.
    auto shown = std::make_shared<Material>("Unlit/Texture");
    shown->SetTexture("_MainTex", picture);
    MakeQuad(shown);

    const auto first = DrawFrame();
    ASSERT_TRUE(first);
    // The example quad is 1 wide in a view 2 wide, so it covers fractions 0.25 to 0.75: the middle
    // is green, and 0.1 shows the picture camera's blue clear.
    EXPECT_TRUE(Near(At(*first, 0.5f, 0.5f), kGreen));
    EXPECT_TRUE(Near(At(*first, 0.1f, 0.5f), kBlue));

    // With the camera inactive as well, nothing clears or redraws the texture from here on.
    example->gameObject().SetActive(false);
    pictureCamera->gameObject().SetActive(false);
    // An extra frame passes first, so a target that was released at the end of an unused frame
    // would be noticed in the next.
    DrawFrame();
    const auto later = DrawFrame();
    const auto readBack = renderer().ReadPixels(picture);
    ASSERT_TRUE(readBack);
    EXPECT_EQ(readBack->width(), 16);
    EXPECT_TRUE(Near(At(*readBack, 0.5f, 0.5f), kGreen));
    EXPECT_TRUE(Near(At(*readBack, 0.1f, 0.5f), kBlue));
    EXPECT_TRUE(Near(At(*later, 0.5f, 0.5f), kGreen));
}

// Covers two ways to lack a usable shader: a source whose fragment stage uses an undeclared name,
// and a name that was not registered. Each fills one half of the view, so both fallbacks are
// checked in one frame.
TEST_F(SceneRendererTest, BrokenAndMissingShadersLogTheirNameAndDrawTheFallback) {
    renderer().shaders().AddSource("Test/Broken",
                                   "#version 300 es\nlayout(location = 0) in vec3 a_Position;\n"
                                   "uniform mat4 easel_ObjectToWorld;\nuniform mat4 easel_MatrixVP;\n"
                                   "void main() { gl_Position = easel_MatrixVP * easel_ObjectToWorld * "
                                   "vec4(a_Position, 1.0); }\n",
                                   "#version 300 es\nprecision mediump float;\nout vec4 c;\n"
                                   "void main() { c = vec4(undefinedThing); }\n");
    MakeCamera(kBackground);
    MakeQuad(std::make_shared<Material>("Test/Broken"), {-0.5f, 0.f, 0.f}, {1.f, 2.f});
    MakeQuad(std::make_shared<Material>("Test/NoSuchShader"), {0.5f, 0.f, 0.f}, {1.f, 2.f});
    const auto frame = DrawFrame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(Near(At(*frame, 0.25f, 0.5f), kMagenta));
    EXPECT_TRUE(Near(At(*frame, 0.75f, 0.5f), kMagenta));
    EXPECT_GE(log.Count(LogLevel::Error, "Shader 'Test/Broken': the fragment shader does not compile"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Shader 'Test/NoSuchShader' not found"), 1);
    // Logged once, not every frame.
    DrawFrame();
    // The log has been collecting since before the first frame, so a count of 1 means that the
    // second frame added nothing.
    EXPECT_EQ(log.Count(LogLevel::Error, "Test/NoSuchShader"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Test/Broken': the fragment shader"), 1);
}

TEST_F(SceneRendererTest, ChangedPixelsAndVerticesReachTheGpu) {
    MakeCamera(kBackground);
    auto texture = std::make_shared<Texture>("Changing", 1, 1);
    texture->SetPixel(0, 0, kRed);
    auto material = std::make_shared<Material>("Unlit/Texture");
    material->SetTexture("_MainTex", texture);
    // A strip 2 by 2 units with two columns and two rows fills the view; it has one more line of
    // vertices than cells in each direction, hence the inclusive loop over columns below.
    DeformableStrip strip(2.f, 2.f, 2, 2);
    SceneObject* o = scene.CreateObject("Strip");
    o->AddComponent<MeshFilter>()->setMesh(strip.mesh());
    o->AddComponent<MeshRenderer>()->setSharedMaterial(material);
    // This frame puts the first pixels and vertices on the GPU. Without it, the later frame would
    // test a first upload and not an update.
    EXPECT_TRUE(Near(At(*DrawFrame(), 0.5f, 0.9f), kRed));

    texture->SetPixel(0, 0, kGreen);
    // Fold the top row down to the middle: the top quarter is empty now.
    for (int c = 0; c <= strip.columns(); ++c) strip.SetPosition(c, 2, strip.RestPosition(c, 1));
    strip.Apply();
    const auto frame = DrawFrame();
    // Green here shows that the new pixel arrived; the bare background near the top shows that the
    // moved vertices did.
    EXPECT_TRUE(Near(At(*frame, 0.5f, 0.25f), kGreen));
    EXPECT_TRUE(Near(At(*frame, 0.5f, 0.9f), kBackground));
}

// A texture whose texels are all opaque grey is stored with one byte each, and anything else with
// four. The drawn colour has to come out the same in both layouts.
TEST_F(SceneRendererTest, OneChannelPicturesTakeAByteATexelAndDrawTheSame) {
    MakeCamera(kBackground);
    auto material = std::make_shared<Material>("Unlit/Texture");
    MakeQuad(material);
    // Gives 0 when no copy has that name, so a missing copy fails the size checks. Each case names
    // its own texture, which keeps copies from earlier cases out of the result.
    const auto bytesOf = [this](std::string_view name) {
        for (const auto& copy : renderer().device().TextureCopies())
            if (copy.name == name) return copy.bytes;
        return std::size_t{0};
    };
    struct Case {
        const char* name;
        Color texel;
        std::size_t bytesPerTexel;
    };
    const Case cases[] = {
        {"opaque grey", {0.4f, 0.4f, 0.4f, 1.f}, 1},
        {"opaque white", {1.f, 1.f, 1.f, 1.f}, 1},
        {"opaque black", {0.f, 0.f, 0.f, 1.f}, 1},
        {"colour", {1.f, 0.5f, 0.f, 1.f}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto texture = std::make_shared<Texture>(c.name, 4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, c.texel);
        material->SetTexture("_MainTex", texture);
        EXPECT_TRUE(Near(At(*DrawFrame(), 0.5f, 0.5f), c.texel));
        // There are 4 x 4 = 16 texels, so a grey picture takes 16 bytes and the coloured one 64.
        EXPECT_EQ(bytesOf(c.name), 16 * c.bytesPerTexel);
        // New pixels of the same size that need all four channels replace the one-channel copy.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, kRed);
        // Red has unequal channels, so a grey case has to change its storage layout here, not just
        // its contents; the size then becomes 16 x 4 = 64 bytes.
        EXPECT_TRUE(Near(At(*DrawFrame(), 0.5f, 0.5f), kRed));
        EXPECT_EQ(bytesOf(c.name), 64u);
    }
}

TEST_F(SceneRendererTest, ReloadableTexturesKeepNoCpuPixelsAndTheirUnusedGpuCopiesStayInABudget) {
    MakeCamera(kBackground);
    // 1024 × 1024 with mips: a few of these pass the budget.
    constexpr int kSide = 1024;
    // Four bytes a texel, plus a third for the mip chain (1 + 1/4 + 1/16 + ... approaches 4/3):
    // about 5.6 million bytes for each texture.
    const std::size_t bytes = std::size_t{kSide} * kSide * 4 * 4 / 3;
    // The division rounds down, so adding 2 makes the whole set exceed the budget by more than one
    // texture, whatever the budget is.
    const int count = static_cast<int>(GraphicsDevice::kReloadableTextureBudget / bytes) + 2;
    // Counts how often each texture's source runs. The sources write to it by reference, so it
    // must outlive any decode.
    std::vector<int> decodes(static_cast<std::size_t>(count), 0);
    std::vector<std::shared_ptr<Texture>> textures;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t red = i % 2 ? 0 : 255;
        // The index and colour are captured by value because the source runs after this loop
        // iteration has ended.
        Texture::PixelSource source = [&decodes, i, red]() {
            ++decodes[static_cast<std::size_t>(i)];
            std::vector<std::uint8_t> rgba(std::size_t{kSide} * kSide * 4, 0);
            for (std::size_t p = 0; p < rgba.size(); p += 4) {
                rgba[p] = red;
                rgba[p + 1] = static_cast<std::uint8_t>(255 - red);
                rgba[p + 3] = 255;
            }
            return rgba;
        };
        auto t = std::make_shared<Texture>(fmt::format("Big{}", i), kSide, kSide, std::move(source));
        t->setMipmaps(true);
        textures.push_back(std::move(t));
    }
    auto material = std::make_shared<Material>("Unlit/Texture");
    MakeQuad(material);
    auto draw = [&](int i) {
        material->SetTexture("_MainTex", textures[static_cast<std::size_t>(i)]);
        return At(*DrawFrame(), 0.5f, 0.5f);
    };

    EXPECT_TRUE(Near(draw(0), kRed));
    // The CPU pixels are dropped once uploaded; they can be made again from the source.
    EXPECT_FALSE(textures[0]->pixelsResident()) << "the GPU holds the picture";
    EXPECT_TRUE(Near(draw(0), kRed));
    EXPECT_EQ(decodes[0], 1) << "a kept GPU copy is drawn without decoding again";

    // Drawing the others in turn leaves texture 0 as the least recently drawn, and so the first to
    // be evicted. Odd ones are green and even ones red, so drawing a neighbour's copy by mistake
    // would show.
    for (int i = 1; i < count; ++i) EXPECT_TRUE(Near(draw(i), i % 2 ? kGreen : kRed));
    const int kept = renderer().device().stats().textures;
    EXPECT_LT(kept, count) << "the least recently drawn copies went";
    EXPECT_EQ(decodes[static_cast<std::size_t>(count - 1)], 1);
    EXPECT_TRUE(Near(draw(0), kRed)) << "an evicted texture decodes again and draws the same";
    // One decode for the first draw and one after the eviction.
    EXPECT_EQ(decodes[0], 2);
    for (const auto& t : textures) EXPECT_FALSE(t->pixelsResident());
}

// The resolution changes between two frames without recreating the renderer, so the next frame has
// to resize its screen buffer by itself.
TEST_F(SceneRendererTest, ScreenBufferFollowsTheRenderResolution) {
    MakeCamera(kBackground);
    MakeQuad(ColorMaterial(kRed));
    EXPECT_EQ(DrawFrame()->width(), kSize);
    Screen::SetResolution(kSize / 2, kSize, false);
    const auto half = DrawFrame();
    EXPECT_EQ(half->width(), kSize / 2);
    EXPECT_EQ(half->height(), kSize);
    EXPECT_TRUE(Near(At(*half, 0.5f, 0.5f), kRed));
}

TEST_F(SceneRendererTest, OverlayDrawsOnTopInScreenPixels) {
    MakeCamera(kBackground);
    MakeQuad(ColorMaterial(kRed));
    // A quad of 16 x 16 pixels centred on (8, 8) covers 0 to 16 on both axes from the bottom left.
    // Pixel (4, 4) is inside it, and (20, 20) still shows the camera's red quad.
    const auto quad = MeshFactory::Quad(16.f, 16.f);
    const auto ink = ColorMaterial(kGreen);
    const int id = renderer().AddOverlaySource([&](DrawList& list) {
        DrawItem item;
        item.mesh = quad;
        item.material = ink.get();
        item.objectToWorld = glm::translate(glm::mat4(1.f), glm::vec3(8.f, 8.f, 0.f));
        list.Add(item);
    });
    const auto frame = DrawFrame();
    // The callback refers to this test's locals, so it is removed before they go out of scope.
    renderer().RemoveOverlaySource(id);
    EXPECT_TRUE(Near(frame->GetPixel(4, 4), kGreen));
    EXPECT_TRUE(Near(frame->GetPixel(20, 20), kRed));
}

TEST_F(SceneRendererTest, SavesTheScreenAsPng) {
    MakeCamera(kBackground);
    MakeQuad(ColorMaterial(kRed), {0.f, 0.5f, 0.f}, {2.f, 1.f});
    DrawFrame();
    const auto file = std::filesystem::temp_directory_path() / "easel_render_test_screen.png";
    // SavePng returns an error or nothing, so false means success.
    ASSERT_FALSE(renderer().SavePng(file));
    Resources files({file.parent_path()});
    PngCodec::RegisterLoader();
    // Drops any picture already held under this name, so the load below reads the file just
    // written.
    Resources::Unload(file.stem().string());
    const auto loaded = Resources::Load<Texture>(file.stem().string());
    ASSERT_TRUE(loaded);
    // The screen is read back bottom row first while PNG stores the top row first, so a missed
    // flip on saving or loading would swap these two samples.
    EXPECT_TRUE(Near(At(*loaded, 0.5f, 0.9f), kRed)) << "top stays on top";
    EXPECT_TRUE(Near(At(*loaded, 0.5f, 0.1f), kBackground));
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace easel
