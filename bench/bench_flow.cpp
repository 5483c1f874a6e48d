// The game's level flow in-process, as `pellimor --headless --autoplay N` runs it: the main scene on a
// headless App, played level after level by the built-in player through the real input path.
//   (a) the frame that ends a level and prepares the next (the frame in which the level's record changes):
//       its process CPU time, median and worst over the first 20 level changes. Goal <= 2 ms.
//   (b) VmRSS at each level end over 50 levels, no frame drawn. Goal <= 100 MB and flat from level 10 on
//       (flat: no level end after the 10th more than 5 MB above the 10th's).
//   (d) painting the boss overlay's pictures (done when the overlay is first drawn, or ahead at start-up),
//       CPU time in all, and the same from every sample of every pixel for comparison. Goal: <= 50 ms in all
//       (three frames), on a drawn frame but never on a level-change frame.
//   (c) the same with frames drawn (EGL headless, llvmpipe): every 30th frame and every frame the game asks
//       for, in a child process of its own so that (b) is not coloured by it. Goal <= 150 MB. It also prints
//       the GL driver's share (an empty scene with one drawn frame) and the game's above it.
// Options: --levels N (default 50), --draw-every K (default 30), --drawn (only (c), in this process),
// --headless (only (a) and (b)).
// Not a Google Benchmark: one run of the flow is the measurement. Exits 1 when the player fails.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "app/Autoplay.h"
#include "engine/app/App.h"
#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/SceneRenderer.h"
#include "game/GameStartup.h"
#include "game/core/Manager.h"
#include "game/puzzle/Level.h"
#include "game/scene/BossOverlayTemplate.h"
#include "game/scene/MainScene.h"
#include "game/scene/SampledPicture.h"
#include "services/ads/HouseAdNetwork.h"
#include "services/remoteconfig/DesktopRemoteConfig.h"

namespace {

constexpr double kPrepareGoalMs = 2.0;
constexpr double kHeadlessGoalMb = 100.0;
constexpr double kDrawnGoalMb = 150.0;
constexpr double kPaintGoalMs = 50.0;
constexpr int kPrepareSamples = 20;
constexpr int kFlatFrom = 10;
constexpr double kFlatMarginMb = 5.0;

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// VmRSS of this process in MB (MiB), 0 when it cannot be read.
double RssMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0;
}

// Resident memory of this process split by where it lies (MiB): pages of the GL driver's mapped libraries,
// other mapped files (the program, other libraries, fonts) and anonymous memory (heap and mappings: ours and
// the driver's, GPU copies included).
struct RssSplit {
    double driverFiles = 0, otherFiles = 0, anonymous = 0;
};

RssSplit ReadRssSplit() {
    RssSplit split;
    std::ifstream smaps("/proc/self/smaps");
    std::string line, name;
    while (std::getline(smaps, line)) {
        if (line.rfind("Rss:", 0) == 0) {
            const double mb = std::strtod(line.c_str() + 4, nullptr) / 1024.0;
            const bool file = !name.empty() && name[0] == '/';
            const bool driver =
                name.find("/dri/") != std::string::npos || name.find("libLLVM") != std::string::npos ||
                name.find("libgallium") != std::string::npos || name.find("libglapi") != std::string::npos;
            (file ? (driver ? split.driverFiles : split.otherFiles) : split.anonymous) += mb;
            continue;
        }
        // A mapping's header: "start-end perms offset dev inode [name]"; field lines start "Key:".
        std::istringstream fields(line);
        std::string range, perms, offset, device, inode;
        fields >> range >> perms >> offset >> device >> inode;
        if (range.find('-') == std::string::npos || range.back() == ':') continue;
        name.clear();
        fields >> name;
    }
    return split;
}

const void* CurrentRecord() {
    easel::SceneObject* object = easel::Scene::current().Find("Manager");
    auto* manager = object ? object->GetComponent<Corvane::Manager>() : nullptr;
    const Corvane::Level* level = manager ? manager->level() : nullptr;
    return level ? level->LevelInfo().get() : nullptr;
}

struct FlowResult {
    bool ok = false;
    std::vector<double> rss;             // at each level end
    RssSplit peakSplit;                  // at the level end with the most (frames drawn)
    double gpuMb = 0, reloadableMb = 0;  // GPU texture copies at the last level end (frames drawn)
    std::vector<easel::GraphicsDevice::TextureCopy> copies;  // the same, one by one
    std::vector<double> prepareMs;                           // the frames in which the record changed
};

FlowResult RunFlow(int levels, bool drawn, int drawEvery, const std::string& dataDir) {
    FlowResult result;
    easel::Debug::SetEcho(false);
    pellimor::app::AutoplayOptions a;
    a.levels = levels;
    a.seed = 1;
    pellimor::app::Autoplay bot(a);
    bot.onLevelEnd = [&result, drawn](const pellimor::app::AutoplayLevelEnd&) {
        result.rss.push_back(RssMb());
        if (!drawn) return;
        if (result.rss.back() >= *std::max_element(result.rss.begin(), result.rss.end()))
            result.peakSplit = ReadRssSplit();
        const easel::GraphicsDevice::Stats stats = easel::Graphics::renderer().device().stats();
        result.gpuMb = static_cast<double>(stats.textureBytes) / (1024.0 * 1024.0);
        result.reloadableMb = static_cast<double>(stats.reloadableTextureBytes) / (1024.0 * 1024.0);
        result.copies = easel::Graphics::renderer().device().TextureCopies();
    };

    easel::Graphics::setDrawMode(drawn ? easel::Graphics::DrawMode::OnRequest
                                       : easel::Graphics::DrawMode::Off);
    pellimor::services::RemoteConfigService::SetCurrent(
        std::make_shared<pellimor::services::DesktopRemoteConfig>(std::filesystem::path{}));
    Corvane::RegisterGame();
    easel::AppSettings settings;
    settings.dataDir = dataDir;
    settings.seed = 1;
    settings.useEnvironmentLocale = false;
    easel::App app(settings, bot.Wrap(std::make_unique<easel::HeadlessPlatform>()));
    pellimor::services::HouseAdNetwork::Settings ads;
    ads.seed = 1;
    pellimor::services::AdMediationSdk::SetCurrent(std::make_shared<pellimor::services::HouseAdNetwork>(ads));
    app.Start(Corvane::MainScene::Build);

    const void* record = CurrentRecord();
    // A generous frame budget: 10 minutes of game time a level.
    const long long budget = static_cast<long long>(levels) * 36000;
    for (long long frame = 0; frame < budget && !bot.done() && !bot.failed(); ++frame) {
        if (drawn && drawEvery > 0 && frame % drawEvery == 0) easel::Graphics::RequestFrame();
        const double start = ProcessCpuMs();
        if (!app.Frame()) break;
        const double spent = ProcessCpuMs() - start;
        const void* now = CurrentRecord();
        if (now != record && record != nullptr && now != nullptr) result.prepareMs.push_back(spent);
        record = now;
    }
    result.ok = bot.done() && !bot.failed();
    if (!result.ok)
        std::fprintf(stderr, "bench_flow: the player did not finish: %s\n", bot.SummaryLine().c_str());
    easel::Graphics::Shutdown();
    return result;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void PrintRss(const char* label, const std::vector<double>& rss, double goal) {
    if (rss.empty()) {
        fmt::print("{}: no level ended\n", label);
        return;
    }
    const double top = *std::max_element(rss.begin(), rss.end());
    double growth = 0;
    if (rss.size() > static_cast<std::size_t>(kFlatFrom - 1)) {
        const double at10 = rss[kFlatFrom - 1];
        for (std::size_t i = kFlatFrom - 1; i < rss.size(); ++i) growth = std::max(growth, rss[i] - at10);
    }
    const double at10 = rss.size() >= static_cast<std::size_t>(kFlatFrom) ? rss[kFlatFrom - 1] : 0;
    fmt::print(
        "{}: RSS at level end: first {:.1f} MB, level {} {:.1f} MB, last (level {}) {:.1f} MB, max {:.1f} "
        "MB, "
        "max growth after level {} {:+.1f} MB   goal <= {:.0f} MB and flat from level {} on   {}\n",
        label, rss.front(), kFlatFrom, at10, rss.size(), rss.back(), top, kFlatFrom, growth, goal, kFlatFrom,
        top <= goal && growth <= kFlatMarginMb ? "MET" : "NOT MET");
}

std::string FreshDataDir(const char* tag) {
    const std::string dir = fmt::format("/tmp/pellimor_bench_flow_{}_{}", tag, getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// RSS of this process after one drawn frame of an empty scene: what the GL driver (here the software
// rasterizer) costs before the game draws anything.
double DriverBaselineMb() {
    easel::Debug::SetEcho(false);
    easel::Graphics::setDrawMode(easel::Graphics::DrawMode::OnRequest);
    {
        easel::AppSettings settings;
        const std::string dir = FreshDataDir("baseline");
        settings.dataDir = dir;
        settings.useEnvironmentLocale = false;
        easel::App app(settings, std::make_unique<easel::HeadlessPlatform>());
        app.Start([] {});
        easel::Graphics::RequestFrame();
        app.Frame();
        easel::Graphics::RequestFrame();
        app.Frame();
        std::filesystem::remove_all(dir);
    }
    const double rss = RssMb();
    easel::Graphics::Shutdown();
    return rss;
}

}  // namespace

int main(int argc, char** argv) {
    int levels = 50, drawEvery = 30;
    bool drawnOnly = false, headlessOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--levels" && i + 1 < argc)
            levels = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--draw-every" && i + 1 < argc)
            drawEvery = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--drawn")
            drawnOnly = true;
        else if (arg == "--headless")
            headlessOnly = true;
        // Other arguments (bench/run.sh passes Google Benchmark's) are ignored.
    }

    if (drawnOnly) {
        const double driver = DriverBaselineMb();
        const std::string dir = FreshDataDir("drawn");
        const FlowResult drawn = RunFlow(levels, true, drawEvery, dir);
        std::filesystem::remove_all(dir);
        PrintRss(
            fmt::format("(c) {} levels, frames drawn (every {}th and on request)", levels, drawEvery).c_str(),
            drawn.rss, kDrawnGoalMb);
        const double peak = drawn.rss.empty() ? 0.0 : *std::max_element(drawn.rss.begin(), drawn.rss.end());
        fmt::print(
            "    of it the GL driver with an empty scene and one drawn frame: {:.1f} MB; the game above it: "
            "max {:.1f} MB\n",
            driver, peak - driver);
        fmt::print(
            "    at that level end: the driver's mapped libraries {:.1f} MB, other mapped files (program, "
            "libraries, fonts) {:.1f} MB, anonymous memory (heap and mappings, ours and the driver's) {:.1f} "
            "MB\n",
            drawn.peakSplit.driverFiles, drawn.peakSplit.otherFiles, drawn.peakSplit.anonymous);
        fmt::print(
            "    GPU texture copies at the last level end: {:.1f} MB, of them reloadable {:.1f} MB (budget "
            "{} MB)\n",
            drawn.gpuMb, drawn.reloadableMb, easel::GraphicsDevice::kReloadableTextureBudget >> 20);
        // Where the memory that stays goes: the largest copies that cannot be dropped, and a summary.
        double fixedMb = 0, residentMb = 0;
        int shown = 0;
        for (const auto& copy : drawn.copies) {
            const double mb = static_cast<double>(copy.bytes) / (1024.0 * 1024.0);
            if (copy.pixelsResident)
                residentMb += static_cast<double>(copy.width) * copy.height * 4 / (1024.0 * 1024.0);
            if (copy.reloadable) continue;
            fixedMb += mb;
            if (shown++ < 12)
                fmt::print("      {:6.2f} MB  {}x{}  {}\n", mb, copy.width, copy.height, copy.name);
        }
        fmt::print(
            "    not reloadable: {} copies, {:.1f} MB on the GPU; CPU pixels held beside the copies: {:.1f} "
            "MB\n",
            std::count_if(drawn.copies.begin(), drawn.copies.end(),
                          [](const auto& c) { return !c.reloadable; }),
            fixedMb, residentMb);
        return drawn.ok ? 0 : 1;
    }

    const std::string dir = FreshDataDir("headless");
    const FlowResult headless = RunFlow(levels, false, 0, dir);
    std::filesystem::remove_all(dir);
    std::vector<double> prepare = headless.prepareMs;
    if (prepare.size() > static_cast<std::size_t>(kPrepareSamples)) prepare.resize(kPrepareSamples);
    const double median = Median(prepare);
    const auto worstAt = std::max_element(prepare.begin(), prepare.end());
    const double worst = prepare.empty() ? 0 : *worstAt;
    fmt::print(
        "(a) level-end frame preparing the next level, CPU time over {} levels: median {:.3f} ms, worst "
        "{:.3f} "
        "ms (level change {})   goal <= {:.1f} ms   {}\n",
        prepare.size(), median, worst, prepare.empty() ? 0 : worstAt - prepare.begin() + 1, kPrepareGoalMs,
        worst <= kPrepareGoalMs ? "MET" : "NOT MET");
    PrintRss(fmt::format("(b) {} levels, headless (no frame drawn)", levels).c_str(), headless.rss,
             kHeadlessGoalMb);
    std::fflush(stdout);

    {
        double painted = 0, everySample = 0;
        for (const auto& texture : Corvane::BossOverlayTemplate::Pictures()) {
            double start = ProcessCpuMs();
            texture->pixels();
            const double ms = ProcessCpuMs() - start;
            painted += ms;
            if (ms >= 5.0)
                fmt::print("      {:6.1f} ms  {}x{}  {}\n", ms, texture->width(), texture->height(),
                           texture->path());
            start = ProcessCpuMs();
            Corvane::SampledPicture::PaintEverySample(*texture);
            everySample += ProcessCpuMs() - start;
            texture->ReleasePixels();
        }
        fmt::print(
            "(d) boss overlay pictures painted: {:.1f} ms in all (every sample of every pixel: {:.1f} ms)   "
            "goal "
            "<= {:.0f} ms   {}\n",
            painted, everySample, kPaintGoalMs, painted <= kPaintGoalMs ? "MET" : "NOT MET");
        std::fflush(stdout);
    }

    if (headlessOnly) return headless.ok ? 0 : 1;
    // (c) in a process of its own.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command =
        fmt::format("'{}' --drawn --levels {} --draw-every {}", self, levels, drawEvery);
    const int drawnStatus = std::system(command.c_str());
    return headless.ok && drawnStatus == 0 ? 0 : 1;
}
