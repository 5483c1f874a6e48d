// play_screenshots: pictures of levels being played, drawn headless (EGL) at 1080 × 1920. Every move goes
// through the real input path: taps and drags at the objects' screen points → event system → main button →
// game manager → level → raycasts.
//   play_screenshots [FOLDER]   writes into FOLDER (default "docs"):
//       play-level1-hand.png    a first run: level 1, the tutorial's hand pointing at mask 1
//       play-mid-stroke.png     level 25 (three layers in order): two layers on, the third half rolled
//       play-cleared.png        level 25 cleared: every layer, the tape gone, the hanger, the confetti
// `make play-screenshots` redraws them in docs/.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "app/HeadlessShots.h"
#include "app/SceneShotSession.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/core/Manager.h"
#include "game/puzzle/HandManager.h"
#include "game/puzzle/Level.h"
#include "game/puzzle/Mask.h"
#include "game/puzzle/MaskRollerManager.h"
#include "game/puzzle/PaintRoller.h"

namespace {

using Corvane::Manager;
using State = Quenfold::Kestrum::Manager::State;

// The main scene on a first run with `finished` levels already behind the player, in a data folder of its
// own; frames on the virtual clock.
class Session : public pellimor::app::SceneShotSession {
public:
    Session(const std::filesystem::path& data, int finished)
        : SceneShotSession(data, "en", [finished](Corvane::SaveData& save) {
              for (int i = 0; i < finished; ++i) save.IncrementLastLevelIndex();
          }) {}

    Manager& manager() const { return *SceneShotSession::manager(); }
    Corvane::Level& level() const { return *manager().level(); }

    Corvane::Mask* MaskNumbered(int k) const {
        if (Corvane::MaskRollerManager* set = level().CurrentSet())
            for (const auto& mask : set->_masks)
                if (mask && mask->GetMaskNum() == k) return mask.get();
        return nullptr;
    }
    Corvane::PaintRoller* RollerNumbered(int k) const {
        if (Corvane::MaskRollerManager* set = level().CurrentSet())
            for (const auto& roller : set->_paintRollers)
                if (roller && roller->GetRollerNum() == k) return roller.get();
        return nullptr;
    }

    // A press and a release, a frame each, at the screen point of a world position.
    bool TapAt(const easel::Transform* target) {
        if (!target) return false;
        const glm::vec2 p(easel::Camera::main()->WorldToScreenPoint(target->position()));
        easel::Input::PointerDown(p);
        Frames(1);
        easel::Input::PointerUp(p);
        Frames(1);
        return true;
    }
    // Mask k, then roller k, each once it has come to rest.
    bool Pick(int k) {
        Corvane::Mask* mask = MaskNumbered(k);
        if (!mask || !TapAt(&mask->transform())) return false;
        Advance(0.4);
        Corvane::PaintRoller* roller = RollerNumbered(k);
        if (!roller || !TapAt(&roller->transform())) return false;
        Advance(0.4);
        return level().gameState() == Corvane::Level::GameState::Paint;
    }
    // Drags up from `p` (pressing there first unless the pointer is down already) until the picked roller has
    // covered `share` of the stroke; the pointer stays down. Returns where it is.
    glm::vec2 RollTo(float share, glm::vec2 p = {540.f, 500.f}, bool press = true) {
        if (press) {
            easel::Input::PointerDown(p);
            Frames(1);
        }
        const auto& ends = level()._maskUpperLowerPos;
        const float z0 = ends[0]->position().z, z1 = ends[1]->position().z;
        for (int i = 0; i < 200; ++i) {
            const Corvane::PaintRoller* roller = level().selectedRoller();
            if (!roller || roller->transform().position().z >= z0 + (z1 - z0) * share) break;
            p.y += 12.f;
            easel::Input::PointerMove(p);
            Frames(1);
        }
        return p;
    }
    // The whole stroke of layer k, released, then the peel and the masks' return.
    bool Stroke(int k) {
        if (!Pick(k)) return false;
        const glm::vec2 p = RollTo(1.f);
        easel::Input::PointerUp(p);
        Frames(1);
        const bool done = level().selectedList().size() > 0 && !level().selectedRoller();
        Advance(1.6);
        return done;
    }
};

bool Fail(const char* what) {
    std::fprintf(stderr, "play_screenshots: %s\n", what);
    return false;
}

// A first run: level 1 slides in and the tutorial's hand comes to mask 1.
bool SaveTutorial(const std::filesystem::path& data, const std::filesystem::path& out) {
    Session s(data, 0);
    if (!s.RunUntil([&] { return s.manager().state() == State::Game; }, 5.0))
        return Fail("level 1 never started");
    s.Advance(0.9);  // the hand shows half a second in and settles at the top of its tap
    const Corvane::HandManager* hand = s.manager()._handManager.get();
    const Corvane::Mask* first = s.MaskNumbered(1);
    if (!hand || !first || !hand->gameObject().activeInHierarchy() ||
        glm::distance(hand->transform().position(),
                      first->transform().position() + Corvane::Level::kHandOffset) > 1e-3f)
        return Fail("the tutorial's hand is not at mask 1");
    return s.Save(out / "play-level1-hand.png");
}

// Level 25 (three layers in order): layers 1 and 2, the third half rolled with the pointer down; then the
// rest of the stroke and the clear, pictured once the confetti flies.
bool SaveLevel25(const std::filesystem::path& data, const std::filesystem::path& out) {
    Session s(data, 24);
    if (!s.RunUntil([&] { return s.manager().state() == State::Game; }, 5.0))
        return Fail("level 25 never started");
    if (s.level().LevelInfo()->Name != "25") return Fail("the save did not lead to level 25");
    if (!s.Stroke(1) || !s.Stroke(2) || s.level().collectCount() != 2)
        return Fail("layers 1 and 2 did not take");
    if (!s.Pick(3)) return Fail("mask 3 and roller 3 could not be picked");
    glm::vec2 p = s.RollTo(0.5f);
    bool ok = s.Save(out / "play-mid-stroke.png");
    p = s.RollTo(1.f, p, false);
    easel::Input::PointerUp(p);
    s.Frames(1);
    if (!s.level().gameOver()) return Fail("level 25 did not clear");
    s.Advance(Corvane::Level::kClearFrameWait + Corvane::Level::kClearHangerWait + 0.45);
    ok = s.Save(out / "play-cleared.png") && ok;
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<std::filesystem::path> folder =
        pellimor::app::OutputFolder(argc, argv, "play_screenshots");
    if (!folder) return 2;
    const std::filesystem::path& out = *folder;
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "pellimor-play-screenshots";
    bool ok = SaveTutorial(data, out);
    ok = SaveLevel25(data, out) && ok;
    return ok ? 0 : 1;
}
