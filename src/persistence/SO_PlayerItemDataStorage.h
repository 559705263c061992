#pragma once

#include <string>
#include <vector>

#include "persistence/SO_PlayerItemData.h"

namespace Mirewick {

/// Every item kind of the game, in the order the backpack lists them. The items themselves are
/// owned by whoever loaded the content; the storage only points at them.
class SO_PlayerItemDataStorage {
public:
    static constexpr const char* MISSING_ITEM_DATA_MESSAGE = "Error Missing Item Data With ID: ";

    std::vector<const SO_PlayerItemData*> AllPlayerItems;

    /// The first item with this ID; logs an error and returns null when there is none.
    const SO_PlayerItemData* GetSOPlayerItemData(const std::string& itemID) const;
    /// Like `GetSOPlayerItemData` but silent, for callers that only ask.
    const SO_PlayerItemData* FindItem(const std::string& itemID) const;
};

}  // namespace Mirewick
