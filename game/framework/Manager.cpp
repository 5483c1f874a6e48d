/*
 * Runs one level after another as a cycle: Prepare picks and builds a level, GameStart slides it
 * in, GameOver ends play, and NextLevel slides it out and comes back to Prepare. Tween completions
 * carry the cycle on, so a requested start or next level takes effect when its slide ends.
 * _slideTween and _slide together tell which slide is running and are consulted before another one
 * starts. Pointer events take a separate path, from the public entry points through the protected
 * overloads to _currentLevel.
 */
#include "game/framework/Manager.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/resources/TextAsset.h"
#include "engine/ui/PointerEventData.h"
#include "game/analytics/RemoteConfig.h"
#include "game/core/CoreServices.h"
#include "game/framework/Extension.h"
#include "game/framework/Level.h"
#include "game/puzzle/LevelBuilder.h"
#include "game/puzzle/LevelInfoData.h"

namespace Quenfold::Kestrum {
namespace {

// Reads "the state is invalid"; logged when GameOver, GameStart or NextLevel is refused.
constexpr std::string_view kBadState = "stateが不正です";

}  // namespace

void Manager::OnDestroy() {
    // Its completion would reach a destroyed manager.
    _slideTween.Kill();
    _slide = Slide::None;
}

// --- public operations -------------------------------------------------------------------------------------

void Manager::GameOver() {
    if (_state != State::Game) {
        easel::Debug::LogError(kBadState);
        return;
    }
    // Set before the routine starts, so a second GameOver is refused while a subclass's CoGameOver
    // is still running.
    _state = State::GameOver;
    StartRoutine(CoGameOver());
}

// SetCurrentLevel(7) stores 5; NextLevel raises it to 6, the seventh name counted from zero.
void Manager::SetCurrentLevel(std::int32_t index) {
    // index - 2, kept inside 32 bits.
    _levelIndex = static_cast<std::int32_t>(
        std::max<std::int64_t>(std::int64_t{index} - 2, std::numeric_limits<std::int32_t>::min()));
}

void Manager::OnMainButtonDown(easel::BaseEventData* eventData) {
    // The result's type selects the protected virtual overload, so this is no recursion.
    OnMainButtonDown(Extension::ToPointer(eventData));
}
void Manager::OnMainButtonBeginDrag(easel::BaseEventData* eventData) {
    OnMainButtonBeginDrag(Extension::ToPointer(eventData));
}
void Manager::OnMainButtonDrag(easel::BaseEventData* eventData) {
    OnMainButtonDrag(Extension::ToPointer(eventData));
}
void Manager::OnMainButtonEndDrag(easel::BaseEventData* eventData) {
    OnMainButtonEndDrag(Extension::ToPointer(eventData));
}
void Manager::OnMainButtonUp(easel::BaseEventData* eventData) {
    OnMainButtonUp(Extension::ToPointer(eventData));
}
void Manager::OnMainButtonClick(easel::BaseEventData* /*eventData*/) {}

// --- the level loop ----------------------------------------------------------------------------------------

void Manager::Prepare() {
    _state = State::PreGame;
    _isBossLevel = false;
    // Must come first: ConvertLevelIndex needs the number of names, and the line after it
    // dereferences _levelBundle. Loading again for each level also lets a changed bundle name take
    // effect.
    SetLevelBundle();
    const std::int32_t index = ConvertLevelIndex();
    std::string levelName = _levelBundle->GetLevelName(index);
    // "5_Boss" becomes "5", the name its record carries; a marked name without an underscore would
    // stay whole, since find then gives npos.
    if (levelName.find(Corvane::LevelBundle::kBossMark) != std::string::npos) {
        _isBossLevel = true;
        levelName = levelName.substr(0, levelName.find('_'));
    }

    std::shared_ptr<Corvane::LevelInfo> info = GetLevelData(levelName);
    if (!info) {
        // A bundle entry without a record: build the first record rather than nothing.
        std::shared_ptr<Corvane::LevelInfo> first;
        if (_levelInfoData)
            for (const auto& candidate : _levelInfoData->levelInfos)
                if (candidate) {
                    first = candidate;
                    break;
                }
        if (!first) {
            easel::Debug::LogError(fmt::format(
                "Prepare: no level record for \"{}\" and no records at all; nothing built", levelName));
            // Cleared so that pointer events stop reaching the level built before.
            _currentLevel = nullptr;
            return;
        }
        easel::Debug::LogError(fmt::format(
            "Prepare: no level record for \"{}\"; building the first record \"{}\"", levelName, first->Name));
        info = std::move(first);
    }
    if (!_builder) {
        easel::Debug::LogError("Prepare: the manager has no level builder; nothing built");
        _currentLevel = nullptr;
        return;
    }
    _currentLevel = _builder->SetLevel(std::move(info));
}

void Manager::GameStart() {
    // NextLevel checks no state, so a level in PreGame can already be sliding out; the state alone
    // would not catch that.
    if (_state != State::PreGame || RunningSlide() == Slide::Out) {
        easel::Debug::LogError(kBadState);
        return;
    }
    // A slide-in already running starts over, so OnGameStarted runs once.
    _slideTween.Kill();
    // OnGameStarted still sees PreGame: Game is set after it returns, so a GameOver called from
    // inside it is refused.
    auto started = [this] {
        _slide = Slide::None;
        OnGameStarted();
        _state = State::Game;
    };
    if (!_levelRoot) {
        easel::Debug::LogError("GameStart: the manager has no level root; starting without a slide");
        started();
        return;
    }
    _slide = Slide::In;
    _slideTween = easel::tween::DOLocalMove(_levelRoot, glm::vec3(0.f), kSlideInSeconds).OnComplete(started);
}

// Doesn't call NextLevel, so the game stays in GameOver until a subclass asks for the next level.
easel::Routine Manager::CoGameOver() {
    co_return;
}

void Manager::NextLevel() {
    if (RunningSlide() == Slide::Out) {
        // A second NextLevel would skip a level.
        easel::Debug::LogError(kBadState);
        return;
    }
    // Stops a slide-in as well; OnGameStarted then doesn't run for that level.
    _slideTween.Kill();
    if (!_levelRoot) {
        easel::Debug::LogError("NextLevel: the manager has no level root; going on without a slide");
        OnSlideOutComplete();
        return;
    }
    _slide = Slide::Out;
    _slideTween =
        easel::tween::DOLocalMove(_levelRoot, _levelSlideOutPosition, kSlideOutSeconds).OnComplete([this] {
            OnSlideOutComplete();
        });
}

void Manager::OnSlideOutComplete() {
    // Cleared before GameStart below, which would refuse if the finishing tween still counted as a
    // running slide-out.
    _slide = Slide::None;
    // The root jumps to the entry point before the next level is built; a boss level stays there
    // until GameStart is called.
    SetLevelRootLocalPosition(_levelSlideInPositon);
    if (_levelIndex < std::numeric_limits<std::int32_t>::max()) ++_levelIndex;
    Prepare();
    if (!_isBossLevel) GameStart();
}

// Kill leaves _slide as it was, so the tween is asked first and a stale direction doesn't count.
Manager::Slide Manager::RunningSlide() const {
    return _slideTween.IsPlaying() ? _slide : Slide::None;
}

void Manager::SetLevelRootLocalPosition(const glm::vec3& position) {
    if (_levelRoot) _levelRoot->setLocalPosition(position);
}

// --- pointer forwarding ------------------------------------------------------------------------------------

void Manager::OnMainButtonDown(easel::PointerEventData* pointer) {
    // The state isn't checked: the level receives input during slides and after GameOver too.
    if (_currentLevel) _currentLevel->OnMainButtonDown(pointer);
}
void Manager::OnMainButtonBeginDrag(easel::PointerEventData* pointer) {
    if (_currentLevel) _currentLevel->OnMainButtonBeginDrag(pointer);
}
void Manager::OnMainButtonDrag(easel::PointerEventData* pointer) {
    if (_currentLevel) _currentLevel->OnMainButtonDrag(pointer);
}
void Manager::OnMainButtonEndDrag(easel::PointerEventData* pointer) {
    if (_currentLevel) _currentLevel->OnMainButtonEndDrag(pointer);
}
void Manager::OnMainButtonUp(easel::PointerEventData* pointer) {
    if (_currentLevel) _currentLevel->OnMainButtonUp(pointer);
}
void Manager::OnMainButtonClick(easel::PointerEventData* pointer) {
    if (_currentLevel) _currentLevel->OnMainButtonClick(pointer);
}

// --- bundle and records ------------------------------------------------------------------------------------

std::string Manager::LevelBundleName() const {
    Corvane::CoreServices* core = Corvane::CoreServices::instance();
    return core ? core->remoteConfig().levelBundleName() : std::string();
}

// No name, no asset and a bundle without names end in the default bundle; an empty name logs just
// the last error.
void Manager::SetLevelBundle() {
    const std::string name = LevelBundleName();
    if (!name.empty()) {
        if (const auto text = Corvane::LevelBundle::LoadTextAsset(name)) {
            easel::Debug::Log("SetLevelBundle: " + name);
            _levelBundle = Corvane::LevelBundle::CreateByTextAsset(*text);
            if (!_levelBundle->GetLevelNames().empty()) return;
            easel::Debug::LogError(fmt::format("SetLevelBundle: {} has no level names", name));
        } else {
            easel::Debug::LogError("SetLevelBundle: can't load " + name);
        }
    }
    easel::Debug::LogError("レベルバンドル作成に失敗");
    _levelBundle = Corvane::LevelBundle::CreateByDefault();
}

// Gives the zero-based index that play returns to once the names run out.
std::int32_t Manager::LoopStart(const std::string& levelBundleName) {
    if (levelBundleName == "1113_v031_66") return 4;
    if (levelBundleName == "1119_v120_65_boss5") return 5;
    if (levelBundleName == "1119_v120_66_boss6") return 6;
    if (levelBundleName == "1119_v120_63_boss7") return 7;
    if (levelBundleName == "1119_v120_64_boss8") return 8;
    return 3;
}

std::int32_t Manager::ConvertLevelIndex() const {
    std::int32_t index = _levelIndex;
    if (index < 0) {
        easel::Debug::LogError(fmt::format("ConvertLevelIndex: level index {} is negative; using 0", index));
        index = 0;
    }
    const auto count = _levelBundle ? static_cast<std::int64_t>(_levelBundle->GetLevelNames().size()) : 0;
    // An empty bundle returns the index unchanged, which also keeps zero out of the divisions
    // below.
    if (index < count || count == 0) return index;
    // Taken from the requested name, even when the default bundle replaced it.
    const std::int64_t loopStart = LoopStart(LevelBundleName());
    if (count <= loopStart) {
        easel::Debug::LogError(
            fmt::format("ConvertLevelIndex: the bundle has {} names, not more than its loop start {}; "
                        "looping over all of them",
                        count, loopStart));
        // Three names with loop start 3: index 5 gives (5 - 3) % 3 = 2.
        return static_cast<std::int32_t>((index - count) % count);
    }
    // 20 names with loop start 8: the 12 names from 8 to 19 repeat, so 20 gives 8, 31 gives 19 and
    // 32 gives 8 again.
    return static_cast<std::int32_t>(loopStart + (index - count) % (count - loopStart));
}

std::shared_ptr<Corvane::LevelInfo> Manager::GetLevelData(const std::string& levelName) const {
    if (!_levelInfoData) return nullptr;
    for (const auto& info : _levelInfoData->levelInfos)
        if (info && info->Name == levelName) return info;
    return nullptr;
}

}  // namespace Quenfold::Kestrum
