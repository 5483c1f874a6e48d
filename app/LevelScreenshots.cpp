// level_screenshots: pictures of the game's levels, drawn headless (EGL) at 1080 × 1920.
//   level_screenshots [FOLDER]          writes into FOLDER (default "docs"):
//       level-at-rest.png        a three-layer level built and slid in, waiting for the first mask
//       level-examples.png       every level's example picture with its number
//       garments-3-layers.png    every garment wearing the same three-layer design, on its hanger
//   level_screenshots --level N FILE    pictures level N (its record "Levels/N") at rest into FILE
//   level_screenshots ... --lang CODE   the HUD's texts in that language (default "en")
//   level_screenshots FOLDER --extras   also level-painting.png: a stroke half rolled, counters showing, and
//                                       level-example-zoom.png: the HUD's example enlarged (for review; docs/
//                                       keeps the three above)
// `make level-screenshots` redraws the pictures in docs/.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/HeadlessShots.h"
#include "engine/app/App.h"
#include "engine/core/Debug.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameStartup.h"
#include "game/core/CoreServices.h"
#include "game/core/Manager.h"
#include "game/puzzle/ExampleFactory.h"
#include "game/puzzle/Level.h"
#include "game/puzzle/LevelBuilder.h"
#include "game/puzzle/LevelRecords.h"
#include "game/puzzle/Mask.h"
#include "game/puzzle/MaskRollerManager.h"
#include "game/puzzle/PaintRoller.h"
#include "game/puzzle/StackMask.h"
#include "game/rewards/Skin.h"
#include "game/scene/MainScene.h"
#include "game/scene/SceneLayout.h"
#include "game/scene/SkinTemplates.h"
#include "game/scene/UiParts.h"
#include "game/ui/UIViewManager.h"

namespace {

using Corvane::SceneLayout;
using easel::Color;
using pellimor::app::RunFor;
using pellimor::app::SaveShot;

std::shared_ptr<Corvane::LevelInfo> Record(const Corvane::LevelInfoData& data, const std::string& name) {
    for (const auto& info : data.levelInfos)
        if (info->Name == name) return info;
    return nullptr;
}

// Rebuilds the scene's level for `info` as the game manager does, then lets it settle.
bool ShowLevel(easel::App& app, const std::shared_ptr<Corvane::LevelInfo>& info) {
    auto* managerObject = easel::Scene::current().Find("Manager");
    auto* manager = managerObject ? managerObject->GetComponent<Corvane::Manager>() : nullptr;
    if (!manager || !manager->_builder || !info) return false;
    Corvane::LevelBuilder* builder = manager->_builder.get();
    auto* level = builder->gameObject().GetComponent<Corvane::Level>();
    if (!level) return false;
    manager->HideHintHand();  // the first level's tutorial hand, shown as the game started
    builder->SetLevel(info);
    level->Init(manager, Corvane::CoreServices::instance());
    // The HUD as a level past the tutorial shows it once the hint is offered.
    if (auto* hud = easel::Scene::current().FindObjectOfType<Corvane::UI::UIViewManager>()) {
        int index = 0;
        std::from_chars(info->Name.data(), info->Name.data() + info->Name.size(), index);
        hud->Prepare(std::max(index - 1, 0));
        hud->Init(static_cast<std::int32_t>(info->maskTextures.size()));
        hud->SetUndoButton(index > 1);
        hud->SetMenuButton(false);
        hud->SetHintButton(index > 1);
    }
    RunFor(app, 1.0);
    return true;
}

// Every level's example picture, captured from the example camera's texture one level at a time, laid out
// with its number on a full-screen card above the scene.
bool SaveExampleSheet(easel::App& app, const Corvane::LevelInfoData& data,
                      const std::filesystem::path& file) {
    auto* factoryObject = easel::Scene::current().Find("ExampleFactory");
    auto* factory = factoryObject ? factoryObject->GetComponent<Corvane::ExampleFactory>() : nullptr;
    if (!factory) return false;
    std::vector<std::shared_ptr<easel::Texture>> pictures;
    for (const auto& info : data.levelInfos) {
        factory->Init(info->maskTextures, info->rollerColors, info->TshirtColor);
        app.Frame();
        pictures.push_back(easel::Graphics::renderer().ReadPixels(Corvane::MainScene::ExampleTexture()));
    }
    easel::SceneObject* canvasObject = easel::CreateUIObject("Sheet");
    canvasObject->AddComponent<easel::Canvas>()->setSortingOrder(100);
    canvasObject->AddComponent<easel::CanvasScaler>()->setReferenceResolution({1080.f, 1920.f});
    easel::Transform* canvas = &canvasObject->transform();
    Corvane::UiParts::Node("Card", canvas, {0.5f, 0.5f}, {0.f, 0.f}, {1080.f, 1920.f})
        ->AddComponent<easel::Image>()
        ->setColor({0.98f, 0.95f, 0.97f, 1.f});
    constexpr int kColumns = 6;
    const float cell = 1080.f / kColumns, rowHeight = 168.f, picture = 128.f;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const float x = (static_cast<float>(i % kColumns) + 0.5f) * cell - 540.f;
        const float y = 960.f - 40.f - (static_cast<float>(i / kColumns) + 0.5f) * rowHeight;
        if (pictures[i]) {
            auto* image =
                Corvane::UiParts::Node("Example", canvas, {0.5f, 0.5f}, {x, y + 14.f}, {picture, picture})
                    ->AddComponent<easel::RawImage>();
            image->setTexture(pictures[i]);
        }
        auto* label = Corvane::UiParts::Node("Number", canvas, {0.5f, 0.5f}, {x, y - picture * 0.5f - 8.f},
                                             {cell, 34.f})
                          ->AddComponent<easel::Text>();
        label->setText(data.levelInfos[i]->Name);
        label->setFont("Fonts/NotoSansCJKjp-Regular");
        label->setFontSize(28);
        label->setAlignment(easel::TextAnchor::MiddleCenter);
        label->setColor({0.25f, 0.23f, 0.36f, 1.f});
    }
    const bool ok = SaveShot(app, file);
    easel::Scene::current().Destroy(canvasObject);
    app.Frame();
    return ok;
}

// Every garment in a grid, far from the play area, each wearing the layers of `info` as the level leaves
// them on the item; a camera of its own draws them to the screen.
bool SaveGarments(easel::App& app, const Corvane::LevelInfo& info, const std::filesystem::path& file) {
    const glm::vec3 origin{100.f, 0.f, 0.f};
    easel::SceneObject* root = easel::CreateObject("GarmentSheet");
    const auto plane = easel::Templates::Find("Prefabs/PaintArea");
    const Corvane::Skin skin;
    constexpr int kColumns = 2;
    const float cellWidth = 3.1f, cellHeight = 2.95f;
    const int count = static_cast<int>(skin.GetIds().size());
    const int rows = (count + kColumns - 1) / kColumns;
    for (int id = 0; id < count; ++id) {
        const glm::vec3 center =
            origin + glm::vec3((static_cast<float>(id % kColumns) - 0.5f) * cellWidth, 0.f,
                               (static_cast<float>(rows) * 0.5f - 0.5f - static_cast<float>(id / kColumns)) *
                                       cellHeight -
                                   0.1f);
        easel::SceneObject* holder = easel::CreateObject("Item", &root->transform());
        holder->transform().setPosition(center);
        holder->transform().setEulerAngles(SceneLayout::kFlatEuler);
        easel::SceneObject* item = easel::Instantiate(*skin.GetSkinObject(id), &holder->transform());
        // The hanger as the cleared level shows it.
        easel::SceneObject* hanger =
            easel::Instantiate(*easel::Templates::Find("Prefabs/Hanger"), &root->transform());
        hanger->transform().setPosition(center + SceneLayout::kHanger);
        item->GetComponent<easel::MeshRenderer>()->material().setColor(info.TshirtColor);
        for (std::size_t k = 0; k < info.maskTextures.size() && plane; ++k) {
            easel::SceneObject* mask = easel::CreateObject("Layer", &root->transform());
            mask->transform().setPosition(center + SceneLayout::kMaskOnItem +
                                          glm::vec3(0.f, 0.001f * static_cast<float>(k + 1), 0.f));
            mask->transform().setLocalScale({SceneLayout::kOnItemScale, 1.f, SceneLayout::kOnItemScale});
            easel::SceneObject* area = easel::Instantiate(*plane, &mask->transform());
            area->transform().setLocalScale(glm::vec3(SceneLayout::kPaintAreaScale));
            easel::Material& m = area->GetComponent<easel::MeshRenderer>()->material();
            m.SetColor(Corvane::Mask::kPaintColor, info.rollerColors[k]);
            m.SetTexture(Corvane::Mask::kMaskTexture, info.maskTextures[k]);
        }
    }
    easel::Camera* main = easel::Camera::main();
    if (main) main->setEnabled(false);
    // The HUD is a screen overlay, drawn whichever camera renders: it stays out of the sheet.
    auto* hud = easel::Scene::current().FindObjectOfType<Corvane::UI::UIViewManager>();
    easel::SceneObject* hudObject = hud ? &hud->gameObject() : nullptr;
    if (hudObject) hudObject->SetActive(false);
    easel::SceneObject* cameraObject = easel::CreateObject("GarmentCamera", &root->transform());
    cameraObject->transform().setPosition(origin + SceneLayout::kCameraPosition);
    cameraObject->transform().setEulerAngles(SceneLayout::kFlatEuler);
    auto* camera = cameraObject->AddComponent<easel::Camera>();
    camera->setOrthographic(true);
    camera->setOrthographicSize(static_cast<float>(rows) * cellHeight * 0.5f + 0.1f);
    camera->setFarClipPlane(SceneLayout::kFarPlane);
    camera->setClearFlags(easel::CameraClearFlags::SolidColor);
    camera->setBackgroundColor({0.97f, 0.90f, 0.93f, 1.f});
    camera->setCullingMask(~(1 << SceneLayout::kExampleLayer));
    const bool ok = SaveShot(app, file);
    easel::Scene::current().Destroy(root);
    if (main) main->setEnabled(true);
    if (hudObject) hudObject->SetActive(true);
    app.Frame();
    return ok;
}

// Half a stroke: the first mask on the item, its roller picked and pushed half way, the counters at 3.
bool SavePainting(easel::App& app, const std::filesystem::path& file) {
    auto* managerObject = easel::Scene::current().Find("Manager");
    auto* manager = managerObject ? managerObject->GetComponent<Corvane::Manager>() : nullptr;
    Corvane::Level* level = manager ? manager->level() : nullptr;
    Corvane::MaskRollerManager* set = level ? level->CurrentSet() : nullptr;
    if (!set || set->_masks.empty() || set->_paintRollers.empty()) return false;
    for (const auto& mask : set->_masks)
        if (mask && mask->_stackMask) mask->_stackMask->Init(3, mask->texture2D());
    RunFor(app, 0.2);
    SaveShot(app, file.parent_path() / "level-counters.png");
    Corvane::Mask* mask = set->_masks.front().get();
    Corvane::PaintRoller* roller = set->_paintRollers.front().get();
    mask->SetMaskPosition(1.f);
    set->MaskExitScreen(mask);
    set->PaintRollerEnterScreen();
    RunFor(app, 0.5);
    SaveShot(app, file.parent_path() / "level-rollers.png");
    roller->OnPicked(level->_maskUpperLowerPos[0].get());
    set->PaintRollerExitScreen(roller);
    mask->SetColor(roller->GetColor());
    RunFor(app, 0.5);
    const float t = 0.55f;
    const glm::vec3 from = level->_maskUpperLowerPos[0]->position(),
                    to = level->_maskUpperLowerPos[1]->position();
    roller->transform().setPosition(from + (to - from) * t);
    mask->UpdatePaintArea(t);
    roller->UVScroll(t);
    RunFor(app, 0.1);
    return SaveShot(app, file);
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = "docs";
    std::string level;
    std::filesystem::path levelFile;
    bool extras = false;
    std::string locale = "en";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--level" && i + 2 < argc) {
            level = argv[++i];
            levelFile = argv[++i];
        } else if (arg == "--extras") {
            extras = true;
        } else if (arg == "--lang" && i + 1 < argc) {
            locale = argv[++i];
        } else if (arg.starts_with("-")) {
            std::fputs("usage: level_screenshots [FOLDER] [--extras] [--lang CODE] | --level N FILE\n",
                       stderr);
            return 2;
        } else {
            out = arg;
        }
    }
    std::error_code ec;
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "pellimor-level-screenshots";
    std::filesystem::remove_all(data, ec);

    Corvane::RegisterGame();
    pellimor::app::UseShotRemoteOptions();
    easel::AppSettings settings = pellimor::app::ShotSettings();
    settings.locale = locale;
    settings.dataDir = data;
    easel::App app(settings, std::make_unique<easel::HeadlessPlatform>());
    app.Start([] {
        // A player who has answered the consent question: no dialog, the level at once.
        Corvane::CoreServices::instance()->saveData().DeferGdpr();
        Corvane::MainScene::Build();
    });
    RunFor(app, 1.5);  // the saved level slides in

    const auto records = Corvane::LevelRecords::LoadAll();
    if (!records || records->levelInfos.empty()) {
        std::fputs("level_screenshots: no level records\n", stderr);
        return 1;
    }
    bool ok = true;
    if (!level.empty()) {
        if (!ShowLevel(app, Record(*records, level))) {
            std::fprintf(stderr, "level_screenshots: no level %s\n", level.c_str());
            return 1;
        }
        ok = SaveShot(app, levelFile);
    } else {
        std::filesystem::create_directories(out, ec);
        const auto design = Record(*records, "24");  // three layers: a diamond, a diagonal half, a sparkle
        ok = ShowLevel(app, design) && SaveShot(app, out / "level-at-rest.png") && ok;
        ok = SaveExampleSheet(app, *records, out / "level-examples.png") && ok;
        ok = design && SaveGarments(app, *design, out / "garments-3-layers.png") && ok;
        if (extras) {
            ok = ShowLevel(app, design) && ok;
            easel::Graphics::renderer().device().ResetStats();
            ok = SaveShot(app, out / "level-at-rest-again.png") && ok;
            easel::Debug::Log(fmt::format("level at rest: {} draw calls",
                                          easel::Graphics::renderer().device().stats().drawCalls));
            ok = SavePainting(app, out / "level-painting.png") && ok;
            if (auto* hud = easel::Scene::current().FindObjectOfType<Corvane::UI::UIViewManager>()) {
                hud->OnClickImage();
                RunFor(app, 0.5);
                ok = SaveShot(app, out / "level-example-zoom.png") && ok;
                hud->onClickCloseExampleButton();
                RunFor(app, 0.5);
            }
        }
    }
    std::filesystem::remove_all(data, ec);
    return ok ? 0 : 1;
}
