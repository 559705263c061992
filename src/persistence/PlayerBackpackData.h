#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "persistence/PlayerItemTransmissionData.h"
#include "persistence/SO_PlayerItemData.h"

namespace Mirewick::World {

/// The player's stock of every item kind: one line per authored item, in authored order, each
/// saved under the item's ID. Because amounts are keyed by ID, new item kinds start at 0 and
/// existing amounts survive changes to the item list.
class PlayerBackpackData {
public:
    /// The placeholder is the item's `Item_ID`.
    static constexpr const char* STR_BACKPACK_ITEM_ID_DATA_KEY_INDEXES = "Backpack_Item_ID_Data_Key_IDX:{0}";
    static constexpr std::int32_t DEFAULT_ITEM_AMOUNT = 0;

    /// One line per item with amount 0, then the saved amounts. Missing items in the list are
    /// skipped with an error.
    explicit PlayerBackpackData(const std::vector<const SO_PlayerItemData*>& datas);

    /// Each line's amount from the store (0 when nothing was saved).
    void LoadData();
    /// Stores the first line with this item ID and requests a save (also when no line matched).
    void SaveData(const std::string& itemID);
    /// Stores every line and requests a save.
    void SaveData();

    std::vector<PlayerItemTransmissionData>& ItemsData() { return itemsData; }
    const std::vector<PlayerItemTransmissionData>& ItemsData() const { return itemsData; }

    static std::string ItemKey(const std::string& itemID);

private:
    std::vector<PlayerItemTransmissionData> itemsData;
};

}  // namespace Mirewick::World
