/*
 * Checks the roller's setup, its moves and when its particles show. Prepare gives the roller a
 * colour and records its place; each test then starts a move and reads the result once the clock
 * has passed the 0.3 s a move takes. Checks inside that time catch particles that appear too
 * early, or a move that outlives the one replacing it.
 */
#include "game/puzzle/PaintRoller.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "game/puzzle/MaskTestSet.h"

namespace Corvane {
namespace {

using easel::LogLevel;

void ExpectVec(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

class PaintRollerTest : public ::testing::Test {
protected:
    void SetUp() override {
        parts = testing::BuildTestRoller(2, {0.45f, 0.f, -4.f});
        strokeStart = easel::CreateObject("StrokeStart");
        strokeStart->transform().setPosition({0.f, 0.2f, -0.72f});
    }
    // The order matters: Init first completes any running move, so SetStartPos records a resting
    // position.
    void Prepare() {
        parts.roller->Init(color);
        parts.roller->SetStartPos();
    }
    bool AnyParticlesActive() const {
        for (auto* system : parts.particles)
            if (system->gameObject().activeSelf()) return true;
        return false;
    }
    easel::testing::TestApp& App() { return *app.app; }

    // Declared first, so the app is there before SetUp creates the roller and is destroyed after
    // the other members.
    testing::GameTestApp app;
    testing::TestRollerParts parts;
    easel::SceneObject* strokeStart = nullptr;
    const easel::Color color{0.9f, 0.5f, 0.6f, 1.f};
};

TEST_F(PaintRollerTest, InitColoursBodyAndParticlesAndHidesTheParticles) {
    // Turned on beforehand, so the later check shows that Init really clears it.
    for (auto* system : parts.particles) system->main.randomStartColor = true;
    Prepare();
    EXPECT_EQ(parts.body->material().color(), color);
    EXPECT_EQ(parts.roller->rollerMaterial(), parts.body->materials()[0]);
    EXPECT_EQ(parts.roller->GetColor(), color);
    EXPECT_EQ(parts.roller->GetRollerNum(), 2);
    for (auto* system : parts.particles) {
        EXPECT_EQ(system->main.startColor, color);
        EXPECT_FALSE(system->main.randomStartColor);
    }
    EXPECT_FALSE(AnyParticlesActive());
    ExpectVec(parts.body->transform().localScale(), {1.f, 0.8f, 0.8f});
    EXPECT_EQ(App().log().Count(LogLevel::Error), 0);

    parts.roller->_rollerNumber = 0;
    parts.roller->Init(color);
    EXPECT_EQ(App().log().Count(LogLevel::Error, "番号未設定のローラーがあります"), 1);

    parts.roller->UVScroll(0.5f);
    // Half a stroke: 0.5 × −10 = −5 texture lengths.
    EXPECT_EQ(parts.body->material().GetTextureOffset("_BaseMap"), glm::vec2(0.f, -5.f));
    parts.roller->SetCanTapCollider(false);
    EXPECT_FALSE(parts.collider->enabled());
}

TEST_F(PaintRollerTest, MovesTakeThePositionScaleAndParticlesOfTheirSituation) {
    Prepare();
    const glm::vec3 place = parts.roller->startPosition();
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas below capture nothing and take the
        // roller and the stroke's start as arguments.
        void (*move)(PaintRoller&, easel::Transform&);
        glm::vec3 position;
        float scale;
        bool particles;
    };
    // The cases share one roller and run in order, each starting where the last one ended. The
    // second pick is there for ResetPosition: it turns the particles on again, so the last case
    // can show that they stay on.
    const Case cases[] = {
        {"EnterScreen",
         [](PaintRoller& r, easel::Transform&) { r.EnterScreen(); },
         {place.x, place.y, -1.5f},
         1.f,
         false},
        {"OnPicked",
         [](PaintRoller& r, easel::Transform& t) { r.OnPicked(&t); },
         {0.f, 0.2f, -0.72f},
         3.f,
         true},
        {"GoOff", [](PaintRoller& r, easel::Transform&) { r.GoOff(); }, place, 1.f, false},
        {"OnPicked again",
         [](PaintRoller& r, easel::Transform& t) { r.OnPicked(&t); },
         {0.f, 0.2f, -0.72f},
         3.f,
         true},
        {"ResetPosition", [](PaintRoller& r, easel::Transform&) { r.ResetPosition(); }, place, 1.f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.move(*parts.roller, strokeStart->transform());
        // At 0.2 s the move is still running; at 0.4 s it is over, so exact end values can be
        // compared.
        App().Advance(0.2f);
        if (c.scale == 3.f) {
            EXPECT_FALSE(AnyParticlesActive());  // only once grown
        }
        App().Advance(0.2f);
        ExpectVec(parts.roller->transform().position(), c.position);
        ExpectVec(parts.roller->transform().localScale(), glm::vec3(c.scale));
        EXPECT_EQ(AnyParticlesActive(), c.particles);
        EXPECT_FALSE(parts.roller->moving());
    }
}

TEST_F(PaintRollerTest, WithRollerFXOffNoParticleEverShows) {
    app.UseRemoteSlots({{10, "RollerFX_off"}});
    // Makes sure the slot text really switched the option off; otherwise the test would say
    // nothing about it.
    ASSERT_FALSE(CoreServices::instance()->remoteConfig().rollerFX());
    Prepare();
    parts.roller->OnPicked(&strokeStart->transform());
    App().Advance(0.5f);
    EXPECT_FALSE(AnyParticlesActive());
    // Asks directly as well, so the option is shown to hold for any caller and not just for the
    // pick.
    parts.roller->VisibleParticles(true);
    EXPECT_FALSE(AnyParticlesActive());
}

// Sent off while it grows, the roller must not switch its particles on at rest when the growth would have
// ended.
TEST_F(PaintRollerTest, GoOffDuringTheGrowthKeepsTheParticlesOff) {
    Prepare();
    parts.roller->OnPicked(&strokeStart->transform());
    // A third of the growth. After GoOff the clock runs to 0.7 s, past both the 0.3 s at which the
    // growth would have ended and the end of the move back.
    App().Advance(0.1f);
    parts.roller->GoOff();
    App().Advance(0.6f);
    EXPECT_FALSE(AnyParticlesActive());
    ExpectVec(parts.roller->transform().position(), parts.roller->startPosition());
    ExpectVec(parts.roller->transform().localScale(), glm::vec3(1.f));
}

TEST_F(PaintRollerTest, MissingStrokeStartIsReported) {
    Prepare();
    parts.roller->OnPicked(nullptr);
    EXPECT_EQ(App().log().Count(LogLevel::Error), 1);
    // Longer than a move takes, so a roller that had set off in spite of the error would be seen
    // away from its place.
    App().Advance(0.4f);
    ExpectVec(parts.roller->transform().position(), parts.roller->startPosition());
}

}  // namespace
}  // namespace Corvane
