#pragma once
// GameRun: one run of the game as the command line asks for it. It picks the platform (a window, or headless
// when asked or when no display opens), installs the desktop stand-ins of the device services with the
// command line's settings, wraps the platform for the built-in player under --autoplay, and runs the frame
// loop until its end:
//   - --frames N / --seconds S: that many frames (with --autoplay, or earlier once the player is done);
//   - headless --autoplay without either: until the player is done;
//   - headless without either: 10 s of game time, or until the frame of --screenshot-at;
//   - a window without either: until it is closed.
// A headless run ends with the line "headless run: N frames, T s game time".
#include "app/CommandLine.h"

namespace pellimor::app {

class GameRun {
public:
    explicit GameRun(CommandLineOptions options);
    // Runs the game; returns the exit status: 0, or 1 when the player failed or a screenshot could not be
    // saved.
    int Run();

private:
    CommandLineOptions options_;
};

}  // namespace pellimor::app
