#pragma once

#include <vector>

#include "persistence/PlayerItemTransmissionData.h"
#include "shop/SO_AbstactItemsPurchasingAction.h"

namespace Mirewick {

/// A bundle of items: buying it puts the listed amounts into the backpack, where crafting and
/// the guests' picnic mat can use them.
class SO_PurchasingBackpackItemsAction : public SO_AbstactItemsPurchasingAction {
public:
    std::vector<PlayerItemTransmissionData> ItemsPurchased;

    /// The backpack has room for every line.
    bool CanBeGiven() const override;
    /// Adds every line or, should one not fit, none.
    bool OnItemPurchasing() const override;
};

}  // namespace Mirewick
