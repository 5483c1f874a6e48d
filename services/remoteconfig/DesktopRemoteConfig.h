#pragma once
// DesktopRemoteConfig: the desktop stand-in for remote configuration. Its source is a JSON object of
// key → text in a file (the app's --remote-config FILE), read at each fetch. The fetch fails without a file,
// when the device is offline (Application::internetReachability), or when the file is not such an object;
// the failure is logged. Values that are not valid UTF-8 are repaired on reading.
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "services/remoteconfig/RemoteConfigService.h"

namespace pellimor::services {

class DesktopRemoteConfig : public RemoteConfigService {
public:
    // An empty path: no source, every fetch fails.
    explicit DesktopRemoteConfig(std::filesystem::path sourceFile);

    void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void()> done) override;
    LastFetchStatus lastFetchStatus() const override { return status_; }
    bool Activate() override;
    std::vector<std::string> Keys() const override;
    easel::Result<std::string> GetValue(std::string_view key) const override;
    void Pump() override;

private:
    using Values = std::vector<std::pair<std::string, std::string>>;
    // The source's values, or the reason the fetch fails.
    easel::Result<Values> ReadSource() const;

    std::filesystem::path sourceFile_;
    LastFetchStatus status_ = LastFetchStatus::Pending;
    Values fetched_;
    Values active_;
    bool fetchedNew_ = false;
    std::vector<std::function<void()>> pending_;
};

}  // namespace pellimor::services
