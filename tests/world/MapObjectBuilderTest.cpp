#include "world/MapObjectBuilder.h"

#include <gtest/gtest.h>

#include <map>

#include "MapObjectTestSupport.h"
#include "buildings/SO_BuildingUniqueFunctionData.h"
#include "core/DragGridObjectEvents.h"
#include "core/StaticEventsManager.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "persistence/PlayerBuildingData.h"
#include "persistence/PlayerCurrencyData.h"
#include "persistence/PlayerDecorationData.h"
#include "persistence/PlayerWallet.h"
#include "shop/SO_GridShopItem.h"
#include "world/GridObject.h"
#include "world/MapBuilderConstructor.h"
#include "world/MapBuilderConstructorTemplate.h"
#include "world/MapBuilding.h"
#include "world/MapDecoration.h"

using namespace MapObjectTest;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Vec3;
using Mirewick::PlayerWallet;
using Mirewick::StaticEventsManager;
using Mirewick::World::DragGridObjectEvents;
using Mirewick::World::GridObject;
using Mirewick::World::IMapObject;
using Mirewick::World::MapBuilderConstructor;
using Mirewick::World::MapBuilding;
using Mirewick::World::MapDecoration;
using Mirewick::World::MapObjectBuilder;
using Mirewick::World::PlayerBuildingData;
using Mirewick::World::PlayerDecorationData;
using Events = StaticEventsManager;
using MapObjectId = IMapObject::MapObjectId;
using Effect = Mirewick::ParticleEffectObj::Particle_Effect_ID;

namespace {

constexpr Vec2Int CAFE_SIZE{2, 2};

/// Notes every call a variant's special effect gets, with the building's ID and level then.
class RecordingEffect : public Mirewick::SO_BuildingUniqueFunctionData {
public:
    std::vector<std::string> calls;
    void ActiveUniqueFunctionEffect(Mirewick::IUniqueFunctionBuilding& b, bool) override {
        // ID and level are copied into text at the moment of the call, since the pooled building
        // may be reset or reused afterwards.
        calls.push_back("active " + b.BuildingUniqueID() + " L" + std::to_string(b.LevelBuilding()));
    }
    void BuildingUnderConstruction(Mirewick::IUniqueFunctionBuilding& b, bool) override {
        calls.push_back("construction L" + std::to_string(b.LevelBuilding()));
    }
    void BuildingDestroyed(Mirewick::IUniqueFunctionBuilding& b) override {
        calls.push_back("destroyed L" + std::to_string(b.LevelBuilding()));
    }
};

struct EditedEvent {
    std::string uniqueID;
    Vec2Int cell;
    bool isDeleted;
    MapObjectId kind;
    // Lets a test compare the whole list of edits at once, including its length and order.
    bool operator==(const EditedEvent&) const = default;
};

/// The builder on an open 8 × 8 town with the town's construction sites, and a stand-in for the
/// save layer that gives bought buildings and decorations their unique IDs (decorations are then
/// loaded back, as the save layer does).
struct BuilderFixture : ::testing::Test, TownScene {
    FakeClock clock;
    Content content;
    Mirewick::SO_ID placedSound{"Placed"};
    Mirewick::SO_ID cancelSound{"Cancel"};
    Mirewick::SO_ID buildingSound{"Building"};
    Mirewick::SO_ID destroyedSound{"Destroyed"};
    Mirewick::SO_ID promptSound{"Prompt"};
    Mirewick::SO_ID confirmSound{"Confirm"};
    Mirewick::PlayerCurrencyData currency;
    MapObjectBuilder* builder = nullptr;

    std::vector<std::shared_ptr<PlayerBuildingData>> purchased;
    /// The site standing on each bought building's pivot when its purchase was reported.
    std::vector<IMapObject*> siteWhenReported;
    std::vector<std::shared_ptr<PlayerDecorationData>> decorationsBought;
    std::vector<std::string> sounds;
    std::vector<EditedEvent> edited;
    std::vector<std::shared_ptr<PlayerBuildingData>> upgrades;
    std::vector<std::pair<Engine::Vec2, Effect>> particles;
    std::vector<Engine::Subscription> subscriptions;
    // Shared by buildings and decorations, so numbers run on across both kinds within one test.
    int nextID = 0;

    BuilderFixture() {
        Mirewick::World::MapBuilderConstructorTemplate::Register(scene);
        builder = &scene.CreateObject("MapObjectBuilder").AddComponent<MapObjectBuilder>();
        // The references are filled in before `Initialize`; once it has run, the pools are
        // expected to hold one instance of each variant in the static data.
        auto& refs = builder->Refs();
        refs.mapGridSystem = grid;
        refs.buildingStaticData = &content.buildings;
        refs.decorationStaticData = &content.decorations;
        refs.sfxOnBuildingPlaced = &placedSound;
        refs.sfxOnCancelPlaced = &cancelSound;
        refs.sfxOnBuilding = &buildingSound;
        refs.sfxOnBuildingDestroyed = &destroyedSound;
        refs.sfxOnShowPromptBuildingUpgrade = &promptSound;
        refs.sfxOnConfirmBuildingUpgrade = &confirmSound;
        builder->Initialize();
        PlayerWallet::Initialize(currency);

        // The name is written into the shared record while the event runs, so the builder can read
        // it as soon as the event returns.
        subscriptions.push_back(Events::OnBuildingPurchased.Subscribe([this](auto record) {
            record->BuildingUniqueID = record->BuildingVariantID + "-" + std::to_string(++nextID);
            // Read during the event to catch the order of steps: null here means that the site is
            // not up yet.
            siteWhenReported.push_back(Cell(record->MatrixPosition())->GetMapObject());
            purchased.push_back(record);
        }));
        subscriptions.push_back(Events::OnDecorationPurchased.Subscribe([this](auto record) {
            record->DecorationUniqueID = record->DecorationVariantID + "-" + std::to_string(++nextID);
            decorationsBought.push_back(record);
            // Calls back into the builder while its `PurchasingData` is still running, so the
            // builder must cope with a load in the middle of a purchase.
            builder->LoadObject(*record);
        }));
        subscriptions.push_back(Events::PlaySoundEffect.Subscribe(
            [this](const Mirewick::SO_ID* s) { sounds.push_back(s ? s->ID : "none"); }));
        subscriptions.push_back(Events::OnBuildingEdited.Subscribe(
            [this](const std::string& id, Vec2Int cell, bool deleted, MapObjectId kind) {
                edited.push_back({id, cell, deleted, kind});
            }));
        subscriptions.push_back(Events::OnInitializeUpgradeBuilding.Subscribe(
            [this](auto record) { upgrades.push_back(record); }));
        subscriptions.push_back(Events::SpawnParticleEffect.Subscribe(
            [this](Engine::Vec2 pos, Effect effect) { particles.emplace_back(pos, effect); }));
    }
    // Clears the panel hooks as well, though this fixture does not set them: the fixtures derived
    // from it do, with functions that capture `this`.
    ~BuilderFixture() override {
        PlayerWallet::Release(currency);
        DragGridObjectEvents::ClosePanel = nullptr;
        DragGridObjectEvents::SetEditingBuilding = nullptr;
        DragGridObjectEvents::SetGridObject = nullptr;
        DragGridObjectEvents::SetModifyObject = nullptr;
    }

    // Null when the cell is empty or holds something other than a construction site, such as a
    // finished building.
    MapBuilderConstructor* SiteOn(Vec2Int cell) {
        return dynamic_cast<MapBuilderConstructor*>(Cell(cell)->GetMapObject());
    }
    // Puts the cell's position at z = 0, the form in which `UndoPlacement` answers.
    Vec3 CellWorld(Vec2Int cell) {
        Engine::Vec2 p = Cell(cell)->GetWorldPosition();
        return {p.x, p.y, 0.0f};
    }
    // Counts instances in the whole pool, whether they are in use or not.
    int CountOf(const std::string& variant) {
        int n = 0;
        for (MapBuilding* b : builder->MapBuildingPool()) {
            n += b->BuildingVariantID()->ID == variant ? 1 : 0;
        }
        return n;
    }

    // Built one day before `NOW`, with 12.5 income waiting and nothing being crafted. `finish`
    // decides how it loads: in the past it stands operating, otherwise it waits behind a site.
    static PlayerBuildingData Saved(const std::string& id, Vec2Int cell, int level, DateTime finish) {
        PlayerBuildingData d("Cafe", level, cell, NOW.AddSeconds(-86400).Ticks(), finish.Ticks(), 12.5f, "",
                             0, 0, false);
        d.BuildingUniqueID = id;
        return d;
    }
    /// A café standing and operating at `cell`, as loading leaves it (and as the grid records it).
    MapBuilding* OperatingCafe(Vec2Int cell, int level = 1, const std::string& id = "Cafe-saved") {
        MapBuilding* b = builder->LoadObject(Saved(id, cell, level, NOW.AddSeconds(-60)));
        // The grid writes a building onto its cells when this event arrives, and checks of who
        // holds a cell depend on that record.
        Events::OnBuildingBuilded.Invoke(b);
        return b;
    }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Placement batch

TEST_F(BuilderFixture, ThreeCopiesWithOneUndoneBuyTwoBuildingsUnderConstruction) {
    // Two cells apart, so that the 2 × 2 footprints touch without overlapping.
    const std::vector<Vec2Int> pivots = {{0, 0}, {2, 0}, {4, 0}};
    for (Vec2Int p : pivots) {
        builder->CreatingMapBuilding(p, "Cafe");
    }
    ASSERT_EQ(builder->GetPurchaseAmount(), 3);
    // The latest copy goes first, and the answer is the position of its first cell.
    EXPECT_EQ(builder->UndoPlacement(), CellWorld({4, 0}));
    EXPECT_EQ(builder->GetPurchaseAmount(), 2);

    builder->PurchasingData();

    ASSERT_EQ(purchased.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const PlayerBuildingData& r = *purchased[i];
        EXPECT_EQ(r.BuildingVariantID, "Cafe");
        EXPECT_EQ(r.LevelBuilding, 1);
        EXPECT_EQ(r.MatrixPosition(), pivots[i]);
        EXPECT_EQ(r.BuildDate, NOW.Ticks());
        // Counted from the moment of purchase, the same for both copies; the placing itself starts
        // no construction.
        EXPECT_EQ(r.FinishConstructionDate, NOW.AddSeconds(Content::CAFE_LEVEL_1_TIME).Ticks());
        EXPECT_EQ(r.IncomeNotClaimedYet, 0.0f);
        EXPECT_TRUE(r.LastCraftingItem.empty());
        EXPECT_EQ(r.LastCraftingFinishTimeLeft, 0);
        EXPECT_FALSE(r.IsDeleted);
        // The site came after the save layer named the building, and carries that name.
        EXPECT_EQ(siteWhenReported[i], nullptr);
        MapBuilderConstructor* site = SiteOn(pivots[i]);
        ASSERT_NE(site, nullptr);
        // The site has to carry the record's name, as its finish report uses that name to find the
        // saved building.
        EXPECT_EQ(site->UniqueID(), r.BuildingUniqueID);
        EXPECT_EQ(site->GetGridsPosition(), Footprint(pivots[i], CAFE_SIZE));
        EXPECT_TRUE(AllTakenBy(Footprint(pivots[i], CAFE_SIZE), site));
    }
    // The undone third copy left nothing behind, neither cells nor a record.
    EXPECT_TRUE(AllFree(Footprint({4, 0}, CAFE_SIZE)));
    EXPECT_EQ(builder->GetPurchaseAmount(), 0);
    EXPECT_TRUE(builder->CurrentBuildingVariantID().empty());
    // Buying puts the placed copies back into the pool; what stands on the map now are the sites.
    for (MapBuilding* b : builder->MapBuildingPool()) {
        EXPECT_FALSE(b->Object().IsActiveSelf());
    }
    // One sound for each copy placed and one for the undo, but a single `Building` sound for the
    // whole batch of two.
    EXPECT_EQ(sounds, (std::vector<std::string>{"Placed", "Placed", "Placed", "Cancel", "Building"}));
}

TEST_F(BuilderFixture, UndoingAnswersTheFirstCellOfEachCopyThenTheNullPosition) {
    // With no copies placed the answer is the null position, and the sound list at the end shows
    // that no sound goes with it.
    EXPECT_EQ(builder->UndoPlacement(), MapObjectBuilder::NULL_POSITION);
    builder->CreatingMapBuilding({1, 1}, "Cafe");
    builder->CreatingMapBuilding({5, 2}, "Cafe");

    EXPECT_EQ(builder->UndoPlacement(), CellWorld({5, 2}));
    EXPECT_EQ(builder->UndoPlacement(), CellWorld({1, 1}));
    // Spells the null position out, so that a change to the constant is noticed here.
    EXPECT_EQ(builder->UndoPlacement(), (Vec3{-100.0f, -100.0f, -100.0f}));
    EXPECT_TRUE(AllFree(Footprint({1, 1}, CAFE_SIZE)));
    EXPECT_TRUE(AllFree(Footprint({5, 2}, CAFE_SIZE)));
    EXPECT_EQ(sounds, (std::vector<std::string>{"Placed", "Placed", "Cancel", "Cancel"}));
}

TEST_F(BuilderFixture, AbandoningABatchFreesEveryCopyAndRecordsNothing) {
    builder->CreatingMapBuilding({0, 0}, "Cafe");
    builder->CreatingMapBuilding({3, 3}, "Cafe");

    builder->ResetBuilder();
    // Buying right after the reset must find an empty batch: a copy left in the list would show up
    // in `purchased`.
    builder->PurchasingData();

    EXPECT_TRUE(AllFree(Footprint({0, 0}, CAFE_SIZE)));
    EXPECT_TRUE(AllFree(Footprint({3, 3}, CAFE_SIZE)));
    EXPECT_EQ(builder->GetPurchaseAmount(), 0);
    EXPECT_TRUE(purchased.empty());
    EXPECT_EQ(builder->UndoPlacement(), MapObjectBuilder::NULL_POSITION);
}

TEST_F(BuilderFixture, BoughtDecorationsAreNamedByTheSaveLayerAndStandForGood) {
    builder->CreatingMapDecoration({6, 6}, "Mushroom");
    builder->CreatingMapDecoration({7, 6}, "Mushroom");
    EXPECT_TRUE(AllTakenBy({{6, 6}}, builder->MapDecorationPool()[0]));
    EXPECT_EQ(builder->GetPurchaseAmount(), 2);

    builder->PurchasingData();

    ASSERT_EQ(decorationsBought.size(), 2u);
    EXPECT_EQ(decorationsBought[0]->MatrixPosition(), (Vec2Int{6, 6}));
    EXPECT_EQ(decorationsBought[1]->MatrixPosition(), (Vec2Int{7, 6}));
    EXPECT_FALSE(decorationsBought[0]->IsDeleted);
    // Keyed by unique ID because the pool's order does not tell which instance ended up as which
    // purchase.
    std::map<std::string, MapDecoration*> standing;
    for (MapDecoration* o : builder->MapDecorationPool()) {
        // Skips instances that are not standing on the map, which would otherwise add entries of
        // their own.
        if (o->IsActiveInMap()) {
            standing[o->WorldUniqueID()] = o;
        }
    }
    ASSERT_EQ(standing.size(), 2u);
    // `at` throws on a missing name, where `[]` would insert a null and hide the mistake.
    MapDecoration* first = standing.at(decorationsBought[0]->DecorationUniqueID);
    EXPECT_EQ(first->MatrixPosition(), (Vec2Int{6, 6}));
    EXPECT_TRUE(AllTakenBy({{6, 6}}, first));
    EXPECT_TRUE(builder->CurrentDecorationVariantID().empty());
    EXPECT_EQ(builder->GetPurchaseAmount(), 0);
}

TEST_F(BuilderFixture, ShopItemsPlaceCopiesOfTheirKind) {
    const auto cafeItem = Mirewick::SO_GridShopItem::ForBuilding(content.cafeData, {256, 352});
    const auto mushroomItem = Mirewick::SO_GridShopItem::ForDecoration(content.mushroomData, {128, 192});

    builder->InstantiateByPurchasedItem(cafeItem, {0, 0});
    builder->InstantiateByPurchasedItem(cafeItem, {2, 0});
    EXPECT_EQ(builder->CurrentBuildingVariantID(), "Cafe");
    EXPECT_EQ(builder->GetPurchaseAmount(), 2);
    // Ends the building batch, so the mushroom that follows starts a batch of its own with an
    // amount of 1.
    builder->PurchasingData();
    EXPECT_EQ(purchased.size(), 2u);

    builder->InstantiateByPurchasedItem(mushroomItem, {5, 5});
    EXPECT_EQ(builder->CurrentDecorationVariantID(), "Mushroom");
    EXPECT_EQ(builder->GetPurchaseAmount(), 1);
    EXPECT_TRUE(AllTakenBy({{5, 5}}, builder->MapDecorationPool()[0]));
}

TEST_F(BuilderFixture, TheGhostOfADecorationIsAFreePooledOneThatCopiesLeaveAlone) {
    GridObject* ghost = builder->GetDecorationGridObject(content.mushroom);
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost, builder->MapDecorationPool()[0]->GetGridObject());
    // An active ghost counts as in use. The pool holds one mushroom at first, so the copy placed
    // next forces a second instance into being.
    ghost->SetActive(true);

    builder->CreatingMapDecoration({1, 1}, "Mushroom");

    ASSERT_EQ(builder->MapDecorationPool().size(), 2u);
    EXPECT_TRUE(AllTakenBy({{1, 1}}, builder->MapDecorationPool()[1]));
}

// ---------------------------------------------------------------------------------------------
// Pools

TEST_F(BuilderFixture, APoolWithEveryInstanceInUseGrowsByOneOfEveryVariant) {
    // One `Cafe` and one `Stone`; growth adds such a pair each time.
    ASSERT_EQ(builder->MapBuildingPool().size(), 2u);
    ASSERT_EQ(builder->MapDecorationPool().size(), 1u);
    builder->CreatingMapBuilding({0, 0}, "Cafe");
    builder->CreatingMapBuilding({2, 0}, "Cafe");
    ASSERT_EQ(CountOf("Cafe"), 2);

    // The second placement already grew the pool from 2 to 4, and this call grows it to 6. With
    // `Cafe` and `Stone` added in turn, cafés sit at 0, 2 and 4, so the new one is index 4.
    MapBuilding* third = builder->GetBuildingFromPool("Cafe");

    ASSERT_EQ(builder->MapBuildingPool().size(), 6u);
    EXPECT_EQ(CountOf("Cafe"), 3);
    EXPECT_EQ(CountOf("Stone"), 3);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->BuildingVariantID()->ID, "Cafe");
    EXPECT_EQ(third, builder->MapBuildingPool()[4]);
    // Asking for an instance does not reserve it: it comes back inactive and without an ID, and
    // stays free until something is placed or loaded with it.
    EXPECT_FALSE(third->Object().IsActiveSelf());
    EXPECT_TRUE(third->BuildingUniqueID().empty());
    // A free instance is reused rather than adding more.
    EXPECT_EQ(builder->GetBuildingFromPool("Stone"), builder->MapBuildingPool()[1]);
    EXPECT_EQ(builder->MapBuildingPool().size(), 6u);
}

TEST_F(BuilderFixture, AVariantMissingFromThePoolsIsLoggedAndNothingIsPlaced) {
    LogCapture log;
    EXPECT_EQ(builder->GetBuildingFromPool("Barn"), nullptr);
    EXPECT_EQ(builder->GetDecorationFromPool("Gnome"), nullptr);
    builder->CreatingMapBuilding({0, 0}, "Barn");

    // Two entries for `Barn`: one from the direct request and one from the attempt to place it.
    EXPECT_EQ(log.Count(LogLevel::Error, "Missing ID In Pool (ID): Barn"), 2);
    EXPECT_EQ(log.Count(LogLevel::Error, "Missing ID In Pool (ID): Gnome"), 1);
    // An unknown variant must not make the pool grow, as growing could not supply it.
    EXPECT_EQ(builder->MapBuildingPool().size(), 2u);
    EXPECT_EQ(builder->GetPurchaseAmount(), 0);
    EXPECT_TRUE(AllFree(Footprint({0, 0}, CAFE_SIZE)));
}

// ---------------------------------------------------------------------------------------------
// Loading

using BuilderLoadingTest = BuilderFixture;

// One second past its finish is enough for a record to load as a standing building.
TEST_F(BuilderLoadingTest, AFinishedBuildingStandsOperatingAtItsLevel) {
    MapBuilding* b = builder->LoadObject(Saved("Cafe-7", {3, 3}, 2, NOW.AddSeconds(-1)));

    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->IsActiveAndOperation());
    EXPECT_TRUE(b->Object().IsActiveSelf());
    EXPECT_EQ(b->BuildingUniqueID(), "Cafe-7");
    EXPECT_EQ(b->MatrixPosition(), (Vec2Int{3, 3}));
    EXPECT_EQ(b->LevelBuilding(), 2);
    EXPECT_EQ(b->SpriteRender()->GetSprite().path, "buildings/Cafe_2.svg");
    EXPECT_FALSE(b->IsFasilityBuilding());
    // Checks just that the cells are blocked. The event that makes the grid record the building on
    // them is not raised in this test.
    for (Vec2Int c : Footprint({3, 3}, CAFE_SIZE)) {
        EXPECT_FALSE(Cell(c)->IsAvailable());
    }
    EXPECT_EQ(SiteOn({3, 3}), nullptr);
}

TEST_F(BuilderLoadingTest, ABuildingStillBeingBuiltComesBackHiddenBehindASite) {
    // The first value is the edge case: a building that finishes at exactly the current time still
    // counts as under construction.
    const std::vector<double> finishes = {0.0, 1.0, 3600.0};
    for (std::size_t i = 0; i < finishes.size(); ++i) {
        SCOPED_TRACE(finishes[i]);
        // Rows 0, 2 and 4, so the three sites do not overlap.
        const Vec2Int cell{0, int(i) * 2};
        const DateTime finish = NOW.AddSeconds(finishes[i]);
        MapBuilding* b = builder->LoadObject(Saved("Cafe-" + std::to_string(i), cell, 2, finish));

        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->Object().IsActiveSelf());
        EXPECT_FALSE(b->IsActiveAndOperation());
        // The returned instance is not null, yet it is free again: inactive and unnamed. The site
        // carries the identity until construction ends.
        EXPECT_TRUE(b->BuildingUniqueID().empty());
        MapBuilderConstructor* site = SiteOn(cell);
        ASSERT_NE(site, nullptr);
        EXPECT_EQ(site->UniqueID(), "Cafe-" + std::to_string(i));
        EXPECT_EQ(site->BuildingID(), &content.cafe);
        EXPECT_EQ(site->GetSinglePosition(), cell);
        EXPECT_EQ(site->FinishConstructionDate(), finish);
        // The full time for the level, not the time left: it is the same whether the record
        // finishes in one second or in an hour.
        EXPECT_EQ(site->FullConstructionTime(), Content::CAFE_LEVEL_2_TIME);
        EXPECT_EQ(site->BuildingIcon().path, "buildings/Cafe_2.svg");
        EXPECT_TRUE(AllTakenBy(Footprint(cell, CAFE_SIZE), site));
    }
}

TEST_F(BuilderLoadingTest, WhenItsSiteFinishesTheSameRecordLoadsItOperating) {
    PlayerBuildingData record = Saved("Cafe-3", {2, 2}, 1, NOW.AddSeconds(1));
    ASSERT_NE(builder->LoadObject(record), nullptr);
    ASSERT_NE(SiteOn({2, 2}), nullptr);

    MapBuilding* loaded = nullptr;
    // Plays the save layer. It captures locals by reference, so the subscription is kept in a
    // local of the same scope.
    auto finished = Events::OnConstructionFinished.Subscribe(
        [&](const std::string& id, Vec2Int cell, std::int64_t ticks) {
            EXPECT_EQ(id, record.BuildingUniqueID);
            EXPECT_EQ(cell, record.MatrixPosition());
            // The reported time goes into the record before it loads again; the load then compares
            // it with the clock.
            record.FinishConstructionDate = ticks;
            loaded = builder->LoadObject(record);
            Events::OnBuildingBuilded.Invoke(loaded);
        });
    // Wall clock and runtime move together by two seconds, past the finish one second after `NOW`.
    clock.now = NOW.AddSeconds(2);
    clock.runtime += 2;
    // The site is told about the new time through this event, and one fixed step of the scene
    // follows before the result is checked.
    Events::OnOneSecondRuntime.Invoke(clock.runtime);
    Engine::FixedStepDriver(scene).Advance(1);

    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->IsActiveAndOperation());
    EXPECT_EQ(loaded->BuildingUniqueID(), "Cafe-3");
    EXPECT_TRUE(AllTakenBy(Footprint({2, 2}, CAFE_SIZE), loaded));
}

TEST_F(BuilderLoadingTest, RecordsThatCannotBeShownGiveNothing) {
    LogCapture log;
    PlayerBuildingData deleted = Saved("Cafe-1", {0, 0}, 1, NOW.AddSeconds(-60));
    deleted.IsDeleted = true;
    PlayerBuildingData unknown = Saved("Barn-1", {0, 0}, 1, NOW.AddSeconds(-60));
    unknown.BuildingVariantID = "Barn";
    // The variant exists but has no data for level 7, so this fails at a later point than the
    // unknown variant does.
    PlayerBuildingData missingLevel = Saved("Cafe-2", {0, 0}, 7, NOW.AddSeconds(-60));
    PlayerDecorationData deletedDecoration("Mushroom", {1, 1}, true);

    EXPECT_EQ(builder->LoadObject(deleted), nullptr);
    EXPECT_EQ(builder->LoadObject(unknown), nullptr);
    EXPECT_EQ(builder->LoadObject(missingLevel), nullptr);
    EXPECT_EQ(builder->LoadObject(deletedDecoration), nullptr);

    EXPECT_TRUE(log.Contains(LogLevel::Error, "Missing ID In Pool (ID): Barn"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No Data Found, Building Variant ID: Cafe level(7)"));
    // A failed load must not leave a half-prepared instance showing, even when the pool could
    // supply one.
    for (MapBuilding* b : builder->MapBuildingPool()) {
        EXPECT_FALSE(b->Object().IsActiveSelf());
    }
    EXPECT_TRUE(AllFree(Footprint({0, 0}, CAFE_SIZE)));
    EXPECT_TRUE(IsFree({1, 1}));
}

TEST_F(BuilderLoadingTest, TheVariantEffectSeesConstructionArrivalAndRemoval) {
    RecordingEffect effect;
    // Set on the variant's shared data before the first load, so both cafés report to it.
    content.cafeData.UniqueEffect = &effect;

    MapBuilding* standing = OperatingCafe({4, 4}, 1, "Cafe-2");
    // Ten minutes from done, so the effect hears of construction at the record's level 2 and not
    // of an active building.
    builder->LoadObject(Saved("Cafe-1", {0, 0}, 2, NOW.AddSeconds(600)));
    Events::SetBuildingToDestroy.Invoke(standing);

    EXPECT_EQ(effect.calls,
              (std::vector<std::string>{"active Cafe-2 L1", "construction L2", "destroyed L1"}));
}

TEST_F(BuilderLoadingTest, ADecorationIsPlacedWithItsIdentityAndData) {
    PlayerDecorationData record("Mushroom", {6, 1}, false);
    record.DecorationUniqueID = "Mushroom-4";

    MapDecoration* o = builder->LoadObject(record);

    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->WorldUniqueID(), "Mushroom-4");
    EXPECT_TRUE(o->IsActiveInMap());
    EXPECT_FALSE(o->IsDeleted());
    EXPECT_EQ(o->DecorationGeneralData(), &content.mushroomData);
    // Unlike a building, a decoration is on record at its cell straight from the load, with no
    // further event.
    EXPECT_TRUE(AllTakenBy({{6, 1}}, o));
}

TEST(BuilderCraftingItemTest, ASavedBatchIsFoundInTheFirstLevelThatMakesItsItem) {
    Content content;
    struct Case {
        std::string item;
        int level;
        // Null means that no level up to the record's own makes the item.
        const Mirewick::SO_PlayerItemData* expected;
    };
    // Tea is brewed from level 2, bread baked only at level 3.
    const std::vector<Case> cases = {
        {"Tea", 2, &content.tea}, {"Tea", 3, &content.tea}, {"Bread", 3, &content.bread},
        {"Bread", 2, nullptr},    {"Jam", 3, nullptr},
    };
    // `Tea` at level 3 is still found although it first appears at level 2, while `Bread` at level
    // 2 is not, so the search stops at the record's level.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item + " L" + std::to_string(c.level));
        PlayerBuildingData record("Cafe", c.level, {0, 0}, 0, 0, 0.0f, c.item, 4, 0, false);
        auto item = MapObjectBuilder::LastCraftingItem(content.cafeData, record);
        // A saved name gives an item even when no recipe matches: its data is null and the amount
        // 4 is kept. An empty name, further down, gives no item.
        ASSERT_TRUE(item.has_value());
        EXPECT_EQ(item->ItemData, c.expected);
        EXPECT_EQ(item->Amount, 4);
    }
    PlayerBuildingData idle("Cafe", 3, {0, 0}, 0, 0, 0.0f, "", 0, 0, false);
    EXPECT_FALSE(MapObjectBuilder::LastCraftingItem(content.cafeData, idle).has_value());
}

// ---------------------------------------------------------------------------------------------
// Editing

namespace {

/// Adds a stand-in for the edit panel: it notes how it was opened and keeps the two actions; its
/// close hides the object it edits and ends editing mode, like the real panel.
struct BuilderEditingTest : BuilderFixture {
    struct Panel {
        Engine::Vec2 at{};
        const Mirewick::SO_BuildingGeneralData* data = nullptr;
        int level = 0;
        // The object being dragged: the separate ghost for a building, the decoration itself for a
        // decoration.
        GridObject* object = nullptr;
        std::function<void(GridObject*)> placed;
        Mirewick::Callback cancelled;
        // A count rather than a flag, so that closing twice would show.
        int closed = 0;
    } panel;
    std::vector<bool> editingModes;
    GridObject* ghost = nullptr;

    BuilderEditingTest() {
        // For a building the builder hands over just position, data and level; the panel brings
        // its own ghost.
        DragGridObjectEvents::SetEditingBuilding =
            [this](Engine::Vec2 at, const Mirewick::SO_BuildingGeneralData* d, int level) {
                panel.at = at;
                panel.data = d;
                panel.level = level;
                panel.object = ghost;
            };
        // For a decoration the builder hands over the object itself, which is put into its editing
        // look.
        DragGridObjectEvents::SetGridObject = [this](Engine::Vec2 at, GridObject* obj) {
            panel.at = at;
            panel.object = obj;
            obj->SetObjectOnEdit(true);
        };
        // Keeps both actions without running them, so a test decides when the player confirms or
        // cancels.
        DragGridObjectEvents::SetModifyObject = [this](std::function<void(GridObject*)> placed,
                                                       Mirewick::Callback cancelled) {
            panel.placed = std::move(placed);
            panel.cancelled = std::move(cancelled);
        };
        DragGridObjectEvents::ClosePanel = [this] {
            ++panel.closed;
            if (panel.object) {
                panel.object->SetObjectOnEdit(false);
                // For a decoration this hides the decoration itself, so the builder has to show it
                // again after closing the panel.
                panel.object->SetActive(false);
            }
            Events::OnEditingModeStateChanged.Invoke(false);
        };
        subscriptions.push_back(
            Events::OnEditingModeStateChanged.Subscribe([this](bool on) { editingModes.push_back(on); }));
        Engine::SceneObject& ghostObject = scene.CreateObject("Ghost");
        ghost = &ghostObject.AddComponent<GridObject>();
        // The footprint matches the café's, so the ghost covers the same cells as the building it
        // stands for.
        ghost->CreateFootprint(CAFE_SIZE, Engine::Sprite("markers/footprint_neutral.svg"));
    }

    // Loading is enough to put a decoration on its cell, so no event follows as it does for a
    // café.
    MapDecoration* StandingMushroom(Vec2Int cell, const std::string& id) {
        PlayerDecorationData record("Mushroom", cell, false);
        record.DecorationUniqueID = id;
        return builder->LoadObject(record);
    }
};

}  // namespace

TEST_F(BuilderEditingTest, AMovedBuildingStandsWhereTheGhostIsPlaced) {
    MapBuilding* b = OperatingCafe({0, 0});
    Events::SetMapBuildingToModify.Invoke(b);

    EXPECT_FALSE(b->Object().IsActiveSelf());
    // The cells are freed as soon as the building is lifted, so that it can also be put down
    // overlapping its old place.
    EXPECT_TRUE(AllFree(Footprint({0, 0}, CAFE_SIZE)));
    EXPECT_EQ(panel.data, &content.cafeData);
    EXPECT_EQ(panel.level, 1);
    EXPECT_EQ(panel.at, Cell({0, 0})->GetWorldPosition());
    EXPECT_EQ(editingModes, (std::vector<bool>{true}));

    // Plays the drag; the builder learns the new cell from the ghost it is handed.
    ghost->SetGridPosition(Cell({4, 4}));
    panel.placed(ghost);

    EXPECT_TRUE(b->Object().IsActiveSelf());
    EXPECT_TRUE(b->IsActiveAndOperation());
    EXPECT_EQ(b->MatrixPosition(), (Vec2Int{4, 4}));
    EXPECT_TRUE(AllTakenBy(Footprint({4, 4}, CAFE_SIZE), b));
    EXPECT_TRUE(AllFree(Footprint({0, 0}, CAFE_SIZE)));
    // The record keeps its ID and gets the new cell; false says that this is a move and not a
    // removal.
    EXPECT_EQ(edited, (std::vector<EditedEvent>{{"Cafe-saved", {4, 4}, false, MapObjectId::Building}}));
    EXPECT_EQ(panel.closed, 1);
    EXPECT_EQ(sounds.back(), "Placed");
}

TEST_F(BuilderEditingTest, APlacementTheGridRefusesLeavesThePanelOpenAndTheBuildingHidden) {
    MapBuilding* b = OperatingCafe({0, 0});
    MapBuilding* other = OperatingCafe({4, 4}, 1, "Cafe-other");
    Events::SetMapBuildingToModify.Invoke(b);

    // The ghost would cover x and y from 3 to 4 and meets the other café on `{4, 4}` alone: one
    // taken cell is enough for a refusal.
    ghost->SetGridPosition(Cell({3, 3}));
    panel.placed(ghost);

    EXPECT_FALSE(b->Object().IsActiveSelf());
    // With the panel still open the player can try another cell or cancel; the lifted building
    // stays hidden until then.
    EXPECT_EQ(panel.closed, 0);
    EXPECT_TRUE(edited.empty());
    EXPECT_TRUE(AllTakenBy(Footprint({4, 4}, CAFE_SIZE), other));
    EXPECT_TRUE(AllFree(Footprint({0, 0}, CAFE_SIZE)));
}

TEST_F(BuilderEditingTest, CancellingAMovePutsTheBuildingBackOnItsStartCells) {
    MapBuilding* b = OperatingCafe({1, 2});
    Events::SetMapBuildingToModify.Invoke(b);
    // Moves the ghost away first, so a cancel that read the ghost's cell would put the building on
    // `{5, 5}`.
    ghost->SetGridPosition(Cell({5, 5}));

    panel.cancelled();

    EXPECT_TRUE(b->Object().IsActiveSelf());
    EXPECT_EQ(b->MatrixPosition(), (Vec2Int{1, 2}));
    EXPECT_TRUE(AllTakenBy(Footprint({1, 2}, CAFE_SIZE), b));
    // Back where it started, so there is nothing for the save layer to change.
    EXPECT_TRUE(edited.empty());
    EXPECT_EQ(panel.closed, 1);
    EXPECT_EQ(editingModes, (std::vector<bool>{true, false}));
}

namespace {

/// A café lifted for a move while another café's site finishes, the move then placed at a new
/// cell or cancelled.
struct MoveEnd {
    const char* name;
    bool placed;
    // The cell where the lifted café ends up: the new cell when placed, its start cell when
    // cancelled.
    Vec2Int end;
};

[[maybe_unused]] void PrintTo(const MoveEnd& c, std::ostream* os) {
    *os << c.name;
}

// Uses `WithParamInterface` because the fixture already derives from `Test`; `TestWithParam` would
// bring in a second `Test` base.
class BuilderMoveWhileASiteFinishes : public BuilderEditingTest,
                                      public ::testing::WithParamInterface<MoveEnd> {};

}  // namespace

// A lifted building is inactive, just like a free pooled one. The site's finish asks the pool for
// a café at that very moment, and must not be given the lifted one.
TEST_P(BuilderMoveWhileASiteFinishes, TheLiftedBuildingIsNotHandedToTheFinishedSite) {
    MapBuilding* lifted = OperatingCafe({0, 0}, 1, "Cafe-lifted");
    PlayerBuildingData record = Saved("Cafe-built", {4, 4}, 1, NOW.AddSeconds(1));
    // Loading the unfinished record leaves another café free in the pool, waiting for its site to
    // finish.
    ASSERT_NE(builder->LoadObject(record), nullptr);
    ASSERT_NE(SiteOn({4, 4}), nullptr);
    // As the save layer does when the site reports: the record loads again, now finished.
    MapBuilding* finished = nullptr;
    auto reported =
        Events::OnConstructionFinished.Subscribe([&](const std::string&, Vec2Int, std::int64_t ticks) {
            record.FinishConstructionDate = ticks;
            finished = builder->LoadObject(record);
            Events::OnBuildingBuilded.Invoke(finished);
        });

    // Lifted before the clock moves, so the site finishes while the building is in the player's
    // hand.
    Events::SetMapBuildingToModify.Invoke(lifted);
    clock.now = NOW.AddSeconds(2);
    clock.runtime += 2;
    Events::OnOneSecondRuntime.Invoke(clock.runtime);
    Engine::FixedStepDriver(scene).Advance(1);

    ASSERT_NE(finished, nullptr);
    EXPECT_NE(finished, lifted) << "a building being moved is in use, not free in the pool";
    EXPECT_FALSE(lifted->Object().IsActiveSelf()) << "still in the player's hand";
    // Handing the instance to the finished site would have overwritten this name, and the move
    // would then edit the wrong record.
    EXPECT_EQ(lifted->BuildingUniqueID(), "Cafe-lifted");
    EXPECT_TRUE(AllTakenBy(Footprint({4, 4}, CAFE_SIZE), finished));

    const MoveEnd& end = GetParam();
    if (end.placed) {
        ghost->SetGridPosition(Cell(end.end));
        panel.placed(ghost);
        EXPECT_EQ(edited, (std::vector<EditedEvent>{{"Cafe-lifted", end.end, false, MapObjectId::Building}}))
            << "the lifted building's own record moves";
    } else {
        panel.cancelled();
        EXPECT_TRUE(edited.empty());
    }

    // From here on both ends of the move must agree: each café stands on its own cells under its
    // own name.
    EXPECT_TRUE(lifted->Object().IsActiveSelf());
    EXPECT_TRUE(lifted->IsActiveAndOperation());
    EXPECT_EQ(lifted->MatrixPosition(), end.end);
    EXPECT_TRUE(AllTakenBy(Footprint(end.end, CAFE_SIZE), lifted));
    EXPECT_TRUE(finished->Object().IsActiveSelf()) << "the finished building stays in the town";
    EXPECT_EQ(finished->BuildingUniqueID(), "Cafe-built");
    EXPECT_EQ(finished->MatrixPosition(), (Vec2Int{4, 4}));
    EXPECT_TRUE(AllTakenBy(Footprint({4, 4}, CAFE_SIZE), finished));

    // Back on the map, the lifted café is in use like any standing one: a new copy is another.
    builder->CreatingMapBuilding({0, 6}, "Cafe");
    // Had the new copy taken one of the standing cafés, that café would now report `{0, 6}` as its
    // position.
    EXPECT_EQ(builder->GetPurchaseAmount(), 1);
    EXPECT_EQ(lifted->MatrixPosition(), end.end);
    EXPECT_EQ(finished->MatrixPosition(), (Vec2Int{4, 4}));
    // Drops the copy that was placed for this check and not bought.
    builder->ResetBuilder();
}

// The case names become part of the test names, so they must be unique and hold letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Ends, BuilderMoveWhileASiteFinishes,
                         ::testing::Values(MoveEnd{"Placed", true, {6, 0}},
                                           MoveEnd{"Cancelled", false, {0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuilderEditingTest, ADecorationIsItsOwnGhostWhenMoved) {
    MapDecoration* o = StandingMushroom({1, 1}, "Mushroom-1");
    Events::SetMapDecorationToModify.Invoke(o);

    // The panel was given the mushroom's own grid object, so the fixture's separate ghost plays no
    // part.
    EXPECT_EQ(panel.object, o->GetGridObject());
    EXPECT_TRUE(IsFree({1, 1}));
    EXPECT_EQ(editingModes, (std::vector<bool>{true}));

    o->GetGridObject()->SetGridPosition(Cell({5, 6}));
    panel.placed(o->GetGridObject());

    // Closing the panel has just hidden this same object, so being active shows that the builder
    // turned it on afterwards.
    EXPECT_TRUE(o->Object().IsActiveSelf());
    EXPECT_EQ(o->MatrixPosition(), (Vec2Int{5, 6}));
    EXPECT_TRUE(AllTakenBy({{5, 6}}, o));
    EXPECT_TRUE(IsFree({1, 1}));
    EXPECT_EQ(edited, (std::vector<EditedEvent>{{"Mushroom-1", {5, 6}, false, MapObjectId::Decoration}}));
    EXPECT_EQ(panel.closed, 1);
    // Back on the layer for standing objects, whatever it was drawn on while it served as the
    // ghost.
    EXPECT_EQ(o->SpriteRender()->SortingLayerName(), "Objects");
}

TEST_F(BuilderEditingTest, CancellingADecorationMovePutsItBack) {
    MapDecoration* o = StandingMushroom({1, 1}, "Mushroom-1");
    Events::SetMapDecorationToModify.Invoke(o);
    o->GetGridObject()->SetGridPosition(Cell({5, 6}));

    panel.cancelled();

    EXPECT_TRUE(o->Object().IsActiveSelf());
    EXPECT_TRUE(AllTakenBy({{1, 1}}, o));
    // The cell it was dragged over stays free, since dragging alone takes no cells.
    EXPECT_TRUE(IsFree({5, 6}));
    EXPECT_TRUE(edited.empty());
}

TEST_F(BuilderEditingTest, ARemovedBuildingFreesItsCellsAndIsReportedDeleted) {
    MapBuilding* b = OperatingCafe({2, 5});

    Events::SetBuildingToDestroy.Invoke(b);

    EXPECT_TRUE(AllFree(Footprint({2, 5}, CAFE_SIZE)));
    EXPECT_FALSE(b->Object().IsActiveSelf());
    // The name is cleared on the instance, yet the report below still carries it, so the builder
    // has to read it before the reset.
    EXPECT_TRUE(b->BuildingUniqueID().empty());
    EXPECT_EQ(edited, (std::vector<EditedEvent>{{"Cafe-saved", {2, 5}, true, MapObjectId::Building}}));
    ASSERT_EQ(particles.size(), 1u);
    EXPECT_EQ(particles[0].first, Cell({2, 5})->GetWorldPosition());
    EXPECT_EQ(particles[0].second, Effect::DestroyBuilding);
    EXPECT_EQ(sounds.back(), "Destroyed");
    // The removed building is back in the pool and is the first free café found.
    EXPECT_EQ(builder->GetBuildingFromPool("Cafe"), b);
}

TEST_F(BuilderEditingTest, ARemovedDecorationReusedForANewPurchaseIsNotDeletedWhenMoved) {
    MapDecoration* o = StandingMushroom({1, 1}, "Mushroom-1");
    // Leaves the deleted mark on the pooled instance, which the purchase below has to clear.
    Events::SetDecorationToDestroy.Invoke(o);
    EXPECT_TRUE(o->IsDeleted());
    EXPECT_TRUE(IsFree({1, 1}));
    EXPECT_EQ(particles.size(), 1u);

    builder->CreatingMapDecoration({3, 3}, "Mushroom");
    builder->PurchasingData();
    // The pool did not grow, so the purchase must have reused `o`.
    ASSERT_EQ(builder->MapDecorationPool().size(), 1u);
    ASSERT_TRUE(o->IsActiveInMap());
    // With the mark still set, the move that follows would be reported as a removal of the new
    // decoration.
    EXPECT_FALSE(o->IsDeleted());

    Events::SetMapDecorationToModify.Invoke(o);
    o->GetGridObject()->SetGridPosition(Cell({4, 3}));
    panel.placed(o->GetGridObject());

    // The fixture's counter starts at 1, so this name is `Mushroom-1` once more; the two edits are
    // told apart by cell and deleted flag.
    const std::string newID = decorationsBought.at(0)->DecorationUniqueID;
    EXPECT_EQ(edited, (std::vector<EditedEvent>{{"Mushroom-1", {1, 1}, true, MapObjectId::Decoration},
                                                {newID, {4, 3}, false, MapObjectId::Decoration}}));
}

// ---------------------------------------------------------------------------------------------
// Upgrading

namespace {

struct BuilderUpgradeTest : BuilderEditingTest {
    RecordingEffect effect;
    MapBuilding* b = nullptr;
    // The action behind the prompt's confirm button, kept so that a test can run it when it
    // chooses.
    Mirewick::Callback confirm;
    std::vector<std::string> texts;

    BuilderUpgradeTest() {
        // Set before the café loads, so the list of calls begins with its activation at level 1.
        content.cafeData.UniqueEffect = &effect;
        b = OperatingCafe({2, 2});
        // The check reads `b` at the time of the event, so tests that swap in another café need no
        // handler of their own.
        subscriptions.push_back(
            Events::OnUpgradeBuildingPrompt.Subscribe([this](MapBuilding* asked, Mirewick::Callback c) {
                EXPECT_EQ(asked, b);
                confirm = std::move(c);
            }));
        // Checks place and style for each message here, so the tests compare just the text.
        subscriptions.push_back(Events::ShowingFloatingText.Subscribe(
            [this](const std::string& t, Engine::Vec2, Mirewick::FloatingTextObj::Position_State p,
                   Mirewick::FloatingTextObj::Text_State s) {
                EXPECT_EQ(p, Mirewick::FloatingTextObj::Position_State::Screen);
                EXPECT_EQ(s, Mirewick::FloatingTextObj::Text_State::Invalid);
                texts.push_back(t);
            }));
    }
};

}  // namespace

TEST_F(BuilderUpgradeTest, ConfirmingPaysAndRebuildsTheBuildingAtTheNextLevelKeepingItsWork) {
    auto& income = scene.CreateObject("Indicator").AddComponent<FakeIncomeIndicator>();
    income.income = 7.5f;
    b->SetIdleIncome(&income, {});
    // Shared with the fake so that its calls can still be read after the building has let go of
    // the controller.
    auto log = std::make_shared<FakeCrafting::Log>();
    auto crafting = std::make_unique<FakeCrafting>(log);
    crafting->processing = true;
    crafting->item = Mirewick::PlayerItemTransmissionData{&content.tea, 2};
    // Given in runtime seconds, while the record below stores the end as wall-clock ticks: 45
    // seconds from now either way.
    crafting->finishRuntime = clock.runtime + 45.0;
    b->SetCraftingController(std::move(crafting));
    const std::int32_t pebbles = currency.PlayerPebbles;

    Events::SetBuildingToUpgrade.Invoke(b);
    EXPECT_EQ(sounds.back(), "Prompt");
    // Stops the test here if no prompt came, as calling an empty function would throw.
    ASSERT_TRUE(confirm);
    confirm();

    EXPECT_EQ(currency.PlayerPebbles, pebbles - Content::CAFE_LEVEL_2_PRICE);
    ASSERT_EQ(upgrades.size(), 1u);
    const PlayerBuildingData& r = *upgrades[0];
    EXPECT_EQ(r.BuildingUniqueID, "Cafe-saved");
    EXPECT_EQ(r.BuildingVariantID, "Cafe");
    EXPECT_EQ(r.LevelBuilding, 2);
    EXPECT_EQ(r.MatrixPosition(), (Vec2Int{2, 2}));
    // The upgrade starts a new build: the date is now, not the day-old one of the saved record.
    EXPECT_EQ(r.BuildDate, NOW.Ticks());
    EXPECT_EQ(r.FinishConstructionDate, NOW.AddSeconds(Content::CAFE_LEVEL_2_TIME).Ticks());
    // Taken from the live income indicator, not from the 12.5 the record was loaded with.
    EXPECT_EQ(r.IncomeNotClaimedYet, 7.5f);
    EXPECT_EQ(r.LastCraftingItem, "Tea");
    EXPECT_EQ(r.LastCraftingItemAmount, 2);
    EXPECT_EQ(r.LastCraftingFinishTimeLeft, NOW.AddSeconds(45).Ticks());
    EXPECT_FALSE(r.IsDeleted);

    EXPECT_FALSE(b->Object().IsActiveSelf());
    EXPECT_FALSE(b->IsActiveAndOperation());
    // Income and crafting are each shut down exactly once, after their state has gone into the
    // record.
    EXPECT_EQ(income.deactivated, 1);
    EXPECT_EQ(log->deactivated, 1);
    MapBuilderConstructor* site = SiteOn({2, 2});
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->UniqueID(), "Cafe-saved");
    EXPECT_EQ(site->BuildingIcon().path, "buildings/Cafe_2.svg");
    EXPECT_TRUE(AllTakenBy(Footprint({2, 2}, CAFE_SIZE), site));
    // An upgrade counts as construction at level 2; the effect hears nothing of a removal.
    EXPECT_EQ(effect.calls, (std::vector<std::string>{"active Cafe-saved L1", "construction L2"}));
    EXPECT_EQ(sounds.back(), "Confirm");
}

TEST_F(BuilderUpgradeTest, ARefusedPaymentChangesNothing) {
    // One Pebble short, the closest case that must be refused.
    currency.PlayerPebbles = Content::CAFE_LEVEL_2_PRICE - 1;
    Events::SetBuildingToUpgrade.Invoke(b);
    confirm();

    EXPECT_EQ(texts, (std::vector<std::string>{"Not Enough Pebbles"}));
    EXPECT_EQ(currency.PlayerPebbles, Content::CAFE_LEVEL_2_PRICE - 1);
    EXPECT_TRUE(upgrades.empty());
    // The payment is settled before the building is touched, so a refusal leaves it running at its
    // level and on its cells.
    EXPECT_TRUE(b->IsActiveAndOperation());
    EXPECT_EQ(b->LevelBuilding(), 1);
    EXPECT_TRUE(AllTakenBy(Footprint({2, 2}, CAFE_SIZE), b));
}

TEST_F(BuilderUpgradeTest, ABuildingAtItsLastLevelIsNotUpgraded) {
    // Returns the fixture's café to the pool first, so that `b` can stand for a café at another
    // level.
    Events::SetBuildingToDestroy.Invoke(b);
    b = OperatingCafe({5, 5}, 3);
    const std::int32_t pebbles = currency.PlayerPebbles;
    LogCapture log;

    Events::SetBuildingToUpgrade.Invoke(b);
    confirm();

    // The level asked for is 3 + 1 = 4, which has no data.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "level(4)"));
    // The missing level is found before payment, so the player is not charged for an upgrade that
    // cannot happen.
    EXPECT_EQ(currency.PlayerPebbles, pebbles);
    EXPECT_TRUE(upgrades.empty());
    EXPECT_TRUE(b->IsActiveAndOperation());
    EXPECT_EQ(b->LevelBuilding(), 3);
}

TEST_F(BuilderUpgradeTest, ABatchRunningAcrossAnUpgradeGoesOnAtTheNewLevel) {
    Events::SetBuildingToDestroy.Invoke(b);
    PlayerBuildingData saved = Saved("Cafe-brewing", {5, 5}, 2, NOW.AddSeconds(-60));
    saved.LastCraftingItem = "Tea";
    saved.LastCraftingItemAmount = 1;
    saved.LastCraftingFinishTimeLeft = NOW.AddSeconds(45).Ticks();
    b = builder->LoadObject(saved);
    // The crafting controller is looked at after one scene step, as it is again after the second
    // load below.
    scene.Step(1.0f / 60.0f);
    ASSERT_NE(b->Crafting(), nullptr);
    ASSERT_TRUE(b->Crafting()->IsProcess());
    // The saved wall-clock end, 45 seconds after `NOW`, has been turned back into runtime seconds.
    EXPECT_EQ(b->Crafting()->CurrentCraftingFinishInRuntime(), clock.runtime + 45.0);

    Events::SetBuildingToUpgrade.Invoke(b);
    confirm();
    ASSERT_EQ(upgrades.size(), 1u);
    // A copy, so that the later load works from the record as it was when the upgrade began.
    PlayerBuildingData upgraded = *upgrades[0];
    EXPECT_EQ(upgraded.LastCraftingItem, "Tea");
    EXPECT_EQ(upgraded.LastCraftingFinishTimeLeft, NOW.AddSeconds(45).Ticks());
    // The old controller is gone, so until the rebuilt café loads the batch lives on in the record
    // alone.
    EXPECT_EQ(b->Crafting(), nullptr);

    // The upgrade is built fifteen minutes later; the tea was ready long before.
    clock.now = NOW.AddSeconds(Content::CAFE_LEVEL_2_TIME + 901);
    // Runtime has to move by the same amount as the wall clock, as the batch's end is converted
    // between the two.
    clock.runtime += int(Content::CAFE_LEVEL_2_TIME) + 901;
    MapBuilding* rebuilt = builder->LoadObject(upgraded);
    ASSERT_NE(rebuilt, nullptr);
    scene.Step(1.0f / 60.0f);
    // Cast to the real controller to reach the recipe list and the current item.
    auto* crafting = dynamic_cast<Mirewick::World::CraftingController*>(rebuilt->Crafting());
    ASSERT_NE(crafting, nullptr);
    EXPECT_EQ(rebuilt->LevelBuilding(), 3);
    // Level 3 makes tea and bread, so the resumed batch runs on the new level's recipes.
    EXPECT_EQ(crafting->CraftingItemList().size(), 2u);
    ASSERT_TRUE(crafting->IsProcess());
    EXPECT_EQ(crafting->CurrentItemOnCraft()->ItemData, &content.tea);
    // The batch is still in process right after loading although its end has passed; the
    // one-second event is what marks it finished.
    Events::OnOneSecondRuntime.Invoke(clock.runtime + 1);
    EXPECT_TRUE(crafting->IsFinished());
}

TEST_F(BuilderUpgradeTest, ALevelWithoutRecipesCraftsNothing) {
    // Level 1 has no recipes, so no controller is made and callers must expect null here.
    EXPECT_EQ(b->Crafting(), nullptr);
    Events::SetBuildingToDestroy.Invoke(b);
    // Level 2 brews tea, which is enough to make the same variant a crafting building.
    b = OperatingCafe({5, 5}, 2);
    ASSERT_NE(b->Crafting(), nullptr);
    EXPECT_TRUE(b->IsCraftingBuilding());
}
