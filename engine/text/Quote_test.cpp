/*
 * Checks Quote and IsPrintableUtf8 against fixed inputs. A table runs each text through Quote
 * under both control sets, so a row whose two results differ shows what the C1 set adds. The other
 * tests cover a different mark and the yes-or-no check.
 */
#include "engine/text/Quote.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace easel::text {
namespace {

using namespace std::string_literals;

struct QuoteCase {
    std::string text;
    std::string withC1;     // default options: C0, DEL and C1 escaped
    std::string withoutC1;  // ControlSet::C0AndDel
};

TEST(QuoteTest, EscapesControlsInvalidBytesAndBackslashesOnly) {
    // The s suffix gives the literal its full length; without it the std::string would end at the
    // NUL and the row would test only "a".
    const std::vector<QuoteCase> cases = {
        {"Sounds/Se/8Exactly! 2", "'Sounds/Se/8Exactly! 2'", "'Sounds/Se/8Exactly! 2'"},
        {"Skins/シャツ é", "'Skins/シャツ é'", "'Skins/シャツ é'"},
        {"", "''", "''"},
        {"a\0b\n\t\x1f"s, "'a\\x00b\\x0a\\x09\\x1f'", "'a\\x00b\\x0a\\x09\\x1f'"},
        {"\x7f", "'\\x7f'", "'\\x7f'"},
        {"a\xC2\x85z\xC2\x9F", "'a\\xc2\\x85z\\xc2\\x9f'", "'a\xC2\x85z\xC2\x9F'"},  // U+0085, U+009F
        {"\xC2\xA0", "'\xC2\xA0'", "'\xC2\xA0'"},                                    // U+00A0 is no control
        {"\xff\xc3", "'\\xff\\xc3'", "'\\xff\\xc3'"},
        {"\xed\xa0\x80", "'\\xed\\xa0\\x80'", "'\\xed\\xa0\\x80'"},
        {"a\\x41", "'a\\\\x41'", "'a\\\\x41'"},
        {"it's", "'it's'", "'it's'"},
    };
    for (const QuoteCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Quote(c.text), c.withC1);
        // Only escaped is named here, so mark and escapeMark keep their defaults.
        EXPECT_EQ(Quote(c.text, {.escaped = ControlSet::C0AndDel}), c.withoutC1);
    }
}

TEST(QuoteTest, ADoubleQuoteMarkIsEscapedInsideWhenAsked) {
    const QuoteOptions json{.mark = '"', .escapeMark = true};
    EXPECT_EQ(Quote("key", json), "\"key\"");
    EXPECT_EQ(Quote("a\"b\\c\n", json), "\"a\\\"b\\\\c\\x0a\"");
    // With escapeMark left off, the inner mark stays bare even though it equals the outer ones.
    EXPECT_EQ(Quote("a\"b", {.mark = '"'}), "\"a\"b\"");
}

TEST(QuoteTest, PrintableTextIsValidUtf8WithoutControls) {
    EXPECT_TRUE(IsPrintableUtf8("", ControlSet::C0DelAndC1));
    EXPECT_TRUE(IsPrintableUtf8("id-7 日本", ControlSet::C0DelAndC1));
    EXPECT_FALSE(IsPrintableUtf8("a\tb", ControlSet::C0AndDel));
    EXPECT_FALSE(IsPrintableUtf8("a\x7f", ControlSet::C0AndDel));
    EXPECT_FALSE(IsPrintableUtf8("a\xff", ControlSet::C0AndDel));
    // The same bytes pass or fail by the set alone: C2 85 is valid UTF-8 for U+0085, a C1 control.
    EXPECT_TRUE(IsPrintableUtf8("a\xC2\x85", ControlSet::C0AndDel));
    EXPECT_FALSE(IsPrintableUtf8("a\xC2\x85", ControlSet::C0DelAndC1));
}

}  // namespace
}  // namespace easel::text
