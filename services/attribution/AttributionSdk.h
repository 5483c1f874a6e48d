#pragma once
// AttributionSdk: the install-attribution SDK — an instance by API key, opt in, connect.
//
// The game reaches the device through current(): the one installed with SetCurrent, else the desktop
// stand-in (DesktopAttribution) made on first use. Main thread only. The API key is a secret:
// implementations never log it or write it anywhere.
#include <memory>
#include <string>

namespace pellimor::services {

class AttributionSdk {
public:
    // The SDK bound to one API key.
    class Instance {
    public:
        virtual ~Instance() = default;
        virtual void OptIn() = 0;
        virtual void Connect() = 0;
    };

    virtual ~AttributionSdk() = default;
    // The instance for this key (the same one for the same key).
    virtual Instance& GetInstance(const std::string& apiKey) = 0;

    static AttributionSdk& current();
    // Installs `sdk` (null: back to the desktop stand-in on next use); returns the one it replaces.
    static std::shared_ptr<AttributionSdk> SetCurrent(std::shared_ptr<AttributionSdk> sdk);
};

}  // namespace pellimor::services
