/*
 * Quotes text for output on one line and tests text for control characters. Quote and
 * IsPrintableUtf8 both walk the text by the length DecodeUtf8At reports, which is 1 even for an
 * invalid byte, so the walk always moves on.
 */
#include "engine/text/Quote.h"

#include "engine/text/Utf8.h"

namespace easel::text {

bool IsControl(char32_t cp, ControlSet set) {
    if (cp < 0x20 || cp == 0x7F) return true;
    return set == ControlSet::C0DelAndC1 && cp >= 0x80 && cp <= 0x9F;
}

bool IsPrintableUtf8(std::string_view text, ControlSet set) {
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char c = DecodeUtf8At(text, i);
        if (!c.valid || IsControl(c.codePoint, set)) return false;
        i += c.length;
    }
    return true;
}

std::string Quote(std::string_view text, const QuoteOptions& options) {
    static constexpr std::string_view kHex = "0123456789abcdef";
    std::string out(1, options.mark);
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char c = DecodeUtf8At(text, i);
        if (!c.valid || IsControl(c.codePoint, options.escaped)) {
            // One escape per byte of the character: U+0085 has length 2 and gives \xc2\x85.
            for (std::size_t k = i; k < i + c.length; ++k) {
                const auto byte = static_cast<unsigned char>(text[k]);
                out += "\\x";
                out += kHex[byte >> 4];
                out += kHex[byte & 0xF];
            }
        } else if (text[i] == '\\' || (options.escapeMark && text[i] == options.mark)) {
            // Without escapeMark a mark inside the text falls through to the plain copy.
            out += '\\';
            out += text[i];
        } else {
            out.append(text.substr(i, c.length));
        }
        i += c.length;
    }
    out += options.mark;
    return out;
}

}  // namespace easel::text
