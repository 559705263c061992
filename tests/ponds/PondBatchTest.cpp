// The map object builder's pond batch: tiles drawn one by one, undone, abandoned or bought.

#include <gtest/gtest.h>

#include "LandscapingTestSupport.h"
#include "engine/Log.h"

using namespace PondTest;

namespace {

struct PondBatchFixture : ::testing::Test, LandscapingTown {
    // Draws the cells one purchase call at a time, so their order here is the order of the batch.
    // Without an item the clear pond is drawn.
    void Draw(std::initializer_list<Vec2Int> cells, const Mirewick::SO_GridShopItem* item = nullptr) {
        for (Vec2Int c : cells) {
            builder->InstantiateByPurchasedItem(item ? *item : *content.clearItem, c);
        }
    }
};

}  // namespace

// A drawn tile is only reserved: its cell is taken and its water painted, but the cell has no map
// object until the purchase creates the pond.
TEST_F(PondBatchFixture, DrawnTilesAreReservedShowTheirWaterAndCountWithTheTilesOwned) {
    EXPECT_EQ(builder->GetPurchaseAmount(), 0);
    Draw({{1, 1}, {2, 1}});
    EXPECT_EQ(builder->CurrentPondVariantID(), "clear");
    EXPECT_EQ(builder->GetPurchaseAmount(), 2);
    EXPECT_EQ(tiles.GetTile({1, 1}), &content.clearData.TilesRules);
    EXPECT_FALSE(Cell({2, 1})->IsAvailable());
    EXPECT_EQ(Cell({2, 1})->GetMapObject(), nullptr);
    EXPECT_EQ(sounds, (std::vector<std::string>{"Placed", "Placed"}));
    EXPECT_TRUE(purchases.empty()) << "nothing reaches the save layer before the purchase";

    // With three tiles owned, the batch brings the pond to five.
    records.push_back(std::make_shared<PlayerPondData>("clear", std::vector<std::int32_t>{5, 6, 7},
                                                       std::vector<std::int32_t>{5, 5, 5}, 0, 0));
    ponds.push_back(nullptr);
    // The amount counts the whole pond, not just the batch: three tiles drawn and three in the
    // record give 6.
    Draw({{3, 1}});
    EXPECT_EQ(builder->GetPurchaseAmount(), 6);
}

TEST_F(PondBatchFixture, UndoingTakesTheLastTileBackAndAbandoningTakesThemAll) {
    Draw({{1, 1}, {2, 1}, {3, 1}, {4, 1}});
    // The answer is the world position of the tile taken back. With nothing left to undo, as after
    // the reset below, it is NULL_POSITION instead.
    const Engine::Vec3 undone = builder->UndoPlacement();
    const Vec2 last = Cell({4, 1})->GetWorldPosition();
    EXPECT_EQ(undone, (Vec3{last.x, last.y, 0.0f}));
    EXPECT_TRUE(IsFree({4, 1}));
    EXPECT_FALSE(HasTile({4, 1}));
    EXPECT_EQ(sounds.back(), "Cancel");

    builder->ResetBuilder();
    for (Vec2Int c : {Vec2Int{1, 1}, Vec2Int{2, 1}, Vec2Int{3, 1}}) {
        EXPECT_TRUE(IsFree(c));
        EXPECT_FALSE(HasTile(c));
    }
    EXPECT_EQ(builder->GetPurchaseAmount(), 0);
    EXPECT_TRUE(builder->CurrentPondVariantID().empty());
    EXPECT_EQ(builder->UndoPlacement(), MapObjectBuilder::NULL_POSITION);
    EXPECT_TRUE(purchases.empty());
}

TEST_F(PondBatchFixture, BuyingReportsOneRecordOfTheDrawnTilesDatedNow) {
    Draw({{3, 3}, {3, 4}, {4, 4}}, content.lilyItem.get());
    // Drops the three placing sounds, so that the front of the list is the first sound of the
    // purchase itself.
    sounds.clear();
    builder->PurchasingData();
    ASSERT_EQ(purchases.size(), 1u);
    const PlayerPondData& record = *purchases[0];
    EXPECT_EQ(record.VariantsID, "lily");
    // The two lists run in parallel in drawing order: entry i of both gives tile i, here (3,3),
    // (3,4) and (4,4).
    EXPECT_EQ(record.TilesPositionX, (std::vector<std::int32_t>{3, 3, 4}));
    EXPECT_EQ(record.TilesPositionY, (std::vector<std::int32_t>{3, 4, 4}));
    EXPECT_EQ(record.PondSize, 3);
    EXPECT_EQ(record.FrogSpawnedCount, 0);
    EXPECT_EQ(record.LastModifyDate, clock.now.Ticks());
    EXPECT_EQ(sounds.front(), "Cancel");
    EXPECT_EQ(builder->GetPurchaseAmount(), 0);
    EXPECT_TRUE(builder->CurrentPondVariantID().empty());
    ASSERT_EQ(ponds.size(), 1u);
    // A new pond owes one frog for each tile: size 3 less 0 spawned leaves 3 to summon.
    EXPECT_EQ(ponds[0]->FrogToSummon(), 3);
    EXPECT_EQ(ponds[0]->DestinationID(), &content.destination);
    EXPECT_EQ(ponds[0]->Icon().path, "ponds/lily_icon.svg");
    EXPECT_EQ(Cell({4, 4})->GetMapObject(), ponds[0]);
}

TEST_F(PondBatchFixture, ErasingWorksOnlyOnTilesOfThisBatch) {
    EXPECT_FALSE(builder->IsRemoveAtPos({1, 1})) << "no pond batch";
    Draw({{1, 1}, {2, 1}, {3, 1}});
    EXPECT_FALSE(builder->IsRemoveAtPos({5, 5}));
    // Despite its name the call changes things: it erases the tile, frees the cell and answers
    // whether it did, so asking twice gives true and then false.
    EXPECT_TRUE(builder->IsRemoveAtPos({2, 1}));
    EXPECT_TRUE(IsFree({2, 1}));
    EXPECT_FALSE(HasTile({2, 1}));
    EXPECT_FALSE(builder->IsRemoveAtPos({2, 1})) << "only once";
    EXPECT_EQ(builder->GetPondBuilder().ApplyPond(), (std::vector<Vec2Int>{{1, 1}, {3, 1}}));
}

// The variant is looked up before anything is placed: on failure no cell is reserved, no pond is
// listed and no frog is spawned.
TEST_F(PondBatchFixture, APondOfAnUnknownVariantIsNotLoaded) {
    Engine::LogCapture log;
    PlayerPondData mud("mud", {1, 2}, {1, 1}, 0, clock.now.Ticks());
    EXPECT_EQ(builder->LoadObject(mud), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Pond Not Found :\nPondID :mud"));
    EXPECT_TRUE(IsFree({1, 1}) && IsFree({2, 1}));
    EXPECT_TRUE(builder->Ponds().empty());
    EXPECT_TRUE(town.spawned.empty());
}

// An unknown variant and a size of zero both answer 0 instead of failing.
TEST_F(PondBatchFixture, APondIsValuedAtWhatAPondOfItsSizeCosts) {
    EXPECT_EQ(builder->PondValue("clear", 4), 100);
    EXPECT_EQ(builder->PondValue("lily", 2), 300);
    EXPECT_EQ(builder->PondValue("mud", 4), 0);
    EXPECT_EQ(builder->PondValue("clear", 0), 0);
}

TEST_F(PondBatchFixture, EachSummonAsksTheFrogLayerForAFrogAtItsTile) {
    // The record is 900 s old and has no frogs yet. At 600 s an interval, one came while away and
    // the second is due at 1200 s, 300 s from now.
    PlayerPondData record("clear", {2, 3}, {6, 6}, 0, clock.now.AddSeconds(-900).Ticks());
    MapPond* pond = builder->LoadObject(record);
    ASSERT_NE(pond, nullptr);
    EXPECT_EQ(town.spawned, std::vector<Vec2>{Vec2{}}) << "one came while away, placed by the frog layer";
    Tick(clock, 300);
    ASSERT_EQ(town.spawned.size(), 2u);
    EXPECT_EQ(town.spawned[1], Cell({3, 6})->GetWorldPosition()) << "the second frog at the second tile";
    EXPECT_EQ(pond->FrogSpawnedCount(), 2);
}
