/*
 * Checks what the unique function effects of buildings hand on when a building is set, goes under
 * construction or is destroyed. The registry tests use an effect that only writes down its calls;
 * the others run the real effects against hooks in BuildingUniqueFunctionEffectAction and the
 * DispossessFrog event, whose arguments land in vectors and are compared there. The hooks are
 * static and shared by all tests, so the fixture clears them before and after each one. The
 * per-level amounts are indexed by the building's level itself, so a table {0, 10} reaches up to
 * level 1.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "buildings/BuildingUniqueFunctionEffectAction.h"
#include "buildings/IUniqueFunctionBuilding.h"
#include "buildings/SO_BuildingUniqueFunctionData_BankDeposit.h"
#include "buildings/SO_BuildingUniqueFunctionData_ClockTower.h"
#include "buildings/SO_BuildingUniqueFunctionData_FoodcartTrade.h"
#include "buildings/SO_BuildingUniqueFunctionData_ResidentHouse.h"
#include "core/StaticEventsManager.h"
#include "engine/Log.h"

using namespace Mirewick;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Vec2;
using Engine::Vec2Int;

namespace {

/// A building standing at a cell whose world position is (x * 10, y * 10), unless the cell is
/// marked as not playable.
class FakeBuilding : public IUniqueFunctionBuilding {
public:
    // Inside the parentheses the names mean the parameters, outside them the fields. The fields
    // stay public so that a test can change the level or the ground between two calls on the same
    // building.
    FakeBuilding(std::string uniqueID, int level, Vec2Int cell = {3, 4})
        : uniqueID(std::move(uniqueID)), level(level), cell(cell) {}

    int LevelBuilding() const override { return level; }
    Vec2Int MatrixPosition() const override { return cell; }
    const std::string& BuildingUniqueID() const override { return uniqueID; }
    // An unplayable cell has no position, which is how a test takes the ground away from a house.
    // Otherwise cell {5, 6} gives (50, 60).
    std::optional<Vec2> CellWorldPosition(Vec2Int c) const override {
        if (!playable) {
            return std::nullopt;
        }
        return Vec2(float(c.x) * 10.0f, float(c.y) * 10.0f);
    }

    std::string uniqueID;
    int level;
    Vec2Int cell;
    bool playable = true;
};

/// Records what the effects hand on, and restores the hooks afterwards.
class UniqueEffects : public ::testing::Test {
protected:
    // Clearing comes first because the static hooks may still hold something from an earlier test.
    // The callbacks set here capture this, so they must be gone before the fixture is.
    void SetUp() override {
        BuildingUniqueFunctionEffectAction::Clear();
        BuildingUniqueFunctionEffectAction::SetClockTowerEffect = [this](int hours) {
            idleCaps.push_back(hours);
        };
        BuildingUniqueFunctionEffectAction::SetResidentHouseEffect = [this](Vec2 pos, int count) {
            housed.push_back({pos, count});
        };
        StaticEventsManager::DispossessFrog.Create();
        dispossessSub =
            StaticEventsManager::DispossessFrog.Subscribe([this](int n) { dispossessed.push_back(n); });
    }
    // Leaves the event and empties the hooks while the fixture still exists; a callback called
    // later would write into destroyed vectors.
    void TearDown() override {
        dispossessSub.Leave();
        BuildingUniqueFunctionEffectAction::Clear();
    }

    struct Housing {
        Vec2 position;
        int count;
    };
    // Holds the hours in the order they were handed on, so a test sees repeated and lower values
    // too, not just the last cap.
    std::vector<int> idleCaps;
    std::vector<Housing> housed;
    // Counts sent with DispossessFrog, in order; empty means that no frogs were sent away.
    std::vector<int> dispossessed;
    Engine::Subscription dispossessSub;
};

/// An effect that only records how the registry called it.
class RecordingEffect : public SO_BuildingUniqueFunctionData {
public:
    // Joins the call, the building's ID and the flag into one string, such as
    // "active:House_1:new", so that one comparison checks the order, the building and the flag
    // together.
    void ActiveUniqueFunctionEffect(IUniqueFunctionBuilding& b, bool wasActive) override {
        calls.push_back("active:" + b.BuildingUniqueID() + (wasActive ? ":again" : ":new"));
    }
    void BuildingUnderConstruction(IUniqueFunctionBuilding& b, bool wasActive) override {
        calls.push_back("construction:" + b.BuildingUniqueID() + (wasActive ? ":wasActive" : ":notActive"));
    }
    void BuildingDestroyed(IUniqueFunctionBuilding& b) override {
        calls.push_back("destroyed:" + b.BuildingUniqueID());
    }
    std::vector<std::string> calls;
};

}  // namespace

TEST(UniqueEffectRegistry, SetBuildingTwiceActivatesAgainAndKeepsOneID) {
    RecordingEffect effect;
    FakeBuilding house("House_1", 1);
    effect.SetBuilding(house);
    // The repeated call must still reach the effect, because a finished upgrade arrives as another
    // SetBuilding of a known building. Only the flag changes, and the ID is not added again.
    effect.SetBuilding(house);
    EXPECT_EQ(effect.calls, (std::vector<std::string>{"active:House_1:new", "active:House_1:again"}));
    // The list is an optional without a value until a first building has been set, so this is
    // asserted before it is dereferenced.
    ASSERT_TRUE(effect.MapBuildingsID().has_value());
    EXPECT_EQ(*effect.MapBuildingsID(), std::vector<std::string>{"House_1"});
}

TEST(UniqueEffectRegistry, ConstructionBeforeAnyActivationIsIgnored) {
    RecordingEffect effect;
    FakeBuilding house("House_1", 1);
    // With no list yet the call is dropped before it reaches the effect, and it must not create
    // the list either.
    effect.SetConstructionBuilding(house);
    EXPECT_TRUE(effect.calls.empty());
    EXPECT_FALSE(effect.MapBuildingsID().has_value());
}

TEST(UniqueEffectRegistry, ConstructionTellsWhetherThisBuildingWasActive) {
    RecordingEffect effect;
    FakeBuilding known("A", 2), other("B", 1);
    effect.SetBuilding(known);
    effect.SetConstructionBuilding(known);
    // Now that A has created the list, even the unknown B is reported, with wasActive false. It
    // does not enter the list by this.
    effect.SetConstructionBuilding(other);
    EXPECT_EQ(effect.calls, (std::vector<std::string>{"active:A:new", "construction:A:wasActive",
                                                      "construction:B:notActive"}));
    // Going under construction does not forget the building.
    EXPECT_EQ(*effect.MapBuildingsID(), std::vector<std::string>{"A"});
}

TEST(UniqueEffectRegistry, DestroyForgetsTheBuildingEvenWithoutList) {
    RecordingEffect effect;
    FakeBuilding a("A", 1), b("B", 1);
    effect.DestroyBuilding(a);  // no list yet: still reported
    effect.SetBuilding(a);
    effect.SetBuilding(b);
    effect.DestroyBuilding(a);
    EXPECT_EQ(*effect.MapBuildingsID(), std::vector<std::string>{"B"});
    effect.SetBuilding(a);
    // A left the list when it was destroyed, so it counts as new; had its ID stayed, this would
    // read "active:A:again".
    EXPECT_EQ(effect.calls.back(), "active:A:new");
    EXPECT_EQ(effect.calls.front(), "destroyed:A");
}

TEST_F(UniqueEffects, ClockTowerRaisesCapOfItsLevel) {
    SO_BuildingUniqueFunctionData_ClockTower tower;
    // The index is the level: level 1 gives 10 hours, level 2 gives 14 and level 3 gives 20.
    tower._amountUpgradePerLevel = {0, 10, 14, 20};
    FakeBuilding building("Tower_1", 1);

    // Under construction at level 1 already raises the cap once the effect knows buildings.
    FakeBuilding other("Tower_2", 2);
    // This call creates the list. Without it the construction of Tower_1 would be ignored and the
    // 10 would never be handed on.
    tower.SetBuilding(other);
    tower.SetConstructionBuilding(building);
    // The second value is lower than the first: each tower hands on the amount of its own level,
    // and no maximum is taken between towers here.
    EXPECT_EQ(idleCaps, (std::vector<int>{14, 10}));

    building.level = 3;
    tower.SetBuilding(building);
    EXPECT_EQ(idleCaps.back(), 20);

    // Destroying it leaves the raised cap alone.
    tower.DestroyBuilding(building);
    // The three entries are 14, 10 and 20; a fourth would mean that destroying the tower handed on
    // another cap.
    EXPECT_EQ(idleCaps.size(), 3u);
}

TEST_F(UniqueEffects, ClockTowerLevelOutsideTableIsLoggedNotRead) {
    SO_BuildingUniqueFunctionData_ClockTower tower;
    tower._amountUpgradePerLevel = {0, 10};
    // Level 5 lies past the end of a table with two entries, so the lookup must stop before
    // reading and hand nothing on.
    FakeBuilding building("Tower_1", 5);
    LogCapture log;
    tower.SetBuilding(building);
    EXPECT_TRUE(idleCaps.empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "Error Missing Effect Amount Level: 5"), 1);
}

TEST_F(UniqueEffects, EffectsWithoutReceiversDoNothing) {
    // Takes out the hooks that SetUp installed. Level 1 is in both tables, so the absent receiver
    // is the only thing out of the ordinary, and the empty log shows that it does not count as an
    // error.
    BuildingUniqueFunctionEffectAction::Clear();
    SO_BuildingUniqueFunctionData_ClockTower tower;
    tower._amountUpgradePerLevel = {0, 10};
    SO_BuildingUniqueFunctionData_ResidentHouse house;
    house._amountUpgradePerLevel = {0, 2};
    FakeBuilding building("B", 1);
    LogCapture log;
    tower.SetBuilding(building);
    house.SetBuilding(building);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(UniqueEffects, ResidentHouseHousesAtItsCellAndDispossessesReplacedLevel) {
    SO_BuildingUniqueFunctionData_ResidentHouse house;
    house._amountUpgradePerLevel = {0, 2, 4, 7};
    FakeBuilding building("House_1", 2, {5, 6});

    house.SetBuilding(building);
    ASSERT_EQ(housed.size(), 1u);
    EXPECT_EQ(housed[0].position, Vec2(50.0f, 60.0f));
    EXPECT_EQ(housed[0].count, 4);

    // Upgrade confirmed: the level is already 3, the frogs of level 2 leave.
    building.level = 3;
    // The house is already known, so this counts as an upgrade. The amount is looked up at level 3
    // - 1 = 2, which gives 4; using the current level would send away 7 frogs that were never
    // housed.
    house.SetConstructionBuilding(building);
    EXPECT_EQ(dispossessed, std::vector<int>{4});

    // Level 3 finished: its frogs are housed.
    house.SetBuilding(building);
    ASSERT_EQ(housed.size(), 2u);
    EXPECT_EQ(housed[1].count, 7);

    // Here the current level counts, without the step back: level 3 gives 7, added after the 4
    // from the upgrade.
    house.DestroyBuilding(building);
    EXPECT_EQ(dispossessed, (std::vector<int>{4, 7}));
}

TEST_F(UniqueEffects, ResidentHouseLoadedUnderConstructionNeitherHousesNorDispossesses) {
    SO_BuildingUniqueFunctionData_ResidentHouse house;
    house._amountUpgradePerLevel = {0, 2, 4};
    FakeBuilding standing("House_1", 1), building("House_2", 1);
    house.SetBuilding(standing);
    // The standing house created the list and housed its own two frogs. They are cleared away so
    // that the checks below see only what House_2 causes.
    housed.clear();

    // House_2 was never active, so wasActive is false and there is no earlier level whose frogs
    // could leave.
    house.SetConstructionBuilding(building);
    EXPECT_TRUE(housed.empty());
    EXPECT_TRUE(dispossessed.empty());
}

TEST_F(UniqueEffects, ResidentHouseOffTheGroundIsSkipped) {
    SO_BuildingUniqueFunctionData_ResidentHouse house;
    house._amountUpgradePerLevel = {0, 2};
    FakeBuilding building("House_1", 1);
    // Level 1 is in the table, so only the absent position can stop the housing. The warning must
    // name the building.
    building.playable = false;
    LogCapture log;
    house.SetBuilding(building);
    EXPECT_TRUE(housed.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "House_1"));
}

TEST_F(UniqueEffects, ResidentHouseUpgradeFromLevelOneWithShortTableIsGuarded) {
    SO_BuildingUniqueFunctionData_ResidentHouse house;
    house._amountUpgradePerLevel = {0, 2};
    FakeBuilding building("House_1", 1);
    // Makes the house known first, otherwise the construction call would not try to dispossess
    // anyone.
    house.SetBuilding(building);
    building.level = 0;  // a corrupt record: no level below 1 to dispossess for
    LogCapture log;
    house.SetConstructionBuilding(building);
    EXPECT_TRUE(dispossessed.empty());
    // The level looked up is 0 - 1 = -1. It must be caught as a signed number before it is used as
    // an index, and the log shows the level looked up, not the building's.
    EXPECT_EQ(log.Count(LogLevel::Error, "Error Missing Effect Amount Level: -1"), 1);
}

// The info panel's lines: what the effect gives at the building's level and, while the table
// has a following entry, what the next level would give.
using Line = SO_BuildingUniqueFunctionData::InfoLine;
using Lines = std::vector<Line>;

TEST_F(UniqueEffects, PanelLinesTellTheLevelsAmountAndTheNextOnes) {
    SO_BuildingUniqueFunctionData_ResidentHouse house;
    house._amountUpgradePerLevel = {0, 2, 4, 6};
    SO_BuildingUniqueFunctionData_ClockTower tower;
    tower._amountUpgradePerLevel = {8, 10, 12, 16};

    // The second line shows the full amount of the next level, 4, and not the gain of 2.
    EXPECT_EQ(house.InfoLines(1), (Lines{{"Frogs living here", "2"}, {"After an upgrade", "4"}}));
    EXPECT_EQ(house.InfoLines(3), (Lines{{"Frogs living here", "6"}})) << "the last level has no next";
    EXPECT_EQ(tower.InfoLines(2),
              (Lines{{"Income while away, up to", "12 h"}, {"After an upgrade", "16 h"}}));
    // Level 3 is the last index of four entries, so there is no next level and a single line is
    // left.
    EXPECT_EQ(tower.InfoLines(3), (Lines{{"Income while away, up to", "16 h"}}));
    // Effects without a per-level amount tell nothing.
    SO_BuildingUniqueFunctionData_BankDeposit bank;
    EXPECT_TRUE(bank.InfoLines(1).empty());
    EXPECT_TRUE(idleCaps.empty() && housed.empty() && dispossessed.empty()) << "telling changes nothing";
}

TEST_F(UniqueEffects, PanelLinesOfALevelOutsideTheTableAreNoneAndLogged) {
    SO_BuildingUniqueFunctionData_ResidentHouse house;
    house._amountUpgradePerLevel = {0, 2};
    LogCapture log;
    EXPECT_TRUE(house.InfoLines(5).empty());
    // The level after -1 would be 0, which is in the table, yet no line may be made from it while
    // the asked level itself is invalid.
    EXPECT_TRUE(house.InfoLines(-1).empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "Error Missing Effect Amount Level: 5"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Error Missing Effect Amount Level: -1"), 1);
}

TEST_F(UniqueEffects, BankHandsItsLevelTermsAndIndicator) {
    SO_BuildingUniqueFunctionData_BankDeposit bank;
    // The last number of each entry is MaxDepositPebbles, which tells the tests which terms were
    // picked: 1000 or 5000.
    bank._depositData = {{1, 1, 0.05f, 1000}, {2, 2, 0.08f, 5000}};
    bank.IncomeIndicator = "BankClaimIndicator";
    std::vector<std::pair<int, std::string>> handed;
    // The callback refers to the local vector, which ends with the test body; TearDown then
    // removes the hook.
    BuildingUniqueFunctionEffectAction::SetDepositController =
        [&](IUniqueFunctionBuilding&, const BankDepositData& data, const std::string& indicator) {
            handed.push_back({data.MaxDepositPebbles, indicator});
        };
    FakeBuilding building("Bank_1", 2);
    bank.SetBuilding(building);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].first, 5000);
    EXPECT_EQ(handed[0].second, "BankClaimIndicator");

    // A level without terms is logged and gets nothing.
    building.level = 3;
    LogCapture log;
    bank.SetBuilding(building);
    // The count is still 1, so the terms of level 2 are not handed out again in place of the
    // absent ones.
    EXPECT_EQ(handed.size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error, "Error Missing Deposit Data Level: 3"), 1);

    bank.SetConstructionBuilding(building);
    bank.DestroyBuilding(building);
    EXPECT_EQ(handed.size(), 1u);
}

namespace {

/// A food cart with offers a, b (level 1) and c (level 2), and a save query answered from a map.
class FoodcartEffect : public UniqueEffects {
protected:
    void SetUp() override {
        // Must run first, because it clears all hooks; the two set below would be lost if it came
        // after them.
        UniqueEffects::SetUp();
        FoodcartData level1{1, 4, {}};
        // The item pointers may be null because the tests tell offers apart by their address in
        // ItemData, not by their content.
        level1.ItemData = {TradeItemData{{nullptr, 1}, {PaymentCurrency::Currency_ID::Pebbles, 10}},
                           TradeItemData{{nullptr, 2}, {PaymentCurrency::Currency_ID::Pebbles, 20}}};
        FoodcartData level2{2, 3, {}};
        level2.ItemData = {TradeItemData{{nullptr, 3}, {PaymentCurrency::Currency_ID::Pebbles, 30}}};
        cart._foodcartDatas = {level1, level2};
        BuildingUniqueFunctionEffectAction::GetFoodcartSaveData = [this](const std::string& id) {
            auto it = saves.find(id);
            // An unknown ID gets a default FoodcartSavedTrade, which the effect has to treat as a
            // cart without an offer.
            return it == saves.end() ? FoodcartSavedTrade{} : it->second;
        };
        BuildingUniqueFunctionEffectAction::SetFoodcartController =
            [this](IUniqueFunctionBuilding&, const FoodcartData& data, const TradeItemData* offer, bool sold,
                   std::int64_t refresh) {
                // Keeps the addresses rather than copies, so that a test can prove which entry of
                // the cart's own tables was handed on. They hold as long as _foodcartDatas is not
                // changed.
                handed.push_back({&data, offer, sold, refresh});
            };
    }

    struct Handed {
        const FoodcartData* data;
        const TradeItemData* offer;
        bool sold;
        std::int64_t refresh;
    };
    SO_BuildingUniqueFunctionData_FoodcartTrade cart;
    std::map<std::string, FoodcartSavedTrade> saves;
    std::vector<Handed> handed;
};

}  // namespace

TEST_F(FoodcartEffect, NewCartStartsWithoutOffer) {
    FakeBuilding building("Cart_1", 1);
    cart.SetBuilding(building);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].data, &cart._foodcartDatas[0]);
    EXPECT_EQ(handed[0].offer, nullptr);
    EXPECT_FALSE(handed[0].sold);
    EXPECT_EQ(handed[0].refresh, 0);
}

TEST_F(FoodcartEffect, SavedOfferIsResumedFromItsOwnLevel) {
    // Saved at level 1, offer b, sold; the cart now stands at level 2 after an upgrade.
    saves["Cart_1"] = {1, 1, 123456789, true};
    FakeBuilding building("Cart_1", 2);
    cart.SetBuilding(building);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].data, &cart._foodcartDatas[1]);
    // The terms follow the cart's present level 2, but the offer is looked up with the saved level
    // 1 and index 1, which is offer b. Looking it up at level 2 would fail, as that level has just
    // one offer.
    EXPECT_EQ(handed[0].offer, &cart._foodcartDatas[0].ItemData[1]);
    EXPECT_TRUE(handed[0].sold);
    EXPECT_EQ(handed[0].refresh, 123456789);
}

TEST_F(FoodcartEffect, SavedStateThatNoLongerMatchesContentStartsFresh) {
    struct Case {
        const char* name;
        FoodcartSavedTrade saved;
    };
    // The saved values are level, offer index, refresh time and sold, in this order. Each case
    // carries 99 and true, so the checks below notice if the refresh time or the sold flag gets
    // through after the offer was rejected.
    const Case cases[] = {
        {"no offer", {1, -1, 99, true}},
        {"index past the offers", {2, 5, 99, true}},
        {"level gone from content", {7, 0, 99, true}},
    };
    for (const Case& c : cases) {
        // The fixture lives through all cases, so the previous hand-over has to go before the size
        // is compared with 1.
        handed.clear();
        saves["Cart_1"] = c.saved;
        FakeBuilding building("Cart_1", 1);
        cart.SetBuilding(building);
        ASSERT_EQ(handed.size(), 1u) << c.name;
        EXPECT_EQ(handed[0].offer, nullptr) << c.name;
        EXPECT_FALSE(handed[0].sold) << c.name;
        EXPECT_EQ(handed[0].refresh, 0) << c.name;
    }
}

TEST_F(FoodcartEffect, CartWithoutLevelDoesNothingAndMissingLevelIsLogged) {
    FakeBuilding unbuilt("Cart_1", 0);
    cart.SetBuilding(unbuilt);
    EXPECT_TRUE(handed.empty());

    // There are terms for levels 1 and 2 only. Unlike level 0, a level above them must leave an
    // error, worded like the bank's.
    FakeBuilding tooHigh("Cart_2", 4);
    LogCapture log;
    cart.SetBuilding(tooHigh);
    EXPECT_TRUE(handed.empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "Error Missing Deposit Data Level: 4"), 1);
}

TEST_F(FoodcartEffect, WithoutSaveQueryTheCartStartsFresh) {
    // Removes only the query. The controller hook stays, so the cart must still be handed on, just
    // without an offer.
    BuildingUniqueFunctionEffectAction::GetFoodcartSaveData = nullptr;
    FakeBuilding building("Cart_1", 1);
    cart.SetBuilding(building);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].offer, nullptr);
}
