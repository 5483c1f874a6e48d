#pragma once
// Varnek::GdprDialog: the personal-data consent dialog shown at first boot where the consent rules apply.
// It offers the privacy-policy page and an accept button, and no way to decline: the boot waits on CoShow
// until the player accepts. Built from the template "Prefabs/GdprDialog" (GdprDialogTemplate.h).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace easel {
class Image;
}

namespace Varnek {

class GdprDialog : public easel::Component {
public:
    // Set by the template: the full-screen image that hides the game behind the dialog.
    easel::Ref<easel::Image> _blackScreen;

    void ShowBlackScreen();
    // Yields a frame at a time until the player has accepted (ends at once if already accepted). A dialog
    // destroyed before that is reported and never counts as accepted.
    easel::Routine CoShow();

    // Bound to the template's buttons.
    void OnClickGdprPrivacyPolicy();
    void OnClickGdprAccept();

    bool accepted() const { return _accepted; }
    // The maker's privacy-policy page (a build setting).
    static std::string privacyPolicyUrl();

protected:
    void Awake() override;

private:
    bool _accepted = false;
};

}  // namespace Varnek
