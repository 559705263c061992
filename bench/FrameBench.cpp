// What a frame costs as the town fills with frogs, and what the engine's bookkeeping costs when
// thousands of objects come and go.
//
// A bench frog (BenchFrog.h) is what a frog is to the engine: two objects, a collider, a sprite,
// an animator and a brain whose routine rests and hops. The game scenes are the whole game,
// headless, stepped as its loop steps it (input, interface, scene, drawing through the null
// renderer); the frogs are scattered over the town, so most are outside the camera's view.
//
//   Frame/DefaultTown/N     the new town of a first start with N frogs (target with 2,000: 1 ms);
//   Frame/LargeTown/N       a saved town of 1,000 buildings on an 84 × 84 map with N frogs
//                           (target with 2,000: 2 ms);
//   Pool/OutAndBack         2,000 frogs handed out by the object pool into the default town, a
//                           frame, all given back, a frame; only the pool calls are timed
//                           (target: 1 ms);
//   Destroy/Frogs           2,000 frogs destroyed in the default town, timed with the frame whose
//                           end frees them (target: 2 ms; a frame without them is Frame/DefaultTown/0);
//   Scaling/<kind>/N        a bare scene with a camera and N objects of one kind, to show what an
//                           object costs per frame by what it does: Idle (a component without
//                           per-frame work and a collider), Ticking (a component with an update),
//                           OffscreenSprite (a sprite outside the view).
//
// Counters: objects and components in the scene, and per-object nanoseconds for Scaling.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "BenchFrog.h"
#include "HeadlessGame.h"
#include "core/ObjPoolingManager.h"
#include "engine/BoxCollider2D.h"
#include "engine/Camera2D.h"
#include "engine/Physics2D.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"

namespace {

using namespace MirewickBench;
using Clock = std::chrono::steady_clock;

constexpr int FROGS = 2000;
constexpr int WARM_UP_FRAMES = 120;

void CountObjects(const Engine::SceneObject& o, std::size_t& objects, std::size_t& components) {
    ++objects;
    components += o.Components().size();
    for (const auto& child : o.Children()) {
        CountObjects(*child, objects, components);
    }
}

void ReportSceneSize(benchmark::State& state, Engine::Scene& scene) {
    std::size_t objects = 0, components = 0;
    for (const auto& root : scene.Roots()) {
        CountObjects(*root, objects, components);
    }
    state.counters["objects"] = double(objects);
    state.counters["components"] = double(components);
}

double Seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// The measured work, kept out of line so that an instruction count can be taken of it alone:
//   valgrind --tool=callgrind --toggle-collect='*MeasuredPool*' ./mirewick_bench --benchmark_filter=Pool
// (and count the calls of the function in the output to have the figure per call).
[[gnu::noinline]] void MeasuredFrame(HeadlessGame& game) {
    game.Frame();
}

[[gnu::noinline]] void MeasuredPoolOut(Mirewick::ObjPoolingManager& pool,
                                       std::vector<Engine::SceneObject*>& out, Engine::SceneObject& town) {
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] =
            pool.GetPooledObject("BenchFrog", &town, {float(i % 40) - 20.0f, float(i / 40) - 25.0f, 0.0f});
    }
}

[[gnu::noinline]] void MeasuredPoolBack(Mirewick::ObjPoolingManager& pool,
                                        const std::vector<Engine::SceneObject*>& out) {
    for (auto* f : out) {
        pool.RestorePooledObject("BenchFrog", f);
    }
}

[[gnu::noinline]] void MeasuredDestroy(HeadlessGame& game, const std::vector<Engine::SceneObject*>& frogs) {
    for (Engine::SceneObject* f : frogs) {
        f->Destroy();
    }
    game.Frame();
}

void RunTownFrames(benchmark::State& state, HeadlessGame::Town town) {
    HeadlessGame game(town);
    if (!game.Error().empty()) {
        state.SkipWithError(game.Error().c_str());
        return;
    }
    Engine::Scene& scene = game.GetScene();
    const Engine::ObjectTemplate frog = BenchFrogTemplate(game.TownArea());
    SpawnBenchFrogs(scene, frog, int(state.range(0)), &scene.CreateObject("BenchFrogs"));
    for (int i = 0; i < WARM_UP_FRAMES; ++i) {
        game.Frame();
    }
    for (auto _ : state) {
        MeasuredFrame(game);
    }
    ReportSceneSize(state, scene);
}

void BM_DefaultTownFrame(benchmark::State& state) {
    RunTownFrames(state, HeadlessGame::Town::Default);
}
void BM_LargeTownFrame(benchmark::State& state) {
    RunTownFrames(state, HeadlessGame::Town::Large);
}

void BM_PoolOutAndBack(benchmark::State& state) {
    HeadlessGame game(HeadlessGame::Town::Default);
    if (!game.Error().empty()) {
        state.SkipWithError(game.Error().c_str());
        return;
    }
    Engine::Scene& scene = game.GetScene();
    Engine::SceneObject& park = scene.CreateObject("BenchPoolPark");
    Engine::SceneObject& town = scene.CreateObject("BenchFrogs");
    std::vector<Mirewick::ObjPoolingTemplate> templates{{"BenchFrog", BenchFrogTemplate(game.TownArea())}};
    auto& pool = scene.CreateObject("BenchPool").AddComponent<Mirewick::ObjPoolingManager>(templates, &park);
    std::vector<Engine::SceneObject*> out(FROGS);
    // The pool makes its frogs on the first round; the rounds measured reuse them.
    for (auto*& f : out) {
        f = pool.GetPooledObject("BenchFrog", &town);
    }
    game.Frame();
    for (auto* f : out) {
        pool.RestorePooledObject("BenchFrog", f);
    }
    game.Frame();
    for (auto _ : state) {
        const Clock::time_point outStart = Clock::now();
        MeasuredPoolOut(pool, out, town);
        double seconds = Seconds(outStart);
        game.Frame();
        const Clock::time_point backStart = Clock::now();
        MeasuredPoolBack(pool, out);
        seconds += Seconds(backStart);
        game.Frame();
        state.SetIterationTime(seconds);
    }
    ReportSceneSize(state, scene);
}

void BM_DestroyFrogs(benchmark::State& state) {
    HeadlessGame game(HeadlessGame::Town::Default);
    if (!game.Error().empty()) {
        state.SkipWithError(game.Error().c_str());
        return;
    }
    Engine::Scene& scene = game.GetScene();
    Engine::SceneObject& town = scene.CreateObject("BenchFrogs");
    const Engine::ObjectTemplate frog = BenchFrogTemplate(game.TownArea());
    for (auto _ : state) {
        const std::vector<Engine::SceneObject*> frogs = SpawnBenchFrogs(scene, frog, FROGS, &town);
        game.Frame();
        game.Frame();
        const Clock::time_point start = Clock::now();
        MeasuredDestroy(game, frogs);
        state.SetIterationTime(Seconds(start));
    }
    ReportSceneSize(state, scene);
}

// --- Bare scenes: the cost of an object by what it does ---

/// A component with no per-frame work: data a manager reads now and then.
class IdleMarker : public Engine::Component {
public:
    int value = 0;
};

/// A component that works every frame.
class TickingCounter : public Engine::Component {
public:
    float total = 0.0f;

protected:
    void OnUpdate(float dt) override { total += dt; }
};

enum class Kind { Idle, Ticking, OffscreenSprite };

void RunScaling(benchmark::State& state, Kind kind) {
    Engine::Scene scene;
    Engine::NullRenderer renderer;
    auto& camera = scene.CreateObject("Camera").AddComponent<Engine::Camera2D>(5.0f);
    camera.Object().AddComponent<Engine::Physics2D>();
    scene.SetDrawHook([&scene, &renderer] { Engine::RenderScene(scene, renderer); });
    Engine::SceneObject& parent = scene.CreateObject("Things");
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i) {
        Engine::SceneObject& o = parent.CreateChild("Thing");
        // A grid of one unit per object, far to the right of the view for the sprites.
        const float x = float(i % 256), y = float(i / 256);
        switch (kind) {
            case Kind::Idle:
                o.SetLocalPosition({x, y, 0.0f});
                o.AddComponent<IdleMarker>();
                o.AddComponent<Engine::BoxCollider2D>();
                break;
            case Kind::Ticking:
                o.AddComponent<TickingCounter>();
                break;
            case Kind::OffscreenSprite:
                o.SetLocalPosition({x + 100.0f, y, 0.0f});
                o.AddComponent<Engine::SpriteRenderer>(Engine::Sprite("frogs/frog_idle.svg", {96, 96}));
                break;
        }
    }
    for (int i = 0; i < 3; ++i) {
        scene.Step(1.0f / 60.0f);
    }
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        scene.Step(1.0f / 60.0f);
    }
    const double frames = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    ReportSceneSize(state, scene);
    state.counters["ns_per_object"] = Seconds(start) * 1e9 / frames / double(count);
}

void BM_ScalingIdle(benchmark::State& state) {
    RunScaling(state, Kind::Idle);
}
void BM_ScalingTicking(benchmark::State& state) {
    RunScaling(state, Kind::Ticking);
}
void BM_ScalingOffscreenSprite(benchmark::State& state) {
    RunScaling(state, Kind::OffscreenSprite);
}

}  // namespace

BENCHMARK(BM_DefaultTownFrame)->Name("Frame/DefaultTown")->Arg(0)->Arg(FROGS)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LargeTownFrame)->Name("Frame/LargeTown")->Arg(0)->Arg(FROGS)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PoolOutAndBack)->Name("Pool/OutAndBack")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DestroyFrogs)
    ->Name("Destroy/Frogs")
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScalingIdle)
    ->Name("Scaling/Idle")
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Arg(64000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScalingTicking)
    ->Name("Scaling/Ticking")
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Arg(64000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScalingOffscreenSprite)
    ->Name("Scaling/OffscreenSprite")
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Arg(64000)
    ->Unit(benchmark::kMicrosecond);
