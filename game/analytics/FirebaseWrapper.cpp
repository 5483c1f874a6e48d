// Index of this file:
// [SECTION] Helpers
// [SECTION] Life cycle and analytics
// [SECTION] Remote configuration data
// [SECTION] Cache and fetch
// [SECTION] Lookups

#include "game/analytics/FirebaseWrapper.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <exception>
#include <system_error>
#include <unordered_set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/storage/Files.h"
#include "engine/text/FormatFloat.h"
#include "engine/text/ParseNumber.h"
#include "engine/text/Utf8.h"
#include "game/core/SaveDataPathUtil.h"

namespace Varnek {
namespace {

// [SECTION] Helpers

using easel::Debug;
using easel::Error;
using Json = nlohmann::ordered_json;
using Service = pellimor::services::AnalyticsService;

// The value converts implicitly to the seconds that FetchAsync takes, so 12 hours arrives there as
// 43200 seconds. A forced start replaces it with zero.
constexpr auto kCacheExpiration = std::chrono::hours(12);

// Seconds since the app started, as the log lines print them (the shortest round-trip form, "1E-05" style).
std::string Now() {
    return easel::text::FormatFloat(easel::Time::realtimeSinceStartup());
}

std::string Lower(std::string text) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values
    // other than EOF, which a plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Remote values in the invariant format: white space around and a leading '+' allowed, infinities and NaN
// spelled "Infinity", "-Infinity" and "NaN".
std::optional<std::int64_t> ParseInt64(std::string_view text) {
    return easel::text::ParseNumber<std::int64_t>(text, easel::text::kInvariantCultureNumber);
}

std::optional<float> ParseFloat(std::string_view text) {
    return easel::text::ParseNumber<float>(text, easel::text::kInvariantCultureNumber);
}

// The first `limit` code points of valid UTF-8 text, or none when it is not longer than that.
std::optional<std::string_view> CutCodePoints(std::string_view text, std::size_t limit) {
    std::size_t i = 0;
    // Both the byte offset and the code point count advance once per turn, so a cut can only fall
    // between two code points. With a limit of 32, a text of 33 ASCII letters is cut at byte 32,
    // while one of exactly 32 ends the loop first and yields none. For 40 characters of three
    // bytes each the cut falls at byte 96.
    for (std::size_t count = 0; i < text.size(); ++count) {
        if (count == limit) return text.substr(0, i);
        i += easel::text::DecodeUtf8At(text, i).length;
    }
    return std::nullopt;
}

}  // namespace

// [SECTION] Life cycle and analytics

pellimor::services::AnalyticsService& FirebaseWrapper::analytics() const {
    return _analytics ? *_analytics : Service::current();
}

pellimor::services::RemoteConfigService& FirebaseWrapper::remoteConfig() const {
    return _remoteConfig ? *_remoteConfig : pellimor::services::RemoteConfigService::current();
}

// Construction already makes the object usable: events can be queued and cached values can be
// looked up before Initialize is called. Both "initializing" flags are raised first, since Enqueue
// accepts events on the strength of the analytics one. Only the remote-configuration flag can be
// settled here, by a cache that loads; the analytics flag waits for Initialize or the dependency
// answer.
FirebaseWrapper::FirebaseWrapper(const std::string& remoteConfigCachePath,
                                 std::shared_ptr<pellimor::services::AnalyticsService> analyticsService,
                                 std::shared_ptr<pellimor::services::RemoteConfigService> remoteConfigService)
    : _analytics(std::move(analyticsService)), _remoteConfig(std::move(remoteConfigService)) {
    // The path has to be set before LoadCachedRemoteConfig below, which reads from it and names it
    // in its log lines.
    _remoteConfigCachePath =
        remoteConfigCachePath.empty() ? MakeDefaultCachePath() : std::filesystem::path(remoteConfigCachePath);
    _analyticsInitializing = true;
    _remoteConfigInitializing = true;
    Debug::Logf("FirebaseManager() time={}", Now());
    eventQueue = std::make_unique<std::deque<Event>>();
    // A missing or rejected cache leaves the flags as they are, so the remote configuration counts
    // as initializing until a fetch ends or Initialize settles it some other way.
    if (LoadCachedRemoteConfig()) {
        _remoteConfigInitializing = false;
        _remoteConfigReady = true;
    }
}

// Starts the chain that runs from the dependency check through OnDependencies, FetchRemoteConfig
// and OnFetched to StartAnalytics. The forced flag is stored first because FetchRemoteConfig reads
// it only later, from within the dependency answer.
void FirebaseWrapper::Initialize(bool forced) {
    fetchForced = forced;
    if (IsInChina()) {
        Debug::Log("FirebaseManager() IsInChina() == true. skip all.");
        // Ready here means that nobody needs to wait any longer, not that values were fetched:
        // lookups answer from the cache if one was loaded, and otherwise give the caller's
        // default.
        _remoteConfigReady = true;
        _analyticsInitializing = false;
        _remoteConfigInitializing = false;
    } else {
        analytics().CheckAndFixDependenciesAsync(
            [this, alive = std::weak_ptr<bool>(_alive)](
                pellimor::services::AnalyticsService::DependencyStatus status) {
                // The lambda holds a bare `this`, so the weak pointer must be tested before any
                // member is touched. It expires when the wrapper is destroyed, because `_alive` is
                // the only shared owner.
                if (!alive.expired()) OnDependencies(status);
            });
    }
    // This comes after the branch on purpose. In China all the flags Enqueue looks at are false by
    // now, so the event is dropped; elsewhere it joins the queue behind any events added before
    // Initialize.
    AddEvent(EventType::AppOpen, std::nullopt);
}

// Second step of the start. With the dependencies available it hands over to the fetch; with any
// other status the start ends here, analytics stays off and no fetch is made.
void FirebaseWrapper::OnDependencies(pellimor::services::AnalyticsService::DependencyStatus status) {
    try {
        Debug::Logf("FirebaseApp.CheckAndFixDependenciesAsync End: time={} Status={} id={}", Now(),
                    Service::StatusName(status), analytics().appId());
        // Cleared before the fetch begins. FetchRemoteConfig then raises `_fetchRunning`, and that
        // flag keeps Enqueue accepting events until analytics is on.
        _analyticsInitializing = false;
        if (status == pellimor::services::AnalyticsService::DependencyStatus::Available) {
            FetchRemoteConfig();
        } else {
            Debug::LogErrorf("Firebase Dependencies error: {}", Service::StatusName(status));
            // No fetch will come to clear this flag, so it is cleared here. Cached values remain
            // in force, and events already queued stay queued while later ones are dropped.
            _remoteConfigInitializing = false;
        }
    } catch (const std::exception& e) {
        // An exception may come after `_fetchRunning` was raised, so all three waiting flags are
        // lowered. Otherwise code polling them would wait for good, and Enqueue would go on
        // collecting events for a fetch that failed to start.
        Debug::LogException(e);
        _analyticsInitializing = false;
        _remoteConfigInitializing = false;
        _fetchRunning = false;
    }
}

// The region is asked first and either of its codes is enough. Any other region does not settle
// the matter: the language is still consulted, so a device set to zh_CN in Japan counts as China.
bool FirebaseWrapper::IsInChina() {
    if (const auto& region = easel::Application::region()) {
        Debug::Log("\tRegion: " + region->displayName);
        // Lower-casing lets "CHN" and "chn" match alike.
        const auto three = Lower(region->threeLetterISORegionName);
        const auto two = Lower(region->twoLetterISORegionName);
        if (three == "chn" || two == "cn") return true;
    }
    const auto language = easel::Application::systemLanguage();
    // Only general and simplified Chinese count, so zh_TW in Taiwan gives false. With no known
    // region this line alone decides.
    return language == easel::SystemLanguage::Chinese || language == easel::SystemLanguage::ChineseSimplified;
}

// Reached from OnFetched whether the fetch succeeded or not. Collection is enabled before the flag
// is raised and the queue is flushed, so the first properties and events find it already on.
void FirebaseWrapper::StartAnalytics() {
    analytics().SetAnalyticsCollectionEnabled(true);
    _analyticsReady = true;
    TrySendFirebase();
}

void FirebaseWrapper::AddEvent(EventType eventType, Params parameters) {
    Enqueue(Event(eventType, std::move(parameters)));
}

void FirebaseWrapper::AddEvent(const std::string& customEventName, Params parameters) {
    Enqueue(Event(customEventName, std::move(parameters)));
}

void FirebaseWrapper::AddErrorEvent(const std::string& message) {
    AddEvent(std::string("vk_error"), std::vector<Param>{Param(std::string("arg"), message)});
}

void FirebaseWrapper::Enqueue(Event event) {
    // While the fetch runs analytics is neither initialising nor ready, yet it will be switched on when the
    // fetch ends: events of that window wait in the queue like the earlier ones.
    if (!_analyticsInitializing && !_fetchRunning && !_analyticsReady) return;
    if (eventQueue) {
        // Making room before the push keeps the queue at 1000 entries at most. With app_open
        // followed by e0 to e1004, 1006 events in all, the six oldest go and e5 is left at the
        // front.
        if (eventQueue->size() >= kEventQueueLimit) {
            eventQueue->pop_front();
            // One line per overflow: a back end that never answers would otherwise flood the log as well.
            if (!_queueOverflowReported) {
                Debug::LogErrorf("FirebaseManager: eventQueue is full ({}). the oldest events are dropped.",
                                 kEventQueueLimit);
                _queueOverflowReported = true;
            }
        }
        eventQueue->push_back(std::move(event));
    }
    // New events pass through the queue even when analytics is on, which preserves their order;
    // this call then drains it at once if a user-property set has been given.
    TrySendFirebase();
}

void FirebaseWrapper::SetUserProperty(const std::vector<std::pair<std::string, std::string>>& properties) {
    // The new set replaces the old one entirely and starts as unsent. A set replaced before
    // analytics is on is therefore never sent. An empty list still counts as a set and releases
    // the waiting events.
    userProperty = UserProperty{false, properties};
    TrySendFirebase();
}

// The single gate for everything that goes out. It is called whenever one of its conditions may
// have changed: a new event, a new property set, or analytics being switched on.
void FirebaseWrapper::TrySendFirebase() {
    if (!_analyticsReady || !userProperty) return;
    // Properties go before the queued events, so that the back end already knows them when the
    // first event arrives.
    if (!userProperty->Sent) SendUserProperty(*userProperty);
    if (!eventQueue) {
        Debug::LogError("eventQueue == null. 100%バグ。");
        return;
    }
    while (!eventQueue->empty()) {
        // The event is taken off the queue before it is sent, so an exception from the back end
        // cannot leave it in front to be sent a second time.
        const Event event = std::move(eventQueue->front());
        eventQueue->pop_front();
        SendEvent(event);
    }
    // The queue is empty again, so a later overflow deserves its own log line.
    _queueOverflowReported = false;
}

void FirebaseWrapper::SendUserProperty(UserProperty& property) {
    if (property.Sent) return;
    std::string text = "[FirebaseManager.UserProperty.Send]\n";
    for (const auto& [name, value] : property.pairs) {
        analytics().SetUserProperty(name, value);
        text += fmt::format("\t{} = {}\n", name, value);
    }
    // Set only after the whole loop: if the back end throws partway, the set still counts as
    // unsent and the next TrySendFirebase sends all of it again.
    property.Sent = true;
    Debug::Log(text);
}

void FirebaseWrapper::SendEvent(const Event& event) {
    std::optional<std::string_view> name;
    switch (event.type) {
        case EventType::AppOpen:
            name = Service::kEventAppOpen;
            break;
        case EventType::LevelStart:
            name = Service::kEventLevelStart;
            break;
        case EventType::LevelEnd:
            name = Service::kEventLevelEnd;
            break;
        case EventType::Custom:
            // The view points into the event's own string, which is fine because the event
            // outlives the calls below. A custom event without a name leaves `name` empty and is
            // not sent.
            if (event.customName) name = *event.customName;
            break;
    }
    if (!name) return;
    if (!event.parameters || event.parameters->empty()) {
        analytics().LogEvent(*name);
        return;
    }
    std::vector<pellimor::services::AnalyticsService::Parameter> list;
    for (const auto& param : *event.parameters) {
        // A parameter that has no name is left out, and the event still goes with the remaining
        // ones.
        if (auto converted = CreateFirebaseParameter(param)) list.push_back(std::move(*converted));
    }
    analytics().LogEvent(*name, list);
}

std::optional<pellimor::services::AnalyticsService::Parameter> FirebaseWrapper::CreateFirebaseParameter(
    const Param& param) const {
    std::optional<std::string> name;
    switch (param.type) {
        case Param::Type::Custom:
            name = param.customName;
            break;
        case Param::Type::Index:
            name = std::string(Service::kParameterIndex);
            break;
        case Param::Type::LevelName:
            name = std::string(Service::kParameterLevelName);
            break;
    }
    if (!name) return std::nullopt;
    // The presence of a text value decides the kind, not the parameter's type: even an empty
    // string is sent as text. Without one the integer is widened to 64 bits, so an Index of -2
    // goes out as the 64-bit -2.
    if (param.stringValue) return pellimor::services::AnalyticsService::Parameter{*name, *param.stringValue};
    return pellimor::services::AnalyticsService::Parameter{*name, static_cast<std::int64_t>(param.intValue)};
}

// [SECTION] Remote configuration data

std::filesystem::path FirebaseWrapper::MakeDefaultCachePath() {
    return SaveDataPathUtil::MakeFullPath(kCacheFileName);
}

void FirebaseWrapper::PutConfig(const std::string& key, ConfigDataItem item) {
    // A key already known keeps its place and only its value changes. Putting a, b and a again
    // leaves two entries, with a still first and holding the later value.
    if (const auto it = _configIndex.find(key); it != _configIndex.end()) {
        config[it->second] = std::move(item);
        return;
    }
    // The index must be taken before the push: the current size is the position the new item is
    // about to get.
    _configIndex.emplace(key, config.size());
    config.push_back(std::move(item));
}

// The pointer leads into the `config` vector, so it is valid only until the next PutConfig or
// clear. The lookups below use it at once and do not keep it.
const FirebaseWrapper::ConfigDataItem* FirebaseWrapper::FindConfig(std::string_view key) const {
    const auto it = _configIndex.find(std::string(key));
    return it == _configIndex.end() ? nullptr : &config[it->second];
}

// The check is all or nothing: a single bad item refuses the whole text, so callers never see part
// of a file. Nothing is logged here; the caller decides what to do with the error.
easel::Result<FirebaseWrapper::ConfigData> FirebaseWrapper::ParseConfigData(std::string_view text) {
    // LoadCachedRemoteConfig has the same limit on its read, but this function is public and can
    // be given text from elsewhere.
    if (text.size() > kCacheFileLimit) return Error::Invalid("the cache file is larger than 1 MiB");
    Json json;
    try {
        // The parser throws on malformed text, including invalid UTF-8 inside strings; the catch
        // turns that into an ordinary error result.
        json = Json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        return Error::Invalid(std::string("the cache file is not JSON: ") + e.what());
    }
    if (!json.is_object()) return Error::Invalid("the cache file is not a JSON object");
    ConfigData data;
    if (const auto it = json.find("overrideEnabled"); it != json.end()) {
        if (!it->is_boolean()) return Error::Invalid("\"overrideEnabled\" is not a boolean");
    }
    const auto items = json.find("items");
    if (items == json.end() || !items->is_array())
        return Error::Invalid("\"items\" is missing or not an array");
    std::unordered_set<std::string> seen;
    for (std::size_t i = 0; i < items->size(); ++i) {
        const auto& item = (*items)[i];
        if (!item.is_object()) return Error::Invalid(fmt::format("items[{}] is not an object", i));
        const auto key = item.find("key");
        const auto value = item.find("stringValue");
        if (key == item.end() || !key->is_string()) {
            return Error::Invalid(fmt::format("items[{}] has no text \"key\"", i));
        }
        if (value == item.end() || !value->is_string()) {
            return Error::Invalid(fmt::format("items[{}] has no text \"stringValue\"", i));
        }
        auto keyText = key->get<std::string>();
        // The set takes a copy, so `keyText` can still be moved into the item below. A repeated
        // key is an error here, although PutConfig would simply let the later value win.
        if (!seen.insert(keyText).second) {
            return Error::Invalid(fmt::format("items[{}] repeats the key \"{}\"", i, keyText));
        }
        data.items.emplace_back(std::move(keyText), value->get<std::string>());
    }
    return data;
}

std::string FirebaseWrapper::SerializeConfigData(const ConfigData& data) {
    // The ordered JSON type keeps members in the order they are inserted, so the assignments below
    // fix the layout of the file and equal data gives equal bytes.
    Json items = Json::array();
    for (const auto& item : data.items) {
        Json entry = Json::object();
        entry["key"] = easel::text::RepairUtf8(item.key.value_or(""));
        entry["stringValue"] = easel::text::RepairUtf8(item.stringValue.value_or(""));
        items.push_back(std::move(entry));
    }
    Json json = Json::object();
    json["overrideEnabled"] = false;  // never read; kept for the file's shape
    json["items"] = std::move(items);
    return json.dump(4, ' ', false, nlohmann::json::error_handler_t::replace);
}

// [SECTION] Cache and fetch

bool FirebaseWrapper::LoadCachedRemoteConfig() {
    // A hostile file could be huge: ReadAll refuses it before anything is read.
    const auto text = easel::Files::ReadAll(_remoteConfigCachePath, kCacheFileLimit);
    if (!text) {
        // Having no file is normal on a first start and earns only a warning; any other read
        // failure is logged as an error.
        if (text.error().notFound()) {
            Debug::LogWarning(text.error().message);
        } else {
            Debug::LogErrorf("{}: {}", _remoteConfigCachePath.string(), text.error().message);
        }
        return false;
    }
    const auto data = ParseConfigData(text.value());
    if (!data) {
        Debug::LogErrorf("{}: {}", _remoteConfigCachePath.string(), data.error().message);
        return false;
    }
    // Applied only after the whole text has passed its checks, so a rejected file leaves the
    // configuration untouched.
    ApplyCachedRemoteConfigData(data.value());
    return true;
}

void FirebaseWrapper::ApplyCachedRemoteConfigData(const ConfigData& data) {
    // The vector and its index are always cleared together, since the index stores positions in
    // the vector.
    config.clear();
    _configIndex.clear();
    // The key can be dereferenced without a test because ParseConfigData, the source of this data,
    // builds each item with both texts.
    for (const auto& item : data.items) PutConfig(*item.key, item);
    DumpRemoteConfig(data.items);
}

void FirebaseWrapper::FetchRemoteConfig() {
    Debug::Logf("FirebaseRemoteConfig Fetch Start: time={}", Now());
    const std::chrono::seconds expiration = fetchForced ? std::chrono::seconds(0) : kCacheExpiration;
    // Raised before the call, so that an answer arriving during FetchAsync itself would not have
    // its reset overwritten.
    _fetchRunning = true;
    remoteConfig().FetchAsync(expiration, [this, alive = std::weak_ptr<bool>(_alive)] {
        if (!alive.expired()) OnFetched();
    });
}

// Last step of the start. Only a successful fetch replaces the values and the cache file; after
// any other status the cached values and the ready flag stay as they were. Analytics is started
// either way.
void FirebaseWrapper::OnFetched() {
    const auto status = remoteConfig().lastFetchStatus();
    Debug::Logf("FirebaseRemoteConfig Fetched: time={} status={}", Now(),
                pellimor::services::RemoteConfigService::StatusName(status));
    if (status == pellimor::services::RemoteConfigService::LastFetchStatus::Success) {
        _remoteConfigReady = true;
        // Fetched values take effect only once they are activated, so this has to come before
        // LoadFetchedRemoteConfig reads them.
        remoteConfig().Activate();
        LoadFetchedRemoteConfig();
        SaveCache();
    }
    _remoteConfigInitializing = false;
    _fetchRunning = false;
    StartAnalytics();
}

void FirebaseWrapper::LoadFetchedRemoteConfig() {
    // The cached values are discarded, not merged: a key the service no longer lists disappears
    // and its lookups return the default.
    config.clear();
    _configIndex.clear();
    Debug::Log("Firebase RemoteConfig Fetched.");
    std::vector<ConfigDataItem> items;
    for (const auto& key : remoteConfig().Keys()) {
        const auto value = remoteConfig().GetValue(key);
        if (!value) {
            Debug::LogErrorf("FirebaseRemoteConfig: \"{}\": {}", easel::text::RepairUtf8(key),
                             value.error().message);
            continue;
        }
        // Text from outside is made valid UTF-8 before it is kept, dumped or cached.
        items.emplace_back(easel::text::RepairUtf8(key), easel::text::RepairUtf8(value.value()));
    }
    // Two different raw keys can become equal once repaired. PutConfig folds them into one entry
    // with the later value, which gives the saved file the distinct keys that ParseConfigData
    // demands.
    for (const auto& item : items) PutConfig(*item.key, item);
    DumpRemoteConfig(items);
}

void FirebaseWrapper::SaveCache() const {
    ConfigData data;
    data.items = config;
    // WriteAll returns an error only on failure. The values in memory stay valid then, so logging
    // is enough.
    if (auto error = easel::Files::WriteAll(_remoteConfigCachePath, SerializeConfigData(data))) {
        Debug::LogErrorf("{}: {}", _remoteConfigCachePath.string(), error->message);
    }
}

void FirebaseWrapper::DumpRemoteConfig(const std::vector<ConfigDataItem>& items) {
    std::string text = "[Fireabse.RemoteConfig]\n";
    for (const auto& item : items) {
        const std::string_view value =
            item.stringValue ? std::string_view(*item.stringValue) : std::string_view();
        text += "\t" + item.key.value_or("") + " = ";
        if (const auto cut = CutCodePoints(value, kDumpValueLength)) {
            text.append(*cut).append("...\n");
        } else {
            text.append(value).append("\n");
        }
    }
    Debug::Log(text);
}

// [SECTION] Lookups

bool FirebaseWrapper::GetConfig(std::string_view key, std::int32_t& value) const {
    // Reset first, so that a missing key leaves 0 and not whatever the caller had in the variable.
    value = 0;
    const auto* item = FindConfig(key);
    if (!item) return false;
    if (const auto parsed = ParseInt64(item->stringValue.value_or(""))) {
        // The low 32 bits, as a cast of the 64-bit number would keep them.
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(*parsed)));
    }
    // True means the key exists, not that its text was a number: "abc" gives true with 0.
    return true;
}

std::int32_t FirebaseWrapper::GetConfigInt(std::string_view key, std::int32_t defaultValue) const {
    std::int32_t value = 0;
    // The default stands in for an absent key only. With a default of 9, a stored "abc" still
    // returns 0.
    return GetConfig(key, value) ? value : defaultValue;
}

bool FirebaseWrapper::GetConfig(std::string_view key, float& value) const {
    value = 0;
    const auto* item = FindConfig(key);
    if (!item) return false;
    // Text that does not parse becomes 0, as in the integer lookup; "1,5" is such a text, because
    // the invariant format has a point as its decimal separator.
    value = ParseFloat(item->stringValue.value_or("")).value_or(0.f);
    return true;
}

float FirebaseWrapper::GetConfigFloat(std::string_view key, float defaultValue) const {
    float value = 0;
    return GetConfig(key, value) ? value : defaultValue;
}

bool FirebaseWrapper::GetConfig(std::string_view key, std::optional<std::string>& value) const {
    value.reset();
    const auto* item = FindConfig(key);
    if (!item) return false;
    value = item->stringValue;
    return true;
}

std::optional<std::string> FirebaseWrapper::GetConfigString(std::string_view key,
                                                            std::optional<std::string> defaultValue) const {
    std::optional<std::string> value;
    return GetConfig(key, value) ? value : defaultValue;
}

void FirebaseWrapper::DeleteCache() const {
    // Only the file goes; the values already loaded stay in force for this object.
    if (auto error = easel::Files::Delete(_remoteConfigCachePath)) Debug::LogError(error->message);
}

// Needs no instance, so it always targets the default path, whatever path a living wrapper was
// given.
void FirebaseWrapper::DeleteCacheDefaultPath() {
    if (auto error = easel::Files::Delete(MakeDefaultCachePath())) Debug::LogError(error->message);
}

}  // namespace Varnek
