// Text-table parsing on arbitrary bytes: never crashes, and what it stores keeps the format's promises.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/localization/TextTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Varnek::Localization::TextTable;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto lines = TextTable::SplitLines(text);
    TextTable::Map map;
    TextTable::Merge(text, map);

    std::size_t breaks = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++breaks;
    if (lines.size() != breaks + 1) __builtin_trap();
    if (map.size() > lines.size() / 2) __builtin_trap();
    for (const auto& [key, value] : map) {
        // Keys are whole lines; texts hold only the breaks made from escapes, and no escape survives.
        if (key.find_first_of("\r\n") != std::string::npos) __builtin_trap();
        if (value.find('\r') != std::string::npos) __builtin_trap();
        if (value.find("\\n") != std::string::npos) __builtin_trap();
    }
    return 0;
}
