#pragma once
// The template "Prefabs/GdprDialog": an overlay canvas carrying Varnek::GdprDialog, with a full-screen black
// image (hidden until ShowBlackScreen), a centred panel with a title and a short text, a privacy-policy
// button and an accept button bound to the dialog's click handlers.
#include <string_view>

namespace Corvane {

struct GdprDialogTemplate {
    static constexpr std::string_view kPath = "Prefabs/GdprDialog";
    // Above the game's overlays, below the ad network's cards.
    static constexpr int kSortingOrder = 1000;
    // Names of the objects, for the scene and for tests.
    static constexpr std::string_view kBlackScreen = "BlackScreen";
    static constexpr std::string_view kPanel = "Dialog";
    static constexpr std::string_view kPrivacyPolicyButton = "PrivacyPolicyButton";
    static constexpr std::string_view kAcceptButton = "AcceptButton";

    // Registers the template (replacing an earlier registration).
    static void Register();
};

}  // namespace Corvane
