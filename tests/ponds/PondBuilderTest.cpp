/*
 * Checks the ordered batch of pond tiles that is kept while the player draws, and the preview that
 * follows a dragged object. The builder changes its own list and the shared tile layer together,
 * so the tests look at both after each step. The exception is a reset, which empties the list and
 * leaves the painted tiles to the caller.
 */
#include "ponds/PondBuilder.h"

#include <gtest/gtest.h>

#include "PondTestSupport.h"
#include "engine/SceneObject.h"
#include "ponds/PondGridDrawer.h"
#include "world/GridObject.h"
#include "world/GridSnap.h"

using namespace PondTest;
using Mirewick::World::GridObject;
using Mirewick::World::PondBuilder;
using Mirewick::World::PondGridDrawer;

namespace {

struct PondBuilderFixture : ::testing::Test, MapObjectTest::TownScene {
    PondContent content;
    const Engine::RuleTile* water = &content.clearData.TilesRules;
    // The grid comes from a base class, so it already exists when this member is built from it.
    PondBuilder builder{grid};
};

}  // namespace

TEST_F(PondBuilderFixture, DrawsTilesInOrderAndUndoesThemLastFirst) {
    // Owned tiles count only once a batch has begun: the total stays 0 until the first tile, then
    // two drawn and three owned give 5.
    builder.SetTileCountInWorld(3);
    EXPECT_EQ(builder.CurrentTotal(), 0) << "nothing drawn yet";
    builder.AddGrid({1, 1}, water);
    builder.AddGrid({2, 1}, water);
    EXPECT_EQ(builder.CurrentTotal(), 5) << "two drawn and three owned";
    EXPECT_EQ(tiles.GetTile({1, 1}), water);
    EXPECT_EQ(tiles.GetTile({2, 1}), water);

    EXPECT_EQ(builder.RemoveLatestGrid(), (Vec2Int{2, 1}));
    EXPECT_EQ(tiles.GetTile({2, 1}), nullptr);
    EXPECT_EQ(builder.ApplyPond(), (std::vector<Vec2Int>{{1, 1}}));
    builder.ResetBuilder();
    EXPECT_EQ(builder.CurrentTotal(), 0);
    EXPECT_EQ(tiles.GetTile({1, 1}), water) << "a reset leaves the tile layer alone";
}

TEST_F(PondBuilderFixture, RemovingTheLatestOfNothingAnswersMinusOneAndChangesNothing) {
    // Painted past the builder, so a removal that wrongly fell back to (0,0) would show here.
    tiles.SetTile({0, 0}, water);
    EXPECT_EQ(builder.RemoveLatestGrid(), (Vec2Int{-1, -1}));
    EXPECT_EQ(builder.TilesInBatch(), 0);
    EXPECT_EQ(tiles.GetTile({0, 0}), water);
}

TEST_F(PondBuilderFixture, ErasingFromTheMiddleClosesTheGapAndOnlyKnownTilesAreErased) {
    for (int x = 0; x < 4; ++x) {
        builder.AddGrid({x, 2}, water);
    }
    tiles.SetTile({6, 6}, water);
    EXPECT_FALSE(builder.RemoveTileAtGrid({6, 6}));
    EXPECT_EQ(tiles.GetTile({6, 6}), water) << "a tile not in the batch stays painted";
    EXPECT_EQ(builder.TilesInBatch(), 4);

    EXPECT_TRUE(builder.RemoveTileAtGrid({1, 2}));
    EXPECT_EQ(tiles.GetTile({1, 2}), nullptr);
    EXPECT_EQ(builder.ApplyPond(), (std::vector<Vec2Int>{{0, 2}, {2, 2}, {3, 2}}));
    // The list has closed up after (1,2) left it, so the latest tile is still the last one drawn.
    EXPECT_EQ(builder.RemoveLatestGrid(), (Vec2Int{3, 2}));
}

TEST_F(PondBuilderFixture, PickingTilesForRemovalClearsTheirPictureOnly) {
    tiles.SetTile({3, 3}, water);
    // A null tile adds the cell to the batch and clears its picture, so the same list can collect
    // tiles to be removed.
    builder.AddGrid({3, 3}, nullptr);
    EXPECT_EQ(tiles.GetTile({3, 3}), nullptr);
    EXPECT_EQ(builder.ApplyPond(), (std::vector<Vec2Int>{{3, 3}}));
}

TEST_F(PondBuilderFixture, TheGridDrawerPreviewsTheTileWhereTheObjectMayStand) {
    Engine::SceneObject& ghost = scene.CreateObject("PondGhost");
    auto& object = ghost.AddComponent<GridObject>();
    object.CreateFootprint({1, 1}, Engine::Sprite("markers/footprint_neutral.svg"));
    PondGridDrawer drawer;
    drawer.SetTileElement(water);
    object.SetTileDrawer(&drawer);

    object.SetGridPosition(Cell({2, 2}));
    EXPECT_EQ(tiles.GetTile({2, 2}), water);
    object.SetGridPosition(Cell({4, 2}));
    EXPECT_EQ(tiles.GetTile({2, 2}), nullptr) << "the preview follows the object";
    EXPECT_EQ(tiles.GetTile({4, 2}), water);

    Cell({5, 5})->SetAvailableState(false);
    object.SetGridPosition(Cell({5, 5}));
    EXPECT_EQ(tiles.GetTile({4, 2}), nullptr);
    EXPECT_EQ(tiles.GetTile({5, 5}), nullptr) << "no preview where the object may not stand";
    EXPECT_FALSE(drawer.IsDrawing());

    // The blocked cell left no preview, so the object is first put on a free one; otherwise the
    // next check would prove nothing.
    object.SetGridPosition(Cell({1, 1}));
    object.SetFingerPosition({20.0f, 20.0f});
    EXPECT_EQ(tiles.GetTile({1, 1}), nullptr) << "following the finger clears it";
    object.SetGridPosition(Cell({1, 1}));
    object.SetActive(false);
    EXPECT_EQ(tiles.GetTile({1, 1}), nullptr) << "hiding clears it";
}
