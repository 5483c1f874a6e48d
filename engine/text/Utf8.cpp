/*
 * Reads, checks, repairs and writes UTF-8. DecodeUtf8At alone decides what is well formed; the
 * other readers call it and step by the length it returns, so they agree on where characters start
 * and on which bytes are invalid. That length is at least 1, which is what ends their loops.
 */
#include "engine/text/Utf8.h"

namespace easel::text {

// The lead byte gives the length and the top bits, and each continuation byte adds six more. E6 97
// A5 starts with 0x6, becomes 0x197 and ends as 0x65E5.
Utf8Char DecodeUtf8At(std::string_view text, std::size_t at) {
    // char may be signed, and 0xE6 would then be negative and pass the ASCII test below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return {lead, 1, true};
    std::size_t length = 0;
    char32_t code = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, smallest = 0x10000;
    } else {
        return {};
    }
    // Must come before the loop, which reads up to length - 1 bytes past at.
    if (text.size() - at < length) return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return {};
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // The bit patterns let overlong forms through to here: C0 AF decodes to 0x2F, which is below
    // the 0x80 a two-byte form must reach.
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
    return {code, length, true};
}

std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    const Utf8Char c = DecodeUtf8At(text, at);
    return c.valid ? c.length : 0;
}

std::vector<char32_t> DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char c = DecodeUtf8At(text, i);
        out.push_back(c.codePoint);
        i += c.length;
    }
    return out;
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char c = DecodeUtf8At(text, i);
        if (!c.valid) return false;
        i += c.length;
    }
    return true;
}

std::string RepairUtf8(std::string_view text) {
    std::string out;
    // Only a first guess: a replacement takes three bytes for one, so repaired text can outgrow
    // it.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char c = DecodeUtf8At(text, i);
        if (c.valid)
            out.append(text.substr(i, c.length));
        else
            out += kReplacementUtf8;
        i += c.length;
    }
    return out;
}

std::size_t CountUtf8Chars(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); i += DecodeUtf8At(text, i).length) ++n;
    return n;
}

void AppendUtf8(std::string& out, char32_t cp) {
    // Done before the length is chosen, so the replacement goes out through the three-byte branch.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementCharacter;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace easel::text
