// The UI's draw lists built on the CPU (no GPU): what reaches the list and what is logged.
#include "engine/ui/UIRenderer.h"

#include <gtest/gtest.h>

#include "engine/render/DrawList.h"
#include "engine/render/ShaderRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/ui/ImageGeometry.h"
#include "engine/ui/UiTestRig.h"

namespace easel {
namespace {

TEST(UIRendererTest, TinyTilesAreClampedWithOneWarningPerImage) {
    LogCapture log;
    Resources resources{{EASEL_ASSETS_DIR}};
    testing::UiTestRig rig;
    auto texture = std::make_shared<Texture>("Dot", 2, 2);
    Image* image = rig.AddBox("Pattern", {0, 0, 1080, 1920})->GetComponent<Image>();
    // The sprite is a single pixel of the 2 × 2 texture, so at one screen pixel per tile the 1080
    // × 1920 box would need 2,073,600 tiles.
    image->setSprite({texture, {0, 0, 1, 1}, 100.f, "Dot"});
    image->setType(Image::Type::Tiled);
    UIRenderer ui;
    ShaderRegistry shaders;
    DrawList list;
    // Several frames with the same renderer and image: a warning repeated on each draw would be
    // counted three times below.
    for (int frame = 0; frame < 3; ++frame) {
        list.Begin(shaders, glm::mat4(1.f), glm::mat4(1.f), true);
        ui.AddDraws(list);
        ASSERT_EQ(list.size(), 1u);
        // Four vertices per tile, so this bounds the mesh at kMaxTiles quads.
        EXPECT_LE(list.items()[0].mesh->vertexCount(),
                  static_cast<std::size_t>(ImageGeometry::kMaxTiles) * 4);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning, "Tiled image 'Pattern'"), 1);
}

}  // namespace
}  // namespace easel
