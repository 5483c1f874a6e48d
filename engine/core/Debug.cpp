/*
 * Prints log messages to stdout and copies them to the live LogCapture objects. The logging calls
 * all end in Write, which locks one shared state, prints if echo is on, then appends the line to
 * each registered capture. A capture registers its own address when constructed and removes it
 * when destroyed, so Write never follows a pointer to a dead one.
 */
#include "engine/core/Debug.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace easel {
namespace {

struct LogState {
    std::mutex mutex;
    bool echo = true;
    std::vector<LogCapture*> captures;
};

// A function-local static is built on first use, so logging also works from static initializers in
// other source files.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Exception:
            return "exception";
    }
    return "info";
}

void Debug::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.echo) {
        std::string line = fmt::format("[{}] {}\n", LogLevelName(level), text);
        std::fwrite(line.data(), 1, line.size(), stdout);
        // Flushing each line keeps the last messages visible if the process dies soon after.
        std::fflush(stdout);
    }
    // Runs with echo off too, so captures still receive lines that stdout does not show.
    for (LogCapture* c : s.captures) c->lines_.push_back({level, std::string(text)});
}

void Debug::Log(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Debug::LogWarning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Debug::LogError(std::string_view text) {
    Write(LogLevel::Error, text);
}
void Debug::LogException(const std::exception& error) {
    Write(LogLevel::Exception, error.what());
}
void Debug::LogException(std::string_view what) {
    Write(LogLevel::Exception, what);
}

void Debug::SetEcho(bool echo) {
    std::lock_guard lock(State().mutex);
    State().echo = echo;
}

bool Debug::echo() {
    std::lock_guard lock(State().mutex);
    return State().echo;
}

LogCapture::LogCapture() {
    std::lock_guard lock(State().mutex);
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(State().mutex);
    auto& c = State().captures;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

// An empty needle is found at position 0 of any text, so the default argument counts every line of
// the level.
int LogCapture::Count(LogLevel level, std::string_view needle) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(needle) != std::string::npos;
    }));
}

bool LogCapture::Contains(std::string_view needle) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.find(needle) != std::string::npos; });
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const LogLine& l : lines_)
        if (l.level == level) out.push_back(l.text);
    return out;
}

}  // namespace easel
