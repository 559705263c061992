// Start-up of the whole game with a large saved town: the time from creating the game (content,
// window, scene) to `OnGameReady`, headless, against a real server-time service on loopback.
//
// The town: 1,000 finished buildings, the twelve authored variants in turn, each on free cells,
// with the first-time tutorial done and every region unlocked, written once through the town
// records and the save store exactly as the game writes them. The authored map (36 × 36 cells)
// cannot hold that many, so the run uses a copy of the authored content whose map is 84 × 84
// cells in 49 regions of 12 × 12; everything else is as authored.
//
// Counters:
//   to_ready_ms  construction of the game to `OnGameReady` (the timed figure; target < 300 ms);
//   start_ms     the part spent in `Start()`: content, window, scene;
//   peak_rss_mb  the process's peak resident memory. It is the process's, so run this row alone
//                (--benchmark_filter=Startup) for a figure that is the game's own.
//
// Frames before game-ready are paced to the wall clock (1/60 s) as in the game, so the figure
// includes waiting for the frames the start-up sequence spans.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "LargeTownSave.h"
#include "TimeServer.h"
#include "app/GameApp.h"
#include "core/StaticEventsManager.h"
#include "engine/Log.h"
#include "engine/Settings.h"

namespace {

using namespace Mirewick;
using Clock = std::chrono::steady_clock;

double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_StartupLargeTown(benchmark::State& state) {
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
    Tools::TimeServer server;
    const int port = server.Start("127.0.0.1", 0);
    if (port < 0) {
        state.SkipWithError("the time server could not start");
        return;
    }
    const std::string folder = MirewickBench::MakeTempFolder("mirewick-startup");
    const std::string contentFolder = folder + "/content";
    const std::string dataFolder = folder + "/data";
    std::string error;
    if (!MirewickBench::WriteLargeMapContent(contentFolder, error) ||
        !MirewickBench::WriteLargeTown(contentFolder, dataFolder, error)) {
        state.SkipWithError(error.c_str());
        std::filesystem::remove_all(folder);
        return;
    }

    Engine::Settings settings;
    settings.headless = true;
    settings.seconds = 0;
    settings.dataDir = dataFolder;
    settings.contentDir = contentFolder;
    settings.timeUrl = "http://127.0.0.1:" + std::to_string(port);

    double toReady = 0.0;
    double start = 0.0;
    bool failed = false;
    for (auto _ : state) {
        Clock::time_point readyAt{};
        const Clock::time_point begin = Clock::now();
        auto app = std::make_unique<GameApp>(settings);
        if (!app->Start()) {
            state.SkipWithError("the game could not start");
            failed = true;
            break;
        }
        const Clock::time_point started = Clock::now();
        Engine::Subscription ready =
            StaticEventsManager::OnGameReady.Subscribe([&readyAt] { readyAt = Clock::now(); });
        app->Run();
        if (!app->IsGameReady() || readyAt == Clock::time_point{}) {
            state.SkipWithError("the game did not get ready");
            failed = true;
            break;
        }
        if (nlohmann::json::parse(app->SummaryJson()).value("buildings", 0) !=
            MirewickBench::LARGE_TOWN_BUILDINGS) {
            state.SkipWithError("the town did not load every building");
            failed = true;
            break;
        }
        const double seconds = std::chrono::duration<double>(readyAt - begin).count();
        state.SetIterationTime(seconds);
        toReady += seconds;
        start += std::chrono::duration<double>(started - begin).count();
        ready.Leave();
        app.reset();
    }
    server.Stop();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    if (failed) {
        return;
    }
    const double runs = double(state.iterations());
    state.counters["to_ready_ms"] = toReady / runs * 1000.0;
    state.counters["start_ms"] = start / runs * 1000.0;
    state.counters["peak_rss_mb"] = PeakRssMb();
    state.counters["buildings"] = MirewickBench::LARGE_TOWN_BUILDINGS;
}

}  // namespace

BENCHMARK(BM_StartupLargeTown)
    ->Name("Startup/LargeTownToGameReady")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
