// Index of this file:
// [SECTION] Fixture and independent reader
// [SECTION] Paths and fresh records
// [SECTION] JSON layout and absent members
// [SECTION] Rejected files and failed writes
// [SECTION] Crafted and repaired values
// [SECTION] Record operations
// [SECTION] Golden file

#include "game/core/SaveData.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/storage/Files.h"
#include "engine/testing/TestApp.h"
#include "game/core/SaveDataPathUtil.h"

namespace Corvane {
namespace {

namespace fs = std::filesystem;
using easel::LogLevel;
using State = Skin::state;

// [SECTION] Fixture and independent reader

constexpr std::string_view kFreshJson =
    R"({"_lastLevelIndex":0,"_testGroups":[],"_gdprAccepted":false,"_canSkipGdprCheck":false,)"
    R"("_notificationDays":0,"_skinIds":[],"_skinStates":[]})";

// A reader and writer of the file format made from docs/save-file-format.md alone, so that the checks do
// not lean on the code under test.
namespace note {

// Both numbers belong to the file format, so changing either makes this reader and writer disagree
// with the game's files. An empty text leaves the hash at its start value, and its file is those
// four bytes alone.
constexpr std::uint32_t kInitial = 0x811C9DC5u;
constexpr std::uint32_t kMultiplier = 0x01000193u;

// Puts four hash bytes in front of the text XORed with the repeating key. The hash runs over the
// XORed bytes, not over the plain text. The key must not be empty, since its length is the divisor
// that wraps the key position: with a key of 12 bytes, text byte 12 meets key byte 0 again.
std::string Encode(std::string_view text, std::string_view key) {
    std::uint32_t h = kInitial;
    std::string stored;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The unsigned cast matters for bytes from 0x80 up: where char is signed, such a byte
        // would enter the hash as a negative number and give another sum.
        const auto b = static_cast<std::uint8_t>(text[i] ^ key[i % key.size()]);
        stored.push_back(static_cast<char>(b));
        h = h * kMultiplier + b;
    }
    // High byte first, whatever the machine's own byte order. The casts keep the low eight bits of
    // each shift, so 0x811C9DC5 is written as 81 1C 9D C5.
    const char head[4] = {static_cast<char>(h >> 24), static_cast<char>(h >> 16), static_cast<char>(h >> 8),
                          static_cast<char>(h)};
    return std::string(head, 4) + stored;
}

// Gives none for a file shorter than the hash or one whose hash differs. A wrong key is not
// noticed here, because the hash covers the stored bytes: the result is then garbled text, not
// none.
std::optional<std::string> Decode(std::string_view file, std::string_view key) {
    if (file.size() < 4) return std::nullopt;
    std::uint32_t stored = 0;
    // The shift binds tighter than the |, so each pass moves the earlier bytes up and fills the
    // low eight bits. Without the unsigned cast a negative char would set all the higher bits as
    // well.
    for (int i = 0; i < 4; ++i) stored = stored << 8 | static_cast<std::uint8_t>(file[i]);
    std::uint32_t h = kInitial;
    std::string text;
    for (std::size_t i = 4; i < file.size(); ++i) {
        h = h * kMultiplier + static_cast<std::uint8_t>(file[i]);
        // The key starts at the first byte after the hash, so file[4] pairs with key[0].
        text.push_back(static_cast<char>(file[i] ^ key[(i - 4) % key.size()]));
    }
    if (h != stored) return std::nullopt;
    return text;
}

}  // namespace note

// A file that cannot be opened reads as an empty string, so a test for which absence matters
// checks that separately. Binary mode keeps line-end bytes as they are.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held. The temporary stream is destroyed at the end of the statement,
// which flushes and closes the file before the caller reads it. This goes round easel::Files, so
// the fault injectors do not touch it.
void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// GoogleTest builds a new fixture for each test, and so a new app_, which supplies the data
// folder, the clock that SetNow moves and the captured log.
class SaveDataTest : public ::testing::Test {
protected:
    // Drops lines logged while app_ was being built, so that the tests can compare exact counts.
    void SetUp() override { log().Clear(); }
    // The injectors are not part of the fixture object and would outlive it. TearDown also runs
    // after a failed ASSERT has left the test early, so a fault set there does not reach the next
    // test.
    void TearDown() override {
        easel::Files::SetFaultInjector(nullptr);
        easel::Files::SetReadFaultInjector(nullptr);
    }

    // The name is spelled out here because SaveData keeps its own private. Renaming the game's
    // file therefore fails these tests, as it should: players' existing saves would no longer be
    // found.
    fs::path SavePath() const { return Varnek::SaveDataPathUtil::MakeFullPath("savedata.bin"); }
    // The names of the rejected files kept aside, sorted.
    std::vector<std::string> Kept() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(app_.dataDir()))
            if (entry.path().filename().string().starts_with("savedata.bin.corrupt"))
                names.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order, and the tests compare the whole list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // The bytes of the only file kept aside.
    std::string KeptBytes() const {
        const std::vector<std::string> names = Kept();
        // This check does not stop the function, so the next line still has to guard front()
        // against an empty list.
        EXPECT_EQ(names.size(), 1u);
        return names.empty() ? std::string() : ReadBytes(app_.dataDir() / names.front());
    }
    // A save file holding `json`, written as the note says with the game's key.
    void WriteSave(std::string_view json) { WriteBytes(SavePath(), note::Encode(json, PELLIMOR_SAVE_KEY)); }
    easel::LogCapture& log() { return app_.log(); }

    easel::testing::TestApp app_;
};

// [SECTION] Paths and fresh records

TEST_F(SaveDataTest, PathsLieInThePersistentDataFolder) {
    EXPECT_EQ(Varnek::SaveDataPathUtil::GetFolderPath(), app_.dataDir());
    EXPECT_EQ(SavePath(), app_.dataDir() / "savedata.bin");
}

// Checks the writer and the loader separately: the independent reader decodes what Save() wrote,
// then Load() reads the same file. A fault shared by both directions of the game's code would show
// in the first half.
TEST_F(SaveDataTest, FreshRecordSavedAndLoadedHoldsEmptyArrays) {
    SaveData().Save();
    // Decode's result is an optional, and an empty one equals no text, so a bad hash fails here as
    // well.
    EXPECT_EQ(note::Decode(ReadBytes(SavePath()), PELLIMOR_SAVE_KEY), kFreshJson);

    const SaveData loaded = SaveData::Load();
    EXPECT_EQ(loaded.ToJson(), kFreshJson);
    EXPECT_FALSE(loaded.testGroupAssigned());
    EXPECT_EQ(loaded.testGroupCount(), 0);
    EXPECT_TRUE(loaded.skinIds().empty());
    EXPECT_TRUE(loaded.SkinStates().empty());
    EXPECT_EQ(log().Count(LogLevel::Exception), 0);
}

TEST_F(SaveDataTest, MissingFileGivesAFreshRecordAndKeepsNothingAside) {
    const SaveData loaded = SaveData::Load();
    EXPECT_EQ(loaded.ToJson(), kFreshJson);
    // Load() logs its error before it looks at the kind, so even an ordinary first start leaves
    // one exception line.
    EXPECT_EQ(log().Count(LogLevel::Exception), 1);
    EXPECT_TRUE(Kept().empty());
    EXPECT_FALSE(fs::exists(SavePath())) << "a fresh record waits for the next Save()";
}

// [SECTION] JSON layout and absent members

// The member order and form of the text is part of the format.
TEST_F(SaveDataTest, JsonMembersAreInDeclarationOrderWithoutWhiteSpace) {
    SaveData record;
    record.IncrementLastLevelIndex();
    record.SetTestGroupCount(2);
    record.SetTestGroup(0, "A");  // entry 1 stays unset and is written as ""
    record.AcceptGdpr();
    record.setNotificationDays(-3);
    record.SetSkinIds({0, 12});
    // The id is a position in the state array, not a value from the id list: 1 addresses the entry
    // that belongs to skin id 12. Lock is written as 3, which gives [0,3].
    record.SetSkinState(1, State::Lock);
    EXPECT_EQ(record.ToJson(),
              R"({"_lastLevelIndex":1,"_testGroups":["A",""],"_gdprAccepted":true,"_canSkipGdprCheck":true,)"
              R"("_notificationDays":-3,"_skinIds":[0,12],"_skinStates":[0,3]})");
}

struct PartialCase {
    const char* name;
    const char* json;
    const char* expected;  // the record read back, as the game writes it
};

// Needs no file or fixture, since FromJson works on the text alone.
class SaveDataAbsentMembers : public ::testing::TestWithParam<PartialCase> {};

TEST_P(SaveDataAbsentMembers, KeepTheirFreshValues) {
    const auto record = SaveData::FromJson(GetParam().json);
    // Stops the test on failure, because the next line takes the value of the result.
    ASSERT_TRUE(record.ok()) << record.error().message;
    EXPECT_EQ(record.value().ToJson(), GetParam().expected);
}

// FromJson looks members up by name, so their order and unknown names do not matter. Two cases
// also show that it does not compare the lengths of the skin arrays: ids without states, and
// states without ids, come back unchanged. SetSkinIds is what brings them into line.
INSTANTIATE_TEST_SUITE_P(
    Json, SaveDataAbsentMembers,
    ::testing::Values(
        PartialCase{"Empty", "{}", kFreshJson.data()},
        PartialCase{
            "OnlyDays", R"( { "_notificationDays" : 5 } )",
            R"({"_lastLevelIndex":0,"_testGroups":[],"_gdprAccepted":false,"_canSkipGdprCheck":false,)"
            R"("_notificationDays":5,"_skinIds":[],"_skinStates":[]})"},
        PartialCase{"UnknownMembersIgnored", R"({"_skinIds":[4,5],"_coins":9,"_gdprAccepted":true})",
                    R"({"_lastLevelIndex":0,"_testGroups":[],"_gdprAccepted":true,"_canSkipGdprCheck":false,)"
                    R"("_notificationDays":0,"_skinIds":[4,5],"_skinStates":[]})"},
        PartialCase{
            "MembersInAnotherOrder", R"({"_skinStates":[1],"_lastLevelIndex":8,"_testGroups":["x"]})",
            R"({"_lastLevelIndex":8,"_testGroups":["x"],"_gdprAccepted":false,"_canSkipGdprCheck":false,)"
            R"("_notificationDays":0,"_skinIds":[],"_skinStates":[1]})"}),
    [](const auto& info) { return std::string(info.param.name); });

// [SECTION] Rejected files and failed writes

// Every text the loader rejects: the player starts fresh and the file is kept, byte for byte, beside the
// place where the fresh record will be saved.
struct RejectedCase {
    const char* name;
    std::string json;
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from SaveDataTest.
class SaveDataRejected : public SaveDataTest, public ::testing::WithParamInterface<RejectedCase> {};

TEST_P(SaveDataRejected, GivesAFreshRecordAndKeepsTheFileAside) {
    WriteSave(GetParam().json);
    // Taken before Load(), which moves the file away.
    const std::string bytes = ReadBytes(SavePath());

    const SaveData loaded = SaveData::Load();
    EXPECT_EQ(loaded.ToJson(), kFreshJson);
    EXPECT_EQ(log().Count(LogLevel::Exception), 1);
    EXPECT_FALSE(fs::exists(SavePath()));
    EXPECT_EQ(KeptBytes(), bytes);

    // Once the bad file is safely aside, saving is open again: the record goes to the normal place
    // and the kept copy must not change.
    loaded.Save();
    EXPECT_EQ(KeptBytes(), bytes);
    EXPECT_EQ(note::Decode(ReadBytes(SavePath()), PELLIMOR_SAVE_KEY), kFreshJson);
}

// The hash is valid in all these files, so the type checks do the rejecting. A null member counts
// as present and fails its check instead of keeping the fresh value. 1.0 is rejected too: the
// parser makes it a float, and floats pass as integers just from a magnitude of 2^63. The last
// text is valid JSON, but a string rather than an object.
INSTANTIATE_TEST_SUITE_P(WrongTypes, SaveDataRejected,
                         ::testing::Values(RejectedCase{"IndexAsText", R"({"_lastLevelIndex":"3"})"},
                                           RejectedCase{"IndexAsFraction", R"({"_lastLevelIndex":1.5})"},
                                           RejectedCase{"IndexNull", R"({"_lastLevelIndex":null})"},
                                           RejectedCase{"GroupsAsText", R"({"_testGroups":"A"})"},
                                           RejectedCase{"GroupOfNumber", R"({"_testGroups":["A",1]})"},
                                           RejectedCase{"GroupNull", R"({"_testGroups":[null]})"},
                                           RejectedCase{"FlagAsNumber", R"({"_gdprAccepted":1})"},
                                           RejectedCase{"FlagAsText", R"({"_canSkipGdprCheck":"true"})"},
                                           RejectedCase{"DaysAsArray", R"({"_notificationDays":[]})"},
                                           RejectedCase{"IdsAsObject", R"({"_skinIds":{}})"},
                                           RejectedCase{"StateAsFraction", R"({"_skinStates":[1.0]})"},
                                           RejectedCase{"TopLevelArray", "[]"},
                                           RejectedCase{"TopLevelText", R"("{}")"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Here the parser itself raises, and FromJson turns the exception into an Invalid error. The empty
// text still makes a four-byte file with a matching hash, so it too gets as far as the parser.
INSTANTIATE_TEST_SUITE_P(
    BadJson, SaveDataRejected,
    ::testing::Values(RejectedCase{"Empty", ""}, RejectedCase{"CutShort", R"({"_lastLevelIndex":)"},
                      RejectedCase{"TrailingText", R"({}{})"},
                      RejectedCase{"LoneSurrogateEscape", R"({"_testGroups":["\ud800"]})"},
                      RejectedCase{"ControlCharacterInText", std::string("{\"_testGroups\":[\"a\x01\"]}")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveDataTest, AChangedByteIsRejectedAndTheFileKeptAside) {
    SaveData record;
    record.IncrementLastLevelIndex();
    record.Save();
    std::string bytes = ReadBytes(SavePath());
    // Byte 10 lies behind the four hash bytes, so this changes stored text and leaves the hash as
    // it was. Since the multiplier is odd, the difference from one changed byte cannot vanish in
    // the later steps, and the mismatch is certain.
    bytes[10] = static_cast<char>(bytes[10] ^ 0x20);
    WriteBytes(SavePath(), bytes);

    EXPECT_EQ(SaveData::Load().lastLevelIndex(), 0);
    // Compares the entire list, so an additional exception line would fail the test as well as
    // another wording.
    EXPECT_EQ(log().Texts(LogLevel::Exception), std::vector<std::string>{"hash value not match."});
    EXPECT_EQ(KeptBytes(), bytes);
}

TEST_F(SaveDataTest, AFileWrittenWithAnotherKeyIsRejected) {
    // The hash matches whatever key was used, so the wrong key shows itself one stage later, when
    // the garbled text reaches the JSON parser.
    WriteBytes(SavePath(), note::Encode(R"({"_lastLevelIndex":4})", "another key!"));
    EXPECT_EQ(SaveData::Load().lastLevelIndex(), 0);
    const auto exceptions = log().Texts(LogLevel::Exception);
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].find("unreadable JSON"), std::string::npos) << exceptions[0];
    EXPECT_EQ(Kept().size(), 1u);
}

// Each rejection keeps its file under the time it was found; five are kept, a clash in one second gets a
// number, and files of other names are left alone.
TEST_F(SaveDataTest, RejectedFilesAreKeptByTimeAndTheOldestGoPastFive) {
    // A name without a time stands for a file outside the scheme: it must neither count towards
    // the five nor be removed with the oldest.
    WriteBytes(app_.dataDir() / "savedata.bin.corrupt", "kept by an older version");
    std::vector<std::string> bytes;
    for (int i = 0; i < 7; ++i) {
        // The seconds run 5, 6, 7, 8, 9, 10, 10. The last two files share a second and so force
        // the numbered name.
        app_.SetNow(easel::DateTime::FromCivil(2026, 12, 25, 18, 30, 5 + std::min(i, 5)));
        // Doubled braces are fmt's way to write one brace. For i = 3 the text is
        // {"_lastLevelIndex":"3"}: an index held as text is rejected, and the digit makes each
        // file's bytes different.
        WriteSave(fmt::format(R"({{"_lastLevelIndex":"{}"}})", i));
        bytes.push_back(ReadBytes(SavePath()));
        EXPECT_EQ(SaveData::Load().lastLevelIndex(), 0);
    }
    const std::vector<std::string> expected = {
        "savedata.bin.corrupt",
        "savedata.bin.corrupt-20261225T183007",
        "savedata.bin.corrupt-20261225T183008",
        "savedata.bin.corrupt-20261225T183009",
        "savedata.bin.corrupt-20261225T183010",
        "savedata.bin.corrupt-20261225T183010-2",
    };
    ASSERT_EQ(Kept(), expected);
    // Entry 0 of the expected names is the untimed file, hence i - 1: round 2 is the file of
    // second 07 and round 6 the one ending in -2. Rounds 0 and 1 have been removed.
    for (int i = 2; i < 7; ++i) EXPECT_EQ(ReadBytes(app_.dataDir() / expected[i - 1]), bytes[i]) << i;
    EXPECT_EQ(ReadBytes(app_.dataDir() / expected[0]), "kept by an older version");
}

// A save file that is there but cannot be read is no proof of damage: the player plays on from a fresh
// record, but no save of this session replaces the file, and the next start reads it again.
TEST_F(SaveDataTest, AFileThatCannotBeReadIsNeverSavedOver) {
    // Three ways for a file to be present yet unread. None of them is reported as Invalid, so
    // Load() refuses to save instead of moving the file aside.
    enum class Kind { Folder, ReadFault, TooLarge };
    struct Case {
        const char* name;
        Kind kind;
    };
    for (const Case c : {Case{"folder", Kind::Folder}, Case{"read fault", Kind::ReadFault},
                         Case{"too large", Kind::TooLarge}}) {
        SCOPED_TRACE(c.name);
        // The cases share one test and one data folder. remove_all clears a folder with contents
        // as well as a plain file.
        fs::remove_all(SavePath());
        const bool folder = c.kind == Kind::Folder;
        if (folder) {
            // The inner folder shows at the end that the contents were left alone.
            fs::create_directories(SavePath() / "inside");
        } else {
            WriteSave(R"({"_lastLevelIndex":7})");
            // Fails reads of this one path made through easel::Files. ReadBytes uses its own
            // stream, so the test can still look at the file while the fault is set.
            easel::Files::SetReadFaultInjector([&](const fs::path& p) { return p == SavePath(); });
        }
        if (c.kind == Kind::TooLarge) {
            // Suspicious rather than proven damaged: a sparse gigabyte is neither read nor replaced.
            easel::Files::SetReadFaultInjector(nullptr);
            // Growing the file with resize_file needs no gigabyte buffer in the test. Its valid
            // beginning does not help: the file is refused as a whole.
            fs::resize_file(SavePath(), std::uintmax_t{1} << 30);
        }
        // Just the read-fault case compares bytes later. A folder has none, and for the huge file
        // the size is compared instead of loading it all.
        const std::string before = c.kind == Kind::ReadFault ? ReadBytes(SavePath()) : std::string();
        log().Clear();

        SaveData record = SaveData::Load();
        EXPECT_EQ(record.lastLevelIndex(), 0);
        EXPECT_FALSE(record.savesToFile());
        record.IncrementLastLevelIndex();
        record.Save();
        record.AcceptGdpr();  // saves by itself
        // Two saves are refused, the explicit one and the one inside AcceptGdpr, but the record
        // remembers that it has already warned.
        EXPECT_EQ(log().Count(LogLevel::Warning, "not saved"), 1) << "logged once";
        EXPECT_TRUE(Kept().empty());
        if (folder) {
            EXPECT_TRUE(fs::is_directory(SavePath() / "inside"));
            continue;
        }
        if (c.kind == Kind::TooLarge) {
            EXPECT_EQ(fs::file_size(SavePath()), std::uintmax_t{1} << 30);
            continue;
        }
        EXPECT_EQ(ReadBytes(SavePath()), before);
        // Lifts the fault as a restart on a working device would. The refusal is not stored in the
        // file, so the newly loaded record may save again.
        easel::Files::SetReadFaultInjector(nullptr);
        const SaveData next = SaveData::Load();
        EXPECT_EQ(next.lastLevelIndex(), 7) << "the next start reads the file again";
        EXPECT_TRUE(next.savesToFile());
    }
}

// A damaged file that cannot be moved aside stays where it is: the fresh record does not save over it.
TEST_F(SaveDataTest, ADamagedFileThatCannotBeKeptAsideIsNeverSavedOver) {
    WriteSave(R"({"_lastLevelIndex":"x"})");
    const std::string before = ReadBytes(SavePath());
    // With the rename failing, KeepCorrupt cannot move the file, and Load() marks the fresh record
    // as one that must not save.
    easel::Files::SetFaultInjector(
        [](easel::Files::WriteStep step) { return step == easel::Files::WriteStep::Rename; });
    const SaveData record = SaveData::Load();
    // Lifted before Save(), so that the file survives because the record refuses to write and not
    // because the injected fault stopped the write.
    easel::Files::SetFaultInjector(nullptr);
    record.Save();
    EXPECT_EQ(ReadBytes(SavePath()), before);
    EXPECT_TRUE(Kept().empty());
}

// A failed write at any step of the atomic save leaves the previous save as it was; the record in memory
// keeps its new values and the next save tries again.
TEST_F(SaveDataTest, AWriteFailureLeavesTheOldSave) {
    using Step = easel::Files::WriteStep;
    for (const Step failing :
         {Step::OpenTemp, Step::WriteTemp, Step::SyncTemp, Step::CloseTemp, Step::Rename}) {
        SCOPED_TRACE(std::string(easel::Files::StepName(failing)));
        // Each round starts from the index the round before it stored, so the index goes from 0 in
        // the first round to 5 after the last. The first round finds no file, and the exception
        // logged for that is cleared below.
        SaveData record = SaveData::Load();
        record.Save();
        const std::string before = ReadBytes(SavePath());
        log().Clear();

        record.IncrementLastLevelIndex();
        easel::Files::SetFaultInjector([failing](Step step) { return step == failing; });
        record.Save();
        // The fault must be gone before the retry at the end of the round.
        easel::Files::SetFaultInjector(nullptr);

        EXPECT_EQ(log().Count(LogLevel::Exception), 1);
        EXPECT_EQ(ReadBytes(SavePath()), before);
        // The data folder should hold one entry, the save itself. A leftover temp file would make
        // it two.
        EXPECT_EQ(std::distance(fs::directory_iterator(app_.dataDir()), fs::directory_iterator()), 1)
            << "no temp file stays behind";
        // The same record is saved again without a new increment, which shows that the failed save
        // did not undo the change in memory.
        record.Save();
        EXPECT_EQ(SaveData::Load().lastLevelIndex(), record.lastLevelIndex());
    }
}

// [SECTION] Crafted and repaired values

struct CraftedCase {
    const char* name;
    std::string json;
    std::int32_t lastLevelIndex;
    std::int32_t notificationDays;
    std::vector<State> states;
    int warnings;  // the clear lines the repairs leave in the log
    int errors;
};

class SaveDataCrafted : public SaveDataTest, public ::testing::WithParamInterface<CraftedCase> {};

// Out-of-range values are repaired, not rejected: no exception is logged and no file is moved
// aside. The exact counts also catch a repair that is silent or reported twice.
TEST_P(SaveDataCrafted, LoadWithSafeValues) {
    const CraftedCase& c = GetParam();
    WriteSave(c.json);
    const SaveData loaded = SaveData::Load();
    EXPECT_EQ(loaded.lastLevelIndex(), c.lastLevelIndex);
    EXPECT_EQ(loaded.notificationDays(), c.notificationDays);
    EXPECT_EQ(loaded.SkinStates(), c.states);
    EXPECT_EQ(log().Count(LogLevel::Exception), 0);
    EXPECT_EQ(log().Count(LogLevel::Warning), c.warnings);
    EXPECT_EQ(log().Count(LogLevel::Error), c.errors);
    EXPECT_TRUE(Kept().empty());
}

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// -10000000000 warns twice: ToInt32 pins it to -2147483648, then FromJson raises the negative
// index to 0. Days have no such floor and keep the pinned value. 18446744073709551616 is too long
// for 64 bits and arrives as a float; it is pinned to 2147483647 with a warning, and as that is no
// skin state it becomes NotShow with an error. In [3,-1,4,2] the -1 and the 4 give one error each.
INSTANTIATE_TEST_SUITE_P(
    Values, SaveDataCrafted,
    ::testing::Values(
        CraftedCase{"NegativeIndex", R"({"_lastLevelIndex":-5})", 0, 0, {}, 1, 0},
        CraftedCase{"SmallestIndex", R"({"_lastLevelIndex":-2147483648})", 0, 0, {}, 1, 0},
        CraftedCase{"LargestIndex", R"({"_lastLevelIndex":2147483647})", kMax, 0, {}, 0, 0},
        CraftedCase{"IndexBeyond32Bits", R"({"_lastLevelIndex":10000000000})", kMax, 0, {}, 1, 0},
        CraftedCase{"NegativeIndexBeyond32Bits", R"({"_lastLevelIndex":-10000000000})", 0, 0, {}, 2, 0},
        CraftedCase{"DaysBelow32Bits", R"({"_notificationDays":-10000000000})", 0, kMin, {}, 1, 0},
        CraftedCase{"IndexBeyond64Bits", R"({"_lastLevelIndex":99999999999999999999})", kMax, 0, {}, 1, 0},
        CraftedCase{"DaysBelow64Bits", R"({"_notificationDays":-99999999999999999999})", 0, kMin, {}, 1, 0},
        CraftedCase{"SkinStateBeyond64Bits",
                    R"({"_skinStates":[18446744073709551616]})",
                    0,
                    0,
                    {State::NotShow},
                    1,
                    1},
        CraftedCase{"UnknownSkinStates",
                    R"({"_skinStates":[3,-1,4,2]})",
                    0,
                    0,
                    {State::Lock, State::NotShow, State::NotShow, State::NotSelect},
                    0,
                    2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveDataTest, IncrementLastLevelIndexStopsAtTheLargestIndex) {
    // Starting one below the limit reaches it in a single step. The second increment must return
    // before the ++, since overflow of a signed integer is undefined.
    WriteSave(R"({"_lastLevelIndex":2147483646})");
    SaveData record = SaveData::Load();
    record.IncrementLastLevelIndex();
    EXPECT_EQ(record.lastLevelIndex(), kMax);
    record.IncrementLastLevelIndex();
    EXPECT_EQ(record.lastLevelIndex(), kMax);
}

TEST_F(SaveDataTest, InvalidUtf8GroupTextIsRepairedAndStillSaves) {
    // WriteSave stores these bytes as given. The load has to repair them before parsing, because
    // the JSON parser rejects invalid UTF-8 and the whole save would be lost for one bad text.
    WriteSave("{\"_testGroups\":[\"A\xff\",\"\xe3\x81\"]}");
    SaveData loaded = SaveData::Load();
    EXPECT_EQ(loaded.GetTestGroup(0), "A\xef\xbf\xbd");
    // The two bytes are the start of a three-byte character. Each becomes its own replacement
    // character, so two come back.
    EXPECT_EQ(loaded.GetTestGroup(1), "\xef\xbf\xbd\xef\xbf\xbd");

    // The same repair on the way in from a caller. C0 AF is an overlong form, which UTF-8 forbids,
    // and again gives one replacement per byte.
    loaded.SetTestGroup(1, "bad\xc0\xaf tail");
    loaded.Save();
    EXPECT_EQ(log().Count(LogLevel::Exception), 0);
    EXPECT_EQ(SaveData::Load().GetTestGroup(1), "bad\xef\xbf\xbd\xef\xbf\xbd tail");
}

// [SECTION] Record operations

TEST(SaveDataGroupsTest, SlotsFollowTheirRules) {
    // A plain TEST is enough, as none of these operations saves.
    SaveData record;
    record.SetTestGroup(0, "early");  // no groups yet: nothing happens
    EXPECT_FALSE(record.testGroupAssigned());
    EXPECT_EQ(record.GetTestGroup(0), std::nullopt);

    record.SetTestGroupCount(3);
    EXPECT_TRUE(record.testGroupAssigned());
    EXPECT_EQ(record.testGroupCount(), 3);
    EXPECT_EQ(record.GetTestGroup(0), std::nullopt) << "unset until SetTestGroup";

    record.SetTestGroup(0, "A");
    // Passing none stores an empty string, which differs from an entry that was not set: index 1
    // then reads as "" and index 2 as none.
    record.SetTestGroup(1, std::nullopt);
    record.SetTestGroup(3, "past the end");
    record.SetTestGroup(-1, "before the start");
    EXPECT_EQ(record.GetTestGroup(0), "A");
    EXPECT_EQ(record.GetTestGroup(1), "");
    EXPECT_EQ(record.GetTestGroup(2), std::nullopt);
    EXPECT_EQ(record.GetTestGroup(3), std::nullopt);
    EXPECT_EQ(record.GetTestGroup(-1), std::nullopt);

    record.SetTestGroupCount(2);
    EXPECT_EQ(record.GetTestGroup(0), std::nullopt) << "old groups are discarded";
    // A count of zero is the same as having no groups, as testGroupAssigned just asks whether the
    // list is empty.
    record.SetTestGroupCount(0);
    EXPECT_FALSE(record.testGroupAssigned());
}

// Registration of the catalogue's ids over what the save holds.
struct RegisterCase {
    const char* name;
    const char* stored;  // the save's JSON
    std::vector<std::int32_t> ids;
    std::vector<std::int32_t> expectedIds;
    std::vector<State> expectedStates;
};

class SaveDataSkinIds : public SaveDataTest, public ::testing::WithParamInterface<RegisterCase> {};

// Stored arrays of unequal length pass through Load() unchanged, so SetSkinIds is the step under
// test here. Afterwards there must be one state for each id.
TEST_P(SaveDataSkinIds, ResizeTheStatesToTheIds) {
    const RegisterCase& c = GetParam();
    WriteSave(c.stored);
    SaveData record = SaveData::Load();
    record.SetSkinIds(c.ids);
    EXPECT_EQ(record.skinIds(), c.expectedIds);
    EXPECT_EQ(record.SkinStates(), c.expectedStates);
}

// Short names keep the rows below readable. In this order they are the stored numbers 0, 1, 2 and
// 3.
const State N = State::NotShow, S = State::Select, U = State::NotSelect, L = State::Lock;

// An equal count keeps the stored ids even where they differ: the 7 offered in the second case is
// dropped and 2 stays. With another count the new ids replace the old ones, while the states keep
// their leading entries and are cut or filled up with NotShow.
INSTANTIATE_TEST_SUITE_P(
    Registration, SaveDataSkinIds,
    ::testing::Values(
        RegisterCase{"Fresh", "{}", {0, 1, 2}, {0, 1, 2}, {N, N, N}},
        RegisterCase{"SameCountKeepsStoredIdsAndStates",
                     R"({"_skinIds":[0,1,2],"_skinStates":[1,3,2]})",
                     {0, 1, 7},
                     {0, 1, 2},
                     {S, L, U}},
        RegisterCase{"TwoMoreAreNotShow",
                     R"({"_skinIds":[0,1],"_skinStates":[2,1]})",
                     {0, 1, 2, 3},
                     {0, 1, 2, 3},
                     {U, S, N, N}},
        RegisterCase{
            "FewerDropTheSurplus", R"({"_skinIds":[0,1,2],"_skinStates":[2,3,1]})", {0, 1}, {0, 1}, {U, L}},
        RegisterCase{"StatesMissing", R"({"_skinIds":[0,1]})", {0, 1}, {0, 1}, {N, N}},
        RegisterCase{"StatesShorterThanIds",
                     R"({"_skinIds":[0,1,2],"_skinStates":[3]})",
                     {0, 1, 2},
                     {0, 1, 2},
                     {L, N, N}},
        RegisterCase{
            "StatesLongerThanIds", R"({"_skinIds":[0,1],"_skinStates":[2,1,3]})", {0, 1}, {0, 1}, {U, S}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveDataTest, SelectingASkinUnselectsTheOthers) {
    SaveData record;
    record.SetSkinIds({0, 1, 2, 3});
    record.SetSkinState(0, State::Select);
    record.SetSkinState(3, State::Lock);
    // Skin 0 goes from Select to NotSelect before skin 2 is selected. The locked and the hidden
    // skin keep their states, since just Select entries are replaced.
    record.SetSkinState(2, State::Select);
    EXPECT_EQ(record.SkinStates(), (std::vector<State>{U, N, S, L}));
    EXPECT_EQ(record.GetSkinIds(State::Select), std::vector<std::int32_t>{2});
    EXPECT_EQ(record.GetSkinIds(State::NotShow), std::vector<std::int32_t>{1});
    EXPECT_EQ(record.GetSkinIds(State::NotSelect), std::vector<std::int32_t>{0});

    // Four skins make 0 to 3 the valid ids. Both calls must be turned away before the old
    // selection is cleared, or no skin would be left selected.
    for (const int outside : {-1, 4}) record.SetSkinState(outside, State::Select);
    EXPECT_EQ(log().Count(LogLevel::Error, "outside"), 2);
    EXPECT_EQ(record.SkinStates(), (std::vector<State>{U, N, S, L})) << "an unknown id changes nothing";
}

TEST_F(SaveDataTest, ConsentOperationsSaveByThemselves) {
    SaveData deferred;
    deferred.DeferGdpr();
    const SaveData afterDefer = SaveData::Load();
    EXPECT_TRUE(afterDefer.canSkipGdprCheck());
    EXPECT_FALSE(afterDefer.gdprAccepted());

    // Starts from a new record rather than the deferred one, so both flags read back below come
    // from AcceptGdpr alone. Its save replaces the earlier file.
    SaveData accepted;
    accepted.AcceptGdpr();
    const SaveData afterAccept = SaveData::Load();
    EXPECT_TRUE(afterAccept.canSkipGdprCheck());
    EXPECT_TRUE(afterAccept.gdprAccepted());
}

TEST_F(SaveDataTest, DeleteRemovesTheFileAndNamesAMissingOne) {
    SaveData().Save();
    SaveData::Delete();
    EXPECT_FALSE(fs::exists(SavePath()));
    // A successful delete is silent, and so was the save before it.
    EXPECT_EQ(log().lines().size(), 0u);

    SaveData::Delete();
    const auto lines = log().Texts(LogLevel::Info);
    ASSERT_EQ(lines.size(), 1u);
    // rfind from position 0 tests for a prefix. The rest of the line is the storage layer's own
    // message and is left open.
    EXPECT_EQ(lines[0].rfind("セーブファイルはなかった。message=", 0), 0u) << lines[0];
}

// The committed golden file, made once from a known record with the default key.
constexpr std::string_view kGoldenKey = "Wd7pLmQe2bHv";

// The folder is found from this source file's path, so the test needs the source tree where it was
// compiled. A missing file gives an empty string.
std::string Golden(std::string_view name) {
    return ReadBytes(fs::path(__FILE__).parent_path() / "testdata" / name);
}

// Must produce the same record as the committed JSON. Any change to a value here needs both golden
// files made anew.
SaveData GoldenRecord() {
    SaveData record;
    // The record has no setter for the level index, so it is counted up.
    for (int i = 0; i < 37; ++i) record.IncrementLastLevelIndex();
    record.SetTestGroupCount(12);
    // The twelve texts match the count set above. One holds multi-byte characters and several are
    // empty, so both kinds are covered by the byte comparison.
    const char* const groups[] = {"A", "B2", "", "control", "グループC", "", "nc", "", "", "", "", "v120"};
    for (int i = 0; i < 12; ++i) record.SetTestGroup(i, groups[i]);
    record.setNotificationDays(14);
    record.SetSkinIds({0, 1, 2, 3, 4, 5, 6, 7});
    record.SetSkinState(0, State::Select);
    // Selecting skin 1 turns skin 0 to NotSelect. With the two locks the states become 2, 1, 3, 3
    // and four zeros, so each state occurs.
    record.SetSkinState(1, State::Select);
    record.SetSkinState(2, State::Lock);
    record.SetSkinState(3, State::Lock);
    record.AcceptGdpr();  // saves: the test below overwrites it
    return record;
}

// [SECTION] Golden file

TEST_F(SaveDataTest, GoldenFileMatchesTheNoteAndWhatTheGameWrites) {
    const std::string bin = Golden("golden_savedata.bin");
    const std::string json = Golden("golden_savedata.json");
    // Comes first so that missing test data is reported as such, and not as a golden file that
    // breaks the format.
    ASSERT_FALSE(json.empty());
    ASSERT_EQ(note::Decode(bin, kGoldenKey), json) << "the golden file no longer follows the note";

    const auto read = SaveData::FromJson(json);
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(read.value().ToJson(), json);
    EXPECT_EQ(read.value().GetTestGroup(4), "グループC");
    EXPECT_EQ(read.value().GetSkinIds(State::Lock), (std::vector<std::int32_t>{2, 3}));

    const SaveData record = GoldenRecord();
    EXPECT_EQ(record.ToJson(), json);
    // The checks above do not depend on the build's key, so they run in every build. From here the
    // file's bytes are compared, and those change with the key.
    if (std::string_view(PELLIMOR_SAVE_KEY) != kGoldenKey)
        GTEST_SKIP() << "built with another save key: the game's bytes cannot match the golden file";
    record.Save();
    EXPECT_EQ(ReadBytes(SavePath()), bin);
    // Puts the committed bytes in place even if the comparison above failed, so that loading an
    // existing file is checked independently of writing one.
    WriteBytes(SavePath(), bin);
    EXPECT_EQ(SaveData::Load().ToJson(), json);
}

}  // namespace
}  // namespace Corvane
