#pragma once
// DesktopReview: the desktop stand-in of the in-app review flow.
//
//   - A request is granted with a one-use ReviewInfo; offline (Application::internetReachability) it fails
//     with NetworkUnavailable.
//   - A launch with granted information puts a ReviewCard up above everything (the house-ad overlay
//     machinery) and blocks the game's input while it is up. Closing it — "Not now", or "Submit" with or
//     without stars — ends the launch with NoError, as a device does whatever the player chose. Information
//     that was not granted here, or was used already, ends the launch with InvalidRequest; so does a launch
//     while a card is up.
//   - Settings can make either step fail with a chosen code (to rehearse the game's error paths).
//
// Operations end on the main thread from Pump() (ServicePump), never inside the call that began them.
// Every request and outcome is appended as one JSON line to <data>/review.jsonl:
//   {"t":<realtime s>,"at":"<ISO local
//   time>","op":"request"|"launch","result":…,"error":"<code>"[,"stars":n]}
// with result "granted" / "failed" for a request and "shown" / "submitted" / "dismissed" / "failed" for a
// launch. Log lines start with "Review: ".
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/RectTransform.h"
#include "engine/core/Ref.h"
#include "services/review/ReviewService.h"

namespace easel {
class SceneObject;
}

namespace pellimor::services {

class ReviewCard;

class DesktopReview : public ReviewService {
public:
    struct Settings {
        ReviewErrorCode requestError = ReviewErrorCode::NoError;
        ReviewErrorCode launchError = ReviewErrorCode::NoError;
        std::string appName = "Pellimor";
    };
    static constexpr const char* kFileName = "review.jsonl";

    DesktopReview();
    explicit DesktopReview(Settings settings);
    ~DesktopReview() override;
    DesktopReview(const DesktopReview&) = delete;
    DesktopReview& operator=(const DesktopReview&) = delete;

    void Pump() override;

    // --- the card, for tests and the built-in player ------------------------------------------------
    // The card while it is up, else null.
    ReviewCard* card() const;
    bool showing() const { return showing_; }
    // Screen rectangles (pixels, bottom left origin) of the card's controls while it is up; a tap at the
    // centre presses the control. Stars count 1..5.
    std::optional<easel::Rect> notNowRect() const;
    std::optional<easel::Rect> submitRect() const;
    std::optional<easel::Rect> starRect(int star) const;

protected:
    void BeginRequest(std::shared_ptr<ReviewOperation> operation) override;
    void BeginLaunch(ReviewInfo info, std::shared_ptr<ReviewOperation> operation) override;

private:
    struct Pending {
        std::shared_ptr<ReviewOperation> operation;
        ReviewErrorCode error;
        std::optional<ReviewInfo> info;
    };

    void Post(std::shared_ptr<ReviewOperation> operation, ReviewErrorCode error,
              std::optional<ReviewInfo> info = std::nullopt);
    void FailLaunch(std::shared_ptr<ReviewOperation> operation, ReviewErrorCode error, const char* why);
    void Close(int stars, bool submitted);
    void Record(const char* op, const char* result, ReviewErrorCode error, std::optional<int> stars = {});

    Settings settings_;
    std::vector<Pending> pending_;
    std::set<std::uint64_t> granted_;
    std::uint64_t nextToken_ = 0;

    bool showing_ = false;
    bool blockedBefore_ = false;
    std::shared_ptr<ReviewOperation> launch_;
    easel::Ref<easel::SceneObject> overlay_;
    easel::Ref<ReviewCard> card_;
};

}  // namespace pellimor::services
