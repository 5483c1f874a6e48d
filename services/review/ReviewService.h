#pragma once
// ReviewService: the device's in-app review flow. A review manager asks for the flow (an operation that ends
// with review information or an error code) and then launches it with that information (an operation that
// ends with an error code; success says nothing about whether the player reviewed).
//
// Operations end on the main thread from Pump(), which the owner calls once per frame; never inside the call
// that started them. A routine waits on one by polling isDone().
//
// The game reaches the device through current(): the one installed with SetCurrent, else a desktop
// stand-in made on first use. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace pellimor::services {

enum class ReviewErrorCode {
    NoError = 0,
    NetworkUnavailable,
    ServiceUnavailable,
    InvalidRequest,
    InternalError
};

// Proof of a granted request, good for one launch.
struct ReviewInfo {
    std::uint64_t token = 0;
};

// One asynchronous review operation.
class ReviewOperation {
public:
    bool isDone() const { return done_; }
    // NoError until done.
    ReviewErrorCode error() const { return error_; }
    // What a successful request grants; empty otherwise.
    const std::optional<ReviewInfo>& info() const { return info_; }

    // Ends the operation; the first call wins.
    void Complete(ReviewErrorCode error, std::optional<ReviewInfo> info = std::nullopt);

private:
    bool done_ = false;
    ReviewErrorCode error_ = ReviewErrorCode::NoError;
    std::optional<ReviewInfo> info_;
};

class ReviewService;

// Made by ReviewService::CreateManager; keeps its service alive while it is held.
class ReviewManager {
public:
    explicit ReviewManager(std::shared_ptr<ReviewService> service) : service_(std::move(service)) {}

    std::shared_ptr<ReviewOperation> RequestReviewFlow();
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info);

private:
    std::shared_ptr<ReviewService> service_;
};

class ReviewService : public std::enable_shared_from_this<ReviewService> {
public:
    virtual ~ReviewService() = default;

    std::unique_ptr<ReviewManager> CreateManager();
    // Ends the operations that are due; call once per frame.
    virtual void Pump() = 0;

    // The code's name as logs print it ("NetworkUnavailable").
    static std::string_view ErrorName(ReviewErrorCode error);

    static ReviewService& current();
    // Installs `service` (null: back to the desktop stand-in on next use); returns the one it replaces.
    static std::shared_ptr<ReviewService> SetCurrent(std::shared_ptr<ReviewService> service);

protected:
    friend class ReviewManager;
    // Start an operation; each ends it from a later Pump().
    virtual void BeginRequest(std::shared_ptr<ReviewOperation> operation) = 0;
    virtual void BeginLaunch(ReviewInfo info, std::shared_ptr<ReviewOperation> operation) = 0;
};

}  // namespace pellimor::services
