#pragma once
// DesktopAnalytics: the desktop stand-in for the analytics back end. Every event and user property becomes
// one JSON line appended to <data>/analytics/events.jsonl:
//   {"t":<realtime s>,"at":"<ISO local time>","event":name,"params":{name:value,…}}
//   {"t":<realtime s>,"at":"<ISO local time>","user_property":name,"value":value}
// with integer parameters as JSON integers. Before a line would take the file past 10 MB the file is moved
// to events.1.jsonl (replacing the older one), so the log never grows without end.
// Made with a line sink instead, it hands each line (without its newline) to the sink and writes no file: the
// web page keeps the lines in memory, where a file would grow the page's stored data without bound.
// The dependency check always answers Available, on the next Pump().
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "services/analytics/AnalyticsService.h"

namespace pellimor::services {

class DesktopAnalytics : public AnalyticsService {
public:
    static constexpr std::uintmax_t kRollOverBytes = 10u * 1024u * 1024u;
    using LineSink = std::function<void(std::string_view line)>;

    // The events file under the persistent data folder.
    DesktopAnalytics();
    explicit DesktopAnalytics(std::filesystem::path eventsFile);
    // Every line to `sink`, none to a file (eventsFile() is empty).
    explicit DesktopAnalytics(LineSink sink);

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    std::string appId() const override { return "pellimor-desktop"; }
    void SetAnalyticsCollectionEnabled(bool enabled) override { collectionEnabled_ = enabled; }
    void SetUserProperty(std::string_view name, std::string_view value) override;
    void LogEvent(std::string_view name) override;
    void LogEvent(std::string_view name, const std::vector<Parameter>& parameters) override;
    void Pump() override;

    bool collectionEnabled() const { return collectionEnabled_; }
    const std::filesystem::path& eventsFile() const { return eventsFile_; }

private:
    void AppendLine(std::string line);

    std::filesystem::path eventsFile_;
    LineSink sink_;
    bool collectionEnabled_ = false;
    std::vector<std::function<void(DependencyStatus)>> pending_;
};

}  // namespace pellimor::services
