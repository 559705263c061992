#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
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
#include "world/IMapObject.h"
#include "world/MapInGridSystem.h"

namespace {

using Mirewick::StaticEventsManager;

/// The game's frog manager and town grid, when the scene has them.
struct TownParts {
    FrogManager* manager = nullptr;
    Mirewick::World::MapInGridSystem* grid = nullptr;
};

TownParts FindTown(Engine::Scene& scene) {
    Engine::SceneObject* managerObject = scene.Find("FrogManager");
    Engine::SceneObject* gridObject = scene.Find("MapInGridSystem");
    return {managerObject ? managerObject->GetComponent<FrogManager>() : nullptr,
            gridObject ? gridObject->GetComponent<Mirewick::World::MapInGridSystem>() : nullptr};
}

/// Looks at the town's frogs at the end of every frame, once the town is there.
class FrogWatcher : public Engine::Component {
protected:
    void OnLateUpdate(float /*dt*/) final {
        const TownParts town = FindTown(GetScene());
        if (town.manager && town.grid) {
            Watch(*town.manager, *town.grid);
        }
    }
    virtual void Watch(FrogManager& manager, Mirewick::World::MapInGridSystem& grid) = 0;
};

/// Watches the town every frame: how many frogs there are, where each has been, and whether a
/// frog stands on a cell something stands on once editing has ended. A frog may still be on its
/// way out of a footprint (a cottage's frogs start at its door, a building may be put down over
/// a frog); once it has stood on open land it must never be inside one again.
class TownWatcher : public FrogWatcher {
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

    void Watch(FrogManager& manager, Mirewick::World::MapInGridSystem& grid) override {
        maxFrogs = std::max(maxFrogs, manager.GetTotalFrog());
        for (const Frog* frog : manager.AllFrogs()) {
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
        for (const Frog* frog : manager.AllFrogs()) {
            const Frog::Activity activity = frog->CurrentActivity();
            if (activity == Frog::Activity::JumpingIn || activity == Frog::Activity::InFacility) {
                continue;  // visiting a facility is the one way into a building
            }
            const Engine::Vec2Int cell = grid.GridTileLayer()->WorldToCell(frog->Object().WorldPosition());
            Mirewick::World::IBaseGround* ground = grid.GetGridBaseByMatrix(cell);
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

/// One headless run of the game playing a scenario script against a real time service, in a
/// data folder of its own whose pictures land in its "shots" folder; `during` runs once the game
/// has started (to add watchers or frogs) and after the run with `ran` true.
class ScriptedRun {
public:
    explicit ScriptedRun(const std::string& name) : _data(Folder(name)) {
        _server.SetClock([] { return 1'700'000'000LL; });
        _port = _server.Start("127.0.0.1", 0);
        std::filesystem::remove_all(_data);
        std::filesystem::create_directories(Shots());
    }
    ~ScriptedRun() { std::filesystem::remove_all(_data); }

    std::filesystem::path Shots() const { return _data / "shots"; }

    /// Plays `script` (under tests/scenarios); `started` runs on the started game, `finished` on
    /// the game after the run, with its exit code and summary.
    void Play(
        const std::string& script, const std::function<void(Mirewick::GameApp&)>& started,
        const std::function<void(Mirewick::GameApp&, int exitCode, const std::string& summary)>& finished) {
        ASSERT_GT(_port, 0);
        // The script's pictures are written where the run stands.
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(Shots());
        Engine::Settings settings;
        settings.headless = true;
        settings.skipTutorial = true;
        settings.dataDir = (_data / "save").string();
        settings.prefsFile = (_data / "preferences.json").string();
        settings.timeUrl = "http://127.0.0.1:" + std::to_string(_port);
        settings.script = std::string(MIREWICK_SOURCE_DIR) + "/tests/scenarios/" + script;
        // Headless runs draw only when asked for a picture at the end.
        settings.screenshot = (Shots() / "end.png").string();
        Engine::LogCapture logs;
        {
            Mirewick::GameApp app(settings);
            if (app.Start()) {
                started(app);
                const int exitCode = app.Run();
                finished(app, exitCode, app.SummaryJson());
            } else {
                ADD_FAILURE() << "the game did not start";
            }
        }
        std::filesystem::current_path(previous);
    }

private:
    static std::filesystem::path Folder(const std::string& name) {
        return std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
    }

    Mirewick::Tools::TimeServer _server;
    int _port = 0;
    std::filesystem::path _data;
};

TEST(FrogsInTown, FrogsComeFromTheCottageWanderAndKeepOutOfItsFootprint) {
    ScriptedRun run("frogs_in_town");
    TownWatcher* watcher = nullptr;
    run.Play(
        "frogs_in_town.script",
        [&](Mirewick::GameApp& app) {
            watcher = &app.GetScene().CreateObject("TownWatcher").AddComponent<TownWatcher>();
        },
        [&](Mirewick::GameApp&, int exitCode, const std::string& summary) {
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
        });
    for (const char* shot : {"frogs_in_town_start.png", "frogs_in_town_cottage.png", "frogs_in_town_hop.png",
                             "frogs_in_town_moved.png", "end.png"}) {
        EXPECT_TRUE(std::filesystem::exists(run.Shots() / shot)) << shot;
    }
}

/// Watches every frame for a frog on land the town has not bought (a cell under a locked
/// region's cover) or off the town's cells altogether, and counts the frogs' hops.
class WildLandWatcher : public FrogWatcher {
public:
    /// Open cells where a frog more is set once the game is ready.
    std::vector<Engine::Vec2Int> frogsAt;
    std::vector<std::string> strayed;
    int framesWatched = 0;
    std::map<const Frog*, int> hops;

protected:
    void OnCreate() override {
        _ready = StaticEventsManager::OnGameReady.Subscribe([this] { SetFrogs(); });
    }

    void SetFrogs() {
        const TownParts town = FindTown(GetScene());
        ASSERT_TRUE(town.manager && town.grid);
        for (const Engine::Vec2Int cell : frogsAt) {
            Mirewick::World::IBaseGround* ground = town.grid->GetGridBaseByMatrix(cell);
            ASSERT_NE(ground, nullptr);
            ASSERT_TRUE(ground->IsAvailable()) << "open land at " << cell.x << ", " << cell.y;
            const Engine::Vec2 at = ground->GetWorldPosition();
            town.manager->GenerateFrog({at.x, at.y, 0.0f}, false);
        }
    }

    void Watch(FrogManager& manager, Mirewick::World::MapInGridSystem& grid) override {
        ++framesWatched;
        for (const Frog* frog : manager.AllFrogs()) {
            if (!frog->Object().IsActiveInHierarchy()) {
                continue;
            }
            const Engine::Vec3 p = frog->Object().WorldPosition();
            const Engine::Vec2Int cell = grid.GridTileLayer()->WorldToCell(p);
            auto& last = _last[frog];
            if (last != cell) {
                ++hops[frog];
                last = cell;
            }
            Mirewick::World::IBaseGround* ground = grid.GetGridBaseByMatrix(cell);
            Mirewick::World::IMapObject* standing = ground ? ground->GetMapObject() : nullptr;
            const bool locked =
                standing && standing->GetObjectId() == Mirewick::World::IMapObject::MapObjectId::ExpandMap;
            if (!ground || locked) {
                strayed.push_back((locked ? "locked land (" : "off the town (") + std::to_string(cell.x) +
                                  ", " + std::to_string(cell.y) + ") at " +
                                  std::to_string(GetScene().Time().time) + " s");
            }
        }
    }

private:
    std::map<const Frog*, Engine::Vec2Int> _last;
    Engine::Subscription _ready;
};

TEST(FrogsInTown, FrogsNeverRoamLandTheTownHasNotBought) {
    ScriptedRun run("frogs_keep_out_of_wild_land");
    WildLandWatcher* watcher = nullptr;
    run.Play(
        "frogs_keep_out_of_wild_land.script",
        [&](Mirewick::GameApp& app) {
            watcher = &app.GetScene().CreateObject("WildLandWatcher").AddComponent<WildLandWatcher>();
            // Frogs along every edge of the open town, next to the wild land on each side.
            watcher->frogsAt = {{12, 12}, {12, 18}, {23, 23}, {18, 23}, {23, 12}, {17, 12}};
        },
        [&](Mirewick::GameApp& app, int exitCode, const std::string& summary) {
            EXPECT_EQ(exitCode, 0);
            EXPECT_NE(summary.find("\"landRegionsBought\":0"), std::string::npos) << summary;
            EXPECT_GT(watcher->framesWatched, 60 * 60);
            EXPECT_TRUE(watcher->strayed.empty())
                << watcher->strayed.size() << " frames with a frog out of the open town, first "
                << (watcher->strayed.empty() ? "" : watcher->strayed.front());
            EXPECT_GE(watcher->hops.size(), 6u);
            for (const auto& [frog, hops] : watcher->hops) {
                EXPECT_GE(hops, 3) << "every frog wanders";
            }
            // The ghosts dragged over the wild land and abandoned there left its cells taken.
            Mirewick::World::MapInGridSystem* grid = FindTown(app.GetScene()).grid;
            ASSERT_NE(grid, nullptr);
            int lockedCells = 0;
            for (int x = 0; x < grid->Width(); ++x) {
                for (int y = 0; y < grid->Height(); ++y) {
                    Mirewick::World::IBaseGround* ground = grid->GetGridBaseByMatrix({x, y});
                    const bool inOpenTown = x >= 12 && x < 24 && y >= 12 && y < 24;
                    if (!ground || inOpenTown) {
                        continue;
                    }
                    ++lockedCells;
                    EXPECT_FALSE(ground->IsAvailable()) << "wild land at " << x << ", " << y << " came open";
                    ASSERT_NE(ground->GetMapObject(), nullptr) << x << ", " << y;
                    EXPECT_EQ(ground->GetMapObject()->GetObjectId(),
                              Mirewick::World::IMapObject::MapObjectId::ExpandMap);
                }
            }
            EXPECT_EQ(lockedCells, 36 * 36 - 12 * 12);
        });
    for (const char* shot : {"wild_land_1_ghost_over_it.png", "wild_land_2_frogs.png"}) {
        EXPECT_TRUE(std::filesystem::exists(run.Shots() / shot)) << shot;
    }
}

}  // namespace
