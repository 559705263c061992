/*
 * Checks requests to add or take out items and changes the amounts in the shared backpack data.
 * AcceptedLine finds the line a request refers to, RoomFor adds the overflow check, and the
 * single-item increase and decrease then edit that line in place and call SaveData with its item
 * ID. InitializeData has to supply the data first; until then, and again after Release,
 * AcceptedLine logs an error and refuses.
 */
#include "persistence/StaticPlayerBackpack.h"

#include <algorithm>
#include <limits>

#include "engine/Log.h"

namespace Mirewick::World {

// Passing null leaves isInitialize false, so requests are refused as if this had not been called.
void StaticPlayerBackpack::InitializeData(std::shared_ptr<PlayerBackpackData> backpackData) {
    _backpackData = std::move(backpackData);
    isInitialize = _backpackData != nullptr;
}

void StaticPlayerBackpack::Release() {
    isInitialize = false;
    _backpackData.reset();
    GetPlayerItemsInBackpack = nullptr;
    GetPlayerItemByID = nullptr;
    GetSOPlayerItemData = nullptr;
}

PlayerItemTransmissionData* StaticPlayerBackpack::AcceptedLine(const PlayerItemTransmissionData& request) {
    if (!isInitialize || !_backpackData) {
        Engine::Log::Error(INITIALIZE_ORDER_MESSAGE);
        return nullptr;
    }
    // Zero passes. A negative amount would turn an increase into a decrease and the reverse, and
    // would overflow the subtraction in RoomFor.
    if (request.Amount < 0) {
        Engine::Log::Error(NEGATIVE_AMOUNT_MESSAGE + std::to_string(request.Amount));
        return nullptr;
    }
    const std::string itemID = request.ItemData ? request.ItemData->Item_ID : std::string();
    for (PlayerItemTransmissionData& line : _backpackData->ItemsData()) {
        if (line.ItemData->Item_ID == itemID) {
            return &line;
        }
    }
    Engine::Log::Error(MISSING_ITEM_MESSAGE + itemID);
    return nullptr;
}

bool StaticPlayerBackpack::CanIncrease(const PlayerItemTransmissionData& itemIncrease) {
    return RoomFor(itemIncrease) != nullptr;
}

PlayerItemTransmissionData* StaticPlayerBackpack::RoomFor(const PlayerItemTransmissionData& itemIncrease) {
    PlayerItemTransmissionData* line = AcceptedLine(itemIncrease);
    if (line == nullptr) {
        return nullptr;
    }
    // Subtracting from the maximum cannot overflow, whereas adding first could: holding 2147483600
    // and adding 100 compares 2147483600 with 2147483547 and refuses.
    if (line->Amount > std::numeric_limits<std::int32_t>::max() - itemIncrease.Amount) {
        Engine::Log::Error("Backpack cannot hold " + std::to_string(itemIncrease.Amount) + " more of " +
                           line->ItemData->Item_ID + " (holds " + std::to_string(line->Amount) + ")");
        return nullptr;
    }
    return line;
}

bool StaticPlayerBackpack::IsValidIncrease(const PlayerItemTransmissionData& itemIncrease) {
    PlayerItemTransmissionData* line = RoomFor(itemIncrease);
    if (line == nullptr) {
        return false;
    }
    line->Amount += itemIncrease.Amount;
    // SaveData receives only the ID, so the line must already hold its new amount.
    _backpackData->SaveData(line->ItemData->Item_ID);
    return true;
}

bool StaticPlayerBackpack::CanIncrease(const std::vector<PlayerItemTransmissionData>& itemIncreases) {
    // Lines of one item are summed first: two lines that each fit may not fit together.
    std::vector<PlayerItemTransmissionData> totals;
    for (const PlayerItemTransmissionData& request : itemIncreases) {
        if (AcceptedLine(request) == nullptr) {
            return false;
        }
        auto same = std::find_if(totals.begin(), totals.end(), [&](const PlayerItemTransmissionData& t) {
            return t.ItemData == request.ItemData;
        });
        // With two requests of 1500000000 for one item, the second is compared with 2147483647 -
        // 1500000000 = 647483647 and refused before the sum can overflow.
        if (same == totals.end()) {
            totals.push_back(request);
        } else if (same->Amount > std::numeric_limits<std::int32_t>::max() - request.Amount) {
            Engine::Log::Error("Backpack cannot hold " + request.ItemData->Item_ID +
                               " lines adding up past " +
                               std::to_string(std::numeric_limits<std::int32_t>::max()));
            return false;
        } else {
            same->Amount += request.Amount;
        }
    }
    // Each total is now tested against what the backpack already holds. An empty list arrives here
    // without totals and passes.
    return std::all_of(totals.begin(), totals.end(),
                       [](const PlayerItemTransmissionData& t) { return RoomFor(t) != nullptr; });
}

bool StaticPlayerBackpack::IsValidIncrease(const std::vector<PlayerItemTransmissionData>& itemIncreases) {
    if (!CanIncrease(itemIncreases)) {
        return false;
    }
    for (const PlayerItemTransmissionData& request : itemIncreases) {
        IsValidIncrease(request);  // checked above: every line has room
    }
    return true;
}

// Taking out exactly what is held leaves the line in place with amount 0.
bool StaticPlayerBackpack::IsValidDecrease(const PlayerItemTransmissionData& itemIncrease) {
    PlayerItemTransmissionData* line = AcceptedLine(itemIncrease);
    if (line == nullptr || line->Amount < itemIncrease.Amount) {
        return false;
    }
    line->Amount -= itemIncrease.Amount;
    _backpackData->SaveData(line->ItemData->Item_ID);
    return true;
}

}  // namespace Mirewick::World
