#pragma once

#include "persistence/PaymentCurrency.h"
#include "persistence/PlayerItemTransmissionData.h"

namespace Mirewick {

/// One food-cart offer: what is sold, how many, and for what.
struct TradeItemData {
    PlayerItemTransmissionData playerItem;
    PaymentCurrency price;
};

}  // namespace Mirewick
