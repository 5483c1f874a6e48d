/*
 * Builds installed, build-tree and odd layouts under a temporary folder and checks which
 * executable paths lead to a resource folder.
 */
#include "app/InstalledAssets.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using pellimor::app::InstalledAssetsDir;

TEST(InstalledAssets, OnlyAnInstalledLayoutNamesAResourceFolder) {
    // The process id keeps test processes running at once out of each other's folders.
    const fs::path root = fs::temp_directory_path() / ("pellimor-installed-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "usr/games");
    fs::create_directories(root / "usr/share/games/pellimor");
    fs::create_directories(root / "build/dev/app");
    // A file where the folder would be is no resource folder.
    fs::create_directories(root / "odd/games");
    fs::create_directories(root / "odd/share/games");
    std::ofstream(root / "odd/share/games/pellimor") << "not a folder";

    struct Case {
        fs::path executable;
        bool found;
    };
    // No executable is created for these: the lookup uses only the path's text and the folder it
    // leads to.
    const std::vector<Case> cases = {
        {root / "usr/games/pellimor", true},
        {root / "usr/games/../games/pellimor", true},
        {root / "build/dev/app/pellimor", false},
        {root / "odd/games/pellimor", false},
        {fs::path(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.executable.string());
        const auto dir = InstalledAssetsDir(c.executable);
        // A mismatch ends the test here, so `*dir` below is not read from an empty optional.
        ASSERT_EQ(dir.has_value(), c.found);
        if (c.found) {
            // For the second case, `usr/games/../games/../share` collapses to `usr/share` too.
            EXPECT_EQ(*dir, (root / "usr/share/games/pellimor").lexically_normal());
        }
    }
    // The test executable itself sits in the build tree.
    EXPECT_FALSE(InstalledAssetsDir().has_value());
    fs::remove_all(root);
}

}  // namespace
