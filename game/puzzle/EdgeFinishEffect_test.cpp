// The edge effect fits itself to its edge when it starts, and SetColor tints the keys it names.
#include "game/puzzle/EdgeFinishEffect.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/testing/Matchers.h"
#include "engine/testing/TestApp.h"

namespace Hollabee::View {
namespace {

using easel::Color;
using easel::ParticleSystem;
using easel::testing::ExpectNear;

const Color kRed{1.f, 0.f, 0.f, 1.f}, kGreen{0.f, 1.f, 0.f, 1.f}, kBlue{0.f, 0.f, 1.f, 1.f};

// An edge under a parent scaled (2, 1, 1), so its world scale differs from its local one, and the effect with
// one shape target and one mesh target, each with three colour keys.
class EdgeFinishEffectTest : public ::testing::Test {
protected:
    EdgeFinishEffectTest() { Build(0.f); }
    void Build(float edgeAngle) {
        easel::SceneObject* item = easel::CreateObject("Item");
        item->transform().setLocalScale({2.f, 1.f, 1.f});
        edge = &easel::CreateObject("Edge", &item->transform())->transform();
        edge->setLocalScale({1.f, 1.f, 0.5f});
        edge->setLocalEulerAngles({0.f, edgeAngle, 0.f});

        easel::SceneObject* effectObject = easel::CreateObject("EdgeEffect");
        effectObject->SetActive(false);  // assembled before it starts, as a template is
        effect = effectObject->AddComponent<EdgeFinishEffect>();
        root = &easel::CreateObject("Root", &effectObject->transform())->transform();
        particle = AddSystem("Sparkles", root);
        shape = AddSystem("Line", root);
        mesh = AddSystem("Ribbon", root);
        effect->_edgeTransform = edge;
        effect->_root = root;
        effect->_particle = particle;
        effect->_shapeTargets = {shape};
        effect->_rendererMeshTargets = {mesh};
    }
    ParticleSystem* AddSystem(const char* name, easel::Transform* parent) {
        auto* system = easel::CreateObject(name, parent)->AddComponent<ParticleSystem>();
        system->colorOverLifetime.enabled = true;
        system->colorOverLifetime.color.SetKeys({{kRed, 0.f}, {kGreen, 0.4f}, {kBlue, 1.f}},
                                                {{1.f, 0.f}, {0.f, 1.f}});
        return system;
    }
    static std::vector<Color> Colors(const ParticleSystem* system) {
        std::vector<Color> colors;
        for (const auto& key : system->colorOverLifetime.color.colorKeys()) colors.push_back(key.color);
        return colors;
    }

    easel::testing::TestApp app;
    easel::Transform* edge = nullptr;
    easel::Transform* root = nullptr;
    EdgeFinishEffect* effect = nullptr;
    ParticleSystem *particle = nullptr, *shape = nullptr, *mesh = nullptr;
};

TEST_F(EdgeFinishEffectTest, StartingFitsTheEffectToTheEdgesTurnAndScale) {
    const struct {
        float angle;    // the edge's turn about y, degrees
        float radians;  // the mesh particles' start turn about y
    } rows[] = {{0.f, 0.f}, {90.f, 1.5708f}, {45.f, 0.7854f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.angle);
        Build(row.angle);
        effect->gameObject().SetActive(true);  // the particle plays on activation; the fit stops it
        app.Frames(1);
        ASSERT_TRUE(effect->fitted());

        EXPECT_FALSE(particle->isEmitting());
        ExpectNear(root->localScale(), {2.f, 1.f, 0.5f});
        ExpectNear(shape->shape.rotation, {0.f, row.angle, 0.f});
        EXPECT_TRUE(mesh->main.startRotation3D);
        EXPECT_NEAR(glm::radians(mesh->main.startRotationY.min), row.radians, 1e-4f);
        EXPECT_TRUE(mesh->main.startSize3D);
        ExpectNear(glm::vec3(mesh->main.startSizeX.min, mesh->main.startSizeY.min, mesh->main.startSizeZ.min),
                   {2.f, 1.f, 0.5f});
        // Only the mesh targets are turned and sized per particle.
        EXPECT_FALSE(shape->main.startRotation3D);
        EXPECT_FALSE(shape->main.startSize3D);

        effect->Play();
        EXPECT_TRUE(particle->isEmitting());
    }
}

TEST_F(EdgeFinishEffectTest, SetColorTintsKeyOneOfShapesAndKeysZeroAndOneOfMeshes) {
    const auto alphaBefore = mesh->colorOverLifetime.color.alphaKeys();
    effect->SetColor(Color::white());
    EXPECT_EQ(Colors(shape), (std::vector<Color>{kRed, Color::white(), kBlue}));
    EXPECT_EQ(Colors(mesh), (std::vector<Color>{Color::white(), Color::white(), kBlue}));
    for (const ParticleSystem* system : {shape, mesh}) {
        const auto& keys = system->colorOverLifetime.color.colorKeys();
        EXPECT_EQ(keys[1].time, 0.4f);
        ASSERT_EQ(system->colorOverLifetime.color.alphaKeys().size(), alphaBefore.size());
        EXPECT_EQ(system->colorOverLifetime.color.alphaKeys()[1].alpha, 0.f);
    }
    // A target with too few keys keeps its colours and says so.
    mesh->colorOverLifetime.color.SetKeys({{kRed, 0.f}}, {});
    effect->SetColor(kGreen);
    EXPECT_EQ(Colors(mesh), (std::vector<Color>{kRed}));
    EXPECT_EQ(app.log().Count(easel::LogLevel::Warning, "Ribbon"), 1);
}

}  // namespace
}  // namespace Hollabee::View
