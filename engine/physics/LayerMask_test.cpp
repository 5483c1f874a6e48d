/*
 * Checks the layer name table through the public LayerMask calls: the built-in names, naming and
 * unnaming game layers, masks built from names, and the refusals with their log messages. The
 * table is global and survives from one test to the next, so the fixture resets it after each test
 * and the tests can reuse layer 8 and the name "Mask" in any order.
 */
#include "engine/physics/LayerMask.h"

#include <gtest/gtest.h>

#include "engine/core/Debug.h"

namespace easel {
namespace {

class LayerMaskTest : public ::testing::Test {
protected:
    void TearDown() override { LayerMask::ResetLayerNames(); }
};

TEST_F(LayerMaskTest, BuiltInLayers) {
    const std::pair<int, const char*> builtIns[] = {
        {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"}};
    for (const auto& [layer, name] : builtIns) {
        EXPECT_EQ(LayerMask::NameToLayer(name), layer);
        EXPECT_EQ(LayerMask::LayerToName(layer), name);
    }
    // Index 3 is a gap among the built-in layers, so it has no name.
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::NameToLayer("Mask"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::NameToLayer("default"), -1);  // names are case-sensitive
    EXPECT_EQ(LayerMask::LayerToName(-1), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
}

TEST_F(LayerMaskTest, GameLayersAndMasks) {
    LayerMask::SetLayerName(8, "Mask");
    LayerMask::SetLayerName(31, "Roller");
    EXPECT_EQ(LayerMask::NameToLayer("Mask"), 8);
    EXPECT_EQ(LayerMask::LayerToName(31), "Roller");
    EXPECT_EQ(LayerMask::GetMask({"Mask"}), 1 << 8);
    // Layer 31 lands in the sign bit, so the expected mask is built unsigned and converted at the
    // end; as an int it is negative.
    EXPECT_EQ(LayerMask::GetMask({"Default", "UI", "Roller"}), static_cast<int>(1u | 1u << 5 | 1u << 31));
    EXPECT_EQ(LayerMask::GetMask({}), 0);
    EXPECT_TRUE(LayerMask::Contains(LayerMask::GetMask({"Roller"}), 31));
    EXPECT_FALSE(LayerMask::Contains(LayerMask::GetMask({"Roller"}), 8));
    // All 32 bits are set in this mask, so a false answer can come only from the range check.
    EXPECT_FALSE(LayerMask::Contains(LayerMask::kEverything, 32));
    EXPECT_FALSE(LayerMask::Contains(LayerMask::kEverything, -1));

    // Unnaming frees the name for another layer.
    LayerMask::SetLayerName(8, "");
    EXPECT_EQ(LayerMask::NameToLayer("Mask"), -1);
    LayerMask::SetLayerName(9, "Mask");
    EXPECT_EQ(LayerMask::NameToLayer("Mask"), 9);

    LayerMask::ResetLayerNames();
    EXPECT_EQ(LayerMask::NameToLayer("Mask"), -1);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
}

TEST_F(LayerMaskTest, UnknownNameInMaskIsLoggedAndLeftOut) {
    LogCapture log;
    EXPECT_EQ(LayerMask::GetMask({"Water", "Nope"}), 1 << 4);
    EXPECT_EQ(log.Count(LogLevel::Warning, "'Nope'"), 1);
}

TEST_F(LayerMaskTest, RefusedNamesAreLoggedAndChangeNothing) {
    LayerMask::SetLayerName(8, "Mask");
    // Capturing starts after the valid naming above, so the count covers just the refused calls.
    LogCapture log;
    LayerMask::SetLayerName(32, "Far");
    LayerMask::SetLayerName(-1, "Negative");
    LayerMask::SetLayerName(5, "Mask2");  // built in
    LayerMask::SetLayerName(0, "");       // built in
    LayerMask::SetLayerName(10, "Mask");  // taken by 8
    LayerMask::SetLayerName(10, "UI");    // taken by a built-in
    EXPECT_EQ(log.Count(LogLevel::Error), 6);
    EXPECT_EQ(LayerMask::LayerToName(5), "UI");
    EXPECT_EQ(LayerMask::LayerToName(0), "Default");
    EXPECT_EQ(LayerMask::LayerToName(10), "");
    EXPECT_EQ(LayerMask::NameToLayer("Mask"), 8);
    // An out-of-range name must not have landed in another slot.
    EXPECT_EQ(LayerMask::NameToLayer("Far"), -1);

    LayerMask::SetLayerName(8, "Mask");  // same name again: nothing to do, nothing logged
    EXPECT_EQ(log.Count(LogLevel::Error), 6);
}

}  // namespace
}  // namespace easel
