/*
 * Checks the garment templates and their icons as the game loads them, through Skin and Resources
 * and not through the builders. Each test starts from a fixture that registers the templates and
 * the PNG loader, then compares what comes back with SkinTemplates::Names(), position by position,
 * so a wrong order fails as surely as a wrong name. Each test ends by requiring an empty log,
 * which turns a logged problem into a failure even where the compared values look right.
 */
#include "game/scene/SkinTemplates.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/testing/Guards.h"
#include "game/rewards/Skin.h"

namespace Corvane {
namespace {

using easel::LogLevel;

// The catalogue as it ships: the registered templates and the committed icons under assets/.
class ShippedSkinsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SkinTemplates::Register();
        easel::PngCodec::RegisterLoader();
    }

    // Declared first, so it is destroyed last, after the log capture and the resources.
    const easel::testing::ScopedReset templates_{&easel::Templates::Clear};
    easel::Resources resources_;  // default roots, empty cache
    // Members are constructed before SetUp runs, so messages logged during registration are
    // captured too. The garment table is parsed once per process, so an error in it, such as an
    // unknown trim shape, is logged only for the first test that reaches it.
    easel::LogCapture log_;
};

TEST_F(ShippedSkinsTest, AtLeastEightGarmentsTshirtFirstIdsMatchPositions) {
    const Skin skin;
    const std::vector<std::string> names = SkinTemplates::Names();
    ASSERT_GE(skin.GetIds().size(), 8u);
    // Has to stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(skin.GetIds().size(), names.size());
    EXPECT_EQ(names.front(), "0_Tshirt");
    std::set<std::string> garments;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const int id = static_cast<int>(i);
        EXPECT_EQ(skin.GetIds()[i], id);
        EXPECT_EQ(skin.GetSkinObject(id)->name(), names[i]);
        EXPECT_EQ(skin.GetPreviewObject(id)->name(), names[i]);
        // Drops the id prefix: for "0_Tshirt" the underscore is at 1, so "Tshirt" goes into the
        // set. Whole names would differ by their ids alone and hide a garment listed twice.
        garments.insert(names[i].substr(names[i].find('_') + 1));
    }
    EXPECT_EQ(garments.size(), names.size()) << "every skin is a different garment";
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(ShippedSkinsTest, IconsLineUpWithTheSkins) {
    const auto icons = easel::Resources::LoadAll<easel::Texture>("SkinIcon");
    const std::vector<std::string> names = SkinTemplates::Names();
    // Guards names[i] below, which is indexed by the number of icons.
    ASSERT_EQ(icons.size(), names.size());
    for (std::size_t i = 0; i < icons.size(); ++i) {
        EXPECT_EQ(icons[i]->name(), names[i]);
        EXPECT_EQ(icons[i]->width(), 256);
        EXPECT_EQ(icons[i]->height(), 256);
        // Drawn in the middle, transparent in the corners.
        EXPECT_GT(icons[i]->GetPixel(128, 128).a, 0.9f) << names[i];
        EXPECT_EQ(icons[i]->GetPixel(2, 2).a, 0.f) << names[i];
    }
    EXPECT_TRUE(log_.lines().empty());
}

// What the level builder does with a model: instantiate it, take the renderer on its root and colour the
// first material. Every model must allow that, and a colour given to one instance stays there.
TEST_F(ShippedSkinsTest, EveryModelInstantiatesWithAColourableBody) {
    easel::Scene scene;
    const Skin skin;
    for (std::size_t i = 0; i < skin.GetIds().size(); ++i) {
        const int id = static_cast<int>(i);
        SCOPED_TRACE(id);
        easel::SceneObject* item = easel::Instantiate(*skin.GetSkinObject(id));
        // A second copy of the same template, left unpainted to show whether the colour leaks.
        easel::SceneObject* other = easel::Instantiate(*skin.GetSkinObject(id));
        ASSERT_NE(item, nullptr);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(item->name(), skin.GetSkinObject(id)->name());
        auto* body = item->GetComponent<easel::MeshRenderer>();
        ASSERT_NE(body, nullptr);
        const auto* filter = item->GetComponent<easel::MeshFilter>();
        ASSERT_NE(filter, nullptr);
        ASSERT_NE(filter->mesh(), nullptr);
        EXPECT_GT(filter->mesh()->indexCount(), 0u);

        // Must differ from the body's starting colour (0.97, 0.96, 0.93), or the check on the
        // unpainted copy would fail without any sharing.
        const easel::Color paint{0.2f, 0.4f, 0.8f, 1.f};
        body->material().setColor(paint);
        EXPECT_EQ(body->material().color(), paint);
        EXPECT_NE(other->GetComponent<easel::MeshRenderer>()->material().color(), paint);

        easel::SceneObject* preview = easel::Instantiate(*skin.GetPreviewObject(id));
        ASSERT_NE(preview, nullptr);
        EXPECT_NE(preview->GetComponent<easel::MeshRenderer>(), nullptr);
        EXPECT_NE(preview->GetComponentInChildren<easel::MeshFilter>(), nullptr);
    }
    EXPECT_TRUE(log_.lines().empty());
}

}  // namespace
}  // namespace Corvane
