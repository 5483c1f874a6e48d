// The save record's costs. Round trip in memory (JSON text, key stream and hash, and back) with 64 skins and
// 12 test groups — goal: under 0.2 ms; and the atomic save to disk (temp file, sync, rename, folder sync),
// which is bounded by the disk rather than by the code.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/testing/TestApp.h"
#include "game/core/SaveData.h"
#include "game/core/WeakEncrypter.h"

namespace {

using Corvane::SaveData;
using Corvane::Skin;
using Varnek::WeakEncrypter;

// A player deep into the game: every slot assigned, 64 skins in mixed states, one worn.
SaveData FullRecord() {
    SaveData record;
    for (int i = 0; i < 480; ++i) record.IncrementLastLevelIndex();
    record.SetTestGroupCount(12);
    for (int i = 0; i < 12; ++i) record.SetTestGroup(i, "group_" + std::to_string(i) + "_variant_b");
    record.setNotificationDays(21);
    std::vector<std::int32_t> ids;
    for (int i = 0; i < 64; ++i) ids.push_back(i);
    record.SetSkinIds(ids);
    for (int i = 0; i < 64; ++i) record.SetSkinState(i, i % 3 ? Skin::state::NotSelect : Skin::state::Lock);
    record.SetSkinState(5, Skin::state::Select);
    return record;
}

void BM_SaveRoundTripInMemory(benchmark::State& state) {
    const SaveData record = FullRecord();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string file = WeakEncrypter::Encrypt(record.ToJson(), PELLIMOR_SAVE_KEY);
        const auto text = WeakEncrypter::Decrypt(file, PELLIMOR_SAVE_KEY);
        auto back = SaveData::FromJson(*text);
        benchmark::DoNotOptimize(back);
        bytes = file.size();
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveRoundTripInMemory)->Unit(benchmark::kMicrosecond);

void BM_SaveToDisk(benchmark::State& state) {
    easel::testing::TestApp app;  // a temporary data folder of its own
    const SaveData record = FullRecord();
    for (auto _ : state) record.Save();
}
BENCHMARK(BM_SaveToDisk)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
