/*
 * Checks how a town's regions, buildings, decorations and ponds are changed, stored and loaded
 * again, including with missing or damaged values. Many tests build a town from three fixed
 * regions, add records and save them to the key-value store, then either compare the keys or load
 * a second town and compare it with the first. Others write keys by hand and look at what the load
 * makes of them. A fixed clock makes generated IDs and default dates predictable. The count tests
 * begin with a saved town and damage one or two stored numbers before loading.
 */
#include "persistence/PlayerWorldData.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <map>
#include <variant>

#include "core/StaticIDMaker.h"
#include "engine/Log.h"
#include "persistence/SaveTestSupport.h"

namespace Mirewick {
namespace {

using namespace SaveTestSupport;
using World::ExpandMapData;
using World::PlayerBuildingData;
using World::PlayerDecorationData;
using World::PlayerPondData;
using Prefs = StaticJsonPrefs;

// 2024-05-01 12:00:00.
constexpr std::int64_t NOW = 638501616000000000;
// Dates in the records are tick counts, so an hour has to be turned into ticks before it is added
// to one.
constexpr std::int64_t HOUR = 3600 * Engine::DateTime::TICKS_PER_SECOND;

ExpandMapData Region(bool isDefault, bool unlocked, Engine::Vec2Int start, Engine::Vec2Int end) {
    ExpandMapData region;
    region.IsDefaultExpand = isDefault;
    region.IsUnlocked = unlocked;
    region.StartMatrixIndex = start;
    region.EndMatrixIndex = end;
    return region;
}

// A level 1 building under construction for one hour from NOW, with no income and no crafting. Its
// ID is assigned when a town takes it in.
std::shared_ptr<PlayerBuildingData> Building(const std::string& variant, Engine::Vec2Int cell) {
    return std::make_shared<PlayerBuildingData>(variant, 1, cell, NOW, NOW + HOUR, 0.0f, "", 0, 0, false);
}

// The record takes its coordinates as two parallel lists. Filling both in one loop keeps them
// equally long, with the same index meaning the same tile.
std::shared_ptr<PlayerPondData> Pond(const std::string& variant, std::vector<Engine::Vec2Int> tiles,
                                     std::int64_t modified = NOW) {
    std::vector<std::int32_t> xs;
    std::vector<std::int32_t> ys;
    for (auto t : tiles) {
        xs.push_back(t.x);
        ys.push_back(t.y);
    }
    return std::make_shared<PlayerPondData>(variant, xs, ys, 0, modified);
}

class PlayerWorldDataTest : public StoreFixture {
protected:
    // New IDs contain the current time, and missing build and pond dates fall back to it, so
    // holding the clock at NOW lets tests state these values exactly.
    FixedClock clock{Engine::DateTime(NOW)};
    // The sizes are 10 by 10, 10 by 10 and 10 by 5, which makes 250 cells, locked regions
    // included. The damaged counts and sizes further down are chosen around that total, so
    // changing a corner here changes what they test.
    const std::vector<ExpandMapData> regions = {Region(true, true, {0, 0}, {10, 10}),
                                                Region(false, false, {-10, 0}, {0, 10}),
                                                Region(false, false, {10, -5}, {20, 0})};

    /// The town as the next start sees it: the store reloaded from the files, the record read.
    PlayerWorldData Reloaded() {
        // The flush has to come first, since the restart reads the store back from the files. This
        // is an EXPECT because GoogleTest's ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(Prefs::FlushCachedData());
        Restart();
        PlayerWorldData town(regions);
        town.LoadData();
        return town;
    }
};

using Value = std::variant<std::string, std::int32_t, float>;

/// Every key the store holds, with its value and (through the variant) its map.
std::map<std::string, Value> StoreContents() {
    // The prefix tells the three maps apart, so a key stored in two of them shows up as two
    // entries instead of one hiding the other.
    std::map<std::string, Value> all;
    for (const auto& [k, v] : Prefs::Strings()) {
        all["S " + k] = v;
    }
    for (const auto& [k, v] : Prefs::Ints()) {
        all["I " + k] = v;
    }
    for (const auto& [k, v] : Prefs::Floats()) {
        all["F " + k] = v;
    }
    return all;
}

// The whole store is compared, so an extra key fails the test just as a missing or renamed one
// does, and so does a value of the wrong type.
TEST_F(PlayerWorldDataTest, OneOfEachRecordWritesExactlyTheseKeys) {
    PlayerWorldData town(regions);
    town.SaveTownName("Reedby");
    town.MapDatas[1]->IsUnlocked = true;
    town.SaveExpandData();

    auto building =
        std::make_shared<PlayerBuildingData>("Building_Bakery", 2, Engine::Vec2Int{-3, 14}, NOW, NOW + HOUR,
                                             12.5f, "Item_Bread", 4, NOW + 2 * HOUR, false);
    town.AddingBuilding(building);
    // Adding the building gives it a generated ID, so the fixed one can only be set afterwards,
    // and before the save that writes it.
    building->BuildingUniqueID = "B-1";  // a fixed ID keeps the table readable
    town.SaveBuildingData(*building);

    auto decoration = std::make_shared<PlayerDecorationData>("Deco_Lamp", Engine::Vec2Int{5, -6}, false);
    town.AddingDecoration(decoration);
    decoration->DecorationUniqueID = "D-1";
    town.SaveDecorationData(*decoration);

    auto pond = Pond("Pond_Lily", {{1, 2}, {1, 3}});
    pond->FrogSpawnedCount = 1;
    town.AddingPond(pond);
    town.SavePondData();

    // Dates are stored as decimal text, since a 64-bit tick count does not fit the store's 32-bit
    // integers.
    const std::string ticks = std::to_string(NOW);
    // Regions are keyed by their corners, so their order does not matter to a save, and a locked
    // one is written as 0. Buildings, decorations and ponds are keyed by list index, and a pond
    // tile by the pond's index plus its own.
    const std::map<std::string, Value> expected = {
        {"S Player_Town_Name", std::string("Reedby")},
        {"I Player_Expand_Map_Data_Key_IDX:(StartPos=0,0),(EndPos=10,10)", 1},
        {"I Player_Expand_Map_Data_Key_IDX:(StartPos=-10,0),(EndPos=0,10)", 1},
        {"I Player_Expand_Map_Data_Key_IDX:(StartPos=10,-5),(EndPos=20,0)", 0},
        {"I Player_Building_Count_Data_Key", 1},
        {"S Player_Building_Unique_ID_Data_Key_IDX:0", std::string("B-1")},
        {"S Player_Building_Variant_ID_Data_Key_IDX:0", std::string("Building_Bakery")},
        {"I Player_Building_Upgrade_Level_Data_Key_IDX:0", 2},
        {"I Player_Building_Matrix_Position_X_Data_Key_IDX:0", -3},
        {"I Player_Building_Matrix_Position_Y_Data_Key_IDX:0", 14},
        {"S Player_Building_Build_Date_Data_Key_IDX:0", ticks},
        {"S Player_Building_Finish_Construction_Date_Data_Key_IDX:0", std::to_string(NOW + HOUR)},
        {"F Player_Building_Income_Not_Claimed_Data_Key_IDX:0", 12.5f},
        {"S Player_Building_Crafting_Last_Process_Item_Data_Key_IDX:0", std::string("Item_Bread")},
        {"I Player_Building_Crafting_Last_Process_Item_Amount_Data_Key_IDX:0", 4},
        {"S Player_Building_Crafting_Last_Process_Finish_Time_Left_Data_Key_IDX:0",
         std::to_string(NOW + 2 * HOUR)},
        {"I Player_Building_Deleted_State_Data_Key_IDX:0", 0},
        {"I Player_Decoration_Count_Data_Key", 1},
        {"S Player_Decoration_Unique_ID_Data_Key_IDX:0", std::string("D-1")},
        {"S Player_Decoration_Variant_ID_Data_Key_IDX:0", std::string("Deco_Lamp")},
        {"I Player_Decoration_Matrix_Position_X_Data_Key_IDX:0", 5},
        {"I Player_Decoration_Matrix_Position_Y_Data_Key_IDX:0", -6},
        {"I Player_Decoration_Deleted_State_Data_Key_IDX:0", 0},
        {"I Player_Pond_Count_Data_Key", 1},
        {"S Player_Pond_Tile_Variant_ID_Data_Key_IDX:0", std::string("Pond_Lily")},
        {"I Player_Pond_Size_Data_Key_IDX:0", 2},
        {"I Player_Pond_Tile_Position_X_Data_Key_IDX:0_Count:0", 1},
        {"I Player_Pond_Tile_Position_Y_Data_Key_IDX:0_Count:0", 2},
        {"I Player_Pond_Tile_Position_X_Data_Key_IDX:0_Count:1", 1},
        {"I Player_Pond_Tile_Position_Y_Data_Key_IDX:0_Count:1", 3},
        {"S Player_Pond_Last_Modify_Date_Data_Key_IDX:0", ticks},
        {"I Player_Pond_Frog_Spawned_Count_Data_Key_IDX:0", 1},
    };
    EXPECT_EQ(StoreContents(), expected);
}

TEST_F(PlayerWorldDataTest, AddedRecordsGetIDsFromVariantTimeAndCounter) {
    PlayerWorldData town(regions);
    auto first = Building("Building_Well", {0, 0});
    auto second = Building("Building_Well", {2, 0});
    auto decoration = std::make_shared<PlayerDecorationData>("Deco_Bench", Engine::Vec2Int{1, 1}, false);
    // The counter is shared by the whole process and other tests advance it, so the expected
    // numbers are taken relative to its value before the first add. Buildings and decorations draw
    // from the same counter, which is why the bench gets the third number.
    const std::int32_t before = StaticIDMaker::count;
    town.AddingBuilding(first);
    town.AddingBuilding(second);
    town.AddingDecoration(decoration);

    const std::string prefix = "Building_Well" + std::to_string(NOW);
    EXPECT_EQ(first->BuildingUniqueID, prefix + std::to_string(before + 1));
    EXPECT_EQ(second->BuildingUniqueID, prefix + std::to_string(before + 2));
    EXPECT_EQ(decoration->DecorationUniqueID,
              "Deco_Bench" + std::to_string(NOW) + std::to_string(before + 3));
    ASSERT_EQ(town.AllBuildings.size(), 2u);
    EXPECT_EQ(town.AllBuildings[0], first) << "the list holds the very record that was added";
}

// The first save stores the well at (4,4). It is then marked deleted and moved to (6,6), yet the
// second save leaves the stored X at 4. The mill on the same cell gets index 1 and the count
// becomes 2, because the removed well still occupies index 0.
TEST_F(PlayerWorldDataTest, RemovedBuildingKeepsItsIndexAndOnlyTheLiveOneIsRebuilt) {
    PlayerWorldData town(regions);
    auto removed = Building("Building_Well", {4, 4});
    town.AddingBuilding(removed);
    town.SaveBuildingData(*removed);
    removed->IsDeleted = true;
    removed->SetMatrixPosition({6, 6});  // as the edit handler moves and removes in one go
    town.SaveBuildingData(*removed);
    auto placed = Building("Building_Mill", {4, 4});
    town.AddingBuilding(placed);
    town.SaveBuildingData(*placed);

    EXPECT_EQ(Prefs::GetInt(PlayerWorldData::INT_BUILDING_COUNT_DATA_KEY), 2);
    EXPECT_EQ(Prefs::GetInt("Player_Building_Deleted_State_Data_Key_IDX:0"), 1);
    EXPECT_EQ(Prefs::GetInt("Player_Building_Matrix_Position_X_Data_Key_IDX:0"), 4)
        << "a removed building only gets its deleted flag written";

    const PlayerWorldData back = Reloaded();
    ASSERT_EQ(back.AllBuildings.size(), 2u);
    EXPECT_TRUE(back.AllBuildings[0]->IsDeleted);
    EXPECT_FALSE(back.AllBuildings[1]->IsDeleted);
    EXPECT_EQ(back.AllBuildings[1]->BuildingUniqueID, placed->BuildingUniqueID);
}

TEST_F(PlayerWorldDataTest, SavingARecordTheTownDoesNotHoldWritesNothing) {
    PlayerWorldData town(regions);
    town.AddingBuilding(Building("Building_Well", {0, 0}));
    // A copy with the same variant and cell as the building in the town, so those two alone must
    // not be enough to pass for it. The town's own building was never saved, so the store has to
    // stay empty, count included.
    PlayerBuildingData stranger = *Building("Building_Well", {0, 0});
    stranger.BuildingUniqueID = "not-in-town";
    town.SaveBuildingData(stranger);
    PlayerDecorationData decoration("Deco_Lamp", {0, 0}, false);
    town.SaveDecorationData(decoration);
    EXPECT_TRUE(StoreContents().empty());
}

// Ponds are merged by variant: 4 tiles and then 3 more of Pond_Clear give one pond of 7, in the
// order bought, with the later date and the 2 frogs it already had. A caller has to go on with the
// returned record, since the one it passed in may not be the one the town holds.
TEST_F(PlayerWorldDataTest, BuyingMoreTilesOfAVariantGrowsItsPond) {
    PlayerWorldData town(regions);
    auto first = Pond("Pond_Clear", {{0, 0}, {0, 1}, {0, 2}, {0, 3}}, NOW);
    first->FrogSpawnedCount = 2;
    auto stored = town.AddingPond(first);
    auto more = town.AddingPond(Pond("Pond_Clear", {{1, 0}, {1, 1}, {1, 2}}, NOW + HOUR));
    auto other = town.AddingPond(Pond("Pond_Lily", {{5, 5}}));

    ASSERT_EQ(town.AllPlayerPonds.size(), 2u);
    EXPECT_EQ(stored, first);
    EXPECT_EQ(more, first) << "the merged record is the one returned";
    EXPECT_EQ(other, town.AllPlayerPonds[1]);
    EXPECT_EQ(first->PondSize, 7);
    EXPECT_EQ(first->Tiles(),
              (std::vector<Engine::Vec2Int>{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}}));
    EXPECT_EQ(first->LastModifyDate, NOW + HOUR);
    EXPECT_EQ(first->FrogSpawnedCount, 2);
}

// Lists the tiles before, the cells asked to be removed and the tiles expected afterwards, whose
// order matters.
struct TileRemoval {
    const char* name;
    std::vector<Engine::Vec2Int> tiles;
    std::int32_t frogs;
    std::vector<Engine::Vec2Int> removed;
    std::vector<Engine::Vec2Int> left;
    std::int32_t frogsLeft;
};

[[maybe_unused]] void PrintTo(const TileRemoval& c, std::ostream* os) {
    *os << c.name;
}

class PondTileRemoval : public ::testing::TestWithParam<TileRemoval> {};

TEST_P(PondTileRemoval, KeepsTheOtherTilesInOrder) {
    const TileRemoval& c = GetParam();
    auto pond = Pond("Pond_Clear", c.tiles);
    pond->FrogSpawnedCount = c.frogs;
    pond->RemoveTiles(c.removed);
    EXPECT_EQ(pond->Tiles(), c.left);
    EXPECT_EQ(pond->PondSize, static_cast<std::int32_t>(c.left.size()));
    EXPECT_EQ(pond->FrogSpawnedCount, c.frogsLeft);
}

// The frog count falls only when fewer tiles than frogs remain: 3 frogs on 3 tiles become 1 when
// two tiles go, while 1 frog on 2 remaining tiles stays. One requested cell removes one matching
// tile, so with (3,3) held twice the first goes and the second stays.
INSTANTIATE_TEST_SUITE_P(
    PlayerWorldData, PondTileRemoval,
    ::testing::Values(
        TileRemoval{"Middle", {{0, 0}, {1, 0}, {2, 0}}, 1, {{1, 0}}, {{0, 0}, {2, 0}}, 1},
        TileRemoval{"FrogsCapped", {{0, 0}, {1, 0}, {2, 0}}, 3, {{0, 0}, {2, 0}}, {{1, 0}}, 1},
        TileRemoval{"All", {{0, 0}, {1, 0}}, 2, {{1, 0}, {0, 0}}, {}, 0},
        TileRemoval{"NotInPond", {{0, 0}, {1, 0}}, 2, {{7, 7}}, {{0, 0}, {1, 0}}, 2},
        TileRemoval{"FirstOfTwinTilesOnly", {{3, 3}, {4, 4}, {3, 3}}, 0, {{3, 3}}, {{4, 4}, {3, 3}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerWorldDataTest, TileRemovalTouchesOnlyPondsThatHadTheCells) {
    PlayerWorldData town(regions);
    town.AddingPond(Pond("Pond_Clear", {{0, 0}, {0, 1}}));
    town.AddingPond(Pond("Pond_Lily", {{5, 5}}));
    // The cell (5,5) is the whole of the second pond and (9,9) lies in neither. The result names
    // the ponds that changed, so the untouched first pond must not be in it.
    const auto changed = town.RemovingPondTiles({{5, 5}, {9, 9}});
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0]->VariantsID, "Pond_Lily");
    EXPECT_EQ(town.AllPlayerPonds.size(), 2u) << "an emptied pond stays in the town";
    EXPECT_EQ(town.AllPlayerPonds[1]->PondSize, 0);
}

// The second save moves the two remaining tiles into slots 0 and 1 and leaves slot 2 behind.
// Loading gives the right tiles because the stored size, now 2, decides how many slots are read,
// not which keys exist.
TEST_F(PlayerWorldDataTest, AShrunkPondLoadsWithoutItsOldTiles) {
    PlayerWorldData town(regions);
    town.AddingPond(Pond("Pond_Clear", {{0, 0}, {0, 1}, {0, 2}}));
    town.SavePondData();
    town.RemovingPondTiles({{0, 0}});
    town.SavePondData();
    EXPECT_TRUE(Prefs::HasKey("Player_Pond_Tile_Position_X_Data_Key_IDX:0_Count:2"))
        << "stale tile keys stay";

    const PlayerWorldData back = Reloaded();
    ASSERT_EQ(back.AllPlayerPonds.size(), 1u);
    EXPECT_EQ(back.AllPlayerPonds[0]->Tiles(), (std::vector<Engine::Vec2Int>{{0, 1}, {0, 2}}));
}

// A region is open after loading if either the authored data or the store says so. A stored 0
// therefore cannot close the first region, and a stored 1 opens the second.
TEST_F(PlayerWorldDataTest, RegionsOnlyEverOpenOnLoad) {
    Prefs::SetInt("Player_Expand_Map_Data_Key_IDX:(StartPos=0,0),(EndPos=10,10)", 0);
    Prefs::SetInt("Player_Expand_Map_Data_Key_IDX:(StartPos=-10,0),(EndPos=0,10)", 1);
    PlayerWorldData town(regions);
    town.LoadData();
    EXPECT_TRUE(town.MapDatas[0]->IsUnlocked) << "open in the data, stored 0: stays open";
    EXPECT_TRUE(town.MapDatas[1]->IsUnlocked);
    EXPECT_FALSE(town.MapDatas[2]->IsUnlocked) << "no key: as authored";
    EXPECT_TRUE(town.MapDatas[0]->IsDefaultExpand);
    EXPECT_EQ(town.MapDatas[2]->StartMatrixIndex, (Engine::Vec2Int{10, -5}));
}

// The store holds little more than the three counts, so nearly every field has to come from a
// default. The finish date falls back to the build date, which itself fell back to the clock, so
// both end up as NOW.
TEST_F(PlayerWorldDataTest, MissingKeysTakeTheirDefaults) {
    Prefs::SetInt(PlayerWorldData::INT_BUILDING_COUNT_DATA_KEY, 1);
    Prefs::SetString("Player_Building_Variant_ID_Data_Key_IDX:0", "Building_Well");
    Prefs::SetInt(PlayerWorldData::INT_POND_COUNT_DATA_KEY, 1);
    Prefs::SetInt(PlayerWorldData::INT_DECORATION_COUNT_DATA_KEY, 1);
    PlayerWorldData town(regions);
    town.LoadData();

    ASSERT_EQ(town.AllBuildings.size(), 1u);
    const PlayerBuildingData& b = *town.AllBuildings[0];
    EXPECT_EQ(b.BuildingVariantID, "Building_Well");
    EXPECT_EQ(b.LevelBuilding, 1);
    EXPECT_EQ(b.BuildDate, NOW) << "no build date: built now";
    EXPECT_EQ(b.FinishConstructionDate, NOW) << "so its construction counts as finished";
    EXPECT_EQ(b.LastCraftingFinishTimeLeft, 0);
    EXPECT_FALSE(b.IsDeleted);
    ASSERT_EQ(town.AllPlayerPonds.size(), 1u);
    EXPECT_EQ(town.AllPlayerPonds[0]->PondSize, 0);
    EXPECT_EQ(town.AllPlayerPonds[0]->LastModifyDate, NOW);
    ASSERT_EQ(town.AllDecorations.size(), 1u);
    // With just a count in the store, the loaded decoration has to equal a default-constructed
    // one.
    EXPECT_EQ(*town.AllDecorations[0], PlayerDecorationData());
}

struct BadDate {
    const char* name;
    const char* key;
    const char* text;
};

[[maybe_unused]] void PrintTo(const BadDate& c, std::ostream* os) {
    *os << c.name;
}

class PlayerWorldDataBadDate : public PlayerWorldDataTest, public ::testing::WithParamInterface<BadDate> {};

TEST_P(PlayerWorldDataBadDate, CountsAsMissingAndIsLogged) {
    // The four good dates differ from one another and from NOW, so a fallback cannot be mistaken
    // for a stored value.
    Prefs::SetInt(PlayerWorldData::INT_BUILDING_COUNT_DATA_KEY, 1);
    Prefs::SetString("Player_Building_Build_Date_Data_Key_IDX:0", std::to_string(NOW - HOUR));
    Prefs::SetString("Player_Building_Finish_Construction_Date_Data_Key_IDX:0", std::to_string(NOW + HOUR));
    Prefs::SetString("Player_Building_Crafting_Last_Process_Finish_Time_Left_Data_Key_IDX:0",
                     std::to_string(NOW + 2 * HOUR));
    Prefs::SetInt(PlayerWorldData::INT_POND_COUNT_DATA_KEY, 1);
    Prefs::SetString("Player_Pond_Last_Modify_Date_Data_Key_IDX:0", std::to_string(NOW - 2 * HOUR));
    // Replaces one of the dates written above, so it has to come after them. The other three stay
    // good and must load unchanged.
    Prefs::SetString(GetParam().key, GetParam().text);

    Engine::LogCapture log;
    PlayerWorldData town(regions);
    town.LoadData();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, GetParam().key));

    const PlayerBuildingData& b = *town.AllBuildings[0];
    const std::string key = GetParam().key;
    // The damaged key decides which field is expected to fall back. A bad build date becomes NOW,
    // while a bad finish date becomes the build date, here the stored NOW - HOUR and not the
    // clock. A bad crafting time becomes 0 and a bad pond date NOW.
    EXPECT_EQ(b.BuildDate, key.find("Build_Date") != std::string::npos ? NOW : NOW - HOUR);
    EXPECT_EQ(b.FinishConstructionDate,
              key.find("Finish_Construction") != std::string::npos ? b.BuildDate : NOW + HOUR);
    EXPECT_EQ(b.LastCraftingFinishTimeLeft,
              key.find("Finish_Time_Left") != std::string::npos ? 0 : NOW + 2 * HOUR);
    EXPECT_EQ(town.AllPlayerPonds[0]->LastModifyDate,
              key.find("Pond") != std::string::npos ? NOW : NOW - 2 * HOUR);
}

// Each text is one that a loose number parser might partly accept: "12 34" begins with a number,
// the twenty nines exceed 64 bits, and the last is a good date apart from its plus sign.
INSTANTIATE_TEST_SUITE_P(
    PlayerWorldData, PlayerWorldDataBadDate,
    ::testing::Values(
        BadDate{"BuildDateText", "Player_Building_Build_Date_Data_Key_IDX:0", "05/01/2024 12:00:00"},
        BadDate{"FinishWithSpace", "Player_Building_Finish_Construction_Date_Data_Key_IDX:0", "12 34"},
        BadDate{"CraftingOverflow", "Player_Building_Crafting_Last_Process_Finish_Time_Left_Data_Key_IDX:0",
                "99999999999999999999"},
        BadDate{"PondPlusSign", "Player_Pond_Last_Modify_Date_Data_Key_IDX:0", "+638501616000000000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerWorldDataTest, ATownSurvivesARoundTripThroughTheFiles) {
    PlayerWorldData town(regions);
    // The quotes in the name check that text is escaped when written to the file and restored when
    // read.
    town.SaveTownName("Lily \"Pad\" Hollow");
    town.MapDatas[2]->IsUnlocked = true;
    town.SaveExpandData();
    // Fields vary with i so that values swapped between fields or records show up. Building 3, for
    // example, is level 4 at (9,-3), holds "Item_Tea" with amount 3 and a crafting time of -3, and
    // is already deleted at its first save, yet it must still come back equal.
    for (int i = 0; i < 5; ++i) {
        auto b = std::make_shared<PlayerBuildingData>(
            "Building_" + std::to_string(i), i + 1, Engine::Vec2Int{i * 3, -i}, NOW - i * HOUR,
            NOW + i * HOUR, 0.1f * static_cast<float>(i), i % 2 ? "Item_Tea" : "", i, -i, i == 3);
        town.AddingBuilding(b);
    }
    town.AddingDecoration(std::make_shared<PlayerDecorationData>("Deco_Lamp", Engine::Vec2Int{1, 1}, true));
    town.AddingDecoration(std::make_shared<PlayerDecorationData>("Deco_Flag", Engine::Vec2Int{-1, 2}, false));
    town.AddingPond(Pond("Pond_Clear", {{0, 0}, {-1, 0}}, NOW - 5));
    town.AddingPond(Pond("Pond_Lily", {{7, 8}}, NOW));
    town.AllPlayerPonds[1]->FrogSpawnedCount = 1;
    town.SaveBuildingData();
    town.SaveDecorationData();
    town.SavePondData();

    const PlayerWorldData back = Reloaded();
    EXPECT_EQ(back.PlayerTownName, town.PlayerTownName);
    for (std::size_t i = 0; i < regions.size(); ++i) {
        EXPECT_EQ(back.MapDatas[i]->IsUnlocked, town.MapDatas[i]->IsUnlocked) << i;
    }
    ASSERT_EQ(back.AllBuildings.size(), town.AllBuildings.size());
    for (std::size_t i = 0; i < town.AllBuildings.size(); ++i) {
        EXPECT_EQ(*back.AllBuildings[i], *town.AllBuildings[i]) << i;
    }
    ASSERT_EQ(back.AllDecorations.size(), 2u);
    EXPECT_EQ(*back.AllDecorations[0], *town.AllDecorations[0]);
    EXPECT_EQ(*back.AllDecorations[1], *town.AllDecorations[1]);
    ASSERT_EQ(back.AllPlayerPonds.size(), 2u);
    EXPECT_EQ(*back.AllPlayerPonds[0], *town.AllPlayerPonds[0]);
    EXPECT_EQ(*back.AllPlayerPonds[1], *town.AllPlayerPonds[1]);
    // The idle limit is not among the saved keys, so a loaded town is expected to have the
    // default.
    EXPECT_EQ(back.MaxIdleTimeInHours, PlayerWorldData::MAX_IDLE_DEFAULT_TIME);
}

/// A saved town of three buildings, two decorations and two ponds (3 and 1 tiles) in the store,
/// whose counts the cases below then damage one at a time.
class PlayerWorldDataCounts : public PlayerWorldDataTest {
protected:
    void SetUp() override {
        // Overriding SetUp replaces the inherited one, so it has to be called explicitly, before
        // the store is used.
        PlayerWorldDataTest::SetUp();
        PlayerWorldData town(regions);
        for (int i = 0; i < 3; ++i) {
            town.AddingBuilding(Building("Building_Well", {i * 2, 0}));
        }
        town.AddingDecoration(
            std::make_shared<PlayerDecorationData>("Deco_Lamp", Engine::Vec2Int{1, 5}, false));
        town.AddingDecoration(
            std::make_shared<PlayerDecorationData>("Deco_Flag", Engine::Vec2Int{2, 5}, false));
        town.AddingPond(Pond("Pond_Clear", {{0, 8}, {1, 8}, {2, 8}}));
        town.AddingPond(Pond("Pond_Lily", {{5, 8}}));
        town.AllPlayerPonds[0]->FrogSpawnedCount = 2;
        // The records go into the store but are not flushed. The tests overwrite keys in place and
        // load from the same store, without a restart.
        town.SaveBuildingData();
        town.SaveDecorationData();
        town.SavePondData();
    }

    /// Loads the town and fails the test if that takes long: a count must never drive the load.
    PlayerWorldData LoadBounded() {
        // A load that stepped through a count of over two billion would be expected to miss this
        // limit, while reading the few records stored here takes a tiny part of it.
        const auto start = std::chrono::steady_clock::now();
        PlayerWorldData town(regions);
        town.LoadData();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        return town;
    }
};

// The end corner is exclusive: the fixture's regions give 100 + 100 + 50 cells. The region from
// (5,5) to (5,9) has no width, so it adds 0 x 4 = 0.
TEST_F(PlayerWorldDataCounts, TheTownHoldsOneRecordPerCell) {
    EXPECT_EQ(PlayerWorldData(regions).CellCount(), 250u);
    EXPECT_EQ(PlayerWorldData({}).CellCount(), 0u);
    EXPECT_EQ(PlayerWorldData({Region(true, true, {5, 5}, {5, 9})}).CellCount(), 0u) << "an empty region";
}

// The count is written under the key, and the three sizes are what the lists should hold after
// loading.
struct DamagedCount {
    const char* name;
    const char* key;
    std::int32_t count;
    std::size_t buildings, decorations, ponds;
};

[[maybe_unused]] void PrintTo(const DamagedCount& c, std::ostream* os) {
    *os << c.name;
}

class PlayerWorldDataDamagedCount : public PlayerWorldDataCounts,
                                    public ::testing::WithParamInterface<DamagedCount> {};

TEST_P(PlayerWorldDataDamagedCount, LoadsTheStoredRecordsAndNamesTheKey) {
    const DamagedCount& c = GetParam();
    Prefs::SetInt(c.key, c.count);
    Engine::LogCapture log;
    const PlayerWorldData town = LoadBounded();
    EXPECT_EQ(town.AllBuildings.size(), c.buildings);
    EXPECT_EQ(town.AllDecorations.size(), c.decorations);
    EXPECT_EQ(town.AllPlayerPonds.size(), c.ponds);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, std::string("\"") + c.key + "\""))
        << log.Entries().size();
    // What was stored is read in full, and the other lists are untouched.
    if (town.AllBuildings.size() == 3) {
        EXPECT_EQ(town.AllBuildings[2]->MatrixPosition(), (Engine::Vec2Int{4, 0}));
    }
    if (town.AllPlayerPonds.size() == 2) {
        EXPECT_EQ(town.AllPlayerPonds[0]->PondSize, 3);
        EXPECT_EQ(town.AllPlayerPonds[1]->Tiles(), (std::vector<Engine::Vec2Int>{{5, 8}}));
    }
}

constexpr std::int32_t MAX_COUNT = std::numeric_limits<std::int32_t>::max();

// A count too high for the town still loads the records that are stored, and 251 is the first
// value past its 250 cells. A negative count loads nothing for that list, although its records are
// still in the store. In both cases the other two lists keep their usual sizes.
INSTANTIATE_TEST_SUITE_P(
    PlayerWorldData, PlayerWorldDataDamagedCount,
    ::testing::Values(DamagedCount{"BuildingsPastTheCells", "Player_Building_Count_Data_Key", 1000, 3, 2, 2},
                      DamagedCount{"BuildingsHuge", "Player_Building_Count_Data_Key", MAX_COUNT, 3, 2, 2},
                      DamagedCount{"BuildingsNegative", "Player_Building_Count_Data_Key", -3, 0, 2, 2},
                      DamagedCount{"DecorationsHuge", "Player_Decoration_Count_Data_Key", MAX_COUNT, 3, 2, 2},
                      DamagedCount{"DecorationsNegative", "Player_Decoration_Count_Data_Key", -1, 3, 0, 2},
                      DamagedCount{"PondsHuge", "Player_Pond_Count_Data_Key", MAX_COUNT, 3, 2, 2},
                      DamagedCount{"PondsPastTheCells", "Player_Pond_Count_Data_Key", 251, 3, 2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A damaged tile count is handled like a damaged record count: the pond keeps the 3 tiles that are
// stored along with its frogs, and the pond and buildings read after or beside it are unaffected.
TEST_F(PlayerWorldDataCounts, APondSizePastTheCellsKeepsTheStoredTiles) {
    Prefs::SetInt("Player_Pond_Size_Data_Key_IDX:0", MAX_COUNT);
    Engine::LogCapture log;
    const PlayerWorldData town = LoadBounded();
    ASSERT_EQ(town.AllPlayerPonds.size(), 2u);
    EXPECT_EQ(town.AllPlayerPonds[0]->Tiles(), (std::vector<Engine::Vec2Int>{{0, 8}, {1, 8}, {2, 8}}));
    EXPECT_EQ(town.AllPlayerPonds[0]->FrogSpawnedCount, 2);
    EXPECT_EQ(town.AllPlayerPonds[1]->PondSize, 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "\"Player_Pond_Size_Data_Key_IDX:0\""));
    EXPECT_EQ(town.AllBuildings.size(), 3u);
}

TEST_F(PlayerWorldDataCounts, AllPondsTogetherHoldAtMostOneTilePerCell) {
    // Two sizes each within the town's 250 cells, but more than it holds together: the second
    // pond only gets what it really has stored.
    Prefs::SetInt("Player_Pond_Size_Data_Key_IDX:0", 249);
    // The first pond's 249 leaves one of the 250 cells, so this 200 goes past the shared total
    // although it would fit by itself. The second pond falls back to its one stored tile, while
    // the first is padded from 3 tiles to 249.
    Prefs::SetInt("Player_Pond_Size_Data_Key_IDX:1", 200);
    Engine::LogCapture log;
    const PlayerWorldData town = LoadBounded();
    ASSERT_EQ(town.AllPlayerPonds.size(), 2u);
    EXPECT_EQ(town.AllPlayerPonds[0]->PondSize, 249) << "within the cells, missing tiles take defaults";
    EXPECT_EQ(town.AllPlayerPonds[1]->Tiles(), (std::vector<Engine::Vec2Int>{{5, 8}}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "\"Player_Pond_Size_Data_Key_IDX:1\""));
}

// The first pond has 3 tiles, so the huge count is cut to 3, and the second pond's -4 becomes 0.
// Both corrections are logged under their own key.
TEST_F(PlayerWorldDataCounts, AFrogCountStaysWithinItsPond) {
    Prefs::SetInt("Player_Pond_Frog_Spawned_Count_Data_Key_IDX:0", MAX_COUNT);
    Prefs::SetInt("Player_Pond_Frog_Spawned_Count_Data_Key_IDX:1", -4);
    Engine::LogCapture log;
    const PlayerWorldData town = LoadBounded();
    EXPECT_EQ(town.AllPlayerPonds[0]->FrogSpawnedCount, 3) << "one frog per tile";
    EXPECT_EQ(town.AllPlayerPonds[1]->FrogSpawnedCount, 0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "\"Player_Pond_Frog_Spawned_Count_Data_Key_IDX:0\""));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "\"Player_Pond_Frog_Spawned_Count_Data_Key_IDX:1\""));
}

TEST_F(PlayerWorldDataCounts, ALongHistoryOfRemovedBuildingsLoadsInFull) {
    // More records than the town has cells is possible: removed buildings keep theirs for ever.
    PlayerWorldData town(regions);
    // Of the 300 buildings only the last one, i = 299, is live. Their indexes start at 0 again, so
    // this save replaces the three buildings from SetUp.
    for (int i = 0; i < 300; ++i) {
        town.AddingBuilding(Building("Building_Well", {i % 10, 0}));
        town.AllBuildings.back()->IsDeleted = i < 299;
    }
    town.SaveBuildingData();
    Engine::LogCapture log;
    const PlayerWorldData back = LoadBounded();
    // A count of 300 exceeds the 250 cells but matches what is stored, so it has to load in full
    // and without any log entry. A count therefore cannot simply be cut at the number of cells.
    ASSERT_EQ(back.AllBuildings.size(), 300u);
    EXPECT_FALSE(back.AllBuildings[299]->IsDeleted);
    EXPECT_TRUE(back.AllBuildings[0]->IsDeleted);
    EXPECT_TRUE(log.Entries().empty());
}

// Three x values meet two y values, so the pairs are (1,4) and (2,5) and the leftover 3 is
// dropped. The size follows the complete pairs, and the logged error names the variant.
TEST(PlayerPondDataTest, UnevenCoordinatesKeepOnlyCompleteTiles) {
    Engine::LogCapture log;
    const PlayerPondData pond("Pond_Clear", {1, 2, 3}, {4, 5}, 0, NOW);
    EXPECT_EQ(pond.PondSize, 2);
    EXPECT_EQ(pond.Tiles(), (std::vector<Engine::Vec2Int>{{1, 4}, {2, 5}}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Pond_Clear"));
}

}  // namespace
}  // namespace Mirewick
