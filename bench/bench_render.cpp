// The renderer's cost at the phone's render resolution, 1080 × 1920, on this machine's GL (llvmpipe when
// headless): a representative game frame (background, garment, six paint layers with cut-out, tape, a
// scrolling frame, two rollers, a dozen sprites) against an empty frame (one camera that only clears).
// Goals: the game frame under 3× the empty one (counter "ratio" of BM_FrameRatio), and building a
// frame's draw list under 0.2 ms of CPU (BM_BuildDrawList).
#include <chrono>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/resources/Resources.h"

namespace {

using namespace easel;

// Draws a hard-edged disc that stops short of the texture's border. For size 512 the centre is 256
// and the radius 230.4, so about 25 clear texels remain on each side. The test compares squared
// distances and so needs no square root.
std::shared_ptr<Texture> CircleMask(int size) {
    auto mask = std::make_shared<Texture>("Circle", size, size);
    const float r = static_cast<float>(size) * 0.45f, c = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) - c, dy = static_cast<float>(y) - c;
            mask->SetPixel(x, y, dx * dx + dy * dy < r * r ? Color::white() : Color::clear());
        }
    mask->setMipmaps(true);
    mask->setFilterMode(FilterMode::Trilinear);
    return mask;
}

// Puts a new quad mesh in the scene with the given material. The renderer is returned so that a
// caller can go on to give this one quad its own values, as the paint layers do.
MeshRenderer* Quad(Scene& scene, std::shared_ptr<Material> material, glm::vec3 position, glm::vec2 size) {
    SceneObject* o = scene.CreateObject("Quad");
    o->transform().setPosition(position);
    o->AddComponent<MeshFilter>()->setMesh(MeshFactory::Quad(size.x, size.y));
    MeshRenderer* r = o->AddComponent<MeshRenderer>();
    r->setSharedMaterial(std::move(material));
    return r;
}

// The game's portrait view: an orthographic camera 10 units tall.
struct BenchScene {
    // Declared before the scene, so it is built first and destroyed last; the scene's objects are
    // gone before the resources are.
    Resources resources{{EASEL_ASSETS_DIR}};
    Scene scene;
    Camera* camera = nullptr;

    // With full false the scene holds the camera alone, which is the baseline the game frame is
    // measured against.
    explicit BenchScene(bool full) {
        SceneObject* cam = scene.CreateObject("Camera");
        cam->transform().setPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        camera->setOrthographic(true);
        camera->setOrthographicSize(5.f);
        camera->setClearFlags(CameraClearFlags::SolidColor);
        if (full) Populate();
    }

    void Populate() {
        auto background = std::make_shared<Material>("Background");
        background->SetColor("_Color", {0.9f, 0.9f, 0.95f});
        background->SetFloat("LerpT", 0.f);
        // At 1080 × 1920 a view 10 units tall is 10 × 1080 / 1920 = 5.625 units wide, so a 6 × 10
        // quad fills it to the edges.
        Quad(scene, background, {0, 0, 5}, {6, 10});
        Quad(scene,
             [] {
                 auto m = std::make_shared<Material>("Unlit/Color");
                 m->SetColor("_Color", Color::white());
                 return m;
             }(),
             {0, 1, 2}, {4.5f, 5.5f});
        // One mask serves the six layers and the tape.
        const auto mask = CircleMask(512);
        auto paint = std::make_shared<Material>("Paint");
        paint->SetTexture("MaskTexture", mask);
        paint->SetInt("CutOut", 1);
        paint->SetFloat("Smoothness", 0.5f);
        for (int i = 0; i < 6; ++i) {
            // The camera stands at z = -10, so a smaller z is nearer to it. The layers go from 1.9
            // to 1.85 in steps of 0.01, which keeps them apart in depth, in front of the white
            // quad at 2 and behind the tape at 1.5.
            MeshRenderer* layer =
                Quad(scene, paint, {0, 1, 1.9f - 0.01f * static_cast<float>(i)}, {4.f, 4.f});
            // Values that differ by layer go through the renderer's material() and not through
            // paint, which all six were given. Red runs 0, 0.2, 0.4, 0.6, 0.8 and wraps to 0 for
            // the sixth layer.
            layer->material().SetColor("PaintColor", Color(0.2f * static_cast<float>(i % 5), 0.5f, 0.8f));
            layer->material().SetFloat("Upper", 0.15f * static_cast<float>(i + 1));
        }
        auto tape = std::make_shared<Material>("Paint");
        tape->SetTexture("MaskTexture", mask);
        tape->SetInt("IsMask", 1);
        tape->SetInt("UseSecondaryNormal", 1);
        tape->SetFloat("Metallic", 0.3f);
        tape->SetFloat("Upper", 0.4f);
        Quad(scene, tape, {0, 1, 1.5f}, {4.2f, 4.2f});
        auto frame = std::make_shared<Material>("Frame");
        frame->SetFloat("Alpha", 0.f);
        Quad(scene, frame, {0, 1, 1.f}, {5.f, 6.f});
        auto roller = std::make_shared<Material>("Roller");
        for (int i = 0; i < 2; ++i) {
            SceneObject* o = scene.CreateObject("Roller");
            o->transform().setPosition({-1.2f + 2.4f * static_cast<float>(i), -3.5f, 0.5f});
            o->transform().setEulerAngles({0, 0, 90});
            o->AddComponent<MeshFilter>()->setMesh(MeshFactory::Cylinder(0.35f, 2.f, 32));
            o->AddComponent<MeshRenderer>()->setSharedMaterial(roller);
        }
        // The dot is opaque where the squared distance from (16, 16) is under 200, a radius of
        // about 14 texels. Outside it only alpha drops to 0 while the colour stays white, so
        // filtering at the edge brings in no dark fringe.
        auto dot = std::make_shared<Texture>("Dot", 32, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                dot->SetPixel(x, y,
                              Color(1, 1, 1, (x - 16) * (x - 16) + (y - 16) * (y - 16) < 200 ? 1.f : 0.f));
        for (int i = 0; i < 12; ++i) {
            SceneObject* o = scene.CreateObject("Sprite");
            // Twelve sprites in steps of 0.45 run from x = -2.5 to 2.45, inside the view's half
            // width of 2.81. They share one texture and are slightly translucent.
            o->transform().setPosition({-2.5f + 0.45f * static_cast<float>(i), 4.f, 0.2f});
            SpriteRenderer* s = o->AddComponent<SpriteRenderer>();
            s->setSprite({dot, {0, 0, 32, 32}, 40.f, "dot"});
            s->setColor({1, 0.8f, 0.2f, 0.9f});
        }
    }
};

// Renders one frame and returns its wall time in seconds. The clock is read only after Finish(),
// so the drawing itself is counted and not just the time taken to hand over the commands.
double TimeFrame(SceneRenderer& renderer, Camera& camera) {
    const auto start = std::chrono::steady_clock::now();
    renderer.BeginFrame();
    renderer.RenderCamera(camera);
    renderer.EndFrame();
    renderer.device().Finish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The library's own timing covers the full frames only. The empty frames are timed by hand
// afterwards, and both totals come from TimeFrame so that their ratio compares like with like.
void BM_FrameRatio(benchmark::State& state) {
    Debug::SetEcho(false);
    Screen::SetResolution(1080, 1920, false);
    SceneRenderer renderer;
    if (!renderer.device().Ready()) {
        state.SkipWithError("no OpenGL ES 3 context");
        return;
    }
    BenchScene empty(false);
    double emptyTotal = 0, fullTotal = 0;
    {
        // The inner block destroys the full scene before the empty camera is timed, so none of its
        // objects exist during the baseline.
        BenchScene full(true);
        for (int i = 0; i < 3; ++i) TimeFrame(renderer, *full.camera);  // compile and upload first
        for (auto _ : state) fullTotal += TimeFrame(renderer, *full.camera);
        // Read before the empty frames run on the same device.
        state.counters["draws"] = renderer.device().stats().drawCalls;
    }
    for (int i = 0; i < 3; ++i) TimeFrame(renderer, *empty.camera);
    // After the loop above, iterations() is the number of full frames timed, so both totals cover
    // the same number of frames.
    for (int i = 0; i < state.iterations(); ++i) emptyTotal += TimeFrame(renderer, *empty.camera);
    const double n = static_cast<double>(state.iterations());
    // Seconds to mean milliseconds: a total of 0.6 s over 30 frames gives 20 ms.
    state.counters["full_ms"] = fullTotal / n * 1e3;
    state.counters["empty_ms"] = emptyTotal / n * 1e3;
    // Both totals span n frames, so n cancels out. The guard avoids dividing by zero.
    state.counters["ratio"] = emptyTotal > 0 ? fullTotal / emptyTotal : 0;
}
BENCHMARK(BM_FrameRatio)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_BuildDrawList(benchmark::State& state) {
    Debug::SetEcho(false);
    Screen::SetResolution(1080, 1920, false);
    BenchScene full(true);
    // The factory returns an empty pointer, so the device gets no GL context and the loop measures
    // CPU work alone.
    SceneRenderer renderer(std::make_unique<GraphicsDevice>([] { return std::unique_ptr<GLContext>(); }));
    // One list serves all iterations, so the loop does not time building a new list object for
    // each frame.
    DrawList list;
    for (auto _ : state) {
        renderer.BuildDrawList(*full.camera, list);
        benchmark::DoNotOptimize(list.items().data());
    }
    state.counters["items"] = static_cast<double>(list.size());
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
