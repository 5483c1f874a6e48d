// Pixel checks of the pointing hand as the main camera sees it: over a mask in the mask row, in one draw.
#include "game/scene/HandTemplate.h"

#include <gtest/gtest.h>

#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "game/puzzle/HandManager.h"
#include "game/scene/SceneLayout.h"
#include "game/scene/TemplateRenderTest.h"

namespace Corvane {
namespace {

using easel::Color;
using L = SceneLayout;

class HandTemplateRenderTest : public testing::TemplateRenderTest {
protected:
    static constexpr int kPixels = 512;
    static constexpr float kViewSize = 0.6f;
    static constexpr glm::vec3 kTarget{0.f, L::kMaskRestY, L::kMaskRowZ};
    // The view centres a little above the mask, where the hand is.
    static constexpr glm::vec3 kViewCenter{0.f, 0.f, L::kMaskRowZ + 0.3f};

    void SetUp() override {
        RenderTestScene::SetUp();
        if (IsSkipped()) return;
        easel::Screen::SetResolution(kPixels, kPixels, false);
        RegisterPuzzleTemplates();
        HandTemplate::Register();
    }
    easel::Camera* MakeTopCamera() {
        return TemplateRenderTest::MakeTopCamera(kViewCenter.x, kViewCenter.z, kViewSize, kBackground);
    }

    const Color kBackground{0.97f, 0.91f, 0.94f, 1.f};
};

TEST_F(HandTemplateRenderTest, TheHandPointsAtAMaskFromAboveInOneDraw) {
    easel::Camera* camera = MakeTopCamera();
    easel::SceneObject* mask = easel::Instantiate(*easel::Templates::Find("Prefabs/Mask"));
    mask->transform().setPosition(kTarget);
    easel::SceneObject* root = easel::Instantiate(*easel::Templates::Find(HandTemplate::kPath));
    HandManager* hand = HandTemplate::Hand(root);
    ASSERT_NE(hand, nullptr);

    easel::DrawList list;
    renderer().BuildDrawList(*camera, list);
    const std::size_t withoutHand = list.size();
    const auto before = DrawFrame();
    ASSERT_TRUE(before);

    hand->Visible(true);
    hand->DisplayHand(HandManager::HandType::TAP, kTarget + glm::vec3(0.f, 0.f, 0.5f));
    list.Clear();
    renderer().BuildDrawList(*camera, list);
    EXPECT_EQ(list.size(), withoutHand + 1);
    const auto frame = DrawFrame();
    ASSERT_TRUE(frame);

    // The finger lies over the tape near the mask's centre, and the glove is white there.
    const Color finger = AtWorld(*frame, kTarget.x + 0.01f, kTarget.z + 0.2f);
    EXPECT_TRUE(NearRgb(finger, Color(1.f, 0.99f, 0.98f, 1.f), 0.03f)) << finger.ToHex();
    EXPECT_FALSE(NearRgb(AtWorld(*before, kTarget.x + 0.01f, kTarget.z + 0.2f), finger, 0.03f));
    // Below the fingertip the mask shows as before; far to the side nothing changed.
    EXPECT_TRUE(
        NearRgb(AtWorld(*frame, kTarget.x, kTarget.z - 0.1f), AtWorld(*before, kTarget.x, kTarget.z - 0.1f)));
    EXPECT_TRUE(NearRgb(AtWorld(*frame, kTarget.x - 0.5f, kTarget.z + 0.5f), kBackground));
}

}  // namespace
}  // namespace Corvane
