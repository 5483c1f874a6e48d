/*
 * Registers the template, loads it by path, instantiates it and checks the settings on the
 * resulting manager, then destroys it to check that the static Instance follows its lifetime.
 */
#include "game/scene/SoundManagerTemplate.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/resources/Resources.h"
#include "game/sound/SoundManager.h"

namespace Corvane {
namespace {

TEST(SoundManagerTemplateTest, BuildsAManagerWithTheGameSettings) {
    easel::Scene scene;
    easel::Resources resources;
    RegisterSoundManagerTemplate();
    const auto prefab = easel::Resources::Load<easel::Template>("Prefabs/SoundManager");
    ASSERT_TRUE(prefab);
    easel::SceneObject* root = easel::Instantiate(*prefab);
    ASSERT_NE(root, nullptr);
    auto* manager = root->GetComponent<Varnek::SoundManager>();
    ASSERT_NE(manager, nullptr);
    // Instance has to be the manager on the instantiated object, not one belonging to the
    // template.
    EXPECT_EQ(Varnek::SoundManager::Instance.get(), manager);
    EXPECT_TRUE(manager->assetRootPath.empty());
    EXPECT_EQ(manager->SeChannels().size(), 4u);
    EXPECT_EQ(manager->BgmChannels().size(), 2u);
    // One child per channel: 4 for effects and 2 for music.
    EXPECT_EQ(root->transform().children().size(), 6u);
    EXPECT_TRUE(manager->autoUpdate);
    scene.DestroyImmediate(root);
    // Checked straight after the destruction, so Instance must be empty at once.
    EXPECT_FALSE(Varnek::SoundManager::Instance);
}

}  // namespace
}  // namespace Corvane
