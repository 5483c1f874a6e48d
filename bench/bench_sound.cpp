// The sound manager's per-frame update with every channel busy: four looping effects and two music pieces
// (the older one on a fade that never ends), with a full clip cache of 32. Once with steady levels, once with
// the master volume moving every frame, so every channel writes its source's volume. Goal: under 5 µs.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/sound/Channel.h"
#include "game/sound/ScriptedClipLoader.h"
#include "game/sound/SoundManager.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

struct BusyManager {
    BusyManager() {
        easel::Debug::SetEcho(false);
        easel::Time::Reset();
        easel::Clock::Set(easel::DateTime::FromCivil(2026, 12, 23, 10, 0, 0));
        easel::Audio::SetBackend(std::make_unique<easel::NullAudioBackend>());
        for (int i = 0; i < 32; ++i) loader->AddClip("se" + std::to_string(i), 2.f);
        loader->AddClip("bgm0", 600.f);
        loader->AddClip("bgm1", 600.f);
        manager = scene.CreateObject("SoundManager")->AddComponent<Varnek::SoundManager>(loader);
        manager->autoUpdate = false;
        // Fill the cache, then keep every channel busy.
        for (int i = 0; i < 32; ++i) manager->PlaySe("se" + std::to_string(i), 0, false, true, 1, 0);
        manager->ManualUpdate(0);
        for (int i = 0; i < 4; ++i) manager->PlaySe("se" + std::to_string(i), 0, true, true, 1, 0);
        manager->PlayBgm("bgm0", 0, true, 0, 0, 0, false);
        manager->ManualUpdate(0);
        // The first piece fades out for ever, so both music channels stay busy.
        manager->PlayBgm("bgm1", -6, true, 1e9f, 0, 1e9f, false);
        manager->ManualUpdate(0);
    }
    ~BusyManager() { easel::Audio::SetBackend(nullptr); }

    bool AllBusy() const {
        for (const auto& c : manager->SeChannels())
            if (!c->Playing) return false;
        for (const auto& c : manager->BgmChannels())
            if (!c->Playing) return false;
        return true;
    }

    easel::Scene scene;
    std::shared_ptr<Varnek::testing::ScriptedClipLoader> loader =
        std::make_shared<Varnek::testing::ScriptedClipLoader>();
    Varnek::SoundManager* manager = nullptr;
};

void BM_SoundManagerUpdateAllChannelsBusy(benchmark::State& state) {
    const bool moveMaster = state.range(0) != 0;
    BusyManager busy;
    if (!busy.AllBusy()) {
        state.SkipWithError("not every channel is busy");
        return;
    }
    float master = 0.f;
    for (auto _ : state) {
        if (moveMaster) busy.manager->setMasterVolume(master = master == 0.f ? -1.f : 0.f);
        busy.manager->ManualUpdate(kFrame);
    }
    if (!busy.AllBusy()) state.SkipWithError("a channel went idle during the run");
}
BENCHMARK(BM_SoundManagerUpdateAllChannelsBusy)->ArgName("moving_master")->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
