// The example picture: which layer renderers show, what they are given, and that the picture's objects
// last exactly one rendering.
#include "game/puzzle/ExampleFactory.h"

#include <gtest/gtest.h>

#include "engine/testing/TestApp.h"
#include "game/puzzle/LevelTestScene.h"

namespace Corvane {
namespace {

using easel::LogLevel;

class ExampleFactoryTest : public ::testing::Test {
protected:
    void Init(const std::shared_ptr<LevelInfo>& info) {
        scene.example->Init(info->maskTextures, info->rollerColors, info->TshirtColor);
    }
    // One flag per renderer in list order, so a comparison also checks how many renderers the
    // factory holds.
    std::vector<bool> Active() const {
        std::vector<bool> active;
        for (const auto& r : scene.example->_exampleRenderers) active.push_back(r->gameObject().activeSelf());
        return active;
    }

    // Declared before the scene, so the app exists while the scene is built and outlives it on
    // teardown.
    easel::testing::TestApp app;
    testing::LevelTestScene scene;
};

TEST_F(ExampleFactoryTest, EachLayerShowsFullyPaintedInItsColourOverTheItemColour) {
    const auto info = testing::TestRecord("three", 3, easel::Color(1.f, 0.9f, 0.8f, 1.f));
    Init(info);
    // Three layers against four renderers: the fourth gets no layer and stays off.
    EXPECT_EQ(Active(), (std::vector<bool>{true, true, true, false}));
    for (int i = 0; i < 3; ++i) {
        easel::Material& m = scene.example->_exampleRenderers[static_cast<std::size_t>(i)]->material();
        EXPECT_EQ(m.GetColor("PaintColor"), info->rollerColors[static_cast<std::size_t>(i)]);
        EXPECT_EQ(m.GetTexture("MaskTexture"), info->maskTextures[static_cast<std::size_t>(i)]);
        EXPECT_EQ(m.GetFloat("Upper"), 1.f);
        EXPECT_EQ(m.GetInt("IsMask"), 0);
    }
    EXPECT_EQ(scene.example->_backgroundRenderer->material().color(), info->TshirtColor);
    // A spare renderer is no error; Init complains only when there are too few.
    EXPECT_EQ(app.log().lines().size(), 0u);
}

TEST_F(ExampleFactoryTest, FewerLayersThanBeforeLeaveTheRestInactive) {
    const struct {
        std::vector<int> layerCounts;
        std::vector<bool> expected;
    } rows[] = {
        {{1}, {true, false, false, false}},
        {{3, 2}, {true, true, false, false}},
        {{4, 1}, {true, false, false, false}},
    };
    // A row's counts run one after another on the same scene: {3, 2} switches on three renderers,
    // then the second Init must switch the third off again. The scene is not rebuilt between rows
    // either, so each row also starts from the one before.
    for (const auto& row : rows) {
        for (int layers : row.layerCounts) Init(testing::TestRecord("l", layers));
        EXPECT_EQ(Active(), row.expected);
    }
}

TEST_F(ExampleFactoryTest, ThePictureLastsOneRendering) {
    Init(testing::TestRecord("two", 2));
    EXPECT_TRUE(scene.example->_root->activeSelf());
    EXPECT_TRUE(scene.example->initCalled());
    // The frame's rendering triggers the post-render listener, which hides the root and lowers the
    // flag.
    app.Frames(1);
    EXPECT_FALSE(scene.example->_root->activeSelf());
    EXPECT_FALSE(scene.example->initCalled());
    // The next level's Init shows it again, for one rendering again.
    Init(testing::TestRecord("one", 1));
    EXPECT_TRUE(scene.example->_root->activeSelf());
    app.Frames(1);
    EXPECT_FALSE(scene.example->_root->activeSelf());
}

TEST_F(ExampleFactoryTest, MissingRenderersOrColoursAreReportedAndNothingIsReadPastTheirEnds) {
    // Leaves two renderers for four layers, so Init may fill entries 0 and 1 and must stop there.
    scene.example->_exampleRenderers.resize(2);
    const auto info = testing::TestRecord("four", 4);
    Init(info);
    EXPECT_EQ(Active(), (std::vector<bool>{true, true}));
    EXPECT_EQ(app.log().Count(LogLevel::Error, "4 layers but 2 example renderers"), 1);

    // Two textures, two renderers and one colour: the second layer is left out although a renderer
    // waits for it.
    auto fewColours = testing::TestRecord("short", 2);
    fewColours->rollerColors.resize(1);
    // Drops the first half's messages, so what is counted below comes from this Init alone.
    app.log().Clear();
    Init(fewColours);
    EXPECT_EQ(Active(), (std::vector<bool>{true, false}));
    EXPECT_EQ(app.log().Count(LogLevel::Error, "2 layers but 1 colours"), 1);
}

}  // namespace
}  // namespace Corvane
