#pragma once
// TextTable: the text-table format. The text is split into lines at "\r\n", "\n" or "\r" (tried in that
// order, so a CR LF pair is one break; empty lines count); lines pair up as key, text, key, text …; in a
// text every backslash followed by 'n' becomes a line break, and there are no other escapes. A later pair
// with the same key wins; a last key without a text line is ignored.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Varnek::Localization {

class TextTable {
public:
    // Key → text, looked up by string_view without a copy.
    using Map = std::map<std::string, std::string, std::less<>>;

    static std::vector<std::string_view> SplitLines(std::string_view text);
    // The text line with every backslash-n pair replaced by a line break.
    static std::string Unescape(std::string_view line);
    // Adds the table's pairs to `map` without clearing it first (earlier keys the table lacks stay).
    static void Merge(std::string_view text, Map& map);
};

}  // namespace Varnek::Localization
