/*
 * Restores a food cart's saved offer and gives the cart the trade of its current level. The saved
 * state names an offer by level and index; GetSavedOffer turns that pair back into a pointer into
 * the table, or null when it no longer fits. The controller hook then gets either the resumed
 * offer with its sold flag and refresh date, or a blank start.
 */
#include "buildings/SO_BuildingUniqueFunctionData_FoodcartTrade.h"

#include "buildings/BuildingUniqueFunctionEffectAction.h"
#include "buildings/IUniqueFunctionBuilding.h"
#include "engine/Log.h"

namespace Mirewick {

const FoodcartData* SO_BuildingUniqueFunctionData_FoodcartTrade::GetDepositDataByLevel(int lvl) const {
    for (const FoodcartData& data : _foodcartDatas) {
        if (data.BuildingLevel == lvl) {
            return &data;
        }
    }
    Engine::Log::Error(std::string(MISSING_LEVEL_MESSAGE) + std::to_string(lvl));
    return nullptr;
}

const TradeItemData* SO_BuildingUniqueFunctionData_FoodcartTrade::GetSavedOffer(int savedLevel,
                                                                                int tradeIndex) const {
    // Tested before the level lookup, so a state without an offer does not log a missing level.
    if (tradeIndex < 0) {
        return nullptr;
    }
    const FoodcartData* savedLevelData = GetDepositDataByLevel(savedLevel);
    if (savedLevelData == nullptr ||
        static_cast<std::size_t>(tradeIndex) >= savedLevelData->ItemData.size()) {
        return nullptr;
    }
    return &savedLevelData->ItemData[static_cast<std::size_t>(tradeIndex)];
}

void SO_BuildingUniqueFunctionData_FoodcartTrade::ActiveUniqueFunctionEffect(
    IUniqueFunctionBuilding& building, bool /*isLastLevelActive*/) {
    const int level = building.LevelBuilding();
    // A cart without a level has no trade; leaving here also avoids a logged miss.
    if (level <= 0) {
        return;
    }
    FoodcartSavedTrade saved;
    if (BuildingUniqueFunctionEffectAction::GetFoodcartSaveData) {
        saved = BuildingUniqueFunctionEffectAction::GetFoodcartSaveData(building.BuildingUniqueID());
    }
    // The saved level may differ from the current one. An offer saved as level 1, index 2 is still
    // resumed from the level 1 trade after the cart reaches level 2, while the controller gets the
    // level 2 trade beside it.
    const TradeItemData* savedOffer = GetSavedOffer(saved.BuildingLevel, saved.TradeDataIdx);

    // Without a trade for its level the cart gets no controller at all.
    const FoodcartData* foodcartData = GetDepositDataByLevel(level);
    if (foodcartData == nullptr || !BuildingUniqueFunctionEffectAction::SetFoodcartController) {
        return;
    }
    if (savedOffer != nullptr) {
        BuildingUniqueFunctionEffectAction::SetFoodcartController(building, *foodcartData, savedOffer,
                                                                  saved.IsSold, saved.RefreshDate);
    } else {
        // The sold flag and date belong to the lost offer, so they are dropped with it.
        BuildingUniqueFunctionEffectAction::SetFoodcartController(building, *foodcartData, nullptr, false, 0);
    }
}

void SO_BuildingUniqueFunctionData_FoodcartTrade::BuildingUnderConstruction(
    IUniqueFunctionBuilding& /*building*/, bool /*isEffectActive*/) {}

void SO_BuildingUniqueFunctionData_FoodcartTrade::BuildingDestroyed(IUniqueFunctionBuilding& /*building*/) {}

}  // namespace Mirewick
