/*
 * Dresses the item and drives its surroundings for a level, keeping one item model alive until the
 * selected skin changes. The record arrives through SetLevel, which must come before Init, because
 * the colouring at the end of Init reads it. Init also stores the services that ChangeSkin passes
 * in again later. A new model goes through BuildModel, which gives up the old one only after the
 * new one has a renderer.
 */
#include "game/puzzle/LevelBuilder.h"

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "game/core/CoreServices.h"
#include "game/puzzle/ExampleFactory.h"
#include "game/puzzle/Frame.h"
#include "game/puzzle/Level.h"
#include "game/rewards/Skin.h"

namespace Corvane {

void LevelBuilder::Awake() {
    _level = GetComponent<Level>();
}

Quenfold::Kestrum::Level* LevelBuilder::SetLevel(std::shared_ptr<LevelInfo> levelinfo) {
    if (!_level) _level = GetComponent<Level>();  // the level may have been added after this component
    _levelInfo = levelinfo;
    if (!_level) {
        easel::Debug::LogError("LevelBuilder.SetLevel: no Corvane::Level on the level object");
        return nullptr;
    }
    _level->SetLevelInfo(std::move(levelinfo));
    return _level.get();
}

void LevelBuilder::Init(CoreServices* core) {
    _core = core;
    // A grow still running from the last clear would go on writing the scale and bring the hanger
    // back after it is hidden here.
    _hungerTween.Kill();
    if (_hungerRoot) _hungerRoot->transform().setLocalScale(glm::vec3(0.f));
    if (!_core) {
        easel::Debug::LogError("LevelBuilder.Init: no service container; the item is not dressed");
        return;
    }

    SaveData& saveData = _core->saveData();
    std::vector<std::int32_t> ids = saveData.GetSkinIds(Skin::state::Select);
    if (!ids.empty()) {
        // The id alone is not enough: the renderer must also exist. A kept model still wears the
        // previous level's colour, so it is coloured again.
        if (ids[0] == _skinId && _shirtRenderer) {
            ColorModel();
            return;
        }
        if (ids.size() > 1) easel::Debug::LogError(fmt::format("選択しているスキンが{}つある。", ids.size()));
    } else {
        easel::Debug::Log("選択済みのスキンがないので初期スキンを選択します");
        saveData.SetSkinState(0, Skin::state::Select);
        // Read again because the selection has no effect when the save holds no skin ids; the list
        // is then still empty.
        ids = saveData.GetSkinIds(Skin::state::Select);
        saveData.Save();
        if (ids.empty()) {
            easel::Debug::LogError("LevelBuilder.Init: there are no skins to select; the item model is kept");
            ColorModel();
            return;
        }
    }

    const Skin skin;
    std::int32_t id = ids[0];
    std::shared_ptr<const easel::Template> model = skin.GetSkinObject(id);
    if (!model && id != 0) {
        // A save from a larger catalogue: show the first skin rather than nothing.
        easel::Debug::LogError(
            fmt::format("LevelBuilder.Init: skin {} has no item model; showing skin 0", id));
        id = 0;
        // With skin 0 already worn, an unknown id such as 9 fails the first comparison (9 against
        // 0) on every Init, so this second check prevents a needless rebuild.
        if (_skinId == 0 && _shirtRenderer) {
            ColorModel();
            return;
        }
        model = skin.GetSkinObject(0);
    }
    if (!model || !BuildModel(*model, id))
        easel::Debug::LogError(
            fmt::format("LevelBuilder.Init: no item model for skin {}; the old model is kept", id));
    ColorModel();
}

bool LevelBuilder::BuildModel(const easel::Template& model, std::int32_t id) {
    easel::SceneObject* object = easel::Instantiate(model, _shirtRoot.get(), false);
    if (!object) return false;
    easel::Renderer* renderer = object->GetComponent<easel::Renderer>();
    if (!renderer) renderer = object->GetComponentInChildren<easel::Renderer>(true);
    if (!renderer) {
        // Without this, the unusable object would stay under the shirt root beside the old model.
        easel::Destroy(object);
        return false;
    }
    // The old model goes only now that its successor exists.
    if (_shirtModel) easel::Destroy(_shirtModel);
    if (_shirtRenderer) easel::Destroy(&_shirtRenderer->gameObject());
    _shirtModel = object;
    _shirtRenderer = renderer;
    // This is the id of the model shown, which after a fallback differs from the selected one.
    _skinId = id;
    return true;
}

void LevelBuilder::ColorModel() {
    if (_shirtRenderer && _levelInfo) _shirtRenderer->material().setColor(_levelInfo->TshirtColor);
}

void LevelBuilder::ChangeSkin() {
    Init(_core);
}

void LevelBuilder::SetUpExample() {
    if (!_exampleFactory || !_levelInfo) {
        easel::Debug::LogError("LevelBuilder.SetUpExample: no example factory or no level record");
        return;
    }
    _exampleFactory->Init(_levelInfo->maskTextures, _levelInfo->rollerColors, _levelInfo->TshirtColor);
}

void LevelBuilder::FrameFadeIn() {
    if (_frame) _frame->FrameFadeIn();
}

void LevelBuilder::FrameFadeOut() {
    if (_frame) _frame->FrameFadeOut();
}

void LevelBuilder::SetGridSpeed(float val) {
    if (_frame) _frame->SetGridSpeed(val);
}

void LevelBuilder::GameOver() {
    if (!_hungerRoot) return;
    _hungerTween.Kill();
    // Grows from the current scale, which Init has set to 0.
    _hungerTween = easel::tween::DOScale(_hungerRoot->transform(), glm::vec3(1.f), kHangerGrowSeconds)
                       .SetEase(easel::Ease::InBounce);
}

}  // namespace Corvane
