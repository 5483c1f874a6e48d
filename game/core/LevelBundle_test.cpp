/*
 * Turns bundle texts into ordered lists of level names and checks what a position in such a list
 * gives: a name, a numeric id or a level template. Most fixtures own an asset root, a template
 * registry or the shipped assets, and all capture the log, so a test can assert the result
 * together with the number of error lines. The early tests pass text straight in; later ones write
 * files and go through Resources, where a changed file is followed by Unload before the next read.
 * The parameterised suite reads the packaged bundles and replays the game loop's order over them.
 */
#include "game/core/LevelBundle.h"

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Templates.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/testing/Guards.h"

namespace Corvane {
namespace {

namespace fs = std::filesystem;
using easel::LogLevel;
using Names = std::vector<std::string>;

// An asset root of its own per test (removed afterwards), made current with an empty cache, and the log
// captured instead of printed.
class LevelBundleTest : public ::testing::Test {
protected:
    // Members are built in the order of their declarations, so root_ already exists on disk when
    // resources_ receives it. Keep root_ declared above resources_.
    LevelBundleTest() : root_(MakeRoot()), resources_({root_}) {}
    ~LevelBundleTest() override {
        std::error_code ec;
        // root_ ends in "assets", so its parent is the whole folder of this test, including files
        // written beside the root. The overload with ec reports a failure there instead of
        // throwing from a destructor.
        fs::remove_all(root_.parent_path(), ec);
    }

    // Writes `bytes` as the asset file at `relative` (with extension) under the root.
    void Write(const fs::path& relative, const std::string& bytes) const {
        const fs::path file = root_ / relative;
        // An ofstream does not create folders, so a nested path such as "LevelBundles/x.txt" needs
        // them first.
        fs::create_directories(file.parent_path());
        // Binary mode keeps "\r\n" byte for byte, which the split tests depend on. The temporary
        // stream closes at the end of the statement, so the bytes are written before the next
        // read.
        std::ofstream(file, std::ios::binary) << bytes;
    }
    const fs::path& root() const { return root_; }

    easel::LogCapture log;

private:
    // Gives a fresh folder with one level above "assets", so that a test can place a file outside
    // the root and still have it removed with the rest.
    static fs::path MakeRoot() {
        static std::atomic<int> counter{0};
        // The process id separates test processes that run side by side, and the counter separates
        // the tests inside one process.
        const fs::path base = fs::temp_directory_path() / ("pellimor-bundles-" + std::to_string(::getpid()) +
                                                           "-" + std::to_string(counter++));
        // A process that was killed may have left a folder under the same id; its files would
        // otherwise be found by this test.
        fs::remove_all(base);
        fs::create_directories(base / "assets");
        return base / "assets";
    }

    fs::path root_;
    easel::Resources resources_;
    const easel::testing::ScopedLogEcho quiet_;
};

struct SplitCase {
    const char* label;
    std::string text;
    Names names;
};

// CR and LF each end a name, empty pieces are dropped and nothing else is trimmed. "a\r\nb\n\nc\r"
// cuts into a, empty, b, empty, c, empty, which leaves a, b, c.
TEST_F(LevelBundleTest, SplitsAtEverySeparatorAndDropsEmptyLines) {
    const std::vector<SplitCase> cases = {
        {"CR LF, LF, LF, trailing CR", "a\r\nb\n\nc\r", {"a", "b", "c"}},
        {"no trimming", " x \n", {" x "}},
        {"leading empty line", "\na", {"a"}},
        {"tabs are part of the name", "\t1\t\n", {"\t1\t"}},
        {"lone CR", "a\rb", {"a", "b"}},
        {"LF then CR is two separators", "a\n\rb", {"a", "b"}},
        {"CR then CR LF", "a\r\r\nb", {"a", "b"}},
        {"trailing newline", "1\n2\n", {"1", "2"}},
        {"blank lines between", "1\n\n\n\r\n2", {"1", "2"}},
        {"repeats kept, order kept", "3\n1\n3", {"3", "1", "3"}},
        {"boss entry kept whole", "1\n12_Boss\r\n", {"1", "12_Boss"}},
        {"empty text", "", {}},
        {"separators only", "\r\n\n\r\r\n", {}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(LevelBundle::CreateByCombinedText(c.text).GetLevelNames(), c.names) << c.label;
}

// The literal is cut after the mark because a hex escape takes every hex digit that follows:
// "\xBF1" would be read as one value.
TEST_F(LevelBundleTest, TextAssetIsReadAsRepairedText) {
    // A byte-order mark must not end up in the first name ("1" would never match a level).
    const easel::TextAsset asset("LevelBundles/x",
                                 "\xEF\xBB\xBF"
                                 "1\r\n2\r\n");
    EXPECT_EQ(LevelBundle::CreateByTextAsset(asset).GetLevelNames(), (Names{"1", "2"}));
}

TEST_F(LevelBundleTest, GetLevelNameWrapsModuloTheCount) {
    const LevelBundle bundle = LevelBundle::CreateByCombinedText("1\n2\n3_Boss\n4");
    // With four names, index 5 reads 5 % 4 = 1, "2", and the largest index reads 2147483647 % 4 =
    // 3, "4".
    const std::vector<std::pair<std::int32_t, std::string>> cases = {
        {0, "1"}, {2, "3_Boss"}, {3, "4"},
        {4, "1"}, {5, "2"},      {std::numeric_limits<std::int32_t>::max(), "4"},
    };
    for (const auto& [index, name] : cases) EXPECT_EQ(bundle.GetLevelName(index), name) << index;
    // Running past the end is normal use of a bundle and must stay silent, unlike a negative
    // index.
    EXPECT_TRUE(log.lines().empty());
}

// A negative index does not count back from the end: -1 reads "7" here, not "8".
TEST_F(LevelBundleTest, NegativeIndexLogsAndReadsPositionZero) {
    const LevelBundle bundle = LevelBundle::CreateByCombinedText("7\n8");
    for (const std::int32_t index : {-1, -3, std::numeric_limits<std::int32_t>::min()}) {
        log.Clear();
        EXPECT_EQ(bundle.GetLevelName(index), "7") << index;
        // The message must carry the index itself, down to the smallest value, whose sign cannot
        // simply be flipped in 32 bits.
        EXPECT_EQ(log.Count(LogLevel::Error, std::to_string(index)), 1) << index;
    }
}

TEST_F(LevelBundleTest, EmptyBundleLogsAndGivesNothing) {
    const LevelBundle bundle = LevelBundle::CreateByCombinedText("\n\r\n");
    for (const std::int32_t index : {0, 1, -1}) EXPECT_EQ(bundle.GetLevelName(index), "") << index;
    // Counted before the id and prefab calls below, so it covers the three reads above alone: one
    // error for each.
    EXPECT_EQ(log.Count(LogLevel::Error, "GetLevelName"), 3);

    // Starts at a value other than 0 to show that a failed lookup overwrites the caller's
    // variable.
    std::int32_t id = 5;
    EXPECT_FALSE(bundle.TryGetIdFromLevelName(0, id));
    EXPECT_EQ(id, 0);
    EXPECT_EQ(bundle.LoadLevelPrefab(0), nullptr);
}

// Digits are gathered from the whole name and everything else is skipped, so "v1_2" gives 12 and
// "-5" gives 5. One past the 32-bit maximum fails instead of wrapping.
TEST_F(LevelBundleTest, IdIsTheDigitsOfTheName) {
    struct IdCase {
        std::string name;
        bool ok;
        std::int32_t id;
    };
    const std::vector<IdCase> cases = {
        {"12_Boss", true, 12},
        {"66", true, 66},
        {"007", true, 7},
        {"v1_2", true, 12},
        {"-5", true, 5},
        {"2147483647", true, 2147483647},
        {"2147483648", false, 0},
        {"99999999999", false, 0},
        {"Boss", false, 0},
        {"\xEF\xBC\x91\xEF\xBC\x92", false, 0},  // full-width "１２": not ASCII digits
    };
    for (const IdCase& c : cases) {
        const LevelBundle bundle = LevelBundle::CreateByCombinedText(c.name);
        // The start value -1 matches no expected id, so a failing case passes only if the call
        // really writes 0.
        std::int32_t id = -1;
        EXPECT_EQ(bundle.TryGetIdFromLevelName(0, id), c.ok) << c.name;
        EXPECT_EQ(id, c.id) << c.name;
    }
}

TEST_F(LevelBundleTest, DefaultIsReadFromItsResource) {
    // The file carries the extension, while resource paths are written without it.
    Write("LevelBundles/1119_v120_64_boss8.txt", "1\r\n2\r\n16_Boss\r\n");
    EXPECT_EQ(LevelBundle::CreateByDefault().GetLevelNames(), (Names{"1", "2", "16_Boss"}));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(LevelBundleTest, MissingOrEmptyDefaultGivesAnEmptyBundleWithOneErrorLine) {
    const LevelBundle missing = LevelBundle::CreateByDefault();
    EXPECT_TRUE(missing.GetLevelNames().empty());
    // The total and the filtered count belong together: one error in all, and that one names the
    // path.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "LevelBundles/1119_v120_64_boss8"), 1);

    log.Clear();
    // The file now exists but holds only separators, so it loads and still yields no name.
    Write("LevelBundles/1119_v120_64_boss8.txt", "\r\n\n");
    // Drops whatever the first load left under this path, so the next one looks at the disk again.
    easel::Resources::Unload("LevelBundles/1119_v120_64_boss8");
    EXPECT_TRUE(LevelBundle::CreateByDefault().GetLevelNames().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "LevelBundles/1119_v120_64_boss8"), 1);
}

TEST_F(LevelBundleTest, NamesThatLeaveTheAssetFolderAreUnknown) {
    // Files that a path walking out of "LevelBundles" would reach (one inside the asset root, one outside
    // it), if the bundle code did not go through the resource path rule.
    Write("secret.txt", "1\n2\n");
    // Lands in the parent of the root, which is still inside this test's own folder.
    Write("../secret.txt", "1\n2\n");
    // Without the bait in place a null result below would prove nothing.
    ASSERT_TRUE(fs::exists(root().parent_path() / "secret.txt"));
    // Carries no extension, like the other names, so it would reach the file if the loader
    // accepted absolute paths.
    const std::string absolute = (root().parent_path() / "secret").string();
    for (const std::string& name :
         {std::string("../secret"), std::string("../../secret"), std::string("../../etc/passwd"),
          std::string("/etc/passwd"), absolute, std::string("..\\secret"), std::string("")}) {
        log.Clear();
        EXPECT_EQ(LevelBundle::LoadTextAsset(name), nullptr) << name;
        // A refused path logs one error, whereas a well-formed name that merely has no file logs
        // none, as the next test shows.
        EXPECT_EQ(log.Count(LogLevel::Error, "Resources"), 1) << name;
    }
}

TEST_F(LevelBundleTest, KnownNameLoadsThroughResources) {
    Write("LevelBundles/1113_v031_66.txt", "1\n2\n");
    const auto text = LevelBundle::LoadTextAsset("1113_v031_66");
    ASSERT_NE(text, nullptr);
    // The asset keeps the resource path, with the folder in front and no extension.
    EXPECT_EQ(text->path(), "LevelBundles/1113_v031_66");
    EXPECT_EQ(LevelBundle::LoadTextAsset("1113_v031_67"), nullptr);  // plain unknown: no log of ours
    EXPECT_TRUE(log.lines().empty());
}

// The template registry is process-wide: these tests start and end with it empty so that "Levels" holds
// exactly what they register.
class LevelBundleTemplatesTest : public LevelBundleTest {
protected:
    static void Register(const std::string& path) {
        // The factory may return null because these tests compare registry entries and never
        // instantiate one.
        easel::Templates::Register(path, [] { return nullptr; });
    }

    const easel::testing::ScopedReset templates_{&easel::Templates::Clear};
};

TEST_F(LevelBundleTemplatesTest, CreateByAllListsTheLevelTemplatesInNaturalOrder) {
    // Registered out of order. Natural order gives 1, 2, 10, where plain string order would give
    // 1, 10, 2. The last two paths are not direct children of "Levels" and must not be listed.
    for (const char* path : {"Levels/10", "Levels/2", "Levels/1", "Levels/deeper/3", "LevelsMore/4"})
        Register(path);
    const LevelBundle all = LevelBundle::CreateByAll();
    EXPECT_EQ(all.GetLevelNames(), (Names{"1", "2", "10"}));
    EXPECT_EQ(log.Count(LogLevel::Info, "全てのレベルを対象としたバンドルを生成します"), 1);

    EXPECT_EQ(all.LoadLevelPrefab(2), easel::Templates::Find("Levels/10"));
    // Three names, so 5 % 3 = 2, which is "10".
    EXPECT_EQ(all.LoadLevelPrefab(5), easel::Templates::Find("Levels/10"));  // wraps like GetLevelName
    EXPECT_EQ(all.LoadLevelPrefab("2"), easel::Templates::Find("Levels/2"));
    EXPECT_EQ(all.LoadLevelPrefab("11"), nullptr);
}

TEST_F(LevelBundleTemplatesTest, CreateByAllWithoutTemplatesFallsBackToTheDefault) {
    Write("LevelBundles/1119_v120_64_boss8.txt", "1\n2\n");
    EXPECT_EQ(LevelBundle::CreateByAll().GetLevelNames(), (Names{"1", "2"}));
    EXPECT_EQ(log.Count(LogLevel::Error, "デフォルトを生成します"), 1);

    // And with the default missing too: an empty bundle, two error lines, no loop.
    log.Clear();
    // Both the file and the copy in the cache have to go, or the default would still be found.
    fs::remove(root() / "LevelBundles/1119_v120_64_boss8.txt");
    easel::Resources::Unload("LevelBundles/1119_v120_64_boss8");
    EXPECT_TRUE(LevelBundle::CreateByAll().GetLevelNames().empty());
    // One error from the missing templates and one from the missing default.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

// The bundles that ship in assets/LevelBundles.
struct ShippedBundle {
    // As LoadTextAsset takes it: no folder and no extension.
    const char* name;
    std::size_t count;
    std::int32_t loopStart;  // the game loop's loop-back index for this name
    std::int32_t bossEvery;  // 0: no boss entries
};

class ShippedBundlesTest : public ::testing::TestWithParam<ShippedBundle> {
protected:
    const easel::testing::ScopedLogEcho quiet_;
    // Built before log, so messages from setting up the roots are not part of the capture.
    easel::Resources resources_;  // the build's asset roots, with a cache of its own
    easel::LogCapture log;
};

// Where the game loop plays position `index` of the player's sequence: past the end it loops over the
// tail from the loop start.
std::int32_t PlayedPosition(std::int32_t index, std::int32_t count, std::int32_t loopStart) {
    if (index < count) return index;
    // With count 64 and loop start 8 the tail is 56 long: index 64 plays 8, 119 plays 63 and 120
    // plays 8 again. count must be greater than loopStart, or the divisor is not positive.
    return loopStart + (index - count) % (count - loopStart);
}

bool IsBoss(const std::string& name) {
    // Finds the mark anywhere in the name; the exact form, digits then "_Boss", is checked by the
    // test below.
    return name.find(LevelBundle::kBossMark) != std::string::npos;
}

TEST_P(ShippedBundlesTest, LoadsWithItsLengthNamesAndBossCadence) {
    const ShippedBundle& b = GetParam();
    const auto text = LevelBundle::LoadTextAsset(b.name);
    ASSERT_NE(text, nullptr) << b.name;
    // Invalid bytes would have been repaired on loading, so the names alone would not show them.
    EXPECT_FALSE(text->hadInvalidUtf8());
    const LevelBundle bundle = LevelBundle::CreateByTextAsset(*text);
    const Names& names = bundle.GetLevelNames();
    ASSERT_EQ(names.size(), b.count);
    // Keeps the divisor in PlayedPosition positive and the list non-empty for front().
    ASSERT_GT(static_cast<std::int32_t>(names.size()), b.loopStart);
    EXPECT_EQ(names.front(), "1");  // the tutorial

    // Ids are compared rather than names, so "16" and "16_Boss" in one bundle count as the same
    // level twice.
    std::set<std::int32_t> seen;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        // "16_Boss" becomes "16"; an ordinary name is checked whole.
        const std::string level = IsBoss(name) ? name.substr(0, name.find('_')) : name;
        EXPECT_TRUE(!level.empty() && level.find_first_not_of("0123456789") == std::string::npos) << name;
        if (IsBoss(name)) {
            EXPECT_EQ(name, level + "_Boss");
        }
        std::int32_t id = 0;
        ASSERT_TRUE(bundle.TryGetIdFromLevelName(static_cast<std::int32_t>(i), id)) << name;
        EXPECT_GE(id, 1) << name;
        EXPECT_LE(id, 66) << name;
        EXPECT_TRUE(seen.insert(id).second) << "level twice: " << name;
    }

    // Boss cadence over three rounds of play, loop-backs included: an opening run of `bossEvery` ordinary
    // levels, then every `bossEvery`-th level is a boss, and nothing else is.
    const auto count = static_cast<std::int32_t>(names.size());
    for (std::int32_t index = 0; index < 3 * count; ++index) {
        const std::string& name = names[PlayedPosition(index, count, b.loopStart)];
        // With bossEvery 8 the first boss is at index 15. Index 7 also ends a group of eight but
        // belongs to the opening run. Index 71 loops back to position 8 + 7 = 15, a boss again,
        // because the 56-entry tail is a multiple of 8.
        const bool expected =
            b.bossEvery > 0 && index >= 2 * b.bossEvery - 1 && (index + 1) % b.bossEvery == 0;
        EXPECT_EQ(IsBoss(name), expected) << b.name << " index " << index << " plays " << name;
    }
    EXPECT_TRUE(log.lines().empty());
}

// The bundle's name becomes part of the test's name, so a failure shows which bundle broke.
INSTANTIATE_TEST_SUITE_P(AllSix, ShippedBundlesTest,
                         ::testing::Values(ShippedBundle{"1119_v120_64_boss8", 64, 8, 8},
                                           ShippedBundle{"1113_v031_66", 66, 4, 0},
                                           ShippedBundle{"1119_v120_65_boss5", 65, 5, 5},
                                           ShippedBundle{"1119_v120_66_boss6", 66, 6, 6},
                                           ShippedBundle{"1119_v120_63_boss7", 63, 7, 7},
                                           ShippedBundle{"1113_v100_66", 66, 3, 0}),
                         [](const auto& info) { return std::string("b") + info.param.name; });

TEST(ShippedDefaultBundleTest, CreateByDefaultReadsTheShippedDefault) {
    const easel::Resources resources;  // the build's asset roots
    easel::LogCapture log;
    const LevelBundle bundle = LevelBundle::CreateByDefault();
    EXPECT_EQ(bundle.GetLevelNames().size(), 64u);
    // Index 15 is the sixteenth entry and the first boss of a cadence of eight.
    EXPECT_EQ(bundle.GetLevelName(15), "16_Boss");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace Corvane
