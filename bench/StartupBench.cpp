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
#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TimeServer.h"
#include "app/ContentCheck.h"
#include "app/GameApp.h"
#include "app/GameContent.h"
#include "buildings/BuildingsContentSection.h"
#include "buildings/SO_BuildingGeneralData.h"
#include "buildings/SO_BuildingStaticDatas.h"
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
#include "world/ExpansionContentSection.h"
#include "world/SO_ExpandMapStaticData.h"

namespace {

using namespace Mirewick;
using Clock = std::chrono::steady_clock;

constexpr int BUILDINGS = 1000;
constexpr int REGION_SIDE = 12;
constexpr int REGIONS_PER_SIDE = 7;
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

/// Where each building of the town stands.
struct Placement {
    std::string variant;
    Engine::Vec2Int anchor;
};

/// The variants in turn, each at the first anchor (row by row) where its footprint finds free
/// cells; fewer than `BUILDINGS` when the map is full.
std::vector<Placement> PlanTown(const SO_BuildingStaticDatas& catalogue, int side) {
    std::vector<bool> taken(std::size_t(side * side), false);
    auto fits = [&](int ax, int ay, Engine::Vec2Int size) {
        if (ax + size.x > side || ay + size.y > side) {
            return false;
        }
        for (int y = 0; y < size.y; ++y) {
            for (int x = 0; x < size.x; ++x) {
                if (taken[std::size_t((ay + y) * side + ax + x)]) {
                    return false;
                }
            }
        }
        return true;
    };
    std::vector<Placement> town;
    const auto& variants = catalogue.BuildingTemplateTemplates;
    for (int i = 0; i < BUILDINGS && !variants.empty(); ++i) {
        const MapBuildingTemplateData& v = variants[std::size_t(i) % variants.size()];
        bool placed = false;
        for (int y = 0; y < side && !placed && v.VariantID; ++y) {
            for (int x = 0; x < side && !placed; ++x) {
                if (!fits(x, y, v.Footprint)) {
                    continue;
                }
                for (int dy = 0; dy < v.Footprint.y; ++dy) {
                    for (int dx = 0; dx < v.Footprint.x; ++dx) {
                        taken[std::size_t((y + dy) * side + x + dx)] = true;
                    }
                }
                town.push_back({v.VariantID->ID, {x, y}});
                placed = true;
            }
        }
        if (!placed) {
            break;
        }
    }
    return town;
}

/// A copy of the authored content in `folder` with a map of `REGIONS_PER_SIDE`² regions, the
/// middle one the default.
bool WriteLargeMapContent(const std::string& folder, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::copy(ContentCheck::ContentDir(Engine::Settings{}), folder, fs::copy_options::recursive, ec);
    if (ec) {
        error = "cannot copy the content: " + ec.message();
        return false;
    }
    std::ifstream in(fs::path(folder) / "expansion.json");
    nlohmann::json expansion = nlohmann::json::parse(in, nullptr, false);
    if (expansion.is_discarded()) {
        error = "cannot read expansion.json";
        return false;
    }
    nlohmann::json regions = nlohmann::json::array();
    const int middle = REGIONS_PER_SIDE / 2;
    for (int ry = 0; ry < REGIONS_PER_SIDE; ++ry) {
        for (int rx = 0; rx < REGIONS_PER_SIDE; ++rx) {
            const bool home = rx == middle && ry == middle;
            regions.push_back({{"IsDefaultExpand", home},
                               {"IsUnlocked", home},
                               {"StartMatrixIndex", {rx * REGION_SIDE, ry * REGION_SIDE}},
                               {"EndMatrixIndex", {(rx + 1) * REGION_SIDE, (ry + 1) * REGION_SIDE}}});
        }
    }
    expansion["ExpandMapDefaultDatas"] = regions;
    std::ofstream(fs::path(folder) / "expansion.json") << expansion.dump(2);
    return true;
}

/// Writes the saved town into `dataFolder`, for the content in `contentFolder`.
bool WriteLargeTown(const std::string& contentFolder, const std::string& dataFolder, std::string& error) {
    Engine::Settings settings;
    settings.contentDir = contentFolder;
    ContentErrors errors;
    auto content =
        GameContent::Load(ContentCheck::ContentDir(settings), ContentCheck::AssetsDir(settings), errors);
    if (!content) {
        error = errors.Report();
        return false;
    }
    const auto* tutorials = content->Section<TutorialsContentSection>();
    if (!tutorials) {
        error = "the content has no tutorials";
        return false;
    }
    const std::vector<Placement> plan =
        PlanTown(content->Require<BuildingsContentSection>().Catalogue(), REGIONS_PER_SIDE * REGION_SIDE);
    if (int(plan.size()) != BUILDINGS) {
        error = "the map has no room for the town";
        return false;
    }

    StaticJsonPrefs::Configure(dataFolder, PASSWORD);
    StaticJsonPrefs::InitializeData();
    const Engine::DateTime now = Engine::DateTime::SystemNow();
    const std::int64_t built = now.AddSeconds(-2.0 * 86400.0).Ticks();
    const std::int64_t finished = now.AddSeconds(-86400.0).Ticks();

    WritingClock clock(now);
    StaticInterface::RuntimeTimerController = &clock;
    PlayerWorldData town(content->Require<ExpansionContentSection>().Data().ExpandMapDefaultDatas);
    for (auto& region : town.MapDatas) {
        region->IsUnlocked = true;
    }
    for (const Placement& p : plan) {
        town.AddingBuilding(std::make_shared<World::PlayerBuildingData>(p.variant, 1, p.anchor, built,
                                                                        finished, 0.0f, "", 0, 0, false));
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
    const std::string contentFolder = folder + "/content";
    const std::string dataFolder = folder + "/data";
    std::string error;
    if (!WriteLargeMapContent(contentFolder, error) || !WriteLargeTown(contentFolder, dataFolder, error)) {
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
        if (nlohmann::json::parse(app->SummaryJson()).value("buildings", 0) != BUILDINGS) {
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
    state.counters["buildings"] = BUILDINGS;
}

}  // namespace

BENCHMARK(BM_StartupLargeTown)
    ->Name("Startup/LargeTownToGameReady")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
