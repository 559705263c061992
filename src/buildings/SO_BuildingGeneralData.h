#pragma once

#include <string>
#include <vector>

#include "buildings/SO_BuildingDataPerLevel.h"

namespace Mirewick {

class SO_BuildingID;
class SO_BuildingUniqueFunctionData;

/// One building variant: its identity, its levels in order (element k is level k + 1, so the
/// count is the variant's maximum level) and the special effect it has while it stands, if any.
class SO_BuildingGeneralData {
public:
    const SO_BuildingID* VariantID = nullptr;
    std::vector<SO_BuildingDataPerLevel> DataPerLevels;
    /// Null for a plain building. The effect keeps per-run state, hence not const.
    SO_BuildingUniqueFunctionData* UniqueEffect = nullptr;

    /// The level-1 picture; empty for a variant without levels.
    const std::string& DefaultIcon() const;
    /// The purchase price; empty for a variant without levels.
    const std::vector<PaymentCurrency>& DefaultPrices() const;
};

}  // namespace Mirewick
