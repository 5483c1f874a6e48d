#pragma once
// DebugMenuTemplate: the developers' menu ("Prefabs/DebugMenu") built in code, to be placed under the UI
// canvas. A dimmed backdrop (it keeps taps from the game) holds a rounded white card: a pastel title band
// with a close button, a lavender box with the resolution, the versions and the test groups, an "FPS"
// switch, the mediation-debugger button, the half and restore resolution buttons and the command field
// (hint "level_12"). The root carries Corvane::DebugMenu with every reference set.
#include <string_view>

namespace easel {
class SceneObject;
}

namespace Corvane {

class DebugMenuTemplate {
public:
    static constexpr std::string_view kPath = "Prefabs/DebugMenu";
    static constexpr std::string_view kCloseButtonName = "CloseButton";
    static constexpr std::string_view kMediationButtonName = "MediationDebuggerButton";
    static constexpr std::string_view kHalfButtonName = "HalfResolutionButton";
    static constexpr std::string_view kRestoreButtonName = "RestoreResolutionButton";
    static constexpr std::string_view kFpsToggleName = "FpsToggle";
    static constexpr std::string_view kCommandFieldName = "CommandField";
    static constexpr std::string_view kCommandHint = "level_12";

    // Registers (or replaces) the template.
    static void Register();
};

}  // namespace Corvane
