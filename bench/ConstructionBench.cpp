// Frame cost of a town full of construction sites: 300 two-by-two sites on a 40 × 30 grid, all
// counting down on the runtime tick. The clock ticks once a second, so a game second is 59 quiet
// frames and one frame in which every site updates its countdown.
//
//   QuietFrame     a frame without a tick: the scene's per-frame pass over the sites;
//   TickFrame      a frame with a tick: every site works out its time left and redraws its digits;
//   SecondAverage  one game second (one tick, 60 frames), reported per frame;
//   EmptyTown      the same grid without sites, the yardstick the rows above are measured against;
//   Traversal/1    the town with its sites through the null renderer: sorting and culling alone;
//   Traversal/0    the same without sites.
//
// Target: under 1 ms per frame for the sites' own share.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/StaticEventsManager.h"
#include "core/StaticInterface.h"
#include "engine/Camera2D.h"
#include "engine/DateTime.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/TileLayer.h"
#include "persistence/ExpandMapData.h"
#include "time/IRuntimeTimerController.h"
#include "world/GridCellTemplates.h"
#include "world/IBaseGround.h"
#include "world/IMapBuilderConstructor.h"
#include "world/MapBuilderConstructor.h"
#include "world/MapBuilderConstructorTemplate.h"
#include "world/MapInGridSystem.h"
#include "world/SO_BuildingID.h"

namespace {

using Engine::Vec2Int;
using Mirewick::StaticEventsManager;
using Mirewick::StaticInterface;
using Mirewick::World::MapBuilderConstructor;

constexpr int WIDTH = 40;
constexpr int HEIGHT = 30;
constexpr float FRAME = 1.0f / 60.0f;

/// The game clock reduced to what the sites read.
class BenchClock : public Mirewick::IRuntimeTimerController {
public:
    bool IsInitializeData() const override { return true; }
    bool IsTimeSyncron() const override { return true; }
    Engine::DateTime CurrentTime_DateTime() const override { return start.AddSeconds(double(runtime)); }
    std::int32_t CurrentRuntime_Second() const override { return runtime; }
    std::int32_t MaxIdleTimeInSecond() const override { return 8 * 3600; }
    Engine::DateTime LastPlayerLoginBefore() const override { return start; }

    void Tick() { StaticEventsManager::OnOneSecondRuntime.Invoke(++runtime); }

    Engine::DateTime start = *Engine::DateTime::FromParts(2026, 5, 1, 12, 0, 0);
    std::int32_t runtime = 0;
};

/// The grid of the town and, when asked, 300 sites covering it.
struct SiteTown {
    explicit SiteTown(bool withSites) {
        Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
        StaticEventsManager::Initialize();
        StaticInterface::RuntimeTimerController = &clock;

        auto& camera = scene.CreateObject("Camera").AddComponent<Engine::Camera2D>(5.0f);
        camera.SetPixelViewport({0, 0, 540, 960});

        Engine::SceneObject& gridObject = scene.CreateObject("Grid");
        auto& tiles = gridObject.CreateChild("Tiles").AddComponent<Engine::TileLayer>();
        auto& grid = gridObject.AddComponent<Mirewick::World::MapInGridSystem>();
        grid.SetTileLayer(&tiles);
        grid.SetBaseGroundTemplate(Mirewick::World::GridCellTemplates::BaseGroundTemplate());
        grid.SetBoundBaseGroundTemplate(Mirewick::World::GridCellTemplates::BoundBaseGroundTemplate());
        grid.Initialize();
        auto region = std::make_shared<Mirewick::World::ExpandMapData>();
        region->IsDefaultExpand = true;
        region->StartMatrixIndex = {0, 0};
        region->EndMatrixIndex = {WIDTH, HEIGHT};  // exclusive
        StaticEventsManager::OnExpandMapDataLoaded.Invoke({region});

        Mirewick::World::MapBuilderConstructorTemplate::Register(scene);
        if (withSites) {
            BuildSites(grid);
        }
        scene.Step(FRAME);  // first frames of everything
    }
    ~SiteTown() { StaticInterface::RuntimeTimerController = nullptr; }

    void BuildSites(Mirewick::World::MapInGridSystem& grid) {
        int made = 0;
        for (int x = 0; x + 1 < WIDTH; x += 2) {
            for (int y = 0; y + 1 < HEIGHT; y += 2) {
                const std::vector<Vec2Int> cells = {{x, y}, {x + 1, y}, {x, y + 1}, {x + 1, y + 1}};
                Engine::SceneObject* object =
                    scene.Instantiate(Mirewick::World::IMapBuilderConstructor::TEMPLATE_NAME);
                auto* site = object->GetComponent<MapBuilderConstructor>();
                // Days and hours left, all different; none finishes during a run.
                const double left = 1.0e6 + 977.0 * made;
                site->Initialize("Cafe-" + std::to_string(made), &cafe, "buildings/Cafe_1.svg", 1,
                                 left + 600.0, clock.CurrentTime_DateTime().AddSeconds(left).Ticks(),
                                 cells.front(), cells);
                for (const Vec2Int& cell : cells) {
                    grid.GetGridBaseByMatrix(cell)->SetMapObject(site);
                }
                sites.push_back(site);
                ++made;
            }
        }
    }

    BenchClock clock;
    Mirewick::SO_BuildingID cafe{"Cafe", "Lily Cafe"};
    Engine::Scene scene;
    std::vector<MapBuilderConstructor*> sites;
};

void BM_Construction_QuietFrame(benchmark::State& state) {
    SiteTown town(true);
    for (auto _ : state) {
        town.scene.Step(FRAME);
    }
    state.counters["sites"] = double(town.sites.size());
}

void BM_Construction_TickFrame(benchmark::State& state) {
    SiteTown town(true);
    for (auto _ : state) {
        town.clock.Tick();
        town.scene.Step(FRAME);
    }
    state.counters["sites"] = double(town.sites.size());
}

void BM_Construction_SecondAverage(benchmark::State& state) {
    SiteTown town(true);
    for (auto _ : state) {
        town.clock.Tick();
        for (int frame = 0; frame < 60; ++frame) {
            town.scene.Step(FRAME);
        }
    }
    state.SetItemsProcessed(state.iterations() * 60);  // frames: the rate is frames per second
}

void BM_Construction_EmptyTown(benchmark::State& state) {
    SiteTown town(false);
    for (auto _ : state) {
        town.clock.Tick();
        town.scene.Step(FRAME);
    }
}

void BM_Construction_Traversal(benchmark::State& state) {
    SiteTown town(state.range(0) != 0);
    Engine::NullRenderer renderer;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Engine::RenderScene(town.scene, renderer));
    }
}

}  // namespace

BENCHMARK(BM_Construction_QuietFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Construction_TickFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Construction_SecondAverage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Construction_EmptyTown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Construction_Traversal)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
