#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "buildings/CraftingBuildingData.h"
#include "buildings/IdleIncomeData.h"
#include "buildings/VisitorTemplateData.h"
#include "engine/Math.h"
#include "persistence/PaymentCurrency.h"

namespace Mirewick {

/// Everything one level of one building variant needs: what reaching it costs and how long it
/// takes to build, how the building looks, where its indicators float, what visits pay and what
/// it can craft. Pictures are paths relative to the assets folder.
struct SO_BuildingDataPerLevel {
    std::int32_t Level = 1;
    /// Purchase price for level 1, upgrade price for higher levels.
    std::vector<PaymentCurrency> Prices;
    /// Seconds to build this level (a new building or the upgrade to it).
    double ConstructionTime = 0.0;
    Engine::Vec3 SpriteOffset;
    Engine::Vec3 SpriteScale{1.0f, 1.0f, 1.0f};
    Engine::Vec3 IncomeIndicatorPositionOffset;
    /// Degrees about the view axis.
    float IncomeIndicatorRotation = 0.0f;
    Engine::Vec3 CraftingIndicatorPositionOffset;
    float CraftingIndicatorRotation = 0.0f;
    /// The building's picture at this level, also its icon in panels.
    std::string BuildingIcon;
    /// Visiting frogs as the info panel shows them, one per visitor slot.
    std::vector<std::string> FrogSprites;
    /// Visitor figures shown on the building, one per visitor slot.
    std::vector<VisitorTemplateData> FrogVisitorsTemplates;
    Mirewick::IdleIncomeData IdleIncomeData;
    /// Empty for a building that does not craft.
    std::vector<CraftingBuildingData> CraftingDatas;
};

}  // namespace Mirewick
