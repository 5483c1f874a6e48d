// Splits the input at NUL bytes into arguments and parses them. Besides not crashing, a result must keep
// the promises of the header: error messages are one printable line, and accepted options obey their ranges.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>
#include <vector>

#include "app/CommandLine.h"

namespace {

// Calls abort instead of using assert, so the check also holds in builds that define NDEBUG, and
// libFuzzer records the abort as a crash together with the input.
void Require(bool holds) {
    if (!holds) std::abort();
}

void CheckError(const pellimor::app::CommandLineError& error) {
    // Exactly one of the two holds: a help result has no message, and a real error has some text.
    Require(error.help == error.message.empty());
    // The cast matters where char is signed: the bytes of a quoted 'é' would be negative there and
    // fail the >= 0x20 test.
    for (const char c : error.message) Require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
    Require(pellimor::app::FormatCommandLineError(error).starts_with("pellimor: "));
}

// Tests has_value before each dereference, because an option that was not given is a valid result.
void CheckOptions(const pellimor::app::CommandLineOptions& o) {
    // Rules between two options come first; the parser can settle them only after reading all
    // arguments.
    Require(!(o.frames && o.seconds));
    Require(!o.screenshotAt || o.screenshot);
    if (o.frames) Require(*o.frames >= 1);
    if (o.autoplay) Require(*o.autoplay >= 1);
    if (o.seconds) Require(std::isfinite(*o.seconds) && *o.seconds > 0);
    if (o.adsLatency) Require(std::isfinite(*o.adsLatency) && *o.adsLatency >= 0);
    if (o.remoteConfigLatency) Require(std::isfinite(*o.remoteConfigLatency) && *o.remoteConfigLatency >= 0);
    if (o.screenshotAt) Require(std::isfinite(*o.screenshotAt) && *o.screenshotAt >= 0);
    if (o.adsFill) Require(*o.adsFill >= 0 && *o.adsFill <= 1);
    if (o.window) Require(o.window->width >= 1 && o.window->height >= 1);
    if (o.region) Require(o.region->size() == 2 || o.region->size() == 3);
    if (o.lang) Require(!o.lang->empty() && o.lang->size() <= 32);
    if (o.now) {
        Require(o.now->text.size() == 19);
        Require(o.now->month >= 1 && o.now->month <= 12 && o.now->day >= 1 && o.now->day <= 31);
        Require(o.now->hour <= 23 && o.now->minute <= 59 && o.now->second <= 59);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> args;
    for (std::size_t start = 0;;) {
        const std::size_t end = input.find('\0', start);
        // Runs before the end test, so the last piece is kept even when empty: no input gives one
        // empty argument, and "a" followed by NUL gives "a" and "".
        args.push_back(
            input.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // The views in args point into data, which libFuzzer keeps alive for the whole call.
    const pellimor::app::CommandLineResult parsed = pellimor::app::ParseCommandLine(args);
    if (const auto* error = std::get_if<pellimor::app::CommandLineError>(&parsed)) {
        CheckError(*error);
    } else {
        CheckOptions(std::get<pellimor::app::CommandLineOptions>(parsed));
    }
    return 0;
}
