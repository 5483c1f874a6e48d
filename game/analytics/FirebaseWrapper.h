#pragma once
// FirebaseWrapper: the one object through which the game talks to the analytics and the
// remote-configuration back ends. It queues events until analytics is on and the first user-property set
// is given, fetches the remote values once per run, and keeps them in a JSON cache file so that they are in
// force before the network answers on the next start. In China (by region or by language) both back ends
// stay untouched and every event is dropped.
//
// The back ends answer on the main thread (their Pump, once per frame); nothing here locks.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Error.h"
#include "engine/core/Result.h"
#include "services/analytics/AnalyticsService.h"
#include "services/remoteconfig/RemoteConfigService.h"

namespace Varnek {

class FirebaseWrapper {
public:
    enum class EventType : std::int32_t { AppOpen = 0, LevelStart = 1, LevelEnd = 2, Custom = 3 };

    struct Param {
        enum class Type : std::int32_t { LevelName = 0, Index = 1, Custom = 2 };

        Type type = Type::Custom;
        std::optional<std::string> customName;
        std::optional<std::string> stringValue;
        std::int32_t intValue = 0;

        Param(Type type, std::int32_t value) : type(type), intValue(value) {}
        Param(Type type, std::string value) : type(type), stringValue(std::move(value)) {}
        Param(std::string customName, std::int32_t value)
            : type(Type::Custom), customName(std::move(customName)), intValue(value) {}
        Param(std::string customName, std::string value)
            : type(Type::Custom), customName(std::move(customName)), stringValue(std::move(value)) {}
        // A string literal is text, not a pointer converted to bool or int.
        Param(Type type, const char* value) : Param(type, std::string(value)) {}
        Param(std::string customName, const char* value) : Param(std::move(customName), std::string(value)) {}
    };

    // Parameters may be absent (null) or an empty list; both send the event without parameters.
    using Params = std::optional<std::vector<Param>>;

    struct Event {
        EventType type = EventType::Custom;
        std::optional<std::string> customName;
        Params parameters;

        Event(EventType type, Params parameters) : type(type), parameters(std::move(parameters)) {}
        Event(std::string customName, Params parameters)
            : type(EventType::Custom), customName(std::move(customName)), parameters(std::move(parameters)) {}
    };

    struct UserProperty {
        bool Sent = false;
        std::vector<std::pair<std::string, std::string>> pairs;
    };

    struct ConfigDataItem {
        std::optional<std::string> key;
        std::optional<std::string> stringValue;

        ConfigDataItem() = default;
        ConfigDataItem(std::string key, std::string value)
            : key(std::move(key)), stringValue(std::move(value)) {}
    };

    struct ConfigData {
        bool overrideEnabled = false;
        std::vector<ConfigDataItem> items;
    };

    static constexpr std::string_view kCacheFileName = "varnek_firebase_manager_cache.json";
    // Events kept while analytics is not on; beyond it the oldest go, so a back end that never answers
    // cannot grow memory without end.
    static constexpr std::size_t kEventQueueLimit = 1000;
    // A cache file larger than this is not ours: it is refused unread.
    static constexpr std::uintmax_t kCacheFileLimit = 1024u * 1024u;
    static constexpr std::size_t kDumpValueLength = 32;

    // An empty path selects the default cache file beside the save file. Null back ends: the installed ones.
    explicit FirebaseWrapper(
        const std::string& remoteConfigCachePath = {},
        std::shared_ptr<pellimor::services::AnalyticsService> analyticsService = nullptr,
        std::shared_ptr<pellimor::services::RemoteConfigService> remoteConfigService = nullptr);

    void Initialize(bool fetchForced);

    void AddEvent(EventType eventType, Params parameters);
    void AddEvent(const std::string& customEventName, Params parameters);
    void AddErrorEvent(const std::string& message);
    void SetUserProperty(const std::vector<std::pair<std::string, std::string>>& properties);

    bool AnalyticsInitializing() const { return _analyticsInitializing; }
    bool RemoteConfigInitializing() const { return _remoteConfigInitializing; }
    bool AnalyticsReady() const { return _analyticsReady; }
    bool RemoteConfigReady() const { return _remoteConfigReady; }

    bool GetConfig(std::string_view key, std::int32_t& value) const;
    std::int32_t GetConfigInt(std::string_view key, std::int32_t defaultValue) const;
    bool GetConfig(std::string_view key, float& value) const;
    float GetConfigFloat(std::string_view key, float defaultValue) const;
    bool GetConfig(std::string_view key, std::optional<std::string>& value) const;
    std::optional<std::string> GetConfigString(std::string_view key,
                                               std::optional<std::string> defaultValue) const;

    void DeleteCache() const;
    static void DeleteCacheDefaultPath();

    static bool IsInChina();

    // The cache file's text parsed and checked: an error for anything but an object with a boolean
    // "overrideEnabled" (optional) and an "items" array of {"key": text, "stringValue": text} with distinct
    // keys.
    static easel::Result<ConfigData> ParseConfigData(std::string_view text);
    // The cache file's text for `data`: four-space indentation, "\n" line ends, no final line break.
    static std::string SerializeConfigData(const ConfigData& data);

    const std::filesystem::path& remoteConfigCachePath() const { return _remoteConfigCachePath; }
    std::size_t queuedEvents() const { return eventQueue ? eventQueue->size() : 0; }

private:
    // The given back ends, else the installed ones (looked up on each use, so a replaced one is never kept).
    pellimor::services::AnalyticsService& analytics() const;
    pellimor::services::RemoteConfigService& remoteConfig() const;
    void OnDependencies(pellimor::services::AnalyticsService::DependencyStatus status);
    void StartAnalytics();
    void Enqueue(Event event);
    void TrySendFirebase();
    void SendUserProperty(UserProperty& property);
    void SendEvent(const Event& event);
    std::optional<pellimor::services::AnalyticsService::Parameter> CreateFirebaseParameter(
        const Param& param) const;

    bool LoadCachedRemoteConfig();
    void FetchRemoteConfig();
    void OnFetched();
    void LoadFetchedRemoteConfig();
    void SaveCache() const;
    void ApplyCachedRemoteConfigData(const ConfigData& data);
    static void DumpRemoteConfig(const std::vector<ConfigDataItem>& items);
    static std::filesystem::path MakeDefaultCachePath();
    // Keeps insertion order: the cache lists the keys in the order they entered.
    void PutConfig(const std::string& key, ConfigDataItem item);
    const ConfigDataItem* FindConfig(std::string_view key) const;

    // The back ends may outlive this object: their answers check it still exists before touching it.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    std::shared_ptr<pellimor::services::AnalyticsService> _analytics;
    std::shared_ptr<pellimor::services::RemoteConfigService> _remoteConfig;

    bool _analyticsInitializing = false;
    bool _remoteConfigInitializing = false;
    bool _analyticsReady = false;
    bool _remoteConfigReady = false;
    bool fetchForced = false;
    // From the start of the fetch until its answer: analytics is switched on at its end, so events wait.
    bool _fetchRunning = false;
    bool _queueOverflowReported = false;

    std::unique_ptr<std::deque<Event>> eventQueue;
    std::optional<UserProperty> userProperty;

    std::filesystem::path _remoteConfigCachePath;
    std::vector<ConfigDataItem> config;
    std::unordered_map<std::string, std::size_t> _configIndex;
};

}  // namespace Varnek
