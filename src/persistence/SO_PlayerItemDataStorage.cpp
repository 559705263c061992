/*
 * Finds item kinds by ID with a linear scan; the logging lookup wraps the silent one, so both
 * match alike.
 */
#include "persistence/SO_PlayerItemDataStorage.h"

#include "engine/Log.h"

namespace Mirewick {

const SO_PlayerItemData* SO_PlayerItemDataStorage::FindItem(const std::string& itemID) const {
    for (const SO_PlayerItemData* item : AllPlayerItems) {
        // Null entries are skipped, and IDs must match exactly, case included.
        if (item != nullptr && item->Item_ID == itemID) {
            return item;
        }
    }
    return nullptr;
}

const SO_PlayerItemData* SO_PlayerItemDataStorage::GetSOPlayerItemData(const std::string& itemID) const {
    const SO_PlayerItemData* item = FindItem(itemID);
    if (item == nullptr) {
        Engine::Log::Error(std::string(MISSING_ITEM_DATA_MESSAGE) + itemID);
    }
    return item;
}

}  // namespace Mirewick
