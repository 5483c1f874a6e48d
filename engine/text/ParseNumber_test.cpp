/*
 * Tables of texts drive ParseNumber through its number formats: strict by default, lenient about
 * space and '+', and the invariant spellings of infinity and NaN. An expected `nullopt` means the
 * text must be refused, whether by the options, by from_chars, or because characters are left
 * over. Further checks cover the limits of the integer types and of double, and the options that
 * turn signs or non-finite values off.
 */
#include "engine/text/ParseNumber.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace easel::text {
namespace {

struct IntCase {
    std::string_view text;
    std::optional<std::int32_t> strict;   // default NumberFormat
    std::optional<std::int32_t> lenient;  // kLenientNumber
};

TEST(ParseNumberTest, IntegersTakeTheWholeTextWithTheLeniencyAsked) {
    constexpr auto none = std::nullopt;
    // The refusals come from different places. "+7" fails strictly because from_chars takes no
    // '+'; "+-7" is stopped by NumberBody when lenient; "7x", "1.0" and "0x10" leave characters
    // unread after the first digit; 2147483648 is one past the 32-bit maximum and comes back as
    // out of range. The literal with \xA0 is split in two because a hex escape would otherwise
    // swallow the 7 that follows.
    const std::vector<IntCase> cases = {
        {"0", 0, 0},
        {"42", 42, 42},
        {"-7", -7, -7},
        {"007", 7, 7},
        {"+7", none, 7},
        {" 7\t\n", none, 7},
        {"\v\f\r-3 ", none, -3},
        {"+-7", none, none},
        {"-+7", none, none},
        {"++7", none, none},
        {"--7", none, none},
        {"+", none, none},
        {"-", none, none},
        {"", none, none},
        {"   ", none, none},
        {"7 7", none, none},
        {"7x", none, none},
        {"1.0", none, none},
        {"1,000", none, none},
        {"0x10", none, none},
        {"1e3", none, none},
        {"\xC2\xA0"
         "7",
         none, none},  // only ASCII white space
        {"2147483647", 2147483647, 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()},
        {"2147483648", none, none},  // overflow is no number, never a wrapped or clamped one
        {"-2147483649", none, none},
        {"99999999999999999999", none, none},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseNumber<std::int32_t>(c.text), c.strict);
        EXPECT_EQ(ParseNumber<std::int32_t>(c.text, kLenientNumber), c.lenient);
    }
}

TEST(ParseNumberTest, SignsCanBeRefusedAndUnsignedTypesNeverTakeOne) {
    EXPECT_EQ(ParseNumber<std::int32_t>("-5", {.minus = false}), std::nullopt);
    EXPECT_EQ(ParseNumber<std::int32_t>("5", {.minus = false}), 5);
    // The largest 64-bit unsigned value; the next line is one more.
    EXPECT_EQ(ParseNumber<std::uint64_t>("18446744073709551615"), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(ParseNumber<std::uint64_t>("18446744073709551616"), std::nullopt);
    // `minus` is on by default, so the text gets past NumberBody, and from_chars refuses the sign
    // for an unsigned type.
    EXPECT_EQ(ParseNumber<std::uint64_t>("-1"), std::nullopt);
    EXPECT_EQ(ParseNumber<std::int64_t>("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
}

struct FloatCase {
    std::string_view text;
    std::optional<float> strict;   // default NumberFormat
    std::optional<float> lenient;  // kLenientNumber
};

TEST(ParseNumberTest, FloatsUseTheInvariantFormat) {
    constexpr auto none = std::nullopt;
    constexpr float inf = std::numeric_limits<float>::infinity();
    // "0x1p3" is refused because the general format reads no hex and stops after the 0. "+inf"
    // works when lenient since the '+' is removed before from_chars sees the word. The largest
    // float is about 3.4e38, so 1e39 is out of range.
    const std::vector<FloatCase> cases = {
        {"1.5", 1.5f, 1.5f},    {"-0.25", -0.25f, -0.25f}, {".5", 0.5f, 0.5f},
        {"5.", 5.f, 5.f},       {"1e1", 10.f, 10.f},       {"2E-1", 0.2f, 0.2f},
        {" +2.5 ", none, 2.5f}, {"1,5", none, none},  // a comma is never the decimal point
        {"1 000", none, none},  {"2.5f", none, none},      {"0x10", none, none},
        {"0x1p3", none, none},  {"inf", inf, inf},         {"-Infinity", -inf, -inf},
        {"+inf", none, inf},    {"1e39", none, none},  // beyond float: no number, not infinity
        {"", none, none},
    };
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseNumber<float>(c.text), c.strict);
        EXPECT_EQ(ParseNumber<float>(c.text, kLenientNumber), c.lenient);
    }
    // The same text fits a double, so the limit belongs to the type asked for.
    EXPECT_EQ(ParseNumber<double>("1e39"), 1e39);
}

TEST(ParseNumberTest, NanAndInfinityCanBeRefused) {
    // "-nan" is accepted under the C library spellings, unlike "-NaN" under the invariant ones
    // below.
    for (const std::string_view text : {"nan", "NaN", "-nan"}) {
        SCOPED_TRACE(text);
        const std::optional<double> value = ParseNumber<double>(text);
        ASSERT_TRUE(value.has_value());
        EXPECT_TRUE(std::isnan(*value));
        EXPECT_EQ(ParseNumber<double>(text, {.nonFinite = false}), std::nullopt);
    }
    EXPECT_EQ(ParseNumber<double>("inf", {.nonFinite = false}), std::nullopt);
    // The largest double is about 1.8e308, so this is still finite, while 1e309 below is refused
    // even though non-finite values are allowed there.
    EXPECT_EQ(ParseNumber<double>("1e308", {.nonFinite = false}), 1e308);
    EXPECT_EQ(ParseNumber<double>("1e309"), std::nullopt);
}

struct InvariantCase {
    std::string_view text;
    std::optional<float> value;  // NaN compares through isnan
};

TEST(ParseNumberTest, InvariantCultureTakesOnlyItsOwnSpellingsOfInfinityAndNaN) {
    constexpr auto none = std::nullopt;
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    // "+Infinity" passes because NumberBody removes the '+' before the word is compared.
    // "Infinityx" and "x30" match no word and do not start like a number. "1e39" does start like
    // one, so it reaches from_chars and is refused there as out of range.
    const std::vector<InvariantCase> cases = {
        {"Infinity", inf}, {"-Infinity", -inf}, {"+Infinity", inf}, {" NaN ", nan},      {"NaN", nan},
        {"inf", none},     {"-inf", none},      {"infinity", none}, {"INFINITY", none},  {"nan", none},
        {"nan(1)", none},  {"NAN", none},       {"-NaN", none},     {"Infinityx", none}, {"Inf", none},
        {"30", 30.f},      {" -2.5 ", -2.5f},   {".5", 0.5f},       {"+1e1", 10.f},      {"1e39", none},
        {"x30", none},     {"", none},
    };
    for (const InvariantCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<float> got = ParseNumber<float>(c.text, kInvariantCultureNumber);
        // Stops the test on a mismatch, so after the `continue` both optionals hold a value and
        // can be dereferenced.
        ASSERT_EQ(got.has_value(), c.value.has_value());
        if (!got) continue;
        if (std::isnan(*c.value)) {
            EXPECT_TRUE(std::isnan(*got));
        } else {
            EXPECT_EQ(*got, *c.value);
        }
    }
    // Under the invariant words these values are refused before from_chars runs, so the option is
    // tested here apart from the C library spellings above.
    NumberFormat finiteOnly = kInvariantCultureNumber;
    finiteOnly.nonFinite = false;
    EXPECT_EQ(ParseNumber<double>("Infinity", finiteOnly), std::nullopt);
    EXPECT_EQ(ParseNumber<double>("NaN", finiteOnly), std::nullopt);
    EXPECT_EQ(ParseNumber<double>("-Infinity", kInvariantCultureNumber),
              -std::numeric_limits<double>::infinity());
}

}  // namespace
}  // namespace easel::text
