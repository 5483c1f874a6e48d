// The CPU cost of the UI's draw list for one frame of a HUD-like overlay canvas at 1080 × 1920: 42 graphics —
// texts in Japanese, English and Chinese (one with an outline, one changing every frame), simple, sliced and
// filled images (a gauge whose fill moves every frame, a radial timer), and buttons with their labels.
// Goal: under 0.2 ms per frame (counter "build_ms" of BM_BuildUiDrawList). Glyph atlases and meshes are warm,
// as in a running game: the first frames are left out.
// And the event system's raycast of one pointer over the same HUD (the canvas walk read from the top, on a
// button's label): goal under 0.05 ms per pointer (counter "raycast_ms" of BM_RaycastUi).
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/render/DrawList.h"
#include "engine/render/ShaderRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"

namespace {

using namespace easel;

constexpr std::string_view kJapanese = "Fonts/NotoSansCJKjp-Regular";
constexpr std::string_view kChinese = "Fonts/NotoSansCJKsc-Regular";

struct Hud {
    Resources resources{{EASEL_ASSETS_DIR, EASEL_GENERATED_ASSETS_DIR}};
    Scene scene;
    SceneObject* canvasObject = nullptr;
    std::shared_ptr<Texture> panel = std::make_shared<Texture>("Panel", 64, 64);
    std::shared_ptr<Texture> icon = std::make_shared<Texture>("Icon", 32, 32);
    Image* gauge = nullptr;
    Image* timer = nullptr;
    Text* score = nullptr;
    int graphics = 0;

    Hud() {
        canvasObject = scene.CreateUIObject("HUD");
        canvasObject->AddComponent<Canvas>()->FitToScreen(Screen::width(), Screen::height());
        Build();
    }

    // A UI object over a rect of the 1080 × 1920 layout (from the bottom left).
    SceneObject* Box(std::string name, Rect r, Transform* parent = nullptr) {
        SceneObject* o = scene.CreateUIObject(std::move(name), parent ? parent : &canvasObject->transform());
        RectTransform* rt = o->rectTransform();
        rt->setPivot({0.f, 0.f});
        rt->SetAnchorsAndSize({0.f, 0.f}, r.size());
        rt->setPosition({r.x, r.y, 0.f});
        return o;
    }
    Image* AddImage(std::string name, Rect r, Image::Type type, Transform* parent = nullptr) {
        Image* image = Box(std::move(name), r, parent)->AddComponent<Image>();
        const bool sliced = type == Image::Type::Sliced;
        image->setSprite({sliced ? panel : icon,
                          {0, 0, sliced ? 64.f : 32.f, sliced ? 64.f : 32.f},
                          100.f,
                          "sprite",
                          sliced ? glm::vec4(16.f) : glm::vec4(0.f)});
        image->setType(type);
        ++graphics;
        return image;
    }
    Text* AddText(std::string text, Rect r, std::string_view font, int size, Transform* parent = nullptr) {
        Text* t = Box("Text", r, parent)->AddComponent<Text>();
        t->setText(std::move(text));
        t->setFont(std::string(font));
        t->setFontSize(size);
        t->setAlignment(TextAnchor::MiddleCenter);
        ++graphics;
        return t;
    }
    void AddButton(std::string label, Rect r, std::string_view font) {
        Image* background = AddImage("Button", r, Image::Type::Sliced);
        background->gameObject().AddComponent<Button>()->targetGraphic = background;
        AddText(std::move(label), {r.x, r.y, r.width, r.height}, font, 48, &background->transform());
    }

    void Build() {
        // Top bar: panel, level in three scripts, coins.
        AddImage("Top Bar", {0, 1700, 1080, 220}, Image::Type::Sliced);
        AddText("レベル 12", {40, 1780, 300, 100}, kJapanese, 56)->gameObject().AddComponent<Outline>();
        AddText("Stage 12", {360, 1780, 300, 100}, kJapanese, 56);
        AddText("关卡 12", {680, 1780, 300, 100}, kChinese, 56);
        AddImage("Coin", {720, 1720, 64, 64}, Image::Type::Simple);
        score = AddText("0", {800, 1720, 240, 64}, kJapanese, 44);
        AddButton("設定", {40, 1710, 160, 64}, kJapanese);
        // Progress gauge and a radial timer.
        AddImage("Gauge Frame", {140, 1560, 800, 80}, Image::Type::Sliced);
        gauge = AddImage("Gauge", {150, 1570, 780, 60}, Image::Type::Filled);
        AddText("50%", {440, 1560, 200, 80}, kJapanese, 40);
        timer = AddImage("Timer", {940, 1560, 100, 100}, Image::Type::Filled);
        timer->setFillMethod(Image::FillMethod::Radial360);
        // Stars earned.
        for (int i = 0; i < 10; ++i)
            AddImage(fmt::format("Star {}", i), {90.f + 90.f * static_cast<float>(i), 1450, 80, 80},
                     Image::Type::Simple);
        // Message panel with two lines.
        AddImage("Message", {90, 1150, 900, 260}, Image::Type::Sliced);
        AddText("Paint the whole shirt!", {120, 1290, 840, 100}, kJapanese, 52);
        AddText("把整件衬衫涂满颜色!", {120, 1170, 840, 100}, kChinese, 52);
        // Bottom buttons, labels in the three scripts.
        const char* labels[] = {"スタート", "Retry", "下一关", "ショップ", "Skip", "商店"};
        for (int i = 0; i < 6; ++i)
            AddButton(labels[i],
                      {60.f + 330.f * static_cast<float>(i % 3), 120.f + 200.f * static_cast<float>(i / 3),
                       300, 160},
                      i % 3 == 2 ? kChinese : kJapanese);
        AddText("タップして続ける", {140, 40, 800, 70}, kJapanese, 40);
    }

    // What changes from frame to frame in a HUD.
    void Animate(int frame) {
        gauge->setFillAmount(static_cast<float>(frame % 100) / 100.f);
        timer->setFillAmount(1.f - static_cast<float>(frame % 60) / 60.f);
        score->setText(std::to_string(frame / 10));
    }
};

void BM_BuildUiDrawList(benchmark::State& state) {
    Debug::SetEcho(false);
    Screen::SetResolution(1080, 1920, false);
    Font::RegisterLoader();
    Hud hud;
    if (!Resources::Load<Font>(std::string(kJapanese)) || !Resources::Load<Font>(std::string(kChinese))) {
        state.SkipWithError("fonts were not generated (build the generated assets first)");
        return;
    }
    UIRenderer ui;
    ShaderRegistry shaders;
    DrawList list;
    const auto w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const glm::mat4 projection = glm::orthoRH_NO(0.f, w, 0.f, h, -10000.f, 10000.f);
    const auto build = [&] {
        list.Begin(shaders, glm::mat4(1.f), projection, true);
        ui.AddDraws(list);
        list.Sort();
    };
    int frame = 0;
    for (int i = 0; i < 20; ++i) hud.Animate(frame++), build();  // atlases and meshes warm
    double total = 0;
    for (auto _ : state) {
        hud.Animate(frame++);
        const auto start = std::chrono::steady_clock::now();
        build();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(list.items().data());
    }
    state.counters["build_ms"] = total / static_cast<double>(state.iterations()) * 1e3;
    state.counters["graphics"] = hud.graphics;
    state.counters["items"] = static_cast<double>(list.size());
}
BENCHMARK(BM_BuildUiDrawList)->Unit(benchmark::kMicrosecond);

void BM_RaycastUi(benchmark::State& state) {
    Debug::SetEcho(false);
    Screen::SetResolution(1080, 1920, false);
    Hud hud;
    EventSystem events;
    PointerEventData pointer(&events);
    pointer.position = {210, 200};  // the first bottom button's label, over its background
    std::vector<RaycastResult> results;
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        events.RaycastAll(pointer, results);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(results.data());
    }
    state.counters["raycast_ms"] = total / static_cast<double>(state.iterations()) * 1e3;
    state.counters["hits"] = static_cast<double>(results.size());
}
BENCHMARK(BM_RaycastUi)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
