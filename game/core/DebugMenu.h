#pragma once
// Corvane::DebugMenu: the developers' menu behind the hidden command ("Prefabs/DebugMenu"). It shows the A/B
// test groups, the version strings and the screen resolution, and offers the ad SDK's mediation debugger,
// the frame-rate view, half and restored resolution, and the command "level_N" that makes the N-th level
// (counting from 1) the next one prepared.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace easel {
class Button;
class InputField;
class SceneObject;
class Text;
class Toggle;
}  // namespace easel

namespace Corvane {

class CoreServices;
class Manager;

class DebugMenu : public easel::Component {
public:
    // The packaged text resource with the build's commit and date.
    static constexpr std::string_view kBuildVersionPath = "Varnek/BuildVersion";
    // Half resolution stops where the short side would drop below this (pixels).
    static constexpr int kMinShortSide = 120;

    // --- template settings ---------------------------------------------------------------------------
    easel::Ref<easel::Text> _textGroupText;
    easel::Ref<easel::Text> _resolutionText;
    easel::Ref<easel::Text> _versionsText;
    easel::Ref<easel::Toggle> _fpsToggle;
    easel::Ref<easel::Button> _mediationDebuggerButton;
    easel::Ref<easel::Button> _closeButton;
    easel::Ref<easel::Button> _halfResolutionButton;
    easel::Ref<easel::Button> _restoreResolutionButton;
    easel::Ref<easel::SceneObject> _visibleRoot;
    easel::Ref<easel::InputField> _debugCommnadField;

    // Stores the services and the manager, connects the controls, hides the menu and records the screen
    // size that Restore returns to.
    void Init(CoreServices* core, Manager* manager);
    // Shows the menu with fresh test groups, versions and resolution.
    void Show();

    // --- handlers ------------------------------------------------------------------------------------
    void OnClickClose();
    void OnClickMediationDebugger();
    void OnClickHalfResolution();
    void OnClickRestoreResolution();
    void OnFpsToggleChanged(bool on);
    void OnEndEditCommand(const std::string& text);

    // The level N of a "level_N" command: N is digits only, at least 1, and fits 32 bits; else none.
    static std::optional<std::int32_t> ParseLevelCommand(std::string_view text);
    // The three lines of the versions text.
    static std::string VersionsText();

    int originalWidth() const { return _originalWidth; }
    int originalHeight() const { return _originalHeight; }

protected:
    void Update() override;

private:
    void RefreshResolution();

    CoreServices* _core = nullptr;
    easel::Ref<Manager> _manager;
    int _originalWidth = 0;
    int _originalHeight = 0;
    bool _connected = false;
};

}  // namespace Corvane
