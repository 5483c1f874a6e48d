// Index of this file:
// [SECTION] Scene reading
// [SECTION] The wrapped platform
// [SECTION] Bookkeeping
// [SECTION] Overlays
// [SECTION] The skin menu
// [SECTION] The level
// [SECTION] Pointer

#include "app/Autoplay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/ads/GdprDialog.h"
#include "game/ads/GdprDialogTemplate.h"
#include "game/core/CoreServices.h"
#include "game/core/Manager.h"
#include "game/puzzle/Level.h"
#include "game/puzzle/Mask.h"
#include "game/puzzle/MaskRollerManager.h"
#include "game/puzzle/PaintRoller.h"
#include "game/rewards/MenuButton.h"
#include "game/rewards/Skin.h"
#include "game/rewards/SkinMenuOverRayManager.h"
#include "game/scene/SkinMenuTemplate.h"
#include "game/scene/UiParts.h"
#include "game/ui/UIViewManager.h"
#include "services/ads/AdMediationSdk.h"
#include "services/ads/HouseAdDebugger.h"
#include "services/ads/HouseAdNetwork.h"

namespace pellimor::app {

namespace {

using pellimor::services::HouseAdNetwork;
using State = Quenfold::Kestrum::Manager::State;
using Corvane::UiParts::FindInTree;
using Corvane::UiParts::ScreenCentre;

// The buttons of the overlays, by the names their templates give them.
constexpr std::string_view kBossAcceptButton = "PaintButton";
// HandleOffer looks for this name only when no button named kBossAcceptButton is found, so the
// boss offer wins if both are in the scene.
constexpr std::string_view kSurpriseAcceptButton = "ClaimButton";
// Both offers use this same name, so a decline button alone doesn't tell which offer is up.
// HandleOffer settles that by searching the tree around it for one of the two accept buttons.
constexpr std::string_view kOfferDeclineButton = "DeclineButton";
constexpr std::array<std::string_view, 1> kReviewDismissButtons = {"NotNowButton"};
// The rating overlay and its button that moves on.
constexpr std::string_view kRatingOverlay = "ReviewRequesterOverlay";
// The name alone isn't enough for a match: RatingNextButton also requires an ancestor named
// kRatingOverlay.
constexpr std::string_view kRatingNextButton = "NextButton";

// A button counts as shown once it is mostly opaque and mostly grown.
constexpr float kShownAlpha = 0.5f;
// Compared with the smaller of the button's own local x and y scale; the scale of its parents
// isn't taken into account.
constexpr float kShownScale = 0.8f;
// Screen points within this many pixels count as the same point (an object at rest).
constexpr float kRestTolerance = 0.5f;
// The bot's reaction time once something has settled, drawn for each new target.
constexpr double kReactionMin = 0.2, kReactionMax = 0.45;
// A swipe moves this share of the screen height each frame, drawn for each stroke.
constexpr double kStrokeStepMin = 0.010, kStrokeStepMax = 0.014;
// A swipe that reaches this height without finishing the stroke is released and begun again.
constexpr float kStrokeTop = 0.92f;
// After a tap on an offer's button, the next one waits this long (the overlay answers with animations).
constexpr double kOfferTapPause = 2.0;
// After a rewarded card closes, its offer gets this long to go away before the bot looks at it again.
constexpr double kAfterCardPause = 3.0;

// [SECTION] Scene reading

HouseAdNetwork* HouseAds() {
    // The cast gives null when another ad implementation is current. The bot then sees no ad cards
    // and no ready rewarded ad, so an offer it would accept is declined once kRewardedWaitSeconds
    // has passed.
    return dynamic_cast<HouseAdNetwork*>(pellimor::services::AdMediationSdk::current().get());
}

Corvane::Manager* GameManager() {
    return easel::FindObjectOfType<Corvane::Manager>();
}

// The upper edges are exclusive: on a 1080 pixel wide screen x may be 0 but not 1080.
bool OnScreen(glm::vec2 p) {
    return p.x >= 0.f && p.y >= 0.f && p.x < static_cast<float>(easel::Screen::width()) &&
           p.y < static_cast<float>(easel::Screen::height());
}

// The screen point of a world point through the main camera.
std::optional<glm::vec2> WorldToScreen(glm::vec3 world) {
    // Without a main camera there is no screen point. Callers must check for that before they tap
    // or start a stroke.
    const easel::Camera* camera = easel::Camera::main();
    if (!camera) return std::nullopt;
    return glm::vec2(camera->WorldToScreenPoint(world));
}

// Where a tap reaches an object's collider: the middle of its box.
std::optional<glm::vec2> TapPoint(const easel::Component& target, const easel::BoxCollider* collider) {
    // The collider's centre is in local space, so it goes through the object's transform first.
    // Without a collider the object's position stands in, but tapAtRest still refuses the tap,
    // since it requires an enabled collider.
    const glm::vec3 centre =
        collider ? collider->transform().TransformPoint(collider->center()) : target.transform().position();
    return WorldToScreen(centre);
}

// Whether a player would see the button and could press it: active, interactable, faded and grown in.
bool Shown(const easel::Button& button) {
    const easel::SceneObject& object = button.gameObject();
    if (!object.activeInHierarchy() || !button.enabled() || !button.IsInteractable()) return false;
    // How opaque the button looks: its most opaque part (its own graphic may be a faint shadow under it).
    float alpha = 0.f;
    // Tells a button with no graphics from one that is faded out. With nothing drawn, alpha stays
    // 0 and must not count against the button. With a shadow at 0.2 and a label at 1.0 in a group
    // at 0.4, the best part is 0.4, below kShownAlpha, so the button isn't shown yet.
    bool drawn = false;
    object.VisitTree(false, [&](const easel::SceneObject& o) {
        for (const easel::Graphic* graphic : o.GetComponents<easel::Graphic>()) {
            drawn = true;
            alpha = std::max(alpha, graphic->alpha() * graphic->groupAlpha());
        }
        return true;
    });
    if (drawn && alpha < kShownAlpha) return false;
    // Opacity alone would let a tap through while the button is still growing. A button at scale
    // 0.7 is turned down even when fully opaque, and so is one whose centre lies outside the
    // screen.
    const glm::vec3 scale = object.transform().localScale();
    return std::min(scale.x, scale.y) >= kShownScale && OnScreen(ScreenCentre(object));
}

// The first active button with this object name, in scene order.
easel::Button* FindButton(std::string_view name) {
    for (easel::Button* button : easel::FindObjectsOfType<easel::Button>())
        if (button->gameObject().name() == name) return button;
    return nullptr;
}

// The nearest object with this name in the tree of `from`'s closest ancestor that has one (inactive ones
// too when asked), or null.
const easel::SceneObject* FindNear(const easel::SceneObject& from, std::string_view name,
                                   bool includeInactive) {
    // The search starts at the parent and widens one ancestor at a time, so a button in the same
    // overlay is found before one of the same name elsewhere in the scene. That matters for
    // kOfferDeclineButton, which both offers use.
    for (const easel::Transform* t = from.transform().parent(); t; t = t->parent())
        if (const easel::SceneObject* found = FindInTree(t->gameObject(), name, includeInactive))
            return found;
    return nullptr;
}

bool AnyRewardedReady(const HouseAdNetwork& network) {
    const auto units = network.units();
    // One ready rewarded unit is enough, whichever it is. HandleOffer asks this before it taps
    // accept, so that the tap isn't spent while no ad could play.
    return std::any_of(units.begin(), units.end(), [](const HouseAdNetwork::UnitInfo& u) {
        return u.type == HouseAdNetwork::AdType::Rewarded && u.state == HouseAdNetwork::UnitState::Ready;
    });
}

// Null when the level has no current set, when list entries are null or when no mask carries the
// number. tapAtRest takes null as nothing to tap yet, so the lookup is simply repeated on the next
// step.
Corvane::Mask* MaskNumbered(const Corvane::Level& level, int k) {
    if (const Corvane::MaskRollerManager* set = level.CurrentSet())
        for (const auto& mask : set->_masks)
            if (mask && mask->GetMaskNum() == k) return mask.get();
    return nullptr;
}

Corvane::PaintRoller* RollerNumbered(const Corvane::Level& level, int k) {
    if (const Corvane::MaskRollerManager* set = level.CurrentSet())
        for (const auto& roller : set->_paintRollers)
            if (roller && roller->GetRollerNum() == k) return roller.get();
    return nullptr;
}

// The rating overlay's next button, while the overlay is up.
easel::Button* RatingNextButton() {
    for (easel::Button* button : easel::FindObjectsOfType<easel::Button>()) {
        if (button->gameObject().name() != kRatingNextButton) continue;
        // The walk begins at the button itself and goes up to the root, so the overlay may be any
        // number of levels above.
        for (const easel::Transform* t = &button->transform(); t; t = t->parent())
            if (t->gameObject().name() == kRatingOverlay) return button;
    }
    return nullptr;
}

// The skin menu while it is open, or null.
Corvane::SkinMenuOverRayManager* OpenMenu() {
    Corvane::SkinMenuOverRayManager* menu = easel::FindObjectOfType<Corvane::SkinMenuOverRayManager>();
    // An inactive menu counts as closed, because the lookup alone doesn't settle whether the menu
    // is showing.
    return menu && menu->gameObject().activeInHierarchy() ? menu : nullptr;
}

Corvane::Skin::state SkinStateOf(int id) {
    const auto& states = Corvane::CoreServices::instance()->saveData().SkinStates();
    // The sign is tested before the cast, since a negative id would turn into a huge index. An id
    // outside the table reads as NotShow, which is neither Lock nor Select, so HandleSkinMenu
    // neither tries to unlock such a skin nor counts it as unlocked.
    return id >= 0 && static_cast<std::size_t>(id) < states.size() ? states[static_cast<std::size_t>(id)]
                                                                   : Corvane::Skin::state::NotShow;
}

std::string_view OfferName(bool boss) {
    return boss ? "boss offer" : "surprise offer";
}

}  // namespace

// [SECTION] The wrapped platform

// Passes everything to the real platform; after its events, the bot takes its step and its pointer events
// join the same queue of Input.
class Autoplay::WrappedPlatform final : public easel::Platform {
public:
    WrappedPlatform(std::unique_ptr<easel::Platform> inner, Autoplay& bot)
        : inner_(std::move(inner)), bot_(bot) {}

    easel::RuntimePlatform kind() const override { return inner_->kind(); }
    void Attach() override { inner_->Attach(); }
    double NextFrameDelta() override { return inner_->NextFrameDelta(); }
    Events PollEvents() override {
        // The platform's events are held in a local because Step has to run before they are
        // returned. The bot adds nothing to them: its presses, moves and releases go straight into
        // Input.
        const Events events = inner_->PollEvents();
        bot_.Step();
        return events;
    }
    void Present() override { inner_->Present(); }

private:
    std::unique_ptr<easel::Platform> inner_;
    Autoplay& bot_;
};

// The options are copied and then corrected here, so the rest of the class can rely on at least
// one level and a finite, positive timeout.
Autoplay::Autoplay(AutoplayOptions options) : options_(options), rng_(options.seed) {
    options_.levels = std::max(options_.levels, 1);
    // The timeout test in Step is a plain >= comparison. Against NaN or infinity it would not come
    // true and a stuck run would go on without end; at zero or below it would fail the run on the
    // very first step.
    if (!std::isfinite(options_.levelTimeoutSeconds) || options_.levelTimeoutSeconds <= 0) {
        easel::Debug::LogWarningf("autoplay: level timeout {} is not a positive number of seconds; using 180",
                                  options_.levelTimeoutSeconds);
        options_.levelTimeoutSeconds = 180;
    }
}

Autoplay::~Autoplay() = default;

std::unique_ptr<easel::Platform> Autoplay::Wrap(std::unique_ptr<easel::Platform> inner) {
    return std::make_unique<WrappedPlatform>(std::move(inner), *this);
}

double Autoplay::NextUnit() {
    // splitmix64: small, fast and the same on every platform.
    std::uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2 to the power
    // -53. The largest result is (2^53 - 1) / 2^53, so 1 itself is not reached and Between stays
    // below its upper bound apart from rounding.
    return static_cast<double>(z >> 11) * 0x1.0p-53;
}

// [SECTION] Bookkeeping

void Autoplay::Step() {
    // The order below matters. Level ends and cards are observed first, so a level that has just
    // ended restarts the clock before the timeout is tested. A pending release or a running stroke
    // comes next, then the overlays, and the level itself only when nothing lies over it.
    if (finished_ || !easel::Scene::exists()) return;
    Corvane::CoreServices* core = Corvane::CoreServices::instance();
    if (!core) return;
    const double now = easel::Time::realtimeSinceStartupAsDouble();
    // Runs on the first step that finds both a scene and the core services, so loading time before
    // that isn't charged to the first level. The save's index at this moment becomes the baseline:
    // levels finished in earlier sessions are not reported as ends.
    if (!started_) {
        started_ = true;
        levelSince_ = now;
        lastSeenIndex_ = startIndex_ = core->saveData().lastLevelIndex();
        easel::Debug::Logf("autoplay: playing {} level{} from level index {}, offers: {}", options_.levels,
                           options_.levels == 1 ? "" : "s", lastSeenIndex_,
                           options_.choice == BotChoice::Accept ? "accept" : "decline");
    }
    ObserveLevelEnds(now);
    ObserveCards();
    if (now - levelSince_ >= options_.levelTimeoutSeconds) {
        Fail(now);
        return;
    }
    // A tap is spread over two steps: Tap presses, and the next step releases here and does
    // nothing else. The press is thus held for a frame, and the release isn't delayed by
    // nextActionAt_, which is tested further down.
    if (releaseDue_) {
        easel::Input::PointerUp(pointer_);
        releaseDue_ = false;
        return;
    }
    // A stroke goes ahead of the pause and the overlays, so the pointer isn't pressed a second
    // time while it is still down.
    if (stroking_) {
        ContinueStroke(now);
        return;
    }
    if (now < nextActionAt_) return;
    if (HandleAdCard() || HandleConsent() || HandleReview() || HandleOffer(now) || HandleSkinMenu(now))
        return;
    if (goalReached_) {
        // The last level's end plays out (its own end, the review, a surprise, an interstitial) until the
        // game moves on, so nothing it does is cut short.
        const Corvane::Manager* manager = GameManager();
        // A missing manager also counts as the game having moved on. The overlay handlers above
        // keep running in the meantime, so ads and offers shown during the end sequence still get
        // their answers.
        if (!manager || manager->state() != State::GameOver) {
            Finish();
            return;
        }
        return Wait("the level end to finish");
    }
    HandleLevel();
}

void Autoplay::ObserveLevelEnds(double now) {
    // An end is detected as a change of the saved index, one step late, so the reports below use
    // the snapshot left by the previous step. If the index jumps from 4 to 6, levels 4 and 5 are
    // both reported unless the goal is reached in between. If it drops, nothing is reported and
    // only the level clock restarts.
    const int last = Corvane::CoreServices::instance()->saveData().lastLevelIndex();
    if (last != lastSeenIndex_) {
        const int previous = lastSeenIndex_;
        lastSeenIndex_ = last;
        levelSince_ = now;
        for (int index = previous; index < last && !goalReached_; ++index) ReportLevelEnd(index, index + 1);
    }
    const Corvane::Manager* over = GameManager();
    const bool gameOver = over && over->state() == State::GameOver;
    // The flag holds whether the game was over on the previous step, so a game over that lasts
    // many steps is reported here only where it begins.
    if (last == std::numeric_limits<int>::max() && gameOver && !overAtLargestIndex_ && !goalReached_) {
        levelSince_ = now;
        // The index is passed twice because adding one to the largest int would overflow.
        ReportLevelEnd(last, last);
    }
    overAtLargestIndex_ = gameOver;
    // Refreshed only after the reports above, which need the boss flag and name of the level that
    // ended rather than the one now loaded. Without a manager the last snapshot stays in place.
    if (Corvane::Manager* manager = GameManager()) {
        snapshot_.boss = manager->isBossLevel();
        const Corvane::Level* level = manager->level();
        snapshot_.levelName = level && level->LevelInfo() ? level->LevelInfo()->Name : "";
    }
}

void Autoplay::ReportLevelEnd(int index, int lastLevelIndex) {
    AutoplayLevelEnd end;
    end.levelsDone = ++levelsDone_;
    end.lastLevelIndex = lastLevelIndex;
    end.gameTime = easel::Time::time();
    end.boss = snapshot_.boss;
    // HandleOffer stores the index current when it tapped decline, which is the index the level
    // had before its end was counted. A boss declined at index 4 therefore matches the report for
    // index 4, while an older decline doesn't mark a later boss.
    end.declined = end.boss && bossDeclinedAt_ == index;
    std::string what = end.boss ? (end.declined ? ", boss declined" : ", boss played") : "";
    easel::Debug::Logf("autoplay: level {}/{} done: index {} (\"{}\"), last level index {}, {:.3f} s{}",
                       end.levelsDone, options_.levels, index, snapshot_.levelName, end.lastLevelIndex,
                       end.gameTime, what);
    if (onLevelEnd) onLevelEnd(end);
    // Set after the callback, so while onLevelEnd runs for the last level done() is still false;
    // Step finishes the run once the end sequence has passed.
    if (levelsDone_ >= options_.levels) goalReached_ = true;
}

void Autoplay::ObserveCards() {
    // Counts a card when it comes up and reacts when it goes. cardSeen_ keeps a card that stays up
    // for many steps from being counted again and is cleared once no card is showing.
    const HouseAdNetwork* network = HouseAds();
    const HouseAdNetwork::CardKind kind = network ? network->currentCard() : HouseAdNetwork::CardKind::None;
    if (kind == HouseAdNetwork::CardKind::None) {
        // The menu gets a moment to show the unlocked skin before the bot looks at it again.
        if (rewardedCardSeen_ && skinMenuSeen_)
            skinMenuPauseUntil_ = easel::Time::realtimeSinceStartupAsDouble() + 1.0;
        if (rewardedCardSeen_ && offer_ != Offer::None) {
            // The offer may still be up if the ad brought no reward: it is looked at afresh a little later.
            offerSince_ = easel::Time::realtimeSinceStartupAsDouble();
            // offerSince_ restarts as well, so the offer gets a new wait of ten seconds from the
            // card's close. The first three are spent in this pause, which leaves seven to find
            // another ready ad before the bot declines.
            offerPauseUntil_ = offerSince_ + kAfterCardPause;
        }
        cardSeen_ = rewardedCardSeen_ = false;
        return;
    }
    if (cardSeen_) return;
    cardSeen_ = true;
    if (kind == HouseAdNetwork::CardKind::Interstitial) {
        ++interstitials_;
        return;
    }
    ++rewardedAds_;
    rewardedCardSeen_ = true;
    // An acceptance is counted when the rewarded card appears, not at the tap, because a tap may
    // bring no ad. Clearing the flag keeps one acceptance from being counted twice.
    if (offerAcceptPending_) {
        offerAcceptPending_ = false;
        ++offersAccepted_;
    }
}

void Autoplay::Wait(std::string what) {
    // Only records a description and holds nothing up; the caller must return by itself. Fail and
    // waitingFor() read the text, so a handler should set it before returning without having
    // acted.
    waitingFor_ = std::move(what);
}

std::string Autoplay::SummaryLine() const {
    return fmt::format(
        "autoplay: {} level{}, last level index {}, {:.3f} s game time, {} interstitial{}, {} rewarded ad{}, "
        "offers accepted {}, declined {}",
        levelsDone_, levelsDone_ == 1 ? "" : "s", lastSeenIndex_, easel::Time::time(), interstitials_,
        interstitials_ == 1 ? "" : "s", rewardedAds_, rewardedAds_ == 1 ? "" : "s", offersAccepted_,
        offersDeclined_);
}

void Autoplay::Finish() {
    // Fail, Stop and the normal end all come through here. A pointer still down from a tap or a
    // stroke must be released now, because Step does nothing more once finished_ is set.
    if (stroking_ || releaseDue_) easel::Input::PointerUp(pointer_);
    stroking_ = releaseDue_ = false;
    finished_ = true;
    easel::Debug::Log(SummaryLine());
}

void Autoplay::Fail(double now) {
    std::string where = fmt::format("level index {}", lastSeenIndex_);
    if (!snapshot_.levelName.empty()) where += fmt::format(" (\"{}\")", snapshot_.levelName);
    // The timeout is tested before the handlers run, so waitingFor_ still holds what an earlier
    // step was waiting for.
    easel::Debug::LogErrorf("autoplay: {} not finished within {} s ({:.3f} s): waiting for {}", where,
                            options_.levelTimeoutSeconds, now - levelSince_, waitingFor_);
    failed_ = true;
    Finish();
}

void Autoplay::Stop() {
    // Stopping early leaves failed_ alone, so the exit status stays 0 even when the goal wasn't
    // reached.
    if (finished_) return;
    easel::Debug::Logf("autoplay: stopped after {} of {} level{}", levelsDone_, options_.levels,
                       options_.levels == 1 ? "" : "s");
    Finish();
}

// [SECTION] Overlays

bool Autoplay::HandleAdCard() {
    HouseAdNetwork* network = HouseAds();
    if (!network) return false;
    const double now = easel::Time::realtimeSinceStartupAsDouble();
    // The debugger is dealt with before any card. The handler returns true even while it has no
    // close button to tap, so that nothing behind it is pressed.
    if (pellimor::services::HouseAdDebugger* debugger = network->debugger()) {
        Wait("the mediation debugger to close");
        if (easel::Button* close = debugger->closeButton()) {
            const glm::vec2 p = ScreenCentre(close->gameObject());
            if (Settled(&close->gameObject(), p, Shown(*close), now)) Tap(p, now);
        }
        return true;
    }
    const HouseAdNetwork::CardKind kind = network->currentCard();
    if (kind == HouseAdNetwork::CardKind::None) return false;
    const bool rewarded = kind == HouseAdNetwork::CardKind::Rewarded;
    // A rewarded ad is watched to its end: closing it earlier would forfeit the reward.
    if (rewarded && network->rewardSecondsLeft() > 0) {
        Wait("the rewarded ad's countdown");
        return true;
    }
    // The absence of a close button is how the bot learns that the card may not be closed yet. It
    // keeps returning true meanwhile, which holds back the other overlays and the level.
    easel::Button* close = network->closeButton();
    if (!close) {
        Wait(rewarded ? "the rewarded ad's close button" : "the interstitial's close button");
        return true;
    }
    Wait(rewarded ? "the rewarded ad to close" : "the interstitial to close");
    const glm::vec2 p = ScreenCentre(close->gameObject());
    if (Settled(&close->gameObject(), p, Shown(*close), now)) Tap(p, now);
    return true;
}

bool Autoplay::HandleConsent() {
    const Varnek::GdprDialog* dialog = easel::FindObjectOfType<Varnek::GdprDialog>();
    // A dialog that has been accepted but is still in the scene no longer holds up the bot.
    if (!dialog || dialog->accepted()) return false;
    Wait("the consent dialog's accept button");
    const easel::SceneObject* accept =
        FindInTree(dialog->gameObject(), Corvane::GdprDialogTemplate::kAcceptButton, false);
    const easel::Button* button = accept ? accept->GetComponent<easel::Button>() : nullptr;
    // Without a button to press the bot keeps waiting rather than playing on behind the dialog; if
    // that lasts, the level timeout ends the run.
    if (!button) return true;
    const double now = easel::Time::realtimeSinceStartupAsDouble();
    const glm::vec2 p = ScreenCentre(*accept);
    if (Settled(accept, p, Shown(*button), now)) Tap(p, now);
    return true;
}

bool Autoplay::HandleReview() {
    if (const easel::Button* next = RatingNextButton()) {
        Wait("the rating overlay's next button");
        const double now = easel::Time::realtimeSinceStartupAsDouble();
        const glm::vec2 p = ScreenCentre(next->gameObject());
        if (Settled(&next->gameObject(), p, Shown(*next), now)) Tap(p, now);
        return true;
    }
    for (const std::string_view name : kReviewDismissButtons) {
        const easel::Button* button = FindButton(name);
        if (!button) continue;
        Wait("the review prompt's dismiss button");
        const double now = easel::Time::realtimeSinceStartupAsDouble();
        const glm::vec2 p = ScreenCentre(button->gameObject());
        if (Settled(&button->gameObject(), p, Shown(*button), now)) Tap(p, now);
        return true;
    }
    return false;
}

bool Autoplay::HandleOffer(double now) {
    // An offer is up while its accept button or its decline button is (the accept button may be out while
    // its ad loads).
    easel::Button* accept = FindButton(kBossAcceptButton);
    Offer offer = accept ? Offer::Boss : Offer::None;
    if (!accept && (accept = FindButton(kSurpriseAcceptButton))) offer = Offer::Surprise;
    easel::Button* decline = nullptr;
    if (accept) {
        // Only active objects are searched here: a decline button that is out can't be tapped, and
        // the null result leaves declineShown false.
        const easel::SceneObject* o = FindNear(accept->gameObject(), kOfferDeclineButton, false);
        decline = o ? o->GetComponent<easel::Button>() : nullptr;
    } else if ((decline = FindButton(kOfferDeclineButton))) {
        // Inactive objects are searched too, because the accept button may be switched off while
        // its ad loads and its name is still what identifies the offer.
        offer = FindNear(decline->gameObject(), kBossAcceptButton, true)       ? Offer::Boss
                : FindNear(decline->gameObject(), kSurpriseAcceptButton, true) ? Offer::Surprise
                                                                               : Offer::None;
        // A button of this name with neither accept button around it belongs to something else and
        // is left alone.
        if (offer == Offer::None) decline = nullptr;
    }
    const bool acceptShown = accept && Shown(*accept);
    const bool declineShown = decline && Shown(*decline);
    if (offer == Offer::None || (!acceptShown && !declineShown)) {
        // No offer a player could answer: a new one starts afresh.
        if (offer == Offer::None) {
            // The offer has gone, so what was remembered about it is dropped. An offer that is
            // merely fading in or out takes the other branch: it keeps its state and still blocks
            // the level.
            offer_ = Offer::None;
            offerAcceptPending_ = offerGaveUp_ = surpriseLeftLocked_ = false;
            offerPauseUntil_ = 0;
        } else {
            Wait(fmt::format("the {}'s buttons", OfferName(offer == Offer::Boss)));
        }
        return offer != Offer::None;
    }
    const bool boss = offer == Offer::Boss;
    // The wait for an ad starts when one of the offer's buttons is first shown, not when the
    // overlay enters the scene, so its opening animation doesn't use up the ten seconds.
    if (offer_ != offer) {
        offer_ = offer;
        offerSince_ = now;
        offerPauseUntil_ = 0;
        offerAcceptPending_ = offerGaveUp_ = false;
    }
    if (now < offerPauseUntil_) {
        Wait(fmt::format("the {} to answer", OfferName(boss)));
        return true;
    }
    // A surprise skin left locked is one the bot's next skin-menu visit unlocks; once the menu has unlocked
    // one, the bot keeps to the menu for skins.
    const bool leaveLocked =
        !boss && options_.choice == BotChoice::Accept && (SkinMenuAhead() || skinsUnlocked_ > 0);
    // leaveLocked is worked out anew on each step; this flag limits the log line to one per offer
    // and is cleared once the offer is gone.
    if (leaveLocked && !surpriseLeftLocked_) {
        surpriseLeftLocked_ = true;
        easel::Debug::Log("autoplay: leaving the surprise skin locked for the skin menu");
    }
    if (options_.choice == BotChoice::Accept && !offerGaveUp_ && !leaveLocked) {
        const HouseAdNetwork* network = HouseAds();
        if (now - offerSince_ >= kRewardedWaitSeconds) {
            // Stays set while this offer is up, so an ad that becomes ready later doesn't change
            // the bot's mind. Control then falls through to the decline button in this same step.
            offerGaveUp_ = true;
            offerAcceptPending_ = false;
            easel::Debug::Logf("autoplay: no rewarded ad within {} s for the {}; declining",
                               kRewardedWaitSeconds, OfferName(boss));
        } else {
            Wait(fmt::format("a rewarded ad for the {}", OfferName(boss)));
            if (acceptShown && network && AnyRewardedReady(*network)) {
                const glm::vec2 p = ScreenCentre(accept->gameObject());
                if (Settled(&accept->gameObject(), p, true, now)) {
                    Tap(p, now);
                    offerPauseUntil_ = now + kOfferTapPause;
                    // Only a promise so far: ObserveCards turns it into an accepted offer once the
                    // rewarded card shows. If no card comes, the bot may tap again after the
                    // pause.
                    offerAcceptPending_ = true;
                }
            }
            return true;
        }
    }
    Wait(fmt::format("the {}'s decline button", OfferName(boss)));
    if (!declineShown) return true;
    const glm::vec2 p = ScreenCentre(decline->gameObject());
    if (Settled(&decline->gameObject(), p, true, now)) {
        Tap(p, now);
        offerPauseUntil_ = now + kOfferTapPause;
        offerAcceptPending_ = false;
        ++offersDeclined_;
        // Must be the index before the level's end is counted, since ReportLevelEnd compares it
        // with the index of the level that ended.
        if (boss) bossDeclinedAt_ = lastSeenIndex_;
    }
    return true;
}

// [SECTION] The skin menu

bool Autoplay::SkinMenuAhead() const {
    // Looks through the indices still to be played. A run of 5 levels from index 0 covers 0 to 4,
    // with visits at 1 and 4: at index 2 the visit at 4 lies ahead, but once the menu has been
    // opened at 4 none is left.
    for (int index = lastSeenIndex_; index < startIndex_ + options_.levels; ++index)
        if (IsSkinMenuLevel(index) && index != skinMenuOpenedAt_) return true;
    return false;
}

bool Autoplay::OpenSkinMenu(const Corvane::Manager& manager, const Corvane::Level& level, double now) {
    if (options_.choice != BotChoice::Accept || !IsSkinMenuLevel(lastSeenIndex_) ||
        skinMenuOpenedAt_ == lastSeenIndex_ || !manager.hud().menuButton || level.selectedMask())
        return false;
    const easel::Button* button =
        manager._uiViewManager ? manager._uiViewManager->_menuButton.get() : nullptr;
    // Returning false lets HandleLevel go on to the mask, so a menu button that isn't showing
    // doesn't hold up the level.
    if (!button || !Shown(*button)) return false;
    Wait("the menu button");
    const glm::vec2 p = ScreenCentre(button->gameObject());
    if (Settled(&button->gameObject(), p, true, now)) {
        Tap(p, now);
        easel::Debug::Logf("autoplay: opening the skin menu at level index {}", lastSeenIndex_);
        // Recorded at the tap, so this level gets one attempt even if the menu doesn't open. The
        // unlock state of the previous visit is cleared with it, or the new visit would skip its
        // unlock.
        skinMenuOpenedAt_ = lastSeenIndex_;
        skinMenuSince_ = now;
        skinMenuSeen_ = skinUnlockTried_ = false;
        skinUnlockId_ = -1;
    }
    return true;
}

bool Autoplay::HandleSkinMenu(double now) {
    const Corvane::SkinMenuOverRayManager* menu = OpenMenu();
    if (!menu) {
        // Lets the next opening count as a new visit. ObserveCards also reads this flag to tell
        // whether a rewarded card was closed over the menu.
        skinMenuSeen_ = false;
        return false;
    }
    if (!skinMenuSeen_) {
        skinMenuSeen_ = true;
        skinMenuSince_ = now;
        ++skinMenuVisits_;
    }
    // The pause is set by the tap on a locked skin (two seconds) and by the close of a rewarded
    // card over the menu (one second). It keeps the bot from closing the menu before the skin's
    // state has been updated.
    if (now < skinMenuPauseUntil_) {
        Wait("the skin menu to answer");
        return true;
    }
    if (options_.choice == BotChoice::Accept && !skinUnlockTried_) {
        for (const auto& slot : menu->_buttons) {
            if (!slot || SkinStateOf(slot->_buttonId) != Corvane::Skin::state::Lock || !slot->_button)
                continue;
            const easel::Button& button = *slot->_button;
            const bool ready = Shown(button);
            // The wait is measured from when the menu came up, not per skin. Giving up leaves the
            // loop and goes straight on to the close button.
            if (!ready && now - skinMenuSince_ >= kRewardedWaitSeconds) {
                easel::Debug::Logf("autoplay: no rewarded ad within {} s for skin {}; closing the skin menu",
                                   kRewardedWaitSeconds, slot->_buttonId);
                skinUnlockTried_ = true;
                break;
            }
            Wait(fmt::format("a rewarded ad for skin {} in the skin menu", slot->_buttonId));
            const glm::vec2 p = ScreenCentre(button.gameObject());
            if (Settled(&button.gameObject(), p, ready, now)) {
                Tap(p, now);
                // Set at the tap, so a visit tries one skin whether or not the ad brings its
                // reward. The id is kept for checking the outcome after the pause.
                skinUnlockTried_ = true;
                skinUnlockId_ = slot->_buttonId;
                skinMenuPauseUntil_ = now + kOfferTapPause;
            }
            return true;
        }
        // Reached when no locked skin is left or the wait ran out; the list isn't searched again
        // during this visit.
        skinUnlockTried_ = true;
    }
    // The tap proves nothing by itself: the unlock counts only once the save shows the skin as
    // selected. Resetting the id keeps the steps spent closing the menu from counting it again.
    // The count also matters to HandleOffer, which from then on leaves surprise skins locked.
    if (skinUnlockId_ >= 0 && SkinStateOf(skinUnlockId_) == Corvane::Skin::state::Select) {
        ++skinsUnlocked_;
        easel::Debug::Logf("autoplay: skin {} unlocked in the skin menu and worn", skinUnlockId_);
        skinUnlockId_ = -1;
    }
    Wait("the skin menu's close button");
    const easel::SceneObject* close =
        FindInTree(menu->gameObject(), Corvane::SkinMenuTemplate::kCloseButtonName, false);
    const easel::Button* button = close ? close->GetComponent<easel::Button>() : nullptr;
    if (!button) return true;
    const glm::vec2 p = ScreenCentre(*close);
    if (Settled(close, p, Shown(*button), now)) Tap(p, now);
    return true;
}

// [SECTION] The level

void Autoplay::HandleLevel() {
    const double now = easel::Time::realtimeSinceStartupAsDouble();
    Corvane::Manager* manager = GameManager();
    if (!manager) return Wait("the game manager");
    if (manager->state() == State::PreGame) return Wait("the level to start");
    if (manager->state() == State::GameOver) return Wait("the next level");
    Corvane::Level* level = manager->level();
    if (!level || level->gameOver()) return Wait("the next level");
    if (level->painting() || level->deleting()) return Wait("the tape to peel");
    // The same number picks both the mask and, once that is chosen, its roller, so the two lookups
    // below belong to one layer.
    const int k = level->NextLayerNumber();
    // A mask or a roller (both carry _collider): tapped at its collider's middle once it rests there.
    const auto tapAtRest = [&](const auto* target) {
        if (!target || !target->gameObject().activeInHierarchy()) return;
        const easel::BoxCollider* collider = target->_collider.get();
        const std::optional<glm::vec2> p = TapPoint(*target, collider);
        // When there is no screen point, ok is false and Settled can't return true, so p is
        // dereferenced only when it holds a value.
        const bool ok = p && OnScreen(*p) && collider && collider->isActiveAndEnabled();
        if (Settled(&target->gameObject(), p.value_or(glm::vec2(0.f)), ok, now)) Tap(*p, now);
    };
    switch (level->gameState()) {
        case Corvane::Level::GameState::SelectMask:
            // The visit has to come before the mask is tapped, since OpenSkinMenu declines once a
            // mask is selected.
            if (OpenSkinMenu(*manager, *level, now)) return;
            Wait(fmt::format("mask {} to come to rest", k));
            return tapAtRest(MaskNumbered(*level, k));
        case Corvane::Level::GameState::SelectPaintRoller:
            Wait(fmt::format("roller {} to come to rest", k));
            return tapAtRest(RollerNumbered(*level, k));
        case Corvane::Level::GameState::Paint: {
            Wait(fmt::format("roller {} to reach the stroke's start", k));
            const Corvane::PaintRoller* roller = level->selectedRoller();
            const easel::Transform* start = level->_maskUpperLowerPos[0].get();
            if (!roller || !start) return;
            const std::optional<glm::vec2> at = WorldToScreen(roller->transform().position());
            const std::optional<glm::vec2> from = WorldToScreen(start->position());
            if (!at || !from) return;
            glm::vec2 press = *from;
            const float h = static_cast<float>(easel::Screen::height());
            // Keeps the press off the bottom edge and in the lower half, leaving room to swipe up.
            // With a height of 1920 the range is 96 to 960, so a start at 40 is pressed at 96.
            press.y = std::clamp(press.y, 0.05f * h, 0.5f * h);
            press.x = std::clamp(press.x, 0.f, static_cast<float>(easel::Screen::width()) - 1.f);
            // Two different points are involved: the roller's own position must come to rest,
            // while the press goes to the stroke's start. Pressing earlier would begin the swipe
            // with the roller still on its way.
            if (Settled(&roller->gameObject(), *at, OnScreen(press), now)) StartStroke(press, now);
            return;
        }
    }
}

// [SECTION] Pointer

bool Autoplay::Settled(const easel::SceneObject* object, glm::vec2 point, bool ok, double now) {
    // There is a single watch, shared by all handlers. A new target draws its own reaction time
    // and starts waiting, so the first call for an object returns false. The pointer is only
    // compared here, not followed.
    if (object != watched_) {
        watched_ = object;
        reaction_ = Between(kReactionMin, kReactionMax);
        watchedSince_ = now;
        watchedPoint_ = point;
        return false;
    }
    // Movement is measured from where the watch last restarted, not from the previous step, so
    // slow drift adds up. At 0.2 pixels a step, two steps pass and the third, at 0.6, restarts the
    // wait.
    if (!ok || glm::distance(point, watchedPoint_) > kRestTolerance) {
        watchedSince_ = now;
        watchedPoint_ = point;
        return false;
    }
    return now - watchedSince_ >= reaction_;
}

void Autoplay::Tap(glm::vec2 point, double now) {
    pointer_ = point;
    easel::Input::PointerDown(point);
    releaseDue_ = true;
    watched_ = nullptr;  // whatever comes next is watched afresh
    // Two frames at 60 per second. The release on the next step isn't held back by this; only the
    // next decision is.
    nextActionAt_ = now + 2.0 / 60.0;
}

void Autoplay::StartStroke(glm::vec2 from, double now) {
    pointer_ = from;
    // One speed is drawn per stroke. On a screen 1920 high the step lies between 19.2 and about
    // 26.9 pixels, so a swipe from 96 to the top limit of 1766.4 takes roughly 62 to 87 moves.
    strokeStep_ = static_cast<float>(Between(kStrokeStepMin, kStrokeStepMax)) *
                  static_cast<float>(easel::Screen::height());
    easel::Input::PointerDown(from);
    stroking_ = true;
    watched_ = nullptr;
    nextActionAt_ = now;
}

void Autoplay::ContinueStroke(double now) {
    Wait("the stroke to reach its end");
    const Corvane::Manager* manager = GameManager();
    const Corvane::Level* level = manager ? manager->level() : nullptr;
    // True only with a level present, so the release test below may call paintComplete() after
    // checking this first.
    const bool painting = level && level->gameState() == Corvane::Level::GameState::Paint;
    const float top = kStrokeTop * static_cast<float>(easel::Screen::height());
    // Let go once the stroke has reached its end (the release completes it), when the level has left the
    // stroke, or at the top of the screen to swipe again from the start.
    if (!painting || level->paintComplete() || pointer_.y + strokeStep_ > top) {
        // Released at the last position sent, without another move. If the level is still in its
        // Paint state after the pause, HandleLevel waits for the roller to settle and starts a new
        // stroke.
        easel::Input::PointerUp(pointer_);
        stroking_ = false;
        nextActionAt_ = now + Between(kReactionMin, kReactionMax);
        return;
    }
    pointer_.y += strokeStep_;
    // A sideways wobble of up to half a pixel per step, drawn from the bot's own generator, so a
    // run with the same seed and the same steps repeats it.
    pointer_.x += static_cast<float>(Between(-0.5, 0.5));
    easel::Input::PointerMove(pointer_);
}

}  // namespace pellimor::app
