/*
 * Works out the resource folder from an executable's path by text alone, then checks on disk that
 * it is a folder.
 */
#include "app/InstalledAssets.h"

#include <system_error>

namespace pellimor::app {

namespace fs = std::filesystem;

std::optional<fs::path> InstalledAssetsDir(const fs::path& executable) {
    if (executable.empty()) return std::nullopt;
    const fs::path dir =
        (executable.parent_path() / ".." / "share" / "games" / "pellimor").lexically_normal();
    // With `ec`, a missing path or a failed lookup gives false instead of throwing.
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return std::nullopt;
    return dir;
}

std::optional<fs::path> InstalledAssetsDir() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    return InstalledAssetsDir(self);
}

}  // namespace pellimor::app
