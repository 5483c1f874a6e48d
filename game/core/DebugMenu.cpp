/*
 * Connects the menu's controls to handlers that pass each request on to the ad facade, the manager
 * or the screen. Init must run first: it stores the targets, adds the listeners and records the
 * screen size that the restore button returns to. Show then refills the texts each time the menu
 * opens, while Update keeps only the resolution line current. Template references may be unset, so
 * each is tested before use.
 */
#include "game/core/DebugMenu.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/text/ParseNumber.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ads/AppAdManager.h"
#include "game/core/CoreServices.h"
#include "game/core/Manager.h"
#include "game/core/SaveData.h"

namespace Corvane {

void DebugMenu::Init(CoreServices* core, Manager* manager) {
    _core = core;
    _manager = manager;
    // The listeners are added on the first call only; a second set would run every handler twice
    // per click. The lines after this block run on each call, so Init has to come before any
    // halving, or the reduced size would be recorded as the original.
    if (!_connected) {
        _connected = true;
        // The controls keep these listeners, so they hold a Ref and test it: once the menu is
        // destroyed, a late event does nothing. Both self and handler are captured by value
        // because the listeners outlive this call.
        const easel::Ref<DebugMenu> self(this);
        auto bind = [&](const easel::Ref<easel::Button>& button, void (DebugMenu::*handler)()) {
            if (button)
                button->onClick.AddListener([self, handler] {
                    if (self) (self.get()->*handler)();
                });
        };
        bind(_mediationDebuggerButton, &DebugMenu::OnClickMediationDebugger);
        bind(_halfResolutionButton, &DebugMenu::OnClickHalfResolution);
        bind(_restoreResolutionButton, &DebugMenu::OnClickRestoreResolution);
        bind(_closeButton, &DebugMenu::OnClickClose);
        if (_fpsToggle)
            _fpsToggle->onValueChanged.AddListener([self](bool on) {
                if (self) self->OnFpsToggleChanged(on);
            });
        if (_debugCommnadField)
            _debugCommnadField->onEndEdit.AddListener([self](const std::string& text) {
                if (self) self->OnEndEditCommand(text);
            });
    }
    if (_visibleRoot) _visibleRoot->SetActive(false);
    _originalWidth = easel::Screen::width();
    _originalHeight = easel::Screen::height();
}

void DebugMenu::Show() {
    if (_visibleRoot) _visibleRoot->SetActive(true);
    // The text is rebuilt from the save record on each Show. A slot without a value prints as
    // empty, such as "group1 : ", and without services the text is cleared instead of keeping old
    // groups.
    if (_textGroupText) {
        std::string groups;
        if (_core) {
            const SaveData& save = _core->saveData();
            for (int i = 0; i < save.testGroupCount(); ++i)
                groups += fmt::format("group{0} : {1}\n", i, save.GetTestGroup(i).value_or(""));
        }
        _textGroupText->setText(std::move(groups));
    }
    if (_versionsText) _versionsText->setText(VersionsText());
    // At once, not only at the next 64th frame.
    RefreshResolution();
}

// Falls back to "Unknown" when the packaged text cannot be loaded; a text that loads but is empty
// gives an empty build entry.
std::string DebugMenu::VersionsText() {
    std::string build = "Unknown";
    if (const auto asset = easel::Resources::Load<easel::TextAsset>(kBuildVersionPath)) {
        build = asset->text();
        // A trailing line break of the file would leave an empty line.
        while (!build.empty() && (build.back() == '\n' || build.back() == '\r' || build.back() == ' '))
            build.pop_back();
    }
    return fmt::format("App  : {}\nBuild: {}\nEngine: {}", easel::Application::version(), build,
                       easel::Application::engineVersion());
}

// Polls on frames 0, 64, 128 and so on, about once a second at 60 frames per second, so the line
// also follows size changes made outside this menu.
void DebugMenu::Update() {
    if (easel::Time::frameCount() % 64 == 0) RefreshResolution();
}

void DebugMenu::RefreshResolution() {
    if (_resolutionText)
        _resolutionText->setText(fmt::format("{0} x {1}", easel::Screen::width(), easel::Screen::height()));
}

void DebugMenu::OnClickClose() {
    if (_visibleRoot) _visibleRoot->SetActive(false);
}

void DebugMenu::OnClickMediationDebugger() {
    // Looked up at the click and not kept from Init, because the facade joins the container only
    // when InitializeAd runs.
    Varnek::HcAd::AppAdManager* ads = _core ? _core->adManager() : nullptr;
    if (!ads) {
        easel::Debug::LogWarning("DebugMenu: no ad facade; the mediation debugger cannot open");
        return;
    }
    ads->ShowMediationDebugger();
}

void DebugMenu::OnFpsToggleChanged(bool on) {
    if (_manager) _manager->SetFpsViewEnabled(on);
}

// Halves the current size, not the original, so clicks add up: 1080 x 1920 becomes 540 x 960, then
// 270 x 480, then 135 x 240. The next step would be 67 x 120 and is refused, since 67 is below
// 120.
void DebugMenu::OnClickHalfResolution() {
    const int width = easel::Screen::width() / 2;
    const int height = easel::Screen::height() / 2;
    // Below this the screen is no longer readable, and a zero size would break rendering.
    if (std::min(width, height) < kMinShortSide) {
        easel::Debug::LogWarningf("DebugMenu: half resolution {} x {} is below {} pixels; kept {} x {}",
                                  width, height, kMinShortSide, easel::Screen::width(),
                                  easel::Screen::height());
        return;
    }
    easel::Screen::SetResolution(width, height, true);
}

void DebugMenu::OnClickRestoreResolution() {
    easel::Screen::SetResolution(_originalWidth, _originalHeight, true);
}

// The number ends at a second underscore and the rest is ignored, so "level_12_x" gives 12 while
// "level_12x" gives none. Leading zeros are accepted: "level_007" is 7. Zero passes the digit test
// and is turned down by the range check.
std::optional<std::int32_t> DebugMenu::ParseLevelCommand(std::string_view text) {
    const std::size_t split = text.find('_');
    if (split == std::string_view::npos || text.substr(0, split) != "level") return std::nullopt;
    std::string_view number = text.substr(split + 1);
    number = number.substr(0, number.find('_'));
    // Digits only: no sign, no spaces, nothing after them; a value past 32 bits is no number.
    if (number.empty() ||
        !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const std::optional<std::int32_t> value = easel::text::ParseNumber<std::int32_t>(number);
    if (!value || *value < 1) return std::nullopt;
    return value;
}

void DebugMenu::OnEndEditCommand(const std::string& text) {
    // Other texts are dropped silently, as the field reports every finished edit. Only those that
    // look like a level command, including a bare "level", go on and earn a warning when they do
    // not parse.
    if (text.rfind("level_", 0) != 0 && text != "level") return;
    const std::optional<std::int32_t> level = ParseLevelCommand(text);
    if (!level) {
        easel::Debug::LogWarningf("DebugMenu: \"{}\" names no level (level_N, N from 1)", text);
        return;
    }
    if (!_manager) return;
    // Passes the level counted from 1; turning it into an index is the manager's part.
    _manager->SetCurrentLevel(*level);
    easel::Debug::Logf("DebugMenu: level {} comes next", *level);
}

}  // namespace Corvane
