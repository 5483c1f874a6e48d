#pragma once
// The template "Prefabs/SoundManager": an object carrying the sound manager with the game's settings.

namespace Corvane {

// Registers "Prefabs/SoundManager" (replacing an earlier registration).
void RegisterSoundManagerTemplate();

}  // namespace Corvane
