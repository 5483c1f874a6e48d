/*
 * Tests the play model at three depths. Hand-written stroke sequences pin the counters, the hinted
 * layer, the dead-end test and the search for a finish. Exhaustive runs over short records then
 * check the two assumptions that let the search merge states. Last, a breadth-first walk through
 * the model's states sets up the real play controller in each one and compares the answers of
 * both.
 */
#include "tools/level_checker/PlayModel.h"

#include <deque>
#include <map>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "game/puzzle/Level.h"
#include "game/puzzle/MaskRollerManager.h"
#include "game/puzzle/MaskTestSet.h"
#include "game/puzzle/StackMask.h"

namespace Corvane::Tools {
namespace {

using Record = PlayModel::Record;

// Lays the strokes in order, each given as mask, then roller. Stroke checks neither the mask's
// range nor its uses, so CanStroke is asked before each one; a failed expectation is reported but
// does not stop the stroke.
PlayModel Played(std::int32_t layers, bool order, std::int32_t maskCount, const Record& strokes) {
    PlayModel model(layers, order, maskCount);
    for (const auto& stroke : strokes) {
        EXPECT_TRUE(model.CanStroke(stroke[0])) << "mask " << stroke[0];
        model.Stroke(stroke[0], stroke[1]);
    }
    return model;
}

TEST(PlayModelTest, UsesPerRuleAndTheCounters) {
    EXPECT_EQ(PlayModel::MaskCountFor(0, 2), PlayModel::kUnlimited);
    EXPECT_EQ(PlayModel::MaskCountFor(1, 2), 2);
    EXPECT_EQ(PlayModel::MaskCountFor(2, 3), 3);
    EXPECT_EQ(PlayModel::MaskCountFor(2, 0), 1) << "a limit of 0 is read as 1";

    // Mask 1 starts with two uses and both go, first on the wrong roller and then on its own. The
    // later paint is what shows, so layer 1 is right and the count is 1.
    PlayModel model = Played(2, false, 2, {{1, 2}, {1, 1}});
    EXPECT_FALSE(model.CanStroke(1));
    EXPECT_EQ(model.count(), 1);
    model.MaskAdd(1);
    model.MaskAdd(1);
    model.MaskAdd(1);
    EXPECT_EQ(model.left(1), 2) << "gifts stop at the limit";
    // The gifts above already filled mask 1 to its limit of 2, so the refund of this undo adds
    // nothing, yet the last entry still leaves the record.
    ASSERT_TRUE(model.UndoLayer());
    EXPECT_EQ(model.left(1), 2);
    EXPECT_EQ(model.count(), 0) << "the wipe takes the count again: [1, 2] is left";
    model.Stroke(2, 2);
    model.Refill(2);
    EXPECT_EQ(model.left(2), 2);
    EXPECT_FALSE(model.CanStroke(3)) << "no such mask";

    // The unlimited value also serves as a marker: strokes do not lower it, so it reads the same
    // after two of them.
    PlayModel unlimited = Played(2, true, PlayModel::kUnlimited, {{1, 1}, {1, 1}});
    EXPECT_EQ(unlimited.left(1), PlayModel::kUnlimited);
    EXPECT_FALSE(PlayModel(1, false, 1).UndoLayer()) << "nothing painted, nothing undone";
}

TEST(PlayModelTest, NextLayerDeadEndAndFinish) {
    struct Case {
        const char* what;
        std::int32_t layers;
        bool order;
        std::int32_t maskCount;
        Record strokes;
        std::int32_t next;
        bool deadEnd;
        bool finishLeft;
    };
    // The columns after the strokes are the hinted layer, the dead end and whether strokes alone
    // can finish. In the second case the count is 1 and mask 3 is spent; 3 lies above the count,
    // so play is stuck. In the third, layer 2 went over layer 3, the count is 2 and mask 3 has one
    // use left, which clears the level. The cleared case hints layer 3 of 2, the value for nothing
    // left to paint.
    const Case cases[] = {
        {"fresh", 3, true, 1, {}, 1, false, true},
        {"order: layer 2 missing", 3, true, 1, {{1, 1}, {3, 3}}, 2, true, false},
        {"order: spoilt by a lower layer", 3, true, 2, {{1, 1}, {3, 3}, {2, 2}}, 3, false, true},
        {"order: the only mask 2 went first", 3, true, 1, {{2, 2}}, 1, true, false},
        {"order: wrong roller, a use left", 2, true, 2, {{1, 2}}, 1, false, true},
        {"no order: count + 1 would name a right layer", 3, false, 1, {{2, 2}}, 1, false, true},
        {"no order: mask 2 spent on the wrong roller", 2, false, 1, {{2, 1}}, 1, true, false},
        {"no order: a spent mask whose layer is right", 2, false, 1, {{1, 1}}, 2, false, true},
        {"cleared", 2, true, 1, {{1, 1}, {2, 2}}, 3, false, true},
    };
    for (const Case& c : cases) {
        const PlayModel model = Played(c.layers, c.order, c.maskCount, c.strokes);
        EXPECT_EQ(model.NextLayer(), c.next) << c.what;
        EXPECT_EQ(model.DeadEnd(), c.deadEnd) << c.what;
        EXPECT_EQ(model.FinishLeft(), c.finishLeft) << c.what;
    }
}

TEST(PlayModelTest, AnUndoThatLiftsTheCountEndsTheDeadEnd) {
    // [1, 1] painted over layer 2 with both masks spent: stuck. Undoing it brings layer 2 back, and mask 3
    // finishes; the attention must follow the count the wipe sets, not the one before it.
    PlayModel model = Played(3, true, 2, {{1, 1}, {2, 2}, {2, 2}, {1, 1}});
    // Masks 1 and 2 are at 0 and mask 3 still has 2. With a count of 1, mask 2 lies above the
    // count without a use, hence the dead end. After the undo the count is 2, so mask 2 no longer
    // matters and only mask 3 is needed.
    EXPECT_EQ(model.count(), 1);
    EXPECT_TRUE(model.DeadEnd());
    EXPECT_FALSE(model.FinishLeft());
    ASSERT_TRUE(model.UndoLayer());
    EXPECT_EQ(model.count(), 2);
    EXPECT_FALSE(model.DeadEnd());
    EXPECT_TRUE(model.FinishLeft());
}

// The search keys states by the layers that still show: that is sound only if later strokes count the same
// on the compacted record as on the whole one.
TEST(PlayModelTest, CompactedRecordsCountLikeWholeOnes) {
    // The list grows while it is walked, starting from the empty record. Three masks with two
    // rollers each give 6 ways to extend a record, so lengths 0 to 4 make 1 + 6 + 36 + 216 + 1296
    // = 1555 records.
    std::vector<Record> records{{}};
    for (std::size_t from = 0; from < records.size(); ++from) {
        // Records of four strokes are not extended, which is what ends the loop.
        if (records[from].size() == 4) continue;
        for (std::int32_t mask = 1; mask <= 3; ++mask)
            for (const std::int32_t roller : {mask, mask % 3 + 1}) {
                // A copy, not a reference: the push_back below may move the list's storage.
                Record longer = records[from];
                longer.push_back({mask, roller});
                records.push_back(longer);
            }
    }
    // The empty suffix and those of one or two strokes, 43 in all.
    std::vector<Record> suffixes;
    for (const Record& r : records)
        if (r.size() <= 2) suffixes.push_back(r);
    for (const bool order : {true, false})
        for (const Record& record : records) {
            // Unlimited uses keep the counters out of the comparison, so any sequence can be laid
            // without asking CanStroke.
            PlayModel whole(3, order, PlayModel::kUnlimited);
            for (const auto& e : record) whole.Stroke(e[0], e[1]);
            PlayModel compact = whole;
            compact.Compact();
            EXPECT_LE(compact.record().size(), whole.record().size());
            EXPECT_EQ(compact.count(), whole.count());
            for (const Record& suffix : suffixes) {
                // Fresh copies for each suffix, so that one suffix's strokes do not carry over
                // into the next.
                PlayModel a = whole, b = compact;
                for (const auto& e : suffix) {
                    a.Stroke(e[0], e[1]);
                    b.Stroke(e[0], e[1]);
                }
                ASSERT_EQ(a.count(), b.count()) << "order " << order << ", record of " << record.size();
            }
        }
}

// The search tries one wrong roller per mask and keys wrong layers alike: that is sound only if which wrong
// roller painted a layer never changes a count.
TEST(PlayModelTest, WhichWrongRollerPaintedALayerNeverMatters) {
    // Same growing list as above, but with all three rollers for each mask: 9 extensions per
    // record, 7381 records in all.
    std::vector<Record> records{{}};
    for (std::size_t from = 0; from < records.size(); ++from) {
        if (records[from].size() == 4) continue;
        for (std::int32_t mask = 1; mask <= 3; ++mask)
            for (std::int32_t roller = 1; roller <= 3; ++roller) {
                Record longer = records[from];
                longer.push_back({mask, roller});
                records.push_back(longer);
            }
    }
    for (const bool order : {true, false})
        for (const Record& record : records) {
            Record other = record;
            // Roller 4 matches none of the masks 1 to 3, so a wrong entry stays wrong and a right
            // one is left alone. If each record counts like its rewritten form, two records that
            // differ only in their wrong rollers count alike too.
            for (auto& entry : other)
                if (entry[1] != entry[0]) entry[1] = 4;  // the same wrong roller everywhere
            ASSERT_EQ(PaintedOrderChecker::GetCollectCount(record, order),
                      PaintedOrderChecker::GetCollectCount(other, order));
        }
}

// The play controller with its record, count and set given directly, to ask it what the model answers.
class LevelProbe : public Level {
public:
    using Level::IsDeadEnd;
    // Copies the model's record and count but not its uses left: those must already have been
    // taken off the set's masks by the caller. The set goes into the last slot and _usedNum holds
    // that slot's index; the other slots stay null.
    void Show(const PlayModel& model, MaskRollerManager* set,
              const std::vector<std::shared_ptr<const easel::Texture>>& textures) {
        _isConsiderPaintOrder = model.considerOrder();
        _selectedList = model.record();
        _collectCount = model.count();
        _maskTextures = textures;
        _maskRollerManager.assign(static_cast<std::size_t>(model.layers()), nullptr);
        _maskRollerManager.back() = set;
        _usedNum = model.layers() - 1;
    }
};

// The hinted layer and the dead-end test of the model are those of the play controller, on every state that
// strokes reach in a three-layer level with two uses per mask, with and without paint order.
TEST(PlayModelTest, HintAndDeadEndAgreeWithThePlayController) {
    Corvane::testing::GameTestApp app;
    constexpr std::int32_t kLayers = 3, kUses = 2;
    Corvane::testing::TestSet set = Corvane::testing::BuildTestSet(kLayers);
    const auto textures = Corvane::testing::TestTextures(kLayers);
    auto* probe = easel::CreateObject("Level")->AddComponent<LevelProbe>();
    for (const bool order : {true, false}) {
        // Kept per rule, because a key does not say whether paint order counts; sharing it would
        // skip states of the second round.
        std::map<std::vector<std::int32_t>, bool> seen;
        std::deque<PlayModel> queue{PlayModel(kLayers, order, kUses)};
        int states = 0;
        while (!queue.empty()) {
            const PlayModel model = queue.front();
            queue.pop_front();
            // The set is shared by all states, so its counters start again from kUses before the
            // loop takes off what this state has spent: a mask with 0 left is reduced twice, an
            // untouched one not at all.
            set.set->Init(textures, Corvane::testing::TestColors(kLayers), kUses);
            for (std::int32_t k = 1; k <= kLayers; ++k)
                for (std::int32_t used = model.left(k); used < kUses; ++used)
                    set.masks[static_cast<std::size_t>(k - 1)].mask->_stackMask->ReduceMask();
            probe->Show(model, set.set, textures);
            ++states;
            ASSERT_EQ(probe->NextLayerNumber(), model.NextLayer()) << "order " << order << ", " << states;
            ASSERT_EQ(probe->IsDeadEnd(), model.DeadEnd()) << "order " << order << ", state " << states;
            // A cleared state is still compared, but play ends there and no strokes follow from
            // it.
            if (model.cleared()) continue;
            for (std::int32_t mask = 1; mask <= kLayers; ++mask)
                for (std::int32_t roller = 1; roller <= kLayers; ++roller) {
                    if (!model.CanStroke(mask)) continue;
                    PlayModel next = model;
                    next.Stroke(mask, roller);
                    // Only the first record to reach a key is queued; the two wrong rollers of a
                    // mask lead to one key, so the second is dropped. Each stroke spends one of
                    // six uses, so the walk ends.
                    if (seen.emplace(next.Key(), true).second) queue.push_back(next);
                }
        }
        // Guards against a walk that stops early and passes having compared almost nothing.
        EXPECT_GT(states, 50) << "order " << order;
    }
}

}  // namespace
}  // namespace Corvane::Tools
