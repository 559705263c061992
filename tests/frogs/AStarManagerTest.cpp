/*
 * Checks how a request on the StaticAStar::OnMapScan channel turns the town's cells into walkable
 * nodes, and its painted pond tiles into a second graph for swimming. TownPaths sets up the
 * path-finding on a loaded grid; the tests change cells or tiles, invoke the channel, then read
 * graph snapshots or compute paths from them. Graphs keep the state of their last scan, so a
 * change to the grid counts only once the channel has been invoked again. Paths come straight from
 * ComputePath, so a result can be checked without stepping the scene.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/StaticFrogManager.h"
#include "engine/Physics2D.h"
#include "engine/RuleTile.h"
#include "frogs/AStarManager.h"
#include "frogs/PathfindingAssembly.h"
#include "frogs/PathfindingService.h"
#include "world/GridTestSupport.h"

namespace {

using Engine::Vec2Int;
using Engine::Vec3;

/// The town grid of a 10 × 8 region with the scene's path-finding on it.
struct TownPaths : GridTest::GridScene {
    PathfindingAssembly::Parts paths;

    TownPaths() {
        scene.CreateObject("physics").AddComponent<Engine::Physics2D>();
        // The path-finding is built before the region is loaded. Neither the load nor the step
        // below scans: the first test still finds zero nodes.
        paths = PathfindingAssembly::Build(scene.CreateObject("managers"), tiles, *grid);
        Load({GridTest::Region({0, 0}, {10, 8})});
        scene.Step(0.016f);
    }

    GridGraph& Map() { return *paths.service->Graph(GraphsType::Grid_Map); }
    GridGraph& Pond() { return *paths.service->Graph(GraphsType::Grid_Pool); }
    Vec3 CellWorld(Vec2Int c) { return Vec3(Cell(c)->GetWorldPosition()); }
    // Answers from the last scan, not from the cell's present state, so a cell closed since then
    // still counts as walkable.
    bool Walkable(Vec2Int c) {
        const auto& g = *Map().Snapshot();
        return g.IsWalkable(c.x, c.y);
    }
    /// What a building standing on these cells does to them.
    void Occupy(const std::vector<Vec2Int>& cells) {
        for (Vec2Int c : cells) {
            Cell(c)->SetAvailableState(false);
        }
    }
    // The mask limits the search to the walking graph. The goal is a world position, so it may lie
    // on a cell that cannot be walked on.
    Path PathBetween(Vec2Int from, Vec3 to) {
        return PathfindingService::ComputePath(paths.service->CurrentSnapshots(),
                                               GraphMask::Of(GraphsType::Grid_Map), CellWorld(from), to);
    }
};

TEST(AStarManager, ScansTheTownOnEveryMapScan) {
    TownPaths town;
    EXPECT_EQ(town.paths.manager->CurrentGraph(), &town.Map());
    EXPECT_EQ(town.Map().Snapshot()->NodeCount(), 0) << "nothing is scanned before the first request";
    StaticAStar::OnMapScan.Invoke();
    EXPECT_EQ(town.paths.manager->ScanCount(), 1);
    const auto& graph = *town.Map().Snapshot();
    ASSERT_EQ(graph.Width(), 10);
    ASSERT_EQ(graph.Height(), 8);
    // All cells start out available, so 10 × 8 gives 80.
    EXPECT_EQ(graph.WalkableCount(), 80);
    // Nodes lie on the cells' own world positions, wherever the grid put them.
    for (Vec2Int c : {Vec2Int{0, 0}, Vec2Int{9, 7}, Vec2Int{4, 3}}) {
        EXPECT_EQ(graph.NodePosition(graph.NodeIndex(c.x, c.y)), town.CellWorld(c));
        // A point off the cell's own position, but still inside the cell, has to resolve to the
        // same node.
        EXPECT_EQ(graph.NodeAt(town.CellWorld(c) + Vec3(0.3f, -0.3f)), graph.NodeIndex(c.x, c.y));
    }
    StaticAStar::OnMapScan.Invoke();
    EXPECT_EQ(town.paths.manager->ScanCount(), 2);
}

TEST(AStarManager, ABuildingBlocksWalkingOnlyAfterTheNextScan) {
    TownPaths town;
    StaticAStar::OnMapScan.Invoke();
    // A 2 × 8 wall splits the town; placing it changes nothing for frogs yet.
    std::vector<Vec2Int> wall;
    for (int y = 0; y < 8; ++y) {
        wall.push_back({5, y});
    }
    town.Occupy(wall);
    EXPECT_TRUE(town.Walkable({5, 3}));
    const Path before = town.PathBetween({0, 3}, town.CellWorld({9, 3}));
    ASSERT_FALSE(before.error);
    // The old snapshot has no wall in it, so the goal itself is reached.
    EXPECT_FALSE(before.endMoved);

    StaticAStar::OnMapScan.Invoke();
    EXPECT_FALSE(town.Walkable({5, 3}));
    const Path after = town.PathBetween({0, 3}, town.CellWorld({9, 3}));
    ASSERT_FALSE(after.error);
    // With column 5 closed, columns 6 to 9 cannot be reached from x = 0. The path still succeeds,
    // but its end moves to {4, 3}, the reachable cell nearest to {9, 3}.
    EXPECT_TRUE(after.endMoved);
    EXPECT_EQ(after.vectorPath.back(), town.CellWorld({4, 3}));

    // A frog sent to the building itself stops on a free neighbour cell.
    const Path toBuilding = town.PathBetween({0, 0}, town.CellWorld({5, 6}));
    ASSERT_FALSE(toBuilding.error);
    // {6, 6} also borders the target but lies beyond the wall, so the frog ends on its own side.
    EXPECT_EQ(toBuilding.vectorPath.back(), town.CellWorld({4, 6}));
}

TEST(AStarManager, ThePondGraphFollowsThePaintedPondTiles) {
    TownPaths town;
    Engine::RuleTile water;
    const std::vector<Vec2Int> pondCells = {{2, 2}, {3, 2}, {2, 3}, {3, 3}, {4, 3}};
    for (Vec2Int c : pondCells) {
        town.grid->SetTemporaryTile(c, &water);
        // Painting the tile and closing the cell are separate steps; the closed cell is what keeps
        // walkers out.
        town.Cell(c)->SetAvailableState(false);
    }
    StaticAStar::OnMapScan.Invoke();
    const auto& pond = *town.Pond().Snapshot();
    EXPECT_EQ(pond.Name(), PathfindingAssembly::POND_GRAPH_NAME);
    // Together with the loop below, the exact count proves that no cell besides the painted ones
    // can be swum in.
    ASSERT_EQ(pond.WalkableCount(), int(pondCells.size()));
    for (Vec2Int c : pondCells) {
        EXPECT_TRUE(pond.IsWalkable(c.x, c.y));
        EXPECT_FALSE(town.Walkable(c)) << "pond cells are not walked on";
        EXPECT_EQ(pond.NodePosition(pond.NodeIndex(c.x, c.y)), town.CellWorld(c));
    }
    // Swimming stays in the water.
    const Path swim = PathfindingService::ComputePath(town.paths.service->CurrentSnapshots(),
                                                      town.paths.service->MaskFromGraphName("Pond Graph"),
                                                      town.CellWorld({2, 2}), town.CellWorld({8, 7}));
    ASSERT_FALSE(swim.error);
    EXPECT_EQ(swim.graphIndex, int(GraphsType::Grid_Pool));
    // {8, 7} is dry, so the swim ends on the pond cell closest to it.
    EXPECT_EQ(swim.vectorPath.back(), town.CellWorld({4, 3}));

    // Trimming the pond shows after the next scan.
    town.grid->RemovePondTile({4, 3});
    StaticAStar::OnMapScan.Invoke();
    EXPECT_FALSE(town.Pond().Snapshot()->IsWalkable(4, 3));
}

TEST(AStarManager, LeavesTheScanChannelWhenDestroyed) {
    // The channel is static and shared by the whole process, so the count is compared with its
    // earlier value instead of zero.
    const std::size_t before = StaticAStar::OnMapScan.ListenerCount();
    {
        TownPaths town;
        EXPECT_EQ(StaticAStar::OnMapScan.ListenerCount(), before + 1);
    }
    EXPECT_EQ(StaticAStar::OnMapScan.ListenerCount(), before);
    StaticAStar::OnMapScan.Invoke();  // reaches no destroyed manager (a sanitizer run would say)
}

}  // namespace
