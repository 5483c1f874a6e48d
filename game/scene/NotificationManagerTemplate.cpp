/*
 * Registers a factory under a template name; each run of it creates a new object, attaches the
 * notification manager component and returns the object to the caller.
 */
#include "game/scene/NotificationManagerTemplate.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "game/engagement/NotificationManager.h"

namespace Corvane {

void RegisterNotificationManagerTemplate() {
    easel::Templates::Register("Prefabs/NotificationManager", [] {
        easel::SceneObject* root = easel::CreateObject("NotificationManager");
        root->AddComponent<Notification::NotificationManager>();
        return root;
    });
}

}  // namespace Corvane
