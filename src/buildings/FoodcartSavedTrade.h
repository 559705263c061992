#pragma once

#include <cstdint>

namespace Mirewick {

/// What a food cart saved about its trade, as the food-cart effect needs it to resume: the level
/// the offer was drawn at, the offer's index in that level's offers (−1 for none), whether it was
/// bought and when it is replaced (date ticks).
struct FoodcartSavedTrade {
    std::int32_t BuildingLevel = 0;
    std::int32_t TradeDataIdx = -1;
    std::int64_t RefreshDate = 0;
    bool IsSold = false;
};

}  // namespace Mirewick
