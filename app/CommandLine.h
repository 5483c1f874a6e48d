#pragma once
// The command line of the `pellimor` executable.
//
// ParseCommandLine turns the arguments (without argv[0]) into CommandLineOptions or a CommandLineError.
// It does no I/O; the caller reports the outcome:
//   - error.help == true (`--help` given anywhere): print HelpText() on stdout, exit 0;
//   - any other error (unknown option, missing value, bad number, bad value, positional argument,
//     conflicting options): print FormatCommandLineError(error), i.e. "pellimor: <message>" and the usage
//     line, on stderr and exit 2.
//
// Every option takes its value as `--opt value` or `--opt=value`. In the first form a following argument
// that starts with "--" is never taken as the value (so `--data-dir --offline` is a missing value, not a
// folder called "--offline"); `--opt=--odd` passes such a value on purpose. An option given twice is an
// error. Numbers are read in the invariant format ('.' decimal point, no white space, no '+'), and the whole
// text must be a number.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace pellimor::app {

// `--window WxH`: the window's inner size in pixels, each side 1..16384.
struct WindowSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// `--now YYYY-MM-DDTHH:MM:SS`: a real calendar date (years 0001–9999) and a time 00:00:00–23:59:59.
struct StartTime {
    std::string text;  // as given
    std::int32_t year = 0;
    std::int32_t month = 0;   // 1..12
    std::int32_t day = 0;     // 1..days in that month
    std::int32_t hour = 0;    // 0..23
    std::int32_t minute = 0;  // 0..59
    std::int32_t second = 0;  // 0..59
};

// `--bot-choice`: how the built-in player answers offers.
enum class BotChoice { Accept, Decline };

// Every option of the command line; an empty optional means "not given", which the game tells from any
// value (the default comes from the platform or the game, not from here).
struct CommandLineOptions {
    std::optional<std::string> dataDir;             // --data-dir DIR (not empty)
    std::optional<std::string> assets;              // --assets DIR (not empty)
    std::optional<WindowSize> window;               // --window WxH
    std::optional<std::string> lang;                // --lang CODE: ja, en_US, zh-Hans, sr@latin, …
    std::optional<std::string> region;              // --region CODE: 2 or 3 letters, upper-cased
    bool offline = false;                           // --offline
    std::optional<std::string> remoteConfig;        // --remote-config FILE (not empty)
    std::optional<double> remoteConfigLatency;      // --remote-config-latency SECONDS: finite, >= 0
    std::optional<std::string> notificationIntent;  // --notification-intent ID (UTF-8, no control bytes)
    std::optional<StartTime> now;                   // --now YYYY-MM-DDTHH:MM:SS
    std::optional<std::uint64_t> seed;              // --seed N
    std::optional<double> adsLatency;               // --ads-latency SECONDS: finite, >= 0
    std::optional<double> adsFill;                  // --ads-fill 0..1
    bool headless = false;                          // --headless
    std::optional<std::int64_t> frames;             // --frames N: >= 1; never together with seconds
    std::optional<double> seconds;                  // --seconds S: finite, > 0
    std::optional<std::int32_t> autoplay;           // --autoplay N: >= 1
    std::optional<BotChoice> botChoice;             // --bot-choice accept|decline
    std::optional<std::string> screenshot;          // --screenshot FILE (not empty)
    std::optional<double> screenshotAt;             // --screenshot-at SECONDS: finite, >= 0; needs screenshot
};

struct CommandLineError {
    // Names the option and quotes the bad text, e.g. "--frames: not a whole number ≥ 1: 'abc'". Control
    // bytes and invalid UTF-8 in the quoted text are written as \xNN, so the message is always one line.
    // Empty when help is set.
    std::string message;
    bool help = false;  // `--help` was given: not a failure, the caller prints HelpText() and exits 0
};

using CommandLineResult = std::variant<CommandLineOptions, CommandLineError>;

// Parses the arguments that follow the program name.
CommandLineResult ParseCommandLine(std::span<const std::string_view> args);
// Parses main()'s arguments, skipping argv[0].
CommandLineResult ParseCommandLine(int argc, const char* const* argv);

// "usage: pellimor [--data-dir DIR] …" on one line, without a line break.
std::string UsageLine();
// The usage line, then one line per option saying what it does; ends with a line break.
std::string HelpText();
// "pellimor: <message>\n<usage line>\n": what the caller writes to stderr for a failed parse.
std::string FormatCommandLineError(const CommandLineError& error);

}  // namespace pellimor::app
