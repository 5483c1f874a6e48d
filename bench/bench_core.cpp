// The engine core's per-frame cost: 2,000 scene objects (each with an updating component), 500 running
// tweens and 200 routines waiting a frame at a time. Goal: under 0.5 ms a frame on the development machine.
#include <benchmark/benchmark.h>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/routine/Awaitables.h"
#include "engine/testing/TestApp.h"
#include "engine/tween/Tween.h"

namespace {

using namespace easel;

class Spinner : public Component {
public:
    void Update() override { angle += 0.5f; }
    float angle = 0;
};

class Ticker : public Component {
public:
    void Start() override { StartRoutine(CoTick()); }
    int ticks = 0;

private:
    Routine CoTick() {
        for (;;) {
            co_await WaitFrame{};
            ++ticks;
        }
    }
};

void BM_CoreFrame(benchmark::State& state) {
    testing::TestApp app;
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 2000; ++i) {
        SceneObject* o =
            CreateObject("o" + std::to_string(i),
                         i % 4 ? &objects[static_cast<std::size_t>(i / 4 * 4)]->transform() : nullptr);
        o->AddComponent<Spinner>();
        objects.push_back(o);
    }
    for (int i = 0; i < 200; ++i) objects[static_cast<std::size_t>(i)]->AddComponent<Ticker>();
    for (int i = 0; i < 500; ++i) {
        Tween t = tween::DOMove(objects[static_cast<std::size_t>(i)]->transform(), glm::vec3(5, 5, 0), 1.f);
        t.SetLoops(-1, LoopType::Yoyo);
    }
    app.Frames(2);
    for (auto _ : state) app.Frames(1);
    state.counters["objects"] = static_cast<double>(Scene::current().objectCount());
}
BENCHMARK(BM_CoreFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
