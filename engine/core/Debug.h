#pragma once
// Engine log: one line per message on stdout as "[info] …", "[warning] …", "[error] …", "[exception] …".
// Tests capture lines through a LogCapture.
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace easel {

enum class LogLevel { Info, Warning, Error, Exception };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The prefix printed before a line of this level ("info", "warning", …).
std::string_view LogLevelName(LogLevel level);

class Debug {
public:
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
    static void LogException(const std::exception& error);
    static void LogException(std::string_view what);

    template <class... A>
    static void Logf(fmt::format_string<A...> f, A&&... args) {
        Log(fmt::format(f, std::forward<A>(args)...));
    }
    template <class... A>
    static void LogWarningf(fmt::format_string<A...> f, A&&... args) {
        LogWarning(fmt::format(f, std::forward<A>(args)...));
    }
    template <class... A>
    static void LogErrorf(fmt::format_string<A...> f, A&&... args) {
        LogError(fmt::format(f, std::forward<A>(args)...));
    }

    static void Write(LogLevel level, std::string_view text);

    // Whether lines also go to stdout (on by default; the test harness turns it off and captures instead).
    static void SetEcho(bool echo);
    static bool echo();
};

// Collects every log line written while it lives (captures nest; each sees all lines).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    void Clear() { lines_.clear(); }
    // Number of lines of this level whose text contains `needle`.
    int Count(LogLevel level, std::string_view needle = {}) const;
    bool Contains(std::string_view needle) const;
    // Lines of one level, texts only.
    std::vector<std::string> Texts(LogLevel level) const;

private:
    friend class Debug;
    std::vector<LogLine> lines_;
};

}  // namespace easel
