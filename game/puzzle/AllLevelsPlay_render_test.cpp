// Every shipped level played once, in a row, in the main scene through injected pointer events (taps and
// drags at the objects' screen points → event system → main button → framework manager → level →
// raycasts), with the straight answer: mask k, roller k, roll, for k = 1 … layers. After each clear one
// frame is drawn (EGL) and the item must show each layer's colour where the example puts that layer on top;
// the level-end line, the saved progress and the scene's object count are checked as each next level
// slides in. Only the frames read are drawn; the rest run on the virtual clock. PELLIMOR_PLAY_SHOTS=DIR
// keeps each frame read as DIR/<level>.png.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Templates.h"
#include "engine/render/Graphics.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture.h"
#include "engine/testing/Guards.h"
#include "engine/testing/TestApp.h"
#include "game/GameStartup.h"
#include "game/core/CoreServices.h"
#include "game/core/Manager.h"
#include "game/core/SaveData.h"
#include "game/puzzle/DesignSamples.h"
#include "game/puzzle/Level.h"
#include "game/puzzle/LevelInfo.h"
#include "game/puzzle/LevelInfoData.h"
#include "game/puzzle/Mask.h"
#include "game/puzzle/MaskRollerManager.h"
#include "game/puzzle/PaintRoller.h"
#include "game/puzzle/PlayTestScene.h"
#include "game/rewards/Skin.h"
#include "game/scene/SceneLayout.h"
#include "game/ui/FlyTextManager.h"
#include "services/review/FakeReview.h"

namespace Corvane {
namespace {

using easel::Color;
using easel::testing::TestApp;
using testing::RgbDistance;
using json = nlohmann::json;
using L = SceneLayout;

struct Sample {
    float u, v;
    int layer;  // -1: the bare item
};

// A few points per layer (and of the bare item, where it shows) well inside the region where the example
// has that layer on top, spread over the region.
std::vector<Sample> SamplePoints(const LevelInfo& info) {
    constexpr int kGrid = 48, kPerLayer = 4;
    constexpr float kMargin = 0.025f;  // clear of the shapes' soft edges
    std::map<int, std::vector<Sample>> candidates;
    for (int gy = 1; gy < kGrid; ++gy)
        for (int gx = 1; gx < kGrid; ++gx) {
            const float u = static_cast<float>(gx) / kGrid, v = static_cast<float>(gy) / kGrid;
            if (const std::optional<int> top = testing::SettledTopLayerAt(info, u, v, kMargin))
                candidates[*top].push_back({u, v, *top});
        }
    std::vector<Sample> picked;
    for (const auto& [layer, points] : candidates)
        for (int i = 0; i < kPerLayer && i < static_cast<int>(points.size()); ++i)
            picked.push_back(points[points.size() * static_cast<std::size_t>(2 * i + 1) / (2 * kPerLayer)]);
    return picked;
}

// Which of the level's colours (-1: the item, k: layer k's paint) lies nearest to `got`.
int NearestColour(const LevelInfo& info, const Color& got) {
    int nearest = -1;
    float best = RgbDistance(got, info.TshirtColor);
    for (std::size_t i = 0; i < info.maskTextures.size(); ++i)
        if (const float d = RgbDistance(got, info.rollerColors[i]); d < best) {
            best = d;
            nearest = static_cast<int>(i);
        }
    return nearest;
}

class AllLevelsPlayTest : public testing::PlayTestScene {
protected:
    void TearDown() override {
        CloseApp();
        easel::Graphics::Shutdown();
        services.Restore();
        easel::StartupHooks::Clear();
        easel::Templates::Clear();
    }

    // A first run on the bundle of every level in order, without ads (nothing covers the screen) and at the
    // full resolution.
    void Start() {
        CoreServices::ResetForTests();
        easel::StartupHooks::Clear();
        RegisterGame();
        ASSERT_NO_FATAL_FAILURE(services.UseRemoteConfig(
            "pellimor-all-levels",
            R"({"TestGroup0":"LevelBundle_1113_v100_66","TestGroup3":"AutoResolutionType_0","TestGroup7":"APG_on"})"));
        services.UseAnalytics("pellimor-all-levels");
        TestApp::Options o;
        o.width = kWidth;
        o.height = kHeight;
        o.buildScene = [this] {
            // No consent question, and every skin already seen: no surprise holds a level end.
            SaveData& save = CoreServices::instance()->saveData();
            save.DeferGdpr();
            BuildMainScene();
            // The praise words pop over the item at random points; the samples read the item.
            if (manager->_flyTextManager) manager->_flyTextManager->gameObject().SetActive(false);
            for (std::size_t id = 0; id < save.SkinStates().size(); ++id)
                save.SetSkinState(static_cast<int>(id), id == 0 ? Skin::state::Select : Skin::state::Lock);
        };
        app = std::make_unique<TestApp>(o);
        ASSERT_TRUE(RunUntilPlay());
    }
    // The review request after the tenth level answers at once.
    easel::testing::ScopedCurrent<pellimor::services::ReviewService> review{
        std::make_shared<pellimor::services::FakeReview>()};

    // Mask k, roller k once it has come to rest on screen, a swipe up past the stroke's end, then the peel
    // and the masks' return (the last peel ends in the clear).
    void Stroke(int k, bool last) {
        Mask* mask = MaskNumbered(k);
        ASSERT_NE(mask, nullptr) << "mask " << k;
        TapOn(*mask);
        ASSERT_EQ(level().gameState(), Level::GameState::SelectPaintRoller) << "mask " << k;
        PaintRoller* roller = RollerNumbered(k);
        ASSERT_NE(roller, nullptr) << "roller " << k;
        ASSERT_TRUE(app->RunUntil([&] { return !roller->moving(); }, 2.f));
        TapOn(*roller);
        ASSERT_EQ(level().gameState(), Level::GameState::Paint) << "roller " << k;
        ASSERT_TRUE(app->RunUntil([&] { return !roller->moving(); }, 2.f));  // to the stroke's start
        app->Drag({kWidth * 0.5f, kHeight * 0.26f}, {kWidth * 0.5f, kHeight * 0.73f}, 20);
        if (last) return;
        ASSERT_EQ(level().gameState(), Level::GameState::SelectMask) << "stroke " << k;
        ASSERT_TRUE(app->RunUntil([&] { return !level().painting(); }, 3.f));
    }

    // After the clear, once the tape is gone and before the celebration: the item as drawn, at the print
    // square's sample points. Returns how many points show another colour than the example.
    int WrongSamples(const LevelInfo& info) {
        easel::Graphics::RequestFrame();
        app->Frames(1);
        const auto frame = easel::Graphics::renderer().ReadScreen();
        if (!frame) {
            ADD_FAILURE() << "no frame read";
            return -1;
        }
        if (const char* dir = std::getenv("PELLIMOR_PLAY_SHOTS"))
            (void)easel::Graphics::renderer().SavePng(std::filesystem::path(dir) / (info.Name + ".png"));
        const float side = L::kTapeSize * L::kOnItemScale;
        int wrong = 0;
        for (const Sample& s : SamplePoints(info)) {
            const glm::vec3 world = L::kMaskOnItem + glm::vec3((s.u - 0.5f) * side, 0.f, (s.v - 0.5f) * side);
            const glm::vec2 p = ScreenOf(world);
            const Color got = frame->GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
            const int seen = NearestColour(info, got);
            if (seen != s.layer) {
                ++wrong;
                ADD_FAILURE() << fmt::format(
                    "level {}: at uv ({:.2f}, {:.2f}) layer {} expected, the colour of {} seen", info.Name,
                    s.u, s.v, s.layer + 1, seen + 1);
            }
        }
        return wrong;
    }

    static constexpr int kWidth = 540, kHeight = 960;
};

TEST_F(AllLevelsPlayTest, EveryLevelClearsByTapsAndDragsAndShowsTheExampleOnTheItem) {
    ASSERT_NO_FATAL_FAILURE(Start());
    if (easel::Graphics::renderer().device().unavailable()) GTEST_SKIP() << "no OpenGL ES 3 context";
    const std::size_t levels = manager->_levelInfoData->levelInfos.size();
    ASSERT_GE(levels, 66u);
    // The scene's objects at play start, by the number of layers: the first level of each shape sets it.
    std::map<std::size_t, std::size_t> objectsAtStart;
    for (std::size_t index = 0; index < levels; ++index) {
        SCOPED_TRACE(fmt::format("level index {}", index));
        ASSERT_EQ(manager->levelIndex(), static_cast<std::int32_t>(index));
        const std::shared_ptr<LevelInfo> info = level().LevelInfo();
        ASSERT_TRUE(info);
        ASSERT_EQ(info->Name, std::to_string(index + 1));
        const std::size_t layers = info->maskTextures.size();
        // The surprise overlay is made at the first surprise (after the fifth level) and kept for the run.
        if (index == 5) objectsAtStart.clear();
        const std::size_t objects = easel::Scene::current().objectCount();
        const auto baseline = objectsAtStart.emplace(layers, objects).first;
        EXPECT_EQ(objects, baseline->second) << "objects at the start of level " << info->Name;

        for (std::size_t k = 1; k <= layers; ++k)
            ASSERT_NO_FATAL_FAILURE(Stroke(static_cast<int>(k), k == layers));
        ASSERT_TRUE(level().gameOver()) << "level " << info->Name;
        EXPECT_EQ(level().collectCount(), static_cast<std::int32_t>(layers));

        // The frame fades and the hanger shows (0.9 s); the set leaves 0.6 s later.
        ASSERT_TRUE(app->RunUntil([&] { return manager->state() == State::GameOver; }, 1.5f));
        EXPECT_EQ(SaveData::Load().lastLevelIndex(), static_cast<std::int32_t>(index + 1));
        app->Advance(0.3f);
        EXPECT_EQ(WrongSamples(*info), 0) << "level " << info->Name;

        // The level-end line once the celebration ends, then the next level slides in.
        ASSERT_TRUE(app->RunUntil([&] { return services.LevelEndLines().size() == index + 1; }, 2.f));
        const json end = services.LevelEndLines().back()["params"];
        EXPECT_EQ(end["index"], static_cast<int>(index));
        EXPECT_EQ(end["steps"], static_cast<int>(layers));
        EXPECT_GT(end["time_ms"].get<int>(), 0);
        if (index + 1 < levels) {
            ASSERT_TRUE(app->RunUntil([&] { return manager->state() == State::Game; }, 4.f));
        }
    }
}

}  // namespace
}  // namespace Corvane
