#pragma once
// FakeAttribution: a scriptable attribution SDK for tests. Records every call in order as
// "GetInstance", "OptIn" or "Connect"; the last key asked for is kept in memory for assertions only.
#include <string>
#include <vector>

#include "services/attribution/AttributionSdk.h"

namespace pellimor::services {

class FakeAttribution : public AttributionSdk, private AttributionSdk::Instance {
public:
    AttributionSdk::Instance& GetInstance(const std::string& apiKey) override {
        lastKey_ = apiKey;
        calls_.push_back("GetInstance");
        return *this;
    }

    const std::vector<std::string>& calls() const { return calls_; }
    const std::string& lastKey() const { return lastKey_; }
    void Clear() { calls_.clear(); }

private:
    void OptIn() override { calls_.push_back("OptIn"); }
    void Connect() override { calls_.push_back("Connect"); }

    std::vector<std::string> calls_;
    std::string lastKey_;
};

}  // namespace pellimor::services
