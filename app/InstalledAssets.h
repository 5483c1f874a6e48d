#pragma once
// Where an installed game finds its resources: the package puts the executable at <prefix>/games/pellimor
// and the resources (the source tree's and the build's generated ones, merged) at
// <prefix>/share/games/pellimor.
#include <filesystem>
#include <optional>

namespace pellimor::app {

// The resource folder of an installed `executable`: <executable>/../../share/games/pellimor, when it is a
// folder. Empty for a build-tree executable (build/<preset>/app/pellimor has no such sibling).
std::optional<std::filesystem::path> InstalledAssetsDir(const std::filesystem::path& executable);

// The same for this process's executable (/proc/self/exe); empty where that link cannot be read.
std::optional<std::filesystem::path> InstalledAssetsDir();

}  // namespace pellimor::app
