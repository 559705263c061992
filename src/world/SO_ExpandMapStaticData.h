#pragma once

#include <vector>

#include "persistence/ExpandMapData.h"
#include "persistence/PaymentCurrency.h"

namespace Mirewick {

/// The land of a new town: its regions with their open or locked state, and the price of the
/// first locked region bought (each region bought doubles the price of the next).
class SO_ExpandMapStaticData {
public:
    std::vector<World::ExpandMapData> ExpandMapDefaultDatas;
    std::vector<PaymentCurrency> ExpandBasePrices;
};

}  // namespace Mirewick
