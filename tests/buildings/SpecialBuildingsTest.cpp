/*
 * Takes special buildings through loading, upgrading and removal and checks which of their state
 * survives. The fixture's data objects refer to each other by pointer, the real builder turns save
 * records into scene objects, and static events stand in for the player's upgrade, destroy and
 * rename actions. The bank's deposit total and the town hall's rename are saved under keys made
 * from the building's unique ID. The theatre has its own fixture, which skips the builder and uses
 * a fake visitor indicator. The last tests cover the income of a building and of a decoration.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EconomyTestSupport.h"
#include "buildings/BankDepositController.h"
#include "buildings/BuildingBank.h"
#include "buildings/BuildingFoodcart.h"
#include "buildings/BuildingOpenTheater.h"
#include "buildings/BuildingTownHall.h"
#include "buildings/FoodcartTradeController.h"
#include "buildings/PanelObjectInfo.h"
#include "buildings/PlayerBankDepositSaveData.h"
#include "buildings/PlayerFoodcartTradeSaveData.h"
#include "buildings/SO_BuildingGeneralData.h"
#include "buildings/SO_BuildingStaticDatas.h"
#include "buildings/SO_BuildingUniqueFunctionData_BankDeposit.h"
#include "buildings/SO_BuildingUniqueFunctionData_FoodcartTrade.h"
#include "buildings/SO_DecorationGeneralData.h"
#include "buildings/SO_DecorationStaticData.h"
#include "buildings/FasilityIncome.h"
#include "frogs/Frog.h"
#include "buildings/IdleIncomeIndicator.h"
#include "persistence/PlayerDecorationData.h"
#include "world/MapDecoration.h"
#include "world/SO_DecorationID.h"
#include "core/PlayerDataEvents.h"
#include "core/StaticEventsManager.h"
#include "engine/SpriteRenderer.h"
#include "persistence/PlayerBuildingData.h"
#include "world/MapBuilderConstructorTemplate.h"
#include "world/MapObjectBuilder.h"
#include "world/MapObjectTemplates.h"
#include "world/MapObjectTestSupport.h"
#include "world/SO_BuildingID.h"
#include "world/VisitorTemplates.h"

using Mirewick::StaticEventsManager;
using Mirewick::World::BankDepositController;
using Mirewick::World::BuildingBank;
using Mirewick::World::BuildingFoodcart;
using Mirewick::World::FoodcartTradeController;
using Mirewick::World::MapBuilding;
using Mirewick::World::MapObjectBuilder;
using Mirewick::World::PlayerBankDepositSaveData;
using Mirewick::World::PlayerBuildingData;
using Mirewick::World::PlayerFoodcartTradeSaveData;

namespace {

/// A town with the special buildings' variants — a bank whose effect runs deposits and a food
/// cart whose effect runs its trade, two levels each — built, upgraded and removed by the real
/// map object builder.
struct SpecialBuildingsTest : ::testing::Test, MapObjectTest::TownScene, EconomyTest::EconomyState {
    // The IDs, effects and data sets are plain members because the constructor links them by
    // address; they have to live as long as the builder that reads them.
    Mirewick::SO_BuildingID bankID{"Bank", "Pebble Bank"};
    Mirewick::SO_BuildingUniqueFunctionData_BankDeposit effect;
    Mirewick::SO_BuildingGeneralData bankData;
    Mirewick::SO_BuildingID cartID{"Foodcart", "Snack Cart"};
    Mirewick::SO_BuildingUniqueFunctionData_FoodcartTrade cartEffect;
    Mirewick::SO_BuildingGeneralData cartData;
    Mirewick::SO_BuildingID hallID{"TownHall", "Town Hall"};
    Mirewick::SO_BuildingGeneralData hallData;
    Mirewick::SO_BuildingStaticDatas buildings;
    Mirewick::SO_DecorationStaticData decorations;
    Mirewick::SO_BuildingID decorationDestination{"Decoration_Visit", "Decorations"};
    Mirewick::SO_DecorationID statueID{"FrogStatue", "Frog Statue"};
    Mirewick::SO_DecorationGeneralData statueData;
    MapObjectBuilder* builder = nullptr;
    std::vector<std::shared_ptr<PlayerBuildingData>> upgrades;
    std::vector<Engine::Subscription> subs;
    // Holds the callback of the latest upgrade prompt. Calling it plays the player's agreement;
    // until then the upgrade has only been asked for.
    Mirewick::Callback confirm;

    SpecialBuildingsTest() {
        // Both stores are static and so shared between tests, hence the matching Clear calls in
        // the destructor.
        PlayerBankDepositSaveData::Initialize();
        PlayerFoodcartTradeSaveData::Initialize();
        effect.IncomeIndicator = "BankClaimIndicator";
        // Level 1 pays 10% on at most 1000 pebbles, level 2 pays 20% on at most 5000. The rates
        // differ so that a test can tell which level's terms a deposit was made under.
        effect._depositData = {{1, 1, 0.1f, 1000}, {2, 2, 0.2f, 5000}};
        bankData.VariantID = &bankID;
        bankData.UniqueEffect = &effect;
        cartData.VariantID = &cartID;
        cartData.UniqueEffect = &cartEffect;
        // Level 1 offers one tea for 60 pebbles and level 2 two honey for 90. The second number is
        // the refresh cooldown, 3 against 2, which shows the level a cart took its terms from.
        cartEffect._foodcartDatas = {
            {1, 3, {{{&tea, 1}, {Mirewick::PaymentCurrency::Currency_ID::Pebbles, 60}}}},
            {2, 2, {{{&honey, 2}, {Mirewick::PaymentCurrency::Currency_ID::Pebbles, 90}}}}};
        // One record per level is copied into all three buildings, with the icon path changed
        // before each copy. Every level costs 200 pebbles, and building takes 60 seconds for level
        // 1 and 120 for level 2.
        for (int level = 1; level <= 2; ++level) {
            Mirewick::SO_BuildingDataPerLevel data;
            data.Level = level;
            data.ConstructionTime = 60.0 * level;
            data.Prices = {{Mirewick::PaymentCurrency::Currency_ID::Pebbles, 200}};
            data.BuildingIcon = "buildings/Bank_" + std::to_string(level) + ".svg";
            data.IncomeIndicatorPositionOffset = {0.5f, 2.0f, 0.0f};
            bankData.DataPerLevels.push_back(data);
            data.BuildingIcon = "buildings/Foodcart_" + std::to_string(level) + ".svg";
            cartData.DataPerLevels.push_back(data);
            data.BuildingIcon = "buildings/TownHall_" + std::to_string(level) + ".svg";
            hallData.DataPerLevels.push_back(data);
        }
        hallData.VariantID = &hallID;
        // Each entry ties a variant to the name of its building type and its size on the grid. The
        // casts in the tests depend on these names producing the right class.
        buildings.BuildingTemplateTemplates = {{&bankID, "BuildingBank", {2, 2}},
                                               {&cartID, "BuildingFoodcart", {2, 1}},
                                               {&hallID, "BuildingTownHall", {3, 3}}};
        buildings.BuildingDatas = {&bankData, &cartData, &hallData};
        decorations.SO_Destination = &decorationDestination;
        statueData.VariantID = &statueID;
        statueData.Icon = "decorations/FrogStatue.svg";
        // A visit lasts 10 seconds and pays 6 pebbles, there is room for 2 visitors, and pebbles
        // are paid out in units of 5.
        statueData.IncomeData = {true, 10.0f, 6.0f, 2, 5};
        Mirewick::MapDecorationTemplateData statue;
        statue.VariantID = &statueID;
        decorations.MapDecorationTemplates = {statue};
        decorations.DecorationDataCollections = {&statueData};

        // The order matters here: templates are registered before the builder exists, and its
        // references are filled in before Initialize runs.
        Mirewick::World::MapBuilderConstructorTemplate::Register(scene);
        builder = &scene.CreateObject("MapObjectBuilder").AddComponent<MapObjectBuilder>();
        builder->Refs().mapGridSystem = grid;
        builder->Refs().buildingStaticData = &buildings;
        builder->Refs().decorationStaticData = &decorations;
        builder->Initialize();
        subs.push_back(StaticEventsManager::OnInitializeUpgradeBuilding.Subscribe(
            [this](auto record) { upgrades.push_back(record); }));
        // No prompt is drawn. The handler only stores the callback, so a test decides if and when
        // the upgrade is agreed to.
        subs.push_back(StaticEventsManager::OnUpgradeBuildingPrompt.Subscribe(
            [this](MapBuilding*, Mirewick::Callback c) { confirm = std::move(c); }));
    }
    ~SpecialBuildingsTest() override {
        PlayerBankDepositSaveData::Clear();
        PlayerFoodcartTradeSaveData::Clear();
    }

    /// The building of `variant` loaded from its record as a start or a finished construction
    /// does, its start-up run.
    MapBuilding* LoadBuilding(const std::string& variant, int level, Engine::DateTime finished) {
        // Construction is recorded as begun 600 seconds before it finished. Whether the building
        // is standing depends on where the finish time lies relative to the test clock, so callers
        // pass a moment in the past.
        PlayerBuildingData record(variant, level, {2, 2}, finished.AddSeconds(-600).Ticks(), finished.Ticks(),
                                  0.0f, "", 0, 0, false);
        // The ID depends on the variant alone, not on the level. Loading level 2 therefore gives
        // the same ID as level 1 had, and that is how the upgraded building finds what was saved
        // before.
        record.BuildingUniqueID = variant + "-1";
        MapBuilding* building = builder->LoadObject(record);
        for (int i = 0; i < 2; ++i) {
            scene.Step(1.0f / 60.0f);
        }
        return building;
    }
    BuildingBank* Load(int level, Engine::DateTime finished) {
        // The cast gives null when the builder made something other than a bank, so tests check
        // the result before using it.
        return dynamic_cast<BuildingBank*>(LoadBuilding("Bank", level, finished));
    }
};

}  // namespace

TEST_F(SpecialBuildingsTest, AStandingBankGetsItsLevelsTermsAndAClaimBubble) {
    BuildingBank* bank = Load(1, clock.now.AddSeconds(-60));
    ASSERT_NE(bank, nullptr);
    BankDepositController* deposit = bank->DepositController();
    ASSERT_NE(deposit, nullptr);
    EXPECT_EQ(deposit->MaxDepositPebbles(), 1000);
    EXPECT_FLOAT_EQ(deposit->DepositProfit(), 0.1f);
    ASSERT_NE(deposit->Indicator(), nullptr);
    EXPECT_EQ(deposit->Indicator()->Name(), "BankClaimIndicator");
    EXPECT_EQ(deposit->Indicator()->Parent(), &bank->Object());
    // The bubble is created together with the controller but stays hidden, since nothing has been
    // deposited yet.
    EXPECT_FALSE(deposit->Indicator()->IsActiveSelf());
    const Engine::Vec3 at = bank->Object().WorldPosition();
    // The expected place is the bank's own position plus the level's indicator offset of 0.5
    // across and 2 up.
    EXPECT_EQ(deposit->Indicator()->WorldPosition(), (Engine::Vec3{at.x + 0.5f, at.y + 2.0f, at.z}));

    MapObjectTest::FakePanel& panel = scene.CreateObject("Panel").AddComponent<MapObjectTest::FakePanel>();
    bank->SetPanelInfo(&panel);
    EXPECT_EQ(panel.upgrade, bank);
}

TEST_F(SpecialBuildingsTest, ADepositGoesOnThroughAnUpgradeAndIsClaimedAtTheNewLevel) {
    BuildingBank* bank = Load(1, clock.now.AddSeconds(-60));
    ASSERT_TRUE(bank->DepositController()->IsSuccesToDeposit(800));
    // Noted now because the controller is gone once the upgrade starts; the date is compared again
    // after the reload.
    const Engine::DateTime claim = bank->DepositController()->ClaimDepositDate();

    // The event only brings up the prompt. The price is taken and the upgrade record sent out when
    // the stored callback is called.
    StaticEventsManager::SetBuildingToUpgrade.Invoke(bank);
    ASSERT_TRUE(confirm);
    confirm();
    ASSERT_EQ(upgrades.size(), 1u);
    // A bank under construction runs no deposits, so it has let go of its controller; the deposit
    // itself lives on in the save data.
    EXPECT_EQ(bank->DepositController(), nullptr);
    // The wallet starts with 1000 pebbles; the deposit of 800 and the upgrade price of 200 leave
    // exactly 0.
    EXPECT_EQ(wallet.PlayerPebbles, 1000 - 800 - 200);

    // The upgrade is finished two days later; the deposit keeps its amount and date.
    clock.Restart(2 * 86400.0);
    BuildingBank* upgraded = Load(2, clock.now.AddSeconds(-10));
    ASSERT_NE(upgraded, nullptr);
    BankDepositController* deposit = upgraded->DepositController();
    ASSERT_NE(deposit, nullptr);
    EXPECT_EQ(deposit->MaxDepositPebbles(), 5000);
    // The total keeps the rate of the day it was deposited: 800 plus 10% is 880. Working it out
    // anew with level 2's 20% would give 960.
    EXPECT_EQ(deposit->SavedTotalProfit(), 880);
    EXPECT_EQ(deposit->ClaimDepositDate(), claim);
    // The claim bubble is checked after the clock has moved on by a second, by which time the
    // claim date has passed.
    clock.Pass(1);
    EXPECT_TRUE(deposit->Indicator()->IsActiveSelf());
    ASSERT_TRUE(deposit->ClaimDeposit());
    // The wallet stood at 0, so the whole balance is the claimed deposit with its profit.
    EXPECT_EQ(wallet.PlayerPebbles, 880);
}

TEST_F(SpecialBuildingsTest, DestroyingABankKeepsItsSavedDeposit) {
    BuildingBank* bank = Load(1, clock.now.AddSeconds(-60));
    ASSERT_TRUE(bank->DepositController()->IsSuccesToDeposit(300));
    StaticEventsManager::SetBuildingToDestroy.Invoke(bank);
    EXPECT_EQ(bank->DepositController(), nullptr);
    // Read straight from the saved preferences because the controller no longer exists: 300 plus
    // 10% is 330.
    EXPECT_EQ(Mirewick::StaticJsonPrefs::GetInt(PlayerBankDepositSaveData::TotalProfitKey("Bank-1")), 330);
    // Destroying the bank pays nothing back, so only the 300 put into the deposit is missing from
    // the starting 1000.
    EXPECT_EQ(wallet.PlayerPebbles, 700);
}

TEST_F(SpecialBuildingsTest, AStandingFoodCartTradesAndKeepsItsOfferThroughAnUpgrade) {
    auto* cart = dynamic_cast<BuildingFoodcart*>(LoadBuilding("Foodcart", 1, clock.now.AddSeconds(-60)));
    ASSERT_NE(cart, nullptr);
    ASSERT_NE(cart->TradeController(), nullptr);
    // A second passes on the clock before the first offer is looked at.
    clock.Pass(1);
    ASSERT_NE(cart->TradeController()->CurrentTradeItem(), nullptr);
    ASSERT_TRUE(cart->TradeController()->OnPurchasingItem());
    EXPECT_EQ(Held("Tea"), 1);

    MapObjectTest::FakePanel& panel = scene.CreateObject("Panel").AddComponent<MapObjectTest::FakePanel>();
    cart->SetPanelInfo(&panel);
    EXPECT_EQ(panel.upgrade, cart);

    StaticEventsManager::SetBuildingToUpgrade.Invoke(cart);
    ASSERT_TRUE(confirm);
    confirm();
    EXPECT_EQ(cart->TradeController(), nullptr);

    // Built a little later: the sold tea of level 1 is still the offer until the next draw.
    clock.Restart(180);
    auto* upgraded = dynamic_cast<BuildingFoodcart*>(LoadBuilding("Foodcart", 2, clock.now.AddSeconds(-10)));
    ASSERT_NE(upgraded, nullptr);
    FoodcartTradeController* trade = upgraded->TradeController();
    ASSERT_NE(trade, nullptr);
    // Compares addresses, not contents: the level 2 cart still points at the level 1 entry in the
    // effect's data. That data must therefore stay in place while a trade refers to it.
    EXPECT_EQ(trade->CurrentTradeItem(), &cartEffect._foodcartDatas[0].ItemData[0]);
    EXPECT_TRUE(trade->IsSold());
    // The cooldown already comes from level 2, although the offer is still level 1's.
    EXPECT_EQ(trade->RefreshTimeCooldown(), 2);
}

// ---------------------------------------------------------------------------------------------
// Town hall

namespace {

/// Notes what the town hall asks of the info panel, the rename included.
class HallPanel : public MapObjectTest::FakePanel {
public:
    bool renameShown = false;
    bool renameAvailable = false;
    Mirewick::Callback rename;
    void SetRenameTownButton(bool isRenameAvailable, Mirewick::Callback renameTown) override {
        renameShown = true;
        renameAvailable = isRenameAvailable;
        rename = std::move(renameTown);
    }
};

struct TownHallTest : SpecialBuildingsTest {
    std::string townName = "Reedmere";
    int namingOpened = 0;
    Mirewick::World::BuildingTownHall* hall = nullptr;

    TownHallTest() {
        // This getter is global and captures the fixture, so the destructor resets it; otherwise
        // later code would call into a destroyed test. It is set before the hall is loaded, so the
        // hall can ask for the name from the start.
        Mirewick::World::PlayerDataEvents::GetTownName = [this] { return townName; };
        subs.push_back(StaticEventsManager::NamingTown.Subscribe([this] { ++namingOpened; }));
        hall = dynamic_cast<Mirewick::World::BuildingTownHall*>(
            LoadBuilding("TownHall", 1, clock.now.AddSeconds(-60)));
    }
    ~TownHallTest() override { Mirewick::World::PlayerDataEvents::GetTownName = nullptr; }

    HallPanel& Open() {
        // Each call makes a fresh panel, so its flags show what this opening set and nothing left
        // from an earlier one.
        HallPanel& panel = scene.CreateObject("Panel").AddComponent<HallPanel>();
        hall->SetPanelInfo(&panel);
        return panel;
    }
    /// The naming prompt's answer, as the player data would hear it too.
    void Name(const std::string& name) {
        // The event goes out before townName changes, so a handler that asks for the town's name
        // during the call still gets the old one.
        StaticEventsManager::OnChangeWorldName.Invoke(name);
        townName = name;
    }
};

}  // namespace

TEST_F(TownHallTest, TheHallShowsTheTownsNameAndOffersOneRename) {
    ASSERT_NE(hall, nullptr);
    HallPanel& panel = Open();
    EXPECT_EQ(panel.title, "Reedmere");
    EXPECT_EQ(panel.level, "Lv.1");
    EXPECT_EQ(panel.value, "Town Hall");
    EXPECT_EQ(panel.modify, hall);
    EXPECT_EQ(panel.upgrade, hall);
    EXPECT_EQ(panel.destroy, hall);
    ASSERT_TRUE(panel.renameShown);
    EXPECT_TRUE(panel.renameAvailable);

    // The button's callback does not rename anything itself; it raises the NamingTown event, and
    // the new name arrives later through Name.
    panel.rename();
    EXPECT_EQ(namingOpened, 1);
    Name("Fernbrook");
    // The saved name doubles as the marker that this hall's one rename has been used.
    EXPECT_EQ(
        Mirewick::StaticJsonPrefs::GetString(Mirewick::World::BuildingTownHall::RenameKey("TownHall-1")),
        "Fernbrook");
    HallPanel& again = Open();
    EXPECT_EQ(again.title, "Fernbrook");
    EXPECT_TRUE(again.renameShown);
    EXPECT_FALSE(again.renameAvailable);

    // A later change of the name from elsewhere is not this hall's rename.
    Name("Puddleby");
    EXPECT_EQ(
        Mirewick::StaticJsonPrefs::GetString(Mirewick::World::BuildingTownHall::RenameKey("TownHall-1")),
        "Fernbrook");
}

TEST_F(TownHallTest, RenamingToTheSameNameKeepsTheRenameAvailable) {
    HallPanel& panel = Open();
    panel.rename();
    // The answer equals the current name, so no marker is written and the offer stands when the
    // panel is opened again.
    Name("Reedmere");
    EXPECT_FALSE(
        Mirewick::StaticJsonPrefs::HasKey(Mirewick::World::BuildingTownHall::RenameKey("TownHall-1")));
    EXPECT_TRUE(Open().renameAvailable);
}

TEST_F(TownHallTest, ATownWithoutANameIsIntroducedByItsHall) {
    townName.clear();
    // With an empty town name the title falls back to the hall's own display name.
    EXPECT_EQ(Open().title, "Town Hall");
}

TEST_F(TownHallTest, DestroyingTheHallDeletesItsRenameMarker) {
    Open().rename();
    Name("Fernbrook");
    ASSERT_TRUE(
        Mirewick::StaticJsonPrefs::HasKey(Mirewick::World::BuildingTownHall::RenameKey("TownHall-1")));
    // Unlike a bank's deposit, the marker goes with the building, so a hall later built under the
    // same ID would not find a used rename.
    StaticEventsManager::SetBuildingToDestroy.Invoke(hall);
    EXPECT_FALSE(
        Mirewick::StaticJsonPrefs::HasKey(Mirewick::World::BuildingTownHall::RenameKey("TownHall-1")));
}

// ---------------------------------------------------------------------------------------------
// Open theatre

namespace {

/// A theatre with two visitor slots whose level 1 seats three spectators and whose level 2
/// seats none.
struct OpenTheaterTest : ::testing::Test, MapObjectTest::TownScene {
    MapObjectTest::FakeClock clock;
    Mirewick::SO_BuildingID theaterID{"OpenTheater", "Open Theater"};
    Mirewick::SO_BuildingDataPerLevel levels[2];
    MapObjectTest::FakeIncomeIndicator* visits = nullptr;
    Mirewick::World::BuildingOpenTheater* theater = nullptr;

    OpenTheaterTest() {
        // Only level 1 has an audience entry here, with three spectators; the visitor slots are
        // given per level further down.
        Mirewick::MapBuildingTemplateData data(&theaterID, "BuildingOpenTheater", {3, 2},
                                               {{1,
                                                 {{"frogs/frog_idle_green.svg", {0.4f, -0.6f, 0.0f}},
                                                  {"frogs/frog_idle_teal.svg", {1.0f, -0.6f, 0.0f}},
                                                  {"frogs/frog_idle_green.svg", {1.6f, -0.6f, 0.0f}}}}});
        for (int i = 0; i < 2; ++i) {
            levels[i].Level = i + 1;
            levels[i].FrogVisitorsTemplates = {{"frogs/frog_visitor.svg", {0.5f, -0.25f, 0.0f}},
                                               {"frogs/frog_visitor.svg", {1.5f, -0.25f, 0.0f}}};
        }
        auto t = Mirewick::World::MapObjectTemplates::Building(data);
        theater = scene.Instantiate(*t).GetComponent<Mirewick::World::BuildingOpenTheater>();
        theater->DeactiveSceneObject();
        // The record says construction ended an hour before the fixed test time, so the theatre is
        // a finished one.
        theater->SetupObject(
            PlayerBuildingData("OpenTheater", 1, {1, 1}, MapObjectTest::NOW.AddSeconds(-7200).Ticks(),
                               MapObjectTest::NOW.AddSeconds(-3600).Ticks(), 0.0f, "", 0, 0, false));
        theater->SetBuildingData(&levels[0]);
        theater->SetUniqueID("OpenTheater-1");
        visits = &scene.CreateObject("Visits").AddComponent<MapObjectTest::FakeIncomeIndicator>();
        // The indicator is a fake whose slots the tests set by hand, so visitors come and go
        // without any frogs walking.
        visits->capacity = 2;
        visits->slots = {false, false};
        theater->SetIdleIncome(visits, {});
    }

    /// Whether each spectator of level 1 is shown.
    std::vector<bool> Seated() const {
        std::vector<bool> shown;
        // Reads the first audience entry, which belongs to level 1, whatever level the theatre
        // currently has.
        for (Engine::SpriteRenderer* frog : theater->Audience()[0].FrogSprites) {
            shown.push_back(frog->Object().IsActiveSelf());
        }
        return shown;
    }
    void Visit(int slot, bool entering) {
        // The slot is updated before the theatre is told, so anything it reads from the indicator
        // during the call already counts this arrival or departure.
        visits->slots[std::size_t(slot)] = entering;
        theater->OnFrogVisit(slot, entering);
    }
};

}  // namespace

TEST_F(OpenTheaterTest, TheAudienceWatchesFromTheFirstVisitorToTheLast) {
    const std::vector<bool> none(3, false), all(3, true);
    // One entry, because level 2 was given no audience.
    ASSERT_EQ(theater->Audience().size(), 1u);
    EXPECT_EQ(Seated(), none);
    Visit(0, true);
    EXPECT_EQ(Seated(), all);
    EXPECT_TRUE(theater->VisitorsTemplates()[0]->Object().IsActiveSelf());
    Visit(1, true);
    // The first visitor leaves while slot 1 is still taken: that visitor's own sprite goes, but
    // the spectators stay until the last slot empties.
    Visit(0, false);
    EXPECT_EQ(Seated(), all);
    EXPECT_FALSE(theater->VisitorsTemplates()[0]->Object().IsActiveSelf());
    Visit(1, false);
    EXPECT_EQ(Seated(), none);
}

TEST_F(OpenTheaterTest, ALevelWithoutAnAudienceShowsNone) {
    // Changing the level data is enough here. A visitor then arrives, and level 1's spectators
    // must stay hidden because level 2 has none of its own.
    theater->SetBuildingData(&levels[1]);
    Visit(0, true);
    EXPECT_EQ(Seated(), std::vector<bool>(3, false));
}

TEST_F(OpenTheaterTest, TakenOffTheMapTheAudienceLeaves) {
    Visit(0, true);
    // Slot 0 is still marked as taken, so the audience leaves because the theatre is put away and
    // not because the visit ended.
    theater->DeactiveSceneObject();
    EXPECT_EQ(Seated(), std::vector<bool>(3, false));
}

// ---------------------------------------------------------------------------------------------
// Facilities

TEST_F(SpecialBuildingsTest, AnEarningLevelMakesAFacilityThatResumesTheSavedStore) {
    // Set before loading, which works because the builder reaches this data by pointer. The last
    // two numbers are the visitor capacity, 2, and the payout unit, 10 pebbles.
    bankData.DataPerLevels[0].IdleIncomeData = {true, 30.0f, 12.0f, 2, 10};
    // The 25 is the income stored in the save and not yet claimed, which the new facility has to
    // take over.
    PlayerBuildingData record("Bank", 1, {2, 2}, clock.now.AddSeconds(-600).Ticks(), clock.now.AddSeconds(-60).Ticks(),
                              25.0f, "", 0, 0, false);
    record.BuildingUniqueID = "Bank-1";
    MapBuilding* bank = builder->LoadObject(record);
    scene.Step(1.0f / 60.0f);
    ASSERT_NE(bank->IdleIncome(), nullptr);
    EXPECT_TRUE(bank->IsFasilityBuilding());
    EXPECT_EQ(bank->GetIncomeNotClaimedYet(), 25.0f);
    EXPECT_EQ(bank->IdleIncome()->GetVisitorCapacity(), 2);
    std::vector<MapBuilding*> saved;
    subs.push_back(StaticEventsManager::OnBuildingIncome.Subscribe([&](MapBuilding* b) { saved.push_back(b); }));
    bank->OnPlayerClick();
    // Only whole units of 10 are paid: the stored 25 gives 20 to the wallet, making 1020, and 5
    // stay in the store.
    EXPECT_EQ(wallet.PlayerPebbles, 1020);
    EXPECT_EQ(bank->GetIncomeNotClaimedYet(), 5.0f);
    // A single click raises the income event twice, both times for this bank.
    EXPECT_EQ(saved, (std::vector<MapBuilding*>{bank, bank}));

    // Off the map, the building forgets its facility; its next standing makes a new one.
    StaticEventsManager::SetBuildingToDestroy.Invoke(bank);
    EXPECT_EQ(bank->IdleIncome(), nullptr);
    EXPECT_FALSE(bank->IsFasilityBuilding());
}

TEST_F(SpecialBuildingsTest, ADecorationsVisitsPayIntoTheWalletAsTheyCome) {
    Mirewick::World::PlayerDecorationData record("FrogStatue", {6, 6}, false);
    record.DecorationUniqueID = "FrogStatue-1";
    Mirewick::World::MapDecoration* statue = builder->LoadObject(record);
    scene.Step(1.0f / 60.0f);
    ASSERT_NE(statue, nullptr);
    ASSERT_NE(statue->IdleIncome(), nullptr);
    auto* income = dynamic_cast<Mirewick::World::FasilityIncome*>(statue->IdleIncome()->Income());
    ASSERT_NE(income, nullptr);
    // The income is registered under the shared destination of all decorations and not under the
    // statue's own ID.
    EXPECT_EQ(income->BuildingID(), &decorationDestination);
    EXPECT_EQ(income->GetIncomePebblesNotClaimedYet(), 0.0f);
    // A visit pays 6, more than one unit of 5: the unit goes straight into the wallet.
    Frog& frog = scene.CreateObject("Frog").AddComponent<Frog>();
    // The arrival is reported directly, so the frog needs no path to the statue.
    income->OnFrogReachDestiny(&frog);
    // One second short of the 10 a visit lasts, so nothing may have been paid yet.
    clock.Pass(9);
    EXPECT_EQ(wallet.PlayerPebbles, 1000);
    clock.Pass(1);
    EXPECT_EQ(wallet.PlayerPebbles, 1005);
    // Of the 6 pebbles earned, one unit of 5 was paid and 1 waits for the next visit.
    EXPECT_EQ(income->GetIncomePebblesNotClaimedYet(), 1.0f);
    // No bubble appears, as the payment needed no click from the player.
    EXPECT_FALSE(statue->IdleIncome()->IsShown());
}
