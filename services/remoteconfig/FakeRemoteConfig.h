#pragma once
// FakeRemoteConfig: a scriptable remote-configuration back end for tests. The test sets the values a fetch
// brings and whether it succeeds; a fetch waits until Pump() (or Complete) and records its expiration.
// Values are kept as given, so a test can hand the wrapper text that is not valid UTF-8.
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "services/remoteconfig/RemoteConfigService.h"

namespace pellimor::services {

class FakeRemoteConfig : public RemoteConfigService {
public:
    using Values = std::vector<std::pair<std::string, std::string>>;

    void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void()> done) override {
        expirations_.push_back(cacheExpiration);
        status_ = LastFetchStatus::Pending;
        pending_.push_back(std::move(done));
    }
    LastFetchStatus lastFetchStatus() const override { return status_; }
    bool Activate() override {
        ++activations_;
        active_ = remote_;
        return true;
    }
    std::vector<std::string> Keys() const override {
        std::vector<std::string> keys;
        for (const auto& item : active_) keys.push_back(item.first);
        return keys;
    }
    easel::Result<std::string> GetValue(std::string_view key) const override {
        if (unreadable_.count(std::string(key)) != 0)
            return easel::Error::Io("unreadable " + std::string(key));
        const auto it =
            std::find_if(active_.begin(), active_.end(), [&](const auto& v) { return v.first == key; });
        if (it == active_.end()) return easel::Error::NotFound(std::string(key));
        return it->second;
    }
    void Pump() override { Complete(succeed_ ? LastFetchStatus::Success : LastFetchStatus::Failure); }

    // Ends every waiting fetch with `status`.
    void Complete(LastFetchStatus status) {
        auto due = std::exchange(pending_, {});
        for (auto& done : due) {
            status_ = status;
            if (done) done();
        }
    }
    void setRemote(Values values) { remote_ = std::move(values); }
    void setSucceed(bool succeed) { succeed_ = succeed; }
    void setUnreadable(std::string key) { unreadable_.insert(std::move(key)); }
    const std::vector<std::chrono::seconds>& expirations() const { return expirations_; }
    int activations() const { return activations_; }
    bool waiting() const { return !pending_.empty(); }

private:
    LastFetchStatus status_ = LastFetchStatus::Pending;
    Values remote_, active_;
    std::set<std::string> unreadable_;
    bool succeed_ = true;
    int activations_ = 0;
    std::vector<std::chrono::seconds> expirations_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace pellimor::services
