/*
 * Checks SetAlpha and ChangeLayerWithChildren on small scenes built by hand. Each test puts values
 * that must survive next to those that must change, and ends with null arguments, where returning
 * normally is the whole check.
 */
#include "game/ui/Util.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"

namespace Varnek::HyperCasual {
namespace {

using easel::Color;
using easel::SceneObject;

TEST(UtilTest, SetAlphaKeepsTheColourOfGraphicsAndSprites) {
    easel::Scene scene;
    SceneObject* o = scene.CreateUIObject("o");
    auto* image = o->AddComponent<easel::Image>();
    auto* sprite = scene.CreateObject("s")->AddComponent<easel::SpriteRenderer>();
    image->setColor({0.2f, 0.4f, 0.6f, 1.f});
    sprite->setColor({0.9f, 0.1f, 0.3f, 0.5f});

    // Each pass starts from the result of the one before, so the pass after alpha 0 also shows
    // that the colour was not lost there.
    for (const float a : {0.f, 0.25f, 1.f}) {
        Util::SetAlpha(image, a);
        Util::SetAlpha(sprite, a);
        EXPECT_EQ(image->color(), Color(0.2f, 0.4f, 0.6f, a));
        EXPECT_EQ(sprite->color(), Color(0.9f, 0.1f, 0.3f, a));
    }
    // The casts choose the overload; a bare nullptr would be ambiguous between the two.
    Util::SetAlpha(static_cast<easel::Graphic*>(nullptr), 0.5f);
    Util::SetAlpha(static_cast<easel::SpriteRenderer*>(nullptr), 0.5f);
}

TEST(UtilTest, ChangeLayerWithChildrenReachesEveryDescendantOnly) {
    easel::Scene scene;
    SceneObject* parent = scene.CreateObject("parent");
    SceneObject* item = scene.CreateObject("item", &parent->transform());
    SceneObject* a = scene.CreateObject("a", &item->transform());
    // A grandchild of item, which a loop over direct children alone would miss.
    SceneObject* a1 = scene.CreateObject("a1", &a->transform());
    SceneObject* b = scene.CreateObject("b", &item->transform());
    SceneObject* sibling = scene.CreateObject("sibling", &parent->transform());
    b->SetActive(false);  // inactive descendants move too

    Util::ChangeLayerWithChildren(item, 7);
    for (const SceneObject* o : {item, a, a1, b}) EXPECT_EQ(o->layer(), 7) << o->name();
    EXPECT_EQ(parent->layer(), 0);
    EXPECT_EQ(sibling->layer(), 0);
    Util::ChangeLayerWithChildren(nullptr, 7);
}

}  // namespace
}  // namespace Varnek::HyperCasual
