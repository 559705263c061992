// Frog path requests, searched on one core (and on four threads at once, each with its own
// search arrays, as worker threads would):
//
//   RandomGrid     a 256 × 256 grid with 30 % of cells blocked at random; each request goes from
//                  a random free cell to a random free cell (pairs in different areas end at the
//                  reachable node nearest the goal, as frogs' requests do);
//   NewTown        the shipped town map as a new player has it: the default region open, the
//                  locked regions blocked; requests as a wandering frog makes them, from a free
//                  cell to any node of the map;
//   GrownTown      the shipped map with every region bought and rows of the authored buildings
//                  standing on it, one free street between rows;
//   TownScan       a rescan of the grown town (both graphs), as at the end of editing mode;
//   *_WorkerPool   batches of 512 RandomGrid / GrownTown requests through the path-finding service
//                  on the engine's worker pool (one thread per core but the main one), timed from
//                  the first request to the last result handed back on the main thread.
//
// Counters: items_per_second = paths per second, nodes_per_path = nodes the search closed per
// path, length = mean path length in cells.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "app/ContentCheck.h"
#include "app/GameContent.h"
#include "buildings/BuildingsContentSection.h"
#include "buildings/MapBuildingTemplateData.h"
#include "buildings/SO_BuildingStaticDatas.h"
#include "core/ContentDatabase.h"
#include "core/StaticEventsManager.h"
#include "core/StaticFrogManager.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/TileLayer.h"
#include "engine/WorkerPool.h"
#include "frogs/GridAStar.h"
#include "frogs/PathfindingAssembly.h"
#include "frogs/PathfindingService.h"
#include "persistence/ExpandMapData.h"
#include "world/ExpansionContentSection.h"
#include "world/GridCellTemplates.h"
#include "world/IBaseGround.h"
#include "world/MapInGridSystem.h"
#include "world/SO_ExpandMapStaticData.h"

namespace {

using Engine::Vec2Int;
using Engine::Vec3;

constexpr int REQUESTS = 4096;

struct Request {
    Vec3 start;
    Vec3 end;
};

/// Runs the requests round-robin and reports the figures.
void RunRequests(benchmark::State& state, const PathfindingService::Snapshots& graphs,
                 const std::vector<Request>& requests) {
    const GraphMask mask = GraphMask::Of(GraphsType::Grid_Map);
    GridAStar::Reserve(*graphs.front());
    std::size_t i = std::size_t(state.thread_index()) * 977;
    long long expanded = 0;
    double length = 0;
    for (auto _ : state) {
        const Request& r = requests[i++ % requests.size()];
        Path path = PathfindingService::ComputePath(graphs, mask, r.start, r.end);
        expanded += path.nodesExpanded;
        length += path.length;
        benchmark::DoNotOptimize(path.vectorPath.data());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["nodes_per_path"] =
        benchmark::Counter(double(expanded), benchmark::Counter::kAvgIterations);
    state.counters["length"] = benchmark::Counter(length, benchmark::Counter::kAvgIterations);
}

struct RandomGrid {
    PathfindingService::Snapshots graphs;
    std::vector<Request> requests;

    RandomGrid() {
        constexpr int SIDE = 256;
        std::mt19937 rng(256);
        std::bernoulli_distribution blocked(0.30);
        std::vector<std::uint8_t> cells(SIDE * SIDE);
        for (auto& c : cells) {
            c = blocked(rng) ? 0 : 1;
        }
        graphs.push_back(GridGraphSnapshot::Build("random", GridGeometry::Unit(SIDE, SIDE), cells));
        const auto& free = graphs.front()->WalkableNodes();
        std::uniform_int_distribution<std::size_t> pick(0, free.size() - 1);
        for (int i = 0; i < REQUESTS; ++i) {
            requests.push_back({graphs.front()->NodePosition(free[pick(rng)]),
                                graphs.front()->NodePosition(free[pick(rng)])});
        }
    }
};

void BM_Paths_RandomGrid(benchmark::State& state) {
    static const RandomGrid grid;
    RunRequests(state, grid.graphs, grid.requests);
}
BENCHMARK(BM_Paths_RandomGrid)->Unit(benchmark::kMicrosecond)->UseRealTime()->Threads(1)->Threads(4);

/// The shipped town map in the scene's own grid and path-finding, scanned.
struct Town {
    Engine::Scene scene;
    Mirewick::World::MapInGridSystem* grid = nullptr;
    PathfindingAssembly::Parts paths;
    std::vector<Request> requests;

    explicit Town(bool grown) {
        Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
        Mirewick::ContentErrors errors;
        const Engine::Settings settings;
        auto content = Mirewick::GameContent::Load(Mirewick::ContentCheck::ContentDir(settings),
                                                   Mirewick::ContentCheck::AssetsDir(settings), errors);
        if (!content) {
            return;
        }
        Mirewick::StaticEventsManager::Initialize();
        scene.CreateObject("physics").AddComponent<Engine::Physics2D>();
        Engine::SceneObject& gridObject = scene.CreateObject("Grid");
        auto& tiles = gridObject.CreateChild("Tiles").AddComponent<Engine::TileLayer>();
        grid = &gridObject.AddComponent<Mirewick::World::MapInGridSystem>();
        grid->SetTileLayer(&tiles);
        grid->SetBaseGroundTemplate(Mirewick::World::GridCellTemplates::BaseGroundTemplate());
        grid->SetBoundBaseGroundTemplate(Mirewick::World::GridCellTemplates::BoundBaseGroundTemplate());
        grid->Initialize();
        paths = PathfindingAssembly::Build(scene.CreateObject("managers"), tiles, *grid);

        std::vector<std::shared_ptr<Mirewick::World::ExpandMapData>> regions;
        for (const auto& r :
             content->Require<Mirewick::ExpansionContentSection>().Data().ExpandMapDefaultDatas) {
            regions.push_back(std::make_shared<Mirewick::World::ExpandMapData>(r));
        }
        Mirewick::StaticEventsManager::OnExpandMapDataLoaded.Invoke(regions);
        auto block = [this](Vec2Int c) {
            if (auto* cell = grid->GetGridBaseByMatrix(c)) {
                cell->SetAvailableState(false);
            }
        };
        if (!grown) {
            // A locked region's cover takes its cells.
            for (const auto& r : regions) {
                if (!r->IsDefaultExpand && !r->IsUnlocked) {
                    for (int x = r->StartMatrixIndex.x; x < r->EndMatrixIndex.x; ++x) {
                        for (int y = r->StartMatrixIndex.y; y < r->EndMatrixIndex.y; ++y) {
                            block({x, y});
                        }
                    }
                }
            }
        } else {
            const auto& templates =
                content->Require<Mirewick::BuildingsContentSection>().Catalogue().BuildingTemplateTemplates;
            std::size_t next = 0;
            for (int y = 1; y + 3 < grid->Height(); y += 4) {
                for (int x = 1; x < grid->Width();) {
                    const Vec2Int size = templates[next++ % templates.size()].Footprint;
                    if (x + size.x >= grid->Width()) {
                        break;
                    }
                    for (int dx = 0; dx < size.x; ++dx) {
                        for (int dy = 0; dy < size.y; ++dy) {
                            block({x + dx, y + dy});
                        }
                    }
                    x += size.x + 1;
                }
            }
        }
        scene.Step(1.0f / 60.0f);
        StaticAStar::OnMapScan.Invoke();

        // Wandering frogs: from where they stand (a free cell) to any node of the map.
        const auto& graph = *paths.service->FirstGridGraph()->Snapshot();
        std::mt19937 rng(36);
        std::uniform_int_distribution<std::size_t> pickFree(0, graph.WalkableNodes().size() - 1);
        std::uniform_int_distribution<int> pickAny(0, graph.NodeCount() - 1);
        for (int i = 0; i < REQUESTS; ++i) {
            requests.push_back(
                {graph.NodePosition(graph.WalkableNodes()[pickFree(rng)]), graph.NodePosition(pickAny(rng))});
        }
    }
};

void BM_Paths_NewTown(benchmark::State& state) {
    static Town town(false);
    RunRequests(state, town.paths.service->CurrentSnapshots(), town.requests);
}
BENCHMARK(BM_Paths_NewTown)->Unit(benchmark::kMicrosecond)->UseRealTime()->Threads(1);

void BM_Paths_GrownTown(benchmark::State& state) {
    static Town town(true);
    RunRequests(state, town.paths.service->CurrentSnapshots(), town.requests);
}
BENCHMARK(BM_Paths_GrownTown)->Unit(benchmark::kMicrosecond)->UseRealTime()->Threads(1)->Threads(4);

/// Requests through the service on the worker pool, in batches, each batch waited for.
void RunOnWorkerPool(benchmark::State& state, const PathfindingService::Snapshots& graphs,
                     const std::vector<Request>& requests) {
    constexpr int BATCH = 512;
    Engine::MainThreadQueue mainThread;
    Engine::WorkerPool pool(mainThread, Engine::WorkerPool::DefaultThreadCount());
    Engine::Scene scene;
    scene.SetService<Engine::MainThreadQueue>(&mainThread);
    scene.SetService<Engine::WorkerPool>(&pool);
    auto& service = scene.CreateObject("astar").AddComponent<PathfindingService>();
    GridGraph& graph = service.AddGraph("Map Graph");
    graph.SetGeometry(graphs.front()->Geometry());
    std::vector<std::uint8_t> walkable(std::size_t(graphs.front()->NodeCount()), 0);
    for (int node : graphs.front()->WalkableNodes()) {
        walkable[std::size_t(node)] = 1;
    }
    graph.Publish(walkable);
    scene.Step(0.0f);
    std::size_t next = 0;
    long long expanded = 0;
    for (auto _ : state) {
        int delivered = 0;
        for (int i = 0; i < BATCH; ++i) {
            const Request& r = requests[next++ % requests.size()];
            service.Submit(r.start, r.end, GraphMask::Of(GraphsType::Grid_Map),
                           [&](std::shared_ptr<const Path> p) {
                               ++delivered;
                               expanded += p->nodesExpanded;
                           });
        }
        while (delivered < BATCH) {
            mainThread.Drain();
        }
    }
    state.SetItemsProcessed(state.iterations() * BATCH);
    state.counters["threads"] = pool.ThreadCount();
    state.counters["nodes_per_path"] =
        benchmark::Counter(double(expanded) / BATCH, benchmark::Counter::kAvgIterations);
}

void BM_Paths_RandomGrid_WorkerPool(benchmark::State& state) {
    static const RandomGrid grid;
    RunOnWorkerPool(state, grid.graphs, grid.requests);
}
BENCHMARK(BM_Paths_RandomGrid_WorkerPool)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Paths_GrownTown_WorkerPool(benchmark::State& state) {
    static Town town(true);
    RunOnWorkerPool(state, town.paths.service->CurrentSnapshots(), town.requests);
}
BENCHMARK(BM_Paths_GrownTown_WorkerPool)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TownScan(benchmark::State& state) {
    static Town town(true);
    for (auto _ : state) {
        StaticAStar::OnMapScan.Invoke();
    }
    state.counters["walkable"] = double(town.paths.service->FirstGridGraph()->Snapshot()->WalkableCount());
}
BENCHMARK(BM_TownScan)->Unit(benchmark::kMicrosecond);

}  // namespace
