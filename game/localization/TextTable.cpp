/*
 * Turns a text table into map entries: Merge cuts the input with SplitLines, takes the lines two
 * at a time and unescapes only the second of each pair. The lines are views into the input, which
 * must outlive them; the map holds its own copies.
 */
#include "game/localization/TextTable.h"

namespace Varnek::Localization {

std::vector<std::string_view> TextTable::SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Runs even when nothing is left, so "" gives one empty line and "a\n" gives "a" and "".
    lines.push_back(text.substr(start));
    return lines;
}

std::string TextTable::Unescape(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += line[i];
        }
    }
    return out;
}

void TextTable::Merge(std::string_view text, Map& map) {
    const std::vector<std::string_view> lines = SplitLines(text);
    // With five lines, i takes 0 and 2; the fifth line has no partner and is skipped.
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2)
        map.insert_or_assign(std::string(lines[i]), Unescape(lines[i + 1]));
}

}  // namespace Varnek::Localization
