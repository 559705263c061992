/*
 * Follows ponds through the landscaping panel from the list to the town: choosing, drawing,
 * pricing, buying, enlarging, removing and the tutorial. A slot tap has the manager open the
 * drawing surface, strokes add tiles to the builder's unpaid batch, and the apply button charges
 * the wallet and raises an event. The support town's save layer answers that event by merging the
 * record and loading or refitting the pond, so the tests can check cells, records and wallet
 * together. The event logs grow through a whole test, which is why several tests clear them
 * between setup and the part they check.
 */
#include "ponds/LandscapingManager.h"

#include <gtest/gtest.h>

#include "LandscapingTestSupport.h"
#include "persistence/PlayerBuildingData.h"
#include "world/GridObject.h"
#include "world/MapBuilding.h"

using namespace PondTest;
using Mirewick::PlayerWallet;
using Mirewick::StaticEventsManager;
using Position = Mirewick::FloatingTextObj::Position_State;
using TextState = Mirewick::FloatingTextObj::Text_State;

namespace {

// One text used in two places: on the screen when a start or a purchase is refused, and at the
// cell in the world when a single tile is refused.
constexpr const char* NOT_ENOUGH = "Not Enough Pebbles";

// Begins with the panel closed, no ponds and the town's default 1000 pebbles, from which the
// expected balances are worked out.
struct LandscapingFixture : ::testing::Test, LandscapingTown {
    void OpenPanel() { Tap(openButton); }
    // Gives null when the list has no slot for the variant. Tap dereferences what it gets, so
    // StartDrawing needs a variant that is in the shop.
    Engine::UiButton* SlotButton(const std::string& variant) {
        Mirewick::GridShopSlot* slot = Slot(variant);
        return slot ? slot->Object().GetComponent<Engine::UiButton>() : nullptr;
    }
    // The slot itself must exist, since it is dereferenced first; "<missing>" stands for a slot
    // that has no pebble price text.
    std::string SlotPrice(const std::string& variant) {
        Engine::SceneObject* tag = Slot(variant)->Object().FindInTree("PebblesPrice_text");
        return tag ? tag->GetComponent<Engine::UiText>()->Text() : "<missing>";
    }
    // Drawing begins only if the wallet covers the next tile. Otherwise the list stays open and
    // later strokes find a closed surface.
    void StartDrawing(const std::string& variant) {
        OpenPanel();
        Tap(SlotButton(variant));
    }
    /// Opens the panel, draws a pond on `cells` one stroke each and buys it.
    void BuyPond(const std::string& variant, std::initializer_list<Vec2Int> cells) {
        StartDrawing(variant);
        for (Vec2Int c : cells) {
            Stroke({c});
        }
        Tap(Button("_applyButton"));
        // A purchase leads back to the list, so the list has to be closed as well to leave the
        // panel shut for the next OpenPanel.
        Tap(Button("_closeLandscapingButton"));
    }
    // Returns to the draw tab afterwards, so a later Stroke draws again. In delete mode the same
    // steps put a picked tile back.
    void Erase(Vec2Int cell) {
        Tap(Button("_eraseModeButton"));
        Stroke({cell});
        Tap(Button("_drawModeButton"));
    }
    /// An operating café standing on (5, 5) to (6, 6).
    Mirewick::World::MapBuilding* Cafe() {
        // Both times lie before the fake clock, 600 and 60 seconds back, so the building counts as
        // finished when it is loaded.
        Mirewick::World::PlayerBuildingData cafe("Cafe", 1, {5, 5}, clock.now.AddSeconds(-600).Ticks(),
                                                 clock.now.AddSeconds(-60).Ticks(), 0.0f, "", 0, 0, false);
        cafe.BuildingUniqueID = "Cafe-1";
        Mirewick::World::MapBuilding* building = builder->LoadObject(cafe);
        StaticEventsManager::OnBuildingBuilded.Invoke(building);
        return building;
    }
    // A tile drawn but not yet paid for: the cell is blocked although no map object stands on it.
    bool Reserved(Vec2Int cell) {
        return !Cell(cell)->IsAvailable() && Cell(cell)->GetMapObject() == nullptr;
    }
    // A tile that has been bought: the cell is blocked, its object is a pond and the picture is
    // there. A tile picked for removal fails this, because its cell is free and its picture gone
    // while the object stays.
    bool PondOn(Vec2Int cell) {
        auto* object = Cell(cell)->GetMapObject();
        return !Cell(cell)->IsAvailable() && object &&
               object->GetObjectId() == Mirewick::World::IMapObject::MapObjectId::Pond && HasTile(cell);
    }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// The list

TEST_F(LandscapingFixture, TheListShowsEachPondsNextTileAndKeepsTapsOffTheMap) {
    OpenPanel();
    EXPECT_TRUE(manager->IsOpen());
    EXPECT_TRUE(Shown(Mirewick::World::LandscapingPanelView::LIST_NAME));
    // The whole log is compared, so this also shows that opening reports the mode once and not
    // twice.
    EXPECT_EQ(landscapingMode, std::vector<bool>{true});
    EXPECT_EQ(sounds, std::vector<std::string>{"Open"});
    ASSERT_EQ(manager->PondSlots().size(), 2u);
    // No pond is owned yet, so these are first-tile prices and equal the base price of each
    // variant: 10 and 100.
    EXPECT_EQ(SlotPrice("clear"), "10");
    EXPECT_EQ(SlotPrice("lily"), "100");
    EXPECT_FALSE(Button("_deletTileButton")->IsInteractableSelf()) << "nothing to remove yet";

    Tap(Button("_closeLandscapingButton"));
    EXPECT_FALSE(manager->IsOpen());
    EXPECT_EQ(landscapingMode, (std::vector<bool>{true, false}));
    EXPECT_EQ(sounds.back(), "Close");
}

TEST_F(LandscapingFixture, ChoosingAPondLeavesTheListForTheDrawingSurface) {
    StartDrawing("clear");
    EXPECT_FALSE(manager->IsOpen());
    // The list ends its own mode when it gives way, and the drawing surface then reports editing
    // mode; the two are logged separately.
    EXPECT_EQ(landscapingMode, (std::vector<bool>{true, false}));
    EXPECT_EQ(editingMode, std::vector<bool>{true});
    EXPECT_TRUE(drawing->IsEditMode());
    EXPECT_EQ(manager->CurrentItem(), content.clearItem.get());
    EXPECT_EQ(sounds.back(), "Selected");
    EXPECT_TRUE(Shown("_applyButton"));
    EXPECT_TRUE(Shown("_closeButton"));
}

// ---------------------------------------------------------------------------------------------
// Prices

TEST_F(LandscapingFixture, TheKthTileCostsKTimesTheBaseAndEachStrokeShowsTheBatchPrice) {
    // With a base of 10 the tiles cost 10, 20 and 30, so the running totals are 10, 30 and 60. The
    // floating text shows the total and not the price of the tile just drawn.
    StartDrawing("clear");
    Stroke({{1, 2}});
    Stroke({{2, 2}});
    Stroke({{3, 2}});
    EXPECT_EQ(Texts(), (std::vector<std::string>{"-10p", "-30p", "-60p"}));
    EXPECT_EQ(texts.back().where, Position::World);
    EXPECT_EQ(texts.back().position, Cell({3, 2})->GetWorldPosition());
    EXPECT_EQ(TextOf("pebblesPriceTag_text"), "60");
    EXPECT_TRUE(Reserved({2, 2}));
    EXPECT_TRUE(HasTile({2, 2}));

    // Taking the third tile back removes 3 × 10 from the batch: 60 - 30 leaves 30. Its cell is
    // released at once, as nothing has been paid for.
    Erase({3, 2});
    EXPECT_EQ(texts.back().text, "+30p");
    EXPECT_EQ(TextOf("pebblesPriceTag_text"), "30");
    EXPECT_TRUE(Cell({3, 2})->IsAvailable());
    EXPECT_FALSE(HasTile({3, 2}));

    Tap(Button("_applyButton"));
    // The wallet is charged here for the first time, and for the two tiles left in the batch: 10 +
    // 20.
    EXPECT_EQ(PlayerWallet::PlayerPebbles(), 1000 - 30);
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0]->Tiles(), (std::vector<Vec2Int>{{1, 2}, {2, 2}}));
    EXPECT_EQ(purchases[0]->FrogSpawnedCount, 0);
    EXPECT_EQ(purchases[0]->LastModifyDate, clock.now.Ticks());
    EXPECT_TRUE(PondOn({1, 2}) && PondOn({2, 2}));
    // Back in the list, which now offers the third tile.
    EXPECT_TRUE(manager->IsOpen());
    EXPECT_FALSE(drawing->IsEditMode());
    // Two tiles are now owned, so the next one is the third: 3 × 10.
    EXPECT_EQ(SlotPrice("clear"), "30");
    EXPECT_TRUE(Button("_deletTileButton")->IsInteractableSelf());
    EXPECT_EQ(ponds[0]->PondWorthValue(), 30);
}

TEST_F(LandscapingFixture, EnlargingAnOwnedPondChargesOnlyTheNewTiles) {
    // Four tiles cost 10 + 20 + 30 + 40 = 100.
    BuyPond("clear", {{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    EXPECT_EQ(PlayerWallet::PlayerPebbles(), 1000 - 100);

    OpenPanel();
    EXPECT_EQ(SlotPrice("clear"), "50") << "the fifth tile";
    Tap(SlotButton("clear"));
    // Drops the texts left by the first purchase, so the list below holds this stroke alone.
    texts.clear();
    // Pricing goes on from the four owned tiles, so a batch of one costs 5 × 10 = 50 and does not
    // start again at 10.
    Stroke({{4, 0}});
    EXPECT_EQ(Texts(), std::vector<std::string>{"-50p"});
    Tap(Button("_applyButton"));
    EXPECT_EQ(PlayerWallet::PlayerPebbles(), 1000 - 100 - 50);
    ASSERT_EQ(records.size(), 1u) << "one pond per variant";
    EXPECT_EQ(records[0]->PondSize, 5);
    EXPECT_EQ(ponds[0]->GetPondSize(), 5);
    // 10 + 20 + 30 + 40 + 50 = 150, the sum of both purchases.
    EXPECT_EQ(ponds[0]->PondWorthValue(), 150) << "what a five-tile pond costs";
    EXPECT_EQ(SlotPrice("clear"), "60");
}

TEST_F(LandscapingFixture, ARefusedPaymentLeavesTheWalletTheBatchAndTheTownAsTheyWere) {
    StartDrawing("clear");
    Stroke({{1, 1}});
    Stroke({{2, 1}});
    Stroke({{3, 1}});
    // Spends 950 directly, leaving 50 against a batch of 60. This has to come after the strokes,
    // because with 50 pebbles the third tile would already be refused while drawing.
    ASSERT_TRUE(PlayerWallet::IsPurchasePayment(
        std::vector<Mirewick::PaymentCurrency>{{Mirewick::PaymentCurrency::Currency_ID::Pebbles, 950}}));
    texts.clear();

    Tap(Button("_applyButton"));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, NOT_ENOUGH);
    EXPECT_EQ(texts[0].where, Position::Screen);
    EXPECT_EQ(texts[0].state, TextState::Invalid);
    EXPECT_EQ(PlayerWallet::PlayerPebbles(), 50);
    EXPECT_TRUE(purchases.empty());
    EXPECT_TRUE(records.empty());
    for (Vec2Int c : {Vec2Int{1, 1}, Vec2Int{2, 1}, Vec2Int{3, 1}}) {
        // The drawn tiles keep both their reservation and their picture, so the player can erase
        // some and try again.
        EXPECT_TRUE(Reserved(c) && HasTile(c));
    }
    EXPECT_TRUE(drawing->IsEditMode()) << "the drawing stays for the player to trim";
    EXPECT_EQ(builder->GetPurchaseAmount(), 3);
    // A single `true` and no `false`: the refused payment did not close the surface and open it
    // again.
    EXPECT_EQ(editingMode, std::vector<bool>{true});
}

TEST_F(LandscapingFixture, WithoutThePriceOfTheNextTileNothingStarts) {
    // Leaves 5 pebbles, less than the 10 that the first tile costs.
    ASSERT_TRUE(PlayerWallet::IsPurchasePayment(
        std::vector<Mirewick::PaymentCurrency>{{Mirewick::PaymentCurrency::Currency_ID::Pebbles, 995}}));
    StartDrawing("clear");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, NOT_ENOUGH);
    EXPECT_EQ(texts[0].where, Position::Screen);
    EXPECT_TRUE(manager->IsOpen());
    EXPECT_FALSE(drawing->IsEditMode());
    EXPECT_TRUE(editingMode.empty());
}

TEST_F(LandscapingFixture, ATileBeyondTheWalletIsNotDrawn) {
    // Leaves 35 pebbles. The third tile alone costs 30 and would fit, so its refusal shows that
    // the whole batch of 60 is held against the wallet.
    ASSERT_TRUE(PlayerWallet::IsPurchasePayment(
        std::vector<Mirewick::PaymentCurrency>{{Mirewick::PaymentCurrency::Currency_ID::Pebbles, 965}}));
    StartDrawing("clear");
    Stroke({{1, 1}});
    Stroke({{2, 1}});
    Stroke({{3, 1}});  // 60 in all, with 35 to spend
    EXPECT_EQ(Texts(), (std::vector<std::string>{"-10p", "-30p", NOT_ENOUGH}));
    EXPECT_EQ(texts.back().where, Position::World);
    EXPECT_EQ(texts.back().position, Cell({3, 1})->GetWorldPosition());
    EXPECT_FALSE(HasTile({3, 1}));
    EXPECT_TRUE(Cell({3, 1})->IsAvailable());
    // The refused tile is not counted, and the two that fit, 30 in all, stay in the batch.
    EXPECT_EQ(builder->GetPurchaseAmount(), 2);
}

TEST_F(LandscapingFixture, TakenCellsAndCellsNotDrawnHereAreLeftAlone) {
    Mirewick::World::MapBuilding* building = Cafe();
    ASSERT_NE(building, nullptr);
    StartDrawing("clear");
    // The café stands here, so the cell is taken. The erase that follows aims at a free cell that
    // is not in the batch. Neither gives a floating text or changes the count.
    Stroke({{5, 5}});
    Erase({2, 2});
    EXPECT_TRUE(texts.empty());
    EXPECT_EQ(builder->GetPurchaseAmount(), 0);
    EXPECT_FALSE(HasTile({5, 5}));
    EXPECT_EQ(Cell({5, 5})->GetMapObject(), building);
}

TEST_F(LandscapingFixture, ClosingWhileDrawingTakesEveryDrawnTileAway) {
    StartDrawing("lily");
    // The lily tiles cost 100, 200 and 300, 600 in all, so 1000 pebbles cover the three of them in
    // one stroke.
    Stroke({{1, 1}, {2, 1}, {3, 1}});
    EXPECT_EQ(builder->GetPurchaseAmount(), 3);
    // This is the drawing surface's close button; the list has its own, `_closeLandscapingButton`.
    Tap(Button("_closeButton"));
    for (Vec2Int c : {Vec2Int{1, 1}, Vec2Int{2, 1}, Vec2Int{3, 1}}) {
        EXPECT_TRUE(IsFree(c));
        EXPECT_FALSE(HasTile(c));
    }
    EXPECT_EQ(builder->GetPurchaseAmount(), 0);
    EXPECT_TRUE(builder->CurrentPondVariantID().empty());
    EXPECT_TRUE(manager->IsOpen());
    EXPECT_EQ(editingMode, (std::vector<bool>{true, false}));
    // Nothing is charged before the apply button, so there is nothing to pay back either.
    EXPECT_EQ(PlayerWallet::PlayerPebbles(), 1000);
}

// ---------------------------------------------------------------------------------------------
// Removing tiles

TEST_F(LandscapingFixture, PickedTilesAreRemovedForGoodOnConfirmAndOthersAreIgnored) {
    BuyPond("clear", {{1, 1}, {2, 1}, {3, 1}, {4, 1}});
    Mirewick::World::MapBuilding* building = Cafe();
    // BuyPond has already opened and closed the drawing surface once; its two entries would spoil
    // the comparison at the end.
    editingMode.clear();
    std::vector<Vec2> particles;
    // The subscription is kept in a local declared after `particles`, so it is destroyed first and
    // the handler does not outlive the vector it writes to.
    auto listening = StaticEventsManager::SpawnParticleEffect.Subscribe([&particles](Vec2 at, auto effect) {
        EXPECT_EQ(effect, Mirewick::ParticleEffectObj::Particle_Effect_ID::DestroyPond);
        particles.push_back(at);
    });

    OpenPanel();
    Tap(Button("_deletTileButton"));
    EXPECT_FALSE(manager->IsOpen());
    EXPECT_TRUE(drawing->IsDeleteMode());
    EXPECT_TRUE(Shown("_destroyTileButton"));
    EXPECT_FALSE(Shown("_applyButton"));

    // Two pond tiles, then two cells of the café in the same press; the stroke passes over the
    // café without picking it.
    Stroke({{2, 1}, {3, 1}, {5, 5}, {6, 6}});
    // A picked tile loses its picture and its cell reads as available, but the cell keeps its pond
    // object. That is what still allows the pick to be undone.
    EXPECT_FALSE(HasTile({2, 1}));
    EXPECT_TRUE(Cell({2, 1})->IsAvailable());
    EXPECT_EQ(Cell({2, 1})->GetMapObject(), ponds[0]) << "the pond stays recorded until confirmed";
    EXPECT_EQ(Cell({5, 5})->GetMapObject(), building) << "a building's cell is not a pond tile";
    int shownSelectors = 0;
    // Selectors are pooled, so the active ones are counted; the pool's size would not tell how
    // many tiles are picked.
    for (auto* selector : builder->DeleteTileSelectorPool()) {
        shownSelectors += selector->Object().IsActiveSelf() ? 1 : 0;
    }
    EXPECT_EQ(shownSelectors, 2);

    Tap(Button("_destroyTileButton"));
    ASSERT_EQ(deletions.size(), 1u);
    EXPECT_EQ(deletions[0], (std::vector<Vec2Int>{{2, 1}, {3, 1}}));
    EXPECT_EQ(particles.size(), 2u);
    EXPECT_TRUE(IsFree({2, 1}) && IsFree({3, 1}));
    EXPECT_TRUE(PondOn({1, 1}) && PondOn({4, 1}));
    // The save layer took the tiles out of the record on the deletion event and refitted the pond,
    // so record and map agree.
    EXPECT_EQ(records[0]->Tiles(), (std::vector<Vec2Int>{{1, 1}, {4, 1}}));
    EXPECT_EQ(ponds[0]->GetPondSize(), 2);
    for (auto* selector : builder->DeleteTileSelectorPool()) {
        EXPECT_FALSE(selector->Object().IsActiveSelf());
    }
    EXPECT_TRUE(manager->IsOpen());
    EXPECT_EQ(editingMode, (std::vector<bool>{true, false})) << "editing mode ends once";
    EXPECT_EQ(PlayerWallet::PlayerPebbles(), 1000 - 100) << "removing is free and refunds nothing";
}

TEST_F(LandscapingFixture, APickedTileCanBePutBackAndCancellingRestoresEveryPicture) {
    BuyPond("clear", {{1, 1}, {2, 1}, {3, 1}});
    OpenPanel();
    Tap(Button("_deletTileButton"));
    Stroke({{1, 1}, {2, 1}});
    // In delete mode the erase tab works backwards: it drops the pick and restores the tile.
    Erase({1, 1});
    EXPECT_TRUE(PondOn({1, 1}));
    // Used here to read which picks are pending. The tile is not removed by it, since the close
    // below still brings (2, 1) back.
    EXPECT_EQ(builder->GetPondBuilder().ApplyPond(), (std::vector<Vec2Int>{{2, 1}}));
    Erase({3, 1});  // never picked
    EXPECT_TRUE(PondOn({3, 1}));

    // Two picks, (2, 1) and (3, 1), are now pending, so the close has more than one tile to
    // restore.
    Stroke({{3, 1}});
    Tap(Button("_closeButton"));
    for (Vec2Int c : {Vec2Int{1, 1}, Vec2Int{2, 1}, Vec2Int{3, 1}}) {
        EXPECT_TRUE(PondOn(c)) << c.x;
    }
    EXPECT_TRUE(deletions.empty());
    EXPECT_EQ(records[0]->PondSize, 3);
    EXPECT_TRUE(manager->IsOpen());
    for (auto* selector : builder->DeleteTileSelectorPool()) {
        EXPECT_FALSE(selector->Object().IsActiveSelf());
    }
}

TEST_F(LandscapingFixture, RemovingEveryTileLeavesAnEmptyRecordAndNoPondOnTheMap) {
    BuyPond("clear", {{1, 1}, {2, 1}});
    OpenPanel();
    Tap(Button("_deletTileButton"));
    Stroke({{1, 1}, {2, 1}});
    Tap(Button("_destroyTileButton"));
    ASSERT_EQ(records.size(), 1u);
    // The record stays with a size of 0 instead of being dropped, so the next purchase of this
    // variant merges into it.
    EXPECT_EQ(records[0]->PondSize, 0);
    EXPECT_EQ(ponds[0]->GetPondSize(), 0);
    EXPECT_FALSE(ponds[0]->IsCallingSwimmers());
    EXPECT_TRUE(IsFree({1, 1}) && IsFree({2, 1}));
    // The price goes by the tiles owned now: (0 + 1) × 10.
    EXPECT_EQ(SlotPrice("clear"), "10") << "a new pond starts at the first tile";
}

// ---------------------------------------------------------------------------------------------
// The opening tutorial

TEST_F(LandscapingFixture, TheTutorialPondIsExactlyFourTilesWithNoWayOut) {
    manager->Tutorial_SetActiveLandscape(true);
    // Starts drawing without a tap on a slot, so the list's usual way in is skipped.
    manager->Tutorial_BuildPond(content.clear);
    EXPECT_FALSE(Shown("_closeButton"));
    Stroke({{1, 3}});
    Stroke({{2, 3}});
    Stroke({{3, 3}});
    // The strokes have left their price texts; clearing them isolates the answer to the early
    // apply.
    texts.clear();
    Tap(Button("_applyButton"));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Draw 4 Tile Pond !");
    EXPECT_EQ(texts[0].state, TextState::Normal);
    EXPECT_TRUE(purchases.empty());

    Stroke({{4, 3}});
    // The tutorial callback comes with the fourth tile, before anything is bought.
    EXPECT_EQ(tutorialsFinished, 1);
    // Once four tiles are drawn the batch is fixed: a fifth is not added and the fourth cannot be
    // erased.
    Stroke({{5, 3}});
    Erase({4, 3});
    EXPECT_EQ(builder->GetPurchaseAmount(), 4) << "four tiles are the lesson";
    EXPECT_TRUE(Shown("_closeButton"));
    Tap(Button("_closeButton"));
    EXPECT_TRUE(drawing->IsEditMode()) << "the close button does nothing now";

    Tap(Button("_applyButton"));
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0]->PondSize, 4);
    // An ordinary purchase opens the list again; the tutorial's does not.
    EXPECT_FALSE(manager->IsOpen()) << "the tutorial goes on over the town";
    EXPECT_EQ(landscapingMode.back(), false);
    // Four tiles at the usual prices, 10 + 20 + 30 + 40; the lesson is not free.
    EXPECT_EQ(PlayerWallet::PlayerPebbles(), 1000 - 100);
}
