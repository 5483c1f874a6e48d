#pragma once
// Floats as text the way .NET's default float ToString() writes them in the invariant culture: the
// shortest digits that read back as the same float, "Infinity", "-Infinity" and "NaN", and scientific
// notation ("1E+10", "1.5E-05") once the number has more integer digits than the larger of its own digits
// and 9, or starts more than four places after the decimal point. Log lines that other tools compare with
// the same program's output on phones use it.
#include <string>

namespace easel::text {

std::string FormatFloat(float value);

}  // namespace easel::text
