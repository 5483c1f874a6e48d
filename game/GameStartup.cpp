/*
 * Registers the game's templates at once, but only hands the engine named callbacks for three
 * start-up phases: assemblies loaded, before the splash screen and before the scene load. The
 * services' own work waits until the engine reaches those phases.
 */
#include "game/GameStartup.h"

#include "engine/core/StartupHooks.h"
#include "game/ads/GdprDialogTemplate.h"
#include "game/core/CoreServices.h"
#include "game/localization/LocalizationManager.h"
#include "game/scene/NotificationManagerTemplate.h"
#include "game/scene/SkinTemplates.h"
#include "game/scene/SoundManagerTemplate.h"

namespace Corvane {

void RegisterGame() {
    RegisterSoundManagerTemplate();
    RegisterNotificationManagerTemplate();
    SkinTemplates::Register();
    GdprDialogTemplate::Register();
    using easel::StartupHooks;
    using easel::StartupPhase;
    StartupHooks::Register(StartupPhase::AfterAssembliesLoaded, "CoreServices.AfterAssembliesLoaded",
                           &CoreServices::AfterAssembliesLoaded);
    // Texts must be in place before the container or any scene component asks for one.
    StartupHooks::Register(StartupPhase::AfterAssembliesLoaded, "LocalizationManager.InitFromBuild",
                           &Varnek::Localization::LocalizationManager::InitFromBuild);
    StartupHooks::Register(StartupPhase::BeforeSplashScreen, "CoreServices.BeforeSplashScreen",
                           &CoreServices::BeforeSplashScreen);
    // The container belongs to this later phase because it may ask for texts, which the
    // AfterAssembliesLoaded hook above puts in place.
    StartupHooks::Register(StartupPhase::BeforeSceneLoad, "CoreServices.BeforeSceneLoad",
                           &CoreServices::BeforeSceneLoad);
}

}  // namespace Corvane
