/*
 * Turns analytics calls into JSON lines and answers dependency checks from a queue.
 * SetUserProperty and LogEvent start from LineHead, pass their strings through Text, and give the
 * dumped line to AppendLine, which alone decides between file and sink. Checks wait in pending_
 * until Pump empties it.
 */
#include "services/analytics/DesktopAnalytics.h"

#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/storage/Files.h"
#include "engine/text/Utf8.h"

namespace pellimor::services {

using easel::Application;
using easel::Clock;
using easel::Debug;
using easel::Files;
using easel::Time;

namespace {

using Json = nlohmann::ordered_json;

// The ordered JSON type keeps insertion order, so "t" and "at" come first in each line.
Json LineHead() {
    Json line = Json::object();
    line["t"] = Time::realtimeSinceStartupAsDouble();
    line["at"] = Clock::Now().ToIsoString();
    return line;
}

// dump() throws on invalid UTF-8, so names and values have to pass through here before they enter
// a line.
std::string Text(std::string_view text) {
    return easel::text::RepairUtf8(text);
}

}  // namespace

DesktopAnalytics::DesktopAnalytics()
    : DesktopAnalytics(Application::persistentDataPath() / "analytics" / "events.jsonl") {}

DesktopAnalytics::DesktopAnalytics(std::filesystem::path eventsFile) : eventsFile_(std::move(eventsFile)) {}

DesktopAnalytics::DesktopAnalytics(LineSink sink) : sink_(std::move(sink)) {}

void DesktopAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    pending_.push_back(std::move(done));
}

void DesktopAnalytics::Pump() {
    // Answers asked for while delivering wait for the next frame.
    auto due = std::exchange(pending_, {});
    for (auto& done : due) {
        if (done) done(DependencyStatus::Available);
    }
}

void DesktopAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
    Json line = LineHead();
    line["user_property"] = Text(name);
    line["value"] = Text(value);
    AppendLine(line.dump());
}

void DesktopAnalytics::LogEvent(std::string_view name) {
    LogEvent(name, {});
}

void DesktopAnalytics::LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
    Json line = LineHead();
    line["event"] = Text(name);
    Json params = Json::object();
    for (const auto& parameter : parameters) {
        if (const auto* text = std::get_if<std::string>(&parameter.value)) {
            // Parameters that share a name share one key, and the last value wins.
            params[Text(parameter.name)] = Text(*text);
        } else {
            params[Text(parameter.name)] = std::get<std::int64_t>(parameter.value);
        }
    }
    line["params"] = std::move(params);
    AppendLine(line.dump());
}

void DesktopAnalytics::AppendLine(std::string line) {
    // An empty path is what marks sink mode, and an empty sink then drops the line.
    if (eventsFile_.empty()) {
        if (sink_) sink_(line);
        return;
    }
    // Added before the size check so that the newline counts towards the limit.
    line += '\n';
    std::error_code ec;
    const auto size = std::filesystem::file_size(eventsFile_, ec);
    // A missing file sets `ec`, and its size must then not be used. The limit is 10485760 bytes: a
    // file of 10485750 takes a 10-byte line, but an 11-byte line rolls it over first.
    if (!ec && size + line.size() > kRollOverBytes) {
        auto older = eventsFile_;
        older.replace_extension(".1.jsonl");
        // A failed move is only logged; the line is still appended below, to the file as it
        // stands.
        if (auto error = Files::MoveAside(eventsFile_, older)) {
            Debug::LogErrorf("analytics: could not roll {} over: {}", eventsFile_.string(), error->message);
        }
    }
    if (auto error = Files::Append(eventsFile_, line)) {
        Debug::LogErrorf("analytics: could not write {}: {}", eventsFile_.string(), error->message);
    }
}

}  // namespace pellimor::services
