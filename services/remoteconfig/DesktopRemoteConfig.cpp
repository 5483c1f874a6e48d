#include "services/remoteconfig/DesktopRemoteConfig.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/storage/Files.h"
#include "engine/text/Utf8.h"

namespace pellimor::services {

using easel::Application;
using easel::Debug;
using easel::Error;
using easel::Files;
using easel::NetworkReachability;
using easel::Result;

DesktopRemoteConfig::DesktopRemoteConfig(std::filesystem::path sourceFile)
    : sourceFile_(std::move(sourceFile)) {}

void DesktopRemoteConfig::FetchAsync(std::chrono::seconds /*cacheExpiration*/, std::function<void()> done) {
    // The source is a local file: reading it each time is cheap, so the expiration has nothing to save.
    status_ = LastFetchStatus::Pending;
    pending_.push_back(std::move(done));
}

void DesktopRemoteConfig::Pump() {
    if (pending_.empty()) return;
    auto values = ReadSource();
    if (values) {
        fetched_ = std::move(values).value();
        fetchedNew_ = true;
        status_ = LastFetchStatus::Success;
    } else {
        Debug::LogWarningf("remote config: fetch failed: {}", values.error().message);
        status_ = LastFetchStatus::Failure;
    }
    auto due = std::exchange(pending_, {});
    for (auto& done : due) {
        if (done) done();
    }
}

Result<DesktopRemoteConfig::Values> DesktopRemoteConfig::ReadSource() const {
    if (sourceFile_.empty()) return Error::NotFound("no --remote-config file");
    if (Application::internetReachability() == NetworkReachability::NotReachable) {
        return Error::Io("offline");
    }
    auto text = Files::ReadAll(sourceFile_);
    if (!text) return text.error();
    try {
        const auto json = nlohmann::ordered_json::parse(easel::text::RepairUtf8(text.value()));
        if (!json.is_object()) return Error::Invalid(sourceFile_.string() + ": not a JSON object");
        Values values;
        for (const auto& [key, value] : json.items()) {
            if (!value.is_string())
                return Error::Invalid(sourceFile_.string() + ": \"" + key + "\" is not text");
            values.emplace_back(key, value.get<std::string>());
        }
        return values;
    } catch (const nlohmann::json::exception& e) {
        return Error::Invalid(sourceFile_.string() + ": " + e.what());
    }
}

bool DesktopRemoteConfig::Activate() {
    if (!fetchedNew_) return false;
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
