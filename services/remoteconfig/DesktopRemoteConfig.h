#pragma once
// DesktopRemoteConfig: the desktop stand-in for remote configuration. Its source is a JSON object of
// key → text in a file (the app's --remote-config FILE), read when a fetch answers. The fetch fails without
// a file, when the device is offline (Application::internetReachability), or when the file is not such an
// object; the failure is logged. Values that are not valid UTF-8 are repaired on reading.
//
// Like a phone's network, a fetch answers only after a latency (--remote-config-latency, default 0.5 s of
// unscaled game time), whether it succeeds or fails, so the game's waits for it really wait.
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "services/remoteconfig/RemoteConfigService.h"

namespace pellimor::services {

class DesktopRemoteConfig : public RemoteConfigService {
public:
    static constexpr double kDefaultLatencySeconds = 0.5;

    // An empty path: no source, every fetch fails. `latencySeconds` must be finite and >= 0; another value
    // is logged and replaced (negative: 0, non-finite: the default).
    explicit DesktopRemoteConfig(std::filesystem::path sourceFile,
                                 double latencySeconds = kDefaultLatencySeconds);

    void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void()> done) override;
    LastFetchStatus lastFetchStatus() const override { return status_; }
    bool Activate() override;
    std::vector<std::string> Keys() const override;
    easel::Result<std::string> GetValue(std::string_view key) const override;
    // Answers the fetches whose latency has passed.
    void Pump() override;

    double latencySeconds() const { return latencySeconds_; }

    using Values = std::vector<std::pair<std::string, std::string>>;
    // The key → text pairs of a source file's bytes, in the file's order; an error naming `name` when the
    // bytes are not such a JSON object.
    static easel::Result<Values> Parse(std::string_view bytes, const std::string& name);

private:
    // The source's values, or the reason the fetch fails.
    easel::Result<Values> ReadSource() const;

    struct PendingFetch {
        double due;  // unscaled game time at which it answers
        std::function<void()> done;
    };

    std::filesystem::path sourceFile_;
    double latencySeconds_ = kDefaultLatencySeconds;
    LastFetchStatus status_ = LastFetchStatus::Pending;
    Values fetched_;
    Values active_;
    bool fetchedNew_ = false;
    std::vector<PendingFetch> pending_;
};

}  // namespace pellimor::services
