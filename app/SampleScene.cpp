#include "app/SampleScene.h"

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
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

// A drawn object: a mesh with its own material.
SceneObject* MakeShape(const char* name, std::shared_ptr<Mesh> mesh, const char* shader, Color color) {
    SceneObject* o = CreateObject(name);
    o->AddComponent<MeshFilter>()->setMesh(std::move(mesh));
    auto material = std::make_shared<Material>(shader);
    material->setColor(color);
    o->AddComponent<MeshRenderer>()->setSharedMaterial(std::move(material));
    return o;
}

void BuildSampleScene() {
    SceneObject* camera = CreateObject("Main Camera");
    camera->setTag("MainCamera");
    camera->transform().setPosition({0, 0, -10});
    Camera* cam = camera->AddComponent<Camera>();
    cam->setClearFlags(CameraClearFlags::SolidColor);
    cam->setBackgroundColor({0.96f, 0.93f, 0.97f, 1.f});

    SceneObject* garment = MakeShape("Garment", MeshFactory::Quad(4, 5), "Paint", {1, 1, 1, 1});
    Material& paint = garment->GetComponent<MeshRenderer>()->material();
    paint.SetColor("PaintColor", {0.98f, 0.62f, 0.72f, 1.f});
    paint.SetFloat("Upper", 0.6f);
    paint.SetInt("IsMask", 0);
    paint.SetInt("CutOut", 0);
    SceneObject* roller = MakeShape("Roller", MeshFactory::Box({3.2f, 0.6f, 0.6f}), "Unlit/Color",
                                    {0.45f, 0.7f, 0.95f, 1.f});
    roller->transform().setPosition({0, -3, -0.5f});
    roller->AddComponent<SampleRoller>();
    Debug::Log("sample: scene built");
}

}  // namespace easel
