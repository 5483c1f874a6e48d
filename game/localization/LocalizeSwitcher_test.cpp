/*
 * Checks that a component holding one list of objects per language leaves just the system
 * language's list active once its scene is built, and that ObjFormat hides them all. A test sets
 * the locale, Build makes the objects and the switcher, and Shown turns their active flags into a
 * short string to compare. The locale has to be set before Build: the choice is already made when
 * Build returns, and no frame is run here.
 */
#include "game/localization/LocalizeSwitcher.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Scene.h"

namespace Corvane {
namespace {

class LocalizeSwitcherTest : public ::testing::Test {
protected:
    // The locale is application-wide, so without this reset a test's language would carry over
    // into the next one.
    void TearDown() override { easel::Application::Reset(); }

    struct Sets {
        std::vector<easel::SceneObject*> en, jp, cn;
    };

    // Two objects per language, all active at first; the switcher gets its references before it wakes,
    // as in a template build.
    Sets Build() {
        Sets sets;
        scene_.BeginBuild();
        easel::SceneObject* root = scene_.CreateObject("Logo");
        auto* switcher = root->AddComponent<LocalizeSwitcher>();
        for (int i = 0; i < 2; ++i) {
            sets.en.push_back(scene_.CreateObject("EN", &root->transform()));
            sets.jp.push_back(scene_.CreateObject("JP", &root->transform()));
            sets.cn.push_back(scene_.CreateObject("CN", &root->transform()));
            switcher->_ENactiveObjects.emplace_back(sets.en.back());
            switcher->_JPactiveObjects.emplace_back(sets.jp.back());
            switcher->_CNactiveObjects.emplace_back(sets.cn.back());
        }
        switcher->_CNactiveObjects.emplace_back(nullptr);  // an entry left empty in the scene
        scene_.EndBuild(root);
        return sets;
    }

    // One character per object, in the order EN, JP, CN: the set's letter if the object is active,
    // '-' if not. So "--JJ--" means that just the two JP objects show. The null CN entry is not in
    // `sets` and adds no character.
    static std::string Shown(const Sets& sets) {
        std::string shown;
        const auto add = [&](const std::vector<easel::SceneObject*>& set, const char* name) {
            for (const auto* o : set) shown += o->activeSelf() ? name : "-";
        };
        add(sets.en, "E");
        add(sets.jp, "J");
        add(sets.cn, "C");
        return shown;
    }

    easel::Scene scene_;
};

TEST_F(LocalizeSwitcherTest, ShowsTheSetOfTheSystemLanguageWhenCreated) {
    struct Case {
        const char* locale;
        std::string_view shown;
    };
    // Only simplified Chinese gets the CN set: "zh" alone counts as simplified, while "zh_TW" and
    // "zh-Hant" fall back to EN, as does a language without a set, such as "de_DE".
    const Case cases[] = {
        {"ja", "--JJ--"},    {"zh", "----CC"},      {"zh_CN", "----CC"}, {"zh-Hans", "----CC"},
        {"zh_TW", "EE----"}, {"zh-Hant", "EE----"}, {"en_US", "EE----"}, {"de_DE", "EE----"},
    };
    for (const Case& c : cases) {
        easel::Application::SetLocale(c.locale);
        // Each case adds another logo to the same scene, but Shown reads just the objects its own
        // Build returned.
        EXPECT_EQ(Shown(Build()), c.shown) << c.locale;
    }
}

TEST_F(LocalizeSwitcherTest, ObjFormatHidesEverySet) {
    easel::Application::SetLocale("ja");
    // Under "ja" the JP pair is active at this point, so the six dashes below are the work of
    // ObjFormat.
    const Sets sets = Build();
    scene_.FindObjectOfType<LocalizeSwitcher>()->ObjFormat();
    EXPECT_EQ(Shown(sets), "------");
}

}  // namespace
}  // namespace Corvane
