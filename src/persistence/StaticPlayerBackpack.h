#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Channel.h"
#include "persistence/PlayerBackpackData.h"

namespace Mirewick::World {

/// The entry point through which every feature adds items to the backpack or takes them out,
/// and the lookups the backpack manager installs. Every refusal returns false, changes nothing
/// and goes to the log; an accepted change is saved at once.
class StaticPlayerBackpack {
public:
    static constexpr const char* INITIALIZE_ORDER_MESSAGE = "Initialize Order Issues";
    static constexpr const char* NEGATIVE_AMOUNT_MESSAGE = "Increase Amount Less Then Zero : ";
    static constexpr const char* MISSING_ITEM_MESSAGE = "Missing Backpack Item ID: ";

    StaticPlayerBackpack() = delete;

    static inline bool isInitialize = false;
    static inline std::shared_ptr<PlayerBackpackData> _backpackData;
    /// All lines, in backpack order.
    static inline Engine::SingleHandler<const std::vector<PlayerItemTransmissionData>&()>
        GetPlayerItemsInBackpack;
    /// The line of one item; null when the backpack has none.
    static inline Engine::SingleHandler<const PlayerItemTransmissionData*(const std::string&)>
        GetPlayerItemByID;
    /// The data of one item; null (and an error in the log) when unknown.
    static inline Engine::SingleHandler<const SO_PlayerItemData*(const std::string&)> GetSOPlayerItemData;

    static void InitializeData(std::shared_ptr<PlayerBackpackData> backpackData);
    /// Forgets the backpack and the lookups (its owner is going away).
    static void Release();

    /// Adds `itemIncrease.Amount` of the item.
    static bool IsValidIncrease(const PlayerItemTransmissionData& itemIncrease);
    /// Whether `IsValidIncrease` would take the item, without changing anything (logging why
    /// not); a seller asks this before taking the price.
    static bool CanIncrease(const PlayerItemTransmissionData& itemIncrease);
    /// Several lines at once, all or nothing: every line is checked (lines of the same item
    /// together) before any is added.
    static bool IsValidIncrease(const std::vector<PlayerItemTransmissionData>& itemIncreases);
    /// Whether that would take every line, without changing anything (logging why not).
    static bool CanIncrease(const std::vector<PlayerItemTransmissionData>& itemIncreases);
    /// Takes `itemIncrease.Amount` of the item out; false without a message when the backpack holds
    /// fewer.
    static bool IsValidDecrease(const PlayerItemTransmissionData& itemIncrease);

private:
    /// The line of the requested item, or null after logging why the request is refused.
    static PlayerItemTransmissionData* AcceptedLine(const PlayerItemTransmissionData& request);
    /// The line that can take the increase, or null after logging why it cannot.
    static PlayerItemTransmissionData* RoomFor(const PlayerItemTransmissionData& itemIncrease);
};

}  // namespace Mirewick::World
