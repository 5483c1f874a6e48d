#pragma once
// UTF-8 decoding, checking and repair: the one reader of UTF-8 in the code base.
//
// A byte that does not start a well-formed sequence — a stray continuation byte, an overlong form, a
// surrogate (U+D800–U+DFFF), a value beyond U+10FFFF, a sequence cut short — is one invalid byte: decoding
// yields U+FFFD for it and goes on with the next byte, so "\xE6\x97" at the end is two replacements.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace easel::text {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;
inline constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

struct Utf8Char {
    char32_t codePoint = kReplacementCharacter;  // U+FFFD for an invalid byte
    std::size_t length = 1;                      // bytes taken: 1 to 4, 1 for an invalid byte
    bool valid = false;
};

// The character that starts at text[at] (at < text.size()).
Utf8Char DecodeUtf8At(std::string_view text, std::size_t at);

// Bytes of the well-formed sequence at text[at] (1 to 4), or 0 when the byte there is invalid.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

// The code points of the text, each invalid byte as U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view text);

bool IsValidUtf8(std::string_view text);

// The text with each invalid byte replaced by U+FFFD; valid text comes back unchanged.
std::string RepairUtf8(std::string_view text);

// Characters in the text, each invalid byte counting as one.
std::size_t CountUtf8Chars(std::string_view text);

// Appends `codePoint` as UTF-8; a surrogate or a value beyond U+10FFFF appends U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace easel::text
