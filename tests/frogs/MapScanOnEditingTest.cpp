/*
 * Starts the town in a test scene and counts how often path-finding scans the map. The fixture
 * builds the objects, registers them with the start-up sequence and steps the scene until the game
 * is ready. The test then raises the static editing-mode event by hand and reads the scan count
 * after each change.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "TimeServer.h"
#include "core/SceneSetup.h"
#include "core/StartupSequence.h"
#include "core/StaticEventsManager.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "engine/TileLayer.h"
#include "frogs/AStarManager.h"
#include "frogs/PathfindingAssembly.h"
#include "time/RuntimeTimerController.h"
#include "world/GridCellTemplates.h"
#include "world/MapInGridSystem.h"

namespace {

using Mirewick::StaticEventsManager;

/// The start-up sequence with the grid and path-finding, against a time server on loopback.
struct StartedTown : ::testing::Test {
    // Members are destroyed in reverse order, so the scene goes before the sequence and the server
    // that its components were set up with.
    Mirewick::Tools::TimeServer server;
    Engine::LogCapture logs;
    Mirewick::StartupSequence sequence;
    Engine::Scene scene;
    Mirewick::World::SceneSetup* setup = nullptr;
    AStarManager* astar = nullptr;

    void SetUp() override {
        server.SetClock([] { return 1'700'000'000LL; });
        // Port 0 asks the system for any free port, so the address below must use the number Start
        // returns.
        const int port = server.Start("127.0.0.1", 0);
        ASSERT_GT(port, 0);
        {
            // The inner braces end this scope, and with it the building of the scene, before the
            // first Step.
            Engine::SceneBuildScope build(scene);
            setup = &scene.CreateObject("SceneSetup").AddComponent<Mirewick::World::SceneSetup>(sequence);
            auto& managers = scene.CreateObject("Managers");
            managers.AddComponent<Engine::Physics2D>();
            auto& timer = managers.CreateChild("clock").AddComponent<Mirewick::World::RuntimeTimerController>(
                "http://127.0.0.1:" + std::to_string(port));
            sequence.RegisterInitialize("_timerControl", timer);
            // The predicate is called after this block has ended. That works because timer is a
            // reference to a component of the scene, not a local object.
            sequence.AwaitAfter("_timerControl", [&timer] { return timer.IsSetupReady(); });
            auto& gridObject = scene.CreateObject("MapInGridSystem");
            auto& grid = gridObject.AddComponent<Mirewick::World::MapInGridSystem>();
            auto& tiles = gridObject.CreateChild("Tiles").AddComponent<Engine::TileLayer>(Engine::Vec2{1, 1});
            grid.SetTileLayer(&tiles);
            grid.SetBaseGroundTemplate(Mirewick::World::GridCellTemplates::BaseGroundTemplate());
            sequence.RegisterInitialize("_gridSystem", grid);
            astar = PathfindingAssembly::Build(managers, tiles, grid).manager;
        }
        // Simulated time alone is not enough, since the time server answers in real time. The
        // sleeps give it at least 3 seconds, while the 3000 steps cover 50 simulated seconds.
        for (int i = 0; i < 3000 && !setup->IsGameReady(); ++i) {
            scene.Step(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A fatal failure in SetUp makes the test body be skipped, so tests can rely on a ready
        // town.
        ASSERT_TRUE(setup->IsGameReady());
    }
};

TEST_F(StartedTown, ScansOnceAtStartAndOnceEachTimeEditingEnds) {
    EXPECT_EQ(astar->ScanCount(), 1) << "the town is scanned once before game-ready";
    // An edit session that changes nothing still rescans once, when it ends.
    StaticEventsManager::OnEditingModeStateChanged.Invoke(true);
    EXPECT_EQ(astar->ScanCount(), 1) << "entering editing mode does not rescan";
    StaticEventsManager::OnEditingModeStateChanged.Invoke(false);
    // No Step comes between the event and this check, so the scan has to happen inside Invoke.
    EXPECT_EQ(astar->ScanCount(), 2);
    for (int session = 0; session < 3; ++session) {
        StaticEventsManager::OnEditingModeStateChanged.Invoke(true);
        scene.Step(1.0f / 60.0f);
        StaticEventsManager::OnEditingModeStateChanged.Invoke(false);
    }
    // One scan at the start, one for the first session and three from the loop.
    EXPECT_EQ(astar->ScanCount(), 5);
}

}  // namespace
