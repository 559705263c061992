/*
 * Keeps the player's item amounts in the JSON preference store, one integer per item ID. The
 * constructor fixes the set of lines and then reads their amounts; both saves write amounts back
 * and end by asking the store to save what it has cached.
 */
#include "persistence/PlayerBackpackData.h"

#include "engine/Log.h"
#include "persistence/SaveKey.h"
#include "persistence/StaticJsonPrefs.h"

namespace Mirewick::World {

PlayerBackpackData::PlayerBackpackData(const std::vector<const SO_PlayerItemData*>& datas) {
    itemsData.reserve(datas.size());
    for (std::size_t i = 0; i < datas.size(); ++i) {
        if (datas[i] == nullptr) {
            Engine::Log::Error("Backpack item list has no item at position " + std::to_string(i));
            continue;
        }
        itemsData.push_back({datas[i], DEFAULT_ITEM_AMOUNT});
    }
    // Comes last because it fills in existing lines and adds none.
    LoadData();
}

std::string PlayerBackpackData::ItemKey(const std::string& itemID) {
    // An item with ID "reed" is stored under "Backpack_Item_ID_Data_Key_IDX:reed", whatever its
    // position in the list.
    return SaveKey::Format(STR_BACKPACK_ITEM_ID_DATA_KEY_INDEXES, {std::string_view(itemID)});
}

void PlayerBackpackData::LoadData() {
    for (PlayerItemTransmissionData& line : itemsData) {
        line.Amount = StaticJsonPrefs::GetInt(ItemKey(line.ItemData->Item_ID), DEFAULT_ITEM_AMOUNT);
    }
}

void PlayerBackpackData::SaveData(const std::string& itemID) {
    for (const PlayerItemTransmissionData& line : itemsData) {
        if (line.ItemData->Item_ID == itemID) {
            StaticJsonPrefs::SetInt(ItemKey(itemID), line.Amount);
            break;
        }
    }
    StaticJsonPrefs::SaveCachedData();
}

void PlayerBackpackData::SaveData() {
    for (const PlayerItemTransmissionData& line : itemsData) {
        StaticJsonPrefs::SetInt(ItemKey(line.ItemData->Item_ID), line.Amount);
    }
    StaticJsonPrefs::SaveCachedData();
}

}  // namespace Mirewick::World
