// A level being played in the game scene (MainScene, the shipped level records), at the phone's render
// resolution 1080 × 1920, driven through the real input path (pointer events at screen points → event system
// → level → raycasts):
//   BM_PlayFrameMidStroke  one frame of the first 4-layer level while a stroke is held half-way up its mask,
//                          the roller's particles on: the engine frame (input, update, routines, tweens, late
//                          update, particles) plus the draw lists of every camera and of the UI overlay (the
//                          CPU side of a drawn frame; no GPU time, the headless frame draws nothing).
//                          Goal ≤ 1 ms. `ratio_to_empty` divides it by BM_PlayFrameEmpty's figure.
//   BM_PlayFrameEmpty      the same harness on a scene with only a camera: the engine's floor.
//   BM_PlayTransitionFirst the first transition of a session: the saved level has slid in (every record and
//                          its mask textures read at start-up, decoded when first drawn), then the manager's
//                          Prepare (level and HUD) of the first 4-layer level, each repetition in a fresh
//                          scene. Reported (its set of masks and rollers is set up for the first time); the
//                          steady goal is ≤ 2 ms.
//   BM_PlayTransition      the steady state: the manager's Prepare of each 4-layer level in turn, the one
//                          before it started and slid in between (untimed). Goal ≤ 2 ms.
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "bench/LevelBenchScene.h"
#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Graphics.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/UIRenderer.h"
#include "game/core/Manager.h"
#include "game/puzzle/Level.h"
#include "game/puzzle/Mask.h"
#include "game/puzzle/MaskRollerManager.h"
#include "game/puzzle/PaintRoller.h"

namespace {

using namespace easel;
using levelbench::Clock;
using levelbench::Ready;
using levelbench::Seconds;

// A scene run headless through the real frame: the game scene as the app builds it, or one with only a
// camera.
class PlayScene : public levelbench::LevelBenchScene {
public:
    enum class Kind { Game, Empty };

    explicit PlayScene(Kind kind) : LevelBenchScene(Build(kind)) {}

    Corvane::Level* level() { return manager() ? manager()->level() : nullptr; }

    // One frame as the device runs it, but for the GPU: the engine frame, then the draw lists the renderer
    // would submit for every camera and the UI overlay. Returns the draw items listed.
    std::size_t Frame() {
        app().Frames(1);
        SceneRenderer& renderer = Graphics::renderer();
        std::size_t items = 0;
        for (Camera* camera : Camera::allCamerasByDepth()) {
            renderer.BuildDrawList(*camera, list_);
            items += list_.size();
            benchmark::DoNotOptimize(list_.items().data());
        }
        const auto w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
        list_.Begin(renderer.shaders(), glm::mat4(1.f), glm::orthoRH_NO(0.f, w, 0.f, h, -10000.f, 10000.f),
                    true);
        ui_.AddDraws(list_);
        list_.Sort();
        items += list_.size();
        benchmark::DoNotOptimize(list_.items().data());
        return items;
    }

    // Starts the prepared level and lets it slide in.
    void SlideIn() {
        GameStart();
        app().Advance(Corvane::Manager::kSlideInSeconds + 0.1f);
    }

private:
    // Quiet from before the scene is set up; then the scene of that kind.
    static std::function<void()> Build(Kind kind) {
        Debug::SetEcho(false);
        if (kind == Kind::Game) return levelbench::BuildGameScene;
        return [] {
            SceneObject* camera = CreateObject("Main Camera");
            camera->setTag("MainCamera");
            camera->AddComponent<Camera>();
        };
    }

    UIRenderer ui_;
    DrawList list_;
};

glm::vec2 ScreenOf(const Transform& t) {
    return glm::vec2(Camera::main()->WorldToScreenPoint(t.position()));
}

// --- a frame mid-stroke ------------------------------------------------------------------------------------

double& EmptyFrameSeconds() {
    static double seconds = 0;
    return seconds;
}

void BM_PlayFrameEmpty(benchmark::State& state) {
    PlayScene scene(PlayScene::Kind::Empty);
    const int framesBefore = scene.app().app().framesRun();
    std::size_t items = 0;
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        items = scene.Frame();
        const double t = Seconds(start);
        state.SetIterationTime(t);
        times.push_back(t);
    }
    const int frames = scene.app().app().framesRun() - framesBefore;
    if (frames != static_cast<int>(state.iterations())) {
        state.SkipWithError(
            fmt::format("{} engine frames ran for {} timed frames", frames, state.iterations()).c_str());
        return;
    }
    std::sort(times.begin(), times.end());
    EmptyFrameSeconds() = times[times.size() / 2];
    state.counters["median_us"] = times[times.size() / 2] * 1e6;
    state.counters["items"] = static_cast<double>(items);
    state.SetLabel("a camera only; no goal (the floor for the ratio)");
}
BENCHMARK(BM_PlayFrameEmpty)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_PlayFrameMidStroke(benchmark::State& state) {
    PlayScene scene(PlayScene::Kind::Game);
    std::vector<int> levels;
    if (!Ready(state, scene, levels)) return;
    const std::string name = scene.LevelName(levels.front());
    if (scene.Prepare(levels.front()) != 4) {
        state.SkipWithError(fmt::format("level {} has not 4 layers", name).c_str());
        return;
    }
    scene.SlideIn();
    scene.app().Advance(3.f);  // every move of the set-up ends
    Corvane::Level* level = scene.level();
    Corvane::MaskRollerManager* set = level ? level->CurrentSet() : nullptr;
    if (!set || set->_masks.empty() || set->_paintRollers.empty() || !set->_masks[0] ||
        !set->_paintRollers[0]) {
        state.SkipWithError("the level has no mask 1 or roller 1");
        return;
    }
    // Mask 1, roller 1 (it moves to the stroke's start and grows; its particles show once grown).
    scene.app().Tap(ScreenOf(set->_masks[0]->transform()));
    scene.app().Advance(0.4f);
    scene.app().Tap(ScreenOf(set->_paintRollers[0]->transform()));
    scene.app().Advance(0.4f);
    Corvane::PaintRoller* roller = level->selectedRoller();
    if (!roller || level->gameState() != Corvane::Level::GameState::Paint) {
        state.SkipWithError("mask 1 and roller 1 did not start a stroke");
        return;
    }
    const float z0 = roller->transform().position().z;
    // Down near the bottom, five slow drag events, then fast ones up to about half the stroke; held there.
    glm::vec2 p{540.f, 400.f};
    scene.app().Press(p);
    scene.app().Frames(1);
    for (int i = 0; i < 19; ++i) {
        p.y += 20.f;
        scene.app().MoveTo(p);
        scene.app().Frames(1);
    }
    const float z = roller->transform().position().z;
    int particles = 0, systems = 0;
    for (const auto& ps : roller->_particles)
        if (ps && ps->gameObject().activeInHierarchy()) {
            ++systems;
            particles += ps->particleCount();
        }
    if (systems == 0) {
        state.SkipWithError("the roller's particles are off");
        return;
    }

    std::size_t items = 0;
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        items = scene.Frame();
        const double t = Seconds(start);
        state.SetIterationTime(t);
        times.push_back(t);
    }
    if (level->gameState() != Corvane::Level::GameState::Paint || level->paintComplete()) {
        state.SkipWithError("the held stroke did not stay open");
        return;
    }
    int particlesAfter = 0;
    for (const auto& ps : roller->_particles)
        if (ps && ps->gameObject().activeInHierarchy()) particlesAfter += ps->particleCount();
    scene.app().Release(p);  // lets go before the scene goes

    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    state.counters["median_ms"] = median * 1e3;
    state.counters["p99_ms"] = times[times.size() * 99 / 100] * 1e3;
    if (EmptyFrameSeconds() > 0) state.counters["ratio_to_empty"] = median / EmptyFrameSeconds();
    state.counters["items"] = static_cast<double>(items);
    state.counters["particle_systems"] = systems;
    state.counters["particles"] = particlesAfter;
    state.counters["particles_at_hold"] = particles;
    state.counters["stroke_z_moved"] = z - z0;
    state.counters["objects"] = static_cast<double>(Scene::current().objectCount());
    state.SetLabel(fmt::format("level {}, stroke held mid-way; goal <= 1 ms", name));
}
BENCHMARK(BM_PlayFrameMidStroke)->Unit(benchmark::kMillisecond)->UseManualTime();

// --- the level transition ----------------------------------------------------------------------------------

void BM_PlayTransitionFirst(benchmark::State& state) {
    double total = 0;
    std::string name;
    for (auto _ : state) {
        PlayScene scene(PlayScene::Kind::Game);
        std::vector<int> levels;
        if (!Ready(state, scene, levels)) return;
        name = scene.LevelName(levels.front());
        const auto start = Clock::now();
        const std::size_t layers = scene.Prepare(levels.front());
        const double t = Seconds(start);
        if (layers != 4) {
            state.SkipWithError(fmt::format("level {} has {} layers, not 4", name, layers).c_str());
            return;
        }
        state.SetIterationTime(t);
        total += t;
    }
    state.counters["first_ms"] = total / static_cast<double>(state.iterations()) * 1e3;
    state.SetLabel(
        fmt::format("level {}; first of the session, reported (the steady goal is <= 2 ms)", name));
}
BENCHMARK(BM_PlayTransitionFirst)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_PlayTransition(benchmark::State& state) {
    PlayScene scene(PlayScene::Kind::Game);
    std::vector<int> levels;
    if (!Ready(state, scene, levels)) return;
    // One untimed round first, so every level has been built once.
    for (const int index : levels) {
        scene.Prepare(index);
        scene.SlideIn();
    }
    const auto objectsBefore = static_cast<double>(Scene::current().objectCount());
    std::size_t next = 0;
    std::vector<double> times;
    for (auto _ : state) {
        const int index = levels[next++ % levels.size()];
        const auto start = Clock::now();
        const std::size_t layers = scene.Prepare(index);
        const double t = Seconds(start);
        state.SetIterationTime(t);
        times.push_back(t);
        benchmark::DoNotOptimize(layers);
        scene.SlideIn();
    }
    std::sort(times.begin(), times.end());
    state.counters["levels"] = static_cast<double>(levels.size());
    state.counters["median_ms"] = times[times.size() / 2] * 1e3;
    state.counters["p99_ms"] = times[times.size() * 99 / 100] * 1e3;
    state.counters["objects_growth"] = static_cast<double>(Scene::current().objectCount()) - objectsBefore;
    state.SetLabel("Prepare with the HUD, textures decoded; goal <= 2 ms");
}
BENCHMARK(BM_PlayTransition)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);

}  // namespace

BENCHMARK_MAIN();
