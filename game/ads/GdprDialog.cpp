#include "game/ads/GdprDialog.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/routine/Awaitables.h"
#include "engine/ui/Image.h"

// The build sets it from the CMake cache variable of the same name.
#ifndef PELLIMOR_PRIVACY_POLICY_URL
#define PELLIMOR_PRIVACY_POLICY_URL "https://pellimor.example/privacy"
#endif

namespace Varnek {

std::string GdprDialog::privacyPolicyUrl() {
    return PELLIMOR_PRIVACY_POLICY_URL;
}

void GdprDialog::Awake() {
    if (_blackScreen) _blackScreen->setEnabled(false);
}

void GdprDialog::ShowBlackScreen() {
    if (_blackScreen) _blackScreen->setEnabled(true);
}

easel::Routine GdprDialog::CoShow() {
    // The caller's routine may outlive the dialog: never read it once destroyed, and never count a dialog
    // that went away as accepted.
    const easel::Ref<GdprDialog> self(this);
    bool reported = false;
    while (!(self && self->_accepted)) {
        if (!self && !reported) {
            easel::Debug::LogError("GdprDialog: destroyed before it was accepted");
            reported = true;
        }
        co_await easel::WaitFrame{};
    }
}

void GdprDialog::OnClickGdprPrivacyPolicy() {
    easel::Debug::Log("OnClickGdprPrivacyPolicy");
    easel::Application::OpenURL(privacyPolicyUrl());
}

void GdprDialog::OnClickGdprAccept() {
    easel::Debug::Log("OnClickGdprAccept");
    _accepted = true;
}

}  // namespace Varnek
