/*
 * Pins the save codec's byte format with fixed vectors, then checks its behaviour on damage,
 * foreign keys, missing keys and broken UTF-8. Most tests call Encrypt and Decrypt in memory; the
 * fixture near the end goes through Save and Load in a temporary folder. The fixed vectors guard
 * files already written: a change that alters both directions alike would still pass a round trip,
 * but not the comparison with the expected bytes.
 */
#include "game/core/WeakEncrypter.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"

namespace Varnek {
namespace {

namespace fs = std::filesystem;
using easel::LogCapture;
using easel::LogLevel;

// Takes two digits at a time, so "2c19" becomes the bytes 0x2C and 0x19; a lone last digit would
// be ignored.
std::string FromHex(std::string_view hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// Expected bytes worked out by hand from the format note (hash 0x811C9DC5, × 0x01000193 + b).
struct Vector {
    const char* name;
    // A std::string rather than a C string, because the ShortKey text consists of zero bytes and
    // its length must survive.
    std::string text;
    std::string key;
    const char* fileHex;
};

class EncryptVectors : public ::testing::TestWithParam<Vector> {};

// Checks the directions separately, so a failure shows whether writing or reading departed from
// the format.
TEST_P(EncryptVectors, EncryptGivesTheNoteBytesAndDecryptGivesTheTextBack) {
    const Vector& v = GetParam();
    const std::string file = WeakEncrypter::Encrypt(v.text, v.key);
    EXPECT_EQ(file, FromHex(v.fileHex));
    EXPECT_EQ(WeakEncrypter::Decrypt(file, v.key), v.text);
}

// In Braces, '{' (0x7B) XOR 'W' (0x57) is 0x2C and '}' (0x7D) XOR 'd' (0x64) is 0x19, which are
// the two bytes after the hash. The last argument names each test after its vector; GoogleTest
// needs those names unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Format, EncryptVectors,
                         ::testing::Values(
                             // The hash of nothing is the initial value, most significant byte first.
                             Vector{"EmptyText", "", "Wd7pLmQe2bHv", "811c9dc5"},
                             Vector{"Braces", "{}", "Wd7pLmQe2bHv", "3d76dd2a2c19"},
                             // 14 bytes: offsets 16 and 17 use key bytes 0 and 1 again.
                             Vector{"PastTheKey", "abcdefghijklmn", "Wd7pLmQe2bHv",
                                    "e65fad9e36065414290b360d5b08231a3a0a"},
                             // Zero bytes show the key stream itself.
                             Vector{"ShortKey", std::string(5, '\0'), "ab", "501654a66162616261"},
                             Vector{"MultiByteUtf8", "\xc3\xa9", "k", "b977a107a8c2"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WeakEncrypterTest, UpdateHashMultipliesAndAddsModulo2To32) {
    struct Step {
        std::uint32_t prev;
        std::uint8_t byte;
        std::uint32_t next;
    };
    // The last row shows the wrap: 0xFFFFFFFF acts as -1, so the product is 0xFEFFFE6D, and adding
    // 0xFF gives 0xFEFFFF6C.
    constexpr Step kSteps[] = {{0u, 0, 0u},
                               {1u, 1, 0x01000194u},
                               {0x811C9DC5u, 0x41, 0x050C5D60u},
                               {0xFFFFFFFFu, 0xFF, 0xFEFFFF6Cu}};
    for (const Step& s : kSteps) EXPECT_EQ(WeakEncrypter::UpdateHash(s.prev, s.byte), s.next) << s.prev;
}

TEST(WeakEncrypterTest, KeyStreamRepeatsFromKeyByteZero) {
    const std::string text = "The quick brown fox jumps over the lazy dog, twice over.";
    // The text is longer than each of these keys, so the stream wraps for all of them, and the
    // one-byte key wraps at every step. XOR of a stored byte with its text byte gives the key byte
    // back.
    for (const std::string key : {"Wd7pLmQe2bHv", "x", "abcde"}) {
        const std::string file = WeakEncrypter::Encrypt(text, key);
        ASSERT_EQ(file.size(), text.size() + 4);
        for (std::size_t i = 0; i < text.size(); ++i)
            ASSERT_EQ(static_cast<char>(file[4 + i] ^ text[i]), key[i % key.size()]) << key << " at " << i;
    }
}

// 200 bytes of file: every single changed byte (all 255 other values, the hash bytes included) and every
// shorter prefix must fail the integrity check.
TEST(WeakEncrypterTest, EverySingleChangedByteOfA200ByteFileIsRejected) {
    // The fixed seed gives the same text on each run, so a reported offset can be reproduced.
    std::mt19937 random(7);
    std::string text(196, ' ');
    // Stays within '!' to 'z', plain ASCII, so Decrypt's UTF-8 repair has nothing to change. With
    // the hash, 196 characters make the 200 bytes.
    for (char& c : text) c = static_cast<char>('!' + random() % 90);
    const std::string file = WeakEncrypter::Encrypt(text, "Wd7pLmQe2bHv");
    ASSERT_EQ(file.size(), 200u);
    ASSERT_EQ(WeakEncrypter::Decrypt(file, "Wd7pLmQe2bHv"), text);

    std::string damaged = file;
    for (std::size_t at = 0; at < file.size(); ++at) {
        // Starts at 1 because XOR with 0 would leave the byte as it was. A single changed text
        // byte is sure to be caught: its difference is below 256 and gets multiplied only by odd
        // numbers, so it cannot vanish modulo 2^32.
        for (int delta = 1; delta < 256; ++delta) {
            damaged[at] = static_cast<char>(file[at] ^ delta);
            ASSERT_EQ(WeakEncrypter::Decrypt(damaged, "Wd7pLmQe2bHv"), std::nullopt)
                << "offset " << at << " xor " << delta;
        }
        // Puts the byte back, so that the next offset is again the only difference.
        damaged[at] = file[at];
    }
    // Lengths 0 to 3 fail the size test; from 4 on the hash has to differ. That is checked for
    // this text and isn't certain for any text, unlike the single-byte case.
    for (std::size_t length = 0; length < file.size(); ++length)
        ASSERT_EQ(WeakEncrypter::Decrypt(file.substr(0, length), "Wd7pLmQe2bHv"), std::nullopt) << length;
}

// The hash covers the stored bytes, so it cannot tell keys apart: another key yields other text, which the
// record's JSON reader then rejects.
TEST(WeakEncrypterTest, AnotherKeyGivesOtherText) {
    // The keys differ only in their twelfth byte, 'v' against 'V', which meets the text at offset
    // 11. Decrypting therefore turns that one 'l' into 'L', while the hash, taken over the
    // unchanged stored bytes, still matches.
    const std::string text = "{\"_lastLevelIndex\":3}";
    const std::string file = WeakEncrypter::Encrypt(text, "Wd7pLmQe2bHv");
    const auto other = WeakEncrypter::Decrypt(file, "Wd7pLmQe2bHV");
    ASSERT_TRUE(other.has_value());
    EXPECT_NE(*other, text);
}

// An absent key and an empty one must behave alike. The log capture is created inside the loop so
// that each pass expects just its own warning.
TEST(WeakEncrypterTest, NoKeyStoresPlainTextWithAWarning) {
    for (const WeakEncrypter::Key key : {WeakEncrypter::Key(), WeakEncrypter::Key("")}) {
        LogCapture log;
        EXPECT_EQ(WeakEncrypter::Encrypt("{\"a\":1}", key), "{\"a\":1}");
        EXPECT_EQ(log.Texts(LogLevel::Warning),
                  std::vector<std::string>{"WeakEncrypter.Encrypt() : no key. return plain text."});
        // All bytes come back, the first four included; fewer than four are no file.
        EXPECT_EQ(WeakEncrypter::Decrypt("{\"a\":1}", key), "{\"a\":1}");
        EXPECT_EQ(WeakEncrypter::Decrypt("abcd", key), "abcd");
        EXPECT_EQ(WeakEncrypter::Decrypt("abc", key), std::nullopt);
    }
}

// 0xFF can't occur in UTF-8, and 0xC3 at the end lacks its second byte; each becomes the three
// bytes of U+FFFD. The hash passes, since it covers the stored bytes whether or not they decode to
// valid text.
TEST(WeakEncrypterTest, DecryptReplacesInvalidUtf8) {
    // Octal escapes, so that the letters after them are not read as more hex digits.
    const std::string file = WeakEncrypter::Encrypt("a\377b\303", "k3y");
    EXPECT_EQ(WeakEncrypter::Decrypt(file, "k3y"), "a\357\277\275b\357\277\275");
}

// Gives each test a folder of its own, removed with its contents afterwards.
class WeakEncrypterFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("pellimor-weak-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(WeakEncrypterFileTest, SaveThenLoadGivesTheText) {
    // SetUp doesn't create "sub", so saving must also make the missing parent folder.
    const fs::path path = dir_ / "sub" / "file.bin";
    EXPECT_EQ(WeakEncrypter::Save(std::string_view("{\"x\":\"日本\"}"), "key", path), std::nullopt);
    const auto text = WeakEncrypter::Load("key", path);
    ASSERT_TRUE(text.ok()) << text.error().message;
    EXPECT_EQ(text.value(), "{\"x\":\"日本\"}");
}

TEST_F(WeakEncrypterFileTest, LoadReportsAMissingOrDamagedFile) {
    const fs::path path = dir_ / "file.bin";
    const auto missing = WeakEncrypter::Load("key", path);
    ASSERT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error().notFound());

    // Three bytes are too short to hold the hash. The stream is a temporary, so the file is
    // flushed and closed at the end of this statement, before Load reads it.
    std::ofstream(path, std::ios::binary) << "\x01\x02\x03";
    const auto damaged = WeakEncrypter::Load("key", path);
    ASSERT_FALSE(damaged.ok());
    EXPECT_EQ(damaged.error().kind, easel::Error::Kind::Invalid);
    EXPECT_EQ(damaged.error().message, "hash value not match.");
}

}  // namespace
}  // namespace Varnek
