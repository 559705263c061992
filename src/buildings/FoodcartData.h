#pragma once

#include <cstdint>
#include <vector>

#include "buildings/TradeItemData.h"

namespace Mirewick {

/// The trade of one food-cart level: how often the offer changes and what may be offered. Saved
/// trade state names an offer by its index in `ItemData`.
struct FoodcartData {
    /// The longest an offer may stay, a year: refresh dates stay far inside the clock's range
    /// and the cooldown's seconds inside 32 bits.
    static constexpr std::int32_t MAX_REFRESH_HOURS = 24 * 365;

    std::int32_t BuildingLevel = 0;
    std::int32_t RefreshCooldownInHours = 0;
    std::vector<TradeItemData> ItemData;
};

}  // namespace Mirewick
