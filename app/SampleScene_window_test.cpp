// The sample scene in a real window: runs the pellimor executable under the test's display, lets it save a
// screenshot, and checks named pixels — paint inside its shape, tape beside it, the background elsewhere, and
// text ink inside a label's box.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "app/SampleScene.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/PngCodec.h"
#include "engine/storage/Files.h"
#include "engine/testing/Matchers.h"
#include "engine/testing/TestApp.h"

namespace pellimor::app {

using easel::Camera;
using easel::Color;
using easel::Files;
using easel::PngCodec;
using easel::Scene;
using easel::SceneObject;
using easel::Texture;

namespace {

constexpr int kWidth = 540, kHeight = 960;

using easel::testing::NearRgb;

// How many of the 5 × 5 points around `p` (4 px apart) match: confetti may pass over a few.
int Matches(const Texture& shot, glm::vec2 p, const Color& expected, float tolerance) {
    int n = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (NearRgb(shot.GetPixel(static_cast<int>(p.x) + 4 * dx, static_cast<int>(p.y) + 4 * dy),
                        expected, tolerance))
                ++n;
    return n;
}

class SampleSceneWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
        dir_ = std::filesystem::temp_directory_path() /
               fmt::format("pellimor-window-{}", ::testing::UnitTest::GetInstance()->random_seed());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path dir_;
};

TEST_F(SampleSceneWindowTest, ScreenshotShowsPaintTapeBackgroundAndText) {
    const auto png = dir_ / "sample.png";
    const std::string command = fmt::format(
        "PELLIMOR_SCENE=sample '{}' --window {}x{} --seconds 1.2 --screenshot-at 1.0 --screenshot '{}' "
        "--data-dir '{}' --seed 7 "
        "--lang ja_JP > '{}' 2>&1",
        PELLIMOR_EXE, kWidth, kHeight, png.string(), (dir_ / "data").string(), (dir_ / "log.txt").string());
    ASSERT_EQ(std::system(command.c_str()), 0) << Files::ReadAll(dir_ / "log.txt").value_or("");
    const auto log = Files::ReadAll(dir_ / "log.txt");
    ASSERT_TRUE(log.ok());
    EXPECT_NE(log.value().find("SDL window"), std::string::npos) << "did not draw in a window:\n"
                                                                 << log.value();
    EXPECT_EQ(log.value().find("[error]"), std::string::npos) << log.value();

    const auto bytes = Files::ReadAll(png);
    ASSERT_TRUE(bytes.ok()) << "no screenshot:\n" << log.value();
    const auto decoded = PngCodec::Decode(bytes.value(), "sample");
    ASSERT_TRUE(decoded.ok());
    const Texture& shot = *decoded.value();
    ASSERT_EQ(shot.width(), kWidth);
    ASSERT_EQ(shot.height(), kHeight);

    // Where the probes land: the same scene, laid out headless at the screenshot's size.
    easel::testing::TestApp::Options o;
    o.width = kWidth;
    o.height = kHeight;
    o.buildScene = BuildSampleScene;
    easel::testing::TestApp app(o);
    app.Frames(1);
    const Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    auto screen = [&](glm::vec3 world) { return glm::vec2(camera->WorldToScreenPoint(world)); };

    EXPECT_GE(Matches(shot, screen(SampleLayout::kPaintProbe), SampleLayout::kPaintColor, 0.2f), 18)
        << "paint inside its shape";
    EXPECT_GE(Matches(shot, screen(SampleLayout::kTapeProbe), Color(0.87f, 0.80f, 0.66f), 0.2f), 18)
        << "tape beige beside its open shape";
    const Color background = Color::Lerp(SampleLayout::kBackgroundNormal, SampleLayout::kBackgroundBoss,
                                         SampleLayout::kBackgroundBlend);
    EXPECT_GE(Matches(shot, screen(SampleLayout::kBackgroundProbe), background, 0.05f), 18) << "background";

    // Text ink: dark pixels inside the Japanese label's box, none of the pale background colours.
    const SceneObject* label = Scene::current().Find("Label ja");
    ASSERT_NE(label, nullptr);
    const auto corners = label->rectTransform()->GetWorldCorners();
    int ink = 0, total = 0;
    for (int y = static_cast<int>(corners[0].y); y < static_cast<int>(corners[2].y); ++y)
        for (int x = static_cast<int>(corners[0].x); x < static_cast<int>(corners[2].x); ++x, ++total) {
            const Color c = shot.GetPixel(x, y);
            if (c.r + c.g + c.b < 1.5f) ++ink;
        }
    ASSERT_GT(total, 0);
    EXPECT_GT(ink, total / 100) << "ink pixels in the label box: " << ink << " of " << total;
}

}  // namespace
}  // namespace pellimor::app
