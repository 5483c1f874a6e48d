#pragma once
// The template "Prefabs/NotificationManager": an object carrying the notification manager.

namespace Corvane {

// Registers "Prefabs/NotificationManager" (replacing an earlier registration).
void RegisterNotificationManagerTemplate();

}  // namespace Corvane
