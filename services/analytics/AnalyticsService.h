#pragma once
// AnalyticsService: the device's analytics back end — a dependency check, the collection switch, user
// properties and events with named string or 64-bit integer parameters, and the back end's predefined
// event and parameter names.
//
// Asynchronous results (the dependency check) are delivered on the main thread from Pump(), which the owner
// calls once per frame; a result is never delivered inside the call that asked for it.
//
// The game reaches the device through current(): the one installed with SetCurrent, else a desktop
// stand-in made on first use. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pellimor::services {

class AnalyticsService {
public:
    enum class DependencyStatus {
        Available = 0,
        UnavailableDisabled,
        UnavailableInvalid,
        UnavailableMissing,
        UnavailablePermission,
        UnavailableUpdating,
        UnavailableUpdaterequired,
        UnavailableOther,
    };

    struct Parameter {
        std::string name;
        std::variant<std::string, std::int64_t> value;
        friend bool operator==(const Parameter&, const Parameter&) = default;
    };

    static constexpr std::string_view kEventAppOpen = "app_open";
    static constexpr std::string_view kEventLevelStart = "level_start";
    static constexpr std::string_view kEventLevelEnd = "level_end";
    static constexpr std::string_view kParameterLevelName = "level_name";
    static constexpr std::string_view kParameterIndex = "index";

    virtual ~AnalyticsService() = default;

    // Checks (and where possible fixes) what the back end needs; `done` runs from a later Pump().
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    // The default app's identifier (for logs only).
    virtual std::string appId() const = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
    virtual void LogEvent(std::string_view name) = 0;
    virtual void LogEvent(std::string_view name, const std::vector<Parameter>& parameters) = 0;
    // Delivers the results that are due; call once per frame.
    virtual void Pump() = 0;

    // The status's name as logs print it ("Available").
    static std::string_view StatusName(DependencyStatus status);

    static AnalyticsService& current();
    // Installs `service` (null: back to the default stand-in on next use); returns the one it replaces.
    static std::shared_ptr<AnalyticsService> SetCurrent(std::shared_ptr<AnalyticsService> service);
};

}  // namespace pellimor::services
