#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "buildings/IdleIncomeData.h"
#include "persistence/PaymentCurrency.h"

namespace Mirewick {

class SO_DecorationID;

/// One decoration variant: identity, picture (relative to the assets folder), the value shown in
/// its info panel, purchase price and visit income.
class SO_DecorationGeneralData {
public:
    const SO_DecorationID* VariantID = nullptr;
    std::string Icon;
    std::int32_t AffectionPoint = 0;
    std::vector<PaymentCurrency> Prices;
    IdleIncomeData IncomeData;
};

}  // namespace Mirewick
