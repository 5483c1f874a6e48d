// The count of right layers of a painting record, with and without paint order.
#include "game/puzzle/PaintedOrderChecker.h"

#include <gtest/gtest.h>

namespace Corvane {
namespace {

using Record = PaintedOrderChecker::Record;

std::string Show(const Record& record) {
    std::string text;
    for (const auto& entry : record) {
        text += "[";
        for (std::size_t i = 0; i < entry.size(); ++i) text += (i ? "," : "") + std::to_string(entry[i]);
        text += "]";
    }
    return text;
}

TEST(PaintedOrderCheckerTest, CountsTheRightLayersOfARecord) {
    const struct {
        bool order;
        Record record;
        std::int32_t count;
    } rows[] = {
        // With paint order.
        {true, {{1, 1}, {2, 2}, {3, 3}}, 3},  // all right, in order
        {true, {{2, 2}, {1, 1}}, 1},          // layer 1 over layer 2 spoils layer 2
        {true, {{1, 2}, {1, 1}, {2, 2}}, 2},  // the repeat of mask 1 replaces the wrong colour
        {true, {{1, 1}, {3, 3}, {2, 2}}, 2},  // layer 2 after layer 3 spoils it
        {true, {{1, 1}, {2, 2}, {3, 1}}, 2},  // layer 3 has the wrong colour
        {true, {{1, 1}, {3, 3}}, 1},          // layer 2 is missing
        {true, {{2, 2}}, 0},                  // the first layer must be mask 1
        {true, {{1, 1}, {2, 2}, {1, 1}}, 1},  // repainting layer 1 last spoils layer 2
        {true, {{3, 3}, {2, 2}, {1, 1}}, 1},  // each lower layer spoils the one before it
        // Without paint order.
        {false, {{2, 2}, {1, 1}}, 2},          // order does not matter
        {false, {{1, 1}, {1, 2}}, 0},          // only the latest paint through mask 1 counts
        {false, {{1, 2}, {1, 1}}, 1},          // the latest paint through mask 1 is right
        {false, {{3, 3}, {1, 1}, {2, 2}}, 3},  //
        // Unset numbers, masks beyond 4 and short entries never count.
        {false, {{0, 0}, {5, 5}, {2}}, 0},
        {true, {{0, 0}, {1, 1}}, 0},
        {true, {}, 0},
        {false, {}, 0},
    };
    for (const auto& row : rows) {
        const Record before = row.record;
        EXPECT_EQ(PaintedOrderChecker::GetCollectCount(row.record, row.order), row.count)
            << Show(row.record) << (row.order ? " with order" : " without order");
        EXPECT_EQ(row.record, before);  // the record itself stays
    }
}

TEST(PaintedOrderCheckerTest, UpdateListReducesTheListWithOrderAndLeavesItWithout) {
    Record ordered{{1, 1}, {1, 2}, {1, 1}, {3, 3}, {2, 2}};
    const Record reduced = PaintedOrderChecker::UpdateList(ordered, true);
    EXPECT_EQ(reduced, (Record{{1, 1}, {2, 2}}));
    EXPECT_EQ(ordered, reduced);

    Record unordered{{2, 2}, {1, 3}, {2, 1}, {1, 1}};
    EXPECT_EQ(PaintedOrderChecker::UpdateList(unordered, false), (Record{{1, 1}, {2, 1}}));
    EXPECT_EQ(unordered.size(), 4u);
}

}  // namespace
}  // namespace Corvane
