#include "game/ui/FlyText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/TextLayout.h"
#include "game/localization/LocalizationManager.h"
#include "game/puzzle/MaskTestSet.h"
#include "game/scene/FlyTextTemplate.h"
#include "game/ui/FlyTextManager.h"

namespace Corvane::UI {
namespace {

// The scene's fly text on a HUD-like canvas of a 1080 × 1920 screen; slot 9 sets the remote option
// flyTextType when a test asks for it.
class FlyTextTest : public ::testing::Test {
protected:
    void Build(const char* flyTextType = nullptr) {
        if (flyTextType) game.UseRemoteSlots({{9, flyTextType}});
        canvas = easel::CreateUIObject("HUD");
        canvas->AddComponent<easel::Canvas>();
        canvas->AddComponent<easel::CanvasScaler>()->setReferenceResolution({1080.f, 1920.f});
        manager = FlyTextTemplate::Build(&canvas->transform());
        fly = manager->pools.at(0).get();
        game.app->Frames(1);
    }

    bool Shown() const { return fly->gameObject().activeInHierarchy(); }
    glm::vec2 At() const { return glm::vec2(fly->rectTransform->position()); }
    float Tilt() const {
        float z = fly->rectTransform->localEulerAngles().z;
        return z > 180.f ? z - 360.f : z;
    }
    static float H() { return static_cast<float>(easel::Screen::height()); }

    testing::GameTestApp game;
    easel::SceneObject* canvas = nullptr;
    FlyTextManager* manager = nullptr;
    FlyText* fly = nullptr;
};

// A word asked for near an edge (the centre ± a fifth of the width on a narrow phone) stays whole on the
// screen.
TEST_F(FlyTextTest, ALongWordNearAnEdgeStaysOnTheScreen) {
    Build();
    for (const glm::vec2 point : {glm::vec2{40.f, 960.f}, glm::vec2{1040.f, 960.f}}) {
        for (int i = 0; i < 10; ++i) {
            manager->Play(0.f, point);
            const auto corners = fly->topLabel->gameObject().rectTransform()->GetWorldCorners();
            const float centre = 0.5f * (corners[0].x + corners[2].x);
            const float half = 0.5f * static_cast<float>(fly->topLabel->fontSize()) *
                               static_cast<float>(easel::TextLayout::Decode(fly->topLabel->text()).size()) *
                               0.6f;
            EXPECT_GE(centre - half, 0.f) << fly->topLabel->text();
            EXPECT_LE(centre + half, 1080.f) << fly->topLabel->text();
        }
    }
}

TEST_F(FlyTextTest, APraiseWordShowsNearItsPointRisesFadesAndHides) {
    Build();
    std::set<std::string> praise;
    for (const auto key : FlyTextManager::keys)
        praise.insert(Varnek::Localization::LocalizationManager::GetText(key));
    ASSERT_EQ(praise.size(), 10u);
    EXPECT_FALSE(Shown());

    const glm::vec2 point{540.f, 960.f};
    manager->Play(0.f, point);
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(fly->_emojiImage->gameObject().activeSelf());
    EXPECT_TRUE(praise.count(fly->topLabel->text())) << fly->topLabel->text();
    EXPECT_EQ(fly->baseLabel->text(), fly->topLabel->text());
    EXPECT_EQ(fly->midLabel->text(), fly->topLabel->text());
    const glm::vec2 start = At();
    EXPECT_LE(std::abs(start.x - point.x), FlyText::kJitter * H() + 0.01f);
    EXPECT_LE(std::abs(start.y - point.y), FlyText::kJitter * H() + 0.01f);

    game.app->Advance(1.02f);  // the outlines are gone, the words still fading
    EXPECT_NEAR(fly->baseOutline->effectColor().a, 0.f, 1e-3f);
    EXPECT_NEAR(fly->midOutline->effectColor().a, 0.f, 1e-3f);
    EXPECT_GT(fly->midLabel->alpha(), 0.f);
    EXPECT_GT(fly->topLabel->alpha(), fly->midLabel->alpha());  // the face fades over 3 s, not 2
    EXPECT_TRUE(Shown());

    game.app->Advance(1.f);
    EXPECT_FALSE(Shown());
    EXPECT_NEAR(At().y - start.y, FlyText::kTextRise * H(), 0.5f);
}

// The manager uses one fly text: a second word while the first plays starts afresh at its own point, and
// nothing of the first (its fades, its end that hides the pop-up) reaches into the second.
TEST_F(FlyTextTest, ASecondPopUpRestartsTheFlyTextAtItsOwnPointInBothModes) {
    struct Case {
        const char* type;
        bool emoji;
        float gap;         // seconds between the two pop-ups
        float firstEnd;    // when the first would hide itself
        float secondRise;  // how far the second rises, as a share of the screen height
    };
    for (const Case& c : {Case{"FlyTextType_0", false, 1.5f, 2.f, FlyText::kTextRise},
                          Case{"FlyTextType_2", true, 1.f, FlyText::kEmojiFadeAt + FlyText::kEmojiFade,
                               FlyText::kEmojiRise}}) {
        SCOPED_TRACE(c.type);
        Build(c.type);
        manager->Play(0.f, {300.f, 600.f});
        game.app->Advance(c.gap);
        ASSERT_TRUE(Shown());
        const glm::vec2 second{800.f, 1400.f};
        manager->Play(0.f, second);
        const glm::vec2 start = At();
        EXPECT_LE(glm::length(start - second), FlyText::kJitter * H() * 1.5f + 1.f);

        game.app->Advance(c.firstEnd - c.gap + 0.1f);  // past the first one's end
        EXPECT_TRUE(Shown());
        if (c.emoji) {
            EXPECT_TRUE(fly->_emojiImage->gameObject().activeSelf());
            EXPECT_FLOAT_EQ(fly->_emojiImage->alpha(), 1.f);
        } else {
            EXPECT_GT(fly->topLabel->alpha(), 0.3f);
        }
        game.app->Advance(3.f);
        EXPECT_FALSE(Shown());
        EXPECT_NEAR(At().y - start.y, c.secondRise * H(), 1.f) << "from the new point only";
        easel::Scene::current().Destroy(canvas);
    }
}

TEST_F(FlyTextTest, AnEmojiWobblesTwentyDegreesEachWayRisesAndIsGoneAfterOneAndAHalfSeconds) {
    Build("FlyTextType_2");
    ASSERT_GE(fly->_emojiSprites.size(), 8u) << "the stickers of \"Fly_Emoji\"";
    for (const auto& sprite : fly->_emojiSprites)
        EXPECT_EQ(sprite.rect, glm::vec4(0.f, 0.f, 256.f, 256.f)) << sprite.name;
    manager->Play(0.f, {540.f, 960.f});
    EXPECT_TRUE(fly->topLabel->text().empty());
    EXPECT_TRUE(fly->_emojiImage->gameObject().activeSelf());
    EXPECT_TRUE(fly->_emojiImage->sprite().texture);
    float low = 0.f, high = 0.f;
    game.app->Frames(1);
    const float startY = At().y;
    while (fly->playing() && Shown()) {
        low = std::min(low, Tilt());
        high = std::max(high, Tilt());
        game.app->Frames(1);
        if (!Shown()) break;
    }
    EXPECT_NEAR(high, 20.f, 0.5f);
    EXPECT_NEAR(low, -20.f, 0.5f);
    EXPECT_GT(At().y, startY + 0.05f * H()) << "it rises";
    // Gone at 1.5 s: check against a fresh pop-up on the clock.
    manager->Play(0.f, {540.f, 960.f});
    game.app->Advance(1.45f);
    EXPECT_TRUE(Shown());
    game.app->Advance(0.1f);
    EXPECT_FALSE(Shown());
    EXPECT_NEAR(Tilt(), 0.f, 1e-3f);
}

TEST_F(FlyTextTest, WithoutStickersTheWordShowsAndWithoutAFlyTextNothingDoesEachWithOneErrorLine) {
    Build("FlyTextType_3");
    fly->_emojiSprites.clear();  // what an empty "Fly_Emoji" folder gives
    game.app->log().Clear();
    manager->Play(0.f, {540.f, 960.f});
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(fly->topLabel->text().empty());
    EXPECT_FALSE(fly->_emojiImage->gameObject().activeSelf());
    EXPECT_EQ(game.app->log().Texts(easel::LogLevel::Error).size(), 1u);

    for (const bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "no pools" : "index past the pools");
        game.app->log().Clear();
        auto* bare = easel::CreateUIObject("Bare", &canvas->transform())->AddComponent<FlyTextManager>();
        if (!empty) {
            bare->pools.emplace_back(fly);
            bare->currentIndex = 1;
        }
        bare->Play(0.f, {540.f, 960.f});
        EXPECT_EQ(game.app->log().Texts(easel::LogLevel::Error).size(), 1u);
    }
}

}  // namespace
}  // namespace Corvane::UI
