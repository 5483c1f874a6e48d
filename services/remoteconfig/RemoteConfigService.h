#pragma once
// RemoteConfigService: the device's remote-configuration back end — fetch with a cache expiration, the last
// fetch status, activation of fetched values, the keys and each key's value as text.
//
// A fetch completes on the main thread from Pump(), which the owner calls once per frame; it never completes
// inside the call that started it.
//
// The game reaches the device through current(): the one installed with SetCurrent, else a desktop
// stand-in made on first use (with no source: its fetches fail). Main thread only.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace pellimor::services {

class RemoteConfigService {
public:
    enum class LastFetchStatus { Success = 0, Failure, Pending };

    virtual ~RemoteConfigService() = default;

    // Fetches values unless the last fetched ones are younger than `cacheExpiration`; `done` runs from a
    // later Pump(), when lastFetchStatus() tells how it went.
    virtual void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void()> done) = 0;
    virtual LastFetchStatus lastFetchStatus() const = 0;
    // Makes the fetched values the active ones; false when nothing new was fetched.
    virtual bool Activate() = 0;
    // Keys of the active values, in the back end's order.
    virtual std::vector<std::string> Keys() const = 0;
    // One active value as text.
    virtual easel::Result<std::string> GetValue(std::string_view key) const = 0;
    // Delivers the results that are due; call once per frame.
    virtual void Pump() = 0;

    // The status's name as logs print it ("Success").
    static std::string_view StatusName(LastFetchStatus status);

    static RemoteConfigService& current();
    // Installs `service` (null: back to the default stand-in on next use); returns the one it replaces.
    static std::shared_ptr<RemoteConfigService> SetCurrent(std::shared_ptr<RemoteConfigService> service);
};

}  // namespace pellimor::services
