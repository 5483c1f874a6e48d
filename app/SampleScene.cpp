#include "app/SampleScene.h"

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/routine/Awaitables.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

namespace easel {
namespace {

// Rolls a "paint roller" up and down the garment, one stroke at a time, and reports each stroke.
class SampleRoller : public Component {
public:
    void Start() override { StartRoutine(CoStrokes()); }

private:
    Routine CoStrokes() {
        for (int stroke = 1; stroke <= 4; ++stroke) {
            const float top = Random::Range(2.f, 4.f);
            Tween up = tween::DOMoveY(transform(), top, 0.8f);
            up.SetEase(Ease::InOutSine);
            co_await up;
            Tween down = tween::DOMoveY(transform(), -top, 0.8f);
            down.SetEase(Ease::OutBack);
            co_await down;
            Debug::Log(fmt::format("sample: stroke {} done at {:.2f} s (height {:.2f})", stroke, Time::time(), top));
            co_await WaitSeconds{0.25f};
        }
        Debug::Log("sample: all strokes done");
    }
};

}  // namespace

void BuildSampleScene() {
    SceneObject* camera = CreateObject("Main Camera");
    camera->setTag("MainCamera");
    camera->transform().setPosition({0, 0, -10});
    camera->AddComponent<Camera>();

    SceneObject* garment = CreateObject("Garment");
    garment->transform().setLocalScale({4, 5, 0.2f});
    SceneObject* roller = CreateObject("Roller");
    roller->transform().setPosition({0, -3, -0.5f});
    roller->AddComponent<SampleRoller>();
    Debug::Log("sample: scene built");
}

}  // namespace easel
