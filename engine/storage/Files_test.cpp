/*
 * Exercises the whole-file operations against a real scratch folder: reading, atomic writing,
 * appending, deleting and keeping damaged copies. Ordinary cases compare bytes, error kinds and
 * the names left in the folder. A second, parameterized fixture repeats the failure tests for each
 * step of an atomic write, first with an injected error, then with a simulated crash, then with a
 * child process that really kills itself. The injected hooks and the data root are process-wide,
 * so the fixture resets them after each test.
 */
#include "engine/storage/Files.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/storage/DataFolder.h"

namespace easel {
namespace {

namespace fs = std::filesystem;

// The error's message, or "" on success: what a failed check should show.
std::string Message(const MaybeError& error) {
    return error ? error->message : std::string();
}
using Step = Files::WriteStep;

// In the order WriteAll runs them. Each value becomes one run of every WriteStepTest below.
constexpr Step kAllSteps[] = {Step::OpenTemp,  Step::WriteTemp, Step::SyncTemp,
                              Step::CloseTemp, Step::Rename,    Step::SyncFolder};

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("easel-files-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // Hooks outlive the test that set them. A failed ASSERT leaves the test early, and a hook
        // still set would then hold references to locals that are gone and would break the next
        // test's writes.
        Files::SetFaultInjector(nullptr);
        Files::SetCrashInjector(nullptr);
        Files::SetReadFaultInjector(nullptr);
        DataFolder::SetRoot({});
        fs::remove_all(dir_);
    }

    // Plain standard-library helpers, so the checks do not rely on the code under test.
    void Put(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::vector<std::string> Names(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // directory_iterator gives no fixed order, so the names are sorted to compare with literal
        // lists.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string Read(const fs::path& path) {
        Result<std::string> bytes = Files::ReadAll(path);
        // The streamed message is evaluated only when the check fails, so error() is not called on
        // a good result.
        EXPECT_TRUE(bytes.ok()) << bytes.error().message;
        return bytes.value_or("<unreadable>");
    }

    fs::path dir_;
};

TEST_F(FilesTest, WriteAllThenReadAllGivesTheSameBytes) {
    const fs::path file = dir_ / "a" / "b" / "save.dat";  // parents are created
    // The length is explicit because the embedded NUL would otherwise end the string after "x".
    const std::string binary("x\0y\n\xff", 5);
    // The order matters: 5 bytes follow 100000, so a tail left over from the longer content would
    // show. The empty string checks that a write of nothing still replaces the file.
    for (const std::string& bytes : {binary, std::string(100000, 'z'), std::string("short"), std::string()}) {
        ASSERT_EQ(Message(Files::WriteAll(file, bytes)), "");
        EXPECT_EQ(Read(file), bytes);
    }
    EXPECT_EQ(Names(file.parent_path()), std::vector<std::string>{"save.dat"});
}

TEST_F(FilesTest, ReadAllTellsNotFoundFromOtherFailures) {
    Put(dir_ / "plain", "x");
    fs::create_directory(dir_ / "folder");
    struct Case {
        const char* path;
        Error::Kind kind;
    };
    // "plain/below" goes through a regular file, so open fails with ENOTDIR, which counts as
    // NotFound just like ENOENT. A folder can be opened for reading and is refused only by the
    // regular-file check, hence Io.
    for (const Case& c :
         {Case{"missing", Error::Kind::NotFound}, Case{"no/such/folder", Error::Kind::NotFound},
          Case{"plain/below", Error::Kind::NotFound}, Case{"folder", Error::Kind::Io}}) {
        Result<std::string> bytes = Files::ReadAll(dir_ / c.path);
        ASSERT_FALSE(bytes.ok()) << c.path;
        EXPECT_EQ(bytes.error().kind, c.kind) << c.path << ": " << bytes.error().message;
        EXPECT_NE(bytes.error().message.find(c.path), std::string::npos) << bytes.error().message;
    }
}

TEST_F(FilesTest, WritersReportIoWhenTheOsRefuses) {
    Put(dir_ / "plain", "x");
    fs::create_directory(dir_ / "folder");
    // Fails in CreateParent, before any temp file is opened, because "plain" is a file where a
    // folder is needed.
    const MaybeError underFile = Files::WriteAll(dir_ / "plain" / "f", "y");
    ASSERT_TRUE(underFile);
    EXPECT_EQ(underFile->kind, Error::Kind::Io);
    // This one gets as far as the rename, which cannot put a file over a folder. The finished temp
    // file must then be unlinked, which the check of the names below confirms.
    const MaybeError overFolder = Files::WriteAll(dir_ / "folder", "y");
    ASSERT_TRUE(overFolder);
    EXPECT_EQ(overFolder->kind, Error::Kind::Io);
    const MaybeError append = Files::Append(dir_ / "plain" / "log", "y");
    ASSERT_TRUE(append);
    EXPECT_EQ(append->kind, Error::Kind::Io);
    EXPECT_EQ(Names(dir_), (std::vector<std::string>{"folder", "plain"}));  // no temp file left behind
    EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
}

TEST_F(FilesTest, AppendCreatesTheFileAndAddsAtTheEnd) {
    const fs::path log = dir_ / "logs" / "events.jsonl";
    ASSERT_EQ(Message(Files::Append(log, "one\n")), "");
    ASSERT_EQ(Message(Files::Append(log, "two\n")), "");
    EXPECT_EQ(Read(log), "one\ntwo\n");
}

TEST_F(FilesTest, AppendRefusesLinksPipesAndFolders) {
    const fs::path outside = dir_ / "outside.txt";
    Put(outside, "kept\n");
    ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0644), 0);
    fs::create_symlink(outside, dir_ / "to-outside");
    fs::create_symlink(dir_ / "pipe", dir_ / "to-pipe");
    fs::create_directory(dir_ / "folder");
    // A blocking open of the pipe would wait here for a reader forever.
    for (const char* name : {"to-outside", "pipe", "to-pipe", "folder"}) {
        const MaybeError error = Files::Append(dir_ / name, "line\n");
        ASSERT_TRUE(error) << name;
        EXPECT_EQ(error->kind, Error::Kind::Io) << name;
        EXPECT_NE(error->message.find(name), std::string::npos) << error->message;
    }
    EXPECT_EQ(Read(outside), "kept\n");
}

TEST_F(FilesTest, WritesDoNotLeaveTheDataFolderThroughALinkedFolder) {
    const fs::path data = dir_ / "data";
    const fs::path outside = dir_ / "outside";
    fs::create_directories(data / "deep");
    fs::create_directories(outside);
    Put(outside / "old.jsonl", "kept\n");
    fs::create_directory_symlink(outside, data / "analytics");
    fs::create_directory_symlink(outside, data / "deep" / "link");
    DataFolder::SetRoot(data);
    // The link sits directly below the root, then before a folder that does not exist, then below
    // a real folder. In the second case the check has to come before the parents are created, or
    // "new" would appear in the outside folder.
    for (const fs::path& file : {data / "analytics" / "events.jsonl", data / "analytics" / "new" / "x",
                                 data / "deep" / "link" / "old.jsonl"}) {
        for (const MaybeError& error :
             {Files::Append(file, "line\n"), Files::WriteAll(file, "bytes"), Files::Delete(file)}) {
            ASSERT_TRUE(error) << file;
            EXPECT_EQ(error->kind, Error::Kind::Io) << error->message;
            EXPECT_NE(error->message.find("symbolic link"), std::string::npos) << error->message;
        }
    }
    // Also shows that no folder or temp file was created through the links.
    EXPECT_EQ(Names(outside), std::vector<std::string>{"old.jsonl"});
    EXPECT_EQ(Read(outside / "old.jsonl"), "kept\n");
    // Real folders below the data folder, and files outside it, are written as before.
    EXPECT_EQ(Message(Files::Append(data / "deep" / "events.jsonl", "x")), "");
    EXPECT_EQ(Message(Files::WriteAll(data / "new" / "save.bin", "x")), "");
    // This path does not start with the data root, so the link check does not apply to it.
    EXPECT_EQ(Message(Files::WriteAll(outside / "elsewhere.bin", "x")), "");
}

TEST_F(FilesTest, ReadAllRefusesAFileOverItsCapBeforeReadingIt) {
    const fs::path huge = dir_ / "huge";
    Put(huge, "");
    fs::resize_file(huge, std::uintmax_t{1} << 40);  // sparse: a terabyte that costs nothing on disk
    // The limit is 16 MiB. The size reported by fstat is compared with it before the buffer is
    // allocated, so the terabyte is never requested.
    const Result<std::string> refused = Files::ReadAll(huge, Files::kRecordLimit);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, Error::Kind::Io) << refused.error().message;
    EXPECT_NE(refused.error().message.find("allowed"), std::string::npos) << refused.error().message;

    const fs::path file = dir_ / "ten";
    Put(file, "0123456789");
    // The cap is inclusive: 10 bytes pass a limit of 10 and are refused at 9.
    EXPECT_EQ(Files::ReadAll(file, 10).value_or("<refused>"), "0123456789");
    EXPECT_FALSE(Files::ReadAll(file, 9).ok());
}

TEST_F(FilesTest, DeleteAndExists) {
    const fs::path file = dir_ / "f";
    ASSERT_EQ(Message(Files::WriteAll(file, "x")), "");
    EXPECT_TRUE(Files::Exists(file));
    EXPECT_EQ(Message(Files::Delete(file)), "");
    EXPECT_FALSE(Files::Exists(file));
    const MaybeError again = Files::Delete(file);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->kind, Error::Kind::NotFound);

    fs::create_directory(dir_ / "folder");
    EXPECT_FALSE(Files::Exists(dir_ / "folder"));  // only files count
    // unlink does not remove folders, and its errno is not one of the two that mean NotFound.
    const MaybeError folder = Files::Delete(dir_ / "folder");
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->kind, Error::Kind::Io);
}

TEST_F(FilesTest, MoveAsideReplacesAnOlderCopy) {
    Put(dir_ / "prefs.json", "new damage");
    Put(dir_ / "prefs.json.corrupt", "old damage");
    ASSERT_EQ(Message(Files::MoveAside(dir_ / "prefs.json", dir_ / "prefs.json.corrupt")), "");
    EXPECT_EQ(Read(dir_ / "prefs.json.corrupt"), "new damage");
    EXPECT_FALSE(Files::Exists(dir_ / "prefs.json"));
    const MaybeError missing = Files::MoveAside(dir_ / "prefs.json", dir_ / "x");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->kind, Error::Kind::NotFound);
}

// Kept copies are ordered by their time, then by clash number (so "-10" follows "-9"); the copy just kept
// stays even when a clock set back makes its name the oldest.
TEST_F(FilesTest, KeepCorruptRemovesTheOldestCopiesButNeverTheNewOne) {
    // The last two names must survive and not count towards the limit: "notes" is no time stamp,
    // and the other belongs to a file named "g".
    for (const char* name : {"f.corrupt-20250101T000000", "f.corrupt-20260101T000000",
                             "f.corrupt-20260101T000000-2", "f.corrupt-20260101T000000-9",
                             "f.corrupt-20260101T000000-10", "f.corrupt-notes", "g.corrupt-20200101T000000"})
        Put(dir_ / name, name);
    Put(dir_ / "f", "damage");

    // Keeping 3 means the new copy plus the 2 newest others. Those others sort as 2025, 2026, -2,
    // -9, -10, so the first three are removed and -9 and -10 stay.
    const Result<fs::path> kept = Files::KeepCorrupt(dir_ / "f", DateTime::FromCivil(2024, 2, 3, 4, 5, 6), 3);
    ASSERT_TRUE(kept) << kept.error().message;
    EXPECT_EQ(kept.value(), dir_ / "f.corrupt-20240203T040506");
    EXPECT_EQ(Read(kept.value()), "damage");
    // Names sorts as plain text, which puts "-10" before "-9", unlike the order used for removal.
    EXPECT_EQ(Names(dir_),
              (std::vector<std::string>{"f.corrupt-20240203T040506", "f.corrupt-20260101T000000-10",
                                        "f.corrupt-20260101T000000-9", "f.corrupt-notes",
                                        "g.corrupt-20200101T000000"}));

    // A name already taken, by a file or a folder, is never replaced.
    Put(dir_ / "f", "more damage");
    // The plain name is held by the earlier copy and "-2" by this folder, so the next free name is
    // "-3". With a limit of 5, the four other copies, this folder among them, all fit and nothing
    // is removed.
    fs::create_directory(dir_ / "f.corrupt-20240203T040506-2");
    const Result<fs::path> again =
        Files::KeepCorrupt(dir_ / "f", DateTime::FromCivil(2024, 2, 3, 4, 5, 6), 5);
    ASSERT_TRUE(again) << again.error().message;
    EXPECT_EQ(again.value(), dir_ / "f.corrupt-20240203T040506-3");
    EXPECT_EQ(Read(dir_ / "f.corrupt-20240203T040506"), "damage");
    EXPECT_EQ(Read(again.value()), "more damage");
}

TEST_F(FilesTest, AnInjectedReadFaultIsAnIoErrorOfThatPathOnly) {
    Put(dir_ / "a", "a");
    Put(dir_ / "b", "b");
    // The hook is asked before the file is opened, so "a" fails although it is readable.
    Files::SetReadFaultInjector([&](const fs::path& p) { return p == dir_ / "a"; });
    const Result<std::string> a = Files::ReadAll(dir_ / "a");
    Files::SetReadFaultInjector(nullptr);
    ASSERT_FALSE(a);
    EXPECT_EQ(a.error().kind, Error::Kind::Io);
    EXPECT_EQ(Read(dir_ / "b"), "b");
    EXPECT_EQ(Read(dir_ / "a"), "a");
}

class WriteStepTest : public FilesTest, public ::testing::WithParamInterface<Step> {};

// Test names may hold only letters, digits and underscores, which the step names satisfy.
std::string StepTestName(const ::testing::TestParamInfo<Step>& info) {
    return std::string(Files::StepName(info.param));
}

INSTANTIATE_TEST_SUITE_P(EveryStep, WriteStepTest, ::testing::ValuesIn(kAllSteps), StepTestName);

TEST_P(WriteStepTest, AFailedStepKeepsTheOldFileAndLeavesNoTemp) {
    const fs::path file = dir_ / "save.dat";
    ASSERT_EQ(Message(Files::WriteAll(file, "old bytes")), "");
    std::vector<Step> seen;
    // The hook runs before each step, and returning true makes that step report EIO without being
    // carried out. For SyncTemp, seen ends up as OpenTemp, WriteTemp, SyncTemp.
    Files::SetFaultInjector([&](Step s) {
        seen.push_back(s);
        return s == GetParam();
    });

    const MaybeError error = Files::WriteAll(file, "new bytes, longer");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, Error::Kind::Io);
    EXPECT_EQ(seen.back(), GetParam());  // the write stopped at that step
    // Once the rename is done the new bytes are in place; the error says they may not be durable.
    const bool renamed = GetParam() == Step::SyncFolder;
    EXPECT_EQ(Read(file), renamed ? "new bytes, longer" : "old bytes") << error->message;
    // Holds for every step: at OpenTemp no temp file was made yet, in the middle steps it is
    // unlinked, and after the rename it has become the target.
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"save.dat"});

    Files::SetFaultInjector(nullptr);
    ASSERT_EQ(Message(Files::WriteAll(file, "later")), "");
    EXPECT_EQ(Read(file), "later");
}

TEST_P(WriteStepTest, ACrashLeavesOldOrNewBytesAndTheNextWriteCleansUp) {
    const fs::path file = dir_ / "save.dat";
    // Starts with the other file's name on purpose: the temp prefixes ".save.dat.tmp-" and
    // ".save.dat.bak.tmp-" must not match each other.
    const fs::path other = dir_ / "save.dat.bak";
    ASSERT_EQ(Message(Files::WriteAll(file, "old bytes")), "");
    Files::SetCrashInjector([&](Step s) { return s == GetParam(); });

    const MaybeError error = Files::WriteAll(file, "new bytes, longer");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, Error::Kind::Io);
    EXPECT_NE(error->message.find("simulated crash"), std::string::npos) << error->message;
    Files::SetCrashInjector(nullptr);

    // Whatever the crash left, the target reads as one whole version, never a mix.
    const bool renamed = GetParam() == Step::SyncFolder;
    EXPECT_EQ(Read(file), renamed ? "new bytes, longer" : "old bytes");
    // The crash comes before the step's own work. At OpenTemp there is no temp file yet, and at
    // SyncFolder it has already been renamed, so only the four steps between leave one.
    const bool tempLeft = GetParam() != Step::OpenTemp && !renamed;
    EXPECT_EQ(Names(dir_).size(), tempLeft ? 2u : 1u);

    // Writing another file keeps this file's leftover; the next write of this file removes it.
    ASSERT_EQ(Message(Files::WriteAll(other, "b")), "");
    EXPECT_EQ(Names(dir_).size(), tempLeft ? 3u : 2u);
    ASSERT_EQ(Message(Files::WriteAll(file, "after")), "");
    EXPECT_EQ(Read(file), "after");
    EXPECT_EQ(Names(dir_), (std::vector<std::string>{"save.dat", "save.dat.bak"}));
}

// EASEL_STORAGE_CRASH kills the whole process (a real SIGKILL, in a child) at the step of the write it
// names; what it leaves reads as the old bytes or the new ones.
TEST_P(WriteStepTest, TheCrashSettingKillsTheProcessAtItsStep) {
    // The crash setting is parsed once per process and then kept. A plain fork would inherit the
    // parent's already parsed, empty setting, whereas this style starts the program afresh.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child runs this test again from its start: it takes the parent's folder and writes only inside
    // EXPECT_EXIT, so the setting is read at its first write.
    constexpr const char* kFolderVariable = "EASEL_FILES_TEST_CRASH_FOLDER";
    const char* inherited = std::getenv(kFolderVariable);
    // dir_ has a random name, so the child's differs from the parent's. The variable passes on the
    // folder that the parent checks afterwards.
    const fs::path folder = inherited ? fs::path(inherited) : dir_;
    const fs::path file = folder / "save.dat";
    if (inherited) {
        fs::remove_all(dir_);  // the child's own folder, which its TearDown will not remove
    } else {
        ASSERT_EQ(Message(Files::WriteAll(file, "old bytes")), "");
        ::setenv(kFolderVariable, folder.c_str(), 1);
    }
    // Writes are counted by file name, whatever the folder. other/save.dat is the first,
    // save.dat.bak is not counted, and the write of the target is the second, which is the one
    // killed.
    const std::string setting = fmt::format("save.dat:{}:2", Files::StepName(GetParam()));
    // Reaching exit(0) means the kill did not happen, and the signal check then fails the test.
    EXPECT_EXIT(
        {
            ::setenv("EASEL_STORAGE_CRASH", setting.c_str(), 1);
            Files::WriteAll(folder / "other" / "save.dat", "another folder's file of that name counts");
            Files::WriteAll(folder / "save.dat.bak", "another name does not count");
            Files::WriteAll(file, "new bytes, longer");
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    ::unsetenv(kFolderVariable);
    // Only the parent gets here, since the child ends inside EXPECT_EXIT.
    const bool renamed = GetParam() == Step::SyncFolder;
    EXPECT_EQ(Read(file), renamed ? "new bytes, longer" : "old bytes");
    EXPECT_EQ(Read(folder / "save.dat.bak"), "another name does not count");
}

TEST_F(FilesTest, ACrashedWriteLeavesAPartialTempThatIsNeverRead) {
    const fs::path file = dir_ / "save.dat";
    ASSERT_EQ(Message(Files::WriteAll(file, "old")), "");
    Files::SetCrashInjector([](Step s) { return s == Step::WriteTemp; });
    // The crash at WriteTemp writes the first 10 / 2 = 5 bytes and skips the cleanup, so "01234"
    // stays in the temp file.
    ASSERT_TRUE(Files::WriteAll(file, "0123456789"));
    Files::SetCrashInjector(nullptr);

    const std::vector<std::string> names = Names(dir_);
    ASSERT_EQ(names.size(), 2u);
    const std::string temp = names[0];  // the dot sorts first
    EXPECT_TRUE(temp.starts_with(".save.dat.tmp-")) << temp;
    EXPECT_EQ(Read(dir_ / temp), "01234");
    EXPECT_EQ(Read(file), "old");
    // Delete clears matching temp files before it unlinks the target.
    ASSERT_EQ(Message(Files::Delete(file)), "");  // deleting the file also drops its leftover
    EXPECT_TRUE(Names(dir_).empty());
}

}  // namespace
}  // namespace easel
