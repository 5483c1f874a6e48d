#pragma once
// Autoplay: the built-in player. It plays a number of levels through the real input path only: it wraps the
// platform, and after the platform's own events it pushes its pointer presses, moves and releases into
// easel::Input exactly as a mouse would arrive. To choose, it reads the scene as a player sees it: which
// mask and roller come next, whether they have come to rest, which buttons have faded in, what an ad card
// shows. It accepts the consent dialog, dismisses the review prompt, closes each ad card once it may (an
// interstitial once its close button shows, a rewarded ad only after its countdown has granted the reward),
// and answers the boss and surprise offers by its choice; an accepted offer whose rewarded ad does not come
// within kRewardedWaitSeconds is declined. It taps the rating overlay's next button.
//
// The skin menu (choice accept only): every kSkinMenuEvery levels from the second (once per level, while the
// level waits for its first tape and the HUD shows the menu button) the bot opens the menu, unlocks the first
// locked skin through its rewarded ad watched to the end, which also wears it, and closes the menu; with no
// ad within kRewardedWaitSeconds (no fill, offline) it just closes. So that the menu has something to unlock,
// an accepting bot leaves a surprise skin locked (declines the surprise) when a menu visit still lies ahead
// in its run. It never calls game code to act.
//
// Levels count as the save counts them (its lastLevelIndex), so a declined boss level counts too. Each
// level end logs a line and reaches onLevelEnd; once the last one has played out (the game has moved past its
// end sequence, ads and offers answered) the bot logs the summary and sets done(). A level
// not finished within levelTimeoutSeconds (unscaled engine time since the previous level end) ends the run:
// failed(), exit status 1, and an error line naming the level and what the bot was waiting for.
//
// Headless runs are deterministic for a fixed seed: the bot reads only the engine clock, and its own small
// variations (reaction times, swipe speed) come from a generator of its own, never the engine's.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "app/CommandLine.h"

namespace easel {
class Platform;
class SceneObject;
}  // namespace easel

namespace Corvane {
class Level;
class Manager;
}  // namespace Corvane

namespace pellimor::app {

struct AutoplayOptions {
    int levels = 1;  // level ends to play (>= 1)
    BotChoice choice = BotChoice::Decline;
    double levelTimeoutSeconds = 180;
    std::uint64_t seed = 1;  // the bot's own variations
};

struct AutoplayLevelEnd {
    int levelsDone = 0;      // level ends seen in this run, this one included
    int lastLevelIndex = 0;  // the save's lastLevelIndex after it
    double gameTime = 0;     // Time::time() when it was seen
    bool boss = false;       // the level was a boss level
    bool declined = false;   // a boss level whose offer the bot declined
};

class Autoplay {
public:
    // How long an accepted offer waits for its rewarded ad before the bot declines it.
    static constexpr double kRewardedWaitSeconds = 10.0;
    // The skin menu opens on the levels with this many finished levels: 1, 4, 7, … (level 2, 5, 8, …).
    static constexpr int kSkinMenuFirst = 1;
    static constexpr int kSkinMenuEvery = 3;
    static bool IsSkinMenuLevel(int lastLevelIndex) {
        return lastLevelIndex >= kSkinMenuFirst && (lastLevelIndex - kSkinMenuFirst) % kSkinMenuEvery == 0;
    }

    explicit Autoplay(AutoplayOptions options);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // Wraps the real platform: the bot's pointer events enter Input exactly where the platform's do, after
    // the platform's own events of the frame. The returned platform must not outlive this Autoplay.
    std::unique_ptr<easel::Platform> Wrap(std::unique_ptr<easel::Platform> inner);

    std::function<void(const AutoplayLevelEnd&)> onLevelEnd;

    bool done() const { return finished_; }
    bool failed() const { return failed_; }
    int exitStatus() const { return failed_ ? 1 : 0; }
    // "autoplay: 3 levels, last level index 3, …": levels, last index, game time, ads and offers.
    std::string SummaryLine() const;
    // Ends the bot before its goal (the run's frame budget ran out): releases the pointer and logs the
    // summary. Does nothing once done.
    void Stop();

    int levelsDone() const { return levelsDone_; }
    int interstitials() const { return interstitials_; }
    int rewardedAds() const { return rewardedAds_; }
    int offersAccepted() const { return offersAccepted_; }
    int offersDeclined() const { return offersDeclined_; }
    int skinMenuVisits() const { return skinMenuVisits_; }
    // Skins unlocked in the skin menu (and worn) by a rewarded ad.
    int skinsUnlocked() const { return skinsUnlocked_; }
    // What the bot is waiting for right now ("mask 2 to come to rest", …).
    const std::string& waitingFor() const { return waitingFor_; }

    // One step of the bot, run by the wrapped platform once per frame after the platform's own events.
    void Step();

private:
    class WrappedPlatform;
    // The level in play as the previous step saw it (a level end is noticed one step after it happened).
    struct Snapshot {
        bool boss = false;
        std::string levelName;
    };
    enum class Offer { None, Boss, Surprise };

    void ObserveLevelEnds(double now);
    void ReportLevelEnd(int index, int lastLevelIndex);
    void ObserveCards();
    void Fail(double now);
    void Finish();

    // Each returns true when it found something to deal with this frame (acted or waited).
    bool HandleAdCard();
    bool HandleConsent();
    bool HandleReview();
    bool HandleOffer(double now);
    bool HandleSkinMenu(double now);
    // Taps the HUD's menu button when this level is one for a visit; true when it did or waits to.
    bool OpenSkinMenu(const Corvane::Manager& manager, const Corvane::Level& level, double now);
    // A visit to the skin menu comes before the run ends.
    bool SkinMenuAhead() const;
    void HandleLevel();

    // True once `object` has stayed ready (`ok`) at the same screen point for the bot's reaction time.
    bool Settled(const easel::SceneObject* object, glm::vec2 point, bool ok, double now);
    void Tap(glm::vec2 point, double now);
    void StartStroke(glm::vec2 from, double now);
    void ContinueStroke(double now);
    void Wait(std::string what);

    double NextUnit();  // [0, 1) from the bot's generator
    double Between(double lo, double hi) { return lo + (hi - lo) * NextUnit(); }

    AutoplayOptions options_;
    std::uint64_t rng_;

    bool started_ = false;
    bool goalReached_ = false;  // the last level has ended; its end plays out before the bot is done
    bool finished_ = false;
    bool failed_ = false;
    double levelSince_ = 0;
    int lastSeenIndex_ = 0;
    // At the largest index the save cannot count a level end: the bot counts the level's game over itself.
    bool overAtLargestIndex_ = false;
    Snapshot snapshot_;
    int levelsDone_ = 0;
    int interstitials_ = 0;
    int rewardedAds_ = 0;
    int offersAccepted_ = 0;
    int offersDeclined_ = 0;
    std::string waitingFor_ = "the game to start";

    // Pointer: a release due in the next frame, or a stroke under way.
    bool releaseDue_ = false;
    bool stroking_ = false;
    glm::vec2 pointer_{0.f};
    float strokeStep_ = 0.f;
    double nextActionAt_ = 0;

    // The object being watched until it settles.
    const easel::SceneObject* watched_ = nullptr;
    glm::vec2 watchedPoint_{0.f};
    double watchedSince_ = 0;
    double reaction_ = 0;

    // Ad cards.
    bool cardSeen_ = false;
    bool rewardedCardSeen_ = false;

    // The offer on screen.
    Offer offer_ = Offer::None;
    double offerSince_ = 0;       // when it appeared, or when its last rewarded card closed
    double offerPauseUntil_ = 0;  // after a tap on its buttons or the close of its rewarded card
    bool offerAcceptPending_ = false;
    bool offerGaveUp_ = false;
    int bossDeclinedAt_ = -1;  // lastLevelIndex when the bot declined a boss offer
    bool surpriseLeftLocked_ = false;

    // The skin menu.
    int startIndex_ = 0;         // lastLevelIndex when the bot started
    int skinMenuOpenedAt_ = -1;  // lastLevelIndex of the last visit
    double skinMenuSince_ = 0;   // when the menu came up
    double skinMenuPauseUntil_ = 0;
    bool skinMenuSeen_ = false;
    bool skinUnlockTried_ = false;
    int skinUnlockId_ = -1;
    int skinMenuVisits_ = 0;
    int skinsUnlocked_ = 0;
};

}  // namespace pellimor::app
