/*
 * Keeps one installed service behind a function-local static and lets managers start work on it.
 * Each request or launch makes a fresh operation, hands it to the service's Begin function and
 * returns the same shared object, so the caller polls exactly what the service later completes.
 */
#include "services/review/ReviewService.h"

#include <utility>

#include "services/review/DesktopReview.h"

namespace pellimor::services {
namespace {

std::shared_ptr<ReviewService>& Installed() {
    static std::shared_ptr<ReviewService> service;
    return service;
}

}  // namespace

void ReviewOperation::Complete(ReviewErrorCode error, std::optional<ReviewInfo> info) {
    if (done_) return;
    done_ = true;
    error_ = error;
    info_ = error == ReviewErrorCode::NoError ? info : std::nullopt;
}

std::shared_ptr<ReviewOperation> ReviewManager::RequestReviewFlow() {
    auto operation = std::make_shared<ReviewOperation>();
    service_->BeginRequest(operation);
    return operation;
}

std::shared_ptr<ReviewOperation> ReviewManager::LaunchReviewFlow(const ReviewInfo& info) {
    auto operation = std::make_shared<ReviewOperation>();
    service_->BeginLaunch(info, operation);
    return operation;
}

std::unique_ptr<ReviewManager> ReviewService::CreateManager() {
    // shared_from_this needs a service that a shared_ptr already owns; on any other it throws
    // std::bad_weak_ptr.
    return std::make_unique<ReviewManager>(shared_from_this());
}

std::string_view ReviewService::ErrorName(ReviewErrorCode error) {
    switch (error) {
        case ReviewErrorCode::NoError:
            return "NoError";
        case ReviewErrorCode::NetworkUnavailable:
            return "NetworkUnavailable";
        case ReviewErrorCode::ServiceUnavailable:
            return "ServiceUnavailable";
        case ReviewErrorCode::InvalidRequest:
            return "InvalidRequest";
        case ReviewErrorCode::InternalError:
            return "InternalError";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "InternalError";
}

ReviewService& ReviewService::current() {
    auto& service = Installed();
    if (!service) service = std::make_shared<DesktopReview>();
    return *service;
}

std::shared_ptr<ReviewService> ReviewService::SetCurrent(std::shared_ptr<ReviewService> service) {
    // The replaced service moves out to the caller; a reference taken earlier from current()
    // dangles once its last owner lets go.
    return std::exchange(Installed(), std::move(service));
}

}  // namespace pellimor::services
