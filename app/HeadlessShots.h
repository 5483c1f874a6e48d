#pragma once
// What the screenshot tools share: the headless 1080 × 1920 app they draw in, frames on its clock and the
// screen written as a PNG file.
#include <filesystem>
#include <optional>

#include "engine/app/App.h"

namespace pellimor::app {

// A portrait phone screen with a fixed seed and in-memory preferences, the locale left to the caller.
easel::AppSettings ShotSettings();

// Frames for `seconds` at 60 a second.
void RunFor(easel::App& app, double seconds);

// Remote options for the game's scenes drawn: automatic resolution off, so the pictures keep the full size.
// Installs a remote-configuration stand-in that answers with them (after its usual latency).
void UseShotRemoteOptions();

// The folder a screenshot tool writes into: its one argument, else "docs"; created. Empty (after printing
// "usage: TOOL [FOLDER]") for an option.
std::optional<std::filesystem::path> OutputFolder(int argc, char** argv, const char* tool);

// Draws one more frame and writes the screen to `file`; logs either way.
bool SaveShot(easel::App& app, const std::filesystem::path& file);

}  // namespace pellimor::app
