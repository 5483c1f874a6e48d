// Pixel checks of the puzzle's pieces as the main scene shows them: from the camera above the play plane.
#include "game/scene/PuzzleTemplates.h"

#include <gtest/gtest.h>

#include "engine/core/Templates.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Texture.h"
#include "game/puzzle/Mask.h"
#include "game/scene/SceneLayout.h"
#include "game/scene/TemplateRenderTest.h"

namespace Corvane {
namespace {

using easel::Color;
using L = SceneLayout;

class PuzzleTemplatesRenderTest : public testing::TemplateRenderTest {
protected:
    void SetUp() override {
        RenderTestScene::SetUp();
        RegisterPuzzleTemplates();
        easel::PngCodec::RegisterLoader();
    }
    // The main camera's view of the play plane around the tape: x and z in [-size, size].
    static constexpr float kViewSize = 0.8f;
    void MakeTopCamera() { TemplateRenderTest::MakeTopCamera(0.f, L::kMaskOnItem.z, kViewSize, kBackground); }
    // A paint area as a completed layer lies on the item: under a mask at the k-th height, scale 3.
    easel::MeshRenderer* Layer(int k, const Color& color, std::shared_ptr<const easel::Texture> mask,
                               float upper) {
        easel::SceneObject* holder = scene.CreateObject("Mask");
        holder->transform().setPosition(L::kMaskOnItem + glm::vec3(0.f, 0.001f * static_cast<float>(k), 0.f));
        holder->transform().setLocalScale({L::kOnItemScale, 1.f, L::kOnItemScale});
        easel::SceneObject* area =
            easel::Instantiate(*easel::Templates::Find("Prefabs/PaintArea"), &holder->transform());
        area->transform().setLocalPosition(glm::vec3(0.f));
        area->transform().setLocalScale(glm::vec3(L::kPaintAreaScale));
        auto* r = area->GetComponent<easel::MeshRenderer>();
        r->material().SetColor(Mask::kPaintColor, color);
        r->material().SetFloat(Mask::kUpper, upper);
        if (mask)
            r->material().SetTexture(Mask::kMaskTexture, std::move(mask));
        else
            r->material().SetInt(Mask::kCutOut, 0);
        return r;
    }

    const Color kBackground{0.1f, 0.1f, 0.1f, 1.f};
};

// Lit paint stays within this of the colour the game sets.
constexpr float kLit = 0.2f;

TEST_F(PuzzleTemplatesRenderTest, FourLayersAThousandthApartShowTheTopmostEverywhere) {
    MakeTopCamera();
    const Color colors[] = {
        {0.9f, 0.2f, 0.2f, 1.f}, {0.2f, 0.8f, 0.2f, 1.f}, {0.2f, 0.3f, 0.9f, 1.f}, {0.9f, 0.8f, 0.1f, 1.f}};
    std::vector<easel::MeshRenderer*> layers;
    for (int k = 0; k < 4; ++k) layers.push_back(Layer(k + 1, colors[k], nullptr, 1.f));
    for (int top = 3; top >= 0; --top) {
        SCOPED_TRACE(top);
        const auto frame = DrawFrame();
        ASSERT_TRUE(frame);
        int wrong = 0;
        // Every pixel over the square shows the top layer (the lower ones never win a depth test).
        for (float x = -0.58f; x <= 0.58f; x += 0.02f)
            for (float z = -0.70f; z <= 0.46f; z += 0.02f)
                if (!NearRgb(AtWorld(*frame, x, z), colors[top], kLit)) ++wrong;
        EXPECT_EQ(wrong, 0);
        layers[static_cast<std::size_t>(top)]->gameObject().SetActive(false);
    }
}

// Mask images are drawn with row 0 at the stroke's end: a shape in the image's top rows paints last.
TEST_F(PuzzleTemplatesRenderTest, AShapesTopRowsPaintAtTheStrokesEnd) {
    MakeTopCamera();
    const auto halfTop = easel::Resources::Load<easel::Texture>("Masks/half_top");
    ASSERT_TRUE(halfTop);
    const Color paint{0.9f, 0.3f, 0.5f, 1.f};
    easel::MeshRenderer* layer = Layer(1, paint, halfTop, 0.f);
    const float nearEnd = L::kStrokeEndZ - 0.15f, nearStart = L::kStrokeStartZ + 0.15f;
    const struct {
        float upper;
        bool endPainted, startPainted;
    } cases[] = {{0.f, false, false}, {0.45f, false, false}, {1.f, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.upper);
        layer->material().SetFloat(Mask::kUpper, c.upper);
        const auto frame = DrawFrame();
        ASSERT_TRUE(frame);
        EXPECT_EQ(NearRgb(AtWorld(*frame, 0.f, nearEnd), paint, kLit), c.endPainted);
        EXPECT_EQ(NearRgb(AtWorld(*frame, 0.f, nearStart), paint, kLit), c.startPainted);
    }
}

TEST_F(PuzzleTemplatesRenderTest, RollerBodyShowsItsMainColourAndTheRefillOfferItsFadedShape) {
    MakeTopCamera();
    const Color red{0.9f, 0.1f, 0.1f, 1.f};
    easel::SceneObject* roller = easel::Instantiate(*easel::Templates::Find("Prefabs/PaintRoller"));
    roller->transform().setPosition({0.f, L::kRollerY, L::kMaskOnItem.z});
    roller->transform().setLocalScale(glm::vec3(3.f));
    auto* body = roller->transform().Find("Body")->gameObject().GetComponent<easel::MeshRenderer>();
    body->material().setColor(red);
    auto frame = DrawFrame();
    ASSERT_TRUE(frame);
    const Color center = AtWorld(*frame, 0.f, L::kMaskOnItem.z);
    EXPECT_GT(center.r, 0.4f);
    EXPECT_LT(center.g, 0.15f);
    EXPECT_LT(center.b, 0.15f);
    roller->SetActive(false);

    // The refill offer: the shape (opaque texels) at "Alpha" 0.3 over what lies beneath.
    auto shape = std::make_shared<easel::Texture>("LeftHalf", 2, 1);
    shape->SetPixel(0, 0, Color::white());
    shape->SetPixel(1, 0, Color::clear());
    shape->setFilterMode(easel::FilterMode::Point);
    auto faded = std::make_shared<easel::Material>("Unlit/Faded");
    faded->SetTexture("MainTexture", shape);
    faded->SetFloat("Alpha", 0.3f);
    easel::SceneObject* offer = scene.CreateObject("Offer");
    offer->transform().setPosition({0.f, 0.2f, L::kMaskOnItem.z});
    offer->transform().setEulerAngles(L::kFlatEuler);
    offer->AddComponent<easel::MeshFilter>()->setMesh(easel::MeshFactory::Quad(1.f, 1.f));
    offer->AddComponent<easel::MeshRenderer>()->setSharedMaterial(faded);
    frame = DrawFrame();
    const float expected = 0.1f * 0.7f + 0.3f;
    EXPECT_TRUE(
        NearRgb(AtWorld(*frame, -0.25f, L::kMaskOnItem.z), {expected, expected, expected, 1.f}, 0.02f));
    EXPECT_TRUE(NearRgb(AtWorld(*frame, 0.25f, L::kMaskOnItem.z), kBackground, 0.02f));
}

}  // namespace
}  // namespace Corvane
