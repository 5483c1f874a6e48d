/*
 * Checks when a background draw may be replaced by a clear colour, and what that colour is. The
 * Fill helper turns a material, quad size, depth and tint into one draw, passes it through a
 * DrawList so that its shader and render state are resolved, and asks ColorOf about the result.
 * One test walks a table of material and geometry cases, another checks the tint, and the last
 * calls CoversTarget directly with shifted, turned and solid shapes.
 */
#include "engine/render/BackgroundFill.h"

#include <functional>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/ShaderRegistry.h"

namespace easel {
namespace {

// The corner pixel centres sit at 1 - 1/64 = 0.984 and 1 - 1/32 = 0.969 in clip space, so a quad
// must reach at least that far to cover the target.
constexpr int kWidth = 64, kHeight = 32;
constexpr Color kRed{1.f, 0.f, 0.f, 1.f};
constexpr Color kGreen{0.f, 1.f, 0.f, 1.f};

// The Background shader's header, as the renderer reads it.
constexpr const char* kBackgroundHeader =
    "// @queue 1000\n// @zwrite off\n// @cull off\n// @default _Color 1 1 1 1\n// @default _BossColor 1 1 1 "
    "1\n"
    "// @default _MainTex white\n// @default _BossTex white\n// @default LerpT 0\n";

// One table row. An empty `expected` means the draw has to stay, and the default size overhangs
// the -1 .. 1 view by 0.1 on each side.
struct Case {
    const char* what;
    std::function<void(Material&)> setUp;
    glm::vec2 size{2.2f, 2.2f};
    float z = 0.f;
    std::optional<Color> expected;
};

class BackgroundFillTest : public ::testing::Test {
protected:
    void SetUp() override {
        shaders_.AddSource("Background", "", kBackgroundHeader);
        // Same header as Background, so a refusal for this shader can only come from its name.
        shaders_.AddSource("Other", "", kBackgroundHeader);
    }

    // One draw of a quad of `size` at depth z, seen by a camera whose view is x and y in -1 .. 1.
    std::optional<Color> Fill(const Material& material, glm::vec2 size, float z,
                              glm::vec4 tint = glm::vec4(1.f)) {
        const glm::mat4 projection = glm::ortho(-1.f, 1.f, -1.f, 1.f, -10.f, 10.f);
        DrawList list;
        list.Begin(shaders_, glm::mat4(1.f), projection, true);
        // The item gets no shader or state here. ColorOf returns nothing without a shader, so the
        // list has to fill it in from the material's shader name.
        DrawItem item;
        item.mesh = MeshFactory::Quad(size.x, size.y);
        item.material = &material;
        item.objectToWorld = glm::translate(glm::mat4(1.f), {0.f, 0.f, z});
        item.tint = tint;
        list.Add(std::move(item));
        return BackgroundFill::ColorOf(list.items().front(), projection, kWidth, kHeight);
    }

    ShaderRegistry shaders_;
};

TEST_F(BackgroundFillTest, AnUntexturedCoveringBackgroundIsItsColourAndAnythingElseIsDrawn) {
    // Only the fact that a texture is bound counts: SamplesWhite looks at the slot, not at the
    // pixels.
    const auto texture = std::make_shared<Texture>("White", 1, 1);
    const Case cases[] = {
        {"the normal look", [](Material&) {}, {2.2f, 2.2f}, 0.f, kRed},
        {"edge to edge", [](Material&) {}, {2.f, 2.f}, 0.f, kRed},
        {"halfway to the boss look",
         [](Material& m) { m.SetFloat("LerpT", 0.5f); },
         {2.2f, 2.2f},
         0.f,
         Color(0.5f, 0.5f, 0.f, 1.f)},
        {"the boss look ignores the normal texture",
         [&](Material& m) {
             // At 1 the normal look has no share, so its bound texture is not checked and the
             // result is the pure boss colour.
             m.SetFloat("LerpT", 1.f);
             m.SetTexture("_MainTex", texture);
         },
         {2.2f, 2.2f},
         0.f,
         kGreen},
        {"a normal texture", [&](Material& m) { m.SetTexture("_MainTex", texture); }, {2.2f, 2.2f}, 0.f, {}},
        {"a boss texture while blending",
         [&](Material& m) {
             // Halfway, both looks are fetched, so a texture on either one is enough to refuse.
             m.SetFloat("LerpT", 0.5f);
             m.SetTexture("_BossTex", texture);
         },
         {2.2f, 2.2f},
         0.f,
         {}},
        {"narrower than the view", [](Material&) {}, {1.9f, 2.2f}, 0.f, {}},
        {"beyond the far plane", [](Material&) {}, {2.2f, 2.2f}, 20.f, {}},
        {"writes depth as an opaque surface",
         [](Material& m) { m.SetInt("_Surface", 0); },
         {2.2f, 2.2f},
         0.f,
         {}},
        {"blends as a transparent surface",
         [](Material& m) { m.SetInt("_Surface", 1); },
         {2.2f, 2.2f},
         0.f,
         {}},
        {"culls back faces", [](Material& m) { m.SetInt("_Cull", 2); }, {2.2f, 2.2f}, 0.f, {}},
        {"another shader", [](Material& m) { m.setShaderName("Other"); }, {2.2f, 2.2f}, 0.f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Material material("Background");
        material.SetColor("_Color", kRed);
        material.SetColor("_BossColor", kGreen);
        // Runs after the two colours are set, so a case can override anything in the material.
        c.setUp(material);
        const std::optional<Color> fill = Fill(material, c.size, c.z);
        // Must be an ASSERT: the comparison below dereferences `expected` whenever there is a
        // fill.
        ASSERT_EQ(fill.has_value(), c.expected.has_value());
        if (fill) {
            EXPECT_EQ(fill->vec4(), c.expected->vec4());
        }
    }
}

TEST_F(BackgroundFillTest, TheTintMultipliesTheColour) {
    Material material("Background");
    material.SetColor("_Color", {0.5f, 1.f, 1.f, 1.f});
    // Component by component: 0.5 × 1, 1 × 0.5, 1 × 0 and 1 × 0.5 give (0.5, 0.5, 0, 0.5), alpha
    // included.
    const auto fill = Fill(material, {3.f, 3.f}, 0.f, {1.f, 0.5f, 0.f, 0.5f});
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->vec4(), glm::vec4(0.5f, 0.5f, 0.f, 0.5f));
}

TEST_F(BackgroundFillTest, QuadsThatLeavePartOfTheTargetOpenDoNotCover) {
    const glm::mat4 projection = glm::ortho(-1.f, 1.f, -1.f, 1.f, -10.f, 10.f);
    // CoversTarget reads just the mesh, submesh and transform, so no material or shader is needed.
    DrawItem item;
    item.mesh = MeshFactory::Quad(4.f, 4.f);
    EXPECT_TRUE(BackgroundFill::CoversTarget(item, projection, kWidth, kHeight));
    // The quad now spans x from -0.5 to 3.5, which leaves the left corner centres at -0.984 open.
    item.objectToWorld = glm::translate(glm::mat4(1.f), {1.5f, 0.f, 0.f});
    EXPECT_FALSE(BackgroundFill::CoversTarget(item, projection, kWidth, kHeight))
        << "shifted off the left edge";
    item.mesh = MeshFactory::Quad(2.2f, 2.2f);
    // Turned, the quad is a diamond reaching 1.1 × √2 = 1.56 along each axis. A corner centre has
    // |x| + |y| = 1.95, so it lies outside.
    item.objectToWorld = glm::rotate(glm::mat4(1.f), glm::radians(45.f), {0.f, 0.f, 1.f});
    EXPECT_FALSE(BackgroundFill::CoversTarget(item, projection, kWidth, kHeight))
        << "turned: the corners show";
    item.objectToWorld = glm::mat4(1.f);
    // A box has more than the six indices of a single quad, so it is refused before any geometry
    // is tested, however large it is.
    item.mesh = MeshFactory::Box({4.f, 4.f, 4.f});
    EXPECT_FALSE(BackgroundFill::CoversTarget(item, projection, kWidth, kHeight)) << "not a single quad";
}

}  // namespace
}  // namespace easel
