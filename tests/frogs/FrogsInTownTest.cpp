#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "TimeServer.h"
#include "app/GameApp.h"
#include "core/StaticEventsManager.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Settings.h"
#include "engine/TileLayer.h"
#include "frogs/Frog.h"
#include "frogs/FrogManager.h"
#include "world/IBaseGround.h"
#include "world/MapInGridSystem.h"

namespace {

using Mirewick::StaticEventsManager;

/// Watches the town every frame: how many frogs there are, where each has been, and whether a
/// frog stands on a cell something stands on once editing has ended. A frog may still be on its
/// way out of a footprint (a cottage's frogs start at its door, a building may be put down over
/// a frog); once it has stood on open land it must never be inside one again.
class TownWatcher : public Engine::Component {
public:
    int maxFrogs = 0;
    int editSessions = 0;
    int framesWatchedAfterEditing = 0;
    std::vector<std::string> inside;
    std::map<const Frog*, std::vector<Engine::Vec3>> visited;

protected:
    void OnCreate() override {
        _editing = StaticEventsManager::OnEditingModeStateChanged.Subscribe([this](bool on) {
            _inEditing = on;
            if (!on) {
                ++editSessions;
                _graceFrames = 2;  // the frogs hear of the rescan on their next update
                _onOpenLand.clear();
            }
        });
    }

    void OnLateUpdate(float /*dt*/) override {
        Engine::SceneObject* managerObject = GetScene().Find("FrogManager");
        Engine::SceneObject* gridObject = GetScene().Find("MapInGridSystem");
        if (!managerObject || !gridObject) {
            return;
        }
        auto* manager = managerObject->GetComponent<FrogManager>();
        auto* grid = gridObject->GetComponent<Mirewick::World::MapInGridSystem>();
        maxFrogs = std::max(maxFrogs, manager->GetTotalFrog());
        for (const Frog* frog : manager->AllFrogs()) {
            const Engine::Vec3 p = frog->Object().WorldPosition();
            auto& trail = visited[frog];
            if (trail.empty() || (trail.back() - p).Length() > 0.5f) {
                trail.push_back(p);
            }
        }
        if (_graceFrames > 0) {
            --_graceFrames;
            return;
        }
        if (_inEditing || editSessions == 0) {
            return;
        }
        ++framesWatchedAfterEditing;
        for (const Frog* frog : manager->AllFrogs()) {
            const Frog::Activity activity = frog->CurrentActivity();
            if (activity == Frog::Activity::JumpingIn || activity == Frog::Activity::InFacility) {
                continue;  // visiting a facility is the one way into a building
            }
            const Engine::Vec2Int cell = grid->GridTileLayer()->WorldToCell(frog->Object().WorldPosition());
            Mirewick::World::IBaseGround* ground = grid->GetGridBaseByMatrix(cell);
            const bool occupied = ground && ground->GetMapObject() != nullptr;
            if (!occupied) {
                _onOpenLand[frog] = true;
            } else if (_onOpenLand[frog]) {
                inside.push_back("(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ") at " +
                                 std::to_string(GetScene().Time().time) + " s");
            }
        }
    }

private:
    Engine::Subscription _editing;
    bool _inEditing = false;
    int _graceFrames = 0;
    std::map<const Frog*, bool> _onOpenLand;
};

TEST(FrogsInTown, FrogsComeFromTheCottageWanderAndKeepOutOfItsFootprint) {
    Mirewick::Tools::TimeServer server;
    server.SetClock([] { return 1'700'000'000LL; });
    const int port = server.Start("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    const auto data =
        std::filesystem::temp_directory_path() / ("frogs_in_town_" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    // The script's pictures are written where the run stands: a folder of its own.
    const auto shots = data / "shots";
    std::filesystem::create_directories(shots);
    struct StayIn {
        std::filesystem::path previous = std::filesystem::current_path();
        explicit StayIn(const std::filesystem::path& folder) { std::filesystem::current_path(folder); }
        ~StayIn() { std::filesystem::current_path(previous); }
    };
    std::optional<StayIn> inShots(std::in_place, shots);

    Engine::Settings settings;
    settings.headless = true;
    settings.skipTutorial = true;
    settings.dataDir = (data / "save").string();
    settings.timeUrl = "http://127.0.0.1:" + std::to_string(port);
    settings.script = std::string(MIREWICK_SOURCE_DIR) + "/tests/scenarios/frogs_in_town.script";
    // Headless runs draw only when asked for a picture at the end.
    settings.screenshot = (shots / "frogs_in_town_end.png").string();
    Engine::LogCapture logs;
    int exitCode = -1;
    std::string summary;
    TownWatcher* watcher = nullptr;
    {
        Mirewick::GameApp app(settings);
        ASSERT_TRUE(app.Start());
        watcher = &app.GetScene().CreateObject("TownWatcher").AddComponent<TownWatcher>();
        exitCode = app.Run();
        summary = app.SummaryJson();

        EXPECT_EQ(exitCode, 0);
        EXPECT_NE(summary.find("\"frogs\":3"), std::string::npos) << summary;
        EXPECT_EQ(watcher->maxFrogs, 3);
        EXPECT_EQ(watcher->editSessions, 2) << "bought, then moved";
        EXPECT_GT(watcher->framesWatchedAfterEditing, 60 * 10);
        EXPECT_TRUE(watcher->inside.empty())
            << watcher->inside.size() << " frames with a frog back inside a footprint, first "
            << (watcher->inside.empty() ? "" : watcher->inside.front());
        ASSERT_EQ(watcher->visited.size(), 3u);
        for (const auto& [frog, trail] : watcher->visited) {
            EXPECT_GE(trail.size(), 3u) << "every frog hops about";
        }
    }
    for (const char* shot : {"frogs_in_town_start.png", "frogs_in_town_cottage.png", "frogs_in_town_hop.png",
                             "frogs_in_town_moved.png", "frogs_in_town_end.png"}) {
        EXPECT_TRUE(std::filesystem::exists(shots / shot)) << shot;
    }
    inShots.reset();
    std::filesystem::remove_all(data);
}

}  // namespace
