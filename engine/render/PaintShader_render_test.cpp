// Pixel checks of the shaders the game sets properties on: paint, tape, frame, background, roller.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/RenderTestScene.h"
#include "engine/testing/Guards.h"

namespace easel {
namespace {

// Blue shares no channel with the red and green used below, so a sample shows clearly whether the
// background or the surface was hit.
constexpr Color kBackground{0.f, 0.f, 1.f, 1.f};
constexpr Color kRed{1.f, 0.f, 0.f, 1.f};
constexpr Color kGreen{0.f, 1.f, 0.f, 1.f};
constexpr Color kTapeBeige{0.87f, 0.80f, 0.66f, 1.f};
// Lit shaders shade softly; colours stay within this of what the game set.
constexpr float kLitTolerance = 0.2f;

// The left half is the shape (opaque white), the right half is cut away (alpha 0).
std::shared_ptr<Texture> LeftHalfMask() {
    // Texels 0 to 7 of 16 are opaque, which puts the edge at u = 0.5. Point filtering keeps that
    // edge hard, with no half-transparent texels between the halves.
    auto mask = std::make_shared<Texture>("LeftHalf", 16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) mask->SetPixel(x, y, x < 8 ? Color::white() : Color::clear());
    mask->setFilterMode(FilterMode::Point);
    return mask;
}

// Builds both looks used below: isMask = 0 for plain paint and 1 for tape, which also switches on
// the secondary normal and some metallic. Upper is how far up v the paint reaches.
std::shared_ptr<Material> PaintMaterial(float upper, int cutOut, int isMask) {
    auto m = std::make_shared<Material>("Paint");
    m->SetColor("PaintColor", kRed);
    m->SetTexture("MaskTexture", LeftHalfMask());
    m->SetFloat("Upper", upper);
    m->SetInt("CutOut", cutOut);
    m->SetInt("IsMask", isMask);
    m->SetVector("NormalPower", {1, 1, 1, 0});
    m->SetInt("UseSecondaryNormal", isMask);
    m->SetFloat("Metallic", isMask ? 0.3f : 0.f);
    m->SetFloat("Smoothness", 0.5f);
    return m;
}

class PaintShaderTest : public testing::RenderTestScene {};

// Sample points (viewport = quad uv): inside / outside the shape, below / above several Upper values.
struct Sample {
    float u, v;
};
// The v values lie between the Upper values tested (0, 0.25, 0.5, 1), so no sample sits on a paint
// edge where rounding would decide. For example, Upper 0.5 paints 0.1 and 0.4 but not 0.6 or 0.9.
constexpr Sample kSamples[] = {{0.25f, 0.1f}, {0.25f, 0.4f}, {0.25f, 0.6f}, {0.25f, 0.9f},
                               {0.75f, 0.1f}, {0.75f, 0.4f}, {0.75f, 0.6f}, {0.75f, 0.9f}};

TEST_F(PaintShaderTest, PaintShowsUpToUpperAlongVAndOnlyInsideTheShapeWhenCutOut) {
    MakeCamera(kBackground);
    MeshRenderer* paint = MakeQuad(PaintMaterial(0.f, 0, 0));
    for (const float upper : {0.f, 0.25f, 0.5f, 1.f}) {
        for (const int cutOut : {0, 1}) {
            // Both properties are set on every round, so a case does not depend on the one before
            // it.
            paint->material().SetFloat("Upper", upper);
            paint->material().SetInt("CutOut", cutOut);
            const auto frame = DrawFrame();
            // The frame is dereferenced below, so a missing one has to end the test here.
            ASSERT_TRUE(frame);
            for (const Sample& s : kSamples) {
                SCOPED_TRACE(::testing::Message()
                             << "Upper " << upper << " CutOut " << cutOut << " at u " << s.u << " v " << s.v);
                // With Upper 0.5 and CutOut 1, the two samples at u = 0.25 with v = 0.1 and 0.4
                // are red and the other six show the background. Painted samples get the wide lit
                // tolerance, while the cleared background has to match closely.
                const bool painted = s.v <= upper && (cutOut == 0 || s.u < 0.5f);
                EXPECT_TRUE(NearRgb(At(*frame, s.u, s.v), painted ? kRed : kBackground,
                                    painted ? kLitTolerance : 0.02f));
            }
        }
    }
}

TEST_F(PaintShaderTest, TapeIsBeigeTakesPaintUpToUpperAndLeavesTheShapeOpen) {
    MakeCamera(kBackground);
    MakeQuad(PaintMaterial(0.5f, 0, 1));
    const auto frame = DrawFrame();
    ASSERT_TRUE(frame);
    // The mask works the other way round from a cut-out: the left half is open at every v. On the
    // right, v = 0.1 and 0.4 are painted red and 0.6 and 0.9 stay beige.
    for (const Sample& s : kSamples) {
        SCOPED_TRACE(::testing::Message() << "u " << s.u << " v " << s.v);
        if (s.u < 0.5f)
            EXPECT_TRUE(Near(At(*frame, s.u, s.v), kBackground)) << "the shape shows what is behind the tape";
        else
            EXPECT_TRUE(NearRgb(At(*frame, s.u, s.v), s.v <= 0.5f ? kRed : kTapeBeige, kLitTolerance));
    }
}

// The spread of the red channel along one row of the viewport, between u0 and u1.
float RedSpread(const Texture& frame, float v, float u0, float u1) {
    // The start values are the far ends of the channel's range, so the first pixel replaces both.
    // A range without pixels would return -1, which passes a less-than check.
    float lo = 1.f, hi = 0.f;
    const int y = static_cast<int>(v * static_cast<float>(frame.height()));
    for (int x = static_cast<int>(u0 * static_cast<float>(frame.width()));
         x < static_cast<int>(u1 * static_cast<float>(frame.width())); ++x) {
        lo = std::min(lo, frame.GetPixel(x, y).r);
        hi = std::max(hi, frame.GetPixel(x, y).r);
    }
    return hi - lo;
}

TEST_F(PaintShaderTest, NormalPowerGivesTheSurfaceItsReliefOnFrontAndBackFaces) {
    MakeCamera(kBackground);
    MeshRenderer* paint = MakeQuad(PaintMaterial(1.f, 0, 0));
    // Mid grey leaves the red channel room to become both lighter and darker; at full red,
    // brighter spots could be clipped.
    paint->material().SetColor("PaintColor", Color(0.6f, 0.6f, 0.6f));
    const auto relief = DrawFrame();
    ASSERT_TRUE(relief);
    EXPECT_GT(RedSpread(*relief, 0.5f, 0.1f, 0.9f), 0.01f) << "the weave shades the paint";

    // x and y drop to 0 while z stays 1, so the difference from the frame before comes from those
    // two components.
    paint->material().SetVector("NormalPower", {0, 0, 1, 0});
    const auto flat = DrawFrame();
    EXPECT_LT(RedSpread(*flat, 0.5f, 0.1f, 0.9f), 0.005f) << "no normal strength, no relief";

    // The tape turned over (seen from behind): still beige with its relief, the shape still open (mirrored).
    paint->gameObject().SetActive(false);
    // Upper 0 leaves the tape unpainted, so beige is expected wherever it is not open.
    MeshRenderer* tape = MakeQuad(PaintMaterial(0.f, 0, 1));
    // Half a turn about y swaps left and right, which moves the opening from u = 0.25 to u = 0.75.
    tape->transform().setEulerAngles({0.f, 180.f, 0.f});
    const auto back = DrawFrame();
    ASSERT_TRUE(back);
    EXPECT_TRUE(Near(At(*back, 0.75f, 0.5f), kBackground)) << "the shape, mirrored to the right";
    EXPECT_TRUE(NearRgb(At(*back, 0.25f, 0.5f), kTapeBeige, kLitTolerance));
    // The row stops at u = 0.45 to stay on the tape; crossing into the opening would add the
    // background's red of 0 and make the spread large without any relief.
    EXPECT_GT(RedSpread(*back, 0.5f, 0.05f, 0.45f), 0.01f) << "the back face keeps its relief";
}

TEST_F(PaintShaderTest, TwoRenderersOfOneMaterialShowTheirOwnPaintColor) {
    MakeCamera(kBackground);
    // Both renderers start from this one object, and the colours are then set through each
    // renderer's material().
    const auto shared = PaintMaterial(1.f, 0, 0);
    // Two quads 1 wide and 2 high, meeting at x = 0, each covering the viewport sample of its own
    // side.
    MeshRenderer* left = MakeQuad(shared, {-0.5f, 0.f, 0.f}, {1.f, 2.f});
    MeshRenderer* right = MakeQuad(shared, {0.5f, 0.f, 0.f}, {1.f, 2.f});
    // If these writes reached the shared material, the second would win and both quads would turn
    // green.
    left->material().SetColor("PaintColor", kRed);
    right->material().SetColor("PaintColor", kGreen);
    const auto frame = DrawFrame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(NearRgb(At(*frame, 0.25f, 0.5f), kRed, kLitTolerance));
    EXPECT_TRUE(NearRgb(At(*frame, 0.75f, 0.5f), kGreen, kLitTolerance));
    EXPECT_EQ(shared->GetColor("PaintColor"), kRed) << "the shared material itself is untouched";
}

TEST_F(PaintShaderTest, FrameGridScrollsAndHidesAtAlphaMinusOne) {
    const testing::ScopedReset time(&Time::Reset);
    MakeCamera(kBackground);
    auto frameMaterial = std::make_shared<Material>("Frame");
    frameMaterial->SetColor("_Color", kRed);
    frameMaterial->SetVector("UVSpeed", {0.5f, 0.f, 0.f, 0.f});
    frameMaterial->SetFloat("_GridCount", 2.f);
    frameMaterial->SetFloat("_LineWidth", 0.5f);
    // With no fill, the space between the lines shows the background, which is what tells a line
    // from a gap.
    frameMaterial->SetFloat("_Fill", 0.f);
    MeshRenderer* frame = MakeQuad(frameMaterial);
    // Two cells with lines half a cell wide: u in [0, 0.125) is on a line, u = 0.25 between lines (v = 0.25
    // is between the horizontal ones).
    const auto shown = DrawFrame();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(Near(At(*shown, 0.05f, 0.25f), kRed));
    EXPECT_TRUE(Near(At(*shown, 0.25f, 0.25f), kBackground));

    // Half a second at 0.5 uv per second moves the grid by half a cell.
    Time::BeginFrame(0.25);
    Time::BeginFrame(0.25);
    const auto scrolled = DrawFrame();
    // The fade checks below expect a line at u = 0.05 again, as in the first frame, so the scroll
    // has to be undone first.
    Time::Reset();
    EXPECT_TRUE(Near(At(*scrolled, 0.05f, 0.25f), kBackground)) << "the line moved away";
    EXPECT_TRUE(Near(At(*scrolled, 0.25f, 0.25f), kRed)) << "the line moved here";

    // Alpha acts as an offset here: -0.5 leaves the line half opaque, and half red over half blue
    // is (0.5, 0, 0.5).
    frame->material().SetFloat("Alpha", -0.5f);
    EXPECT_TRUE(NearRgb(At(*DrawFrame(), 0.05f, 0.25f), {0.5f, 0.f, 0.5f})) << "half faded";
    frame->material().SetFloat("Alpha", -1.f);
    const auto hidden = DrawFrame();
    // u = 0.05 and 0.5 lie on the lines of the first and second cell and 0.25 in a gap, so neither
    // may leave a trace.
    for (const float u : {0.05f, 0.25f, 0.5f}) EXPECT_TRUE(Near(At(*hidden, u, 0.25f), kBackground));
}

TEST_F(PaintShaderTest, BackgroundBlendsIntoTheBossLookWithLerpT) {
    MakeCamera(Color::black());
    auto background = std::make_shared<Material>("Background");
    background->SetColor("_Color", kRed);
    background->SetColor("_BossColor", kGreen);
    // The background quad is given no size or position, and the white quad placed behind it at z =
    // 5 covers the right half. The left sample therefore shows the blend, and the right one shows
    // whether the background hides other objects.
    MeshRenderer* quad = MakeQuad(background);
    // Drawn first and never in front: an opaque quad behind it still shows.
    MakeQuad(ColorMaterial(Color::white()), {0.5f, 0.f, 5.f}, {1.f, 2.f});
    const struct {
        float t;
        // Halfway, red and green contribute 0.5 each, giving (0.5, 0.5, 0).
        Color expected;
    } cases[] = {{0.f, kRed}, {0.5f, {0.5f, 0.5f, 0.f, 1.f}}, {1.f, kGreen}};
    for (const auto& c : cases) {
        quad->material().SetFloat("LerpT", c.t);
        const auto frame = DrawFrame();
        EXPECT_TRUE(NearRgb(At(*frame, 0.25f, 0.5f), c.expected)) << "LerpT " << c.t;
        // Repeated for each LerpT, since the blend must not change what is drawn over the
        // background.
        EXPECT_TRUE(Near(At(*frame, 0.75f, 0.5f), Color::white()));
    }
}

TEST_F(PaintShaderTest, RollerBaseMapOffsetScrollsTheTexture) {
    MakeCamera(Color::black());
    // Left half red, right half green, repeating.
    auto stripes = std::make_shared<Texture>("Stripes", 2, 1);
    // Two texels split u at 0.5, and point filtering keeps red and green from mixing at the
    // samples.
    stripes->SetPixel(0, 0, kRed);
    stripes->SetPixel(1, 0, kGreen);
    stripes->setFilterMode(FilterMode::Point);
    // Needed for the offset below: u = 0.75 + 0.5 = 1.25 has to wrap to 0.25, the red half.
    // Clamping would give green there.
    stripes->setWrapMode(TextureWrapMode::Repeat);
    auto roller = std::make_shared<Material>("Roller");
    roller->SetTexture("_BaseMap", stripes);
    // Emission is cleared so that the colours read back come from the texture.
    roller->SetColor("_EmissionColor", Color::clear());
    MeshRenderer* quad = MakeQuad(roller);
    const auto before = DrawFrame();
    // These limits ask which stripe is seen, not for an exact colour, leaving room for shading.
    EXPECT_GT(At(*before, 0.25f, 0.5f).r, 0.4f);
    EXPECT_GT(At(*before, 0.75f, 0.5f).g, 0.4f);
    // Half the texture's width swaps the stripes: u = 0.25 now reads 0.75, which is green.
    quad->material().SetTextureOffset("_BaseMap", {0.5f, 0.f});
    const auto after = DrawFrame();
    EXPECT_GT(At(*after, 0.25f, 0.5f).g, 0.4f);
    // Low red shows that the old stripe is gone and not blended with the new one.
    EXPECT_LT(At(*after, 0.25f, 0.5f).r, 0.1f);
    EXPECT_GT(At(*after, 0.75f, 0.5f).r, 0.4f);
}

}  // namespace
}  // namespace easel
