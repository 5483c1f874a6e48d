#include "game/ui/MenuButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Canvas.h"

namespace Corvane::UI {
namespace {

// A button laid out twice: default (background 150, icon 88 at (0, 20), caption at (0, -46)) and attention
// (176, 100 at (0, 24), caption at (0, -54)), as the HUD's undo button.
class MenuButtonTest : public ::testing::Test {
protected:
    MenuButtonTest() {
        easel::SceneObject* canvas = easel::CreateUIObject("Canvas");
        canvas->AddComponent<easel::Canvas>();
        easel::SceneObject* o = easel::CreateUIObject("Undo", &canvas->transform());
        button = o->AddComponent<MenuButton>();
        button->_background = Child<easel::Image>("Background", o);
        button->_icon = Child<easel::Image>("Icon", o);
        button->_text = Child<easel::Text>("Text", o);
        button->_flash = Child<easel::Image>("Flash", o);
        Lay({176.f, 176.f}, {100.f, 100.f}, {0.f, 24.f}, {0.f, -54.f});
        button->SaveAttention();
        Lay({150.f, 150.f}, {88.f, 88.f}, {0.f, 20.f}, {0.f, -46.f});
        button->SaveDefault();
        button->ToDefault();
    }

    template <class T>
    static T* Child(const char* name, easel::SceneObject* parent) {
        return easel::CreateUIObject(name, &parent->transform())->AddComponent<T>();
    }
    static easel::RectTransform* Rect(const easel::Component* c) { return c->gameObject().rectTransform(); }

    void Lay(glm::vec2 background, glm::vec2 icon, glm::vec2 iconAt, glm::vec2 textAt) {
        Rect(button->_background.get())->setSizeDelta(background);
        Rect(button->_icon.get())->setSizeDelta(icon);
        Rect(button->_icon.get())->setAnchoredPosition(iconAt);
        Rect(button->_text.get())->setAnchoredPosition(textAt);
    }

    // The layout the button shows now: "default", "attention" or "between".
    std::string Layout() const {
        const glm::vec2 size = Rect(button->_background.get())->sizeDelta();
        const glm::vec2 textAt = Rect(button->_text.get())->anchoredPosition();
        if (size == button->_defaultBackgroundSize && textAt == button->_defaultTextPosition)
            return "default";
        if (size == button->_attentionBackgroundSize && textAt == button->_attentionTextPosition)
            return "attention";
        return "between";
    }
    bool Pulsing() const { return button->_loopSeq.IsPlaying() && button->_flash->gameObject().activeSelf(); }

    easel::testing::TestApp app{easel::testing::TestApp::Options{}};
    MenuButton* button = nullptr;
};

TEST_F(MenuButtonTest, AttentionMorphsInAQuarterSecondThenPulsesTheFlash) {
    button->Play(true);
    app.Advance(0.15f);
    EXPECT_EQ(Layout(), "between");
    EXPECT_FALSE(Pulsing());
    app.Advance(0.12f);
    EXPECT_EQ(Layout(), "attention");
    ASSERT_TRUE(Pulsing());
    // Up over 0.1 s, down over 0.5 s, a 0.25 s pause, again: sampled a frame at a time over two cycles.
    float peak = 0.f;
    int darkFrames = 0;
    std::vector<float> alphas;
    for (int frame = 0; frame < 102; ++frame) {
        app.Frames(1);
        alphas.push_back(button->_flash->alpha());
    }
    for (int frame = 0; frame < 51; ++frame) {
        peak = std::max(peak, alphas[static_cast<std::size_t>(frame)]);
        if (alphas[static_cast<std::size_t>(frame)] == 0.f) ++darkFrames;
    }
    EXPECT_FLOAT_EQ(peak, 1.f);
    EXPECT_NEAR(darkFrames, 15, 2);                                              // the pause
    EXPECT_FLOAT_EQ(*std::max_element(alphas.begin() + 51, alphas.end()), 1.f);  // and again
    EXPECT_TRUE(Pulsing());

    button->Play(false);
    EXPECT_FALSE(button->_flash->gameObject().activeSelf());
    app.Advance(0.3f);
    EXPECT_EQ(Layout(), "default");
    EXPECT_FALSE(Pulsing());
}

// A change of look while the attention morph is under way wins: the morph does not finish later, and no
// pulse starts over the new look.
TEST_F(MenuButtonTest, ALaterChangeStopsTheMorphUnderWay) {
    struct Case {
        const char* name;
        std::function<void(MenuButton&)> change;
        const char* layout;
    };
    const Case cases[] = {{"ToDefault", [](MenuButton& b) { b.ToDefault(); }, "default"},
                          {"ToAttention", [](MenuButton& b) { b.ToAttention(); }, "attention"},
                          {"Play(false)", [](MenuButton& b) { b.Play(false); }, "default"}};
    for (const Case& c : cases) {
        button->ToDefault();
        button->Play(true);
        app.Advance(0.1f);
        c.change(*button);
        app.Advance(1.f);
        EXPECT_EQ(Layout(), c.layout) << c.name;
        EXPECT_FALSE(Pulsing()) << c.name;
        EXPECT_FALSE(button->_flash->gameObject().activeSelf()) << c.name;
        EXPECT_FALSE(button->morphing()) << c.name;
    }
}

TEST_F(MenuButtonTest, ToDefaultAndToAttentionApplyAtOnceAndStopThePulse) {
    button->Play(true);
    app.Advance(0.5f);
    ASSERT_TRUE(Pulsing());
    button->ToAttention();
    EXPECT_EQ(Layout(), "attention");
    EXPECT_FALSE(Pulsing());
    button->ToDefault();
    EXPECT_EQ(Layout(), "default");
    EXPECT_EQ(Rect(button->_icon.get())->anchoredPosition(), glm::vec2(0.f, 20.f));
    EXPECT_EQ(Rect(button->_icon.get())->sizeDelta(), glm::vec2(88.f, 88.f));
}

// The morph's tweens move the button's parts, which outlive the button component: their end must not reach a
// component that is gone.
TEST_F(MenuButtonTest, AMorphOutlivingItsButtonStartsNoPulse) {
    easel::Ref<easel::SceneObject> flash(&button->_flash->gameObject());
    button->Play(true);
    app.Advance(0.1f);
    easel::Scene::current().Destroy(button);
    app.Advance(0.5f);
    ASSERT_TRUE(flash);
    EXPECT_FALSE(flash->activeSelf());
}

}  // namespace
}  // namespace Corvane::UI
