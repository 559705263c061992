#pragma once

#include <cstdint>
#include <string>

#include "buildings/FoodcartSavedTrade.h"
#include "engine/Channel.h"
#include "engine/Math.h"

namespace Mirewick {

class IUniqueFunctionBuilding;
struct BankDepositData;
struct FoodcartData;
struct TradeItemData;

/// Where the special effects of buildings hand their results. Each hook is installed by its
/// receiver at start-up; an effect whose hook is not installed does nothing.
class BuildingUniqueFunctionEffectAction {
public:
    /// A new maximum idle time in hours (installed by the player data manager).
    static inline Engine::SingleHandler<void(int)> SetClockTowerEffect;
    /// House this many frogs at this world position (installed by the frog spawner).
    static inline Engine::SingleHandler<void(Engine::Vec2, int)> SetResidentHouseEffect;

    /// A standing bank gets the deposit terms of its level and the name of the claim indicator's
    /// object template to make a fresh copy of. Answered by the bank code, which hands both to
    /// `BuildingBank::SetDepositController` of that building.
    static inline Engine::SingleHandler<void(IUniqueFunctionBuilding& building,
                                             const BankDepositData& depositData,
                                             const std::string& incomeIndicatorTemplate)>
        SetDepositController;

    /// The saved trade state of the food cart with this unique ID (answered by the food-cart save
    /// code). Without an answer a cart starts with no offer.
    static inline Engine::SingleHandler<FoodcartSavedTrade(const std::string& uniqueID)> GetFoodcartSaveData;

    /// A standing food cart gets its level's trade and its resumed offer (null with not sold and
    /// a zero date when there is none). Answered by the food-cart code, which hands the values to
    /// `BuildingFoodcart::SetFoodcartController` of that building.
    static inline Engine::SingleHandler<void(IUniqueFunctionBuilding& building,
                                             const FoodcartData& foodcartData, const TradeItemData* savedItem,
                                             bool savedSoldState, std::int64_t savedRefreshTime)>
        SetFoodcartController;

    /// Removes every installed hook (a scene that ends, or a test).
    static void Clear() {
        SetClockTowerEffect = nullptr;
        SetResidentHouseEffect = nullptr;
        SetDepositController = nullptr;
        GetFoodcartSaveData = nullptr;
        SetFoodcartController = nullptr;
    }
};

}  // namespace Mirewick
