/*
 * Reduces a painting record to the layers that still show, then counts the right ones. The count
 * works on its own copy, because the reduction with paint order erases entries from the list it is
 * given. Without order every match counts; with order counting stops at the first layer out of
 * place.
 */
#include "game/puzzle/PaintedOrderChecker.h"

#include <cstddef>

namespace Corvane {

PaintedOrderChecker::Record PaintedOrderChecker::UpdateList(Record& list, bool considerOrder) {
    if (!considerOrder) {
        Record latest;
        for (std::int32_t k = 1; k <= kMaxUnorderedMask; ++k)
            for (auto it = list.rbegin(); it != list.rend(); ++it)
                if (MaskNumber(*it) == k) {
                    latest.push_back(*it);
                    break;
                }
        return latest;
    }
    // Erasing can bring new neighbours together, so both passes repeat until a round removes
    // nothing. Masks 1, 2, 1 lose the 2 in the first round, and the two 1s left merge in the
    // second.
    for (;;) {
        const std::size_t before = list.size();
        // Repeats of one mask collapse into its last paint.
        for (std::size_t i = list.size() - (list.empty() ? 0 : 1); i >= 1; --i)
            if (i < list.size() && MaskNumber(list[i]) == MaskNumber(list[i - 1]))
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i - 1));
        // A lower layer painted afterwards spoils the one before it.
        for (std::size_t i = 0; i + 1 < list.size(); ++i)
            if (MaskNumber(list[i + 1]) < MaskNumber(list[i]))
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        if (list.size() == before) return list;
    }
}

std::int32_t PaintedOrderChecker::GetCollectCount(const Record& list, bool considerOrder) {
    Record copy = list;
    const Record reduced = UpdateList(copy, considerOrder);
    std::int32_t count = 0;
    if (considerOrder) {
        for (const Entry& entry : reduced) {
            // A gap ends the count: masks 1, 3 give 1.
            if (MaskNumber(entry) != count + 1 || RollerNumber(entry) != count + 1) break;
            ++count;
        }
        return count;
    }
    for (const Entry& entry : reduced)
        if (MaskNumber(entry) == RollerNumber(entry)) ++count;
    return count;
}

}  // namespace Corvane
