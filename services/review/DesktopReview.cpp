/*
 * Plays the in-app review flow on the desktop: a request grants a token, and a launch spends it to
 * show a card over the game. Outcomes are written to a log file and queued by Post, and Pump
 * completes the operations, so a caller never gets its answer inside the Begin call. While the
 * card is up, launch_ holds the waiting operation and game input is blocked; Close undoes both.
 */
#include "services/review/DesktopReview.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/ui/Button.h"
#include "services/ads/HouseAdNetwork.h"
#include "services/ads/HouseAdWidgets.h"
#include "services/review/ReviewCard.h"

namespace pellimor::services {

using easel::Application;
using easel::Debug;
using easel::Input;
using easel::NetworkReachability;

DesktopReview::DesktopReview() : DesktopReview(Settings{}) {}

DesktopReview::DesktopReview(Settings settings) : settings_(std::move(settings)) {}

DesktopReview::~DesktopReview() {
    if (overlay_) easel::Destroy(overlay_.get());
    // Without this, destroying the service while its card is up would leave the game's input
    // blocked.
    if (showing_) Input::SetGameInputBlocked(blockedBefore_);
}

void DesktopReview::BeginRequest(std::shared_ptr<ReviewOperation> operation) {
    ReviewErrorCode error = settings_.requestError;
    // Being offline takes precedence over an error chosen in the settings.
    if (Application::internetReachability() == NetworkReachability::NotReachable)
        error = ReviewErrorCode::NetworkUnavailable;
    if (error != ReviewErrorCode::NoError) {
        Debug::Logf("Review: request failed ({})", ErrorName(error));
        Record("request", "failed", error);
        Post(std::move(operation), error);
        return;
    }
    // The counter moves before use, so successive grants carry different tokens; granted_
    // remembers those not yet spent.
    const ReviewInfo info{++nextToken_};
    granted_.insert(info.token);
    Debug::Log("Review: request granted");
    Record("request", "granted", error);
    Post(std::move(operation), error, info);
}

void DesktopReview::BeginLaunch(ReviewInfo info, std::shared_ptr<ReviewOperation> operation) {
    // Erasing both checks the token and spends it, before the other checks. A token used while a
    // card is up is lost: that launch fails, and a second try with it fails as not granted.
    if (granted_.erase(info.token) == 0)
        return FailLaunch(std::move(operation), ReviewErrorCode::InvalidRequest,
                          "information not granted here");
    if (showing_) return FailLaunch(std::move(operation), ReviewErrorCode::InvalidRequest, "a card is up");
    if (settings_.launchError != ReviewErrorCode::NoError)
        return FailLaunch(std::move(operation), settings_.launchError, "set to fail");
    if (!easel::Scene::exists())
        return FailLaunch(std::move(operation), ReviewErrorCode::InternalError, "no scene to draw on");

    easel::SceneObject* overlay = HouseAdWidgets::Overlay("ReviewOverlay", HouseAdNetwork::kSortingOrder);
    overlay_ = overlay;
    // The card's callback captures this object, which is why the destructor also destroys the
    // overlay the card hangs under.
    card_ =
        ReviewCard::Build(overlay->transform(), ReviewCard::TextsFor(Application::systemLanguage()),
                          settings_.appName, [this](int stars, bool submitted) { Close(stars, submitted); });
    showing_ = true;
    // A successful launch posts nothing yet; the operation waits here until Close.
    launch_ = std::move(operation);
    // Read the flag before setting it: saved afterwards it would be true, and Close would leave
    // input blocked for good.
    blockedBefore_ = Input::gameInputBlocked();
    Input::SetGameInputBlocked(true);
    Debug::Log("Review: card shown");
    Record("launch", "shown", ReviewErrorCode::NoError);
}

void DesktopReview::FailLaunch(std::shared_ptr<ReviewOperation> operation, ReviewErrorCode error,
                               const char* why) {
    Debug::Logf("Review: launch failed ({}: {})", ErrorName(error), why);
    Record("launch", "failed", error);
    Post(std::move(operation), error);
}

void DesktopReview::Close(int stars, bool submitted) {
    // Makes a repeated close harmless: the operation is completed and the outcome recorded once
    // per card.
    if (!showing_) return;
    showing_ = false;
    if (overlay_) easel::Destroy(overlay_.get());
    overlay_.reset();
    card_.reset();
    // The flag is shared with the other overlays: put back what was there before the card.
    Input::SetGameInputBlocked(blockedBefore_);
    if (submitted)
        Debug::Logf("Review: submitted with {} star(s)", stars);
    else
        Debug::Log("Review: not now");
    Record("launch", submitted ? "submitted" : "dismissed", ReviewErrorCode::NoError, stars);
    // Submitting and dismissing both complete with NoError, so the caller can't tell them apart;
    // the difference is just in the logs. The exchange empties launch_ for the next card.
    Post(std::exchange(launch_, nullptr), ReviewErrorCode::NoError);
}

void DesktopReview::Post(std::shared_ptr<ReviewOperation> operation, ReviewErrorCode error,
                         std::optional<ReviewInfo> info) {
    pending_.push_back({std::move(operation), error, info});
}

void DesktopReview::Pump() {
    // This runs before the queue is taken, so the operation Close posts is completed in this same
    // pump.
    if (showing_ && !card_) Close(0, false);  // torn down from outside: the player saw it go
    // Operations begun while delivering wait for the next frame.
    auto due = std::exchange(pending_, {});
    for (auto& item : due)
        if (item.operation) item.operation->Complete(item.error, item.info);
}

// Appends one JSON object per line, with keys in the order set here. "stars" appears just when a
// count is passed: a card torn down from outside writes 0, while a request has no such key. A
// failed write is logged as an error and the review flow carries on.
void DesktopReview::Record(const char* op, const char* result, ReviewErrorCode error,
                           std::optional<int> stars) {
    nlohmann::ordered_json line;
    line["t"] = easel::Time::realtimeSinceStartupAsDouble();
    line["at"] = easel::Clock::Now().ToIsoString();
    line["op"] = op;
    line["result"] = result;
    line["error"] = std::string(ErrorName(error));
    if (stars) line["stars"] = *stars;
    if (auto failure = easel::DataFolder::Ensure()) {
        Debug::LogError("Review: " + failure->message);
        return;
    }
    if (auto failure = easel::Files::Append(easel::DataFolder::PathOf(kFileName), line.dump() + '\n'))
        Debug::LogError("Review: " + failure->message);
}

// Also null when the card was destroyed from outside but Pump has not yet noticed, so the
// rectangle queries below test this result, not showing_.
ReviewCard* DesktopReview::card() const {
    return showing_ ? card_.get() : nullptr;
}

namespace {

// A missing button gives no rectangle, the same answer as having no card up.
std::optional<easel::Rect> RectOf(const easel::Button* button) {
    if (!button) return std::nullopt;
    return ReviewCard::ScreenRect(*button);
}

}  // namespace

std::optional<easel::Rect> DesktopReview::notNowRect() const {
    return card() ? RectOf(card()->notNowButton()) : std::nullopt;
}

std::optional<easel::Rect> DesktopReview::submitRect() const {
    return card() ? RectOf(card()->submitButton()) : std::nullopt;
}

std::optional<easel::Rect> DesktopReview::starRect(int star) const {
    return card() ? RectOf(card()->starButton(star)) : std::nullopt;
}

}  // namespace pellimor::services
