/*
 * Checks a tile grid in three respects: conversion between cells and world positions, storage of
 * tiles per cell, and the choice of edge and corner pictures from neighbouring cells. The fixture
 * hangs a TileLayer under a root object, so moving or scaling the root has to show up in the
 * layer's conversions. Painting a cell affects the neighbourhood of the cells around it; the
 * resulting edge mask is then passed to RuleTile, which turns it into a sprite path. The last
 * tests exercise RuleTile without a layer.
 */
#include <gtest/gtest.h>

#include "CaseNames.h"

#include <string>
#include <vector>

#include "engine/RuleTile.h"
#include "engine/Scene.h"
#include "engine/TileLayer.h"

using namespace Engine;

namespace {

// Members are initialised in declaration order, and each object here is built from the one before
// it: scene, root, layerObject, layer. Reordering them would use a reference before it is bound.
// GoogleTest builds a new fixture for each test, so painted cells do not leak between tests.
struct TileLayerFixture : ::testing::Test {
    Scene scene;
    SceneObject& root = scene.CreateObject("grid root");
    SceneObject& layerObject = scene.CreateObject("tiles", &root);
    TileLayer& layer = layerObject.AddComponent<TileLayer>();
    // Cells are painted with the address of this object, and the tests compare GetTile against
    // that same address.
    RuleTile water = RuleTile::FromMaskSet("clear", "ponds/clear");
    RuleTile lily = RuleTile::FromMaskSet("lily", "ponds/lily");

    void Paint(const std::vector<Vec2Int>& cells, const RuleTile* tile) {
        for (Vec2Int c : cells) {
            layer.SetTile(c, tile);
        }
    }
};

// The expected centre is parentPosition + origin + (cell + 0.5) * cellSize on each axis. For cell
// (3, -4) with size (2, 0.5) and no offsets that gives 3.5 * 2 = 7 and -3.5 * 0.5 = -1.75.
struct ConversionCase {
    Vec2 cellSize;
    Vec2 origin;
    Vec3 parentPosition;
    Vec2Int cell;
    Vec3 centre;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// ConversionCase. The attribute prevents an unused-function warning, since the function is local
// to this translation unit.
[[maybe_unused]] void PrintTo(const ConversionCase& c, std::ostream* os) {
    *os << "cellSize " << ::testing::PrintToString(c.cellSize) << ", origin "
        << ::testing::PrintToString(c.origin) << ", parentPosition "
        << ::testing::PrintToString(c.parentPosition) << ", cell " << ::testing::PrintToString(c.cell)
        << ", centre " << ::testing::PrintToString(c.centre);
}

class TileLayerConversion : public TileLayerFixture, public ::testing::WithParamInterface<ConversionCase> {};

}  // namespace

TEST_P(TileLayerConversion, CellCentreAndBackAgree) {
    const ConversionCase& c = GetParam();
    root.SetLocalPosition(c.parentPosition);
    layer.SetCellSize(c.cellSize);
    layer.SetOrigin(c.origin);

    const Vec3 centre = layer.CellToWorld(c.cell);
    EXPECT_FLOAT_EQ(centre.x, c.centre.x);
    EXPECT_FLOAT_EQ(centre.y, c.centre.y);
    EXPECT_EQ(layer.WorldToCell(centre), c.cell);
    // Every point inside the cell maps back to it, the lower-left edge included.
    const Vec3 lowerLeft{centre.x - c.cellSize.x * 0.5f, centre.y - c.cellSize.y * 0.5f, 0};
    // 0.49 stays just inside the cell. For cell (-1, -1) of size 1 this point is (-0.01, -0.01),
    // which must still give -1, so the conversion has to round down; rounding toward zero would
    // give cell 0.
    const Vec3 nearUpperRight{centre.x + c.cellSize.x * 0.49f, centre.y + c.cellSize.y * 0.49f, 0};
    EXPECT_EQ(layer.WorldToCell(lowerLeft), c.cell);
    EXPECT_EQ(layer.WorldToCell(nearUpperRight), c.cell);
    // The upper-right edge belongs to the next cell.
    const Vec3 upperRight{centre.x + c.cellSize.x * 0.5f, centre.y + c.cellSize.y * 0.5f, 0};
    // Cells are half-open, so a point on a shared edge belongs to exactly one of them. The
    // upper-right corner of cell (-1, -1) is (0, 0), which is the lower-left corner of cell (0,
    // 0).
    EXPECT_EQ(layer.WorldToCell(upperRight), (c.cell + Vec2Int{1, 1}));
}

// Sizes and offsets are values a float holds exactly, which the edge checks rely on. With a size
// such as 0.1, rounding could push a point on the edge into the neighbouring cell.
INSTANTIATE_TEST_SUITE_P(
    Cells, TileLayerConversion,
    ::testing::Values(ConversionCase{{1, 1}, {0, 0}, {0, 0, 0}, {0, 0}, {0.5f, 0.5f, 0}},
                      ConversionCase{{1, 1}, {0, 0}, {0, 0, 0}, {-1, -1}, {-0.5f, -0.5f, 0}},
                      ConversionCase{{1, 1}, {0, 0}, {0, 0, 0}, {-11, -6}, {-10.5f, -5.5f, 0}},
                      ConversionCase{{2, 0.5f}, {0, 0}, {0, 0, 0}, {3, -4}, {7.0f, -1.75f, 0}},
                      ConversionCase{{1, 1}, {-0.5f, -0.5f}, {0, 0, 0}, {0, 0}, {0.0f, 0.0f, 0}},
                      ConversionCase{{1, 1}, {0, 0}, {10.5f, -3.0f, 0}, {2, 5}, {13.0f, 2.5f, 0}}),
    CaseNames::ByPrintedForm());

TEST_F(TileLayerFixture, ConversionsFollowAScaledParent) {
    // The scale applies after the cell centre is found: cell 1 has its centre at 1.5, which
    // becomes 3.0. Going back, 3.9 / 2 = 1.95 and 1.9 / 2 = 0.95 round down to cell (1, 0).
    root.SetLocalScale({2, 2, 1});
    EXPECT_FLOAT_EQ(layer.CellToWorld({1, 0}).x, 3.0f);
    EXPECT_EQ(layer.WorldToCell({3.9f, 1.9f, 0}), (Vec2Int{1, 0}));
}

TEST_F(TileLayerFixture, SetGetAndClearCells) {
    EXPECT_EQ(layer.GetTile({4, -2}), nullptr);
    layer.SetTile({4, -2}, &water);
    EXPECT_EQ(layer.GetTile({4, -2}), &water);
    EXPECT_EQ(layer.TileCount(), 1u);
    // Painting an occupied cell replaces its tile, so one clear is enough to bring the count back
    // to zero.
    layer.SetTile({4, -2}, &lily);
    EXPECT_EQ(layer.GetTile({4, -2}), &lily);
    layer.ClearTile({4, -2});
    EXPECT_FALSE(layer.HasTile({4, -2}));
    EXPECT_EQ(layer.TileCount(), 0u);
    // Read after the last real change, so the comparison below sees only the effect of clearing an
    // empty cell.
    const auto version = layer.Version();
    layer.ClearTile({9, 9});  // nothing there: no change
    EXPECT_EQ(layer.Version(), version);
}

namespace {
using N = TileNeighbourhood;

// probe is the cell whose neighbourhood is read, and edges has a bit for each side where the
// neighbour holds the same tile. An inner corner is set when both sides next to it are joined but
// the diagonal cell between them is empty: in the L, north and east are painted and (1, 1) is not,
// which gives INNER_NE. North is the direction of increasing y.
struct ShapeCase {
    const char* name;
    std::vector<Vec2Int> painted;
    Vec2Int probe;
    std::uint8_t edges;
    std::uint8_t inner;
};

[[maybe_unused]] void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class RuleTileShapes : public TileLayerFixture, public ::testing::WithParamInterface<ShapeCase> {};
}  // namespace

TEST_P(RuleTileShapes, PicksEdgesAndInnerCornersFromNeighbours) {
    const ShapeCase& c = GetParam();
    Paint(c.painted, &water);
    const TileNeighbourhood n = layer.GetNeighbourhood(c.probe);
    // The casts make a failure print the masks as plain numbers instead of characters.
    EXPECT_EQ(int(n.edges), int(c.edges)) << c.name;
    EXPECT_EQ(int(n.innerCorners), int(c.inner)) << c.name;
    // The mask is written in decimal in the file name, so a fully surrounded cell with mask 15
    // uses "ponds/clear_mask_15.svg".
    EXPECT_EQ(water.EdgeSprite(n.edges).path, "ponds/clear_mask_" + std::to_string(c.edges) + ".svg");
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RuleTileShapes,
    ::testing::Values(
        ShapeCase{"single", {{0, 0}}, {0, 0}, 0, 0},
        ShapeCase{"west end of a row", {{0, 0}, {1, 0}, {2, 0}}, {0, 0}, N::EAST, 0},
        ShapeCase{"middle of a row", {{0, 0}, {1, 0}, {2, 0}}, {1, 0}, N::EAST | N::WEST, 0},
        ShapeCase{"top of a column", {{0, 0}, {0, 1}, {0, 2}}, {0, 2}, N::SOUTH, 0},
        ShapeCase{"corner of an L", {{0, 0}, {1, 0}, {0, 1}}, {0, 0}, N::NORTH | N::EAST, N::INNER_NE},
        ShapeCase{"block centre",
                  {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}},
                  {0, 0},
                  15,
                  0},
        ShapeCase{"plus centre",
                  {{0, 0}, {0, 1}, {1, 0}, {0, -1}, {-1, 0}},
                  {0, 0},
                  15,
                  N::INNER_NE | N::INNER_SE | N::INNER_SW | N::INNER_NW},
        ShapeCase{"block missing its north-west diagonal",
                  {{0, -1}, {1, -1}, {-1, -1}, {-1, 0}, {0, 0}, {1, 0}, {0, 1}, {1, 1}},
                  {0, 0},
                  15,
                  N::INNER_NW},
        ShapeCase{"diagonal neighbours alone do not join", {{0, 0}, {1, 1}, {-1, -1}}, {0, 0}, 0, 0}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "corner of an
        // L" becomes "corner_of_an_L". The results must also be unique, so two case names may not
        // differ only in punctuation.
        std::string s = info.param.name;
        for (char& ch : s) {
            // isalnum is undefined for negative values other than EOF, and a plain char can be
            // negative, hence the cast.
            if (!isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return s;
    });

TEST_F(TileLayerFixture, ChangingACellRefreshesItsNeighbours) {
    Paint({{0, 0}, {1, 0}}, &water);
    // Both masks are read before the next change, so a layer that keeps computed masks would have
    // to refresh them to pass the checks that follow.
    EXPECT_EQ(layer.GetNeighbourhood({0, 0}).edges, N::EAST);
    EXPECT_EQ(layer.GetNeighbourhood({1, 0}).edges, N::WEST);

    layer.SetTile({0, 1}, &water);  // north of (0,0)
    EXPECT_EQ(layer.GetNeighbourhood({0, 0}).edges, N::EAST | N::NORTH);
    EXPECT_EQ(layer.GetNeighbourhood({0, 0}).innerCorners, N::INNER_NE);

    layer.SetTile({1, 1}, &water);  // fills the diagonal: the inner corner goes
    EXPECT_EQ(layer.GetNeighbourhood({0, 0}).innerCorners, 0);

    // Removing (1, 0) takes the east side from (0, 0) and the south side from (1, 1). Each keeps
    // its link to (0, 1), so their masks are down to NORTH and WEST.
    layer.ClearTile({1, 0});
    EXPECT_EQ(layer.GetNeighbourhood({0, 0}).edges, N::NORTH);
    EXPECT_EQ(layer.GetNeighbourhood({1, 1}).edges, N::WEST);
}

TEST_F(TileLayerFixture, DifferentRuleTilesKeepTheirOwnBanks) {
    layer.SetTile({0, 0}, &water);
    layer.SetTile({1, 0}, &lily);
    // The cells touch, but a side joins only when both hold the same rule tile, so each counts as
    // a single tile with mask 0.
    EXPECT_EQ(layer.GetNeighbourhood({0, 0}).edges, 0);
    EXPECT_EQ(layer.GetNeighbourhood({1, 0}).edges, 0);
    layer.SetTile({1, 0}, &water);  // repainting with the same variant joins them
    // (0, 0) was not painted again; it gains its east side purely because its neighbour changed.
    EXPECT_EQ(layer.GetNeighbourhood({0, 0}).edges, N::EAST);
}

TEST(RuleTileData, MaskSetNamesFollowTheArtConvention) {
    const RuleTile tile = RuleTile::FromMaskSet("lily", "ponds/lily");
    EXPECT_EQ(tile.EdgeSprite(0).path, "ponds/lily_mask_0.svg");
    // NORTH and WEST combine to 9, and that number selects the picture. Changing the bit values
    // would point every mask at a different file.
    EXPECT_EQ(tile.EdgeSprite(N::NORTH | N::WEST).path, "ponds/lily_mask_9.svg");
    EXPECT_EQ(tile.InnerCornerSprite(0).path, "ponds/lily_inner_ne.svg");
    EXPECT_EQ(tile.InnerCornerSprite(3).path, "ponds/lily_inner_nw.svg");
    // Valid corner indices are 0 to 3, from north-east to north-west. An index past the end gives
    // an invalid sprite, which callers can detect with IsValid.
    EXPECT_FALSE(tile.InnerCornerSprite(4).IsValid());
    EXPECT_EQ(tile.defaultSprite.path, "ponds/lily_icon.svg");
}

TEST(RuleTileData, MissingEdgePictureFallsBackToTheDefault) {
    RuleTile tile;
    tile.defaultSprite = Sprite("ponds/clear_icon.svg");
    // Only slot 5 is filled. Mask 6 has no picture of its own, so EdgeSprite returns defaultSprite
    // for it.
    tile.edgeSprites[5] = Sprite("ponds/clear_mask_5.svg");
    EXPECT_EQ(tile.EdgeSprite(5).path, "ponds/clear_mask_5.svg");
    EXPECT_EQ(tile.EdgeSprite(6).path, "ponds/clear_icon.svg");
}
