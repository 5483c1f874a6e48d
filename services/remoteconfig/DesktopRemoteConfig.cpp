/*
 * Serves configuration values from a JSON file through three stages. FetchAsync queues a callback
 * with its due time; Pump reads the file once for the callbacks that have fallen due and puts the
 * result in fetched_; Activate copies that to active_, which Keys and GetValue read. A fetched
 * value therefore stays invisible until Activate is called after a successful Pump.
 */
#include "services/remoteconfig/DesktopRemoteConfig.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/storage/Files.h"
#include "engine/text/Utf8.h"

namespace pellimor::services {

using easel::Application;
using easel::Debug;
using easel::Error;
using easel::Files;
using easel::NetworkReachability;
using easel::Result;

namespace {

double Now() {
    return static_cast<double>(easel::Time::unscaledTime());
}

// The finite test comes first because NaN passes the `< 0` test unnoticed. A NaN due time would
// make Pump answer at once, and an infinite one would keep the fetch waiting forever. Negative
// infinity also gets the default here, not 0.
double CheckedLatency(double seconds) {
    if (!std::isfinite(seconds)) {
        Debug::LogWarningf("remote config: latency {} is not a number of seconds; {} s is used", seconds,
                           DesktopRemoteConfig::kDefaultLatencySeconds);
        return DesktopRemoteConfig::kDefaultLatencySeconds;
    }
    if (seconds < 0) {
        Debug::LogWarningf("remote config: latency {} s is below 0; 0 s is used", seconds);
        return 0;
    }
    return seconds;
}

}  // namespace

DesktopRemoteConfig::DesktopRemoteConfig(std::filesystem::path sourceFile, double latencySeconds)
    : sourceFile_(std::move(sourceFile)), latencySeconds_(CheckedLatency(latencySeconds)) {}

void DesktopRemoteConfig::FetchAsync(std::chrono::seconds /*cacheExpiration*/, std::function<void()> done) {
    // The source is a local file: reading it each time is cheap, so the expiration has nothing to save.
    status_ = LastFetchStatus::Pending;
    // With the default latency, a fetch begun at 10.0 s is due at 10.5 s: a Pump at 10.4 s leaves
    // it queued, one at 10.5 s answers it. A latency of 0 still waits for the next Pump.
    pending_.push_back(PendingFetch{Now() + latencySeconds_, std::move(done)});
}

void DesktopRemoteConfig::Pump() {
    if (pending_.empty()) return;
    const double now = Now();
    // Callbacks move to a local list before they run, so one that calls FetchAsync can grow
    // pending_ without disturbing the loop below.
    std::vector<std::function<void()>> due;
    std::erase_if(pending_, [&](PendingFetch& fetch) {
        if (fetch.due > now) return false;
        due.push_back(std::move(fetch.done));
        return true;
    });
    if (due.empty()) return;
    auto values = ReadSource();
    if (values) {
        fetched_ = std::move(values).value();
        fetchedNew_ = true;
        status_ = LastFetchStatus::Success;
    } else {
        Debug::LogWarningf("remote config: fetch failed: {}", values.error().message);
        // A failed read leaves fetched_ and fetchedNew_ alone, so values from an earlier success
        // can still be activated.
        status_ = LastFetchStatus::Failure;
    }
    // Status and values are settled before the callbacks run, so a callback may call Activate
    // itself. If one starts a new fetch, the status is Pending again for those after it.
    for (auto& done : due) {
        if (done) done();
    }
}

Result<DesktopRemoteConfig::Values> DesktopRemoteConfig::ReadSource() const {
    if (sourceFile_.empty()) return Error::NotFound("no --remote-config file");
    if (Application::internetReachability() == NetworkReachability::NotReachable) {
        return Error::Io("offline");
    }
    // Generous for a table of texts, yet a sparse or endless file cannot take the memory.
    constexpr std::size_t kSourceLimit = std::size_t{16} << 20;
    auto text = Files::ReadAll(sourceFile_, kSourceLimit);
    if (!text) return text.error();
    return Parse(text.value(), sourceFile_.string());
}

Result<DesktopRemoteConfig::Values> DesktopRemoteConfig::Parse(std::string_view bytes,
                                                               const std::string& name) {
    try {
        // Repair comes before parsing because the parser throws on invalid UTF-8, and one bad byte
        // would then cost the whole table.
        const auto json = nlohmann::ordered_json::parse(easel::text::RepairUtf8(bytes));
        if (!json.is_object()) return Error::Invalid(name + ": not a JSON object");
        Values values;
        for (const auto& [key, value] : json.items()) {
            // One value that is not text rejects the whole file: {"a":"1","b":2} yields an error,
            // not a table holding just "a".
            if (!value.is_string()) return Error::Invalid(name + ": \"" + key + "\" is not text");
            values.emplace_back(key, value.get<std::string>());
        }
        return values;
    } catch (const nlohmann::json::exception& e) {
        return Error::Invalid(name + ": " + e.what());
    }
}

bool DesktopRemoteConfig::Activate() {
    if (!fetchedNew_) return false;
    // The table is replaced, not merged: a key absent from the newly fetched file is gone after
    // this.
    active_ = fetched_;
    fetchedNew_ = false;
    return true;
}

std::vector<std::string> DesktopRemoteConfig::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(active_.size());
    for (const auto& item : active_) keys.push_back(item.first);
    return keys;
}

Result<std::string> DesktopRemoteConfig::GetValue(std::string_view key) const {
    const auto it =
        std::find_if(active_.begin(), active_.end(), [&](const auto& item) { return item.first == key; });
    if (it == active_.end()) return Error::NotFound("no remote value \"" + std::string(key) + "\"");
    return it->second;
}

}  // namespace pellimor::services
