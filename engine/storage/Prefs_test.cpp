/*
 * Checks the prefs store through its public calls, both on real files in a temporary folder and
 * purely in memory. The store is one static object shared by the whole process, so the fixture
 * resets it around each test and points the data folder at a fresh directory. Tests typically set
 * values, save, then close or reopen, so that what they read back has passed through the JSON text
 * and not just through memory. Damaged, unreadable and unwritable files are produced by writing
 * bad bytes or by fault injectors in the file layer, and a log capture counts the lines this
 * causes.
 */
#include "engine/storage/Prefs.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"

namespace easel {
namespace {

namespace fs = std::filesystem;

// The error's message, or "" on success: what a failed check should show.
std::string Message(const MaybeError& error) {
    return error ? error->message : std::string();
}

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random suffix keeps test processes running at the same time out of each other's
        // folder.
        dir_ = fs::temp_directory_path() / ("easel-prefs-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
        DataFolder::SetRoot(dir_);
        // Drops whatever an earlier test left in the static store. Opening is lazy, so the default
        // path is only worked out at the first use, after the root above is set.
        Prefs::Close();
    }
    void TearDown() override {
        // Cleared here as well as in some tests, because a failed ASSERT returns early and
        // AFailedSaveLogsAnErrorAndKeepsTheOldFile leaves its injector set.
        Files::SetFaultInjector(nullptr);
        Files::SetReadFaultInjector(nullptr);
        Prefs::Close();
        DataFolder::SetRoot({});
        fs::remove_all(dir_);
    }

    fs::path File() const { return dir_ / "prefs.json"; }
    static void Put(const fs::path& path, const std::string& bytes) {
        // Binary mode keeps the bytes exact on platforms that translate newlines. The temporary
        // stream closes at the end of the statement, so the content is on file before the next
        // Open reads it.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Get(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // Comparing bits tells -0.f from 0.f, which == treats as equal.
    static bool SameBits(float a, float b) {
        return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
    }

    fs::path dir_;
};

TEST_F(PrefsTest, ValuesSurviveARestart) {
    Prefs::SetInt("level", 42);
    // Parsed as a signed number, whereas 42 comes back from the parser as unsigned, so the two
    // ints take different branches of StoredValue.
    Prefs::SetInt("min", std::numeric_limits<int32_t>::min());
    Prefs::SetFloat("volume", 0.1f);
    Prefs::SetString("name", "日本語 \"quoted\"\nline");
    ASSERT_EQ(Message(Prefs::Save()), "");

    Prefs::Close();  // the next use opens the data folder's prefs.json again
    EXPECT_EQ(Prefs::GetInt("level"), 42);
    EXPECT_EQ(Prefs::GetInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_TRUE(SameBits(Prefs::GetFloat("volume"), 0.1f));
    EXPECT_EQ(Prefs::GetString("name"), "日本語 \"quoted\"\nline");
    EXPECT_FALSE(Prefs::HasKey("other"));
}

TEST_F(PrefsTest, FileIsOneObjectInFirstSetOrder) {
    Prefs::Open(File());
    Prefs::SetInt("b", 1);
    Prefs::SetFloat("a", 0.1f);
    Prefs::SetString("c", "x");
    Prefs::SetInt("b", 2);  // an update keeps its place
    // Must be written as 3.0: a bare 3 would load as an int, and GetFloat would then return its
    // default.
    Prefs::SetFloat("whole", 3.f);
    Prefs::SetInt("gone", 5);
    Prefs::DeleteKey("gone");
    ASSERT_EQ(Message(Prefs::Save()), "");
    EXPECT_EQ(Get(File()), "{\"b\":2,\"a\":0.1,\"c\":\"x\",\"whole\":3.0}\n");
    EXPECT_EQ(Prefs::ToText(), Get(File()));

    Prefs::DeleteAll();
    ASSERT_EQ(Message(Prefs::Save()), "");
    EXPECT_EQ(Get(File()), "{}\n");
}

TEST_F(PrefsTest, FloatsComeBackBitForBit) {
    Prefs::OpenInMemory();
    // Chosen for the edges: the sign of zero, the smallest normal and denormal values, and the two
    // extremes. The shortest text of the maximum, 3.4028235e+38, is slightly above it as a double,
    // so loading relies on the clamp in StoredValue.
    std::vector<float> floats = {0.1f,
                                 1.f / 3.f,
                                 -0.f,
                                 16777216.f,
                                 1e10f,
                                 123456.789f,
                                 std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::denorm_min(),
                                 std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::lowest()};
    // A fixed seed gives the same floats on each run. Random bit patterns spread over all
    // exponents; about 1 in 256 is a NaN or an infinity and is skipped, since SetFloat would
    // refuse it.
    std::mt19937 random(7);
    while (floats.size() < 10000) {
        const float f = std::bit_cast<float>(static_cast<uint32_t>(random()));
        if (std::isfinite(f)) floats.push_back(f);
    }
    // In batches: lookups in the ordered store are linear, fine for prefs but slow for thousands of keys.
    constexpr std::size_t kBatch = 100;
    for (std::size_t start = 0; start < floats.size(); start += kBatch) {
        Prefs::DeleteAll();
        const std::size_t end = std::min(start + kBatch, floats.size());
        for (std::size_t i = start; i < end; ++i) Prefs::SetFloat(std::to_string(i), floats[i]);
        // Reloads the store from its own text, so the checks below read parsed values rather than
        // those just set.
        ASSERT_EQ(Message(Prefs::LoadFromText(Prefs::ToText())), "");
        for (std::size_t i = start; i < end; ++i)
            ASSERT_TRUE(SameBits(Prefs::GetFloat(std::to_string(i)), floats[i])) << floats[i];
    }
}

TEST_F(PrefsTest, AGetterOfAnotherTypeReturnsItsDefault) {
    Prefs::OpenInMemory();
    // As loaded from a file, where 1 and 1.0 differ.
    ASSERT_EQ(Message(Prefs::LoadFromText(R"({"int":1,"float":1.0,"text":"1"})")), "");
    EXPECT_EQ(Prefs::GetInt("int", -1), 1);
    // The default differs from the stored 1, so a silent conversion from int to float would show
    // up here.
    EXPECT_EQ(Prefs::GetFloat("int", -1.f), -1.f);
    EXPECT_EQ(Prefs::GetString("int", "d"), "d");
    EXPECT_EQ(Prefs::GetInt("float", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("float", -1.f), 1.f);
    EXPECT_EQ(Prefs::GetString("float", "d"), "d");
    EXPECT_EQ(Prefs::GetInt("text", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("text", -1.f), -1.f);
    EXPECT_EQ(Prefs::GetString("text", "d"), "1");
    EXPECT_EQ(Prefs::GetInt("missing"), 0);
    EXPECT_EQ(Prefs::GetFloat("missing"), 0.f);
    EXPECT_EQ(Prefs::GetString("missing"), "");

    // Setting another type replaces the key.
    Prefs::SetString("int", "now text");
    EXPECT_EQ(Prefs::GetInt("int", -1), -1);
    EXPECT_EQ(Prefs::GetString("int"), "now text");
    // The key keeps its first place although its type changed.
    EXPECT_EQ(Prefs::ToText(), R"({"int":"now text","float":1.0,"text":"1"})"
                               "\n");
}

TEST_F(PrefsTest, HasKeyDeleteKeyDeleteAll) {
    Prefs::OpenInMemory();
    Prefs::SetInt("a", 1);
    Prefs::SetString("b", "");
    EXPECT_TRUE(Prefs::HasKey("a"));
    EXPECT_TRUE(Prefs::HasKey("b"));  // an empty string is still a value
    Prefs::DeleteKey("a");
    Prefs::DeleteKey("never set");
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetInt("a", 9), 9);
    EXPECT_TRUE(Prefs::HasKey("b"));
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("b"));
}

TEST_F(PrefsTest, AMissingFileIsAnEmptyStoreWithoutComplaint) {
    LogCapture log;
    Prefs::Open(File());
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PrefsTest, ADamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    // The first five fail as JSON or are not an object; the others hold a value the store rejects
    // or cannot parse. 2147483648 and -2147483649 are one past the int32 range, 1e39 fits a double
    // but not a float, and 1e400 overflows even a double.
    const char* damaged[] = {
        "",
        "not json",
        "{\"a\":1",
        "[1,2]",
        "\"text\"",
        R"({"a":1,"b":[1]})",
        R"({"a":{"b":1}})",
        R"({"a":null})",
        R"({"a":true})",
        R"({"a":2147483648})",
        R"({"a":-2147483649})",
        R"({"a":1e39})",
        R"({"a":1e400})",
        "{\"a\":\"\xff\"}",
    };
    for (const char* bytes : damaged) {
        SCOPED_TRACE(bytes);
        // Removes the copy kept in the previous round, so that exactly one is expected below.
        for (const fs::path& copy : Files::CorruptCopies(File())) fs::remove(copy);
        Put(File(), bytes);
        LogCapture log;
        Prefs::Open(File());

        EXPECT_EQ(log.Count(LogLevel::Error, File().string()), 1);
        EXPECT_EQ(log.lines().size(), 1u);
        // Also covers the case where a valid "a" comes before a bad "b": nothing is loaded in
        // part.
        EXPECT_FALSE(Prefs::HasKey("a"));
        EXPECT_FALSE(fs::exists(File()));
        const std::vector<fs::path> kept = Files::CorruptCopies(File());
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_TRUE(kept[0].filename().string().starts_with("prefs.json.corrupt-")) << kept[0];
        EXPECT_EQ(Get(kept[0]), bytes);

        // Once the damaged file has been moved away, saving to the same path is allowed again.
        Prefs::SetInt("fresh", 1);
        ASSERT_EQ(Message(Prefs::Save()), "");
        EXPECT_EQ(Get(File()), "{\"fresh\":1}\n");
    }
}

TEST_F(PrefsTest, ADamagedFileThatCannotBeMovedAsideIsNeverOverwritten) {
    Put(File(), "damaged");
    Files::SetFaultInjector([](Files::WriteStep step) { return step == Files::WriteStep::Rename; });
    LogCapture log;
    Prefs::Open(File());
    // Lifted before Save, so the failure below comes from the refusal recorded by Open and not
    // from the injected fault.
    Files::SetFaultInjector(nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, File().string()), 1);

    Prefs::SetInt("a", 1);
    EXPECT_EQ(Prefs::GetInt("a"), 1);  // the session still works in memory
    const MaybeError error = Prefs::Save();
    ASSERT_TRUE(error);
    EXPECT_EQ(log.Count(LogLevel::Error, "cannot save"), 1);
    EXPECT_EQ(Get(File()), "damaged");
}

// A file that is there but cannot be read is no proof of damage: it is neither moved nor saved over, and
// the next start reads it again.
TEST_F(PrefsTest, AFileThatCannotBeReadIsLeftForTheNextStart) {
    Put(File(), R"({"a":1})");
    Files::SetReadFaultInjector([&](const fs::path& p) { return p == File(); });
    LogCapture log;
    Prefs::Open(File());
    Files::SetReadFaultInjector(nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, File().string()), 1);
    EXPECT_FALSE(Prefs::HasKey("a"));
    Prefs::SetInt("b", 2);
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(Get(File()), R"({"a":1})");
    EXPECT_TRUE(Files::CorruptCopies(File()).empty());

    // Open starts from a new Store, which drops the save refusal along with "b", and the untouched
    // file now loads.
    Prefs::Open(File());
    EXPECT_EQ(Prefs::GetInt("a"), 1);
}

TEST_F(PrefsTest, AFailedSaveLogsAnErrorAndKeepsTheOldFile) {
    Prefs::Open(File());
    Prefs::SetInt("a", 1);
    ASSERT_EQ(Message(Prefs::Save()), "");
    Prefs::SetInt("a", 2);
    // The fault hits before the new content replaces the target, so the old {"a":1} must survive.
    Files::SetFaultInjector([](Files::WriteStep step) { return step == Files::WriteStep::SyncTemp; });
    LogCapture log;
    const MaybeError error = Prefs::Save();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, Error::Kind::Io);
    EXPECT_EQ(log.Count(LogLevel::Error, File().string()), 1);
    EXPECT_EQ(Get(File()), "{\"a\":1}\n");
}

TEST_F(PrefsTest, InMemoryPrefsWriteNothing) {
    Prefs::OpenInMemory();
    Prefs::SetInt("a", 1);
    // With no file path Save returns success at once, without reaching the file layer.
    EXPECT_EQ(Message(Prefs::Save()), "");
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(PrefsTest, UnsavableValuesAreRefusedOrMended) {
    Prefs::Open(File());
    LogCapture log;
    // A valid value goes in first, to show that a refused set leaves it in place.
    Prefs::SetFloat("f", 1.5f);
    Prefs::SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    Prefs::SetFloat("f", std::numeric_limits<float>::infinity());
    EXPECT_EQ(log.Count(LogLevel::Error, "\"f\""), 2);
    EXPECT_EQ(Prefs::GetFloat("f"), 1.5f);

    // The literal is split because a hex escape takes as many hex digits as follow, and b is one.
    Prefs::SetString("text",
                     "a\xff"
                     "b");
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"text\""), 1);
    EXPECT_EQ(Prefs::GetString("text"),
              "a\uFFFD"
              "b");
    Prefs::SetInt("bad\xc3", 3);  // a key is mended the same way on every call
    EXPECT_EQ(Prefs::GetInt("bad\xc3"), 3);

    ASSERT_EQ(Message(Prefs::Save()), "");
    Prefs::Open(File());
    EXPECT_EQ(Prefs::GetString("text"),
              "a\uFFFD"
              "b");
    // The file holds the mended key; the lookup mends its argument too, so the raw bytes still
    // find it.
    EXPECT_EQ(Prefs::GetInt("bad\xc3"), 3);
}

TEST_F(PrefsTest, LoadFromTextNormalisesAndRejectsWithoutChangingTheStore) {
    Prefs::OpenInMemory();
    // 0.10000000149011612 is 0.1f written out as a double, so it shortens to 0.1; 1e2 stays a
    // float and is written as 100.0.
    ASSERT_EQ(Message(Prefs::LoadFromText(R"( {"a": 7, "b": 0.10000000149011612, "c": 1e2} )")), "");
    EXPECT_EQ(Prefs::ToText(), "{\"a\":7,\"b\":0.1,\"c\":100.0}\n");

    // "a" is accepted before "x" fails, but Parse collects into a separate object, so the held 7
    // is not replaced by 8.
    const MaybeError error = Prefs::LoadFromText(R"({"a": 8, "x": [1]})");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, Error::Kind::Invalid);
    EXPECT_NE(error->message.find("\"x\""), std::string::npos) << error->message;
    EXPECT_EQ(Prefs::GetInt("a"), 7);
}

}  // namespace
}  // namespace easel
