/*
 * Checks how header comments become state and defaults, and how the registry resolves names. Each
 * test starts its LogCapture first, because the log is part of what it asserts: nothing for a good
 * header, exact counts for bad ones. The registry test reads real shader files under
 * EASEL_ASSETS_DIR, so it needs those assets in place.
 */
#include "engine/render/ShaderInfo.h"

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/render/ShaderRegistry.h"
#include "engine/resources/Resources.h"

namespace easel {
namespace {

TEST(ShaderInfoTest, HeaderCommentsSetStateAndDefaults) {
    LogCapture log;
    // The indented @zwrite line must be trimmed before its slashes are recognised. The last line
    // has words before its @, so the queue must stay transparent.
    const ShaderInfo info("Test/Header",
                          "#version 300 es\n// @queue transparent\n// @default Tint 0.5 1 -2 1\n",
                          "// @blend additive\n  // @zwrite off\n// @ztest off\n// @cull front\n"
                          "// @default Mask black\n// not a header @queue opaque\n");
    EXPECT_EQ(info.state().queue, RenderState::kTransparentQueue);
    EXPECT_EQ(info.state().blend, BlendMode::Additive);
    EXPECT_FALSE(info.state().zWrite);
    EXPECT_FALSE(info.state().zTest);
    EXPECT_EQ(info.state().cull, CullMode::Front);
    EXPECT_EQ(info.DefaultValues("Tint"), (std::vector<float>{0.5f, 1.f, -2.f, 1.f}));
    EXPECT_EQ(info.DefaultTextureOf("Mask"), DefaultTexture::Black);
    EXPECT_EQ(info.DefaultTextureOf("Other"), DefaultTexture::White);
    EXPECT_TRUE(info.DefaultValues("Other").empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST(ShaderInfoTest, BadHeaderLinesAreLoggedWithTheShaderName) {
    LogCapture log;
    const ShaderInfo info("Test/Bad", "// @queue 2450\n// @blend sometimes\n// @zwrite maybe\n",
                          "// @default X 1 two\n// @default Y\n// @frobnicate\n");
    EXPECT_EQ(info.state().queue, 2450);
    // Comparing the whole state shows that the rejected blend and zwrite lines changed no field.
    EXPECT_EQ(info.state(), (RenderState{2450}));
    EXPECT_TRUE(info.DefaultValues("X").empty());
    // The four are the blend value, the zwrite value, the word "two" for X, and Y without numbers.
    EXPECT_EQ(log.Count(LogLevel::Error, "Shader 'Test/Bad'"), 4);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Shader 'Test/Bad': unknown header @frobnicate"), 1);
}

TEST(ShaderRegistryTest, FindsShipedShadersAndFallsBackForMissingOnes) {
    LogCapture log;
    Resources resources({EASEL_ASSETS_DIR});
    ShaderRegistry registry;
    for (const char* name :
         {"Unlit/Color", "Unlit/Texture", "Sprites/Default", "Paint", "Frame", "Background", "Roller"})
        EXPECT_TRUE(registry.Has(name)) << name;
    EXPECT_TRUE(registry.Get("Sprites/Default").state().transparent());
    EXPECT_EQ(&registry.Get("Nope"), &registry.fallback());
    // Joined to a root, this path would lead back to the Paint shader, so getting the fallback
    // shows that the name check refused it.
    EXPECT_EQ(&registry.Get("../Shaders/Paint"), &registry.fallback());
    registry.Get("Nope");
    EXPECT_EQ(log.Count(LogLevel::Error, "Nope"), 1) << "logged once";
    EXPECT_EQ(log.Count(LogLevel::Error, "../Shaders/Paint"), 1);

    // "Nope" is already remembered as missing; the added source must still win.
    registry.AddSource("Nope", "// @queue 1234", "");
    EXPECT_EQ(registry.Get("Nope").state().queue, 1234);
}

}  // namespace
}  // namespace easel
