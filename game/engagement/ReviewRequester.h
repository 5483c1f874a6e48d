#pragma once
// The review module and the game's adapter of it. Checker asks for a store review at most once per install
// (the preference counter "hc-revreq-count" remembers it): through the device's in-app review flow
// (CoTryRequestReview, which the game uses) or through a star-rating overlay made from a template
// (TryRequestByCount…). Corvane::ReviewRequester configures the module on first use and forwards to it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/routine/Routine.h"

namespace Varnek::HyperCasual::ReviewRequester {

using ReviewRequestCompleteDelegate = std::function<void()>;

class Checker {
public:
    // Carries a result out of a routine: the caller keeps one end, the routine writes `value`.
    template <class T>
    class ReturnValue {
    public:
        T value{};
    };

    // The overlay template's resource path.
    inline static std::string overlayResourcesPath;
    // The store page a good rating on the overlay opens.
    inline static std::string storeUrl;
    // The least stars on the overlay that offer the store page.
    inline static int32_t requireStar = 0;
    // Seconds of game time since start before a request may be made.
    inline static float requestReviewLaunchTime = 0.f;

    static int GetReviewCount();
    static bool HasReview();
    // Raises the counter and saves the preferences at once.
    static void IncreaseReviewCount();
    static void ResetReviewCount();

    // Asks the device's review flow once per install; `ret->value` tells whether the device was asked.
    // Ends one frame after its last step.
    static easel::Routine CoTryRequestReview(std::shared_ptr<ReturnValue<bool>> ret);

    // The overlay way: true when the overlay was asked for; otherwise `onComplete` runs at once.
    static bool TryRequestByCountAndLaunchTime(ReviewRequestCompleteDelegate onComplete);
    static bool TryRequestByCount(ReviewRequestCompleteDelegate onComplete);
    static void RequestReview(ReviewRequestCompleteDelegate onComplete);
    // Shows the overlay from `overlayResourcesPath`; without a usable template it logs an error and
    // completes at once, so the caller's flow goes on.
    static void ShowOverlay(ReviewRequestCompleteDelegate onComplete);

private:
    static constexpr const char* _playerPrefsKey = "hc-revreq-count";
};

}  // namespace Varnek::HyperCasual::ReviewRequester

namespace Corvane {

class ReviewRequester {
public:
    using Checker = Varnek::HyperCasual::ReviewRequester::Checker;
    using ReviewRequestCompleteDelegate = Varnek::HyperCasual::ReviewRequester::ReviewRequestCompleteDelegate;

    // The in-app review flow, once per install; `ret->value` true when the device was asked.
    static easel::Routine CoTryRequestReview(std::shared_ptr<Checker::ReturnValue<bool>> ret);
    static bool TryRequestReview(ReviewRequestCompleteDelegate onComplete);
    static void RequestReview(ReviewRequestCompleteDelegate onComplete);
    // Does nothing but make sure the module is configured.
    static void Hello();

    // The game's store page (the build's PELLIMOR_STORE_URL).
    static const char* StoreUrl();
    // Tests: the module's settings back to their defaults; the next use configures it again.
    static void ResetForTests();

private:
    static void Configure();
};

}  // namespace Corvane
