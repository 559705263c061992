#pragma once

#include <vector>

#include "buildings/FoodcartData.h"
#include "buildings/SO_BuildingUniqueFunctionData.h"
#include "shop/SO_PurchaseItemData.h"

namespace Mirewick {

/// A food cart sells one offer at a time: whenever it stands working it resumes its saved offer
/// and gets its level's trade, through the food-cart hooks of
/// `BuildingUniqueFunctionEffectAction`.
class SO_BuildingUniqueFunctionData_FoodcartTrade : public SO_BuildingUniqueFunctionData {
public:
    static constexpr const char* MISSING_LEVEL_MESSAGE = "Error Missing Deposit Data Level: ";

    std::vector<FoodcartData> _foodcartDatas;
    /// What drawing a new offer at once costs (empty: the cart offers no redraw).
    SO_PurchaseItemData RefreshNowPrices;

    /// The trade whose `BuildingLevel` equals `lvl`; a miss is logged and yields null.
    const FoodcartData* GetDepositDataByLevel(int lvl) const;
    /// The offer at `tradeIndex` of the trade of `savedLevel`; null when either is gone (the
    /// content may have changed since the state was saved).
    const TradeItemData* GetSavedOffer(int savedLevel, int tradeIndex) const;

    void ActiveUniqueFunctionEffect(IUniqueFunctionBuilding& building, bool isLastLevelActive) override;
    void BuildingUnderConstruction(IUniqueFunctionBuilding& building, bool isEffectActive) override;
    void BuildingDestroyed(IUniqueFunctionBuilding& building) override;
};

}  // namespace Mirewick
