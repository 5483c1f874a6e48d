/*
 * Runs FormatFloat over a table of floats and expected texts, then parses each text with
 * ParseNumber and compares the result with the original value, so the writer and the reader are
 * held to each other.
 */
#include "engine/text/FormatFloat.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/text/ParseNumber.h"

namespace easel::text {
namespace {

struct Case {
    float value;
    std::string_view text;
};

TEST(FormatFloatTest, WritesFloatsAsDotNetsDefaultToStringDoes) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    // The values around 1e9 and 0.0001 sit on the switch to scientific form. 1e9 has 10 integer
    // digits, over the limit of 9, while 100000000 has 9 and stays plain. 0.0001 has scale -3 and
    // stays plain; 0.00001 has -4 and becomes "1E-05".
    const std::vector<Case> cases = {
        {0.f, "0"},
        {-0.f, "-0"},
        {1.f, "1"},
        {30.f, "30"},
        {-60.f, "-60"},  // never "-6E+01"
        {1.5f, "1.5"},
        {0.1f, "0.1"},
        {0.3f, "0.3"},
        {-2.25f, "-2.25"},
        {123.456f, "123.456"},
        {16777216.f, "16777216"},
        {100000000.f, "100000000"},
        {123456789.f, "123456790"},  // the float's shortest digits, padded to its nine integer places
        {1e9f, "1E+09"},
        {1e10f, "1E+10"},
        {-1.5e10f, "-1.5E+10"},
        {std::numeric_limits<float>::max(), "3.4028235E+38"},
        {0.001f, "0.001"},
        {0.0001f, "0.0001"},
        {0.00012f, "0.00012"},
        {0.00001f, "1E-05"},
        {-1.25e-7f, "-1.25E-07"},
        {std::numeric_limits<float>::denorm_min(), "1E-45"},
        {std::numeric_limits<float>::min(), "1.1754944E-38"},
        {inf, "Infinity"},
        {-inf, "-Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatFloat(c.value), c.text);
        // What it writes reads back as the same float.
        const std::optional<float> back = ParseNumber<float>(c.text, kInvariantCultureNumber);
        ASSERT_TRUE(back.has_value());
        // NaN never equals itself, and its bits need not survive the trip through text.
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(*back));
        } else {
            // Bits are compared because `==` would let "-0" come back as 0.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(*back), std::bit_cast<std::uint32_t>(c.value));
        }
    }
}

}  // namespace
}  // namespace easel::text
