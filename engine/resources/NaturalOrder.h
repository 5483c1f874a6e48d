#pragma once
// Natural name order, as folders are listed: runs of digits compare as numbers ("2_x" before "10_x"), other
// bytes by value; names that are still equal ("01" and "1") fall back to plain byte order, so the order is
// total and the same on every machine.
#include <string_view>

namespace easel {

// <0, 0 or >0 as `a` sorts before, the same as, or after `b`.
int NaturalCompare(std::string_view a, std::string_view b);

inline bool NaturalLess(std::string_view a, std::string_view b) {
    return NaturalCompare(a, b) < 0;
}

}  // namespace easel
