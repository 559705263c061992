/*
 * Checks the grid path search in two ways: against a plain Dijkstra on random grids, and against
 * small maps whose answers can be worked out by hand. Random cells go both to
 * GridGraphSnapshot::Build and to ReferenceLength, so the two searches see the same walls, and
 * ExpectValidPath then walks the returned nodes one step at a time. The drawn maps pin down corner
 * cutting, unreachable ends and repeated searches on graphs of different sizes. The last test
 * covers the snapshot itself: area numbers, nearest walkable nodes and input of the wrong size.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "GridRows.h"
#include "frogs/GridAStar.h"
#include "frogs/GridGraphSnapshot.h"

namespace {

constexpr double SQRT2 = 1.4142135623730951;

/// Builds a graph from rows drawn top line = highest y, '#' blocked.
std::shared_ptr<const GridGraphSnapshot> FromRows(const std::vector<std::string>& rows) {
    // Layout reads rows.front(), so there must be at least one row. Only the walk cells are used,
    // so a '~' cell would count as blocked here.
    const GridRows::Layout layout(rows);
    return GridGraphSnapshot::Build("test", GridGeometry::Unit(layout.width, layout.height), layout.walk);
}

/// Plain Dijkstra with the same move rules, written independently of the search under test.
double ReferenceLength(const std::vector<std::uint8_t>& cells, int w, int h, int start, int goal) {
    // The bounds are tested before the index is formed, so neighbours off the grid count as
    // blocked and cells is not read out of range.
    auto open = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && cells[std::size_t(y * w + x)];
    };
    std::vector<double> dist(cells.size(), std::numeric_limits<double>::infinity());
    using Item = std::pair<double, int>;
    // std::greater turns the queue into a min-heap, so the cell with the shortest known distance
    // comes out first.
    std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
    dist[std::size_t(start)] = 0;
    queue.push({0, start});
    while (!queue.empty()) {
        auto [d, n] = queue.top();
        queue.pop();
        // A cell is pushed again whenever a shorter way to it turns up, and its older entry stays
        // queued. That entry is now longer than dist and is dropped here.
        if (d > dist[std::size_t(n)]) {
            continue;
        }
        // The goal counts when it is popped, not when it is first pushed: step costs are positive,
        // so a popped distance can no longer shrink.
        if (n == goal) {
            return d;
        }
        // Undoes index = y * w + x. With w = 7, index 16 is x 2, y 2.
        const int x = n % w, y = n / w;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if ((dx == 0 && dy == 0) || !open(x + dx, y + dy)) {
                    continue;
                }
                // A diagonal needs both cells beside it open. From (1, 1) to (2, 2) these are (2,
                // 1) and (1, 2).
                if (dx != 0 && dy != 0 && (!open(x + dx, y) || !open(x, y + dy))) {
                    continue;
                }
                const double nd = d + (dx != 0 && dy != 0 ? SQRT2 : 1.0);
                const int m = (y + dy) * w + (x + dx);
                if (nd < dist[std::size_t(m)]) {
                    dist[std::size_t(m)] = nd;
                    queue.push({nd, m});
                }
            }
        }
    }
    // Lengths are never negative, so -1 can stand for unreachable, while equal start and goal give
    // 0.
    return -1;
}

/// Every step of the path is one allowed move and the length adds up.
void ExpectValidPath(const GridGraphSnapshot& graph, const GridAStar::Result& r) {
    ASSERT_TRUE(r.found);
    double length = 0;
    for (std::size_t i = 0; i < r.nodes.size(); ++i) {
        const Engine::Vec2Int c = graph.NodeCoords(r.nodes[i]);
        ASSERT_TRUE(graph.IsWalkable(c.x, c.y)) << "node " << i;
        if (i == 0) {
            continue;
        }
        const Engine::Vec2Int p = graph.NodeCoords(r.nodes[i - 1]);
        const int dx = c.x - p.x, dy = c.y - p.y;
        ASSERT_LE(std::abs(dx), 1);
        ASSERT_LE(std::abs(dy), 1);
        ASSERT_FALSE(dx == 0 && dy == 0);
        if (dx != 0 && dy != 0) {
            // The two cells flanking the diagonal from p to c, the same rule ReferenceLength
            // applies.
            EXPECT_TRUE(graph.IsWalkable(p.x + dx, p.y) && graph.IsWalkable(p.x, p.y + dy))
                << "diagonal step " << i << " cuts a corner";
            length += SQRT2;
        } else {
            length += 1;
        }
    }
    // A tolerance is needed because adding 1 and √2 in a different order can round differently.
    EXPECT_NEAR(length, r.length, 1e-9);
}

TEST(GridAStar, MatchesDijkstraOnRandomGrids) {
    struct Case {
        int w, h;
        double density;
        unsigned seed;
    };
    // Width, height, share of blocked cells and seed. The oblong grids would expose a mix-up of x
    // and y that a square one can hide.
    const Case cases[] = {
        {16, 16, 0.2, 1}, {40, 25, 0.3, 2}, {64, 64, 0.35, 3}, {100, 30, 0.25, 4}, {7, 90, 0.3, 5}};
    for (const Case& c : cases) {
        std::mt19937 rng(c.seed);
        std::bernoulli_distribution blocked(c.density);
        std::vector<std::uint8_t> cells(std::size_t(c.w * c.h));
        for (auto& cell : cells) {
            cell = blocked(rng) ? 0 : 1;
        }
        const auto graph = GridGraphSnapshot::Build("random", GridGeometry::Unit(c.w, c.h), cells);
        // Both bounds are inclusive, hence the -1.
        std::uniform_int_distribution<int> pick(0, c.w * c.h - 1);
        int compared = 0;
        for (int i = 0; i < 60; ++i) {
            const int a = pick(rng), b = pick(rng);
            const double expected = ReferenceLength(cells, c.w, c.h, a, b);
            const auto r = GridAStar::FindPath(*graph, a, b);
            SCOPED_TRACE("grid " + std::to_string(c.w) + "x" + std::to_string(c.h) + " pair " +
                         std::to_string(i));
            // ReferenceLength does not test the start cell, so a blocked start can still get a
            // length from it. Both ends are therefore checked here as well.
            if (!cells[std::size_t(a)] || !cells[std::size_t(b)] || expected < 0) {
                EXPECT_FALSE(r.found);
                continue;
            }
            ExpectValidPath(*graph, r);
            EXPECT_EQ(r.nodes.front(), a);
            EXPECT_EQ(r.nodes.back(), b);
            EXPECT_NEAR(r.length, expected, 1e-9);
            EXPECT_GT(r.nodesExpanded, 0);
            ++compared;
        }
        // Pairs without a path skip the length comparison, so a grid with hardly any reachable
        // pairs would otherwise pass while proving little.
        EXPECT_GT(compared, 10) << "too few reachable pairs to mean anything";
    }
}

TEST(GridAStar, NeverCutsABlockedCorner) {
    // Walls meet diagonally between S and G: the only way is around.
    const auto graph = FromRows({
        "....",
        ".#G.",
        ".S#.",
        "....",
    });
    // S and G are ordinary open cells to the parser. The bottom line is y 0, so S on the third
    // line is (1, 1) and G above it is (2, 2).
    const int s = graph->NodeIndex(1, 1);
    const int g = graph->NodeIndex(2, 2);
    const auto r = GridAStar::FindPath(*graph, s, g);
    ExpectValidPath(*graph, r);
    // Around either wall: six straight steps, where cutting through would have been one √2.
    EXPECT_DOUBLE_EQ(r.length, 6.0);

    // One blocked orthogonal neighbour is enough to forbid the diagonal.
    const auto half = FromRows({
        ".G",
        "S#",
    });
    // (1, 0) is blocked and (0, 1) is open, so the path goes up and then right: two straight
    // steps.
    const auto r2 = GridAStar::FindPath(*half, half->NodeIndex(0, 0), half->NodeIndex(1, 1));
    ExpectValidPath(*half, r2);
    EXPECT_DOUBLE_EQ(r2.length, 2.0);
}

TEST(GridAStar, UnreachableAndBlockedEndsAreNotFound) {
    const auto graph = FromRows({
        "..#..",
        "..#..",
        "..#..",
    });
    EXPECT_NE(graph->Area(graph->NodeIndex(0, 0)), graph->Area(graph->NodeIndex(4, 0)));
    // Three ways to fail: ends in separate areas, a goal on the wall, and a start on the wall.
    EXPECT_FALSE(GridAStar::FindPath(*graph, graph->NodeIndex(0, 0), graph->NodeIndex(4, 2)).found);
    EXPECT_FALSE(GridAStar::FindPath(*graph, graph->NodeIndex(0, 0), graph->NodeIndex(2, 1)).found);
    EXPECT_FALSE(GridAStar::FindPath(*graph, graph->NodeIndex(2, 1), graph->NodeIndex(0, 0)).found);
    // Start equals goal: a one-node path of length 0.
    const auto same = GridAStar::FindPath(*graph, graph->NodeIndex(1, 1), graph->NodeIndex(1, 1));
    ASSERT_TRUE(same.found);
    EXPECT_EQ(same.nodes.size(), 1u);
    EXPECT_EQ(same.length, 0.0);
}

TEST(GridAStar, ReusesItsArraysAcrossGraphsOfDifferentSizes) {
    // A large search followed by a small one and a large one again: stale stamps from earlier
    // searches must never leak into later ones.
    std::vector<std::uint8_t> big(200 * 200, 1);
    // 40,000 nodes against 9 in the small graph. Indices 0 to 8 exist in both, so values left over
    // from one search could be mistaken for the other's.
    const auto large = GridGraphSnapshot::Build("large", GridGeometry::Unit(200, 200), big);
    const auto small = FromRows({"...", "...", "..."});
    for (int round = 0; round < 3; ++round) {
        const auto a = GridAStar::FindPath(*large, large->NodeIndex(0, 0), large->NodeIndex(199, 150));
        // 199 across and 150 up: 150 diagonals cover the whole height, leaving 49 straight steps.
        EXPECT_NEAR(a.length, 150 * SQRT2 + 49, 1e-9);
        const auto b = GridAStar::FindPath(*small, small->NodeIndex(0, 0), small->NodeIndex(2, 1));
        EXPECT_NEAR(b.length, SQRT2 + 1, 1e-9);
    }
}

TEST(GridGraphSnapshot, AreasAndNearestWalkable) {
    const auto graph = FromRows({
        "...#...",
        "...#.#.",
        "####...",
        "#......",
    });
    // Left block (x 0..2, y 2..3) is cut off from the rest.
    const int left = graph->Area(graph->NodeIndex(0, 3));
    const int right = graph->Area(graph->NodeIndex(6, 0));
    EXPECT_NE(left, 0);
    EXPECT_NE(right, 0);
    EXPECT_NE(left, right);
    // Area 0 is kept for blocked nodes, which is why both open areas must differ from it.
    EXPECT_EQ(graph->Area(graph->NodeIndex(3, 3)), 0);
    EXPECT_EQ(graph->AreaCount(), 2);
    // The wall node (3, 3) is nearest to (4, 3) on the right and (2, 3) on the left.
    EXPECT_EQ(graph->NearestWalkable({3.0f, 3.0f}, right), graph->NodeIndex(4, 3));
    EXPECT_EQ(graph->NearestWalkable({3.0f, 3.0f}, left), graph->NodeIndex(2, 3));
    // Far outside the grid the search starts at its edge.
    EXPECT_EQ(graph->NearestWalkable({-50.0f, 3.2f}, left), graph->NodeIndex(0, 3));
    // No area is given, so any walkable node will do. (0, 0) and (0, 1) are blocked, which leaves
    // (1, 0) at distance 1.
    EXPECT_EQ(graph->NearestWalkable({0.0f, 0.0f}), graph->NodeIndex(1, 0));
    const auto blocked =
        GridGraphSnapshot::Build("none", GridGeometry::Unit(3, 3), std::vector<std::uint8_t>(9, 0));
    EXPECT_FALSE(blocked->NearestWalkable({1.0f, 1.0f}).has_value());
    const auto wrongSize =
        GridGraphSnapshot::Build("bad", GridGeometry::Unit(3, 3), std::vector<std::uint8_t>(4, 1));
    // Four cells for a 3 × 3 grid: Build still returns a snapshot, but one with nothing walkable.
    EXPECT_EQ(wrongSize->WalkableCount(), 0);
}

}  // namespace
