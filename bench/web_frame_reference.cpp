// The desktop side of the web page's frame time (bench/web_bench.mjs): the game run exactly as
// `pellimor ARGS` runs it headless (GameRun: the command line's services, the built-in player, the main
// scene), with each frame timed, so the page's frame can be set against the same frames natively.
//   web_frame_reference [--drawn] [--audio] PELLIMOR-ARGS...   (PELLIMOR-ARGS must include --headless)
// --drawn draws every frame through the headless EGL device (Mesa llvmpipe) as the page draws every
// animation frame (GALLIUM_NOOP=1 in the environment: Mesa takes the GL calls and rasterises nothing, which
// is the page's side of WebGL); without it the headless run draws nothing, as `pellimor --headless` does.
// --audio plays through OpenAL as the page does (ALSOFT_DRIVERS=null: mixed on OpenAL Soft's thread, as the
// page's sound is on the browser's audio thread); headless runs are otherwise silent. Prints one line:
//   web frame reference: N frames (drawn|not drawn), thread CPU mean A ms, median B ms, p95 C ms; wall mean D
//   ms
// Thread CPU is the calling thread's only: llvmpipe's rasteriser threads are left out, as the browser's GPU
// process is on the page's side.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <string_view>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "app/CommandLine.h"
#include "app/GameRun.h"
#include "engine/audio/Audio.h"
#include "engine/render/Graphics.h"

namespace {

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double WallMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

double Mean(const std::vector<double>& v) {
    return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

}  // namespace

int main(int argc, char** argv) {
    bool drawn = false, audio = false;
    std::vector<const char*> args{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--drawn")
            drawn = true;
        else if (std::string_view(argv[i]) == "--audio")
            audio = true;
        else
            args.push_back(argv[i]);
    }
    const pellimor::app::CommandLineResult parsed =
        pellimor::app::ParseCommandLine(static_cast<int>(args.size()), args.data());
    if (const auto* error = std::get_if<pellimor::app::CommandLineError>(&parsed)) {
        std::fputs(pellimor::app::FormatCommandLineError(*error).c_str(), stderr);
        return 2;
    }
    const auto& options = std::get<pellimor::app::CommandLineOptions>(parsed);
    if (!options.headless) {
        std::fputs("web_frame_reference: needs --headless (the frames are timed back to back)\n", stderr);
        return 2;
    }
    if (audio) easel::Audio::OpenDefaultBackend();
    pellimor::app::GameRun run(options);
    run.Start();
    if (drawn) easel::Graphics::setDrawMode(easel::Graphics::DrawMode::EveryFrame);
    std::vector<double> cpu, wall;
    for (;;) {
        const double c0 = ThreadCpuMs(), w0 = WallMs();
        const bool more = run.Step();
        cpu.push_back(ThreadCpuMs() - c0);
        wall.push_back(WallMs() - w0);
        if (!more) break;
    }
    const int status = run.Finish();
    std::fputs(
        fmt::format("web frame reference: {} frames ({}{}), thread CPU mean {:.4f} ms, median {:.4f} ms, p95 "
                    "{:.4f} ms; wall mean {:.4f} ms\n",
                    cpu.size(), drawn ? "drawn" : "not drawn", audio ? ", with sound" : "", Mean(cpu),
                    Percentile(cpu, 0.5), Percentile(cpu, 0.95), Mean(wall))
            .c_str(),
        stdout);
    return status;
}
