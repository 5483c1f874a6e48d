/*
 * Checks the order on single pairs, then through std::sort with NaturalLess.
 */
#include "engine/resources/NaturalOrder.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace easel {
namespace {

TEST(NaturalOrderTest, DigitRunsCompareAsNumbers) {
    struct Case {
        const char* before;
        const char* after;
    };
    for (const Case& c : {
             Case{"2_x", "10_x"}, Case{"1_c", "2_a"}, Case{"9", "10"}, Case{"a2b", "a10a"},
             Case{"a", "a1"},                                        // prefix first
             Case{"01", "1"},                                        // equal numbers: byte order decides
             Case{"1_a", "1_b"},                                     // then by text
             Case{"99999999999999999999", "100000000000000000000"},  // longer than any integer type
             Case{"B", "a"},                                         // bytes, not letters ignoring case
         }) {
        // Both directions are checked, since a sort needs the two answers to agree: if one name is
        // before the other, the swapped call must say after.
        EXPECT_LT(NaturalCompare(c.before, c.after), 0) << c.before << " < " << c.after;
        EXPECT_GT(NaturalCompare(c.after, c.before), 0) << c.after << " > " << c.before;
    }
    EXPECT_EQ(NaturalCompare("10_b", "10_b"), 0);
}

TEST(NaturalOrderTest, SortsAFolderListing) {
    std::vector<std::string> names = {"10_b", "2_a", "1_c", "0_Tshirt", "11", "1_b"};
    std::sort(names.begin(), names.end(), NaturalLess);
    // The leading numbers 0, 1, 2, 10 and 11 settle most places; "1_b" and "1_c" tie on 1 and on
    // '_', so the third byte decides.
    EXPECT_EQ(names, (std::vector<std::string>{"0_Tshirt", "1_b", "1_c", "2_a", "10_b", "11"}));
}

}  // namespace
}  // namespace easel
