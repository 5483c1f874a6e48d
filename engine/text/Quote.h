#pragma once
// Quoting text for log lines and messages, and the test for control characters behind it.
//
// A quoted text is one printable line whatever it holds: it stands between two marks, a backslash is
// doubled, and each invalid UTF-8 byte and each control character is written as \xNN per byte (lower-case
// hex, so a C1 control U+0085 shows as \xc2\x85). Everything else, letters of any script included, is kept.
#include <string>
#include <string_view>

namespace easel::text {

// Which code points count as control characters.
enum class ControlSet {
    C0AndDel,    // U+0000–U+001F and U+007F
    C0DelAndC1,  // those and the C1 controls U+0080–U+009F
};

bool IsControl(char32_t codePoint, ControlSet set);

// Valid UTF-8 that holds no control character of `set`: text that can be logged and stored as it is.
bool IsPrintableUtf8(std::string_view text, ControlSet set);

struct QuoteOptions {
    char mark = '\'';                             // written before and after the text
    ControlSet escaped = ControlSet::C0DelAndC1;  // the controls written as \xNN
    bool escapeMark = false;                      // the mark inside the text written as \<mark>
};

// The text between marks, escaped as above.
std::string Quote(std::string_view text, const QuoteOptions& options = {});

}  // namespace easel::text
