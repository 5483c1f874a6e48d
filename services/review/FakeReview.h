#pragma once
// FakeReview: a scriptable review service for tests. The test sets the error each step ends with; requests
// and launches wait until Pump() (as on a device, never inside the call) and are counted.
#include <memory>
#include <utility>
#include <vector>

#include "services/review/ReviewService.h"

namespace pellimor::services {

class FakeReview : public ReviewService {
public:
    void setRequestError(ReviewErrorCode error) { requestError_ = error; }
    void setLaunchError(ReviewErrorCode error) { launchError_ = error; }
    // Off: operations stay pending through Pump() until it is switched back on.
    void setAnswering(bool answering) { answering_ = answering; }

    int requests() const { return requests_; }
    int launches() const { return launches_; }
    // The token of the last launch (0 before any).
    std::uint64_t launchedToken() const { return launchedToken_; }

    void Pump() override {
        if (!answering_) return;
        auto due = std::exchange(pending_, {});
        for (auto& [operation, error, info] : due) operation->Complete(error, info);
    }

protected:
    void BeginRequest(std::shared_ptr<ReviewOperation> operation) override {
        ++requests_;
        pending_.push_back({std::move(operation), requestError_, ReviewInfo{++nextToken_}});
    }
    void BeginLaunch(ReviewInfo info, std::shared_ptr<ReviewOperation> operation) override {
        ++launches_;
        launchedToken_ = info.token;
        pending_.push_back({std::move(operation), launchError_, std::nullopt});
    }

private:
    struct Pending {
        std::shared_ptr<ReviewOperation> operation;
        ReviewErrorCode error;
        std::optional<ReviewInfo> info;
    };

    ReviewErrorCode requestError_ = ReviewErrorCode::NoError;
    ReviewErrorCode launchError_ = ReviewErrorCode::NoError;
    bool answering_ = true;
    int requests_ = 0, launches_ = 0;
    std::uint64_t nextToken_ = 0, launchedToken_ = 0;
    std::vector<Pending> pending_;
};

}  // namespace pellimor::services
