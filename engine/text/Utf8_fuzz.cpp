// Arbitrary bytes through the text library: repair always yields valid UTF-8 that decodes to the same code
// points, a quoted text is one printable line, a parsed number prints back to a number that parses, and a
// float read in the invariant culture's format reads back the same from its formatted text.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/text/FormatFloat.h"
#include "engine/text/ParseNumber.h"
#include "engine/text/Quote.h"
#include "engine/text/Utf8.h"

namespace {

void Require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace easel::text;
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const std::string repaired = RepairUtf8(input);
    Require(IsValidUtf8(repaired));
    Require(DecodeUtf8(repaired) == DecodeUtf8(input));
    Require(CountUtf8Chars(repaired) == CountUtf8Chars(input));
    Require(IsValidUtf8(input) == (repaired == input));

    for (const ControlSet set : {ControlSet::C0AndDel, ControlSet::C0DelAndC1}) {
        const std::string quoted = Quote(input, {.escaped = set});
        Require(IsPrintableUtf8(quoted, set));
    }

    if (const auto value = ParseNumber<std::int64_t>(input, kLenientNumber))
        Require(ParseNumber<std::int64_t>(std::to_string(*value)) == value);
    if (const auto value = ParseNumber<std::int32_t>(input, {.minus = false})) Require(*value >= 0);
    if (const auto value = ParseNumber<double>(input, {.nonFinite = false})) Require(std::isfinite(*value));
    if (const auto value = ParseNumber<float>(input, kInvariantCultureNumber)) {
        const auto again = ParseNumber<float>(FormatFloat(*value), kInvariantCultureNumber);
        Require(again.has_value());
        Require(std::isnan(*value)
                    ? std::isnan(*again)
                    : std::bit_cast<std::uint32_t>(*again) == std::bit_cast<std::uint32_t>(*value));
    }
    return 0;
}
