// Finger ids for Input: small, reused from the lowest, distinct per device, and every contact recoverable.
#include "engine/platform/TouchIdMap.h"

#include <gtest/gtest.h>

namespace easel {
namespace {

TEST(TouchIdMap, GivesTheLowestFreeIdPerDeviceAndFinger) {
    TouchIdMap m;
    EXPECT_EQ(m.Acquire({7, 1000001}, {1, 1}), 0);
    EXPECT_EQ(m.Acquire({7, 1000002}, {2, 2}), 1);
    EXPECT_EQ(m.Acquire({8, 1000001}, {3, 3}), 2);  // same finger number on another device
    EXPECT_EQ(m.Acquire({7, 1000001}, {4, 4}), 0);  // a second down for a finger already down
    EXPECT_EQ(m.Release({7, 1000001}), 0);
    EXPECT_EQ(m.Acquire({7, 5}, {5, 5}), 0);  // the freed id is reused
    EXPECT_EQ(m.Release({9, 9}), std::nullopt);
    EXPECT_EQ(m.Move({9, 9}, {0, 0}), std::nullopt);
    EXPECT_EQ(m.Move({8, 1000001}, {6, 6}), 2);

    const auto all = m.ReleaseAll();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].id, 1);
    EXPECT_EQ(all[0].position, glm::vec2(2, 2));
    EXPECT_EQ(all[1].id, 2);
    EXPECT_EQ(all[1].position, glm::vec2(6, 6));
    EXPECT_EQ(all[2].id, 0);
    EXPECT_EQ(m.size(), 0u);
}

}  // namespace
}  // namespace easel
