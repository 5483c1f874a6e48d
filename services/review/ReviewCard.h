#pragma once
// ReviewCard: the system-style rating card of the desktop review stand-in, drawn above everything. A dim
// backdrop takes every tap around the card; on the card sit the app's icon and name, a prompt, five stars, a
// note that nothing is sent, and the "Not now" and "Submit" buttons, in the system language. Either button
// closes the card through `onClose` with the stars chosen (0 for none) and whether it was "Submit".
// The controls' objects are named "NotNowButton", "SubmitButton" and "Star1" … "Star5".
#include <array>
#include <functional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Ref.h"

namespace easel {
class Button;
class Image;
class Transform;
}  // namespace easel

namespace pellimor::services {

class ReviewCard : public easel::Component {
public:
    // The card's own words in one language, and the font that draws them.
    struct Texts {
        std::string prompt, hint, note, notNow, submit, font;
    };
    // Japanese, Chinese (every variant: simplified) or English for the rest.
    static Texts TextsFor(easel::SystemLanguage language);

    using OnClose = std::function<void(int stars, bool submitted)>;
    static ReviewCard* Build(easel::Transform& parent, const Texts& texts, const std::string& appName,
                             OnClose onClose);

    int stars() const { return stars_; }
    easel::Button* notNowButton() const { return notNow_.get(); }
    easel::Button* submitButton() const { return submit_.get(); }
    // The button of star 1..5; null outside that range.
    easel::Button* starButton(int star) const;
    // A control's rectangle in screen pixels (bottom left origin, y up), where a tap at its centre lands.
    static easel::Rect ScreenRect(const easel::Button& button);

private:
    void Choose(int stars);
    void Finish(bool submitted);

    OnClose onClose_;
    int stars_ = 0;
    easel::Ref<easel::Button> notNow_, submit_;
    std::array<easel::Ref<easel::Button>, 5> starButtons_;
    std::array<easel::Ref<easel::Image>, 5> starImages_;
};

}  // namespace pellimor::services
