// reward_screenshots: pictures of the rating overlay, the skin menu and the debug menu over the real game,
// drawn headless (EGL) at 1080 × 1920 with automatic resolution off (remote option AutoResolutionType_0).
// The overlays come from their templates and run their own code; stars are tapped through the real input
// path.
//   reward_screenshots [FOLDER]   writes into FOLDER (default "docs"):
//       review-overlay-ja.png, -en.png, -cn.png   the rating overlay after four stars (rate button shown)
//       skin-menu-ja.png, -en.png, -cn.png        the skin menu with a worn, an owned, a locked and a hidden
//       skin debug-menu.png                            the developers' menu
// `make reward-screenshots` redraws them in docs/.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "app/HeadlessShots.h"
#include "app/SceneShotSession.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/core/Manager.h"
#include "game/engagement/ReviewRequester.h"
#include "game/engagement/ReviewRequesterOverlay.h"
#include "game/rewards/Skin.h"
#include "game/rewards/SkinMenuOverRayManager.h"
#include "game/scene/DebugMenuTemplate.h"
#include "game/scene/ReviewOverlayTemplate.h"
#include "game/scene/SkinMenuTemplate.h"
#include "game/scene/UiParts.h"
#include "game/ui/UIViewManager.h"
#include "services/ads/HouseAdNetwork.h"

namespace {

using Corvane::Manager;
using State = Quenfold::Kestrum::Manager::State;

// The main scene on a first run in `locale` with a few levels behind the player, in a data folder of its
// own, with a house-ad network that always fills (so rewarded offers are not greyed); frames on the virtual
// clock.
class Session : public pellimor::app::SceneShotSession {
public:
    Session(const std::filesystem::path& data, const char* locale,
            const std::function<void(Corvane::SaveData&)>& prepare = {})
        : SceneShotSession(
              data, locale,
              [prepare](Corvane::SaveData& save) {
                  for (int i = 0; i < 3; ++i) save.IncrementLastLevelIndex();
                  if (prepare) prepare(save);
              },
              std::make_shared<pellimor::services::HouseAdNetwork>(
                  pellimor::services::HouseAdNetwork::Settings{0.0, 1.0, 1})) {}

    // The level under way and come to rest.
    bool Playing() {
        if (!RunUntil([&] { return manager() && manager()->state() == State::Game; }, 8.0)) return false;
        Advance(1.0);
        return true;
    }
    // A press and a release, a frame each, at the middle of a button.
    bool Tap(const easel::Button* button) {
        if (!button) return false;
        const glm::vec2 p = Corvane::UiParts::ScreenCentre(button->gameObject());
        easel::Input::PointerDown(p);
        Frames(1);
        easel::Input::PointerUp(p);
        Frames(1);
        return true;
    }
};

bool Fail(const std::string& what) {
    std::fprintf(stderr, "reward_screenshots: %s\n", what.c_str());
    return false;
}

// The rating overlay as the review module shows it, four stars tapped, the rate button up and the next
// button faded in.
bool SaveReviewOverlay(const std::filesystem::path& data, const std::filesystem::path& out,
                       const char* locale, const char* language) {
    using Overlay = Varnek::HyperCasual::ReviewRequester::Overlay;
    Session s(data, locale);
    if (!s.Playing()) return Fail(std::string("the level never started in ") + language);
    if (!easel::Templates::Find(Corvane::ReviewOverlayTemplate::kPath))
        Corvane::ReviewOverlayTemplate::Register();
    Corvane::ReviewRequester::RequestReview(nullptr);
    Overlay* overlay = easel::FindObjectOfType<Overlay>();
    if (!overlay) return Fail("no rating overlay came up");
    s.Advance(Overlay::kBackgroundFadeSeconds + Overlay::kBoardMoveSeconds + 0.2);
    if (!s.Tap(Corvane::ReviewOverlayTemplate::StarButton(overlay->gameObject(), 4)) || overlay->rate() != 4)
        return Fail("the fourth star did not take");
    s.Advance(Overlay::kRatePopSeconds + Overlay::kNextDelaySeconds + Overlay::kNextFadeSeconds + 0.2);
    return s.Save(out / fmt::format("review-overlay-{}.png", language));
}

// Skins 0 to 3 in the four slot looks: worn, owned, locked (a rewarded ad is ready) and still hidden.
void FourSlotLooks(Corvane::SaveData& save) {
    save.SetSkinIds(Corvane::Skin().GetIds());
    save.SetSkinState(0, Corvane::Skin::state::Select);
    save.SetSkinState(1, Corvane::Skin::state::NotSelect);
    save.SetSkinState(2, Corvane::Skin::state::Lock);
    save.SetSkinState(3, Corvane::Skin::state::NotShow);
}

// The skin menu as the HUD's menu button opens it, every rewarded offer ready.
bool SaveSkinMenu(const std::filesystem::path& data, const std::filesystem::path& out, const char* locale,
                  const char* language) {
    Session s(data, locale, FourSlotLooks);
    if (!s.Playing()) return Fail(std::string("the level never started in ") + language);
    if (!easel::Templates::Find(Corvane::SkinMenuTemplate::kPath)) Corvane::SkinMenuTemplate::Register();
    const Corvane::UI::UIViewManager* views = s.manager()->_uiViewManager.get();
    if (!views || !s.Tap(views->_menuButton.get())) return Fail("no menu button on the HUD");
    const Corvane::SkinMenuOverRayManager* menu = s.manager()->skinMenu();
    if (!menu || !menu->isOpen()) return Fail("the menu button did not open the skin menu");
    s.Advance(1.0);
    return s.Save(out / fmt::format("skin-menu-{}.png", language));
}

// The developers' menu as the hidden command opens it.
bool SaveDebugMenu(const std::filesystem::path& data, const std::filesystem::path& out) {
    Session s(data, "en_US");
    if (!s.Playing()) return Fail("the level never started");
    if (!easel::Templates::Find(Corvane::DebugMenuTemplate::kPath)) Corvane::DebugMenuTemplate::Register();
    s.manager()->OnHiddenCommandEnter();
    if (!s.manager()->debugMenu()) return Fail("the hidden command did not open the debug menu");
    s.Advance(0.5);
    return s.Save(out / "debug-menu.png");
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<std::filesystem::path> folder =
        pellimor::app::OutputFolder(argc, argv, "reward_screenshots");
    if (!folder) return 2;
    const std::filesystem::path& out = *folder;
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "pellimor-reward-screenshots";
    bool ok = true;
    for (const auto& [locale, language] : {std::pair{"ja_JP", "ja"}, {"en_US", "en"}, {"zh_CN", "cn"}})
        ok = SaveReviewOverlay(data, out, locale, language) && ok;
    for (const auto& [locale, language] : {std::pair{"ja_JP", "ja"}, {"en_US", "en"}, {"zh_CN", "cn"}})
        ok = SaveSkinMenu(data, out, locale, language) && ok;
    ok = SaveDebugMenu(data, out) && ok;
    return ok ? 0 : 1;
}
