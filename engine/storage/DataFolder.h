#pragma once
// The persistent data folder: where saves, prefs and service records live. `--data-dir` sets it; otherwise
// it is $XDG_DATA_HOME/pellimor, else $HOME/.local/share/pellimor. Main thread only.
#include <filesystem>
#include <string_view>

#include "engine/core/Error.h"

namespace easel {

class DataFolder {
public:
    // Uses `root` (made absolute against the current folder) from now on; an empty path goes back to the
    // default, read again from the environment.
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& root();
    // Creates the folder (and its parents) if it does not exist yet.
    static MaybeError Ensure();
    // Absolute path of a file inside the folder, e.g. PathOf("analytics/events.jsonl").
    static std::filesystem::path PathOf(std::string_view fileName);
};

}  // namespace easel
