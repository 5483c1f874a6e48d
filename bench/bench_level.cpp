// A built level of the game scene (MainScene, the shipped level records), at the phone's render resolution
// 1080 × 1920:
//   BM_LevelBuildFirst  the first build of a 4-layer level, reported beside the goal: `record_ms` reads its
//                       record and its 4 mask textures from disk and decodes them into an empty resource
//                       cache (what the scene does for every record at start-up); `prepare_ms` is the
//                       manager's Prepare through the level's Init as the scene's very first build (no frame
//                       has run: the item model is made and every mask-and-roller set set up for the first
//                       time) with a returning player's save; `first_ms` is their sum. `first_run_prepare_ms`
//                       is the same build on the very first run, which also selects the first item and
//                       writes the save file.
//   BM_LevelBuild       the steady state: Prepare through Init of a 4-layer level, textures decoded, each
//                       4-layer level of the bundle in turn (one engine frame runs between builds, untimed).
//                       Goal ≤ 2 ms. `objects_growth` is the change in the scene's object count over the run.
//   BM_DecodeMask       one mask texture decoded from its PNG bytes: the first build's cost per layer.
//   BM_LoadAllRecords   every level record with its textures, as the scene loads them at start-up. No goal;
//                       reported for scale.
//   BM_LevelFrame       the first 4-layer level at rest: draw calls per frame (goal ≤ 60) and the fragments
//                       shaded as a multiple of the screen's pixels (overdraw, goal ≤ 3); `build_*` are the
//                       same for the frame of a build (the level at its slide-in point, the example drawn
//                       into its texture). PELLIMOR_BENCH_DRAWS=1 lists each draw with the pixels it covers;
//                       PELLIMOR_BENCH_SHOT=file.png saves the frame at rest.
//   BM_LevelDrawList    CPU time to build the draw lists of every camera and of the UI overlay for that
//                       frame. Goal ≤ 0.2 ms.
//
// Shaded pixels are counted on the CPU, so the figure holds on any GPU (this machine's software renderer
// makes frame times meaningless, and GL ES 3 has no fragment-count query): the draw lists the renderer
// submits, camera by camera (the first full-screen Background draw becomes the clear, as the renderer does)
// and then the overlay, are rasterised triangle by triangle — clipped in clip space, culled as the device
// culls (its winding turned round under a mirroring transform), sampled at pixel centres with the top-left
// rule. `overdraw` counts every covered sample on the screen, which every GPU shades at least once
// (alpha-tested paint layers defeat early depth rejection anyway); `overdraw_depth` counts only samples
// passing the depth test against what was drawn before them, the least an early-z GPU shades; `target_px`
// is what the example camera shades in its own texture. `empty_draws` cover no pixel (off screen or scaled
// to nothing). The draw count of the CPU lists is checked against the device's own count of a real frame
// (`draws` vs `gpu_draws`, when a GL context exists).

// Index of this file:
// [SECTION] Harness: the game scene and the manager steps
// [SECTION] Building
// [SECTION] The built level's frame
// [SECTION] Main

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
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
#include "engine/render/BackgroundFill.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Graphics.h"
#include "engine/render/PngCodec.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UIRenderer.h"
#include "game/core/CoreServices.h"
#include "game/core/SaveData.h"
#include "game/puzzle/LevelRecords.h"
#include "game/rewards/Skin.h"

namespace {

// [SECTION] Harness: the game scene and the manager steps

using namespace easel;
using levelbench::Clock;
using levelbench::Ready;
using levelbench::Seconds;

// The game scene as the app builds it, run until its saved level has slid in.
class GameScene : public levelbench::LevelBenchScene {
public:
    // `run`: run the first second of frames (the saved level is built and slides in); otherwise the scene is
    // built and no frame has run yet, so nothing of a level is built.
    explicit GameScene(bool run = true) : LevelBenchScene(levelbench::BuildGameScene, run) {}

    // Prepares the level, slides it in and lets every move of its set-up end.
    void ShowAtRest(int index) {
        resting_ = index;
        Prepare(index);
        GameStart();
        app().Advance(3.f);
    }

    // The level ShowAtRest showed last.
    int restingLevel() const { return resting_; }

private:
    int resting_ = 0;
};

// [SECTION] Building

std::string ReadRecord(const std::string& name) {
    std::ifstream in(std::string(EASEL_ASSETS_DIR) + "/Levels/" + name + ".json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void BM_LevelBuildFirst(benchmark::State& state) {
    Debug::SetEcho(false);
    int index = -1;
    std::string name;
    {
        GameScene probe;
        std::vector<int> levels;
        if (!Ready(state, probe, levels)) return;
        index = levels.front();
        name = probe.LevelName(index);
    }
    double recordTotal = 0, prepareTotal = 0, firstRunTotal = 0;
    for (auto _ : state) {
        double record = 0, prepare = 0, firstRun = 0;
        for (const bool returning : {true, false}) {
            // The scene and its records in a cache of their own, so every repetition starts cold.
            Resources sceneCache;
            GameScene scene(false);
            if (!Ready(state, scene)) return;
            if (!Corvane::CoreServices::instance()) {
                state.SkipWithError("the game scene has no service container");
                return;
            }
            if (returning) {
                // A returning player's save has a selected item; a first run's selects and saves one now.
                Corvane::SaveData& save = Corvane::CoreServices::instance()->saveData();
                save.SetSkinState(0, Corvane::Skin::state::Select);
                save.Save();
                Resources cold;  // empty: the record's textures come from disk
                const auto start = Clock::now();
                auto parsed = Corvane::LevelRecords::Parse({name, ReadRecord(name)},
                                                           Corvane::LevelRecords::ResourceTextures());
                record = Seconds(start);
                if (!parsed) {
                    state.SkipWithError(parsed.error().message.c_str());
                    return;
                }
                benchmark::DoNotOptimize(parsed);
            }
            // The scene's first build: the item model is made and every set is set up for the first time.
            const auto start = Clock::now();
            const std::size_t layers = scene.Prepare(index);
            (returning ? prepare : firstRun) = Seconds(start);
            if (layers != 4) {
                state.SkipWithError(fmt::format("level {} has {} layers, not 4", name, layers).c_str());
                return;
            }
        }
        state.SetIterationTime(record + prepare);
        recordTotal += record;
        prepareTotal += prepare;
        firstRunTotal += firstRun;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["record_ms"] = recordTotal / n * 1e3;
    state.counters["prepare_ms"] = prepareTotal / n * 1e3;
    state.counters["first_ms"] = (recordTotal + prepareTotal) / n * 1e3;
    state.counters["first_run_prepare_ms"] = firstRunTotal / n * 1e3;
    state.SetLabel(fmt::format("level {}; first build, reported (the steady-state goal is <= 2 ms)", name));
}
BENCHMARK(BM_LevelBuildFirst)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_LevelBuild(benchmark::State& state) {
    Debug::SetEcho(false);
    GameScene scene;
    std::vector<int> levels;
    if (!Ready(state, scene, levels)) return;
    // One untimed round first, so every level has been built once (the steady state).
    for (const int index : levels) {
        scene.Prepare(index);
        scene.app().Frames(1);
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
        scene.app().Frames(1);  // destroyed objects go, moves start: as between two real builds
    }
    state.counters["levels"] = static_cast<double>(levels.size());
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2] * 1e3;
    state.counters["p99_ms"] = times[times.size() * 99 / 100] * 1e3;
    state.counters["builds"] = static_cast<double>(times.size());
    state.counters["objects_growth"] = static_cast<double>(Scene::current().objectCount()) - objectsBefore;
    state.SetLabel("goal <= 2 ms");
}
BENCHMARK(BM_LevelBuild)->Unit(benchmark::kMillisecond)->UseManualTime();

// One mask texture from its file's bytes (no disk): the decode the first build pays per layer.
void BM_DecodeMask(benchmark::State& state) {
    Debug::SetEcho(false);
    std::ifstream in(std::string(EASEL_ASSETS_DIR) + "/Masks/stripe_h_3.png", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string png = bytes.str();
    for (auto _ : state) {
        auto texture = PngCodec::Decode(png, "Masks/stripe_h_3");
        if (!texture) {
            state.SkipWithError(texture.error().message.c_str());
            return;
        }
        benchmark::DoNotOptimize(texture.value()->pixels().data());
    }
    state.SetLabel("part of the first build, no goal of its own");
}
BENCHMARK(BM_DecodeMask)->Unit(benchmark::kMicrosecond);

void BM_LoadAllRecords(benchmark::State& state) {
    Debug::SetEcho(false);
    std::size_t records = 0;
    for (auto _ : state) {
        Resources cold;
        const auto data = Corvane::LevelRecords::LoadAll();
        records = data->levelInfos.size();
        benchmark::DoNotOptimize(data);
    }
    state.counters["records"] = static_cast<double>(records);
    state.SetLabel("start-up, no goal (for scale)");
}
BENCHMARK(BM_LoadAllRecords)->Unit(benchmark::kMillisecond)->Iterations(3);

// [SECTION] The built level's frame

// Rasterises draws on the CPU into a coverage count and a depth buffer of one target.
class Coverage {
public:
    Coverage(int width, int height)
        : width_(width),
          height_(height),
          depth_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 1.f) {}

    std::int64_t covered = 0;  // samples inside a drawn triangle
    std::int64_t passed = 0;   // of those, samples passing the depth test

    void Draw(const DrawItem& item, const glm::mat4& viewProjection) {
        const Mesh& mesh = *item.mesh;
        const auto& indices =
            mesh.GetIndices(std::clamp(item.submesh, 0, std::max(mesh.submeshCount() - 1, 0)));
        const auto& vertices = mesh.vertices();
        const glm::mat4 mvp = viewProjection * item.objectToWorld;
        const bool mirrored = glm::determinant(glm::mat3(item.objectToWorld)) < 0.f;
        for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
            std::vector<glm::vec4> polygon;
            for (int k = 0; k < 3; ++k)
                polygon.push_back(mvp * glm::vec4(vertices[indices[t + static_cast<std::size_t>(k)]], 1.f));
            polygon = Clip(std::move(polygon));
            if (polygon.size() < 3) continue;
            std::vector<glm::vec3> window;
            for (const glm::vec4& c : polygon)
                window.emplace_back((c.x / c.w * 0.5f + 0.5f) * static_cast<float>(width_),
                                    (c.y / c.w * 0.5f + 0.5f) * static_cast<float>(height_), c.z / c.w);
            float area = 0;
            for (std::size_t i = 0; i < window.size(); ++i) {
                const glm::vec3& a = window[i];
                const glm::vec3& b = window[(i + 1) % window.size()];
                area += a.x * b.y - b.x * a.y;
            }
            if (area == 0.f) continue;
            const bool front = (area > 0.f) != mirrored;  // counter-clockwise is the front
            if ((item.state.cull == CullMode::Back && !front) ||
                (item.state.cull == CullMode::Front && front))
                continue;
            for (std::size_t i = 1; i + 1 < window.size(); ++i)
                Triangle(window[0], window[i], window[i + 1], item.state);
        }
    }

private:
    // Sutherland–Hodgman against -w ≤ x, y, z ≤ w.
    static std::vector<glm::vec4> Clip(std::vector<glm::vec4> polygon) {
        for (int plane = 0; plane < 6 && !polygon.empty(); ++plane) {
            const int axis = plane / 2;
            const float sign = plane % 2 ? -1.f : 1.f;
            const auto inside = [&](const glm::vec4& p) { return p.w + sign * p[axis]; };
            std::vector<glm::vec4> out;
            for (std::size_t i = 0; i < polygon.size(); ++i) {
                const glm::vec4& a = polygon[i];
                const glm::vec4& b = polygon[(i + 1) % polygon.size()];
                const float da = inside(a), db = inside(b);
                if (da >= 0) out.push_back(a);
                if ((da >= 0) != (db >= 0)) out.push_back(a + (b - a) * (da / (da - db)));
            }
            polygon = std::move(out);
        }
        return polygon;
    }

    void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, const RenderState& state) {
        if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < 0.f) std::swap(b, c);
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (area <= 0.f) return;
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        struct Edge {
            glm::vec3 from, to;
            bool topLeft;
            float At(float x, float y) const {
                return (to.x - from.x) * (y - from.y) - (to.y - from.y) * (x - from.x);
            }
        };
        // Counter-clockwise with y up: a left edge runs down, a top edge runs left.
        const auto edge = [](glm::vec3 p, glm::vec3 q) {
            return Edge{p, q, q.y < p.y || (q.y == p.y && q.x < p.x)};
        };
        const std::array<Edge, 3> edges = {edge(b, c), edge(c, a), edge(a, b)};  // weights of a, b, c
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                std::array<float, 3> w{};
                bool in = true;
                for (std::size_t e = 0; e < 3 && in; ++e) {
                    w[e] = edges[e].At(px, py);
                    in = w[e] > 0.f || (w[e] == 0.f && edges[e].topLeft);
                }
                if (!in) continue;
                ++covered;
                const float z = (w[0] * a.z + w[1] * b.z + w[2] * c.z) / area;
                float& stored = depth_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                       static_cast<std::size_t>(x)];
                if (state.zTest && z > stored) continue;
                ++passed;
                if (state.zWrite) stored = z;
            }
    }

    int width_, height_;
    std::vector<float> depth_;
};

struct FrameFigures {
    int draws = 0;
    int emptyDraws = 0;  // covering no pixel: off screen, or scaled to nothing
    std::int64_t screenCovered = 0, screenPassed = 0, targetCovered = 0;
    std::vector<std::string>* listing = nullptr;  // one line per draw when set
};

std::string Describe(const DrawItem& item, std::int64_t covered) {
    return fmt::format("{:>9} px  {:<28} {:<24} queue {}", covered,
                       item.shader ? item.shader->name() : "(fallback)", item.mesh->name(), item.state.queue);
}

// Draws that reach the device: a mesh with triangles (the device skips the rest).
bool Submitted(const DrawItem& item) {
    return item.mesh && item.mesh->vertexCount() > 0 &&
           !item.mesh->GetIndices(std::clamp(item.submesh, 0, std::max(item.mesh->submeshCount() - 1, 0)))
                .empty();
}

FrameFigures MeasureFrame(UIRenderer& ui, std::vector<std::string>* listing = nullptr) {
    SceneRenderer& renderer = Graphics::renderer();
    FrameFigures f;
    f.listing = listing;
    DrawList list;
    Coverage screen(Screen::width(), Screen::height());
    for (Camera* camera : Camera::allCamerasByDepth()) {
        const auto& target = camera->targetTexture();
        const int w = target ? target->width() : Screen::width();
        const int h = target ? target->height() : Screen::height();
        renderer.BuildDrawList(*camera, list);
        const glm::mat4 vp = list.projection() * list.worldToCamera();
        std::size_t first = 0;
        if (camera->clearFlags() != CameraClearFlags::Nothing && !list.items().empty() &&
            BackgroundFill::ColorOf(list.items().front(), vp, w, h))
            first = 1;
        Coverage own(w, h);
        Coverage& coverage = target ? own : screen;
        // A clear of depth (every camera here clears) starts the target's depth afresh.
        if (!target && camera->clearFlags() != CameraClearFlags::Nothing) screen = Coverage(w, h);
        for (std::size_t i = first; i < list.items().size(); ++i) {
            if (!Submitted(list.items()[i])) continue;
            ++f.draws;
            const std::int64_t before = coverage.covered;
            coverage.Draw(list.items()[i], vp);
            if (coverage.covered == before) ++f.emptyDraws;
            if (f.listing) f.listing->push_back(Describe(list.items()[i], coverage.covered - before));
        }
        if (target)
            f.targetCovered += own.covered;
        else {
            f.screenCovered += screen.covered;
            f.screenPassed += screen.passed;
            screen.covered = screen.passed = 0;
        }
    }
    const auto w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    list.Begin(renderer.shaders(), glm::mat4(1.f), glm::orthoRH_NO(0.f, w, 0.f, h, -10000.f, 10000.f), true);
    ui.AddDraws(list);
    list.Sort();
    Coverage overlay(Screen::width(), Screen::height());
    for (const DrawItem& item : list.items()) {
        if (!Submitted(item)) continue;
        ++f.draws;
        const std::int64_t before = overlay.covered;
        overlay.Draw(item, list.projection() * list.worldToCamera());
        if (overlay.covered == before) ++f.emptyDraws;
        if (f.listing) f.listing->push_back(Describe(item, overlay.covered - before));
    }
    f.screenCovered += overlay.covered;
    f.screenPassed += overlay.passed;
    return f;
}

// The scene at rest with its first 4-layer level, shared by the frame benchmarks.
std::unique_ptr<GameScene>& RestingSceneSlot() {
    static std::unique_ptr<GameScene> scene;
    return scene;
}

GameScene& RestingScene(benchmark::State& state, bool& ok) {
    std::unique_ptr<GameScene>& scene = RestingSceneSlot();
    ok = false;
    if (!scene) {
        Debug::SetEcho(false);
        scene = std::make_unique<GameScene>();
        std::vector<int> levels;
        if (!Ready(state, *scene, levels)) return *scene;
        scene->ShowAtRest(levels.front());
    }
    ok = scene->manager() != nullptr;
    return *scene;
}

void BM_LevelFrame(benchmark::State& state) {
    bool ok = false;
    GameScene& scene = RestingScene(state, ok);
    if (!ok) return;
    UIRenderer ui;
    FrameFigures f;
    for (auto _ : state) f = MeasureFrame(ui);
    // PELLIMOR_BENCH_DRAWS=1 lists the frame's draws and the pixels each covers.
    if (const char* list = std::getenv("PELLIMOR_BENCH_DRAWS"); list && *list == '1') {
        std::vector<std::string> lines;
        f = MeasureFrame(ui, &lines);
        for (const std::string& line : lines) fmt::print("  {}\n", line);
    }
    const double pixels = static_cast<double>(Screen::width()) * Screen::height();
    state.counters["draws"] = f.draws;
    state.counters["overdraw"] = static_cast<double>(f.screenCovered) / pixels;
    state.counters["overdraw_depth"] = static_cast<double>(f.screenPassed) / pixels;
    state.counters["empty_draws"] = f.emptyDraws;
    state.counters["target_px"] = static_cast<double>(f.targetCovered);
    // The device's own count of a real frame; PELLIMOR_BENCH_SHOT=file.png saves that frame.
    Graphics::RequestFrame();
    scene.app().Frames(1);
    if (Graphics::renderer().device().Ready()) {
        state.counters["gpu_draws"] = Graphics::renderer().device().stats().drawCalls;
        if (const char* shot = std::getenv("PELLIMOR_BENCH_SHOT"); shot && *shot)
            if (const MaybeError error = Graphics::renderer().SavePng(shot))
                fmt::print(stderr, "{}\n", error->message);
    }
    // The frame of a build: the level waits at its slide-in point and the example renders into its texture.
    scene.Prepare(scene.restingLevel());
    const FrameFigures build = MeasureFrame(ui);
    scene.ShowAtRest(scene.restingLevel());
    state.counters["build_draws"] = build.draws;
    state.counters["build_overdraw"] = static_cast<double>(build.screenCovered) / pixels;
    state.SetLabel(
        fmt::format("{}x{}; goals: draws <= 60, overdraw <= 3", Screen::width(), Screen::height()));
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LevelDrawList(benchmark::State& state) {
    bool ok = false;
    RestingScene(state, ok);
    if (!ok) return;
    SceneRenderer& renderer = Graphics::renderer();
    UIRenderer ui;
    const auto w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const glm::mat4 pixels = glm::orthoRH_NO(0.f, w, 0.f, h, -10000.f, 10000.f);
    DrawList list;
    std::size_t items = 0;
    const std::vector<Camera*> cameras = Camera::allCamerasByDepth();  // the frame loop's, not the lists'
    for (auto _ : state) {
        items = 0;
        for (Camera* camera : cameras) {
            renderer.BuildDrawList(*camera, list);
            items += list.size();
            benchmark::DoNotOptimize(list.items().data());
        }
        list.Begin(renderer.shaders(), glm::mat4(1.f), pixels, true);
        ui.AddDraws(list);
        list.Sort();
        items += list.size();
        benchmark::DoNotOptimize(list.items().data());
    }
    state.counters["items"] = static_cast<double>(items);
    state.counters["objects"] = static_cast<double>(Scene::current().objectCount());
    state.SetLabel("every camera and the UI overlay; goal <= 0.2 ms");
}
BENCHMARK(BM_LevelDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace

// [SECTION] Main

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    RestingSceneSlot().reset();  // before the engine's statics go
    benchmark::Shutdown();
    return 0;
}
