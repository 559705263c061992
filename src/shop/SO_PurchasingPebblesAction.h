#pragma once

#include <vector>

#include "persistence/PaymentCurrency.h"
#include "shop/SO_AbstactItemsPurchasingAction.h"

namespace Mirewick {

/// A currency pack: buying it pays the listed amounts into the wallet (Pebbles bought with
/// ShinyPebbles, for instance).
class SO_PurchasingPebblesAction : public SO_AbstactItemsPurchasingAction {
public:
    std::vector<PaymentCurrency> ItemsPurchased;

    bool OnItemPurchasing() const override;
};

}  // namespace Mirewick
