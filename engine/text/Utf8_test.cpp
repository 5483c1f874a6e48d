/*
 * Tests the UTF-8 functions against each other as well as against fixed code points. One table of
 * byte strings drives decoding, validation, counting and repair, with the expected results of the
 * last three derived from the expected code points. Separate tests cover the sequence length at
 * single offsets and the writer at the edges of each encoded length.
 */
#include "engine/text/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace easel::text {
namespace {

using namespace std::string_literals;

struct DecodeCase {
    std::string_view name;
    std::string bytes;
    std::vector<char32_t> codePoints;  // each invalid byte as U+FFFD
};

TEST(Utf8Test, DecodesWellFormedTextAndReplacesEachInvalidByte) {
    // Short name for the table; each R stands for one input byte, so a rejected three-byte form
    // takes three of them.
    constexpr char32_t R = kReplacementCharacter;
    const std::vector<DecodeCase> cases = {
        {"ascii and NUL", "a\0b"s, {U'a', 0, U'b'}},
        {"two, three and four bytes", "\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80", {0xE9, 0x65E5, 0x1F600}},
        {"smallest and largest of each length",
         "\xC2\x80\xDF\xBF\xE0\xA0\x80\xF4\x8F\xBF\xBF",
         {0x80, 0x7FF, 0x800, 0x10FFFF}},
        {"stray continuation bytes", "\x80\xBF", {R, R}},
        {"bytes that never start a sequence", "\xC0\xC1\xF5\xFF", {R, R, R, R}},
        {"overlong slash", "\xC0\xAF", {R, R}},
        {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}},
        {"overlong four bytes", "\xF0\x80\x80\xAF", {R, R, R, R}},
        {"surrogates", "\xED\xA0\x80\xED\xBF\xBF", {R, R, R, R, R, R}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"cut short at the end", "b\xE6\x97", {U'b', R, R}},
        {"cut short by the next character", "\xE6\x97x", {R, R, U'x'}},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeUtf8(c.bytes), c.codePoints);
        // Reads any U+FFFD as a sign of invalid input, so a row holding a correctly encoded EF BF
        // BD would break this check.
        const bool valid = std::find(c.codePoints.begin(), c.codePoints.end(), R) == c.codePoints.end();
        EXPECT_EQ(IsValidUtf8(c.bytes), valid);
        EXPECT_EQ(CountUtf8Chars(c.bytes), c.codePoints.size());
        // Repair writes what decoding reads, and its result is valid and repairs to itself.
        std::string expected;
        // The expected repair comes from AppendUtf8, so this also ties the writer to the reader.
        for (const char32_t cp : c.codePoints) AppendUtf8(expected, cp);
        const std::string repaired = RepairUtf8(c.bytes);
        EXPECT_EQ(repaired, expected);
        EXPECT_TRUE(IsValidUtf8(repaired));
        EXPECT_EQ(RepairUtf8(repaired), repaired);
    }
}

TEST(Utf8Test, SequenceLengthIsZeroExactlyForInvalidBytes) {
    // Characters start at offsets 0, 1 and 4; offset 2 is a continuation byte and offset 3 the
    // invalid FF.
    const std::string text = "a\xC3\xA9\xFF\xF0\x9F\x98\x80";
    EXPECT_EQ(Utf8SequenceLength(text, 0), 1u);
    EXPECT_EQ(Utf8SequenceLength(text, 1), 2u);
    EXPECT_EQ(Utf8SequenceLength(text, 2), 0u);  // inside a sequence
    EXPECT_EQ(Utf8SequenceLength(text, 3), 0u);
    EXPECT_EQ(Utf8SequenceLength(text, 4), 4u);
    const Utf8Char bad = DecodeUtf8At(text, 3);
    EXPECT_FALSE(bad.valid);
    EXPECT_EQ(bad.codePoint, kReplacementCharacter);
    // The decoder reports 1 where Utf8SequenceLength reports 0, because loops advance by this
    // value.
    EXPECT_EQ(bad.length, 1u);
}

TEST(Utf8Test, AppendWritesEveryLengthAndReplacesWhatIsNoCharacter) {
    // These values lie on both sides of each change in length: 0x7F takes one byte and 0x80 two,
    // 0xFFFF three and 0x10000 four.
    for (const char32_t cp : {char32_t{0}, char32_t{0x7F}, char32_t{0x80}, char32_t{0x7FF}, char32_t{0x800},
                              char32_t{0xFFFF}, char32_t{0x10000}, char32_t{0x10FFFF}}) {
        std::string out;
        AppendUtf8(out, cp);
        EXPECT_EQ(DecodeUtf8(out), std::vector<char32_t>{cp}) << std::hex << static_cast<std::uint32_t>(cp);
    }
    // Both ends of the surrogate range and the first value past the last code point.
    for (const char32_t cp : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}}) {
        std::string out;
        AppendUtf8(out, cp);
        EXPECT_EQ(out, kReplacementUtf8) << std::hex << static_cast<std::uint32_t>(cp);
    }
}

}  // namespace
}  // namespace easel::text
