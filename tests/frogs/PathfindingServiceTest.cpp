#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "GridRows.h"
#include "engine/MainThreadQueue.h"
#include "engine/Scene.h"
#include "engine/WorkerPool.h"
#include "frogs/PathSeeker.h"
#include "frogs/PathfindingService.h"

namespace {

using Engine::Vec3;

/// Walkability from rows drawn top line = highest y; '#' blocked.
std::vector<std::uint8_t> Cells(const std::vector<std::string>& rows) {
    return GridRows::Layout(rows).walk;
}

PathfindingService::Snapshots OneGraph(const std::vector<std::string>& rows) {
    const int w = int(rows.front().size());
    const int h = int(rows.size());
    return {GridGraphSnapshot::Build("walk", GridGeometry::Unit(w, h), Cells(rows))};
}

TEST(PathfindingService, APathToABlockedCellEndsOnAFreeNeighbour) {
    const auto graphs = OneGraph({
        ".....",
        ".###.",
        ".###.",
        ".###.",
        ".....",
    });
    // The end is the centre of the block; the nearest free nodes are the ring around it, and
    // the tie goes to the lowest index, (2, 0), straight below.
    const Path path = PathfindingService::ComputePath(graphs, GraphMask::Everything(), {0, 0}, {2, 2});
    ASSERT_FALSE(path.error);
    EXPECT_TRUE(path.endMoved);
    EXPECT_EQ(path.vectorPath.back(), Vec3(2, 0));

    // A blocked end beside the ring: the free neighbour nearest the end point wins.
    const Path side = PathfindingService::ComputePath(graphs, GraphMask::Everything(), {0, 4}, {3.2f, 2.1f});
    ASSERT_FALSE(side.error);
    EXPECT_EQ(side.vectorPath.back(), Vec3(4, 2));
    EXPECT_EQ(side.vectorPath.front(), Vec3(0, 4));
}

TEST(PathfindingService, AnUnreachableEndEndsAtTheNearestReachableNode) {
    // (5, 2) is free but walled in; the start's area comes closest at (3, 2).
    const auto graphs = OneGraph({
        "....###",
        "....#.#",
        "....###",
    });
    const Path path = PathfindingService::ComputePath(graphs, GraphMask::Everything(), {0, 1}, {5, 1});
    ASSERT_FALSE(path.error);
    EXPECT_TRUE(path.endMoved);
    EXPECT_EQ(path.vectorPath.back(), Vec3(3, 1));
    EXPECT_FLOAT_EQ(path.length, 3.0f);
}

TEST(PathfindingService, AStartOnABlockedCellKeepsTheExactStartFirst) {
    const auto graphs = OneGraph({
        "....",
        ".##.",
        ".##.",
        "....",
    });
    // A frog inside a building (cell (2, 2)) walks out from where it stands.
    const Vec3 inside{2.1f, 2.2f};
    const Path path = PathfindingService::ComputePath(graphs, GraphMask::Everything(), inside, {0, 0});
    ASSERT_FALSE(path.error);
    ASSERT_GE(path.vectorPath.size(), 2u);
    EXPECT_EQ(path.vectorPath[0], inside);
    EXPECT_EQ(path.vectorPath[1], Vec3(2, 3));  // the nearest free node
    EXPECT_EQ(path.vectorPath.back(), Vec3(0, 0));
    EXPECT_FALSE(path.endMoved);

    // On a free node the path starts at that node's centre.
    const Path normal =
        PathfindingService::ComputePath(graphs, GraphMask::Everything(), {0.2f, 0.1f}, {3, 0});
    ASSERT_FALSE(normal.error);
    EXPECT_EQ(normal.vectorPath.front(), Vec3(0, 0));
    EXPECT_EQ(normal.vectorPath.size(), 4u);
}

TEST(PathfindingService, TheGraphMaskChoosesTheGraph) {
    Engine::Scene scene;
    auto& service = scene.CreateObject("astar").AddComponent<PathfindingService>();
    GridGraph& walk = service.AddGraph("Map Graph");
    GridGraph& pond = service.AddGraph("Pond Graph");
    walk.SetGeometry(GridGeometry::Unit(5, 1));
    pond.SetGeometry(GridGeometry::Unit(5, 1));
    walk.Publish(Cells({"##..."}));  // the pond cells are blocked for walking
    pond.Publish(Cells({"##..."}));  // and, for this test, the same shape for swimming
    pond.Publish(Cells({"..###"}));
    EXPECT_EQ(service.GraphIndex("Pond Graph"), 1);
    EXPECT_EQ(service.MaskFromGraphName("Pond Graph"), GraphMask::FromGraphIndex(1));
    EXPECT_EQ(service.MaskFromGraphName("No Such Graph"), GraphMask::Nothing());

    const auto snapshots = service.CurrentSnapshots();
    // A swimmer at (0, 0) asking the pond graph swims; the walking graph would not have it.
    const Path swim =
        PathfindingService::ComputePath(snapshots, service.MaskFromGraphName("Pond Graph"), {0, 0}, {4, 0});
    ASSERT_FALSE(swim.error);
    EXPECT_EQ(swim.graphIndex, 1);
    EXPECT_EQ(swim.vectorPath.back(), Vec3(1, 0));  // the pond ends at x = 1
    const Path walkOnly =
        PathfindingService::ComputePath(snapshots, GraphMask::Of(GraphsType::Grid_Map), {0, 0}, {4, 0});
    ASSERT_FALSE(walkOnly.error);
    EXPECT_EQ(walkOnly.graphIndex, 0);
    EXPECT_EQ(walkOnly.vectorPath.front(), Vec3(0, 0));  // moved onto the walking graph first
    EXPECT_EQ(walkOnly.vectorPath[1], Vec3(2, 0));
    // Without a mask the graph with a node nearest the start is used.
    EXPECT_EQ(PathfindingService::ComputePath(snapshots, GraphMask::Everything(), {3, 0}, {4, 0}).graphIndex,
              0);
    EXPECT_EQ(PathfindingService::ComputePath(snapshots, GraphMask::Everything(), {0, 0}, {4, 0}).graphIndex,
              1);
    const Path none = PathfindingService::ComputePath(snapshots, GraphMask::Nothing(), {0, 0}, {4, 0});
    EXPECT_TRUE(none.error);
    EXPECT_TRUE(none.vectorPath.empty());
}

/// A scene with the service and one open 8 × 8 walking graph.
struct SeekerScene {
    Engine::Scene scene;
    PathfindingService* service = nullptr;
    PathSeeker* seeker = nullptr;
    Engine::SceneObject* frog = nullptr;

    SeekerScene() {
        service = &scene.CreateObject("astar").AddComponent<PathfindingService>();
        GridGraph& graph = service->AddGraph("Map Graph");
        graph.SetGeometry(GridGeometry::Unit(8, 8));
        graph.Scan();
        frog = &scene.CreateObject("frog");
        seeker = &frog->AddComponent<PathSeeker>(service);
        scene.Step(0.016f);
    }
};

TEST(PathSeeker, DeliversOnceOnTheNextFrame) {
    SeekerScene s;
    std::vector<Vec3> ends;
    s.seeker->StartPath({0, 0}, {5, 3}, [&](const Path& p) { ends.push_back(p.vectorPath.back()); });
    EXPECT_FALSE(s.seeker->IsDone());
    EXPECT_TRUE(ends.empty()) << "delivered before the next frame";
    s.scene.Step(0.016f);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], Vec3(5, 3));
    EXPECT_TRUE(s.seeker->IsDone());
    for (int i = 0; i < 5; ++i) {
        s.scene.Step(0.016f);
    }
    EXPECT_EQ(ends.size(), 1u);
}

TEST(PathSeeker, StaleRequestsAreNeverDelivered) {
    struct Case {
        const char* name;
        void (*act)(SeekerScene&);
    };
    const Case cases[] = {
        {"re-requested: only the second path arrives",
         [](SeekerScene& s) {
             s.seeker->StartPath({0, 0}, {7, 7}, [](const Path&) {});
         }},
        {"cancelled", [](SeekerScene& s) { s.seeker->CancelCurrentPathRequest(); }},
        {"frog returned to the pool (deactivated)", [](SeekerScene& s) { s.frog->SetActive(false); }},
        {"frog destroyed", [](SeekerScene& s) { s.frog->Destroy(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SeekerScene s;
        int firstCalls = 0;
        s.seeker->StartPath({0, 0}, {1, 1}, [&](const Path&) { ++firstCalls; });
        c.act(s);
        for (int i = 0; i < 3; ++i) {
            s.scene.Step(0.016f);
        }
        EXPECT_EQ(firstCalls, 0);
    }
}

/// Runs every search on its own thread once released, and queues completions for the test's
/// "main thread" to run, as a worker pool would.
class ThreadExecutor {
public:
    ~ThreadExecutor() {
        Release();
        for (auto& t : _threads) {
            t.join();
        }
    }
    PathfindingService::Executor Executor() {
        return [this](PathfindingService::Work work, PathfindingService::Work done) {
            _threads.emplace_back([this, work = std::move(work), done = std::move(done)]() mutable {
                {
                    std::unique_lock lock(_mutex);
                    _released.wait(lock, [this] { return _go; });
                }
                work();
                std::lock_guard lock(_mutex);
                _done.push_back(std::move(done));
            });
        };
    }
    void Release() {
        std::lock_guard lock(_mutex);
        _go = true;
        _released.notify_all();
    }
    void JoinAll() {
        Release();
        for (auto& t : _threads) {
            t.join();
        }
        _threads.clear();
    }
    /// Runs the completions on the calling thread.
    int RunCompletions() {
        std::vector<PathfindingService::Work> done;
        {
            std::lock_guard lock(_mutex);
            done.swap(_done);
        }
        for (auto& d : done) {
            d();
        }
        return int(done.size());
    }

private:
    std::mutex _mutex;
    std::condition_variable _released;
    bool _go = false;
    std::vector<std::thread> _threads;
    std::vector<PathfindingService::Work> _done;
};

TEST(PathSeeker, SearchesOffTheMainThreadUseTheSnapshotOfTheirRequest) {
    SeekerScene s;
    ThreadExecutor pool;
    s.service->SetExecutor(pool.Executor());
    GridGraph& graph = *s.service->FirstGridGraph();

    std::vector<Path> paths;
    s.seeker->StartPath({0, 4}, {7, 4}, [&](const Path& p) { paths.push_back(p); });
    // A wall goes up across the whole map before the search runs.
    std::vector<std::uint8_t> walled(64, 1);
    for (int y = 0; y < 8; ++y) {
        walled[std::size_t(y * 8 + 4)] = 0;
    }
    graph.Publish(walled);
    Engine::SceneObject& other = s.scene.CreateObject("other frog");
    PathSeeker* second = &other.AddComponent<PathSeeker>(s.service);
    std::vector<Path> later;
    second->StartPath({0, 4}, {7, 4}, [&](const Path& p) { later.push_back(p); });

    pool.JoinAll();
    EXPECT_EQ(pool.RunCompletions(), 2);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_FALSE(paths[0].endMoved) << "the first search saw the wall it was not asked about";
    EXPECT_EQ(paths[0].vectorPath.back(), Vec3(7, 4));
    ASSERT_EQ(later.size(), 1u);
    EXPECT_TRUE(later[0].endMoved);
    EXPECT_EQ(later[0].vectorPath.back(), Vec3(3, 4));

    // A requester destroyed while its search runs never hears of it.
    ThreadExecutor pool2;
    s.service->SetExecutor(pool2.Executor());
    int calls = 0;
    second->StartPath({0, 0}, {1, 1}, [&](const Path&) { ++calls; });
    other.Destroy();
    s.scene.Step(0.016f);
    pool2.JoinAll();
    EXPECT_EQ(pool2.RunCompletions(), 1);
    EXPECT_EQ(calls, 0);
}

}  // namespace

namespace {

TEST(PathSeeker, TheScenesWorkerPoolSearchesAndHandsBackOnTheMainThread) {
    Engine::MainThreadQueue mainThread;
    Engine::WorkerPool pool(mainThread, 3);
    Engine::Scene scene;
    scene.SetService<Engine::MainThreadQueue>(&mainThread);
    scene.SetService<Engine::WorkerPool>(&pool);
    auto& service = scene.CreateObject("astar").AddComponent<PathfindingService>();
    GridGraph& graph = service.AddGraph("Map Graph");
    graph.SetGeometry(GridGeometry::Unit(64, 64));
    graph.Scan();

    // Forty frogs ask at once; half of them change their minds before the answer comes.
    constexpr int FROGS = 40;
    const std::thread::id mainId = std::this_thread::get_id();
    std::vector<PathSeeker*> seekers;
    std::vector<int> calls(FROGS, 0);
    std::vector<Vec3> ends(FROGS);
    int offThread = 0;
    for (int i = 0; i < FROGS; ++i) {
        seekers.push_back(&scene.CreateObject("frog").AddComponent<PathSeeker>(&service));
    }
    scene.Step(0.016f);
    for (int i = 0; i < FROGS; ++i) {
        auto record = [&, i](const Path& p) {
            ++calls[std::size_t(i)];
            ends[std::size_t(i)] = p.vectorPath.back();
            offThread += std::this_thread::get_id() == mainId ? 0 : 1;
        };
        seekers[std::size_t(i)]->StartPath({0, 0}, {63, float(i)}, record);
        if (i % 2 == 1) {
            seekers[std::size_t(i)]->StartPath({0, 0}, {float(i), 63}, record);
        }
    }
    for (int frame = 0; frame < 600 && pool.InFlight() > 0; ++frame) {
        scene.Step(0.016f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    scene.Step(0.016f);
    EXPECT_EQ(offThread, 0);
    for (int i = 0; i < FROGS; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[std::size_t(i)], 1);
        EXPECT_EQ(ends[std::size_t(i)], i % 2 == 1 ? Vec3(float(i), 63) : Vec3(63, float(i)));
        EXPECT_TRUE(seekers[std::size_t(i)]->IsDone());
    }
}

}  // namespace
