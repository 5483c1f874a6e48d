/*
 * Builds a demo scene in two passes: world objects seen by two cameras, then a canvas laid over
 * them. The world pass must run first, because the UI pass finds the example camera by name and
 * shows the texture it renders into. Small helpers make the masks, materials, quads and labels.
 * Three components, started on their own objects, loop for as long as their routines live and keep
 * a paint layer, a tape strip and the confetti moving. Positions and colours that the window test
 * samples come from, or must agree with, SampleLayout.
 */
#include "app/SampleScene.h"

#include <cmath>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/effects/Animator.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/ProceduralClips.h"
#include "engine/effects/TextMesh.h"
#include "engine/render/Camera.h"
#include "engine/render/DeformableStrip.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Awaitables.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace pellimor::app {

using easel::Animator;
using easel::Button;
using easel::Camera;
using easel::CameraClearFlags;
using easel::Canvas;
using easel::CanvasScaler;
using easel::Color;
using easel::Component;
using easel::CreateObject;
using easel::CreateUIObject;
using easel::Debug;
using easel::DeformableStrip;
using easel::Ease;
using easel::Image;
using easel::Material;
using easel::MeshFactory;
using easel::MeshFilter;
using easel::MeshRenderer;
using easel::ParticleSystem;
using easel::ProceduralClips;
using easel::Random;
using easel::RawImage;
using easel::RectTransform;
using easel::RenderTexture;
using easel::Routine;
using easel::Scene;
using easel::SceneObject;
using easel::Text;
using easel::TextMesh;
using easel::Texture;
using easel::Time;
using easel::Transform;
using easel::Tween;
using easel::WaitSeconds;

namespace {

constexpr int kExampleLayer = 8;  // what the example camera sees, and the main camera does not

// Mask shapes: opaque white where paint reaches the item, transparent where the tape covers.
std::shared_ptr<Texture> StripesMask() {
    constexpr int kSize = 128;
    auto t = std::make_shared<Texture>("Stripes", kSize, kSize);
    // `y * 8 / kSize` is integer division, so it gives the band number: rows 0–15 are band 0
    // (white), rows 16–31 band 1 (clear), and so on for eight bands. On the 4.8-unit layer a band
    // is 0.6 units high; the lowest spans y -1.9 to -1.3, and kPaintProbe at -1.6 sits in its
    // middle.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            t->SetPixel(x, y, (y * 8 / kSize) % 2 == 0 ? Color::white() : Color::clear());
    return t;
}

// All tape, no shape: for a strip that is only tape.
std::shared_ptr<Texture> EmptyMask() {
    // Each texel is the same, so a tiny texture serves a strip of any size.
    auto t = std::make_shared<Texture>("Empty", 4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) t->SetPixel(x, y, Color::clear());
    return t;
}

std::shared_ptr<Texture> CircleMask() {
    constexpr int kSize = 128;
    auto t = std::make_shared<Texture>("Circle", kSize, kSize);
    // The radius is 57.6 texels around a centre at 64, which leaves a clear margin of 6.4 texels
    // on each side.
    const float c = kSize * 0.5f, r = kSize * 0.45f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // The half texel measures from texel centres, so columns 63 and 64 lie at -0.5 and
            // +0.5 and the circle stays symmetric.
            const float dx = static_cast<float>(x) + 0.5f - c, dy = static_cast<float>(y) + 0.5f - c;
            t->SetPixel(x, y, dx * dx + dy * dy <= r * r ? Color::white() : Color::clear());
        }
    return t;
}

// Returns the object so that a caller can chain a behaviour onto it, as the rolling layer does;
// mesh and renderer are already in place by then. Layer 0, the default, is seen by the main camera
// but not by the example camera.
SceneObject* MakeQuad(const char* name, glm::vec3 position, glm::vec2 size,
                      std::shared_ptr<Material> material, int layer = 0) {
    SceneObject* o = CreateObject(name);
    o->setLayer(layer);
    o->transform().setPosition(position);
    o->AddComponent<MeshFilter>()->setMesh(MeshFactory::Quad(size.x, size.y));
    o->AddComponent<MeshRenderer>()->setSharedMaterial(std::move(material));
    return o;
}

// `isMask` sets three things together: the IsMask switch, the secondary normal and a metallic
// value of 0.3 instead of 0. `upper` runs from 0 to 1 in this scene, and SampleRolling later
// rewrites it under the same property name.
std::shared_ptr<Material> PaintMaterial(Color color, std::shared_ptr<Texture> mask, float upper, bool cutOut,
                                        bool isMask) {
    auto m = std::make_shared<Material>("Paint");
    m->SetColor("PaintColor", color);
    m->SetTexture("MaskTexture", std::move(mask));
    m->SetFloat("Upper", upper);
    m->SetInt("CutOut", cutOut ? 1 : 0);
    m->SetInt("IsMask", isMask ? 1 : 0);
    m->SetVector("NormalPower", {1, 1, 1, 0});
    m->SetInt("UseSecondaryNormal", isMask ? 1 : 0);
    m->SetFloat("Metallic", isMask ? 0.3f : 0.f);
    m->SetFloat("Smoothness", 0.5f);
    return m;
}

// Rolls the blue layer on, again and again, as a stroke would.
class SampleRolling : public Component {
public:
    void Start() override { StartRoutine(CoRoll()); }

private:
    Routine CoRoll() {
        // Needs a MeshRenderer on the same object. The reference is kept across each wait below,
        // so the renderer's material must not be replaced while the routine runs.
        Material& m = GetComponent<MeshRenderer>()->material();
        for (int stroke = 1;; ++stroke) {
            // Puts the layer back to its start at once; otherwise it would keep the full value of
            // the last stroke until the tween first writes.
            m.SetFloat("Upper", 0.f);
            float upper = 0.f;
            // Both callbacks hold a reference to `upper`, which lives in the coroutine frame for
            // one pass of the loop. `co_await roll` keeps that pass open until the tween ends;
            // without it the tween could write to a variable that is gone. One pass lasts about
            // 2.4 s: 1.6 s of rolling and 0.8 s of rest.
            Tween roll = easel::tween::To([&upper] { return upper; },
                                          [&m, &upper](float v) {
                                              upper = v;
                                              m.SetFloat("Upper", v);
                                          },
                                          1.f, 1.6f);
            roll.SetEase(Ease::InOutSine);
            co_await roll;
            // The loop has no end, so only the first three strokes are logged.
            if (stroke <= 3)
                Debug::Log(fmt::format("sample: stroke {} done at {:.2f} s", stroke, Time::time()));
            co_await WaitSeconds{0.8f};
        }
    }
};

// Bursts confetti now and then.
class SampleConfetti : public Component {
public:
    void Start() override { StartRoutine(CoBurst()); }

private:
    Routine CoBurst() {
        ParticleSystem* ps = GetComponent<ParticleSystem>();
        for (;;) {
            // The first burst comes as soon as the routine starts. Particles live up to 1.4 s and
            // the next burst may follow after 1.2 s, so two bursts, 48 particles, can be alive
            // together.
            ps->Emit(24);
            co_await WaitSeconds{Random::Range(1.2f, 2.0f)};
        }
    }
};

// The peel: turns the tape strip over, rests, and lays it back.
class SamplePeel : public Component {
public:
    void Start() override { StartRoutine(CoPeel()); }

private:
    Routine CoPeel() {
        Animator* animator = GetComponent<Animator>();
        for (;;) {
            // The state names must match those BuildWorld adds to the Animator. The waits are
            // plain time, not the end of a clip: a turn-over longer than 1.6 s would be cut short
            // by the switch to "Empty".
            animator->Play("TurnOver");
            co_await WaitSeconds{1.6f};
            animator->Play("Empty");
            co_await WaitSeconds{0.8f};
        }
    }
};

// Stacking goes by z, with smaller values nearer the camera at -10: background 8, frame 4.5,
// garment 4, stripes 3.9, circle and swatch 3.8, tape 3.5, peel 3.4, confetti and counter 2. Keep
// these gaps when adding a layer, and keep the probe positions in SampleLayout in step.
void BuildWorld() {
    SceneObject* cameraObject = CreateObject("Main Camera");
    cameraObject->setTag("MainCamera");
    cameraObject->transform().setPosition({0, 0, -10});
    Camera* camera = cameraObject->AddComponent<Camera>();
    camera->setOrthographic(true);
    // Half the visible height, so the view is 10 units tall. In a 540 × 960 window it is 5.625
    // units wide, x from about -2.81 to 2.81, which just takes in kBackgroundProbe at -2.7.
    camera->setOrthographicSize(5.f);
    camera->setClearFlags(CameraClearFlags::SolidColor);
    camera->setBackgroundColor(SampleLayout::kBackgroundNormal);
    // The mask has one bit per layer; this clears bit 8 and leaves the others set.
    camera->setCullingMask(~(1 << kExampleLayer));

    auto background = std::make_shared<Material>("Background");
    background->SetColor("_Color", SampleLayout::kBackgroundNormal);
    background->SetColor("_BossColor", SampleLayout::kBackgroundBoss);
    // At 0.35 the blend is about (0.951, 0.872, 0.882). The window test computes the same mix from
    // the same constants, so change them in SampleLayout, not here.
    background->SetFloat("LerpT", SampleLayout::kBackgroundBlend);
    MakeQuad("Background", {0, 0, 8}, {12, 12}, background);

    // The frame behind the garment, its grid scrolling.
    auto frame = std::make_shared<Material>("Frame");
    frame->SetColor("_Color", {1.f, 0.78f, 0.86f, 1.f});
    frame->SetFloat("Alpha", 0.f);
    frame->SetVector("UVSpeed", {0.f, 0.15f, 0.f, 0.f});
    MakeQuad("Frame", {0, 0.5f, 4.5f}, {4.7f, 5.5f}, frame);

    auto garment = std::make_shared<Material>("Unlit/Color");
    garment->setColor({1, 1, 1, 1});
    MakeQuad("Garment", {0, 0.5f, 4.f}, {4.2f, 5.0f}, garment);

    // One texture serves several materials: stripes for the layer, the swatch and the example,
    // circle for the rolling layer and the tape. Changing its pixels would change them all.
    const auto stripes = StripesMask();
    const auto circle = CircleMask();
    MakeQuad("Layer Stripes", {0, 0.5f, 3.9f}, {4.0f, 4.8f},
             PaintMaterial(SampleLayout::kPaintColor, stripes, 1.f, true, false));
    MakeQuad("Layer Circle", {0, 1.3f, 3.8f}, {2.0f, 2.0f},
             PaintMaterial({0.45f, 0.72f, 0.96f, 1.f}, circle, 0.f, true, false))
        ->AddComponent<SampleRolling>();
    MakeQuad("Layer Swatch", {-1.3f, -2.6f, 3.8f}, {1.2f, 1.2f},
             PaintMaterial({0.99f, 0.86f, 0.40f, 1.f}, stripes, 0.5f, false, false));
    // The mask's circle has a radius of 0.54 units here. kTapeProbe lies (0.55, 0.5) from the
    // centre, about 0.74 away, so it hits tape outside the hole.
    MakeQuad("Tape", {1.3f, -2.6f, 3.5f}, {1.2f, 1.2f},
             PaintMaterial(SampleLayout::kPaintColor, circle, 0.4f, true, true));

    // A strip of tape that peels off and lies down again.
    auto strip = std::make_shared<DeformableStrip>(2.4f, 0.5f, 8, 16);
    SceneObject* peel = CreateObject("Peel");
    peel->transform().setPosition({0, -4.1f, 3.4f});
    // The filter shows the mesh of the very strip that both clips below are made for; with a
    // separate strip the clips would bend a mesh that is not on screen.
    peel->AddComponent<MeshFilter>()->setMesh(strip->mesh());
    peel->AddComponent<MeshRenderer>()->setSharedMaterial(
        PaintMaterial({0.60f, 0.85f, 0.70f, 1.f}, EmptyMask(), 0.3f, false, true));
    Animator* animator = peel->AddComponent<Animator>();
    animator->AddState("TurnOver", ProceduralClips::TurnOver(strip), false);
    animator->AddState("Empty", ProceduralClips::Empty(strip), false);
    // Added last, so the Animator and both its states exist whenever SamplePeel starts.
    peel->AddComponent<SamplePeel>();

    SceneObject* confetti = CreateObject("Confetti");
    confetti->transform().setPosition({0, 2.6f, 2.f});
    ParticleSystem* ps = confetti->AddComponent<ParticleSystem>();
    // With looping and play-on-awake off and a rate of zero, particles come only from the Emit
    // calls of SampleConfetti.
    ps->main.looping = false;
    ps->main.playOnAwake = false;
    ps->main.startLifetime = {0.9f, 1.4f};
    ps->main.startSpeed = {2.f, 3.5f};
    ps->main.startSize = {0.10f, 0.18f};
    ps->main.startColor = {1.f, 0.55f, 0.75f, 1.f};
    ps->main.randomStartColor = true;
    ps->main.startColorMax = {0.45f, 0.75f, 1.f, 1.f};
    ps->main.gravityModifier = 0.6f;
    ps->emission.rateOverTime = 0.f;
    auto particleMaterial = std::make_shared<Material>("Particles/Unlit");
    ps->setSharedMaterial(particleMaterial);
    confetti->AddComponent<SampleConfetti>();

    SceneObject* counter = CreateObject("Counter");
    counter->transform().setPosition({0, -2.6f, 2.f});
    TextMesh* text = counter->AddComponent<TextMesh>();
    text->setText("×3");
    text->setCharacterSize(0.5f);
    text->setColor({0.35f, 0.30f, 0.55f, 1.f});

    // The example picture: its own camera renders an example object into a texture.
    SceneObject* example =
        MakeQuad("Example", {20, 0.9f, 3.9f}, {4.0f, 4.8f},
                 PaintMaterial(SampleLayout::kPaintColor, stripes, 1.f, true, false), kExampleLayer);
    (void)example;
    SceneObject* exampleCamera = CreateObject("Example Camera");
    exampleCamera->transform().setPosition({20, 0.9f, -10});
    Camera* ec = exampleCamera->AddComponent<Camera>();
    ec->setOrthographic(true);
    // Shows 5.2 × 5.2 units on the square texture, leaving 0.2 above and below the 4.0 × 4.8
    // example and 0.6 at either side.
    ec->setOrthographicSize(2.6f);
    ec->setDepth(-1);
    ec->setCullingMask(1 << kExampleLayer);
    ec->setClearFlags(CameraClearFlags::SolidColor);
    ec->setBackgroundColor({1, 1, 1, 1});
    ec->setTargetTexture(std::make_shared<RenderTexture>(256, 256, "Example"));
}

// `anchor` is a fraction of the parent and `position` an offset from that point, with y upwards:
// anchor (0.5, 1) and position (0, -185) means 185 below the middle of the top edge.
SceneObject* MakeUi(const char* name, Transform* parent, glm::vec2 anchor, glm::vec2 position,
                    glm::vec2 size) {
    SceneObject* o = CreateUIObject(name, parent);
    RectTransform* rt = o->rectTransform();
    rt->SetAnchorsAndSize(anchor, size);
    rt->setAnchoredPosition(position);
    return o;
}

Text* MakeLabel(const char* name, Transform* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                std::string text, const char* font, int fontSize, Color color) {
    Text* t = MakeUi(name, parent, anchor, position, size)->AddComponent<Text>();
    t->setText(std::move(text));
    t->setFont(font);
    t->setFontSize(fontSize);
    t->setColor(color);
    return t;
}

void BuildUi() {
    SceneObject* canvasObject = CreateUIObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<CanvasScaler>();
    Transform* canvas = &canvasObject->transform();
    // The channels sum to 0.87, well under the 1.5 below which the window test counts a pixel as
    // ink; the blended background sums to about 2.7.
    const Color ink{0.25f, 0.22f, 0.40f, 1.f};

    MakeLabel("Label ja", canvas, {0.5f, 1.f}, {0, -185}, {960, 70}, "ぬって、はがして、できあがり！",
              "Fonts/NotoSansCJKjp-Regular", 46, ink);
    MakeLabel("Label en", canvas, {0.5f, 1.f}, {0, -255}, {960, 64}, "Tape, roll, peel!",
              "Fonts/NotoSansCJKjp-Regular", 42, ink);
    // Japanese and Chinese share many code points but draw some differently, so this line takes
    // the SC font.
    MakeLabel("Label cn", canvas, {0.5f, 1.f}, {0, -320}, {960, 64}, "贴上胶带，滚上颜色！",
              "Fonts/NotoSansCJKsc-Regular", 42, ink);

    // The progress gauge, half full.
    MakeUi("Gauge Back", canvas, {0.5f, 1.f}, {-60, -100}, {640, 44})
        ->AddComponent<Image>()
        ->setColor({0.86f, 0.84f, 0.92f, 1.f});
    // Same place and size as the back, so half full covers 320 of its 640 units; move or resize
    // the two together.
    Image* fill = MakeUi("Gauge Fill", canvas, {0.5f, 1.f}, {-60, -100}, {640, 44})->AddComponent<Image>();
    fill->setColor({0.55f, 0.80f, 0.55f, 1.f});
    fill->setType(Image::Type::Filled);
    fill->setFillMethod(Image::FillMethod::Horizontal);
    fill->setFillAmount(0.5f);

    // The example picture, top right.
    RawImage* exampleView =
        MakeUi("Example View", canvas, {1.f, 1.f}, {-95, -100}, {150, 150})->AddComponent<RawImage>();
    // Relies on the object BuildWorld made under this exact name. The view takes the camera's own
    // target texture, not a copy made here.
    if (Camera* ec = Scene::current().Find("Example Camera")->GetComponent<Camera>())
        exampleView->setTexture(ec->targetTexture());

    // Buttons.
    struct ButtonSpec {
        const char* name;
        const char* label;
        float x;
    };
    for (const ButtonSpec& b : {ButtonSpec{"Undo", "もどす", -220.f}, ButtonSpec{"Hint", "ヒント", 220.f}}) {
        SceneObject* o = MakeUi(b.name, canvas, {0.5f, 0.f}, {b.x, 75}, {300, 90});
        Image* face = o->AddComponent<Image>();
        face->setColor({0.98f, 0.98f, 1.f, 1.f});
        Button* button = o->AddComponent<Button>();
        // The listener keeps its own string, since `b` and the list it refers to are gone by the
        // time a button is tapped.
        button->onClick.AddListener(
            [name = std::string(b.name)] { Debug::Log(fmt::format("sample: {} tapped", name)); });
        MakeLabel("Label", &o->transform(), {0.5f, 0.5f}, {0, 0}, {280, 80}, b.label,
                  "Fonts/NotoSansCJKjp-Regular", 40, ink);
    }
}

}  // namespace

// Needs a current scene. Nothing here removes earlier objects, so a second call in the same scene
// would add a second set.
void BuildSampleScene() {
    BuildWorld();
    BuildUi();
    Debug::Log("sample: scene built");
}

}  // namespace pellimor::app
