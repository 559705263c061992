#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/DateTime.h"
#include "persistence/ExpandMapData.h"
#include "persistence/PlayerBuildingData.h"
#include "persistence/PlayerDecorationData.h"
#include "persistence/PlayerPondData.h"

namespace Mirewick {

class TownSaveKeys;

/// The saved description of the town: its name, its expansion regions, its ponds, buildings and
/// decorations. It maps them onto flat keys of the save store, one key per field and list index,
/// and rebuilds them at start; the key table below is the town's file format.
///
/// Buildings and decorations keep their list index for ever (removal only marks them deleted),
/// so the arrays only grow and each count key equals its array's length. Nothing here requests
/// a save: the player data manager does after calling these operations.
///
/// Records are shared: the lists hold the same objects that travel through the event channels.
class PlayerWorldData {
public:
    static constexpr std::int32_t MAX_IDLE_DEFAULT_TIME = 8;
    static constexpr std::int32_t MAX_POPULATION_DEFAULT_AMOUNT = 1;

    static constexpr const char* STR_TOWN_NAME_DATA_KEY = "Player_Town_Name";
    static constexpr const char* INT_POND_COUNT_DATA_KEY = "Player_Pond_Count_Data_Key";
    static constexpr const char* STR_POND_TILE_VARIANT_ID_DATA_KEY_INDEXES =
        "Player_Pond_Tile_Variant_ID_Data_Key_IDX:{0}";
    static constexpr const char* INT_POND_SIZE_DATA_KEY_INDEXES = "Player_Pond_Size_Data_Key_IDX:{0}";
    static constexpr const char* INT_POND_TILE_POSITION_X_DATA_KEY_INDEXES_COUNTABLE =
        "Player_Pond_Tile_Position_X_Data_Key_IDX:{0}_Count:{1}";
    static constexpr const char* INT_POND_TILE_POSITION_Y_DATA_KEY_INDEXES_COUNTABLE =
        "Player_Pond_Tile_Position_Y_Data_Key_IDX:{0}_Count:{1}";
    static constexpr const char* STR_POND_LAST_MODIFY_DATE_DATA_KEY_INDEXES =
        "Player_Pond_Last_Modify_Date_Data_Key_IDX:{0}";
    static constexpr const char* INT_POND_FROG_SPAWNED_COUNT_DATA_KEY_INDEXES =
        "Player_Pond_Frog_Spawned_Count_Data_Key_IDX:{0}";
    static constexpr const char* INT_BUILDING_COUNT_DATA_KEY = "Player_Building_Count_Data_Key";
    static constexpr const char* STR_BUILDING_UNIQUE_ID_DATA_KEY_INDEXES =
        "Player_Building_Unique_ID_Data_Key_IDX:{0}";
    static constexpr const char* STR_BUILDING_VARIANT_ID_DATA_KEY_INDEXES =
        "Player_Building_Variant_ID_Data_Key_IDX:{0}";
    static constexpr const char* INT_BUILDING_UPGRADE_LEVEL_DATA_KEY_INDEXES =
        "Player_Building_Upgrade_Level_Data_Key_IDX:{0}";
    static constexpr const char* INT_BUILDING_MATRIX_POSITION_X_DATA_KEY_INDEXES =
        "Player_Building_Matrix_Position_X_Data_Key_IDX:{0}";
    static constexpr const char* INT_BUILDING_MATRIX_POSITION_Y_DATA_KEY_INDEXES =
        "Player_Building_Matrix_Position_Y_Data_Key_IDX:{0}";
    static constexpr const char* STR_BUILDING_BUILD_DATE_DATA_KEY_INDEXES =
        "Player_Building_Build_Date_Data_Key_IDX:{0}";
    static constexpr const char* STR_BUILDING_FINISH_CONSTRUCTION_DATE_DATA_KEY_INDEXES =
        "Player_Building_Finish_Construction_Date_Data_Key_IDX:{0}";
    static constexpr const char* FLOAT_BUILDING_INCOME_NOT_CLAIMED_DATA_KEY_INDEXES =
        "Player_Building_Income_Not_Claimed_Data_Key_IDX:{0}";
    static constexpr const char* STR_BUILDING_CRAFTING_LAST_PROCESS_ITEM_DATA_KEY_INDEXES =
        "Player_Building_Crafting_Last_Process_Item_Data_Key_IDX:{0}";
    static constexpr const char* INT_BUILDING_CRAFTING_LAST_PROCESS_ITEM_AMOUNT_DATA_KEY_INDEXES =
        "Player_Building_Crafting_Last_Process_Item_Amount_Data_Key_IDX:{0}";
    static constexpr const char* STR_BUILDING_CRAFTING_LAST_PROCESS_FINISH_TIME_LEFT_DATA_KEY_INDEXES =
        "Player_Building_Crafting_Last_Process_Finish_Time_Left_Data_Key_IDX:{0}";
    static constexpr const char* INT_BUILDING_DELETED_STATE_DATA_KEY_INDEXES =
        "Player_Building_Deleted_State_Data_Key_IDX:{0}";
    static constexpr const char* INT_DECORATION_COUNT_DATA_KEY = "Player_Decoration_Count_Data_Key";
    static constexpr const char* STR_DECORATION_UNIQUE_ID_DATA_KEY_INDEXES =
        "Player_Decoration_Unique_ID_Data_Key_IDX:{0}";
    static constexpr const char* STR_DECORATION_VARIANT_ID_DATA_KEY_INDEXES =
        "Player_Decoration_Variant_ID_Data_Key_IDX:{0}";
    static constexpr const char* INT_DECORATION_MATRIX_POSITION_X_DATA_KEY_INDEXES =
        "Player_Decoration_Matrix_Position_X_Data_Key_IDX:{0}";
    static constexpr const char* INT_DECORATION_MATRIX_POSITION_Y_DATA_KEY_INDEXES =
        "Player_Decoration_Matrix_Position_Y_Data_Key_IDX:{0}";
    static constexpr const char* INT_DECORATION_DELETED_STATE_DATA_KEY_INDEXES =
        "Player_Decoration_Deleted_State_Data_Key_IDX:{0}";
    /// Start x, start y, end x, end y.
    static constexpr const char* INT_EXPAND_MAP_DATA_KEY_INDEXES =
        "Player_Expand_Map_Data_Key_IDX:(StartPos={0},{1}),(EndPos={2},{3})";

    using PondPtr = std::shared_ptr<World::PlayerPondData>;
    using BuildingPtr = std::shared_ptr<World::PlayerBuildingData>;
    using DecorationPtr = std::shared_ptr<World::PlayerDecorationData>;
    using RegionPtr = std::shared_ptr<World::ExpandMapData>;

    std::string PlayerTownName;
    /// The longest time away that counts, in hours; raised at run time by the clock tower, not
    /// saved.
    std::int32_t MaxIdleTimeInHours = MAX_IDLE_DEFAULT_TIME;
    /// Kept for the record; nothing reads it.
    std::int32_t MaxPopulationAmount = MAX_POPULATION_DEFAULT_AMOUNT;
    /// One record per pond variant.
    std::vector<PondPtr> AllPlayerPonds;
    /// The town's own copies of the authored regions, in authored order.
    std::vector<RegionPtr> MapDatas;
    /// Every building ever placed, removed ones included.
    std::vector<BuildingPtr> AllBuildings;
    /// Every decoration ever placed, removed ones included.
    std::vector<DecorationPtr> AllDecorations;

    /// Reads the town name from the store and copies the regions; the lists start empty.
    explicit PlayerWorldData(const std::vector<World::ExpandMapData>& mapDatas);

    /// Reads regions, ponds, buildings and decorations from the store. Missing keys take their
    /// defaults, so a partly written save loads as far as it goes; a date that is not a tick count
    /// counts as missing (and is logged). Dates that default to "now" take the game clock's time.
    ///
    /// Stored counts never drive more work than the save can hold: a list count beyond the
    /// town's cells (`CellCount`) loads only the records really stored, all ponds together hold
    /// at most one tile per cell, and a pond's frog count stays within its size. Each count cut
    /// back is logged with its key; everything else loads as usual.
    void LoadData();
    void LoadData(Engine::DateTime now);

    void SaveTownName(const std::string& townName);
    /// Stores every region's unlocked flag as 1 or 0.
    void SaveExpandData();
    /// Stores the pond count and every pond at its index. Tile keys beyond a pond's current size
    /// stay in the store and are ignored.
    void SavePondData();
    /// Stores the record at the first index that holds the same unique ID at the same cell. A
    /// live record there gets the count and all its fields written; a deleted one only its deleted
    /// flag, and only when `record` is deleted too. Nothing is written when no index matches.
    void SaveBuildingData(const World::PlayerBuildingData& record);
    void SaveBuildingData();
    void SaveDecorationData(const World::PlayerDecorationData& record);
    void SaveDecorationData();

    /// Appends the record and gives it a new unique ID made from its variant ID.
    void AddingBuilding(const BuildingPtr& record);
    void AddingDecoration(const DecorationPtr& record);
    /// Merges the tiles into the stored pond of the same variant, or appends the record as a new
    /// pond. Returns the record now stored.
    PondPtr AddingPond(const PondPtr& record);
    /// Takes the given cells out of every pond; returns the ponds that lost tiles.
    std::vector<PondPtr> RemovingPondTiles(const std::vector<Engine::Vec2Int>& cells);

    static std::string ExpandMapKey(const World::ExpandMapData& region);
    /// Claims every key of the table above: all of it is the town's.
    static void ClaimTownKeys(TownSaveKeys& keys);
    /// Cells of all the town's regions: no more buildings, decorations or pond tiles can stand
    /// in the town at once.
    std::size_t CellCount() const;

private:
    void WriteBuilding(std::size_t index, const World::PlayerBuildingData& record) const;
    void WriteDecoration(std::size_t index, const World::PlayerDecorationData& record) const;
    void WritePond(std::size_t index, const World::PlayerPondData& record) const;
};

}  // namespace Mirewick
