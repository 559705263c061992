// Frame cost of drawing the town on SDL's software renderer, offscreen (no display needed):
// 2,000 sprites and a fully painted 64 × 64 pond tile layer, on the 540 × 960 phone layout.
// Each row reports frames per second and the share of the 16.7 ms budget of a 60 fps frame.
//
//   Town/...      the usual view: camera at size 5 over the town, most things off screen;
//   AllInView/... zoomed out until all 4,096 cells and 2,000 sprites are on screen (worst case);
//   Traversal     the same scene through the null renderer: sorting and culling alone.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <string>

#include "engine/AppFolders.h"
#include "engine/Camera2D.h"
#include "engine/Renderer.h"
#include "engine/RuleTile.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/TileLayer.h"
#include "engine/sdl/SdlRenderer.h"

namespace {

using namespace Engine;

constexpr int TILES = 64;
constexpr int SPRITES = 2000;
constexpr double BUDGET_MS = 1000.0 / 60.0;

/// The benchmark town: a tile layer centred on the origin and sprites scattered over it.
struct BenchTown {
    Scene scene;
    RuleTile water = RuleTile::FromMaskSet("clear", "ponds/clear");
    RuleTile lily = RuleTile::FromMaskSet("lily", "ponds/lily");
    Camera2D* camera = nullptr;

    BenchTown() {
        camera = &scene.CreateObject("camera").AddComponent<Camera2D>(5.0f);
        camera->Object().SetLocalPosition({0, 0, -10});
        camera->SetPixelViewport({0, 0, 540, 960});
        auto& layer = scene.CreateObject("ponds").AddComponent<TileLayer>();
        layer.SetOrigin({-TILES / 2.0f, -TILES / 2.0f});
        std::mt19937 rng(7);
        for (int x = 0; x < TILES; ++x) {
            for (int y = 0; y < TILES; ++y) {
                // Blobs of two variants so every mask and inner corner shows up.
                layer.SetTile({x, y}, ((x / 5 + y / 3) % 3 == 0) ? &lily : &water);
            }
        }
        static const char* PICTURES[] = {"frogs/frog_idle.svg", "frogs/frog_jump.svg", "frogs/frog_swim.svg",
                                         "frogs/frog_idle_teal.svg", "markers/construction_site_1x1.svg"};
        std::uniform_real_distribution<float> pos(-TILES / 2.0f, TILES / 2.0f);
        for (int i = 0; i < SPRITES; ++i) {
            SceneObject& o = scene.CreateObject("sprite");
            o.SetLocalPosition({pos(rng), pos(rng), 0});
            const bool site = i % 5 == 4;
            auto& r = o.AddComponent<SpriteRenderer>(
                Sprite(PICTURES[i % 5], site ? Vec2Int{128, 224} : Vec2Int{96, 96}));
            r.SetSortingLayer("Grid");
            r.SetFlip(i % 2 == 0, false);
        }
        scene.Step(1.0f / 60.0f);
    }

    void ShowEverything() {
        // The view must be 64 units wide at aspect 0.5625: half height 32 / 0.5625.
        camera->SetOrthographicSize(TILES / 2.0f / 0.5625f);
    }
};

/// An offscreen software renderer of the phone layout.
struct Offscreen {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<SdlRenderer> renderer =
        std::make_unique<SdlRenderer>(sdl, AppFolders::ShippedDir("assets"));

    ~Offscreen() {
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
};

/// Times the frames of the loop itself, so the figures are per frame whatever else the library
/// measures around it.
class FrameTimer {
public:
    void Start() { _start = std::chrono::steady_clock::now(); }
    void Stop(benchmark::State& state, const RenderStats& stats) {
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _start).count();
        const double perFrame = ms / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
        state.counters["fps"] = 1000.0 / perFrame;
        state.counters["budget_pct"] = perFrame / BUDGET_MS * 100.0;
        state.counters["drawn"] = double(stats.sprites + stats.tiles);
        state.counters["culled"] = double(stats.culled);
    }

private:
    std::chrono::steady_clock::time_point _start;
};

void DrawFrames(benchmark::State& state, bool everything) {
    BenchTown town;
    if (everything) {
        town.ShowEverything();
    }
    Offscreen out;
    if (!out.sdl) {
        state.SkipWithError("no software renderer");
        return;
    }
    RenderStats stats;
    for (int i = 0; i < SdlRenderer::SETTLE_FRAMES + 1; ++i) {
        stats = RenderScene(town.scene, *out.renderer);  // every picture rasterised at its size
    }
    FrameTimer timer;
    timer.Start();
    for (auto _ : state) {
        stats = RenderScene(town.scene, *out.renderer);
        SDL_RenderPresent(out.sdl);
    }
    timer.Stop(state, stats);
}

void BM_Town_SoftwareFrame(benchmark::State& state) {
    DrawFrames(state, false);
}
void BM_AllInView_SoftwareFrame(benchmark::State& state) {
    DrawFrames(state, true);
}

void BM_Traversal_NullRenderer(benchmark::State& state) {
    BenchTown town;
    town.ShowEverything();
    NullRenderer renderer;
    RenderStats stats;
    FrameTimer timer;
    timer.Start();
    for (auto _ : state) {
        stats = RenderScene(town.scene, renderer);
    }
    timer.Stop(state, stats);
}

}  // namespace

BENCHMARK(BM_Town_SoftwareFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllInView_SoftwareFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Traversal_NullRenderer)->Unit(benchmark::kMillisecond);
