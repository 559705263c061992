// Start-up of the whole game with a large saved town: the time from creating the game (content,
// window, scene) to `OnGameReady`, headless, against a real server-time service on loopback.
//
// The save holds 1,000 finished buildings, the twelve authored variants in turn, with the
// first-time tutorial done and every expansion region unlocked; it is written once through the
// town records and the save store, exactly as the game writes it. Buildings stand three cells
// apart, so no two overlap; the authored map is smaller than such a town, so most stand beyond
// its cells, which costs loading the same and the grid ignores.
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
#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "TimeServer.h"
#include "app/GameApp.h"
#include "buildings/SO_BuildingGeneralData.h"
#include "buildings/SO_BuildingStaticDatas.h"
#include "core/ContentCheck.h"
#include "core/ContentDatabase.h"
#include "core/ContentErrors.h"
#include "core/StaticEventsManager.h"
#include "core/StaticInterface.h"
#include "engine/DateTime.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "persistence/PlayerCurrencyData.h"
#include "persistence/PlayerDataManager.h"
#include "persistence/PlayerWorldData.h"
#include "persistence/StaticJsonPrefs.h"
#include "time/IRuntimeTimerController.h"
#include "tutorial/PlayerTutorialData.h"
#include "tutorial/TutorialsContentSection.h"
#include "world/SO_ExpandMapStaticData.h"

namespace {

using namespace Mirewick;
using Clock = std::chrono::steady_clock;

constexpr int BUILDINGS = 1000;
constexpr int PER_ROW = 32;
constexpr int PITCH = 3;  // the largest footprint is 3 × 3
constexpr const char* PASSWORD = "Hq3Lp";

std::string MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mirewick-startup-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    return pattern;
}

/// The device's clock, for the unique IDs the town gives its records while the save is written.
class WritingClock : public IRuntimeTimerController {
public:
    explicit WritingClock(Engine::DateTime now) : _now(now) {}
    bool IsInitializeData() const override { return true; }
    bool IsTimeSyncron() const override { return true; }
    Engine::DateTime CurrentTime_DateTime() const override { return _now; }
    std::int32_t CurrentRuntime_Second() const override { return 0; }
    std::int32_t MaxIdleTimeInSecond() const override { return 8 * 3600; }
    Engine::DateTime LastPlayerLoginBefore() const override { return _now; }

private:
    Engine::DateTime _now;
};

double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

/// Writes the saved town into `folder`; false with a reason when the content cannot be read.
bool WriteLargeTown(const std::string& folder, std::string& error) {
    Engine::Settings settings;
    ContentErrors errors;
    auto content =
        ContentDatabase::Load(ContentCheck::ContentDir(settings), ContentCheck::AssetsDir(settings), errors);
    if (!content) {
        error = errors.Report();
        return false;
    }
    const auto* tutorials = content->Section<TutorialsContentSection>();
    const auto& buildings = content->Buildings().BuildingDatas;
    if (!tutorials || buildings.empty()) {
        error = "the content has no tutorials or no buildings";
        return false;
    }

    StaticJsonPrefs::Configure(folder, PASSWORD);
    StaticJsonPrefs::InitializeData();
    const Engine::DateTime now = Engine::DateTime::SystemNow();
    const std::int64_t built = now.AddSeconds(-2.0 * 86400.0).Ticks();
    const std::int64_t finished = now.AddSeconds(-86400.0).Ticks();

    WritingClock clock(now);
    StaticInterface::RuntimeTimerController = &clock;
    PlayerWorldData town(content->Expansion().ExpandMapDefaultDatas);
    for (auto& region : town.MapDatas) {
        region->IsUnlocked = true;
    }
    for (int i = 0; i < BUILDINGS; ++i) {
        const auto* data = buildings[std::size_t(i) % buildings.size()];
        auto record = std::make_shared<World::PlayerBuildingData>(
            data->VariantID->ID, 1, Engine::Vec2Int{(i % PER_ROW) * PITCH, (i / PER_ROW) * PITCH}, built,
            finished, 0.0f, "", 0, 0, false);
        town.AddingBuilding(record);
    }
    town.SaveTownName("Great Bog");
    town.SaveExpandData();
    town.SaveBuildingData();
    StaticInterface::RuntimeTimerController = nullptr;

    PlayerCurrencyData wallet;
    wallet.PlayerPebbles = 250000;
    wallet.PlayerShinyPebbles = 500;
    wallet.SaveData();
    PlayerTutorialData(tutorials->All()).SaveTutorial(tutorials->FirstTimeTutorial());

    StaticJsonPrefs::SetInt(PlayerDataManager::IS_FOUND_PLAYER_DATA_KEY, 1);
    StaticJsonPrefs::SetString(PlayerDataManager::PLAYER_LAST_SAVED_TIME_DATE_DATA_KEY, now.ToGeneralText());
    const bool written = StaticJsonPrefs::FlushCachedData();
    StaticJsonPrefs::Configure("", PASSWORD);
    if (!written) {
        error = "the save could not be written";
    }
    return written;
}

void BM_StartupLargeTown(benchmark::State& state) {
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
    Tools::TimeServer server;
    const int port = server.Start("127.0.0.1", 0);
    if (port < 0) {
        state.SkipWithError("the time server could not start");
        return;
    }
    const std::string folder = MakeFolder();
    std::string error;
    if (!WriteLargeTown(folder, error)) {
        state.SkipWithError(error.c_str());
        return;
    }

    Engine::Settings settings;
    settings.headless = true;
    settings.seconds = 0;
    settings.dataDir = folder;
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
    state.counters["buildings"] = BUILDINGS;
}

}  // namespace

BENCHMARK(BM_StartupLargeTown)
    ->Name("Startup/LargeTownToGameReady")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
