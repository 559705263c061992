/*
 * Checks the search for the nearest position where a whole footprint fits on free cells. Towns are
 * drawn as text and turned into a sparse map of cells, which the search reads through the grid
 * interface. A table covers the order of directions, obstacles, edges and reach; two more tests
 * cover diagonal distance and the fit check by itself.
 */
#include <gtest/gtest.h>

#include "CaseNames.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "world/IBaseGround.h"
#include "world/IMapInGridSystem.h"
#include "world/NearestFreeCells.h"

using Engine::Vec2Int;
using Mirewick::World::IBaseGround;
using Mirewick::World::IMapInGridSystem;
using Mirewick::World::IMapObject;
using Mirewick::World::NearestFreeCells;

namespace {

// A taken cell is marked by `available` alone; GetMapObject stays null even there, so the expected
// results rest on IsAvailable.
struct FakeCell : IBaseGround {
    Vec2Int pos;
    bool available = true;
    Vec2Int GetMatrixPosition() override { return pos; }
    Engine::Vec2 GetWorldPosition() override { return {float(pos.x), float(pos.y)}; }
    IMapObject* GetMapObject() override { return nullptr; }
    bool IsAvailable() override { return available; }
    void SetAvailableState(bool state) override { available = state; }
    void SetMapObject(IMapObject*) override {}
};

/// A town drawn as rows of text, the top line the highest y: '.' a free cell, '#' a taken one
/// (a building, a copy just placed, a locked region), ' ' no playable cell (a border or a gap).
struct TextGrid : IMapInGridSystem {
    // The last string is y 0: with three rows, y 0 reads rows[2] and y 2 reads rows[0]. Rows may
    // differ in length, and a missing character, like a space, makes no cell.
    explicit TextGrid(const std::vector<std::string>& rows) {
        const int height = int(rows.size());
        for (int y = 0; y < height; ++y) {
            const std::string& row = rows[std::size_t(height - 1 - y)];
            for (int x = 0; x < int(row.size()); ++x) {
                if (row[std::size_t(x)] == ' ') {
                    continue;
                }
                // Creates the cell on first access. Map nodes don't move when others are added, so
                // pointers from GetGridBaseByMatrix hold as long as the grid does.
                FakeCell& cell = cells[{x, y}];
                cell.pos = {x, y};
                cell.available = row[std::size_t(x)] == '.';
            }
        }
    }
    IBaseGround* GetGridBaseByMatrix(Vec2Int p) override {
        auto it = cells.find({p.x, p.y});
        return it == cells.end() ? nullptr : &it->second;
    }
    std::map<std::pair<int, int>, FakeCell> cells;
};

// Offsets run from the lowest left cell, so Block(2, 1) is (0, 0), (1, 0).
std::vector<Vec2Int> Block(int w, int h) {
    std::vector<Vec2Int> offsets;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            offsets.push_back({x, y});
        }
    }
    return offsets;
}

struct NearestCase {
    const char* name;
    std::vector<std::string> rows;
    Vec2Int from;
    std::vector<Vec2Int> footprint;
    std::optional<Vec2Int> expected;
};

[[maybe_unused]] void PrintTo(const NearestCase& c, std::ostream* os) {
    *os << c.name;
}

class NearestFreeCellsTable : public ::testing::TestWithParam<NearestCase> {};

// Equal distances are settled in the order right, up, left, down. In "around a building in the
// way" the bottom row is y 0, so the building covers x 1..4, y 2..3. From (1, 2) the pivot (1, 1)
// still touches it at y 2, and (1, 0) covers y 0..1 and fits.
const NearestCase NEAREST_CASES[] = {
    {"a free start is kept", {"....", "....", "...."}, {1, 1}, Block(1, 1), Vec2Int{1, 1}},
    // A 1 × 1 copy just placed at (1, 1): all four neighbours are one away; right comes first.
    {"beside a one-cell copy, to its right", {"....", ".#..", "...."}, {1, 1}, Block(1, 1), Vec2Int{2, 1}},
    {"right taken, then up", {"....", ".##.", "...."}, {1, 1}, Block(1, 1), Vec2Int{1, 2}},
    {"right and up taken, then left", {".#..", ".##.", "...."}, {1, 1}, Block(1, 1), Vec2Int{0, 1}},
    {"only down is left near", {".#..", "###.", "...."}, {1, 1}, Block(1, 1), Vec2Int{1, 0}},
    // A 2 × 2 copy at (1, 1) covers (1..2, 1..2): the next one fits right beside it, not one
    // cell over on top of it.
    {"beside a two-by-two copy, clear of it",
     {"......", ".##...", ".##...", "......"},
     {1, 1},
     Block(2, 2),
     Vec2Int{3, 1}},
    {"around a building in the way",
     {"......", ".####.", ".####.", "......", "......"},
     {1, 2},
     Block(2, 2),
     Vec2Int{1, 0}},
    {"straight before diagonal", {"...", ".#.", "..."}, {1, 1}, Block(1, 1), Vec2Int{2, 1}},
    {"a diagonal spot when every straight one is taken",
     {".#.", "###", ".#."},
     {1, 1},
     Block(1, 1),
     Vec2Int{2, 2}},
    {"never over the edge of the town", {"##.", "##.", "## "}, {0, 0}, Block(2, 1), std::nullopt},
    {"a gap in the town does not fit", {"#. .", "####"}, {0, 0}, Block(2, 1), std::nullopt},
    {"a full town has no room", {"###", "###"}, {1, 0}, Block(1, 1), std::nullopt},
    {"the footprint's own offsets count",
     {".....", ".....", "#.#.."},
     {0, 0},
     std::vector<Vec2Int>{{0, 0}, {1, 0}, {0, 1}},
     Vec2Int{0, 1}},
    {"far but in reach", {"#########.", "##########"}, {0, 0}, Block(1, 1), Vec2Int{9, 1}},
    {"out of reach", {"##########.", "###########"}, {0, 0}, Block(1, 1), std::nullopt},
};

TEST_P(NearestFreeCellsTable, FindsTheNearestSpotWhereTheWholeFootprintIsFree) {
    const NearestCase& c = GetParam();
    TextGrid grid(c.rows);
    // The reach of 9 isn't a cap on straight-line distance: (9, 1) is √82, about 9.06, away and
    // must be found, while (10, 1) must not.
    const std::optional<Vec2Int> found = NearestFreeCells::Find(grid, c.from, c.footprint, 9);
    // Stops the test on a mismatch, so that `expected` surely holds a value when it is
    // dereferenced below.
    ASSERT_EQ(found.has_value(), c.expected.has_value()) << (found ? "found one" : "found none");
    if (found) {
        EXPECT_EQ(*found, *c.expected) << "found (" << found->x << ", " << found->y << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, NearestFreeCellsTable, ::testing::ValuesIn(NEAREST_CASES),
                         CaseNames::ByName());

TEST(NearestFreeCells, ANearerDiagonalBeatsFartherStraightSpots) {
    // From (3, 3) the straight cells one and two away are taken, those three away are free; the
    // diagonal (4, 4), √2 away, wins.
    TextGrid grid({".......", "...#...", "...#...", ".#####.", "...#...", "...#...", "......."});
    // The parentheses around the expected value keep the comma in its braces from splitting the
    // macro's arguments.
    EXPECT_EQ(NearestFreeCells::Find(grid, {3, 3}, Block(1, 1), 6), (Vec2Int{4, 4}));
}

TEST(NearestFreeCells, FitsOnlyOnPlayableFreeCells) {
    TextGrid grid({". #", "..."});
    // The 2 × 2 block needs (1, 1), where the drawing has a gap; the 2 × 1 block below stays in
    // the full bottom row.
    EXPECT_FALSE(NearestFreeCells::Fits(grid, {0, 0}, Block(2, 2)));
    EXPECT_TRUE(NearestFreeCells::Fits(grid, {0, 0}, Block(2, 1)));
    EXPECT_FALSE(NearestFreeCells::Fits(grid, {1, 1}, Block(1, 1)));  // no cell there
    EXPECT_FALSE(NearestFreeCells::Fits(grid, {2, 1}, Block(1, 1)));  // taken
    EXPECT_TRUE(NearestFreeCells::Fits(grid, {2, 1}, {}));            // no footprint: the cell exists
}

}  // namespace
