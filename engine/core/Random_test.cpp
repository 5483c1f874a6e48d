// Seeded random numbers: repeatable sequences, half-open integer and closed float ranges.
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace easel {
namespace {

TEST(RandomTest, SeededSequencesRepeatAndStayInRange) {
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 100; ++i) first.push_back(Random::Range(0, 10));
    // Seeding again must restart the sequence, so the same 100 numbers come back.
    Random::InitState(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(0, 10), first[static_cast<std::size_t>(i)]);

    std::set<int> seen;
    for (int i = 0; i < 10000; ++i) {
        const int v = Random::Range(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 3);
        seen.insert(v);
        const float f = Random::Range(1.f, 2.f);
        ASSERT_GE(f, 1.f);
        ASSERT_LE(f, 2.f);
    }
    // The values -3 to 2 are six; after 10000 draws a missing one would mean an end of the range
    // is never reached.
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    // The span is 2^32 - 1 here, which a 32-bit int subtraction could not hold.
    EXPECT_EQ(Random::Range(INT32_MIN, INT32_MAX) < INT32_MAX, true);
}

}  // namespace
}  // namespace easel
