/*
 * Starts a TestApp, whose construction runs the registered start-up hooks and then builds the
 * first scene, and checks the container those hooks leave behind. The container and the hook list
 * are process-wide, so the fixture resets both around a test, and substitutes for outside services
 * are put in place before the app starts. Waits run as routines on scene components and move on
 * only when the test runs frames. Where the test controls the app's end, the container is dropped
 * first, because its services still use the app.
 */
#include "game/core/CoreServices.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/storage/Files.h"
#include "engine/testing/Guards.h"
#include "engine/testing/TestApp.h"
#include "game/GameStartup.h"
#include "game/ads/AppAdManager.h"
#include "game/analytics/FirebaseWrapper.h"
#include "game/engagement/NotificationManager.h"
#include "game/rewards/Skin.h"
#include "game/scene/SoundManagerTemplate.h"
#include "game/sound/SoundManager.h"
#include "services/ads/FakeAdMediationSdk.h"
#include "services/remoteconfig/DesktopRemoteConfig.h"

namespace Corvane {
namespace {

using easel::LogLevel;

// Gives a test a registered game but no app, so that the test can choose its options, or change
// the templates, before start-up runs.
class CoreServicesTest : public ::testing::Test {
protected:
    // The old hooks are cleared before RegisterGame adds its own; otherwise hooks left by an
    // earlier test could run at the next app start as well. The container is forgotten too, since
    // BeforeSceneLoad keeps one that already exists.
    void SetUp() override {
        CoreServices::ResetForTests();
        easel::StartupHooks::Clear();
        RegisterGame();
    }
    void TearDown() override {
        easel::StartupHooks::Clear();
        CoreServices::ResetForTests();
    }
};

// The flag is sampled inside buildScene, which the TestApp constructor calls, so it tells whether
// the container was there while the first scene was being built and not merely afterwards.
TEST_F(CoreServicesTest, BeforeSceneLoadMakesTheContainerBeforeTheFirstScene) {
    bool existedWhenSceneBuilt = false;
    easel::testing::TestApp::Options o;
    o.buildScene = [&] { existedWhenSceneBuilt = CoreServices::instance() != nullptr; };
    easel::testing::TestApp app(o);
    EXPECT_TRUE(existedWhenSceneBuilt);

    const auto lines = app.log().Texts(LogLevel::Info);
    // Gives a line's position in the log, or lines.size() when it is absent. An absent line
    // therefore fails the comparison in which it stands on the left, and the last check, against
    // the size itself, does that for BeforeSceneLoad.
    auto at = [&](std::string_view text) {
        return std::find(lines.begin(), lines.end(), std::string(text)) - lines.begin();
    };
    // The virtual clock has not started yet: every hook reads t=0.
    EXPECT_LT(at("AfterAssembliesLoaded t=0"), at("BeforeSplashScreen t=0"));
    EXPECT_LT(at("BeforeSplashScreen t=0"), at("BeforeSceneLoad t=0"));
    EXPECT_LT(at("BeforeSceneLoad t=0"), static_cast<std::ptrdiff_t>(lines.size()));

    EXPECT_EQ(easel::Time::targetFrameRate(), 60);
    EXPECT_FALSE(easel::Input::multiTouchEnabled());
    ASSERT_NE(CoreServices::instance()->soundManager(), nullptr);
    ASSERT_NE(CoreServices::instance()->notificationManager(), nullptr);
    EXPECT_EQ(app.log().Count(LogLevel::Error), 0);
}

// The pointer alone would not prove much, as a rebuilt container could land at the same address.
// The level index, raised from 0 to 1 without a call to Save, shows that the record in memory is
// still the same one.
TEST_F(CoreServicesTest, ASecondBeforeSceneLoadLeavesTheContainerUntouched) {
    easel::testing::TestApp app;
    CoreServices* first = CoreServices::instance();
    ASSERT_NE(first, nullptr);
    first->saveData().IncrementLastLevelIndex();
    CoreServices::BeforeSceneLoad();
    EXPECT_EQ(CoreServices::instance(), first);
    EXPECT_EQ(CoreServices::instance()->saveData().lastLevelIndex(), 1);
}

// The configuration is still initializing when start-up returns and settles only while RunUntil
// runs frames, so a caller must not read remote values straight after the container is made.
TEST_F(CoreServicesTest, TheServicesAnswerThroughThePumpOnLaterFrames) {
    const auto dir = std::filesystem::temp_directory_path() / "pellimor-core-remote";
    std::filesystem::create_directories(dir);
    // WriteAll returns an error value that tests false on success, hence ASSERT_FALSE.
    ASSERT_FALSE(easel::Files::WriteAll(dir / "remote.json", R"({"TestGroup0":"on"})"));
    // Has to be current before the app is constructed, because start-up makes the wrapper that
    // reads from it. It is declared outside the inner block so that it also outlives the app.
    const easel::testing::ScopedCurrent<pellimor::services::RemoteConfigService> remote(
        std::make_shared<pellimor::services::DesktopRemoteConfig>(dir / "remote.json"));
    {
        easel::testing::TestApp app;
        Varnek::FirebaseWrapper& firebase = CoreServices::instance()->firebase();
        EXPECT_TRUE(firebase.RemoteConfigInitializing());
        EXPECT_TRUE(app.RunUntil([&] { return !firebase.RemoteConfigInitializing(); }, 2.f));
        EXPECT_TRUE(firebase.RemoteConfigReady());
        EXPECT_EQ(firebase.GetConfigString("TestGroup0", std::nullopt), "on");
        CoreServices::ResetForTests();  // its wrapper goes before the app's data folder
    }
    std::filesystem::remove_all(dir);
}

// Runs the container's wait on a component of the scene, as the game manager's boot does.
class Booter : public easel::Component {
public:
    // instance() needs no null check here: the BeforeSceneLoad hook runs before the scene that
    // holds this component is built.
    void Start() override { StartRoutine(CoreServices::instance()->CoWaitRemoteConfig()); }
};

// A failed fetch counts as settled too. If the wait held out for a success, it would not end
// offline, testGroupAssigned would stay false and RunUntil would give up at its limit.
TEST_F(CoreServicesTest, WaitingForRemoteConfigFixesTheTestGroupsOnceItSettles) {
    easel::testing::TestApp::Options o;
    o.offline = true;  // the fetch fails: every slot gets its empty group
    o.buildScene = [] { easel::CreateObject("boot")->AddComponent<Booter>(); };
    easel::testing::TestApp app(o);
    SaveData& save = CoreServices::instance()->saveData();
    EXPECT_TRUE(app.RunUntil([&] { return save.testGroupAssigned(); }, 2.f));
    EXPECT_FALSE(CoreServices::instance()->firebase().RemoteConfigInitializing());
    EXPECT_EQ(save.testGroupCount(), 12);
}

// The Booter is added after the groups are stored, not in buildScene, so its wait finds them in
// the record. Being offline makes an overwrite visible: slot 3 would then hold an empty group
// instead of "kept".
TEST_F(CoreServicesTest, StoredTestGroupsStayInForce) {
    easel::testing::TestApp::Options o;
    o.offline = true;
    easel::testing::TestApp app(o);
    SaveData& save = CoreServices::instance()->saveData();
    save.SetTestGroupCount(12);
    for (int i = 0; i < 12; ++i) save.SetTestGroup(i, "kept");
    easel::CreateObject("boot")->AddComponent<Booter>();
    app.Advance(1.f);
    EXPECT_EQ(save.GetTestGroup(3), "kept");
}

// Owns routines for a test.
class RoutineHost : public easel::Component {};

// Adds a running app, a fake ad SDK that reports readiness only when the test says so, and a
// component to run the waits on.
class CoreServicesAdTest : public CoreServicesTest {
protected:
    // The base set-up goes first: the hooks and templates must be registered by the time the
    // TestApp constructor runs them.
    void SetUp() override {
        CoreServicesTest::SetUp();
        app = std::make_unique<easel::testing::TestApp>();
        host = easel::CreateObject("boot")->AddComponent<RoutineHost>();
    }
    void TearDown() override {
        CoreServices::ResetForTests();  // the facade goes before the app
        app.reset();
        CoreServicesTest::TearDown();
    }
    bool Running(const easel::RoutineHandle& handle) { return app->app().routines().IsRunning(handle); }
    // Plays the SDK's "initialized" callback, so a test picks the exact moment at which the facade
    // becomes ready.
    void SdkInitialized() {
        sdk->FireSdkInitialized(pellimor::services::AdMediationSdk::ConsentDialogState::DoesNotApply);
    }

    // Members are initialized in declaration order, so sdk must stay above sdkCurrent, which is
    // built from it. Both exist before SetUp starts the app and outlast it.
    std::shared_ptr<pellimor::services::FakeAdMediationSdk> sdk =
        std::make_shared<pellimor::services::FakeAdMediationSdk>();
    const easel::testing::ScopedCurrent<pellimor::services::AdMediationSdk> sdkCurrent{sdk};
    std::unique_ptr<easel::testing::TestApp> app;
    // Belongs to the app's scene; it dangles once TearDown has reset the app.
    RoutineHost* host = nullptr;
};

// The fake has not reported yet, so the new facade is still Initializing. The second call must
// return the same pointer and log exactly one warning.
TEST_F(CoreServicesAdTest, InitializeAdMakesTheFacadeOnce) {
    CoreServices& services = *CoreServices::instance();
    EXPECT_EQ(services.adManager(), nullptr);
    services.InitializeAd(&host->transform());
    Varnek::HcAd::AppAdManager* facade = services.adManager();
    ASSERT_NE(facade, nullptr);
    EXPECT_EQ(facade->adManager().State(), Varnek::AdManager::StateType::Initializing);
    services.InitializeAd(&host->transform());
    EXPECT_EQ(services.adManager(), facade);
    EXPECT_EQ(app->log().Count(LogLevel::Warning, "CoreServices.InitializeAd: the ad facade exists already"),
              1);
}

// No frame runs between StartRoutine and the check. StartRoutine itself performs the first step,
// and a wait that yielded even once would still be running here.
TEST_F(CoreServicesAdTest, WaitingForTheAdSdkEndsOnItsFirstStepWhenReady) {
    CoreServices::instance()->InitializeAd(&host->transform());
    SdkInitialized();
    const easel::RoutineHandle wait = host->StartRoutine(CoreServices::instance()->CoWaitAdReady());
    EXPECT_FALSE(Running(wait));
}

// Five frames without the callback leave the wait running; after the callback a single frame is
// enough, since the wait looks again on each frame.
TEST_F(CoreServicesAdTest, WaitingForTheAdSdkYieldsUntilItIsReady) {
    CoreServices::instance()->InitializeAd(&host->transform());
    const easel::RoutineHandle wait = host->StartRoutine(CoreServices::instance()->CoWaitAdReady());
    app->Frames(5);
    EXPECT_TRUE(Running(wait));
    SdkInitialized();
    app->Frames(1);
    EXPECT_FALSE(Running(wait));
}

// The error is expected before any frame has run, so it comes from the first step. The same wait
// then picks up a facade made later: the caller need not start it again.
TEST_F(CoreServicesAdTest, WaitingBeforeInitializeAdReportsItAndWaitsForTheFacade) {
    const easel::RoutineHandle wait = host->StartRoutine(CoreServices::instance()->CoWaitAdReady());
    EXPECT_EQ(app->log().Count(LogLevel::Error, "CoreServices.CoWaitAdReady: InitializeAd has not run"), 1);
    app->Frames(3);
    EXPECT_TRUE(Running(wait));
    CoreServices::instance()->InitializeAd(&host->transform());
    SdkInitialized();
    app->Frames(1);
    EXPECT_FALSE(Running(wait));
}

// SetState is given no record, so it has to find the container's own. Two ids give two states, and
// id 1 sits at index 1.
TEST_F(CoreServicesTest, SkinStatesGoToTheContainersSaveRecord) {
    easel::testing::TestApp app;
    SaveData& save = CoreServices::instance()->saveData();
    save.SetSkinIds({0, 1});
    Skin::SetState(1, Skin::state::Lock);
    ASSERT_EQ(save.SkinStates().size(), 2u);
    EXPECT_EQ(save.SkinStates()[1], Skin::state::Lock);
}

// The templates that SetUp registered are dropped and only the sound manager's is put back, before
// the app starts, as start-up is when the services are instantiated. One failed service must not
// take the container or the other service with it.
TEST_F(CoreServicesTest, AMissingServiceTemplateIsReportedAndLeavesItsAccessorEmpty) {
    easel::Templates::Clear();
    RegisterSoundManagerTemplate();
    easel::testing::TestApp app;
    ASSERT_NE(CoreServices::instance(), nullptr);
    EXPECT_EQ(CoreServices::instance()->notificationManager(), nullptr);
    EXPECT_NE(CoreServices::instance()->soundManager(), nullptr);
    EXPECT_EQ(app.log().Count(LogLevel::Error,
                              "CoreServices: Prefabs/NotificationManager could not be instantiated"),
              1);
    // A scene load does not make up for the failed service: the accessor stays null, so its
    // callers have to check it for as long as the container lives.
    app.app().scene().Load([] { easel::CreateObject("next scene"); });
    app.Frames(2);
    EXPECT_EQ(CoreServices::instance()->notificationManager(), nullptr);
    RegisterGame();  // the templates the other tests expect
}

TEST_F(CoreServicesTest, TheSaveRecordIsLoadedAndTheServiceObjectsSurviveSceneLoads) {
    {
        // A first run saves progress into its data folder...
        easel::testing::TestApp first;
        CoreServices::instance()->saveData().IncrementLastLevelIndex();
        CoreServices::instance()->saveData().IncrementLastLevelIndex();
        CoreServices::instance()->saveData().Save();
        const auto bytes = easel::Files::ReadAll(first.dataDir() / "savedata.bin");
        ASSERT_TRUE(bytes.ok());
        // ...which the next process start finds again.
        CoreServices::ResetForTests();
        easel::SceneObject* marker = nullptr;
        first.app().scene().Load([&] { marker = easel::CreateObject("marker"); });
        // The app's own hooks have already run, so this one is called by hand to play the next
        // start. The same app keeps the same data folder, which is why the two saved increments
        // come back as 2.
        CoreServices::BeforeSceneLoad();
        EXPECT_EQ(CoreServices::instance()->saveData().lastLevelIndex(), 2);

        // Ref turns false when its object is destroyed, which a raw pointer could not show after
        // the load.
        easel::Ref<Varnek::SoundManager> sound = CoreServices::instance()->soundManager();
        easel::Ref<Notification::NotificationManager> notification =
            CoreServices::instance()->notificationManager();
        ASSERT_TRUE(sound);
        ASSERT_TRUE(notification);
        first.app().scene().Load([] { easel::CreateObject("next scene"); });
        EXPECT_TRUE(sound) << "the sound manager is kept across scene loads";
        EXPECT_TRUE(notification) << "so is the notification manager";
        // Proves that the load really removed the previous scene's objects; without it, the
        // survival of the two services would mean nothing.
        EXPECT_EQ(easel::Scene::current().Find("marker"), nullptr);
    }
}

}  // namespace
}  // namespace Corvane
