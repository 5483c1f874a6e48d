#pragma once
// DesktopAttribution: the desktop stand-in for the install-attribution SDK. Each call appends one JSON line
// to `<data>/attribution.jsonl`: {"t":<realtime s>,"at":"<ISO local time>","call":"instance"|"opt_in"|
// "connect"}. The API key is a secret and is never written: a line only says whether one was given.
#include <string>

#include "services/attribution/AttributionSdk.h"

namespace pellimor::services {

class DesktopAttribution : public AttributionSdk, private AttributionSdk::Instance {
public:
    AttributionSdk::Instance& GetInstance(const std::string& apiKey) override;

    static constexpr const char* kFileName = "attribution.jsonl";

private:
    void OptIn() override;
    void Connect() override;
    // Appends one line; a write failure is logged once per call and never stops the game.
    void Append(const char* call, bool withKeyFlag, bool hasKey);
};

}  // namespace pellimor::services
