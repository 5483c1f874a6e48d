/*
 * Keeps the one folder under which the program stores its data and builds file paths inside it.
 * The folder is a single value for the whole process, chosen on first use from the environment
 * unless SetRoot came earlier. Paths can be asked for before the folder exists; Ensure creates it
 * and reports failure as a value.
 */
#include "engine/storage/DataFolder.h"

#include <cstdlib>
#include <system_error>

#include <fmt/format.h>
#include <fmt/std.h>

#include "engine/core/Debug.h"

namespace easel {
namespace fs = std::filesystem;
namespace {

fs::path& Root() {
    static fs::path root;
    return root;
}

// An environment variable, or empty when unset.
std::string_view Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

// Tries XDG_DATA_HOME, then HOME, then the current directory, and only the last logs a warning.
fs::path DefaultRoot() {
    // A relative XDG_DATA_HOME is invalid and must be ignored, so the folder never moves with the cwd.
    const fs::path xdg(Env("XDG_DATA_HOME"));
    if (xdg.is_absolute()) return xdg / "pellimor";
    const fs::path home(Env("HOME"));
    if (home.is_absolute()) return home / ".local" / "share" / "pellimor";
    std::error_code ec;
    const fs::path here = fs::current_path(ec);
    const fs::path fallback = (ec ? fs::path(".") : here) / "pellimor";
    Debug::LogWarningf("DataFolder: neither XDG_DATA_HOME nor HOME is set; using {}", fallback);
    return fallback;
}

}  // namespace

void DataFolder::SetRoot(fs::path root) {
    // An empty path is stored as it is and makes the next root() call choose the default again.
    if (!root.empty()) {
        std::error_code ec;
        const fs::path absolute = fs::absolute(root, ec);
        // If the path cannot be made absolute, it is kept as given.
        if (!ec) root = absolute;
    }
    Root() = std::move(root);
}

const fs::path& DataFolder::root() {
    fs::path& root = Root();
    if (root.empty()) root = DefaultRoot();
    return root;
}

MaybeError DataFolder::Ensure() {
    const fs::path& folder = root();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return Error::Io(fmt::format("cannot create the data folder {}: {}", folder, ec.message()));
    if (!fs::is_directory(folder, ec))
        return Error::Io(fmt::format("the data folder {} exists but is not a folder", folder));
    return std::nullopt;
}

fs::path DataFolder::PathOf(std::string_view fileName) {
    return root() / fs::path(fileName);
}

}  // namespace easel
