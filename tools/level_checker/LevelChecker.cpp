// level_checker: proves the level records fair and solvable (see LevelChecks.h for the rules).
//
//   level_checker [--records DIR] [--bundles DIR | --no-bundles]
//
// Without options it checks the shipped records (assets/Levels) and bundles (assets/LevelBundles); with
// --records it checks that folder instead, and bundles only when --bundles names a folder. Mask textures are
// read from the game's assets. Every finding is one line naming the level and the rule; the last line counts
// them. Exit status: 0 when every level passes, 1 when some finding was made, 2 for a bad command line.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/resources/Resources.h"
#include "game/puzzle/LevelRecords.h"
#include "tools/level_checker/LevelChecks.h"

namespace {

namespace fs = std::filesystem;
using Corvane::Tools::Finding;
using Corvane::Tools::LevelChecks;

int Usage() {
    std::fputs("usage: level_checker [--records DIR] [--bundles DIR | --no-bundles]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path assets(EASEL_ASSETS_DIR);
    std::optional<fs::path> records, bundles;
    bool noBundles = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if ((arg == "--records" || arg == "--bundles") && i + 1 < argc) {
            (arg == "--records" ? records : bundles) = fs::path(argv[++i]);
        } else if (arg == "--no-bundles") {
            noBundles = true;
        } else {
            return Usage();
        }
    }
    if (noBundles && bundles) return Usage();
    if (!records) {
        records = assets / "Levels";
        if (!bundles && !noBundles) bundles = assets / "LevelBundles";
    }
    if (noBundles) bundles.reset();

    easel::Resources resources;
    LevelChecks::Loaded loaded =
        LevelChecks::LoadRecords(*records, Corvane::LevelRecords::ResourceTextures());
    std::vector<Finding> findings = std::move(loaded.findings);
    const auto append = [&findings](std::vector<Finding> more) {
        findings.insert(findings.end(), std::make_move_iterator(more.begin()),
                        std::make_move_iterator(more.end()));
    };
    if (bundles) append(LevelChecks::CheckBundles(*bundles, loaded.levels));
    for (const auto& level : loaded.levels) {
        append(LevelChecks::CheckPicture(*level));
        append(LevelChecks::CheckPlay(*level));
    }
    for (const Finding& finding : findings) std::puts(LevelChecks::Describe(finding).c_str());
    std::puts(fmt::format("level checker: {} levels checked in {}, {} findings", loaded.levels.size(),
                          records->string(), findings.size())
                  .c_str());
    return findings.empty() ? 0 : 1;
}
