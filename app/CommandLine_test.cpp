/*
 * Checks the command-line parser through its public functions: which arguments it takes, what it
 * stores for them, and the exact text of its refusals. Parse hands a list of arguments to the span
 * overload, and Accepted and Refused unwrap the resulting variant, recording a test failure when
 * it holds the other alternative. Two tables carry the bulk of the cases, one of values that must
 * be stored and one of full command lines that must be refused with a given message. Smaller tests
 * cover what a table row can't show, such as help, the argv overload and the usage text. The tests
 * share no state and can run in any order.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

namespace pellimor::app {
namespace {

// Builds the span explicitly, which selects the span overload and not the one for main(). The
// views must stay valid during the call; the tests pass literals or strings that outlive it.
CommandLineResult Parse(const std::vector<std::string_view>& args) {
    return ParseCommandLine(std::span<const std::string_view>(args));
}

// Describes a command line in failure output. The brackets keep empty arguments and spaces
// visible: "--screenshot" followed by an empty argument becomes "[--screenshot] [] ".
std::string Joined(const std::vector<std::string_view>& args) {
    std::string text;
    for (const auto arg : args) text += "[" + std::string(arg) + "] ";
    return text;
}

// Parses args that must be accepted and returns the options (default ones after a reported failure).
CommandLineOptions Accepted(const std::vector<std::string_view>& args) {
    const CommandLineResult result = Parse(args);
    if (const auto* error = std::get_if<CommandLineError>(&result)) {
        // ADD_FAILURE records the failure and goes on. The ASSERT macros return without a value,
        // so they can't be used in a function that returns options.
        ADD_FAILURE() << Joined(args) << "refused: " << error->message;
        return {};
    }
    return std::get<CommandLineOptions>(result);
}

// The error message for args that must be refused (without --help).
std::string Refused(const std::vector<std::string_view>& args) {
    const CommandLineResult result = Parse(args);
    const auto* error = std::get_if<CommandLineError>(&result);
    if (error == nullptr) {
        ADD_FAILURE() << Joined(args) << "was accepted";
        return {};
    }
    // A help result would also arrive as a CommandLineError, so the flag is checked apart from the
    // message.
    EXPECT_FALSE(error->help) << Joined(args);
    return error->message;
}

// The optionals are joined with || through their conversion to bool, so one expression covers them
// all, but a failure doesn't tell which one was set. A new optional field has to be added here by
// hand. The two plain bool flags are tested on their own.
TEST(CommandLineTest, NoArgumentsLeaveEveryOptionUnset) {
    const CommandLineOptions o = Accepted({});
    EXPECT_FALSE(o.dataDir || o.assets || o.window || o.lang || o.region || o.remoteConfig ||
                 o.remoteConfigLatency || o.notificationIntent || o.now || o.seed || o.adsLatency ||
                 o.adsFill || o.frames || o.seconds || o.autoplay || o.botChoice || o.screenshot ||
                 o.screenshotAt);
    EXPECT_FALSE(o.offline);
    EXPECT_FALSE(o.headless);
}

// One accepted value. The check is a function because the fields have different types, and some
// rows look at a part of the value, such as the height of a window.
struct ValueCase {
    std::string_view option;
    std::string_view value;
    std::function<void(const CommandLineOptions&)> expect;
};

// Every option with a value, in both spellings, alone on the command line.
TEST(CommandLineTest, AcceptsEveryValueOptionInBothForms) {
    using O = CommandLineOptions;
    // Comparing an optional with a plain value is false when it is empty, so EXPECT_EQ then fails
    // without a dereference. Several rows sit on a limit: a side of 16384, a locale of 26 + 6 = 32
    // characters, and the largest 64-bit seed and frame count. 2000-02-29 exists because 2000
    // divides by 400. "-odd" is a value even in the two-argument form, since only a leading "--"
    // marks an option. The "-0" rows use signbit because -0.0 == 0.0 would hide a negative zero.
    const std::vector<ValueCase> cases = {
        {"--data-dir", "/tmp/save dir", [](const O& o) { EXPECT_EQ(o.dataDir, "/tmp/save dir"); }},
        {"--data-dir", "-odd", [](const O& o) { EXPECT_EQ(o.dataDir, "-odd"); }},
        {"--assets", "assets", [](const O& o) { EXPECT_EQ(o.assets, "assets"); }},
        {"--window", "720x1280",
         [](const O& o) {
             // ASSERT_TRUE leaves the lambda when no size was stored, so the two dereferences
             // below run only with a value.
             ASSERT_TRUE(o.window);
             EXPECT_EQ(o.window->width, 720);
             EXPECT_EQ(o.window->height, 1280);
         }},
        {"--window", "1x16384", [](const O& o) { EXPECT_EQ(o.window->height, 16384); }},
        {"--lang", "ja", [](const O& o) { EXPECT_EQ(o.lang, "ja"); }},
        {"--lang", "en_US", [](const O& o) { EXPECT_EQ(o.lang, "en_US"); }},
        {"--lang", "zh_CN", [](const O& o) { EXPECT_EQ(o.lang, "zh_CN"); }},
        {"--lang", "zh-Hans", [](const O& o) { EXPECT_EQ(o.lang, "zh-Hans"); }},
        {"--lang", "zh_TW", [](const O& o) { EXPECT_EQ(o.lang, "zh_TW"); }},
        {"--lang", "zh-Hant", [](const O& o) { EXPECT_EQ(o.lang, "zh-Hant"); }},
        {"--lang", "zh", [](const O& o) { EXPECT_EQ(o.lang, "zh"); }},
        {"--lang", "sr_RS.UTF-8@latin", [](const O& o) { EXPECT_EQ(o.lang, "sr_RS.UTF-8@latin"); }},
        {"--lang", std::string_view("abcdefghijklmnopqrstuvwxyz012345"),
         [](const O& o) { EXPECT_EQ(o.lang->size(), 32u); }},
        {"--region", "JP", [](const O& o) { EXPECT_EQ(o.region, "JP"); }},
        {"--region", "JPN", [](const O& o) { EXPECT_EQ(o.region, "JPN"); }},
        {"--region", "cHn", [](const O& o) { EXPECT_EQ(o.region, "CHN"); }},
        {"--remote-config", "remote.json", [](const O& o) { EXPECT_EQ(o.remoteConfig, "remote.json"); }},
        {"--remote-config-latency", "0", [](const O& o) { EXPECT_EQ(o.remoteConfigLatency, 0.0); }},
        {"--remote-config-latency", "0.5", [](const O& o) { EXPECT_EQ(o.remoteConfigLatency, 0.5); }},
        {"--remote-config-latency", "30", [](const O& o) { EXPECT_EQ(o.remoteConfigLatency, 30.0); }},
        {"--remote-config-latency", "-0",
         [](const O& o) { EXPECT_FALSE(std::signbit(*o.remoteConfigLatency)); }},
        {"--notification-intent", "daily_gift",
         [](const O& o) { EXPECT_EQ(o.notificationIntent, "daily_gift"); }},
        {"--now", "2026-03-01T09:30:05",
         [](const O& o) {
             // Each part of the date has a different number, so two swapped fields would show up:
             // 2026, 3, 1, 9, 30 and 5.
             ASSERT_TRUE(o.now);
             EXPECT_EQ(o.now->text, "2026-03-01T09:30:05");
             EXPECT_EQ(o.now->year, 2026);
             EXPECT_EQ(o.now->month, 3);
             EXPECT_EQ(o.now->day, 1);
             EXPECT_EQ(o.now->hour, 9);
             EXPECT_EQ(o.now->minute, 30);
             EXPECT_EQ(o.now->second, 5);
         }},
        {"--now", "2024-02-29T23:59:59", [](const O& o) { EXPECT_EQ(o.now->day, 29); }},
        {"--now", "2000-02-29T00:00:00", [](const O& o) { EXPECT_EQ(o.now->year, 2000); }},
        {"--now", "0001-01-01T00:00:00", [](const O& o) { EXPECT_EQ(o.now->year, 1); }},
        {"--now", "9999-12-31T23:59:59", [](const O& o) { EXPECT_EQ(o.now->month, 12); }},
        {"--seed", "0", [](const O& o) { EXPECT_EQ(o.seed, 0u); }},
        {"--seed", "18446744073709551615",
         [](const O& o) { EXPECT_EQ(o.seed, std::numeric_limits<std::uint64_t>::max()); }},
        {"--ads-latency", "0", [](const O& o) { EXPECT_EQ(o.adsLatency, 0.0); }},
        {"--ads-latency", "2.5", [](const O& o) { EXPECT_EQ(o.adsLatency, 2.5); }},
        {"--ads-latency", "1e-3", [](const O& o) { EXPECT_EQ(o.adsLatency, 0.001); }},
        {"--ads-latency", "-0", [](const O& o) { EXPECT_FALSE(std::signbit(*o.adsLatency)); }},
        {"--ads-fill", "0", [](const O& o) { EXPECT_EQ(o.adsFill, 0.0); }},
        {"--ads-fill", "1", [](const O& o) { EXPECT_EQ(o.adsFill, 1.0); }},
        {"--ads-fill", ".25", [](const O& o) { EXPECT_EQ(o.adsFill, 0.25); }},
        {"--frames", "1", [](const O& o) { EXPECT_EQ(o.frames, 1); }},
        {"--frames", "9223372036854775807",
         [](const O& o) { EXPECT_EQ(o.frames, std::numeric_limits<std::int64_t>::max()); }},
        {"--seconds", "0.5", [](const O& o) { EXPECT_EQ(o.seconds, 0.5); }},
        {"--seconds", "30", [](const O& o) { EXPECT_EQ(o.seconds, 30.0); }},
        {"--autoplay", "3", [](const O& o) { EXPECT_EQ(o.autoplay, 3); }},
        {"--bot-choice", "accept", [](const O& o) { EXPECT_EQ(o.botChoice, BotChoice::Accept); }},
        {"--bot-choice", "decline", [](const O& o) { EXPECT_EQ(o.botChoice, BotChoice::Decline); }},
        {"--screenshot", "shot.png", [](const O& o) { EXPECT_EQ(o.screenshot, "shot.png"); }},
    };
    for (const ValueCase& c : cases) {
        // Kept in a named string because the argument list below holds only a view of it; the text
        // has to live until Accepted returns.
        const std::string joined = std::string(c.option) + "=" + std::string(c.value);
        // Names the row in each failure below, including those reported inside the lambda.
        SCOPED_TRACE(joined);
        c.expect(Accepted({c.option, c.value}));
        // The same check runs on both spellings, so "--seed 0" and "--seed=0" have to give equal
        // results.
        c.expect(Accepted({joined}));
    }
}

// Splitting at the last '=' would turn "--data-dir=a=b" into an option called "--data-dir=a". The
// second case is the way to pass a value that starts with "--", which the two-argument form
// refuses.
TEST(CommandLineTest, EqualsFormKeepsEverythingAfterTheFirstEquals) {
    EXPECT_EQ(Accepted({"--data-dir=a=b"}).dataDir, "a=b");
    EXPECT_EQ(Accepted({"--data-dir=--odd"}).dataDir, "--odd");
}

// The need for --screenshot can be judged only once all arguments are read. A check made on
// meeting --screenshot-at would refuse the second line, where --screenshot comes later.
TEST(CommandLineTest, ScreenshotAtComesWithScreenshotInEitherOrder) {
    EXPECT_EQ(Accepted({"--screenshot", "a.png", "--screenshot-at", "0"}).screenshotAt, 0.0);
    EXPECT_EQ(Accepted({"--screenshot-at=1.5", "--screenshot=a.png"}).screenshotAt, 1.5);
}

TEST(CommandLineTest, FlagsAndAFullCommandLine) {
    // Mixes both spellings with flags, so a parser that takes one argument too many or too few
    // after an option goes out of step and fails here. For instance, --headless must not swallow
    // --offline, and --autoplay=2 must not take --bot-choice.
    const CommandLineOptions o =
        Accepted({"--headless", "--offline", "--seed", "7", "--autoplay=2", "--bot-choice", "decline",
                  "--frames", "600", "--lang=ja", "--region", "JP", "--window", "720x1280"});
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.offline);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.autoplay, 2);
    EXPECT_EQ(o.botChoice, BotChoice::Decline);
    EXPECT_EQ(o.frames, 600);
    EXPECT_EQ(o.lang, "ja");
    EXPECT_EQ(o.region, "JP");
    EXPECT_EQ(o.window->width, 720);
}

// One refused command line. It holds the whole argument list because some mistakes need two
// options or a repeated one. The message is an owning string, since several rows build it from a
// shared prefix.
struct ErrorCase {
    std::vector<std::string_view> args;
    std::string message;
};

TEST(CommandLineTest, RefusesBadArgumentsWithAMessageNamingOptionAndText) {
    using namespace std::string_view_literals;
    // Both prefixes end just before the quoted text, so a row adds only the quotes and the bad
    // value.
    const std::string notLocale =
        "--lang: not a locale code (1–32 letters, digits, '_', '-', '.', '@', starting with a letter): ";
    const std::string notSize = "--window: not a size WxH with each side a whole number from 1 to 16384: ";
    // Many rows lie one step past an accepted value: 16385 pixels, a locale of 26 + 7 = 33
    // characters, 2147483648 = 2^31 for --autoplay and 9223372036854775808 = 2^63 for --frames.
    // 1e400 has good syntax but is too large for a double. "0x600" is a window of width 0, not a
    // hexadecimal number. 2100 is no leap year, as it divides by 100 but not by 400. The NUL row
    // needs the sv suffix; without it the view would end at the NUL and hold just "a".
    const std::vector<ErrorCase> cases = {
        // Unknown options and positional arguments.
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--bogus=1"}, "unknown option '--bogus'"},
        {{"--Seed", "1"}, "unknown option '--Seed'"},
        {{"-h"}, "unknown option '-h'"},
        {{"--=x"}, "unknown option '--'"},
        {{"levels"}, "unexpected argument 'levels'"},
        {{"--offline", "extra"}, "unexpected argument 'extra'"},
        {{"--"}, "unexpected argument '--'"},
        {{"-"}, "unexpected argument '-'"},
        {{""}, "unexpected argument ''"},
        // Missing values: at the end, or followed by another option.
        {{"--seed"}, "--seed: missing value N"},
        {{"--offline", "--data-dir"}, "--data-dir: missing value DIR"},
        {{"--data-dir", "--offline"}, "--data-dir: missing value DIR"},
        {{"--now"}, "--now: missing value YYYY-MM-DDTHH:MM:SS"},
        // Flags take no value; no option may be given twice.
        {{"--offline=yes"}, "--offline: takes no value: 'yes'"},
        {{"--help="}, "--help: takes no value: ''"},
        {{"--seed", "1", "--seed=2"}, "--seed: given more than once"},
        {{"--headless", "--headless"}, "--headless: given more than once"},
        // Whole numbers: syntax, sign, trailing garbage, range.
        {{"--frames", "abc"}, "--frames: not a whole number ≥ 1: 'abc'"},
        {{"--frames", "12x"}, "--frames: not a whole number ≥ 1: '12x'"},
        {{"--frames", "0"}, "--frames: not a whole number ≥ 1: '0'"},
        {{"--frames", "-5"}, "--frames: not a whole number ≥ 1: '-5'"},
        {{"--frames", "+5"}, "--frames: not a whole number ≥ 1: '+5'"},
        {{"--frames", " 5"}, "--frames: not a whole number ≥ 1: ' 5'"},
        {{"--frames", "1.0"}, "--frames: not a whole number ≥ 1: '1.0'"},
        {{"--frames="}, "--frames: not a whole number ≥ 1: ''"},
        {{"--frames", "9223372036854775808"}, "--frames: not a whole number ≥ 1: '9223372036854775808'"},
        {{"--autoplay", "0"}, "--autoplay: not a whole number ≥ 1: '0'"},
        {{"--autoplay", "2147483648"}, "--autoplay: not a whole number ≥ 1: '2147483648'"},
        {{"--seed", "-1"}, "--seed: not a whole number from 0 to 18446744073709551615: '-1'"},
        {{"--seed", "0x10"}, "--seed: not a whole number from 0 to 18446744073709551615: '0x10'"},
        {{"--seed", "18446744073709551616"},
         "--seed: not a whole number from 0 to 18446744073709551615: '18446744073709551616'"},
        // Decimal numbers: range, NaN and infinities, trailing garbage, locale-style commas.
        {{"--seconds", "0"}, "--seconds: not a finite number of seconds > 0: '0'"},
        {{"--seconds", "-1"}, "--seconds: not a finite number of seconds > 0: '-1'"},
        {{"--seconds", "nan"}, "--seconds: not a finite number of seconds > 0: 'nan'"},
        {{"--seconds", "inf"}, "--seconds: not a finite number of seconds > 0: 'inf'"},
        {{"--seconds", "12x"}, "--seconds: not a finite number of seconds > 0: '12x'"},
        {{"--ads-latency", "-0.5"}, "--ads-latency: not a finite number of seconds ≥ 0: '-0.5'"},
        {{"--ads-latency", "NaN"}, "--ads-latency: not a finite number of seconds ≥ 0: 'NaN'"},
        {{"--ads-latency", "infinity"}, "--ads-latency: not a finite number of seconds ≥ 0: 'infinity'"},
        {{"--ads-latency", "1e400"}, "--ads-latency: not a finite number of seconds ≥ 0: '1e400'"},
        {{"--ads-latency", "1,5"}, "--ads-latency: not a finite number of seconds ≥ 0: '1,5'"},
        {{"--ads-latency", "1.5 "}, "--ads-latency: not a finite number of seconds ≥ 0: '1.5 '"},
        {{"--remote-config-latency", "-0.1"},
         "--remote-config-latency: not a finite number of seconds ≥ 0: '-0.1'"},
        {{"--remote-config-latency", "NaN"},
         "--remote-config-latency: not a finite number of seconds ≥ 0: 'NaN'"},
        {{"--remote-config-latency", "inf"},
         "--remote-config-latency: not a finite number of seconds ≥ 0: 'inf'"},
        {{"--remote-config-latency", "0.5s"},
         "--remote-config-latency: not a finite number of seconds ≥ 0: '0.5s'"},
        {{"--remote-config-latency"}, "--remote-config-latency: missing value SECONDS"},
        {{"--remote-config", "r.json", "--remote-config-latency=1", "--remote-config-latency", "2"},
         "--remote-config-latency: given more than once"},
        {{"--ads-fill", "1.01"}, "--ads-fill: not a number from 0 to 1: '1.01'"},
        {{"--ads-fill", "-0.1"}, "--ads-fill: not a number from 0 to 1: '-0.1'"},
        {{"--ads-fill", "nan"}, "--ads-fill: not a number from 0 to 1: 'nan'"},
        {{"--ads-fill", "50%"}, "--ads-fill: not a number from 0 to 1: '50%'"},
        {{"--screenshot", "a.png", "--screenshot-at", "-1"},
         "--screenshot-at: not a finite number of seconds ≥ 0: '-1'"},
        {{"--screenshot", "a.png", "--screenshot-at", "inf"},
         "--screenshot-at: not a finite number of seconds ≥ 0: 'inf'"},
        // Window sizes.
        {{"--window", "800"}, notSize + "'800'"},
        {{"--window", "800x"}, notSize + "'800x'"},
        {{"--window", "0x600"}, notSize + "'0x600'"},
        {{"--window", "800X600"}, notSize + "'800X600'"},
        {{"--window", "8x6x2"}, notSize + "'8x6x2'"},
        {{"--window", "16385x10"}, notSize + "'16385x10'"},
        // Locale and region codes.
        {{"--lang", "en US"}, notLocale + "'en US'"},
        {{"--lang="}, notLocale + "''"},
        {{"--lang", "-ja"}, notLocale + "'-ja'"},
        {{"--lang", "日本"}, notLocale + "'日本'"},
        {{"--lang", "abcdefghijklmnopqrstuvwxyz0123456"}, notLocale + "'abcdefghijklmnopqrstuvwxyz0123456'"},
        {{"--region", "C"}, "--region: not an ISO country code (2 or 3 letters): 'C'"},
        {{"--region", "CHNA"}, "--region: not an ISO country code (2 or 3 letters): 'CHNA'"},
        {{"--region", "C1"}, "--region: not an ISO country code (2 or 3 letters): 'C1'"},
        {{"--region="}, "--region: not an ISO country code (2 or 3 letters): ''"},
        // Dates and times that do not exist, and wrong shapes.
        {{"--now", "2026-02-30T10:00:00"}, "--now: no such date: '2026-02-30T10:00:00'"},
        {{"--now", "2026-13-01T00:00:00"}, "--now: no such date: '2026-13-01T00:00:00'"},
        {{"--now", "2026-00-10T00:00:00"}, "--now: no such date: '2026-00-10T00:00:00'"},
        {{"--now", "2026-01-00T00:00:00"}, "--now: no such date: '2026-01-00T00:00:00'"},
        {{"--now", "2026-04-31T00:00:00"}, "--now: no such date: '2026-04-31T00:00:00'"},
        {{"--now", "2025-02-29T00:00:00"}, "--now: no such date: '2025-02-29T00:00:00'"},
        {{"--now", "2100-02-29T00:00:00"}, "--now: no such date: '2100-02-29T00:00:00'"},
        {{"--now", "0000-01-01T00:00:00"}, "--now: no such date: '0000-01-01T00:00:00'"},
        {{"--now", "2026-01-01T24:00:00"},
         "--now: no such time of day (00:00:00–23:59:59): '2026-01-01T24:00:00'"},
        {{"--now", "2026-01-01T23:60:00"},
         "--now: no such time of day (00:00:00–23:59:59): '2026-01-01T23:60:00'"},
        {{"--now", "2026-01-01T23:59:60"},
         "--now: no such time of day (00:00:00–23:59:59): '2026-01-01T23:59:60'"},
        {{"--now", "2026-01-01 10:00:00"},
         "--now: not a date and time YYYY-MM-DDTHH:MM:SS: '2026-01-01 10:00:00'"},
        {{"--now", "2026-1-01T10:00:00"},
         "--now: not a date and time YYYY-MM-DDTHH:MM:SS: '2026-1-01T10:00:00'"},
        {{"--now", "2026-01-01T10:00"}, "--now: not a date and time YYYY-MM-DDTHH:MM:SS: '2026-01-01T10:00'"},
        {{"--now", "2026-01-01T10:00:00Z"},
         "--now: not a date and time YYYY-MM-DDTHH:MM:SS: '2026-01-01T10:00:00Z'"},
        {{"--now", "2026-01-01t10:00:00"},
         "--now: not a date and time YYYY-MM-DDTHH:MM:SS: '2026-01-01t10:00:00'"},
        // Other values.
        {{"--bot-choice", "maybe"}, "--bot-choice: neither accept nor decline: 'maybe'"},
        {{"--bot-choice", "Accept"}, "--bot-choice: neither accept nor decline: 'Accept'"},
        {{"--data-dir="}, "--data-dir: empty value: ''"},
        {{"--screenshot", ""}, "--screenshot: empty value: ''"},
        {{"--assets", "a\0b"sv}, "--assets: contains a NUL byte: 'a\\x00b'"},
        {{"--notification-intent="},
         "--notification-intent: not an id (UTF-8 text without control characters): ''"},
        {{"--notification-intent", "a\tb"},
         "--notification-intent: not an id (UTF-8 text without control characters): 'a\\x09b'"},
        // Combinations.
        {{"--frames", "10", "--seconds", "1"}, "--frames and --seconds cannot be used together"},
        {{"--seconds=1", "--frames=10"}, "--frames and --seconds cannot be used together"},
        {{"--screenshot-at", "1"}, "--screenshot-at needs --screenshot"},
    };
    // A mismatch doesn't stop the loop, so one run reports all the rows that fail.
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(Joined(c.args));
        // Compares the complete message, so changing the wording in the parser means changing it
        // here too. If the arguments are accepted, Refused returns an empty string and this
        // comparison fails as well.
        EXPECT_EQ(Refused(c.args), c.message);
    }
}

// The message goes to a terminal or a log as one line, so bytes that could break it appear as \xNN
// while valid text stays readable.
TEST(CommandLineTest, QuotedTextStaysOnePrintableLine) {
    // The argument holds a real line break, byte 0x0a; the expected text holds a backslash, 'x',
    // '0' and 'a' in its place.
    EXPECT_EQ(Refused({"--frames", "1\n2"}), "--frames: not a whole number ≥ 1: '1\\x0a2'");
    // 0xff never occurs in UTF-8, and 0xc3 starts a two-byte character whose second byte is
    // absent. Both are escaped singly.
    EXPECT_EQ(Refused({"--frames", "\xff\xc3"}), "--frames: not a whole number ≥ 1: '\\xff\\xc3'");
    // These three bytes have the pattern of a UTF-8 character but encode the surrogate U+D800,
    // which UTF-8 forbids. A check of lead and continuation bits alone would let them through.
    EXPECT_EQ(Refused({"--frames", "\xed\xa0\x80"}), "--frames: not a whole number ≥ 1: '\\xed\\xa0\\x80'");
    // The argument is the five characters a\x41, with no control byte in it. Its backslash is
    // doubled in the message, so typed text can't be confused with an escaped byte.
    EXPECT_EQ(Refused({"--frames", "a\\x41"}), "--frames: not a whole number ≥ 1: 'a\\\\x41'");
    // Valid text beyond ASCII is quoted as it is, so escaping everything from 0x80 up would fail
    // here.
    EXPECT_EQ(Refused({"--frames", "é"}), "--frames: not a whole number ≥ 1: 'é'");
}

// In the lists with a mistake, --help comes last, so a parser that returns at its first error
// fails. In the last list, --help follows an option that wants a value; it still counts as help,
// since an argument starting with "--" is not taken as a value.
TEST(CommandLineTest, HelpWinsOverEveryMistake) {
    for (const auto& args : std::vector<std::vector<std::string_view>>{
             {"--help"}, {"--bogus", "--help"}, {"--frames", "abc", "--help"}, {"--data-dir", "--help"}}) {
        SCOPED_TRACE(Joined(args));
        const CommandLineResult result = Parse(args);
        const auto* error = std::get_if<CommandLineError>(&result);
        // Stops the test when options came back, because the lines below dereference the pointer.
        ASSERT_NE(error, nullptr);
        EXPECT_TRUE(error->help);
        EXPECT_EQ(error->message, "");
    }
    // As the value of the '=' form it is only text.
    EXPECT_EQ(Accepted({"--data-dir=--help"}).dataDir, "--help");
}

TEST(CommandLineTest, ArgvOverloadSkipsTheProgramName) {
    const char* const argv[] = {"pellimor", "--seed", "5", "--headless"};
    // The count includes the program name, so 4 leaves three arguments to parse. If argv[0] were
    // not skipped, "pellimor" would be refused as a positional argument.
    const CommandLineResult result = ParseCommandLine(4, argv);
    // std::get throws on the wrong alternative; the assertion ends the test with a plain failure
    // first.
    ASSERT_TRUE(std::holds_alternative<CommandLineOptions>(result));
    EXPECT_EQ(std::get<CommandLineOptions>(result).seed, 5u);
    EXPECT_TRUE(std::get<CommandLineOptions>(result).headless);
    // A count of 1 means no arguments. The other entries of argv are still there but lie beyond
    // the count and must not be read.
    EXPECT_TRUE(std::holds_alternative<CommandLineOptions>(ParseCommandLine(1, argv)));
    // With a count of 0 there is no argv[0] to skip. Working out argc - 1 would give -1, and the
    // null pointer must not be read.
    EXPECT_TRUE(std::holds_alternative<CommandLineOptions>(ParseCommandLine(0, nullptr)));
}

// Every option in the help appears in the one-line usage and the other way round.
TEST(CommandLineTest, UsageIsOneLineAndHelpListsEveryOption) {
    const std::string usage = UsageLine();
    // Only chosen pieces of the usage are compared as text; the comparison of option names further
    // down covers the rest.
    EXPECT_TRUE(usage.starts_with("usage: pellimor [--data-dir DIR] [--assets DIR] [--window WxH]"));
    EXPECT_NE(usage.find("[--remote-config FILE] [--remote-config-latency SECONDS]"), std::string::npos);
    EXPECT_EQ(usage.find('\n'), std::string::npos);
    // The '|' and the nested brackets in the next check show the parser's rules: --frames excludes
    // --seconds, and --screenshot-at needs --screenshot.
    EXPECT_NE(usage.find("[--frames N | --seconds S]"), std::string::npos);
    EXPECT_NE(usage.find("[--screenshot FILE [--screenshot-at SECONDS]]"), std::string::npos);

    const std::string help = HelpText();
    EXPECT_TRUE(help.starts_with(usage + "\n"));
    EXPECT_TRUE(help.ends_with("\n"));
    // Collects the sorted, distinct option names in a text. It works on the usage and on the help
    // alike because it looks only for "--" and the name after it.
    const auto options = [](const std::string& text) {
        std::vector<std::string> names;
        // Going on from at + 2 steps over the "--" just found; otherwise the search would find it
        // again forever.
        for (std::size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at + 2)) {
            // A name ends at the first character that is neither a lower-case letter nor '-', so
            // "[--ads-latency SECONDS]" gives "--ads-latency". If the text ends with the name, end
            // is npos, and substr cuts the huge length down to what is left.
            const std::size_t end = text.find_first_not_of("abcdefghijklmnopqrstuvwxyz-", at + 2);
            names.push_back(text.substr(at, end - at));
        }
        // std::unique removes only neighbouring duplicates, so sorting has to come first. It also
        // makes the comparison below independent of the order in which the two texts name their
        // options.
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
        return names;
    };
    // Cuts off the usage line that opens the help. With it left in, an option without a line of
    // its own would still be found, and the comparison would miss it.
    const std::vector<std::string> listed = options(help.substr(usage.size()));
    // The 20 fields of CommandLineOptions and --help make 21. This number has to change with each
    // option added or removed, and it also catches one left out of both texts.
    EXPECT_EQ(listed.size(), 21u);
    EXPECT_EQ(listed, options(usage));
    // Each option the help lists is one the parser knows.
    for (const std::string& name : listed) {
        SCOPED_TRACE(name);
        // The option stands alone, so one that wants a value is refused for lacking it, a flag is
        // accepted, and --help gives an empty message. All of these pass; just "unknown option" in
        // the message fails.
        const CommandLineResult result = Parse({name});
        if (const auto* error = std::get_if<CommandLineError>(&result)) {
            EXPECT_EQ(error->message.find("unknown option"), std::string::npos) << error->message;
        }
    }
}

TEST(CommandLineTest, ErrorReportIsPrefixedMessageThenUsage) {
    // UsageLine has no line break of its own, so the expected report adds one after the message
    // and one after the usage. Taking the usage from the function keeps this test valid when
    // options change.
    EXPECT_EQ(FormatCommandLineError(CommandLineError{"unknown option '--x'", false}),
              "pellimor: unknown option '--x'\n" + UsageLine() + "\n");
}

}  // namespace
}  // namespace pellimor::app
