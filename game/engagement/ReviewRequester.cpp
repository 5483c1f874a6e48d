/*
 * Decides whether the player may be asked for a review and then asks, either through the device's
 * own review flow or through an overlay inside the game. Both counted routes share one number in
 * Prefs, so using one of them closes the other. The Checker functions read static settings such as
 * the store address and the overlay path, which must be filled in first; the Corvane functions see
 * to that by configuring before they pass a request on. In the overlay route the completion
 * callback is handed along until the overlay takes it, or runs at once when nothing can be shown.
 */
#include "game/engagement/ReviewRequester.h"

#include <utility>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Awaitables.h"
#include "engine/storage/Prefs.h"
#include "engine/text/FormatFloat.h"
#include "game/engagement/ReviewRequesterOverlay.h"
#include "services/review/ReviewService.h"

#ifndef PELLIMOR_STORE_URL
#define PELLIMOR_STORE_URL "https://pellimor.example/store"
#endif

namespace Varnek::HyperCasual::ReviewRequester {

using easel::Debug;
using easel::Prefs;
using pellimor::services::ReviewErrorCode;
using pellimor::services::ReviewOperation;
using pellimor::services::ReviewService;

int Checker::GetReviewCount() {
    return Prefs::GetInt(_playerPrefsKey, 0);
}

bool Checker::HasReview() {
    return GetReviewCount() > 0;
}

void Checker::IncreaseReviewCount() {
    Prefs::SetInt(_playerPrefsKey, GetReviewCount() + 1);
    Prefs::Save();
}

void Checker::ResetReviewCount() {
    Prefs::DeleteKey(_playerPrefsKey);
    Prefs::Save();
}

// ret must point to a value, as it is written before anything else. It turns true as soon as a
// request is started and stays true when the flow then fails, so it tells that the one try was
// used, not that a review came of it.
easel::Routine Checker::CoTryRequestReview(std::shared_ptr<ReturnValue<bool>> ret) {
    ret->value = false;
    const float now = easel::Time::time();
    const int count = GetReviewCount();
    if (now < requestReviewLaunchTime) {
        Debug::Log(fmt::format("CoTryRequestReview skip.{} < {}", easel::text::FormatFloat(now),
                               easel::text::FormatFloat(requestReviewLaunchTime)));
    } else if (count > 0) {
        Debug::Log(fmt::format("CoTryRequestReview skip.{} > 0 ", count));
    } else {
        // Raised before the device is asked: a flow that fails is not tried again.
        Debug::LogError("CoTryRequestReview IncrementCount");
        IncreaseReviewCount();
        ret->value = true;
        Debug::Log("CoTryRequestReview Android");

        // The manager is held across both waits, and each wait's lambda shares ownership of its
        // operation, so neither goes away while the routine is suspended.
        const std::unique_ptr<pellimor::services::ReviewManager> manager =
            ReviewService::current().CreateManager();
        const std::shared_ptr<ReviewOperation> request = manager->RequestReviewFlow();
        auto requested = [request] { return request->isDone(); };
        co_await easel::WaitUntil{requested};
        Debug::Log("CoTryRequestReview RequestReviewFlow()");
        // A request may end without an error and still carry no info; the launch needs that info,
        // so both are checked before it is dereferenced.
        if (request->error() != ReviewErrorCode::NoError || !request->info()) {
            Debug::LogError(
                fmt::format("RequestReviewFlow Error: {}", ReviewService::ErrorName(request->error())));
        } else {
            const std::shared_ptr<ReviewOperation> launch = manager->LaunchReviewFlow(*request->info());
            Debug::Log("CoTryRequestReview LauncheReviewFlow()");
            auto launched = [launch] { return launch->isDone(); };
            co_await easel::WaitUntil{launched};
            const std::string_view error = ReviewService::ErrorName(launch->error());
            if (launch->error() != ReviewErrorCode::NoError)
                Debug::LogError(fmt::format("LaunchReviewFlow Error: {}", error));
            Debug::Log(fmt::format("CoTryRequestReview end : {}", error));
        }
    }
    co_await easel::WaitFrame{};
}

bool Checker::TryRequestByCountAndLaunchTime(ReviewRequestCompleteDelegate onComplete) {
    // Strictly later: with a launch time of 0, a call at time 0 is turned down, and onComplete
    // still runs at once.
    if (easel::Time::time() > requestReviewLaunchTime) return TryRequestByCount(std::move(onComplete));
    if (onComplete) onComplete();
    return false;
}

bool Checker::TryRequestByCount(ReviewRequestCompleteDelegate onComplete) {
    if (GetReviewCount() != 0) {
        if (onComplete) onComplete();
        return false;
    }
    // The count rises before the overlay is loaded, so an overlay that cannot be shown has still
    // used the one try, and the result is still true.
    IncreaseReviewCount();
    RequestReview(std::move(onComplete));
    return true;
}

// Looks at neither the count nor the launch time and leaves the count as it is, so it can be
// called repeatedly.
void Checker::RequestReview(ReviewRequestCompleteDelegate onComplete) {
    ShowOverlay(std::move(onComplete));
}

void Checker::ShowOverlay(ReviewRequestCompleteDelegate onComplete) {
    // Without a usable template the request completes at once with a clear line, so the flow that asked
    // for it carries on.
    const std::shared_ptr<const easel::Template> overlayTemplate =
        easel::Resources::Load<easel::Template>(overlayResourcesPath);
    if (!overlayTemplate) {
        Debug::LogError(
            fmt::format("ReviewRequester: overlay template \"{}\" is not registered; nothing shown",
                        overlayResourcesPath));
        if (onComplete) onComplete();
        return;
    }
    easel::SceneObject* object = easel::Instantiate(*overlayTemplate);
    Overlay* overlay = object ? object->GetComponentInChildren<Overlay>(true) : nullptr;
    if (!overlay) {
        Debug::LogError(
            fmt::format("ReviewRequester: overlay template \"{}\" has no rating overlay; nothing shown",
                        overlayResourcesPath));
        // Without an overlay nothing on this instance would be set to remove it later, so it is
        // destroyed here.
        if (object) easel::Destroy(object);
        if (onComplete) onComplete();
        return;
    }
    overlay->Init(std::move(onComplete), storeUrl, requireStar);
    overlay->SetDestroySelf(true);
    overlay->PlayAppear();
}

}  // namespace Varnek::HyperCasual::ReviewRequester

namespace Corvane {
namespace {

bool& Configured() {
    static bool configured = false;
    return configured;
}

}  // namespace

void ReviewRequester::Configure() {
    // Only the first call writes the settings; values changed on Checker afterwards stay until
    // ResetForTests clears the flag.
    if (Configured()) return;
    Configured() = true;
    Checker::requestReviewLaunchTime = 0.f;
    Checker::requireStar = 4;
    Checker::storeUrl = StoreUrl();
    Checker::overlayResourcesPath = "Prefabs/ReviewRequesterOverlay";
}

const char* ReviewRequester::StoreUrl() {
    return PELLIMOR_STORE_URL;
}

// The review count in Prefs is not touched; Checker::ResetReviewCount clears that.
void ReviewRequester::ResetForTests() {
    Configured() = false;
    Checker::requestReviewLaunchTime = 0.f;
    Checker::requireStar = 0;
    Checker::storeUrl.clear();
    Checker::overlayResourcesPath.clear();
}

easel::Routine ReviewRequester::CoTryRequestReview(std::shared_ptr<Checker::ReturnValue<bool>> ret) {
    Configure();
    easel::Debug::Log("CoTryRequestReview");
    easel::Routine check = Checker::CoTryRequestReview(std::move(ret));
    co_await check;
}

bool ReviewRequester::TryRequestReview(ReviewRequestCompleteDelegate onComplete) {
    Configure();
    return Checker::TryRequestByCountAndLaunchTime(std::move(onComplete));
}

void ReviewRequester::RequestReview(ReviewRequestCompleteDelegate onComplete) {
    Configure();
    Checker::RequestReview(std::move(onComplete));
}

void ReviewRequester::Hello() {
    Configure();
}

}  // namespace Corvane
