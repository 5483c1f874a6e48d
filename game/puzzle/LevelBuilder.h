#pragma once
// LevelBuilder: on the level object next to Corvane::Level. It hands the level record to the level, dresses
// the item in the selected skin and colours it, sets up the example picture and drives the frame and the
// hanger display. The item model is kept from level to level while the selected skin stays the same.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/puzzle/LevelInfo.h"

namespace easel {
class Renderer;
class Template;
class SceneObject;
class Transform;
}  // namespace easel

namespace Quenfold::Kestrum {
class Level;
}

namespace Corvane {

class CoreServices;
class ExampleFactory;
class Frame;
class Level;

class LevelBuilder : public easel::Component {
public:
    // Scene settings.
    easel::Ref<Frame> _frame;
    easel::Ref<easel::SceneObject> _hungerRoot;
    easel::Ref<ExampleFactory> _exampleFactory;
    easel::Ref<easel::Transform> _shirtRoot;

    static constexpr float kHangerGrowSeconds = 0.8f;

    void Awake() override;

    // Stores the record here and in the level, and returns the level.
    Quenfold::Kestrum::Level* SetLevel(std::shared_ptr<LevelInfo> levelinfo);
    // Hides the hanger display and dresses the item in the selected skin, coloured for the level.
    void Init(CoreServices* core);
    // Init again with the stored services (a newly chosen skin shows at once).
    void ChangeSkin();
    void SetUpExample();
    void FrameFadeIn();
    void FrameFadeOut();
    void SetGridSpeed(float val);
    // The hanger display grows in (0.8 s, InBounce).
    void GameOver();

    // Read access for the scene and tests.
    const std::shared_ptr<LevelInfo>& levelInfo() const { return _levelInfo; }
    easel::Renderer* shirtRenderer() const { return _shirtRenderer.get(); }
    std::int32_t skinId() const { return _skinId; }

private:
    // Instantiates the item model of skin `id` under the shirt root, then replaces the old model by it;
    // false (the old model kept) when it cannot be built.
    bool BuildModel(const easel::Template& model, std::int32_t id);
    void ColorModel();

    std::shared_ptr<LevelInfo> _levelInfo;
    easel::Ref<Level> _level;
    easel::Ref<easel::Renderer> _shirtRenderer;
    easel::Ref<easel::SceneObject> _shirtModel;  // the instantiated model's root
    std::int32_t _skinId = -1;
    CoreServices* _core = nullptr;
    easel::Tween _hungerTween;
};

}  // namespace Corvane
