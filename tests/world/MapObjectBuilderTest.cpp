#include "world/MapObjectBuilder.h"

#include <gtest/gtest.h>

#include <map>

#include "MapObjectTestSupport.h"
#include "buildings/SO_BuildingUniqueFunctionData.h"
#include "core/DragGridObjectEvents.h"
#include "core/StaticEventsManager.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "persistence/PlayerBuildingData.h"
#include "persistence/PlayerCurrencyData.h"
#include "persistence/PlayerDecorationData.h"
#include "persistence/PlayerWallet.h"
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
    int nextID = 0;

    BuilderFixture() {
        Mirewick::World::MapBuilderConstructorTemplate::Register(scene);
        builder = &scene.CreateObject("MapObjectBuilder").AddComponent<MapObjectBuilder>();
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

        subscriptions.push_back(Events::OnBuildingPurchased.Subscribe([this](auto record) {
            record->BuildingUniqueID = record->BuildingVariantID + "-" + std::to_string(++nextID);
            siteWhenReported.push_back(Cell(record->MatrixPosition())->GetMapObject());
            purchased.push_back(record);
        }));
        subscriptions.push_back(Events::OnDecorationPurchased.Subscribe([this](auto record) {
            record->DecorationUniqueID = record->DecorationVariantID + "-" + std::to_string(++nextID);
            decorationsBought.push_back(record);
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
    ~BuilderFixture() override {
        PlayerWallet::Release(currency);
        DragGridObjectEvents::ClosePanel = nullptr;
        DragGridObjectEvents::SetEditingBuilding = nullptr;
        DragGridObjectEvents::SetGridObject = nullptr;
        DragGridObjectEvents::SetModifyObject = nullptr;
    }

    MapBuilderConstructor* SiteOn(Vec2Int cell) {
        return dynamic_cast<MapBuilderConstructor*>(Cell(cell)->GetMapObject());
    }
    Vec3 CellWorld(Vec2Int cell) {
        Engine::Vec2 p = Cell(cell)->GetWorldPosition();
        return {p.x, p.y, 0.0f};
    }
    int CountOf(const std::string& variant) {
        int n = 0;
        for (MapBuilding* b : builder->MapBuildingPool()) {
            n += b->BuildingVariantID()->ID == variant ? 1 : 0;
        }
        return n;
    }

    static PlayerBuildingData Saved(const std::string& id, Vec2Int cell, int level, DateTime finish) {
        PlayerBuildingData d("Cafe", level, cell, NOW.AddSeconds(-86400).Ticks(), finish.Ticks(), 12.5f, "",
                             0, 0, false);
        d.BuildingUniqueID = id;
        return d;
    }
    /// A café standing and operating at `cell`, as loading leaves it (and as the grid records it).
    MapBuilding* OperatingCafe(Vec2Int cell, int level = 1, const std::string& id = "Cafe-saved") {
        MapBuilding* b = builder->LoadObject(Saved(id, cell, level, NOW.AddSeconds(-60)));
        Events::OnBuildingBuilded.Invoke(b);
        return b;
    }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Placement batch

TEST_F(BuilderFixture, ThreeCopiesWithOneUndoneBuyTwoBuildingsUnderConstruction) {
    const std::vector<Vec2Int> pivots = {{0, 0}, {2, 0}, {4, 0}};
    for (Vec2Int p : pivots) {
        builder->CreatingMapBuilding(p, "Cafe");
    }
    ASSERT_EQ(builder->GetPurchaseAmount(), 3);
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
        EXPECT_EQ(r.FinishConstructionDate, NOW.AddSeconds(Content::CAFE_LEVEL_1_TIME).Ticks());
        EXPECT_EQ(r.IncomeNotClaimedYet, 0.0f);
        EXPECT_TRUE(r.LastCraftingItem.empty());
        EXPECT_EQ(r.LastCraftingFinishTimeLeft, 0);
        EXPECT_FALSE(r.IsDeleted);
        // The site came after the save layer named the building, and carries that name.
        EXPECT_EQ(siteWhenReported[i], nullptr);
        MapBuilderConstructor* site = SiteOn(pivots[i]);
        ASSERT_NE(site, nullptr);
        EXPECT_EQ(site->UniqueID(), r.BuildingUniqueID);
        EXPECT_EQ(site->GetGridsPosition(), Footprint(pivots[i], CAFE_SIZE));
        EXPECT_TRUE(AllTakenBy(Footprint(pivots[i], CAFE_SIZE), site));
    }
    EXPECT_TRUE(AllFree(Footprint({4, 0}, CAFE_SIZE)));
    EXPECT_EQ(builder->GetPurchaseAmount(), 0);
    EXPECT_TRUE(builder->CurrentBuildingVariantID().empty());
    for (MapBuilding* b : builder->MapBuildingPool()) {
        EXPECT_FALSE(b->Object().IsActiveSelf());
    }
    EXPECT_EQ(sounds, (std::vector<std::string>{"Placed", "Placed", "Placed", "Cancel", "Building"}));
}

TEST_F(BuilderFixture, UndoingAnswersTheFirstCellOfEachCopyThenTheNullPosition) {
    EXPECT_EQ(builder->UndoPlacement(), MapObjectBuilder::NULL_POSITION);
    builder->CreatingMapBuilding({1, 1}, "Cafe");
    builder->CreatingMapBuilding({5, 2}, "Cafe");

    EXPECT_EQ(builder->UndoPlacement(), CellWorld({5, 2}));
    EXPECT_EQ(builder->UndoPlacement(), CellWorld({1, 1}));
    EXPECT_EQ(builder->UndoPlacement(), (Vec3{-100.0f, -100.0f, -100.0f}));
    EXPECT_TRUE(AllFree(Footprint({1, 1}, CAFE_SIZE)));
    EXPECT_TRUE(AllFree(Footprint({5, 2}, CAFE_SIZE)));
    EXPECT_EQ(sounds, (std::vector<std::string>{"Placed", "Placed", "Cancel", "Cancel"}));
}

TEST_F(BuilderFixture, AbandoningABatchFreesEveryCopyAndRecordsNothing) {
    builder->CreatingMapBuilding({0, 0}, "Cafe");
    builder->CreatingMapBuilding({3, 3}, "Cafe");

    builder->ResetBuilder();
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
    std::map<std::string, MapDecoration*> standing;
    for (MapDecoration* o : builder->MapDecorationPool()) {
        if (o->IsActiveInMap()) {
            standing[o->WorldUniqueID()] = o;
        }
    }
    ASSERT_EQ(standing.size(), 2u);
    MapDecoration* first = standing.at(decorationsBought[0]->DecorationUniqueID);
    EXPECT_EQ(first->MatrixPosition(), (Vec2Int{6, 6}));
    EXPECT_TRUE(AllTakenBy({{6, 6}}, first));
    EXPECT_TRUE(builder->CurrentDecorationVariantID().empty());
    EXPECT_EQ(builder->GetPurchaseAmount(), 0);
}

// ---------------------------------------------------------------------------------------------
// Pools

TEST_F(BuilderFixture, APoolWithEveryInstanceInUseGrowsByOneOfEveryVariant) {
    ASSERT_EQ(builder->MapBuildingPool().size(), 2u);
    ASSERT_EQ(builder->MapDecorationPool().size(), 1u);
    builder->CreatingMapBuilding({0, 0}, "Cafe");
    builder->CreatingMapBuilding({2, 0}, "Cafe");
    ASSERT_EQ(CountOf("Cafe"), 2);

    MapBuilding* third = builder->GetBuildingFromPool("Cafe");

    ASSERT_EQ(builder->MapBuildingPool().size(), 6u);
    EXPECT_EQ(CountOf("Cafe"), 3);
    EXPECT_EQ(CountOf("Stone"), 3);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->BuildingVariantID()->ID, "Cafe");
    EXPECT_EQ(third, builder->MapBuildingPool()[4]);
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

    EXPECT_EQ(log.Count(LogLevel::Error, "Missing ID In Pool (ID): Barn"), 2);
    EXPECT_EQ(log.Count(LogLevel::Error, "Missing ID In Pool (ID): Gnome"), 1);
    EXPECT_EQ(builder->MapBuildingPool().size(), 2u);
    EXPECT_EQ(builder->GetPurchaseAmount(), 0);
    EXPECT_TRUE(AllFree(Footprint({0, 0}, CAFE_SIZE)));
}
