// The background's blend between its normal and boss looks.
#include "game/puzzle/BackGroundManager.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TestApp.h"

namespace Corvane {
namespace {

// One object carries both the mesh renderer and the manager under test, and the blend is read back
// from the renderer's material, so the tests see what the tween really wrote.
class BackGroundManagerTest : public ::testing::Test {
protected:
    // The app is a member and so is already built when this body runs and creates the object.
    BackGroundManagerTest() {
        easel::SceneObject* o = easel::CreateObject("BackGround");
        renderer = o->AddComponent<easel::MeshRenderer>();
        renderer->setSharedMaterial(std::make_shared<easel::Material>("Background"));
        background = o->AddComponent<BackGroundManager>();
        background->_backGroundRenderer = renderer;
    }
    float LerpT() { return renderer->material().GetFloat(BackGroundManager::_lerpT); }

    easel::testing::TestApp app;
    easel::MeshRenderer* renderer = nullptr;
    BackGroundManager* background = nullptr;
};

TEST_F(BackGroundManagerTest, ChangeBackGroundTweensLerpTToTheLookAskedFor) {
    const struct {
        float start;
        bool boss;
        float duration;
        bool movesMidway;  // strictly between start and end half-way through
        float end;
    } rows[] = {
        {0.f, true, 1.f, true, 1.f},    // to the boss look in a second
        {0.f, false, 1.f, false, 0.f},  // already normal: stays
        {1.f, false, 1.f, true, 0.f},   // back to normal
        {0.3f, true, 0.f, false, 1.f},  // no duration: at once
    };
    // The rows share one material, and the value stays where the last row left it. Each row
    // therefore writes its own start before asking for the change, which tweens from the current
    // value.
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.start << (row.boss ? " -> boss" : " -> normal"));
        renderer->material().SetFloat(BackGroundManager::_lerpT, row.start);
        background->ChangeBackGround(row.boss, row.duration);
        if (row.duration > 0.f) {
            app.Advance(row.duration * 0.5f);
            const float midway = LerpT();
            // Checks only that the value lies strictly between the two ends, not that it is 0.5,
            // so the test does not depend on the shape of the ease.
            if (row.movesMidway) {
                EXPECT_GT(midway, std::min(row.start, row.end));
                EXPECT_LT(midway, std::max(row.start, row.end));
            } else {
                // Here start and end are equal, so the value must not stray even half-way through.
                EXPECT_EQ(midway, row.end);
            }
            app.Advance(row.duration * 0.5f);
        }
        // A change without duration skipped both Advance calls, so this frame is its only time to
        // take effect.
        app.Frames(1);
        EXPECT_EQ(LerpT(), row.end);
    }
}

TEST_F(BackGroundManagerTest, ANewerChangeReplacesOneStillRunning) {
    // The 2 s change is cut off at 0.25 s. The second would end at 0.75 s, and the checks come at
    // 0.85 s and 2.85 s, the latter well past the first one's own end at 2 s.
    background->ChangeBackGround(true, 2.f);
    app.Advance(0.25f);
    background->ChangeBackGround(false, 0.5f);
    app.Advance(0.6f);
    EXPECT_EQ(LerpT(), 0.f);
    app.Advance(2.f);  // the first change would have taken it up again by now
    EXPECT_EQ(LerpT(), 0.f);
}

TEST_F(BackGroundManagerTest, WithoutARendererItWarnsAndChangesNothing) {
    background->_backGroundRenderer = nullptr;
    // Asks for the boss look at once, so a change that did get through would read 1 instead of 0.
    background->ChangeBackGround(true, 0.f);
    app.Frames(1);
    // LerpT reads through the fixture's own renderer pointer, which is still set; only the
    // manager's reference was cleared.
    EXPECT_EQ(LerpT(), 0.f);
    EXPECT_EQ(app.log().Count(easel::LogLevel::Warning), 1);
}

}  // namespace
}  // namespace Corvane
