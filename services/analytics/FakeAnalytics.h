#pragma once
// FakeAnalytics: a scriptable analytics back end for tests. It records every call in order; the dependency
// check waits until the test answers it (AnswerDependencies) or until Pump() gives the scripted status.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/analytics/AnalyticsService.h"

namespace pellimor::services {

class FakeAnalytics : public AnalyticsService {
public:
    struct Call {
        enum class Kind { CheckDependencies, CollectionEnabled, UserProperty, Event };
        Kind kind;
        std::string name;   // event or property name
        std::string value;  // property value
        std::vector<Parameter> parameters;
        bool withParameters = false;  // the parameter list form of LogEvent
        friend bool operator==(const Call&, const Call&) = default;
    };

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override {
        calls_.push_back({Call::Kind::CheckDependencies, {}, {}, {}, false});
        pending_.push_back(std::move(done));
    }
    std::string appId() const override { return "fake-app"; }
    void SetAnalyticsCollectionEnabled(bool enabled) override {
        calls_.push_back({Call::Kind::CollectionEnabled, {}, enabled ? "true" : "false", {}, false});
    }
    void SetUserProperty(std::string_view name, std::string_view value) override {
        calls_.push_back({Call::Kind::UserProperty, std::string(name), std::string(value), {}, false});
    }
    void LogEvent(std::string_view name) override {
        calls_.push_back({Call::Kind::Event, std::string(name), {}, {}, false});
    }
    void LogEvent(std::string_view name, const std::vector<Parameter>& parameters) override {
        calls_.push_back({Call::Kind::Event, std::string(name), {}, parameters, true});
    }
    // Answers every waiting dependency check with the scripted status.
    void Pump() override { AnswerDependencies(status_); }

    void AnswerDependencies(DependencyStatus status) {
        auto due = std::exchange(pending_, {});
        for (auto& done : due) {
            if (done) done(status);
        }
    }
    void setStatus(DependencyStatus status) { status_ = status; }
    bool waiting() const { return !pending_.empty(); }
    const std::vector<Call>& calls() const { return calls_; }
    // Only the calls of one kind.
    std::vector<Call> calls(Call::Kind kind) const {
        std::vector<Call> out;
        for (const auto& call : calls_) {
            if (call.kind == kind) out.push_back(call);
        }
        return out;
    }
    void Clear() { calls_.clear(); }

private:
    DependencyStatus status_ = DependencyStatus::Available;
    std::vector<std::function<void(DependencyStatus)>> pending_;
    std::vector<Call> calls_;
};

}  // namespace pellimor::services
