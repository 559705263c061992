/*
 * Plays a scripted pond scenario headlessly through the whole GameApp and checks what the frogs
 * do, both from the closing summary and from a component that looks at the scene in its late
 * update. The test first writes a copy of the script without its screenshot lines and starts a
 * local time server for the app. It then adds the watcher to the app's scene, calls Run, and reads
 * the watcher's public fields while the app still exists. The watcher also acts: through
 * FrogsAssembly it sends one frog to swim and later back to the town.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "TimeServer.h"
#include "app/GameApp.h"
#include "core/ConstVar.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Settings.h"
#include "engine/TileLayer.h"
#include "frogs/Frog.h"
#include "frogs/FrogManager.h"
#include "frogs/FrogsAssembly.h"
#include "ponds/MapPond.h"
#include "world/IBaseGround.h"
#include "world/MapInGridSystem.h"
#include "world/SO_BuildingID.h"

namespace {

/// Watches the pond town every frame. Once two frogs exist it calls one of them to swim, as a
/// pond's call does, and after half a minute sends it back to town.
class PondWatcher : public Engine::Component {
public:
    int maxFrogs = 0;
    // Scene time of the first frame with more than one frog. It is negative until then, which also
    // keeps DriveSwimmer waiting.
    double firstSummonAt = -1;
    std::vector<std::string> problems;
    int swimFrames = 0;
    // World positions, not grid cells. One is kept only when it lies more than 0.5 from the last
    // one kept, so two entries prove that the swimmer moved.
    std::vector<Engine::Vec3> swimCells;
    bool swimmerBackOnLand = false;

protected:
    void OnLateUpdate(float /*dt*/) override {
        auto* managerObject = GetScene().Find("FrogManager");
        auto* gridObject = GetScene().Find("MapInGridSystem");
        if (!managerObject || !gridObject) {
            return;
        }
        auto* manager = managerObject->GetComponent<FrogManager>();
        auto* grid = gridObject->GetComponent<Mirewick::World::MapInGridSystem>();
        const double now = GetScene().Time().time;
        if (manager->GetTotalFrog() > 1 && firstSummonAt < 0) {
            firstSummonAt = now;
        }
        maxFrogs = std::max(maxFrogs, manager->GetTotalFrog());
        for (const Frog* frog : manager->AllFrogs()) {
            const Engine::Vec3 p = frog->Object().WorldPosition();
            const Engine::Vec2Int cell = grid->GridTileLayer()->WorldToCell(p);
            const bool water = grid->GridTileLayer()->HasTile(cell);
            const Frog::Activity activity = frog->CurrentActivity();
            // Only swimming and resting frogs are judged. A frog in another activity may be on
            // either side of the shore.
            if (activity == Frog::Activity::Swimming) {
                if (!water) {
                    Problem("a swimmer out of the water", cell, now);
                }
            } else if (activity == Frog::Activity::Resting && water) {
                Problem("a frog resting in the water", cell, now);
            }
        }
        // Steering comes after the sampling, so the checks above see the frogs as they were before
        // this frame's commands.
        DriveSwimmer(*manager, *grid, now);
    }

private:
    void Problem(const std::string& what, Engine::Vec2Int cell, double now) {
        // A frog in the wrong place is reported again in each frame, so the list stops at 20
        // entries, and the count the test prints stops there too.
        if (problems.size() < 20) {
            problems.push_back(what + " at (" + std::to_string(cell.x) + ", " + std::to_string(cell.y) +
                               "), " + std::to_string(now) + " s");
        }
    }

    // Three steps run across many frames, each waiting for what the one before it left behind:
    // _swimmer, _arrivedAt, then _sentBack. With an arrival at 100 s, the frog is sent back in the
    // first frame after 130 s, and its landing is judged from 12 s after that.
    void DriveSwimmer(FrogManager& manager, Mirewick::World::MapInGridSystem& grid, double now) {
        if (!_swimmer && firstSummonAt >= 0 && now > firstSummonAt + 5 && !grid.PondsInMap().empty() &&
            !manager.WorldFrogs().empty()) {
            _swimmer = manager.WorldFrogs().front();
            const auto tiles = grid.PondsInMap().front()->GetGridsPosition();
            const Engine::Vec2 tile = grid.GetGridBaseByMatrix(tiles.back())->GetWorldPosition();
            // The arrival callback captures this and the call takes the address of _pond. Both
            // belong to the watcher, so they stay valid for as long as it does.
            FrogsAssembly::SendFrogToTarget(_swimmer, {tile.x, tile.y, 0.0f}, &_pond,
                                            [this] { _arrivedAt = GetScene().Time().time; });
        }
        if (_swimmer && _arrivedAt && !_sentBack) {
            if (_swimmer->CurrentActivity() == Frog::Activity::Swimming) {
                ++swimFrames;
                const Engine::Vec3 p = _swimmer->Object().WorldPosition();
                if (swimCells.empty() || (swimCells.back() - p).Length() > 0.5f) {
                    swimCells.push_back(p);
                }
            }
            if (now > *_arrivedAt + 30) {
                FrogsAssembly::SendFrogToWorld(_swimmer);
                _sentBack = now;
            }
        }
        // Resting is enough here, because OnLateUpdate already records a frog that rests in the
        // water as a problem.
        if (_sentBack && now > *_sentBack + 12 && _swimmer->CurrentActivity() == Frog::Activity::Resting) {
            swimmerBackOnLand = true;
        }
    }

    Mirewick::SO_BuildingID _pond{Mirewick::ConstVar::DESTINATION_POND_ID, "Pond"};
    Frog* _swimmer = nullptr;
    std::optional<double> _arrivedAt;
    std::optional<double> _sentBack;
};

TEST(PondFrogsInTown, FrogsComeOutOfThePondAndSwimInIt) {
    Mirewick::Tools::TimeServer server;
    // The served time stands still, so the run does not depend on the real date.
    server.SetClock([] { return 1'700'000'000LL; });
    const int port = server.Start("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    // The process ID keeps parallel runs apart, and clearing the folder stops files left under the
    // same ID from reaching this run.
    const auto data = std::filesystem::temp_directory_path() / ("pond_frogs_" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);

    Engine::Settings settings;
    settings.headless = true;  // no pictures: five game minutes as fast as they go
    settings.skipTutorial = true;
    settings.dataDir = data.string();
    settings.prefsFile = (data / "preferences.json").string();
    settings.timeUrl = "http://127.0.0.1:" + std::to_string(port);
    // The scenario's pictures are for people; without them the run needs no drawing and takes
    // a second instead of a minute and more.
    std::filesystem::create_directories(data);
    const auto script = data / "pond_frogs_without_pictures.script";
    {
        std::ifstream in(std::string(MIREWICK_SOURCE_DIR) + "/tests/scenarios/pond_frogs.script");
        // Both streams close at the end of this block, so the copy is completely written before
        // the app opens it.
        std::ofstream out(script);
        for (std::string line; std::getline(in, line);) {
            // Searching backwards from position 0 can match only at the start, so a line that
            // mentions the word further on is kept.
            if (line.rfind("screenshot", 0) != 0) {
                out << line << '\n';
            }
        }
    }
    settings.script = script.string();
    Engine::LogCapture logs;
    {
        Mirewick::GameApp app(settings);
        ASSERT_TRUE(app.Start());
        // The app's scene owns the watcher, so every check that reads it has to stay inside the
        // app's block.
        auto& watcher = app.GetScene().CreateObject("PondWatcher").AddComponent<PondWatcher>();
        EXPECT_EQ(app.Run(), 0);
        const std::string summary = app.SummaryJson();
        EXPECT_NE(summary.find("\"frogs\":5"), std::string::npos) << summary;
        EXPECT_NE(summary.find("\"pondFrogs\":4"), std::string::npos) << summary;
        EXPECT_EQ(watcher.maxFrogs, 5);
        EXPECT_GT(watcher.firstSummonAt, 55.0);
        EXPECT_TRUE(watcher.problems.empty()) << watcher.problems.size() << " problems, first "
                                              << (watcher.problems.empty() ? "" : watcher.problems.front());
        // That is 1200 frames, or 20 of the 30 seconds in the pond at sixty frames a second.
        EXPECT_GT(watcher.swimFrames, 60 * 20) << "the called frog swam";
        EXPECT_GE(watcher.swimCells.size(), 2u) << "and moved about the pond";
        EXPECT_TRUE(watcher.swimmerBackOnLand);
    }
    std::filesystem::remove_all(data);
}

}  // namespace
