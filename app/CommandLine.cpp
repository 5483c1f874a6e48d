/*
 * Turns the program's arguments into a CommandLineOptions, or into an error that holds a message
 * or a request for help. The table kOptions drives the work: ParseCommandLine finds an argument's
 * row by name, settles its value and hands that to the row's apply function, which checks the text
 * and stores it. A refusal travels back as a Problem, and the first one ends the parse. Rules
 * between options wait until the loop is over, since options may come in any order. HelpText() is
 * built from the same table, while the usage line is written out by hand.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "engine/text/ParseNumber.h"
#include "engine/text/Quote.h"

namespace pellimor::app {

namespace {

// What is wrong with a value, as the message puts it ("not a whole number ≥ 1"); empty when it was taken.
using Problem = std::optional<std::string_view>;
using Apply = Problem (*)(std::string_view value, CommandLineOptions& options);

// One row of kOptions. The metavar does two jobs: when empty it makes the option a flag, otherwise
// its text appears in the help and in the "missing value" message.
struct OptionSpec {
    std::string_view name;     // without the leading "--"
    std::string_view metavar;  // empty for a flag, which takes no value
    std::string_view help;     // one sentence for HelpText()
    // Gets an empty value for a flag. It may leave its option changed when it refuses, because
    // ParseCommandLine then returns the error and drops the options.
    Apply apply;
};

// Fixed ranges keep the answer independent of the C locale, and bytes of a multi-byte UTF-8
// character are simply not letters.
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}
char ToAsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// An argument may hold anything, but a message must stay one line: C0 controls, DEL and invalid bytes are
// escaped. C1 controls are kept, as an accepted --notification-intent keeps them.
std::string Quote(std::string_view text) {
    return easel::text::Quote(text, {.mark = '\'', .escaped = easel::text::ControlSet::C0AndDel});
}

// Valid UTF-8 without ASCII control bytes: text that can be logged and stored as it is.
bool IsPrintableUtf8(std::string_view text) {
    // The same control set as in Quote, so both agree on what counts as a control character.
    return easel::text::IsPrintableUtf8(text, easel::text::ControlSet::C0AndDel);
}

// A whole number in base 10 that uses all of the text and lies in [least, most].
template <class T>
std::optional<T> ParseWhole(std::string_view text, T least, T most) {
    const std::optional<T> value = easel::text::ParseNumber<T>(text);
    // Both bounds are inclusive. When most is the type's own maximum the upper test cannot fail,
    // so a larger number has to be refused by ParseNumber.
    if (!value || *value < least || *value > most) return std::nullopt;
    return value;
}

// A finite decimal number that uses all of the text ("1.5", "2e-3"); infinities and NaN are refused.
std::optional<double> ParseFinite(std::string_view text) {
    const std::optional<double> value = easel::text::ParseNumber<double>(text, {.nonFinite = false});
    if (!value) return std::nullopt;
    // Negative zero equals zero and would pass the callers' "< 0" tests; returning 0.0 drops its
    // sign before it is stored.
    return *value == 0 ? 0.0 : *value;  // "-0" means 0
}

// The month must already be 1 to 12, as it indexes the array unchecked. 2000 divides by 400, so
// its February has 29 days; 1900 divides by 100 but not by 400, so it has 28.
int DaysInMonth(int year, int month) {
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

// Checks the shape first, then reads the numbers, then their ranges. The out parameter is filled
// before the range checks, so after a refusal it may hold an impossible date.
Problem ParseStartTime(std::string_view text, StartTime& out) {
    static constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd";
    static constexpr Problem kBadShape = "not a date and time YYYY-MM-DDTHH:MM:SS";
    // Equal lengths are what make text[i] valid in the loop below.
    if (text.size() != kShape.size()) return kBadShape;
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        // A 'd' in the shape stands for one digit and the rest must match exactly, so "2026-03-01
        // 09:30:00" fails at the space where 'T' belongs.
        const bool fits = kShape[i] == 'd' ? IsAsciiDigit(text[i]) : text[i] == kShape[i];
        if (!fits) return kBadShape;
    }
    // Needs no error handling, as the shape check has proved these positions to be digits, and
    // four digits at most cannot overflow. In "2026-03-01T09:30:00", field(5, 2) reads '0' and '3'
    // and gives 3.
    const auto field = [&](std::size_t at, std::size_t length) {
        std::int32_t value = 0;
        for (std::size_t i = at; i < at + length; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    out = StartTime{std::string(text), field(0, 4),  field(5, 2), field(8, 2),
                    field(11, 2),      field(14, 2), field(17, 2)};
    // The month is tested before DaysInMonth uses it as an index, so keep this order. 2026-02-29
    // is refused, since 2026 is no leap year and day 29 exceeds 28.
    if (out.year < 1 || out.month < 1 || out.month > 12 || out.day < 1 ||
        out.day > DaysInMonth(out.year, out.month)) {
        return "no such date";
    }
    // Only upper limits are needed, as fields made of digits cannot be negative. Both 24:00:00 and
    // a leap second written as :60 are refused.
    if (out.hour > 23 || out.minute > 59 || out.second > 59) return "no such time of day (00:00:00–23:59:59)";
    return std::nullopt;
}

// A file or folder name: anything the system can take, which excludes the empty text and NUL bytes.
Problem ParsePath(std::string_view text, std::optional<std::string>& out) {
    if (text.empty()) return "empty value";
    if (text.find('\0') != std::string_view::npos) return "contains a NUL byte";
    out = std::string(text);
    return std::nullopt;
}

// Checks the form only, not whether the game has such a language, and keeps the text as typed.
Problem ApplyLang(std::string_view text, CommandLineOptions& options) {
    const auto allowed = [](char c) {
        return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_' || c == '-' || c == '.' || c == '@';
    };
    // A locale starts with its language, so a leading letter is required ("-x" is a mistake, not a code).
    if (text.empty() || text.size() > 32 || !IsAsciiLetter(text.front()) ||
        !std::all_of(text.begin(), text.end(), allowed)) {
        return "not a locale code (1–32 letters, digits, '_', '-', '.', '@', starting with a letter)";
    }
    options.lang = std::string(text);
    return std::nullopt;
}

// Any two or three letters pass, without a lookup in a list of countries. The code is stored in
// upper case, so "de" becomes "DE".
Problem ApplyRegion(std::string_view text, CommandLineOptions& options) {
    if (text.size() < 2 || text.size() > 3 || !std::all_of(text.begin(), text.end(), IsAsciiLetter)) {
        return "not an ISO country code (2 or 3 letters)";
    }
    std::string code(text);
    std::transform(code.begin(), code.end(), code.begin(), ToAsciiUpper);
    options.region = std::move(code);
    return std::nullopt;
}

// Splits at the first lower-case 'x': "720x1280" gives 720 and 1280. "720X1280" has no such 'x',
// and "1x2x3" leaves "2x3" as its height, so both are refused.
Problem ApplyWindow(std::string_view text, CommandLineOptions& options) {
    static constexpr std::int32_t kLargestSide = 16384;
    const std::size_t x = text.find('x');
    if (x != std::string_view::npos) {
        const auto width = ParseWhole<std::int32_t>(text.substr(0, x), 1, kLargestSide);
        const auto height = ParseWhole<std::int32_t>(text.substr(x + 1), 1, kLargestSide);
        if (width && height) {
            options.window = WindowSize{*width, *height};
            return std::nullopt;
        }
    }
    return "not a size WxH with each side a whole number from 1 to 16384";
}

Problem ApplyNotificationIntent(std::string_view text, CommandLineOptions& options) {
    if (text.empty() || !IsPrintableUtf8(text)) return "not an id (UTF-8 text without control characters)";
    options.notificationIntent = std::string(text);
    return std::nullopt;
}

// Parses into a local, so options.now is set only from a time that passed the checks.
Problem ApplyNow(std::string_view text, CommandLineOptions& options) {
    StartTime time;
    if (const Problem problem = ParseStartTime(text, time)) return problem;
    options.now = std::move(time);
    return std::nullopt;
}

Problem ApplySeed(std::string_view text, CommandLineOptions& options) {
    options.seed = ParseWhole<std::uint64_t>(text, 0, std::numeric_limits<std::uint64_t>::max());
    // Asks whether the optional is empty, not whether the seed is zero; 0 is a valid seed.
    if (!options.seed) return "not a whole number from 0 to 18446744073709551615";
    return std::nullopt;
}

// Seconds that may be zero: --remote-config-latency, --ads-latency and --screenshot-at.
Problem ParseDelay(std::string_view text, std::optional<double>& out) {
    const auto value = ParseFinite(text);
    // ParseFinite has already refused NaN, which would slip through here because every "<"
    // comparison with it is false.
    if (!value || *value < 0) return "not a finite number of seconds ≥ 0";
    out = value;
    return std::nullopt;
}

Problem ApplyAdsFill(std::string_view text, CommandLineOptions& options) {
    const auto value = ParseFinite(text);
    if (!value || *value < 0 || *value > 1) return "not a number from 0 to 1";
    options.adsFill = value;
    return std::nullopt;
}

Problem ApplyFrames(std::string_view text, CommandLineOptions& options) {
    options.frames = ParseWhole<std::int64_t>(text, 1, std::numeric_limits<std::int64_t>::max());
    if (!options.frames) return "not a whole number ≥ 1";
    return std::nullopt;
}

Problem ApplySeconds(std::string_view text, CommandLineOptions& options) {
    const auto value = ParseFinite(text);
    // Zero is refused here, unlike in ParseDelay, and so is "-0", which ParseFinite turns into
    // 0.0.
    if (!value || *value <= 0) return "not a finite number of seconds > 0";
    options.seconds = value;
    return std::nullopt;
}

Problem ApplyAutoplay(std::string_view text, CommandLineOptions& options) {
    options.autoplay = ParseWhole<std::int32_t>(text, 1, std::numeric_limits<std::int32_t>::max());
    if (!options.autoplay) return "not a whole number ≥ 1";
    return std::nullopt;
}

// The match is exact and case-sensitive, so "Accept" is refused.
Problem ApplyBotChoice(std::string_view text, CommandLineOptions& options) {
    if (text == "accept") {
        options.botChoice = BotChoice::Accept;
    } else if (text == "decline") {
        options.botChoice = BotChoice::Decline;
    } else {
        return "neither accept nor decline";
    }
    return std::nullopt;
}

// In the order of the usage line; HelpText() lists them in this order too.
constexpr auto kOptions = std::to_array<OptionSpec>({
    {"data-dir", "DIR", "Folder that holds the saved game and settings.",
     [](std::string_view v, CommandLineOptions& o) { return ParsePath(v, o.dataDir); }},
    {"assets", "DIR", "Folder to load the packaged resources from.",
     [](std::string_view v, CommandLineOptions& o) { return ParsePath(v, o.assets); }},
    {"window", "WxH", "Window size in pixels, for example 720x1280.", ApplyWindow},
    {"lang", "CODE", "Language as a locale such as ja, en_US, zh_CN, zh-Hans, zh_TW, zh-Hant or zh.",
     ApplyLang},
    {"region", "CODE", "Device region as an ISO country code of 2 or 3 letters, for example JP or JPN.",
     ApplyRegion},
    {"offline", "", "Run as if the network were unreachable.",
     [](std::string_view, CommandLineOptions& o) -> Problem {
         // A flag can only be switched on: "--offline=false" is refused before this runs, because
         // a flag takes no value.
         o.offline = true;
         return std::nullopt;
     }},
    {"remote-config", "FILE", "File whose values stand in for the remote configuration.",
     [](std::string_view v, CommandLineOptions& o) { return ParsePath(v, o.remoteConfig); }},
    {"remote-config-latency", "SECONDS", "Time a remote configuration fetch takes to answer (default 0.5).",
     [](std::string_view v, CommandLineOptions& o) { return ParseDelay(v, o.remoteConfigLatency); }},
    {"notification-intent", "ID", "Start as if opened from the notification with this id.",
     ApplyNotificationIntent},
    {"now", "YYYY-MM-DDTHH:MM:SS", "Wall-clock time at start, for example 2026-03-01T09:30:00.", ApplyNow},
    {"seed", "N", "Seed for the random numbers, so that two runs play the same.", ApplySeed},
    {"ads-latency", "SECONDS", "Time an ad takes to load.",
     [](std::string_view v, CommandLineOptions& o) { return ParseDelay(v, o.adsLatency); }},
    {"ads-fill", "0..1", "Share of ad requests that get an ad.", ApplyAdsFill},
    {"headless", "", "Run without a window, GPU or sound card, on a virtual clock.",
     [](std::string_view, CommandLineOptions& o) -> Problem {
         o.headless = true;
         return std::nullopt;
     }},
    {"frames", "N", "Headless: stop after N frames.", ApplyFrames},
    {"seconds", "S", "Headless: stop after S seconds of game time.", ApplySeconds},
    {"autoplay", "N", "Let the built-in player play N levels through the real input path.", ApplyAutoplay},
    {"bot-choice", "accept|decline", "How the built-in player answers offers.", ApplyBotChoice},
    {"screenshot", "FILE", "Save a picture of the screen to FILE.",
     [](std::string_view v, CommandLineOptions& o) { return ParsePath(v, o.screenshot); }},
    {"screenshot-at", "SECONDS", "Game time at which the screenshot is taken.",
     [](std::string_view v, CommandLineOptions& o) { return ParseDelay(v, o.screenshotAt); }},
    // Answered before any other argument is looked at; listed here for the help and the "=value" check.
    {"help", "", "Show this help and exit.",
     [](std::string_view, CommandLineOptions&) -> Problem { return std::nullopt; }},
});

// Names must match in full, with no abbreviations. The result points into kOptions, which
// ParseCommandLine relies on to work out the row's index, or is null for an unknown name.
const OptionSpec* FindOption(std::string_view name) {
    const auto found =
        std::find_if(kOptions.begin(), kOptions.end(), [&](const OptionSpec& o) { return o.name == name; });
    return found == kOptions.end() ? nullptr : &*found;
}

std::string Dashed(std::string_view name) {
    return "--" + std::string(name);
}

CommandLineError Fail(std::string message) {
    return CommandLineError{std::move(message), false};
}

// Builds messages such as "--frames: not a whole number ≥ 1: '0'".
CommandLineError Fail(const OptionSpec& option, std::string_view problem, std::string_view text) {
    return Fail(Dashed(option.name) + ": " + std::string(problem) + ": " + Quote(text));
}

// Rules between options, checked once every argument has been read.
std::optional<CommandLineError> CheckCombination(const CommandLineOptions& options) {
    // The apply functions could not check these rules, since "--screenshot-at 2 --screenshot
    // a.png" is valid although the dependent option comes first.
    if (options.frames && options.seconds) return Fail("--frames and --seconds cannot be used together");
    if (options.screenshotAt && !options.screenshot) return Fail("--screenshot-at needs --screenshot");
    return std::nullopt;
}

}  // namespace

CommandLineResult ParseCommandLine(std::span<const std::string_view> args) {
    // Help wins over every mistake, so `pellimor --bad --help` still explains itself. No value is ever
    // taken from an argument starting with "--", so each "--help" here is the option itself.
    if (std::find(args.begin(), args.end(), "--help") != args.end()) return CommandLineError{"", true};

    CommandLineOptions options;
    // One mark for each row of kOptions, at the same index.
    std::vector<bool> seen(kOptions.size(), false);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // The size test comes first so that arg[0] and arg[1] exist. A bare "--" is an error, not
        // an end-of-options marker; "-x" gets past here and is reported as an unknown option.
        if (arg.size() < 2 || arg[0] != '-' || arg == "--") return Fail("unexpected argument " + Quote(arg));
        const std::size_t equals = arg.find('=');
        // Without an '=' the position is npos and the whole argument is taken. Only the first '='
        // splits, so "--data-dir=a=b" has the value "a=b".
        const std::string_view spelled = arg.substr(0, equals);
        const OptionSpec* const option = arg[1] == '-' ? FindOption(spelled.substr(2)) : nullptr;
        if (option == nullptr) return Fail("unknown option " + Quote(spelled));

        const auto index = static_cast<std::size_t>(option - kOptions.data());
        // Repeating an option is an error even with the same value, so neither the first nor the
        // last one silently wins.
        if (seen[index]) return Fail(Dashed(option->name) + ": given more than once");
        seen[index] = true;

        std::string_view value;
        if (option->metavar.empty()) {
            if (equals != std::string_view::npos) {
                // "--help=x" ends up here too, since the search for help above matches only the
                // bare "--help".
                return Fail(*option, "takes no value", arg.substr(equals + 1));
            }
        } else if (equals != std::string_view::npos) {
            // This form also takes an empty value or one that starts with "--", which the
            // next-argument form cannot; the apply function judges it.
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
            // Steps past the value so that the loop does not read it as an option. A single dash
            // is allowed, so "--ads-latency -1" is reported as a bad number of seconds rather than
            // a missing value.
            value = args[++i];
        } else {
            return Fail(Dashed(option->name) + ": missing value " + std::string(option->metavar));
        }
        if (const Problem problem = option->apply(value, options)) return Fail(*option, *problem, value);
    }
    if (auto error = CheckCombination(options)) return *std::move(error);
    return options;
}

// Skips the program name at index 0. A null argv gives an empty list, and a null entry becomes an
// empty argument. The views are needed only during the call, as the options keep their own copies
// of text.
CommandLineResult ParseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string_view> args;
    for (int i = 1; argv != nullptr && i < argc; ++i) args.emplace_back(argv[i] != nullptr ? argv[i] : "");
    return ParseCommandLine(std::span<const std::string_view>(args));
}

// Not derived from kOptions, so a new or renamed option has to be changed here as well; HelpText()
// picks up the table by itself.
std::string UsageLine() {
    return "usage: pellimor [--data-dir DIR] [--assets DIR] [--window WxH] [--lang CODE] [--region CODE] "
           "[--offline] [--remote-config FILE] [--remote-config-latency SECONDS] [--notification-intent ID] "
           "[--now YYYY-MM-DDTHH:MM:SS] "
           "[--seed N] [--ads-latency SECONDS] [--ads-fill 0..1] [--headless] [--frames N | --seconds S] "
           "[--autoplay N] [--bot-choice accept|decline] [--screenshot FILE [--screenshot-at SECONDS]] "
           "[--help]";
}

std::string HelpText() {
    const auto left = [](const OptionSpec& o) {
        return Dashed(o.name) + (o.metavar.empty() ? "" : " " + std::string(o.metavar));
    };
    // The first pass finds the widest left column, so that the second can line up the help
    // sentences.
    std::size_t width = 0;
    for (const OptionSpec& o : kOptions) width = std::max(width, left(o).size());

    std::string text =
        UsageLine() + "\n\nOptions (a value follows its option as the next argument, or after '='):\n";
    for (const OptionSpec& o : kOptions) {
        std::string line = "  " + left(o);
        // The 4 is the two-space indent plus a gap of two. The longest entry,
        // "--remote-config-latency SECONDS", has 31 characters, so each sentence starts after 35.
        line.resize(width + 4, ' ');
        text += line + std::string(o.help) + "\n";
    }
    return text;
}

// Ends with a newline, so it can be written out as it is. A request for help has an empty message
// and would show only the program's prefix above the usage line.
std::string FormatCommandLineError(const CommandLineError& error) {
    return "pellimor: " + error.message + "\n" + UsageLine() + "\n";
}

}  // namespace pellimor::app
