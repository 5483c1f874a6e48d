/*
 * Walks both names in step, taking a whole digit run from each when both stand at a digit and one
 * byte otherwise. The first difference decides. When one name runs out, the shorter rest sorts
 * first, and a full tie goes to a plain compare.
 */
#include "engine/resources/NaturalOrder.h"

namespace easel {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t DigitRunEnd(std::string_view s, std::size_t i) {
    while (i < s.size() && IsDigit(s[i])) ++i;
    return i;
}

// Compares two digit runs by value without converting them, so any length works.
int CompareNumbers(std::string_view a, std::string_view b) {
    // Without leading zeros the longer run is the larger number: "007" against "12" becomes "7"
    // against "12", so -1. A run of zeros trims to empty.
    const auto trim = [](std::string_view s) {
        const auto first = s.find_first_not_of('0');
        return first == std::string_view::npos ? std::string_view{} : s.substr(first);
    };
    a = trim(a);
    b = trim(b);
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int Sign(int v) {
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

}  // namespace

int NaturalCompare(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            const std::size_t ie = DigitRunEnd(a, i), je = DigitRunEnd(b, j);
            if (const int c = CompareNumbers(a.substr(i, ie - i), b.substr(j, je - j))) return c;
            i = ie;
            j = je;
            continue;
        }
        // Unsigned, so that UTF-8 bytes from 0x80 up sort after ASCII even where char is signed.
        const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[j]);
        if (ca != cb) return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    const bool aLeft = i < a.size(), bLeft = j < b.size();
    if (aLeft != bLeft) return aLeft ? 1 : -1;
    return Sign(a.compare(b));
}

}  // namespace easel
