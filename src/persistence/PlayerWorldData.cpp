/*
 * Maps the town to and from a flat key-value store. Ponds, buildings and decorations are written
 * under keys built from a pattern and the record's index in its list, beside a stored count per
 * list; regions are keyed by their corners instead. Construction copies the regions and reads the
 * town name, `LoadData` then opens regions and rebuilds the three lists, and the save methods
 * write a whole list or one record found by placement. The index ties a record to its keys, so
 * list order must stay stable. The adding and removing methods change memory alone, so a save has
 * to follow them.
 */
#include "persistence/PlayerWorldData.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "core/GameTime.h"
#include "core/StaticIDMaker.h"
#include "core/TownSaveKeys.h"
#include "engine/Log.h"
#include "persistence/SaveKey.h"
#include "persistence/StaticJsonPrefs.h"

namespace Mirewick {

using World::ExpandMapData;
using World::PlayerBuildingData;
using World::PlayerDecorationData;
using World::PlayerPondData;

namespace {

using Prefs = StaticJsonPrefs;

std::string Key(const char* pattern, std::size_t index) {
    return SaveKey::Format(pattern, {static_cast<std::int64_t>(index)});
}

// The order of the two numbers is part of the save format: pond first, then tile.
// `FieldTexts::TileKey` must build the same text, because saving goes through that one and loading
// through this one.
std::string TileKey(const char* pattern, std::size_t pond, std::size_t tile) {
    return SaveKey::Format(pattern, {static_cast<std::int64_t>(pond), static_cast<std::int64_t>(tile)});
}

/// The tick count stored under `key`, or none when it is absent or empty. A text that is not a
/// tick count is not something this game writes; it is logged and counts as absent, so the
/// field falls back to its default like a missing key.
std::optional<std::int64_t> ReadTicks(const std::string& key) {
    const std::string text = Prefs::GetString(key, "");
    if (text.empty()) {
        return std::nullopt;
    }
    auto ticks = SaveKey::ParseTicks(text);
    if (!ticks) {
        Engine::Log::Error("Saved date under \"" + key + "\" is not a tick count (\"" + text +
                           "\"); using the default instead");
    }
    return ticks;
}

/// How many records of one list the load reads, given the stored count under `countKey`.
///
/// Up to `trusted` records (what the town's land can hold) the count is believed as it stands,
/// and fields missing from the store take their defaults. A count beyond that is only believed
/// as far as the records are really stored (`isStored(i)`), never beyond `limit`: a damaged or
/// hostile count must not turn into billions of empty records, while a long history of removed
/// buildings, all of them written, still loads in full. A count that claims more than was found
/// is logged with its key; the records that were found load as usual.
std::size_t RecordsToRead(const char* countKey, std::int32_t count, std::size_t trusted, std::size_t limit,
                          const std::function<bool(std::size_t)>& isStored) {
    // The sign is checked before the cast below, which would turn -1 into an enormous unsigned
    // count.
    if (count < 0) {
        Engine::Log::Error("Saved count under \"" + std::string(countKey) + "\" is negative (" +
                           std::to_string(count) + "); loading no records of it");
        return 0;
    }
    const auto claimed = static_cast<std::size_t>(count);
    // This path does not probe the store. With land for 400 records, a stored count of 120 is
    // returned as it is, and a record whose keys are missing is still created with default fields.
    if (claimed <= trusted) {
        return claimed;
    }
    std::size_t found = 0;
    // Probing stops at the first index that is not stored, so the result is an unbroken run from
    // 0. With 400 trusted, a count of 650 and 650 stored records gives 650; a count of 1000000
    // with the same records also gives 650, and is logged.
    while (found < claimed && found < limit && isStored(found)) {
        ++found;
    }
    if (found < claimed) {
        Engine::Log::Error("Saved count under \"" + std::string(countKey) + "\" is " + std::to_string(count) +
                           ", more than the town can hold (" + std::to_string(trusted) + "); loading the " +
                           std::to_string(found) + " records stored under it");
    }
    return found;
}

// `LoadData` compares stored flags with 1, so any change to these values has to be made there too.
std::int32_t Flag(bool value) {
    return value ? 1 : 0;
}

/// The keys and date texts of one record's fields, built in two buffers reused from field to
/// field: saving a large town writes tens of thousands of keys, and a fresh string for each one
/// would be a good part of the cost.
class FieldTexts {
public:
    explicit FieldTexts(std::size_t index) : _index(static_cast<std::int64_t>(index)) {}

    // The returned reference points into the shared key buffer and holds its text until the next
    // `Key` or `TileKey` call. Use it at once, and do not ask for two keys within one expression.
    const std::string& Key(const char* pattern) { return SaveKey::FormatInto(_key, pattern, {_index}); }
    const std::string& TileKey(const char* pattern, std::size_t tile) {
        return SaveKey::FormatInto(_key, pattern, {_index, static_cast<std::int64_t>(tile)});
    }
    // Dates have a buffer of their own, so a key and a date text can be arguments of the same
    // store call without one overwriting the other.
    const std::string& Ticks(std::int64_t ticks) { return SaveKey::TicksTextInto(_value, ticks); }

private:
    std::int64_t _index;
    std::string _key;
    std::string _value;
};

}  // namespace

// Each region is copied into a record of its own, so unlocking one later does not alter the list
// passed in. The town name is read here and not in `LoadData`; the ponds, buildings and
// decorations stay empty until that call.
PlayerWorldData::PlayerWorldData(const std::vector<ExpandMapData>& mapDatas)
    : PlayerTownName(Prefs::GetString(STR_TOWN_NAME_DATA_KEY, "")) {
    MapDatas.reserve(mapDatas.size());
    for (const ExpandMapData& region : mapDatas) {
        MapDatas.push_back(std::make_shared<ExpandMapData>(region));
    }
}

// Must cover each key and key pattern this class writes. A pattern added to a write method but
// left out here would let values of a dropped town show up in the new one, where a record with the
// same index would read them.
void PlayerWorldData::ClaimTownKeys(TownSaveKeys& keys) {
    for (const char* key : {STR_TOWN_NAME_DATA_KEY, INT_POND_COUNT_DATA_KEY, INT_BUILDING_COUNT_DATA_KEY,
                            INT_DECORATION_COUNT_DATA_KEY}) {
        keys.ClaimKey(key);
    }
    for (const char* family : {STR_POND_TILE_VARIANT_ID_DATA_KEY_INDEXES,
                               INT_POND_SIZE_DATA_KEY_INDEXES,
                               INT_POND_TILE_POSITION_X_DATA_KEY_INDEXES_COUNTABLE,
                               INT_POND_TILE_POSITION_Y_DATA_KEY_INDEXES_COUNTABLE,
                               STR_POND_LAST_MODIFY_DATE_DATA_KEY_INDEXES,
                               INT_POND_FROG_SPAWNED_COUNT_DATA_KEY_INDEXES,
                               STR_BUILDING_UNIQUE_ID_DATA_KEY_INDEXES,
                               STR_BUILDING_VARIANT_ID_DATA_KEY_INDEXES,
                               INT_BUILDING_UPGRADE_LEVEL_DATA_KEY_INDEXES,
                               INT_BUILDING_MATRIX_POSITION_X_DATA_KEY_INDEXES,
                               INT_BUILDING_MATRIX_POSITION_Y_DATA_KEY_INDEXES,
                               STR_BUILDING_BUILD_DATE_DATA_KEY_INDEXES,
                               STR_BUILDING_FINISH_CONSTRUCTION_DATE_DATA_KEY_INDEXES,
                               FLOAT_BUILDING_INCOME_NOT_CLAIMED_DATA_KEY_INDEXES,
                               STR_BUILDING_CRAFTING_LAST_PROCESS_ITEM_DATA_KEY_INDEXES,
                               INT_BUILDING_CRAFTING_LAST_PROCESS_ITEM_AMOUNT_DATA_KEY_INDEXES,
                               STR_BUILDING_CRAFTING_LAST_PROCESS_FINISH_TIME_LEFT_DATA_KEY_INDEXES,
                               INT_BUILDING_DELETED_STATE_DATA_KEY_INDEXES,
                               STR_DECORATION_UNIQUE_ID_DATA_KEY_INDEXES,
                               STR_DECORATION_VARIANT_ID_DATA_KEY_INDEXES,
                               INT_DECORATION_MATRIX_POSITION_X_DATA_KEY_INDEXES,
                               INT_DECORATION_MATRIX_POSITION_Y_DATA_KEY_INDEXES,
                               INT_DECORATION_DELETED_STATE_DATA_KEY_INDEXES,
                               INT_EXPAND_MAP_DATA_KEY_INDEXES}) {
        keys.ClaimFamily(family);
    }
}

// The four corner coordinates identify the region, not its place in `MapDatas`, so the content may
// list regions in another order without losing their state. A region whose corners change gets a
// new key and no longer finds its stored flag.
std::string PlayerWorldData::ExpandMapKey(const ExpandMapData& region) {
    return SaveKey::Format(INT_EXPAND_MAP_DATA_KEY_INDEXES,
                           {region.StartMatrixIndex.x, region.StartMatrixIndex.y, region.EndMatrixIndex.x,
                            region.EndMatrixIndex.y});
}

void PlayerWorldData::LoadData() {
    LoadData(GameTime::Now());
}

// Counts locked regions as well as open ones, so the result is the capacity of the whole map and
// does not depend on how far the player has expanded it. The sum is kept in 64 bits.
std::size_t PlayerWorldData::CellCount() const {
    std::int64_t cells = 0;
    for (const RegionPtr& region : MapDatas) {
        cells += region->CellCount();
    }
    return static_cast<std::size_t>(cells);
}

// The moment is passed in so that all records with a missing date get the same one. The three
// lists are cleared before they are filled, so a second call replaces their records; pointers
// taken earlier keep the old ones alive but detached from the town.
void PlayerWorldData::LoadData(Engine::DateTime now) {
    const std::int64_t nowTicks = now.Ticks();
    // Every live building, decoration and pond tile stands on a cell of its own.
    const std::size_t cells = CellCount();
    // The lists may outgrow the number of cells because removed records stay in them. For such
    // lists the stored count and the run of stored records are the bounds.
    constexpr std::size_t UNLIMITED = std::numeric_limits<std::size_t>::max();

    for (const RegionPtr& region : MapDatas) {
        // Only ever opens a region: one the data marks open stays open whatever was stored.
        if (Prefs::GetInt(ExpandMapKey(*region), 0) == 1) {
            region->IsUnlocked = true;
        }
    }

    AllPlayerPonds.clear();
    // Tiles never share a cell, so all ponds together hold at most one tile per cell.
    std::size_t tilesLeft = cells;
    // The size key serves as proof that a pond was stored, since `WritePond` writes it even for a
    // pond without tiles.
    const std::size_t pondCount =
        RecordsToRead(INT_POND_COUNT_DATA_KEY, Prefs::GetInt(INT_POND_COUNT_DATA_KEY, 0), cells, UNLIMITED,
                      [](std::size_t i) { return Prefs::HasKey(Key(INT_POND_SIZE_DATA_KEY_INDEXES, i)); });
    for (std::size_t index = 0; index < pondCount; ++index) {
        const std::string variant =
            Prefs::GetString(Key(STR_POND_TILE_VARIANT_ID_DATA_KEY_INDEXES, index), "");
        const std::string sizeKey = Key(INT_POND_SIZE_DATA_KEY_INDEXES, index);
        // Each pond may use only the cells that earlier ponds left over. On a map of 100 cells, a
        // first pond of 60 tiles leaves 40; a second one claiming 70 is probed tile by tile and
        // gets at most 40.
        const std::size_t size = RecordsToRead(
            sizeKey.c_str(), Prefs::GetInt(sizeKey, 0), tilesLeft, tilesLeft, [index](std::size_t k) {
                // A tile counts as stored only when both coordinates are there; half a tile would
                // otherwise be read with 0 for the missing one and land on a wrong cell.
                return Prefs::HasKey(
                           TileKey(INT_POND_TILE_POSITION_X_DATA_KEY_INDEXES_COUNTABLE, index, k)) &&
                       Prefs::HasKey(TileKey(INT_POND_TILE_POSITION_Y_DATA_KEY_INDEXES_COUNTABLE, index, k));
            });
        tilesLeft -= size;
        std::vector<std::int32_t> xs;
        std::vector<std::int32_t> ys;
        xs.reserve(size);
        ys.reserve(size);
        for (std::size_t tile = 0; tile < size; ++tile) {
            xs.push_back(
                Prefs::GetInt(TileKey(INT_POND_TILE_POSITION_X_DATA_KEY_INDEXES_COUNTABLE, index, tile), 0));
            ys.push_back(
                Prefs::GetInt(TileKey(INT_POND_TILE_POSITION_Y_DATA_KEY_INDEXES_COUNTABLE, index, tile), 0));
        }
        const std::string frogsKey = Key(INT_POND_FROG_SPAWNED_COUNT_DATA_KEY_INDEXES, index);
        std::int32_t frogs = Prefs::GetInt(frogsKey, 0);
        // A pond produces at most one frog per tile (removing tiles lowers the count to match).
        const auto maxFrogs = static_cast<std::int32_t>(size);
        // For a pond of 8 tiles, a stored 12 becomes 8 and a stored -3 becomes 0. The cap uses the
        // number of tiles accepted above, not the stored size.
        if (frogs < 0 || frogs > maxFrogs) {
            const std::int32_t kept = std::clamp(frogs, 0, maxFrogs);
            Engine::Log::Error("Saved frog count under \"" + frogsKey + "\" is " + std::to_string(frogs) +
                               " for a pond of " + std::to_string(size) + " tiles; using " +
                               std::to_string(kept));
            frogs = kept;
        }
        const std::int64_t modified =
            ReadTicks(Key(STR_POND_LAST_MODIFY_DATE_DATA_KEY_INDEXES, index)).value_or(nowTicks);
        AllPlayerPonds.push_back(
            std::make_shared<PlayerPondData>(variant, std::move(xs), std::move(ys), frogs, modified));
    }

    AllBuildings.clear();
    // The deleted flag is the probe because `WriteBuilding` stores it last and writes it for live
    // and removed buildings alike.
    const std::size_t buildingCount = RecordsToRead(
        INT_BUILDING_COUNT_DATA_KEY, Prefs::GetInt(INT_BUILDING_COUNT_DATA_KEY, 0), cells, UNLIMITED,
        [](std::size_t i) { return Prefs::HasKey(Key(INT_BUILDING_DELETED_STATE_DATA_KEY_INDEXES, i)); });
    AllBuildings.reserve(buildingCount);
    for (std::size_t index = 0; index < buildingCount; ++index) {
        auto record = std::make_shared<PlayerBuildingData>();
        record->BuildingUniqueID = Prefs::GetString(Key(STR_BUILDING_UNIQUE_ID_DATA_KEY_INDEXES, index), "");
        record->BuildingVariantID =
            Prefs::GetString(Key(STR_BUILDING_VARIANT_ID_DATA_KEY_INDEXES, index), "");
        // A missing level reads as 1, unlike the other numbers here, which fall back to 0.
        record->LevelBuilding = Prefs::GetInt(Key(INT_BUILDING_UPGRADE_LEVEL_DATA_KEY_INDEXES, index), 1);
        record->MatrixPositionX =
            Prefs::GetInt(Key(INT_BUILDING_MATRIX_POSITION_X_DATA_KEY_INDEXES, index), 0);
        record->MatrixPositionY =
            Prefs::GetInt(Key(INT_BUILDING_MATRIX_POSITION_Y_DATA_KEY_INDEXES, index), 0);
        record->BuildDate =
            ReadTicks(Key(STR_BUILDING_BUILD_DATE_DATA_KEY_INDEXES, index)).value_or(nowTicks);
        // Falls back to the build date just read, so a building without this date counts as
        // finished the moment it was begun. If both dates are missing, both become `nowTicks`.
        record->FinishConstructionDate =
            ReadTicks(Key(STR_BUILDING_FINISH_CONSTRUCTION_DATE_DATA_KEY_INDEXES, index))
                .value_or(record->BuildDate);
        record->IncomeNotClaimedYet =
            Prefs::GetFloat(Key(FLOAT_BUILDING_INCOME_NOT_CLAIMED_DATA_KEY_INDEXES, index), 0.0f);
        record->LastCraftingItem =
            Prefs::GetString(Key(STR_BUILDING_CRAFTING_LAST_PROCESS_ITEM_DATA_KEY_INDEXES, index), "");
        record->LastCraftingItemAmount =
            Prefs::GetInt(Key(INT_BUILDING_CRAFTING_LAST_PROCESS_ITEM_AMOUNT_DATA_KEY_INDEXES, index), 0);
        record->LastCraftingFinishTimeLeft =
            ReadTicks(Key(STR_BUILDING_CRAFTING_LAST_PROCESS_FINISH_TIME_LEFT_DATA_KEY_INDEXES, index))
                .value_or(0);
        // Removed buildings are loaded too. Leaving them out would shift the indexes of the later
        // ones, and the next save of a single record would write over the keys of another.
        record->IsDeleted = Prefs::GetInt(Key(INT_BUILDING_DELETED_STATE_DATA_KEY_INDEXES, index), 0) == 1;
        AllBuildings.push_back(std::move(record));
    }

    AllDecorations.clear();
    const std::size_t decorationCount = RecordsToRead(
        INT_DECORATION_COUNT_DATA_KEY, Prefs::GetInt(INT_DECORATION_COUNT_DATA_KEY, 0), cells, UNLIMITED,
        [](std::size_t i) { return Prefs::HasKey(Key(INT_DECORATION_DELETED_STATE_DATA_KEY_INDEXES, i)); });
    AllDecorations.reserve(decorationCount);
    for (std::size_t index = 0; index < decorationCount; ++index) {
        auto record = std::make_shared<PlayerDecorationData>();
        record->DecorationUniqueID =
            Prefs::GetString(Key(STR_DECORATION_UNIQUE_ID_DATA_KEY_INDEXES, index), "");
        record->DecorationVariantID =
            Prefs::GetString(Key(STR_DECORATION_VARIANT_ID_DATA_KEY_INDEXES, index), "");
        record->MatrixPositionX =
            Prefs::GetInt(Key(INT_DECORATION_MATRIX_POSITION_X_DATA_KEY_INDEXES, index), 0);
        record->MatrixPositionY =
            Prefs::GetInt(Key(INT_DECORATION_MATRIX_POSITION_Y_DATA_KEY_INDEXES, index), 0);
        // A value other than 1, or no value, means the decoration still stands. As with buildings,
        // removed ones keep their place in the list.
        record->IsDeleted = Prefs::GetInt(Key(INT_DECORATION_DELETED_STATE_DATA_KEY_INDEXES, index), 0) == 1;
        AllDecorations.push_back(std::move(record));
    }
}

void PlayerWorldData::SaveTownName(const std::string& townName) {
    PlayerTownName = townName;
    Prefs::SetString(STR_TOWN_NAME_DATA_KEY, townName);
}

// Locked regions are written as 0, which loads the same as a missing key. `LoadData` acts on 1
// alone, so this 0 cannot close a region that the content marks open.
void PlayerWorldData::SaveExpandData() {
    for (const RegionPtr& region : MapDatas) {
        Prefs::SetInt(ExpandMapKey(*region), Flag(region->IsUnlocked));
    }
}

void PlayerWorldData::WritePond(std::size_t index, const PlayerPondData& pond) const {
    FieldTexts field(index);
    Prefs::SetString(field.Key(STR_POND_TILE_VARIANT_ID_DATA_KEY_INDEXES), pond.VariantsID);
    Prefs::SetInt(field.Key(INT_POND_SIZE_DATA_KEY_INDEXES), pond.PondSize);
    // `PondSize` is a public field, so it is not trusted as a loop bound: `max` stops a negative
    // size from becoming a huge unsigned number, and `min` keeps the loop inside the x array.
    const std::size_t tiles = std::min<std::size_t>(static_cast<std::size_t>(std::max(pond.PondSize, 0)),
                                                    pond.TilesPositionX.size());
    // When a pond shrank from 6 tiles to 4, the keys of tiles 4 and 5 remain in the store. They do
    // no harm, because the size written above tells the load to stop after 4.
    for (std::size_t k = 0; k < tiles; ++k) {
        Prefs::SetInt(field.TileKey(INT_POND_TILE_POSITION_X_DATA_KEY_INDEXES_COUNTABLE, k),
                      pond.TilesPositionX[k]);
        Prefs::SetInt(field.TileKey(INT_POND_TILE_POSITION_Y_DATA_KEY_INDEXES_COUNTABLE, k),
                      pond.TilesPositionY[k]);
    }
    Prefs::SetString(field.Key(STR_POND_LAST_MODIFY_DATE_DATA_KEY_INDEXES), field.Ticks(pond.LastModifyDate));
    Prefs::SetInt(field.Key(INT_POND_FROG_SPAWNED_COUNT_DATA_KEY_INDEXES), pond.FrogSpawnedCount);
}

// Rewrites the complete pond list, count included, so a pond just added is found by the next load.
void PlayerWorldData::SavePondData() {
    Prefs::SetInt(INT_POND_COUNT_DATA_KEY, static_cast<std::int32_t>(AllPlayerPonds.size()));
    for (std::size_t i = 0; i < AllPlayerPonds.size(); ++i) {
        WritePond(i, *AllPlayerPonds[i]);
    }
}

void PlayerWorldData::WriteBuilding(std::size_t index, const PlayerBuildingData& record) const {
    FieldTexts field(index);
    Prefs::SetString(field.Key(STR_BUILDING_UNIQUE_ID_DATA_KEY_INDEXES), record.BuildingUniqueID);
    Prefs::SetString(field.Key(STR_BUILDING_VARIANT_ID_DATA_KEY_INDEXES), record.BuildingVariantID);
    Prefs::SetInt(field.Key(INT_BUILDING_UPGRADE_LEVEL_DATA_KEY_INDEXES), record.LevelBuilding);
    Prefs::SetInt(field.Key(INT_BUILDING_MATRIX_POSITION_X_DATA_KEY_INDEXES), record.MatrixPositionX);
    Prefs::SetInt(field.Key(INT_BUILDING_MATRIX_POSITION_Y_DATA_KEY_INDEXES), record.MatrixPositionY);
    Prefs::SetString(field.Key(STR_BUILDING_BUILD_DATE_DATA_KEY_INDEXES), field.Ticks(record.BuildDate));
    Prefs::SetString(field.Key(STR_BUILDING_FINISH_CONSTRUCTION_DATE_DATA_KEY_INDEXES),
                     field.Ticks(record.FinishConstructionDate));
    Prefs::SetFloat(field.Key(FLOAT_BUILDING_INCOME_NOT_CLAIMED_DATA_KEY_INDEXES),
                    record.IncomeNotClaimedYet);
    Prefs::SetString(field.Key(STR_BUILDING_CRAFTING_LAST_PROCESS_ITEM_DATA_KEY_INDEXES),
                     record.LastCraftingItem);
    Prefs::SetInt(field.Key(INT_BUILDING_CRAFTING_LAST_PROCESS_ITEM_AMOUNT_DATA_KEY_INDEXES),
                  record.LastCraftingItemAmount);
    Prefs::SetString(field.Key(STR_BUILDING_CRAFTING_LAST_PROCESS_FINISH_TIME_LEFT_DATA_KEY_INDEXES),
                     field.Ticks(record.LastCraftingFinishTimeLeft));
    Prefs::SetInt(field.Key(INT_BUILDING_DELETED_STATE_DATA_KEY_INDEXES), Flag(record.IsDeleted));
}

// The argument serves to find the record by unique ID and cell; the fields written come from the
// town's own entry. Change that entry before calling, or the new values will not reach the store.
// Without a match nothing is written.
void PlayerWorldData::SaveBuildingData(const PlayerBuildingData& record) {
    for (std::size_t i = 0; i < AllBuildings.size(); ++i) {
        const PlayerBuildingData& stored = *AllBuildings[i];
        if (!stored.SamePlacement(record)) {
            continue;
        }
        if (!stored.IsDeleted) {
            // The count goes out with the single record because the building may be new: the sixth
            // one is written at index 5, and a stored count of 5 would leave it unread.
            Prefs::SetInt(INT_BUILDING_COUNT_DATA_KEY, static_cast<std::int32_t>(AllBuildings.size()));
            WriteBuilding(i, stored);
            return;
        }
        // The matching entry is already marked deleted. If the caller is saving that removal, the
        // flag alone is enough and the other stored fields stay as they were. If the caller's
        // record is live, this entry is an older one and the search goes on.
        if (record.IsDeleted) {
            Prefs::SetInt(Key(INT_BUILDING_DELETED_STATE_DATA_KEY_INDEXES, i), 1);
            return;
        }
    }
}

void PlayerWorldData::SaveBuildingData() {
    Prefs::SetInt(INT_BUILDING_COUNT_DATA_KEY, static_cast<std::int32_t>(AllBuildings.size()));
    for (std::size_t i = 0; i < AllBuildings.size(); ++i) {
        WriteBuilding(i, *AllBuildings[i]);
    }
}

void PlayerWorldData::WriteDecoration(std::size_t index, const PlayerDecorationData& record) const {
    FieldTexts field(index);
    Prefs::SetString(field.Key(STR_DECORATION_UNIQUE_ID_DATA_KEY_INDEXES), record.DecorationUniqueID);
    Prefs::SetString(field.Key(STR_DECORATION_VARIANT_ID_DATA_KEY_INDEXES), record.DecorationVariantID);
    Prefs::SetInt(field.Key(INT_DECORATION_MATRIX_POSITION_X_DATA_KEY_INDEXES), record.MatrixPositionX);
    Prefs::SetInt(field.Key(INT_DECORATION_MATRIX_POSITION_Y_DATA_KEY_INDEXES), record.MatrixPositionY);
    Prefs::SetInt(field.Key(INT_DECORATION_DELETED_STATE_DATA_KEY_INDEXES), Flag(record.IsDeleted));
}

// Follows the same rules as the single-building save: the first live entry with this placement is
// written in full, a removed one gets its flag alone, and a live argument passes over removed
// entries.
void PlayerWorldData::SaveDecorationData(const PlayerDecorationData& record) {
    for (std::size_t i = 0; i < AllDecorations.size(); ++i) {
        const PlayerDecorationData& stored = *AllDecorations[i];
        if (!stored.SamePlacement(record)) {
            continue;
        }
        if (!stored.IsDeleted) {
            Prefs::SetInt(INT_DECORATION_COUNT_DATA_KEY, static_cast<std::int32_t>(AllDecorations.size()));
            WriteDecoration(i, stored);
            return;
        }
        // Reached when the caller marked the shared record as deleted before saving it, in which
        // case `stored` and `record` may be the same object.
        if (record.IsDeleted) {
            Prefs::SetInt(Key(INT_DECORATION_DELETED_STATE_DATA_KEY_INDEXES, i), 1);
            return;
        }
    }
}

void PlayerWorldData::SaveDecorationData() {
    Prefs::SetInt(INT_DECORATION_COUNT_DATA_KEY, static_cast<std::int32_t>(AllDecorations.size()));
    for (std::size_t i = 0; i < AllDecorations.size(); ++i) {
        WriteDecoration(i, *AllDecorations[i]);
    }
}

// Replaces whatever unique ID the record had. The pointer is shared with the caller, who can read
// the new ID from the same object afterwards. The variant ID must be set before this call, since
// the unique ID is made from it.
void PlayerWorldData::AddingBuilding(const BuildingPtr& record) {
    record->BuildingUniqueID = StaticIDMaker::CreateID(record->BuildingVariantID);
    AllBuildings.push_back(record);
}

// Needs the variant ID filled in first, like `AddingBuilding`. The record joins the end of the
// list, so the keys of earlier decorations stay valid.
void PlayerWorldData::AddingDecoration(const DecorationPtr& record) {
    record->DecorationUniqueID = StaticIDMaker::CreateID(record->DecorationVariantID);
    AllDecorations.push_back(record);
}

// Returns the record the town really holds, and callers should go on with that one. Buying 3 tiles
// of a variant that already has 5 yields the existing record with 8 tiles, and the one passed in
// is not kept; for a new variant the two are the same object.
PlayerWorldData::PondPtr PlayerWorldData::AddingPond(const PondPtr& record) {
    for (const PondPtr& pond : AllPlayerPonds) {
        if (pond->VariantsID == record->VariantsID) {
            pond->AppendTiles(*record);
            return pond;
        }
    }
    AllPlayerPonds.push_back(record);
    return record;
}

// Offers the full cell list to each pond, because the cells may belong to several variants. The
// result names the ponds that lost tiles, and is empty when no cell matched. A pond left without
// tiles stays in the list, so the ponds after it keep their indexes.
std::vector<PlayerWorldData::PondPtr> PlayerWorldData::RemovingPondTiles(
    const std::vector<Engine::Vec2Int>& cells) {
    std::vector<PondPtr> changed;
    for (const PondPtr& pond : AllPlayerPonds) {
        if (pond->RemoveTiles(cells) > 0) {
            changed.push_back(pond);
        }
    }
    return changed;
}

}  // namespace Mirewick
