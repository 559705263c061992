#pragma once

#include <vector>

#include "persistence/PaymentCurrency.h"

namespace Mirewick {

/// An authored price: what one unit of something costs (an immediate redraw, a minute of
/// skipped waiting, an expansion region), normally one entry per currency.
class SO_PurchaseItemData {
public:
    std::vector<PaymentCurrency> Prices;
};

}  // namespace Mirewick
