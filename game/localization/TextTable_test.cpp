#include "game/localization/TextTable.h"

#include <gtest/gtest.h>

namespace Varnek::Localization {
namespace {

TextTable::Map Parse(std::string_view text) {
    TextTable::Map map;
    TextTable::Merge(text, map);
    return map;
}

TEST(TextTableTest, SplitsAtCrLfLfAndCrWithEmptyLinesKept) {
    struct Case {
        std::string_view text;
        std::vector<std::string_view> lines;
    };
    const Case cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a\r\nb", {"a", "b"}},      // CR LF is one break
        {"a\n\rb", {"a", "", "b"}},  // LF CR is two
        {"a\rb\nc\r\n", {"a", "b", "c", ""}},
        {"\n\n", {"", "", ""}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\r", {"a", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextTable::SplitLines(c.text), c.lines) << testing::PrintToString(c.text);
}

TEST(TextTableTest, PairsKeysWithTheLineAfterThem) {
    const auto map = Parse("k1\none\nk2\ntwo\nk3");  // the last key has no text: ignored
    EXPECT_EQ(map, (TextTable::Map{{"k1", "one"}, {"k2", "two"}}));

    // An extra line shifts the pairing: texts become keys and keys texts.
    EXPECT_EQ(Parse("\nk1\none\nk2"), (TextTable::Map{{"", "k1"}, {"one", "k2"}}));
    // An empty text line is a text.
    EXPECT_EQ(Parse("k1\n\nk2\ntwo"), (TextTable::Map{{"k1", ""}, {"k2", "two"}}));
}

TEST(TextTableTest, TrailingLineBreakAddsAnUnpairedEmptyLine) {
    const std::string_view text = "k1\none\nk2\ntwo\n";
    EXPECT_EQ(TextTable::SplitLines(text).size(), 5u);
    EXPECT_EQ(Parse(text), (TextTable::Map{{"k1", "one"}, {"k2", "two"}}));
}

TEST(TextTableTest, CrLfAndLfFilesGiveTheSameTable) {
    const auto lf = Parse("game_undo\nUndo\nreview_request\nPlease\\nrate us\n");
    const auto crlf = Parse("game_undo\r\nUndo\r\nreview_request\r\nPlease\\nrate us\r\n");
    const auto cr = Parse("game_undo\rUndo\rreview_request\rPlease\\nrate us\r");
    EXPECT_EQ(lf, crlf);
    EXPECT_EQ(lf, cr);
    EXPECT_EQ(lf.at("review_request"), "Please\nrate us");
}

TEST(TextTableTest, BackslashNIsTheOnlyEscape) {
    struct Case {
        std::string_view line, text;
    };
    const Case cases[] = {
        {"A\\nB", "A\nB"},
        {"\\n\\n", "\n\n"},
        {"A\\tB\\\\C", "A\\tB\\\\C"},  // no other escapes: kept as written
        {"\\\\n", "\\\n"},             // the second backslash and the n make the break
        {"\\N", "\\N"},
        {"end\\", "end\\"},
        {"\\nn", "\nn"},
    };
    for (const Case& c : cases) EXPECT_EQ(TextTable::Unescape(c.line), c.text) << c.line;
    // Keys are taken as written.
    EXPECT_EQ(Parse("a\\nb\ntext").count("a\\nb"), 1u);
}

TEST(TextTableTest, LaterPairsWinAndEarlierKeysStay) {
    TextTable::Map map{{"kept", "from before"}, {"k", "old"}};
    TextTable::Merge("k\nfirst\nk\nsecond\nnew\nadded", map);
    EXPECT_EQ(map, (TextTable::Map{{"kept", "from before"}, {"k", "second"}, {"new", "added"}}));
}

}  // namespace
}  // namespace Varnek::Localization
