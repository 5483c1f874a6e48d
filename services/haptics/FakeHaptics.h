#pragma once
// FakeHaptics: a scriptable haptics device for tests. Its support answer is set by the test, and every
// feedback request is recorded in order.
#include <vector>

#include "services/haptics/Haptics.h"

namespace pellimor::services {

class FakeHaptics : public Haptics {
public:
    struct Call {
        Kind kind;
        bool allowVibrationFallback;  // only meaningful for LightImpact
        friend bool operator==(const Call&, const Call&) = default;
    };

    explicit FakeHaptics(bool supported = true) : supported_(supported) {}

    bool IsSupported() override {
        ++supportQueries_;
        return supported_;
    }
    void LightImpact(bool allowVibrationFallback) override {
        calls_.push_back({Kind::LightImpact, allowVibrationFallback});
    }
    void HeavyImpact() override { calls_.push_back({Kind::HeavyImpact, false}); }
    void Failure() override { calls_.push_back({Kind::Failure, false}); }

    void setSupported(bool supported) { supported_ = supported; }
    const std::vector<Call>& calls() const { return calls_; }
    int supportQueries() const { return supportQueries_; }
    void Clear() {
        calls_.clear();
        supportQueries_ = 0;
    }

private:
    bool supported_;
    std::vector<Call> calls_;
    int supportQueries_ = 0;
};

}  // namespace pellimor::services
