#pragma once
// UTF-8 checks for text that comes from files: resource paths must be valid UTF-8, and text resources have
// invalid sequences replaced before anyone reads them.
#include <cstddef>
#include <string>
#include <string_view>

namespace easel::utf8 {

// Length in bytes of the well-formed sequence starting at text[i] (1 to 4), or 0 when the bytes there are
// not valid UTF-8 (stray continuation byte, overlong form, surrogate, beyond U+10FFFF, cut short).
std::size_t SequenceLength(std::string_view text, std::size_t i);

// The code point of the well-formed sequence of `length` bytes at text[i].
char32_t Decode(std::string_view text, std::size_t i, std::size_t length);

bool IsValid(std::string_view text);

// The text with every invalid byte replaced by U+FFFD.
std::string Repair(std::string_view text);

}  // namespace easel::utf8
