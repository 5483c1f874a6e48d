/*
 * Runs the level checks over fixture levels on disk and compares what they report with an exact
 * table. Loading comes first, because the levels it yields are the input of the bundle, picture
 * and play checks; the findings of all four steps end in one list, grouped by level name. The
 * second test points the loader and the bundle check at a folder that does not exist.
 */
#include "tools/level_checker/LevelChecks.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/resources/Resources.h"

namespace Corvane::Tools {
namespace {

namespace fs = std::filesystem;

// Each fixture breaks one rule; every finding names its level and rule.
TEST(LevelChecksTest, EachFixtureFailsWithItsLevelAndRuleNamed) {
    easel::Resources resources;
    const fs::path fixtures(LEVEL_CHECKER_FIXTURES);
    LevelChecks::Loaded loaded =
        LevelChecks::LoadRecords(fixtures / "Levels", LevelRecords::ResourceTextures());
    std::vector<Finding> findings = loaded.findings;
    for (const Finding& f : LevelChecks::CheckBundles(fixtures / "LevelBundles", loaded.levels))
        findings.push_back(f);
    for (const auto& level : loaded.levels) {
        for (const Finding& f : LevelChecks::CheckPicture(*level)) findings.push_back(f);
        for (const Finding& f : LevelChecks::CheckPlay(*level)) findings.push_back(f);
    }

    std::map<std::string, std::set<std::string>> rules;
    for (const Finding& f : findings) {
        rules[f.level].insert(f.rule);
        // Searching backwards from position 0 can match only at index 0, so this is a prefix test.
        EXPECT_EQ(LevelChecks::Describe(f).rfind("level " + f.level + ": " + f.rule + ": ", 0), 0u)
            << LevelChecks::Describe(f);
    }
    const std::map<std::string, std::set<std::string>> expected = {
        {"missing_texture", {std::string(LevelChecks::kRecord)}},
        {"ghost", {std::string(LevelChecks::kBundle)}},
        {"hidden_layer", {std::string(LevelChecks::kLayerShows)}},
        {"equal_colours", {std::string(LevelChecks::kColorDistance)}},
        {"overlap_without_order", {std::string(LevelChecks::kOverlapWithoutOrder)}},
        {"order_not_shown", {std::string(LevelChecks::kOrderShown)}},
    };
    // Comparing whole maps also catches surplus findings: a fixture that breaks a second rule
    // fails here. The sets fold repeats of one rule into one entry.
    EXPECT_EQ(rules, expected);
}

TEST(LevelChecksTest, AFolderWithoutRecordsOrBundlesIsAFinding) {
    easel::Resources resources;
    const fs::path nowhere = fs::path(LEVEL_CHECKER_FIXTURES) / "no-such-folder";
    const auto loaded = LevelChecks::LoadRecords(nowhere, LevelRecords::ResourceTextures());
    // Fatal on purpose, since the next line indexes the first finding.
    ASSERT_EQ(loaded.findings.size(), 1u);
    EXPECT_EQ(loaded.findings[0].rule, LevelChecks::kRecord);
    const auto bundles = LevelChecks::CheckBundles(nowhere, {});
    ASSERT_EQ(bundles.size(), 1u);
    EXPECT_EQ(bundles[0].rule, LevelChecks::kBundle);
}

}  // namespace
}  // namespace Corvane::Tools
