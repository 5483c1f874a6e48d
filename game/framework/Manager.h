#pragma once
// Quenfold::Kestrum::Manager: the game loop's spine. It picks the next level from the level bundle and the
// player's level index, has the builder build it under the level root, slides it in, forwards the main
// button's pointer events to it, ends it and slides it out, moving through PreGame → Game → GameOver.
//
// Only one slide runs at a time: the handle of the running slide is kept and killed before a new slide-in
// starts, and a NextLevel (or GameStart) during a slide-out is refused, so no level is skipped and
// OnGameStarted runs once per level.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/core/LevelBundle.h"

namespace easel {
class BaseEventData;
class PointerEventData;
class Transform;
}  // namespace easel

namespace Corvane {
class LevelBuilder;
struct LevelInfo;
struct LevelInfoData;
}  // namespace Corvane

namespace Quenfold::Kestrum {

class Level;

class Manager : public easel::Component {
public:
    enum class State : std::int32_t { PreGame = 0, Game = 1, GameOver = 2 };

    // Scene settings.
    easel::Ref<easel::Transform> _levelRoot;
    glm::vec3 _levelSlideInPositon{20.f, 0.f, 0.f};
    glm::vec3 _levelSlideOutPosition{-2.f, 0.f, 0.f};
    easel::Ref<Corvane::LevelBuilder> _builder;
    std::shared_ptr<const Corvane::LevelInfoData> _levelInfoData;

    // Slide durations.
    static constexpr float kSlideInSeconds = 0.25f;
    static constexpr float kSlideOutSeconds = 1.25f;

    // Kills a running slide (its completion would reach a destroyed manager).
    void OnDestroy() override;

    State state() const { return _state; }

    // Called by the level when play has ended; valid only in state Game.
    void GameOver();
    // The next prepared level will be the index-th, counting from 1 (NextLevel adds one first).
    void SetCurrentLevel(std::int32_t index);

    // Entry points for event bindings: each converts the data with Extension::ToPointer (std::bad_cast for
    // data that is not a pointer event) and calls the protected operation of the same name.
    void OnMainButtonDown(easel::BaseEventData* eventData);
    void OnMainButtonBeginDrag(easel::BaseEventData* eventData);
    void OnMainButtonDrag(easel::BaseEventData* eventData);
    void OnMainButtonEndDrag(easel::BaseEventData* eventData);
    void OnMainButtonUp(easel::BaseEventData* eventData);
    // Does nothing.
    void OnMainButtonClick(easel::BaseEventData* eventData);

protected:
    // Chooses the level (bundle, index, boss flag) and has it built; state PreGame.
    virtual void Prepare();
    // PreGame only: slides the level root in (0.25 s), then OnGameStarted and state Game.
    virtual void GameStart();
    virtual void OnGameStarted() {}
    // Started by GameOver; ends at once here.
    virtual easel::Routine CoGameOver();
    // Slides the level root out (1.25 s), then prepares the next level and starts it unless it is a boss.
    virtual void NextLevel();
    // Forward to the current level.
    virtual void OnMainButtonDown(easel::PointerEventData* pointer);
    virtual void OnMainButtonBeginDrag(easel::PointerEventData* pointer);
    virtual void OnMainButtonDrag(easel::PointerEventData* pointer);
    virtual void OnMainButtonEndDrag(easel::PointerEventData* pointer);
    virtual void OnMainButtonUp(easel::PointerEventData* pointer);
    virtual void OnMainButtonClick(easel::PointerEventData* pointer);

    void SetLevelBundle();
    // The bundle name the remote settings ask for (empty without a service container).
    virtual std::string LevelBundleName() const;
    // `_levelIndex` mapped into the bundle, looping over its tail past the end.
    std::int32_t ConvertLevelIndex() const;
    // The first record named `levelName`, or null.
    std::shared_ptr<Corvane::LevelInfo> GetLevelData(const std::string& levelName) const;
    // The loop start for a requested bundle name.
    static std::int32_t LoopStart(const std::string& levelBundleName);

    easel::Ref<Level> _currentLevel;
    std::optional<Corvane::LevelBundle> _levelBundle;
    bool _isBossLevel = false;
    std::int32_t _levelIndex = 0;
    State _state = State::PreGame;

private:
    enum class Slide { None, In, Out };
    // The running slide, or None once it ended or was killed.
    Slide RunningSlide() const;
    void OnSlideOutComplete();
    void SetLevelRootLocalPosition(const glm::vec3& position);

    easel::Tween _slideTween;
    Slide _slide = Slide::None;
};

}  // namespace Quenfold::Kestrum
