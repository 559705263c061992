// Building a town of 1,000 two-by-two buildings through the map object builder on a 64 × 64 grid,
// twelve variants taken in turn (the authored catalogue has twelve buildings).
//
//   PlaceAndCommit  the shop's path: 1,000 copies placed from the pools, then bought at once —
//                   each reported to the save layer and handed to a construction site;
//   LoadFinished    start-up with a saved town: 1,000 finished records loaded onto the map and
//                   recorded on their cells by the grid;
//   LoadBuilding    the same town still being built: 1,000 records behind construction sites;
//   OneVariant      PlaceAndCommit with every copy of the same variant, the worst case of the
//                   pool rule (all twelve variants grow whenever the wanted one runs out).
//
// Each row includes the first frame after the work. Counters: microseconds and heap bytes per
// building (bytes still allocated after the work, scene included), and the pooled instances.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "buildings/SO_BuildingGeneralData.h"
#include "buildings/SO_BuildingStaticDatas.h"
#include "buildings/SO_DecorationStaticData.h"
#include "core/StaticEventsManager.h"
#include "core/StaticInterface.h"
#include "engine/DateTime.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TileLayer.h"
#include "persistence/ExpandMapData.h"
#include "persistence/PlayerBuildingData.h"
#include "time/IRuntimeTimerController.h"
#include "world/GridCellTemplates.h"
#include "world/MapBuilderConstructorTemplate.h"
#include "world/MapBuilding.h"
#include "world/MapInGridSystem.h"
#include "world/MapObjectBuilder.h"
#include "world/SO_BuildingID.h"

namespace {

using Engine::Vec2Int;
using Mirewick::StaticEventsManager;
using Mirewick::StaticInterface;
using Mirewick::World::MapBuilding;
using Mirewick::World::MapObjectBuilder;
using Mirewick::World::PlayerBuildingData;

constexpr int SIDE = 64;
constexpr int BUILDINGS = 1000;
constexpr int VARIANTS = 12;
constexpr float FRAME = 1.0f / 60.0f;

class BenchClock : public Mirewick::IRuntimeTimerController {
public:
    bool IsInitializeData() const override { return true; }
    bool IsTimeSyncron() const override { return true; }
    Engine::DateTime CurrentTime_DateTime() const override { return now; }
    std::int32_t CurrentRuntime_Second() const override { return 0; }
    std::int32_t MaxIdleTimeInSecond() const override { return 8 * 3600; }
    Engine::DateTime LastPlayerLoginBefore() const override { return now; }

    Engine::DateTime now = *Engine::DateTime::FromParts(2026, 5, 1, 12, 0, 0);
};

/// Twelve 2 × 2 variants of one level each.
struct Catalogue {
    std::vector<std::unique_ptr<Mirewick::SO_BuildingID>> ids;
    std::vector<std::unique_ptr<Mirewick::SO_BuildingGeneralData>> datas;
    Mirewick::SO_BuildingStaticDatas buildings;
    Mirewick::SO_DecorationStaticData decorations;

    Catalogue() {
        for (int i = 0; i < VARIANTS; ++i) {
            const std::string id = "Variant" + std::to_string(i);
            ids.push_back(std::make_unique<Mirewick::SO_BuildingID>(id, id));
            auto data = std::make_unique<Mirewick::SO_BuildingGeneralData>();
            data->VariantID = ids.back().get();
            Mirewick::SO_BuildingDataPerLevel level;
            level.ConstructionTime = 600.0;
            level.BuildingIcon = "buildings/Cafe_1.svg";
            level.SpriteOffset = {0.5f, 0.875f, 0.0f};
            data->DataPerLevels.push_back(level);
            buildings.BuildingTemplateTemplates.push_back({ids.back().get(), "BuildingCafe", {2, 2}});
            buildings.BuildingDatas.push_back(data.get());
            datas.push_back(std::move(data));
        }
    }
    const std::string& Variant(int i) const { return ids[std::size_t(i % VARIANTS)]->ID; }
};

Vec2Int Pivot(int i) {
    return {(i % (SIDE / 2)) * 2, (i / (SIDE / 2)) * 2};
}

/// The grid, the construction sites and the builder, with the save layer reduced to naming
/// bought buildings.
struct Town {
    BenchClock clock;
    Engine::Scene scene;
    Mirewick::World::MapInGridSystem* grid = nullptr;
    MapObjectBuilder* builder = nullptr;
    Engine::Subscription naming;
    int named = 0;

    explicit Town(const Catalogue& catalogue) {
        Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
        StaticEventsManager::Initialize();
        StaticInterface::RuntimeTimerController = &clock;
        Engine::SceneObject& gridObject = scene.CreateObject("Grid");
        auto& tiles = gridObject.CreateChild("Tiles").AddComponent<Engine::TileLayer>();
        grid = &gridObject.AddComponent<Mirewick::World::MapInGridSystem>();
        grid->SetTileLayer(&tiles);
        grid->SetBaseGroundTemplate(Mirewick::World::GridCellTemplates::BaseGroundTemplate());
        grid->Initialize();
        auto region = std::make_shared<Mirewick::World::ExpandMapData>();
        region->IsDefaultExpand = true;
        region->EndMatrixIndex = {SIDE, SIDE};
        StaticEventsManager::OnExpandMapDataLoaded.Invoke({region});
        Mirewick::World::MapBuilderConstructorTemplate::Register(scene);

        builder = &scene.CreateObject("MapObjectBuilder").AddComponent<MapObjectBuilder>();
        builder->Refs().mapGridSystem = grid;
        builder->Refs().buildingStaticData = &catalogue.buildings;
        builder->Refs().decorationStaticData = &catalogue.decorations;
        builder->Initialize();
        naming = StaticEventsManager::OnBuildingPurchased.Subscribe(
            [this](auto record) { record->BuildingUniqueID = "B-" + std::to_string(++named); });
        scene.Step(FRAME);
    }
    ~Town() { StaticInterface::RuntimeTimerController = nullptr; }
};

std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

/// Runs `work` on a fresh town per iteration, timing only the work and the frame after it.
template <class Work>
void RunOnTown(benchmark::State& state, Work work) {
    Catalogue catalogue;
    double seconds = 0.0;
    double bytes = 0.0;
    double pooled = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto town = std::make_unique<Town>(catalogue);
        const std::size_t before = HeapInUse();
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        work(*town, catalogue);
        town->scene.Step(FRAME);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        state.PauseTiming();
        bytes += double(HeapInUse()) - double(before);
        pooled += double(town->builder->MapBuildingPool().size());
        town.reset();
        state.ResumeTiming();
    }
    const double runs = double(state.iterations());
    state.counters["us_per_building"] = seconds / runs / BUILDINGS * 1.0e6;
    state.counters["bytes_per_building"] = bytes / runs / BUILDINGS;
    state.counters["pooled"] = pooled / runs;
}

void PlaceAndCommit(Town& town, const Catalogue& catalogue, bool oneVariant) {
    // A batch holds one variant, as in the shop: one batch per variant.
    for (int v = 0; v < (oneVariant ? 1 : VARIANTS); ++v) {
        for (int i = v; i < BUILDINGS; i += oneVariant ? 1 : VARIANTS) {
            town.builder->CreatingMapBuilding(Pivot(i), catalogue.Variant(v));
        }
        town.builder->PurchasingData();
    }
}

void Load(Town& town, const Catalogue& catalogue, double finishFromNow) {
    std::vector<MapBuilding*> loaded;
    loaded.reserve(BUILDINGS);
    for (int i = 0; i < BUILDINGS; ++i) {
        PlayerBuildingData record(catalogue.Variant(i), 1, Pivot(i),
                                  town.clock.now.AddSeconds(-86400).Ticks(),
                                  town.clock.now.AddSeconds(finishFromNow).Ticks(), 0.0f, "", 0, 0, false);
        record.BuildingUniqueID = "B-" + std::to_string(i);
        loaded.push_back(town.builder->LoadObject(record));
    }
    StaticEventsManager::OnBuildingLoaded.Invoke(loaded);
}

void BM_PlaceAndCommit(benchmark::State& state) {
    RunOnTown(state, [](Town& town, const Catalogue& c) { PlaceAndCommit(town, c, false); });
}
void BM_OneVariant(benchmark::State& state) {
    RunOnTown(state, [](Town& town, const Catalogue& c) { PlaceAndCommit(town, c, true); });
}
void BM_LoadFinished(benchmark::State& state) {
    RunOnTown(state, [](Town& town, const Catalogue& c) { Load(town, c, -60.0); });
}
void BM_LoadBuilding(benchmark::State& state) {
    RunOnTown(state, [](Town& town, const Catalogue& c) { Load(town, c, 3600.0); });
}

}  // namespace

BENCHMARK(BM_PlaceAndCommit)->Name("TownLoad/PlaceAndCommit")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LoadFinished)->Name("TownLoad/LoadFinished")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LoadBuilding)->Name("TownLoad/LoadBuilding")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OneVariant)->Name("TownLoad/OneVariant")->Unit(benchmark::kMillisecond)->Iterations(3);
