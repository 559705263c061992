/*
 * Gives the frog tests a small running world: a scene with path-finding graphs, a frog pool and a
 * frog manager, built in the constructor. Tests lay out the land, spawn frogs and then move time
 * on with Step, Seconds or RunUntil, which all advance the one scene by fixed frames. Publish can
 * be called again in mid-test to change the land.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GridRows.h"
#include "core/ObjPoolingManager.h"
#include "core/StaticEventsManager.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "frogs/Frog.h"
#include "frogs/FrogManager.h"
#include "frogs/FrogsAssembly.h"
#include "frogs/PathfindingService.h"

namespace FrogTest {

constexpr float FRAME = 1.0f / 60.0f;

using GridRows::Layout;

/// A scene with the path-finding service (nodes on whole world coordinates), the frog pool and
/// the frog manager.
struct FrogWorld {
    Engine::Scene scene;
    // These point to components that belong to objects in `scene`, so they are valid only as long
    // as it is.
    PathfindingService* service = nullptr;
    FrogManager* manager = nullptr;
    Mirewick::ObjPoolingManager* pool = nullptr;

    explicit FrogWorld(const Layout& layout = Layout::Open(20, 20)) {
        Mirewick::StaticEventsManager::Initialize();
        Engine::SceneObject& managers = scene.CreateObject("managers");
        service = &managers.AddComponent<PathfindingService>();
        service->AddGraph("Map Graph").SetGeometry(GridGeometry::Unit(layout.width, layout.height));
        service->AddGraph("Pond Graph").SetGeometry(GridGeometry::Unit(layout.width, layout.height));
        // Must follow both AddGraph calls, since Publish looks the two graphs up and uses them at
        // once.
        Publish(layout);
        Engine::SceneObject& frogs = scene.CreateObject("Frogs");
        manager = &managers.AddComponent<FrogManager>(&frogs, FrogCountEvent{"Requirement", "FrogsCame"});
        manager->SetRandomSeed(7);
        pool = &managers.AddComponent<Mirewick::ObjPoolingManager>(
            std::vector<Mirewick::ObjPoolingTemplate>{
                FrogsAssembly::FrogPoolTemplate(service, FrogsAssembly::DefaultFrog())},
            &scene.CreateObject("pool"));
        scene.Step(FRAME);
    }

    /// A new scan of both graphs.
    void Publish(const Layout& layout) {
        service->Graph(GraphsType::Grid_Map)->Publish(layout.walk);
        service->Graph(GraphsType::Grid_Pool)->Publish(layout.swim);
    }

    // Relies on GenerateFrog adding the new frog at the end of AllFrogs before it returns.
    Frog* Spawn(Engine::Vec3 position, std::uint32_t seed = 1) {
        manager->GenerateFrog(position, false);
        Frog* frog = manager->AllFrogs().back();
        frog->SetRandomSeed(seed);
        return frog;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            scene.Step(FRAME);
        }
    }
    // Rounds to the nearest frame. FRAME is a float slightly above 1/60, so 2.0 / FRAME falls just
    // short of 120 and plain truncation would lose a frame.
    void Seconds(double s) { Step(int(s / FRAME + 0.5)); }
    /// Steps until `done` or `maxSeconds`; true when `done` held.
    template <class F>
    bool RunUntil(F done, double maxSeconds) {
        // Truncates, so 1.0 gives 59 steps. `done` is tested before each step and once after the
        // last, so a condition that already holds costs no time.
        const int frames = int(maxSeconds / FRAME);
        for (int i = 0; i < frames; ++i) {
            if (done()) {
                return true;
            }
            scene.Step(FRAME);
        }
        return done();
    }
    double Now() const { return scene.Time().time; }
};

}  // namespace FrogTest
