#pragma once
// PaintedOrderChecker: how many of the example's layers a painting record reproduces. The record lists the
// layers in painting order as [mask number, roller number]; layer k of the example is mask k painted with
// roller k. Without paint order only the latest paint through each of the masks 1 to 4 counts, and every one
// whose roller matches is right. With paint order a lower layer painted later covers the higher ones below
// it in the list, repeats of one mask merge into their last paint, and the right layers must form the prefix
// 1, 2, 3 … of what is left.
#include <cstdint>
#include <vector>

namespace Corvane {

class PaintedOrderChecker {
public:
    using Entry = std::vector<std::int32_t>;
    using Record = std::vector<Entry>;

    // The number of right layers; the record itself is not changed.
    static std::int32_t GetCollectCount(const Record& list, bool considerOrder);
    // The layers that still show. With order `list` itself is reduced (and a copy returned); without, `list`
    // stays as it is.
    static Record UpdateList(Record& list, bool considerOrder);

    // An entry's mask or roller number; 0 (never right) for an entry too short to hold it.
    static std::int32_t MaskNumber(const Entry& entry) { return entry.empty() ? 0 : entry[0]; }
    static std::int32_t RollerNumber(const Entry& entry) { return entry.size() < 2 ? 0 : entry[1]; }

    // Mask numbers looked at without paint order.
    static constexpr std::int32_t kMaxUnorderedMask = 4;
};

}  // namespace Corvane
