// One frame of a town full of frogs: a 64 × 64 town with rows of buildings and four ponds, and
// N frogs, about one in ten swimming and the rest wandering (walking or resting), their paths
// searched on the main thread during the frame as the game does today.
//
//   FrogFrame/N        the scene's frame step (frogs, animators, routines, path searches);
//   FrogFrameDrawn/N   the same plus sorting and culling the whole world for a null renderer.
//
// Time is per frame. Counters: paths_per_frame, the searches those frames ran; swimming and
// resting, how many frogs were doing that at the end.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/ConstVar.h"
#include "core/ObjPoolingManager.h"
#include "core/StaticEventsManager.h"
#include "engine/Camera2D.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "frogs/Frog.h"
#include "frogs/FrogManager.h"
#include "frogs/FrogsAssembly.h"
#include "frogs/PathfindingService.h"
#include "world/SO_BuildingID.h"

namespace {

constexpr int SIDE = 64;
constexpr float FRAME = 1.0f / 60.0f;

struct FrogTown {
    Engine::Scene scene;
    PathfindingService* service = nullptr;
    FrogManager* manager = nullptr;
    Mirewick::SO_BuildingID pond{Mirewick::ConstVar::DESTINATION_POND_ID, "Pond"};
    std::vector<Engine::Vec3> pondCells;
    long long searches = 0;

    explicit FrogTown(int frogs) {
        Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
        Mirewick::StaticEventsManager::Initialize();
        Engine::SceneObject& managers = scene.CreateObject("managers");
        service = &managers.AddComponent<PathfindingService>();
        std::vector<std::uint8_t> walk(SIDE * SIDE, 1), swim(SIDE * SIDE, 0);
        // Rows of 2 × 2 buildings with one-cell streets, and four 5 × 4 ponds.
        for (int y = 2; y + 2 < SIDE; y += 3) {
            for (int x = 2; x + 2 < SIDE; x += 3) {
                for (int d = 0; d < 4; ++d) {
                    walk[std::size_t((y + d / 2) * SIDE + x + d % 2)] = 0;
                }
            }
        }
        for (int p = 0; p < 4; ++p) {
            const int x0 = 10 + (p % 2) * 36, y0 = 10 + (p / 2) * 36;
            for (int y = y0; y < y0 + 4; ++y) {
                for (int x = x0; x < x0 + 5; ++x) {
                    walk[std::size_t(y * SIDE + x)] = 0;
                    swim[std::size_t(y * SIDE + x)] = 1;
                    pondCells.push_back({float(x), float(y)});
                }
            }
        }
        GridGraph& map = service->AddGraph("Map Graph");
        map.SetGeometry(GridGeometry::Unit(SIDE, SIDE));
        map.Publish(walk);
        GridGraph& water = service->AddGraph("Pond Graph");
        water.SetGeometry(GridGeometry::Unit(SIDE, SIDE));
        water.Publish(swim);
        service->SetExecutor([this](PathfindingService::Work work, PathfindingService::Work done) {
            ++searches;
            work();  // on the main thread, in the frame that asked
            done();
        });

        manager = &managers.AddComponent<FrogManager>(&scene.CreateObject("Frogs"), FrogCountEvent{"r", "e"});
        managers.AddComponent<Mirewick::ObjPoolingManager>(
            std::vector<Mirewick::ObjPoolingTemplate>{
                FrogsAssembly::FrogPoolTemplate(service, FrogsAssembly::DefaultFrog())},
            &scene.CreateObject("pool"));
        auto& camera = scene.CreateObject("camera").AddComponent<Engine::Camera2D>(14.0f);
        camera.Object().SetLocalPosition({SIDE / 2.0f, SIDE / 2.0f, -10.0f});
        scene.Step(FRAME);

        std::mt19937 rng(2000);
        const auto& free = service->FirstGridGraph()->Snapshot()->WalkableNodes();
        std::uniform_int_distribution<std::size_t> pick(0, free.size() - 1);
        std::uniform_int_distribution<std::size_t> pickPond(0, pondCells.size() - 1);
        for (int i = 0; i < frogs; ++i) {
            manager->GenerateFrog(service->FirstGridGraph()->NodePosition(free[pick(rng)]), false);
            Frog* frog = manager->AllFrogs().back();
            frog->SetRandomSeed(std::uint32_t(i + 1));
            if (i % 10 == 0) {
                frog->SetAnimalTargetDestination(pondCells[pickPond(rng)], &pond, [] {});
            }
        }
        // Settle into the mix of walking, resting and swimming.
        for (int i = 0; i < 60 * 20; ++i) {
            scene.Step(FRAME);
        }
    }
};

void RunFrames(benchmark::State& state, bool draw) {
    FrogTown town(int(state.range(0)));
    Engine::NullRenderer renderer;
    const long long before = town.searches;
    long long frames = 0;
    for (auto _ : state) {
        town.scene.Step(FRAME);
        if (draw) {
            Engine::RenderScene(town.scene, renderer);
        }
        ++frames;
    }
    state.counters["paths_per_frame"] = double(town.searches - before) / double(frames);
    int swimming = 0, resting = 0;
    for (Frog* frog : town.manager->AllFrogs()) {
        swimming += frog->CurrentActivity() == Frog::Activity::Swimming ? 1 : 0;
        resting += frog->CurrentActivity() == Frog::Activity::Resting ? 1 : 0;
    }
    state.counters["swimming"] = swimming;
    state.counters["resting"] = resting;
}

void BM_FrogFrame(benchmark::State& state) {
    RunFrames(state, false);
}
void BM_FrogFrameDrawn(benchmark::State& state) {
    RunFrames(state, true);
}
BENCHMARK(BM_FrogFrame)->Arg(200)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrogFrameDrawn)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
