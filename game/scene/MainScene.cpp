#include "game/scene/MainScene.h"

#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "game/core/HiddenCommand.h"
#include "game/core/Manager.h"
#include "game/framework/MainButton.h"
#include "game/puzzle/BackGroundManager.h"
#include "game/puzzle/EdgeFinishEffect.h"
#include "game/puzzle/ExampleFactory.h"
#include "game/puzzle/Frame.h"
#include "game/puzzle/HandManager.h"
#include "game/puzzle/Level.h"
#include "game/puzzle/LevelBuilder.h"
#include "game/puzzle/LevelRecords.h"
#include "game/puzzle/MaskRollerManager.h"
#include "game/scene/BossOverlayTemplate.h"
#include "game/scene/CameraFit.h"
#include "game/scene/CompleteLabelTemplate.h"
#include "game/scene/DebugMenuTemplate.h"
#include "game/scene/EdgeEffectTemplate.h"
#include "game/scene/FlyTextTemplate.h"
#include "game/scene/FpsViewTemplate.h"
#include "game/scene/HandTemplate.h"
#include "game/scene/HudTemplate.h"
#include "game/scene/LoadScreenTemplate.h"
#include "game/scene/PuzzleTemplates.h"
#include "game/scene/ReviewOverlayTemplate.h"
#include "game/scene/SceneLayout.h"
#include "game/scene/SceneParts.h"
#include "game/scene/SkinMenuTemplate.h"
#include "game/scene/SkinTemplates.h"
#include "game/scene/SurpriseOverlayTemplate.h"
#include "game/ui/FlyTextManager.h"
#include "game/ui/UIViewManager.h"

namespace Corvane {
namespace {

using easel::Color;
using easel::SceneObject;
using L = SceneLayout;

// The soft pastel backdrop, and the deeper look of a boss level ("LerpT" 1).
constexpr Color kBackgroundNormal{0.97f, 0.90f, 0.93f, 1.f};
constexpr Color kBackgroundBoss{0.42f, 0.36f, 0.62f, 1.f};
constexpr Color kFrameColor{1.f, 1.f, 1.f, 0.85f};
// Sharp in its corner and when the HUD enlarges it (to about 460 pixels of a 1080-wide screen).
constexpr int kExampleTextureSize = 512;
// Above the HUD (10) and the overlays (15 to 40), below the ads and the load screen.
constexpr int kDebugMenuSortingOrder = 50;

std::shared_ptr<easel::RenderTexture>& ExampleTextureSlot() {
    static std::shared_ptr<easel::RenderTexture> texture;
    return texture;
}

using SceneParts::AddMesh;
using SceneParts::ColorMaterial;
using SceneParts::Node;

easel::Camera* BuildCamera() {
    SceneObject* o = Node("Main Camera", nullptr, L::kCameraPosition, L::kFlatEuler);
    o->setTag("MainCamera");
    auto* camera = o->AddComponent<easel::Camera>();
    camera->setOrthographic(true);
    camera->setNearClipPlane(L::kNearPlane);
    camera->setFarClipPlane(L::kFarPlane);
    camera->setClearFlags(easel::CameraClearFlags::SolidColor);
    camera->setBackgroundColor(kBackgroundNormal);
    camera->setCullingMask(~(1 << L::kExampleLayer));
    o->AddComponent<CameraFit>();
    return camera;
}

// The developers' menu sits on a canvas of its own above the HUD and the overlays (below the ads and the
// load screen); the hidden command that opens it watches every press on the main camera's screen.
void BuildDebugAccess(Manager* manager, easel::Camera* mainCamera) {
    SceneObject* debugCanvas = easel::CreateUIObject("DebugCanvas");
    debugCanvas->AddComponent<easel::Canvas>()->setSortingOrder(kDebugMenuSortingOrder);
    debugCanvas->AddComponent<easel::CanvasScaler>()->setReferenceResolution({1080.f, 1920.f});
    manager->_canvas = &debugCanvas->transform();
    auto* command = easel::CreateObject("HiddenCommand")->AddComponent<Varnek::HiddenCommand>();
    command->myCamera = mainCamera;
    command->password = std::string(Varnek::HiddenCommand::kDefaultPassword);
    manager->_hiddenCommand = command;
}

// Untextured, so the renderer turns it into the screen's clear; "LerpT" blends in the boss look.
BackGroundManager* BuildBackground() {
    SceneObject* o = Node("BackGround", nullptr, {0.f, L::kBackgroundY, 0.f}, L::kFlatEuler);
    auto m = std::make_shared<easel::Material>("Background");
    m->SetColor("_Color", kBackgroundNormal);
    m->SetColor("_BossColor", kBackgroundBoss);
    m->SetFloat("LerpT", 0.f);
    auto* renderer = AddMesh(o, easel::MeshFactory::Quad(12.f, 16.f), m);
    auto* manager = o->AddComponent<BackGroundManager>();
    manager->_backGroundRenderer = renderer;
    return manager;
}

Frame* BuildFrame() {
    SceneObject* o = Node("Frame", nullptr, L::kFrameCenter, L::kFlatEuler);
    auto m = std::make_shared<easel::Material>("Frame");
    m->setColor(kFrameColor);
    m->SetFloat("Alpha", Frame::kHiddenAlpha);
    m->SetFloat("UVSpeed", 0.f);
    m->SetFloat("_GridCount", 9.f);
    m->SetFloat("_LineWidth", 0.045f);
    m->SetFloat("_Fill", 0.32f);
    auto* frame = o->AddComponent<Frame>();
    frame->_frameRenderer = AddMesh(o, easel::MeshFactory::Quad(L::kFrameSize.x, L::kFrameSize.y), m);
    return frame;
}

// The example picture: a background and four paint layers stacked 0.001 apart, seen by their own camera,
// which renders first (into the texture the HUD shows). The factory hides them after that one rendering.
ExampleFactory* BuildExample() {
    SceneObject* factoryObject = Node("ExampleFactory", nullptr, L::kExampleCenter);
    factoryObject->setLayer(L::kExampleLayer);
    SceneObject* root = Node("ExampleRoot", &factoryObject->transform(), glm::vec3(0.f));
    root->setLayer(L::kExampleLayer);
    const float side = L::kTapeSize * L::kOnItemScale;

    auto* factory = factoryObject->AddComponent<ExampleFactory>();
    SceneObject* background = Node("Background", &root->transform(), glm::vec3(0.f), L::kFlatEuler);
    background->setLayer(L::kExampleLayer);
    factory->_backgroundRenderer = AddMesh(background, easel::MeshFactory::Quad(side + 0.2f, side + 0.2f),
                                           ColorMaterial(Color::white()));
    for (int i = 0; i < 4; ++i) {
        SceneObject* layer = Node(fmt::format("Layer{}", i + 1).c_str(), &root->transform(),
                                  {0.f, 0.01f + 0.001f * static_cast<float>(i), 0.f}, L::kFlatEuler);
        layer->setLayer(L::kExampleLayer);
        factory->_exampleRenderers.push_back(
            AddMesh(layer, easel::MeshFactory::Quad(side, side), PuzzleTemplates::PaintMaterial(false)));
        layer->SetActive(false);
    }
    factory->_root = root;
    root->SetActive(false);

    SceneObject* cameraObject =
        Node("ExampleCamera", &factoryObject->transform(), {0.f, 5.f, 0.f}, L::kFlatEuler);
    auto* camera = cameraObject->AddComponent<easel::Camera>();
    camera->setOrthographic(true);
    camera->setOrthographicSize(side * 0.5f + 0.1f);
    camera->setNearClipPlane(L::kNearPlane);
    camera->setFarClipPlane(10.f);
    camera->setDepth(-10.f);
    camera->setCullingMask(1 << L::kExampleLayer);
    // Depth only: the background quad covers the whole texture when the example is drawn, and the frames
    // after it (the example hidden) leave the picture the HUD shows in place.
    camera->setClearFlags(easel::CameraClearFlags::Depth);
    camera->setBackgroundColor(kBackgroundNormal);
    ExampleTextureSlot() =
        std::make_shared<easel::RenderTexture>(kExampleTextureSize, kExampleTextureSize, "Example");
    camera->setTargetTexture(ExampleTextureSlot());
    return factory;
}

void BuildDragCollider() {
    SceneObject* o = Node("DragPlane", nullptr, {0.f, L::kDragColliderY, 0.f});
    o->AddComponent<easel::BoxCollider>()->setSize({12.f, 0.1f, 16.f});
}

void BuildMainButton(Quenfold::Kestrum::Manager* manager) {
    SceneObject* canvasObject = easel::CreateUIObject("Canvas");
    canvasObject->AddComponent<easel::Canvas>();
    canvasObject->AddComponent<easel::CanvasScaler>()->setReferenceResolution({1080.f, 1920.f});
    SceneObject* button = easel::CreateUIObject("MainButton", &canvasObject->transform());
    easel::RectTransform* rect = button->rectTransform();
    rect->setAnchorMin({0.f, 0.f});
    rect->setAnchorMax({1.f, 1.f});
    rect->setSizeDelta({0.f, 0.f});
    rect->setAnchoredPosition({0.f, 0.f});
    button->AddComponent<easel::Image>()->setColor(Color::clear());
    button->AddComponent<Quenfold::Kestrum::MainButton>()->_manager = manager;
}

// The HUD over the play area, showing the example camera's picture. The game manager binds its buttons; the
// reset button beside undo is this scene's own and goes to the manager's OnClickReset.
void BuildHud(Manager* manager) {
    const auto hudTemplate = easel::Templates::Find(std::string(HudTemplate::kPath));
    SceneObject* hud = hudTemplate ? easel::Instantiate(*hudTemplate) : nullptr;
    auto* view = hud ? hud->GetComponent<UI::UIViewManager>() : nullptr;
    if (!view) {
        easel::Debug::LogError("MainScene: no HUD template");
        return;
    }
    if (view->_exampleImage) view->_exampleImage->setTexture(ExampleTextureSlot());
    manager->_uiViewManager = view;
    // The praise words pop over the HUD.
    manager->_flyTextManager = FlyTextTemplate::Build(&hud->transform());
    manager->_fpsText = FpsViewTemplate::Build(&hud->transform());
    const easel::Ref<Manager> game = manager;
    if (easel::Button* reset = HudTemplate::ResetButton(*hud))
        reset->onClick.AddListener([game] {
            if (game) game->OnClickReset();
        });
}

// Confetti: soft pastel pairs, each system blending between two neighbouring hues.
struct ConfettiColors {
    Color a, b;
};
constexpr ConfettiColors kShowerColors[] = {
    {{1.f, 0.56f, 0.70f, 1.f}, {1.f, 0.68f, 0.54f, 1.f}},      // pink to coral
    {{0.44f, 0.86f, 0.72f, 1.f}, {0.50f, 0.76f, 0.98f, 1.f}},  // mint to sky
    {{1.f, 0.86f, 0.42f, 1.f}, {1.f, 0.74f, 0.50f, 1.f}},      // lemon to peach
    {{0.72f, 0.60f, 0.97f, 1.f}, {0.86f, 0.62f, 0.94f, 1.f}},  // lavender to lilac
};
constexpr ConfettiColors kPopperLeft{{1.f, 0.56f, 0.70f, 1.f}, {1.f, 0.86f, 0.42f, 1.f}};
constexpr ConfettiColors kPopperRight{{0.44f, 0.86f, 0.72f, 1.f}, {0.72f, 0.60f, 0.97f, 1.f}};
// Above the layers, the hanger and the edge effect; below the hand.
constexpr float kConfettiY = 1.5f;

// Paper pieces tumbling as they fly (turned about every axis, so each shows at its own slant), fading over
// the last third of their lives.
easel::ParticleSystem* AddConfetti(const char* name, easel::Transform* parent, glm::vec3 position, float turn,
                                   const ConfettiColors& colors) {
    auto* ps = Node(name, parent, position, {0.f, turn, 0.f})->AddComponent<easel::ParticleSystem>();
    ps->main.looping = false;
    ps->main.playOnAwake = false;
    ps->main.startSize3D = true;
    ps->main.startSizeX = {0.055f, 0.09f};
    ps->main.startSizeY = {0.028f, 0.045f};
    ps->main.startRotation3D = true;
    ps->main.startRotationX = {0.f, 70.f};
    ps->main.startRotationY = {0.f, 70.f};
    ps->main.startRotationZ = {0.f, 360.f};
    ps->main.startColor = colors.a;
    ps->main.randomStartColor = true;
    ps->main.startColorMax = colors.b;
    ps->main.simulationSpace = easel::ParticleSimulationSpace::World;
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color.SetKeys({{Color::white(), 0.f}, {Color::white(), 1.f}},
                                        {{1.f, 0.f}, {1.f, 0.66f}, {0.f, 1.f}});
    ps->setSharedMaterial(std::make_shared<easel::Material>("Particles/Unlit"));
    return ps;
}

// The celebration of a cleared level: confetti bursting up from the screen's lower corners and drifting
// down from above its top edge; the last piece is gone 2.5 s after Play, before the next level slides in.
// The root emits nothing itself; Play reaches every child.
easel::ParticleSystem* BuildConfetti() {
    SceneObject* root = Node("CompleteParticle", nullptr, {0.f, kConfettiY, 0.f});
    root->SetActive(false);  // assembled first: a system enabled with its default settings would play at once
    auto* all = root->AddComponent<easel::ParticleSystem>();
    all->main.looping = false;
    all->main.playOnAwake = false;
    all->main.duration = 0.1f;
    all->emission.enabled = false;
    easel::Transform* r = &root->transform();

    // Shower: a band above the screen (wide enough for a 3:4 screen), falling slowly down the screen (-z).
    const float showerZ = L::kHalfHeight + 0.7f;
    for (const ConfettiColors& colors : kShowerColors) {
        easel::ParticleSystem* ps = AddConfetti("Shower", r, {0.f, 0.f, showerZ}, 180.f, colors);
        ps->main.duration = 0.6f;
        ps->main.startLifetime = {1.4f, 1.9f};
        ps->main.startSpeed = {0.8f, 1.6f};
        ps->main.maxParticles = 60;
        ps->emission.rateOverTime = 22.f;
        ps->emission.bursts = {{0.f, 14, 1, 0.01f}};
        ps->shape.shapeType = easel::ParticleShapeType::Box;
        ps->shape.boxSize = {4.f, 0.f, 1.4f};
    }
    // Poppers: one quick burst from each lower corner, fanning up and in.
    const glm::vec3 corner{L::kHalfWidth - 0.05f, 0.f, -L::kHalfHeight + 0.1f};
    for (const bool left : {true, false}) {
        easel::ParticleSystem* ps =
            AddConfetti(left ? "PopperLeft" : "PopperRight", r, {left ? -corner.x : corner.x, 0.f, corner.z},
                        left ? 24.f : -24.f, left ? kPopperLeft : kPopperRight);
        ps->main.duration = 0.3f;
        ps->main.startLifetime = {1.2f, 1.8f};
        ps->main.startSpeed = {1.6f, 4.6f};
        ps->main.maxParticles = 50;
        ps->emission.rateOverTime = 0.f;
        ps->emission.bursts = {{0.f, 30, 2, 0.08f}};
        ps->shape.shapeType = easel::ParticleShapeType::Cone;
        ps->shape.angle = 22.f;
        ps->shape.radius = 0.05f;
        ps->shape.scale = {1.f, 0.2f, 1.f};  // the fan stays flat over the play plane, under the hand
    }
    root->SetActive(true);
    return all;
}

// The hint hand above the play area, the edge effect over the print square and the confetti of a cleared
// level, all at the scene root (callers pass world positions).
void BuildEffects(Manager* manager) {
    if (const auto hand = easel::Templates::Find(std::string(HandTemplate::kPath)))
        manager->_handManager = HandTemplate::Hand(easel::Instantiate(*hand));
    if (const auto edge = easel::Templates::Find(std::string(EdgeEffectTemplate::kPath)))
        manager->_edgeFinishEffect = EdgeEffectTemplate::Effect(easel::Instantiate(*edge));
    manager->_completeParticle = BuildConfetti();
}

}  // namespace

void MainScene::Register() {
    L::RegisterLayers();
    SkinTemplates::Register();
    PuzzleTemplates::Register();
    HudTemplate::Register();
    HandTemplate::Register();
    EdgeEffectTemplate::Register();
    BossOverlayTemplate::Register();
    SurpriseOverlayTemplate::Register();
    SkinMenuTemplate::Register();
    DebugMenuTemplate::Register();
    ReviewOverlayTemplate::Register();
}

std::shared_ptr<easel::RenderTexture> MainScene::ExampleTexture() {
    return ExampleTextureSlot();
}

void MainScene::Build() {
    Register();
    // Light from above the play plane, a little from the top left of the screen.
    easel::Graphics::renderer().SetLight({-0.35f, 1.f, 0.45f}, Color::white());

    easel::Camera* mainCamera = BuildCamera();
    BackGroundManager* background = BuildBackground();
    Frame* frame = BuildFrame();
    ExampleFactory* example = BuildExample();
    BuildDragCollider();

    SceneObject* levelRoot = Node("LevelRoot", nullptr, L::kSlideIn);
    easel::Transform* root = &levelRoot->transform();
    SceneObject* levelObject = Node("Level", root, glm::vec3(0.f));
    auto* level = levelObject->AddComponent<Level>();
    auto* builder = levelObject->AddComponent<LevelBuilder>();
    builder->_frame = frame;
    builder->_exampleFactory = example;
    builder->_shirtRoot = &Node("ShirtRoot", root, L::kItemRoot, L::kFlatEuler)->transform();
    SceneObject* hanger = easel::Instantiate(*easel::Templates::Find("Prefabs/Hanger"), root);
    hanger->transform().setLocalPosition(L::kHanger);
    builder->_hungerRoot = hanger;
    level->_maskUpperLowerPos = {
        &Node("StrokeStart", root, {0.f, L::kStrokeY, L::kStrokeStartZ})->transform(),
        &Node("StrokeEnd", root, {0.f, L::kStrokeY, L::kStrokeEndZ})->transform()};
    for (int num = 1; num <= PuzzleTemplates::kSetCount; ++num) {
        const auto set = easel::Templates::Find(PuzzleTemplates::SetPath(num));
        SceneObject* o = set ? easel::Instantiate(*set, root) : nullptr;
        level->_maskRollerManager.push_back(o ? o->GetComponent<MaskRollerManager>() : nullptr);
    }

    SceneObject* managerObject = Node("Manager", nullptr, glm::vec3(0.f));
    auto* manager = managerObject->AddComponent<Manager>();
    manager->_levelRoot = root;
    manager->_levelSlideInPositon = L::kSlideIn;
    manager->_levelSlideOutPosition = L::kSlideOut;
    manager->_builder = builder;
    manager->_levelInfoData = LevelRecords::LoadAndRegister();
    BuildMainButton(manager);
    BuildHud(manager);
    BuildEffects(manager);
    BuildDebugAccess(manager, mainCamera);
    manager->_backGroundManager = background;
    manager->_completeLabel = CompleteLabelTemplate::Build();
    manager->_loadScreen = LoadScreenTemplate::Build();
    manager->_paintAhead = [] { return BossOverlayTemplate::PaintNextPicture(); };
}

}  // namespace Corvane
