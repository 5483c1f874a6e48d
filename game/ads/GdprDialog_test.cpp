/*
 * Checks the consent dialog through the tree its template really builds. The fixture registers and
 * instantiates the template, and a Boot component on a separate object waits on CoShow, so the
 * wait can outlive the dialog. Tests act by tapping buttons or invoking clicks, let frames pass,
 * and read the outcome from three places: the URLs caught by the opener, the app's log and the
 * number of times the wait ended.
 */
#include "game/ads/GdprDialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Templates.h"
#include "engine/testing/Guards.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/GameStartup.h"
#include "game/ads/GdprDialogTemplate.h"
#include "game/scene/UiParts.h"

namespace Varnek {
namespace {

using Corvane::GdprDialogTemplate;

// Waits on the dialog as the game manager's boot does, counting how often the wait ended.
class Boot : public easel::Component {
public:
    easel::Ref<GdprDialog> dialog;
    int ends = 0;

    // CoShow returns only on acceptance, so `ends` stays 0 while waiting, and 1 means the wait was
    // left exactly once. `dialog` must be set before the first step, which dereferences it.
    easel::Routine CoBoot() {
        easel::Routine show = dialog->CoShow();
        co_await show;
        ++ends;
    }
};

class GdprDialogTest : public ::testing::Test {
protected:
    GdprDialogTest() {
        easel::Application::SetUrlOpener([this](const std::string& url) { opened.push_back(url); });
        GdprDialogTemplate::Register();
        const auto dialogTemplate = easel::Templates::Find(GdprDialogTemplate::kPath);
        root = easel::Instantiate(*dialogTemplate, &easel::CreateObject("manager")->transform());
        dialog = root->GetComponent<GdprDialog>();
        boot = easel::CreateObject("boot")->AddComponent<Boot>();
        boot->dialog = dialog;
    }
    // The opener captures this fixture, so it is taken out before the fixture goes.
    ~GdprDialogTest() override { easel::Application::SetUrlOpener(nullptr); }

    // The screen centre of one of the template's objects.
    glm::vec2 CentreOf(std::string_view name) const {
        const easel::SceneObject* object = Find(name);
        // Corners 0 and 2 are opposite each other, so their mean is the centre: (0, 0) and (360,
        // 120) give (180, 60).
        const auto corners = object->rectTransform()->GetWorldCorners();
        return glm::vec2(corners[0] + corners[2]) * 0.5f;
    }
    easel::SceneObject* Find(std::string_view name) const {
        return Corvane::UiParts::FindInTree(*root, name, true);
    }
    void StartWaiting() { boot->StartRoutine(boot->CoBoot()); }

    easel::testing::TestApp app;
    std::vector<std::string> opened;
    easel::SceneObject* root = nullptr;
    GdprDialog* dialog = nullptr;
    Boot* boot = nullptr;
};

TEST_F(GdprDialogTest, TheTemplateIsRegisteredWithTheGame) {
    const easel::testing::ScopedReset hooks(&easel::StartupHooks::Clear);
    // The fixture has already registered the template; without this the lookup would succeed even
    // if RegisterGame left it out.
    easel::Templates::Clear();
    Corvane::RegisterGame();
    EXPECT_NE(easel::Templates::Find("Prefabs/GdprDialog"), nullptr);
}

TEST_F(GdprDialogTest, TheBlackScreenIsHiddenUntilShown) {
    ASSERT_NE(dialog, nullptr);
    auto* black = Find(GdprDialogTemplate::kBlackScreen)->GetComponent<easel::Image>();
    ASSERT_EQ(dialog->_blackScreen.get(), black);
    EXPECT_FALSE(black->enabled());
    dialog->ShowBlackScreen();
    EXPECT_TRUE(black->enabled());
    EXPECT_EQ(black->color(), easel::Color::black());
}

TEST_F(GdprDialogTest, ThePrivacyPolicyOpensOnEveryTapAndTheDialogKeepsWaiting) {
    dialog->ShowBlackScreen();
    StartWaiting();
    for (int tap = 0; tap < 3; ++tap) app.Tap(CentreOf(GdprDialogTemplate::kPrivacyPolicyButton));
    EXPECT_EQ(opened, std::vector<std::string>(3, GdprDialog::privacyPolicyUrl()));
    // Holds for a build that keeps the default address; setting PELLIMOR_PRIVACY_POLICY_URL to
    // another one fails this line.
    EXPECT_EQ(GdprDialog::privacyPolicyUrl(), "https://pellimor.example/privacy");
    EXPECT_EQ(app.log().Count(easel::LogLevel::Info, "OnClickGdprPrivacyPolicy"), 3);
    app.Frames(2);
    EXPECT_EQ(boot->ends, 0);
    EXPECT_FALSE(dialog->accepted());

    app.Tap(CentreOf(GdprDialogTemplate::kAcceptButton));
    EXPECT_TRUE(dialog->accepted());
    EXPECT_EQ(app.log().Count(easel::LogLevel::Info, "OnClickGdprAccept"), 1);
    // Accepting only sets a flag; the waiting routine sees it when it next runs, hence the frame.
    app.Frames(1);
    EXPECT_EQ(boot->ends, 1);
    EXPECT_EQ(opened.size(), 3u);
}

TEST_F(GdprDialogTest, AcceptTappedTwiceInOneFrameEndsTheWaitOnce) {
    StartWaiting();
    app.Frames(1);
    auto* accept = Find(GdprDialogTemplate::kAcceptButton)->GetComponent<easel::Button>();
    accept->onClick.Invoke();
    accept->onClick.Invoke();
    app.Frames(3);
    EXPECT_EQ(boot->ends, 1);
    EXPECT_EQ(app.log().Count(easel::LogLevel::Info, "OnClickGdprAccept"), 2);
}

TEST_F(GdprDialogTest, AnAcceptedDialogEndsTheWaitOnItsFirstStep) {
    // Accepted before the wait starts, and no frame is run: StartRoutine has to take the routine
    // through to its end on the spot.
    dialog->OnClickGdprAccept();
    StartWaiting();
    EXPECT_EQ(boot->ends, 1);
}

TEST_F(GdprDialogTest, ADialogDestroyedBeforeAcceptanceNeverCountsAsAccepted) {
    StartWaiting();
    easel::Destroy(root);
    // Several frames let the loop pass more than once after the loss, yet the error must be logged
    // a single time.
    app.Frames(3);
    EXPECT_EQ(boot->ends, 0);
    EXPECT_EQ(app.log().Count(easel::LogLevel::Error, "GdprDialog: destroyed before it was accepted"), 1);
}

}  // namespace
}  // namespace Varnek
