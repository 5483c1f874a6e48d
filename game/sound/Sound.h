#pragma once
// Sound: the game's sound effects by name, and the calls that play, loop and stop them through the sound
// manager. Every effect is a clip under "Sounds/Se/".
#include <string>
#include <string_view>

namespace Corvane {

class Sound {
public:
    enum class Se {
        Paint01 = 0,
        Peel01 = 1,
        Paint02 = 2,
        Peel02 = 3,
        CarGoal = 4,
        LevelComplete = 5,
        Ok = 6,
        Yes = 7,
        Yay = 8,
        Ooo = 9,
        Waoah = 10,
        Bravo = 11,
        GreatJob = 12,
        Exactly = 13,
        Perfect = 14,
        Amazing = 15,
        Awesome = 16,
        Yeah = 17,
        Yeah2 = 18,
    };
    static constexpr int kSeCount = 19;

    // The effect's file name ("7Great job"). Throws std::out_of_range naming "self" for a value outside
    // the table.
    static std::string_view FileName(Se self);
    // "Sounds/Se/" + FileName(self).
    static std::string FilePath(Se self);

    // Plays the effect once at full level, restarting it if it is already playing.
    static void Play(Se self);
    // The same, looping.
    static void PlayLoop(Se self);
    // Stops the effect at the next update.
    static void Stop(Se self);
};

}  // namespace Corvane
