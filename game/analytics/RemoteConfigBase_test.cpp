/*
 * Table-driven checks of the static option parsers in RemoteConfigBase, called directly with no
 * instance and no FirebaseWrapper. The tables hold an input and the value expected for it, and one
 * parameterized test per type runs through its table with a fixed range or a default carried in
 * the case. The cases cover missing text, malformed text, clamping and exact spelling.
 */
#include "game/analytics/RemoteConfigBase.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include <gtest/gtest.h>

namespace Varnek {
namespace {

// The default 9 lies outside [0, 2], so a fallback can't be mistaken for a clamped value: "7" must
// end as 2, while "abc" must end as 9.
struct IntCase {
    std::optional<std::string_view> option;
    std::int32_t expected;  // with [0, 2] and default 9
};

class IntOptionTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(IntOptionTest, ParsesInvariantAndClamps) {
    EXPECT_EQ(RemoteConfigBase::GetIntFromOption(GetParam().option, 0, 2, 9), GetParam().expected);
}

// The whole text has to be one number: "1x" and "1 2" give 9 rather than the leading 1. 4294967297
// is 2^32 + 1, which would wrap to an in-range 1, so expecting 9 proves that overflow is refused
// before clamping.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntOptionTest,
    ::testing::Values(IntCase{std::nullopt, 9}, IntCase{"", 9}, IntCase{"1", 1}, IntCase{"7", 2},
                      IntCase{"-1", 0}, IntCase{"+1", 1}, IntCase{" 2 ", 2}, IntCase{"\t1\n", 1},
                      IntCase{"x", 9}, IntCase{"abc", 9}, IntCase{"1x", 9}, IntCase{"1.0", 9},
                      IntCase{"1,0", 9}, IntCase{"0x1", 9}, IntCase{"1 2", 9}, IntCase{"+-1", 9},
                      IntCase{"--1", 9}, IntCase{"++1", 9}, IntCase{"-", 9}, IntCase{"+", 9},
                      IntCase{"   ", 9}, IntCase{"2147483647", 2}, IntCase{"-2147483648", 0},
                      // Beyond 32 bits is no number at all, never a wrapped one.
                      IntCase{"4294967297", 9}, IntCase{"2147483648", 9}, IntCase{"-2147483649", 9}));

// The default 1 differs from the upper bound 3, so 3 can only come from the text. The lowest
// 32-bit value must pass unchanged when the range is the full type.
TEST(IntOption, BoundsAreInclusiveAndFullRangeWorks) {
    EXPECT_EQ(RemoteConfigBase::GetIntFromOption("3", 0, 3, 1), 3);
    EXPECT_EQ(RemoteConfigBase::GetIntFromOption("-2147483648", std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max(), 0),
              std::numeric_limits<std::int32_t>::min());
}

// Here the default lies inside the range, so a rejected text shows as 0.5 and a clamped one as -10
// or 100.
struct FloatCase {
    std::optional<std::string_view> option;
    float expected;  // with [-10, 100] and default 0.5
};

class FloatOptionTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatOptionTest, ParsesInvariantAndClamps) {
    EXPECT_EQ(RemoteConfigBase::GetFloatFromOption(GetParam().option, -10.0f, 100.0f, 0.5f),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FloatOptionTest,
    ::testing::Values(FloatCase{std::nullopt, 0.5f}, FloatCase{"", 0.5f}, FloatCase{"30", 30.0f},
                      FloatCase{"2.5", 2.5f}, FloatCase{" +2.5 ", 2.5f}, FloatCase{"-3.25", -3.25f},
                      FloatCase{"1e1", 10.0f}, FloatCase{".5", 0.5f}, FloatCase{"500", 100.0f},
                      FloatCase{"-500", -10.0f},
                      // A comma is never the decimal point, whatever the device's locale.
                      FloatCase{"2,5", 0.5f}, FloatCase{"1,000", 0.5f}, FloatCase{"x", 0.5f},
                      FloatCase{"2.5f", 0.5f}, FloatCase{"+-1", 0.5f}, FloatCase{"0x10", 0.5f},
                      // Infinities and NaN only as the invariant format spells them; NaN is no value.
                      FloatCase{"Infinity", 100.0f}, FloatCase{"-Infinity", -10.0f}, FloatCase{"NaN", 0.5f},
                      FloatCase{"inf", 0.5f}, FloatCase{"-inf", 0.5f}, FloatCase{"nan", 0.5f},
                      FloatCase{"nan(7)", 0.5f}));

// The default travels with the case because it decides the answer for unknown words: "OFF" with
// default true must stay true, where a match ignoring case would give false.
struct BoolCase {
    std::optional<std::string_view> option;
    bool defaultValue;
    bool expected;
};

class BoolOptionTest : public ::testing::TestWithParam<BoolCase> {};

TEST_P(BoolOptionTest, OnlyExactWordsCount) {
    EXPECT_EQ(RemoteConfigBase::GetBoolFromOption(GetParam().option, GetParam().defaultValue),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, BoolOptionTest,
                         ::testing::Values(BoolCase{std::nullopt, true, true}, BoolCase{"", false, false},
                                           BoolCase{"on", false, true}, BoolCase{"off", true, false},
                                           BoolCase{"On", false, false}, BoolCase{"OFF", true, true},
                                           BoolCase{" on", false, false}, BoolCase{"true", false, false},
                                           BoolCase{"1", false, false}));

}  // namespace
}  // namespace Varnek
