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
#include <memory>

#include "app/CommandLine.h"

namespace pellimor::app {

class GameRun {
public:
    explicit GameRun(CommandLineOptions options);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Runs the game: Start, Step until the run is over, Finish; returns the exit status: 0, or 1 when the
    // player failed or a screenshot could not be saved. In the web page it returns 0 after Start and the
    // browser calls Step from then on, so the caller keeps this object for the page's life.
    int Run();
    // Everything before the first frame: platform, services, the App and its first scene.
    void Start();
    // One frame; false once the run is over.
    bool Step();
    // The run's end: its last messages and the exit status; the App goes.
    int Finish();

private:
    struct State;
    CommandLineOptions options_;
    std::unique_ptr<State> state_;
};

}  // namespace pellimor::app
