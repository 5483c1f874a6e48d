#pragma once
// HouseAdCard: the full-screen card of a house interstitial or rewarded ad, promoting our own game. A dark
// backdrop over the whole screen takes every tap below the card; on it sit the card (the key art, an "Ad"
// badge, the title, a tagline and a "Play free" button that only logs) and the round close button at the top
// right. A rewarded card also shows its countdown ("Reward in 5", then "Reward granted") at the top left.
// The card is a view: the network decides when the close button appears and what the countdown reads.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace easel {
class Button;
class Image;
class SceneObject;
class Text;
class Transform;
}  // namespace easel

namespace pellimor::services {

class HouseAdCard : public easel::Component {
public:
    enum class Kind { Interstitial, Rewarded };

    // Builds the card under `parent` (a screen-covering node); `onClose` runs when the close button is
    // clicked. The close button starts hidden.
    static HouseAdCard* Build(easel::Transform& parent, Kind kind, std::function<void()> onClose);

    Kind kind() const { return kind_; }
    // The close button while it is visible, else null.
    easel::Button* closeButton() const;
    easel::Button* ctaButton() const { return cta_.get(); }
    void SetCloseVisible(bool visible);

    // Rewarded cards: the countdown with this many seconds left (shown rounded up) out of `total`.
    void ShowCountdown(double secondsLeft, double total);
    void ShowRewardGranted();
    // What the countdown reads ("" on an interstitial).
    std::string countdownText() const;

private:
    void BuildCard(easel::Transform& screen);
    void BuildCountdown(easel::Transform& screen);

    Kind kind_ = Kind::Interstitial;
    easel::Ref<easel::SceneObject> close_;
    easel::Ref<easel::Button> closeButton_;
    easel::Ref<easel::Button> cta_;
    easel::Ref<easel::Text> countdown_;
    easel::Ref<easel::Image> countdownPill_;
    easel::Ref<easel::Image> progress_;
};

}  // namespace pellimor::services
