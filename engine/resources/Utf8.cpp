/*
 * Walks text one UTF-8 sequence at a time: SequenceLength judges the bytes at an index, and
 * IsValid and Repair advance by its result, so both agree on what is well formed.
 */
#include "engine/resources/Utf8.h"

namespace easel::utf8 {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

std::size_t SequenceLength(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    char32_t min = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, min = 0x10000;
    } else {
        return 0;
    }
    // Must come before the loop, which reads up to text[i + length - 1].
    if (text.size() - i < length) return 0;
    for (std::size_t k = 1; k < length; ++k)
        if (!IsContinuation(static_cast<unsigned char>(text[i + k]))) return 0;
    const char32_t cp = Decode(text, i, length);
    // C0 80 decodes to 0, below the two-byte minimum of 0x80, so that overlong form is refused.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

char32_t Decode(std::string_view text, std::size_t i, std::size_t length) {
    // Indexed by length, which starts at 1. E2 82 AC builds up as 0x2, 0x82, then 0x20AC.
    static constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t cp = static_cast<unsigned char>(text[i]) & kLeadMask[length];
    for (std::size_t k = 1; k < length; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    return cp;
}

bool IsValid(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = SequenceLength(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string Repair(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = SequenceLength(text, i);
        if (length == 0) {
            out += kReplacement;
            // Skips one byte only, so a valid sequence right after a bad byte survives; a
            // cut-short E2 82 gives two replacements.
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

}  // namespace easel::utf8
