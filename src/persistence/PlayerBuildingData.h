#pragma once

#include <cstdint>
#include <string>

#include "engine/Math.h"

namespace Mirewick::World {

/// The saved state of one placed building. Records are never removed from the town: taking a
/// building off the map only sets `IsDeleted`, so each record keeps its index in the save for
/// ever. Dates are tick counts of the game clock.
class PlayerBuildingData {
public:
    PlayerBuildingData() = default;
    /// Everything but the unique ID, which the town gives the record when it is added.
    PlayerBuildingData(std::string variantID, std::int32_t level, Engine::Vec2Int cell,
                       std::int64_t buildDate, std::int64_t finishConstructionDate, float incomeNotClaimedYet,
                       std::string craftingItem, std::int32_t craftingAmount, std::int64_t craftingFinish,
                       bool isDeleted);

    std::string BuildingUniqueID;
    /// The building's static-data ID.
    std::string BuildingVariantID;
    /// Upgrade level, from 1.
    std::int32_t LevelBuilding = 1;
    /// The anchor cell.
    std::int32_t MatrixPositionX = 0;
    std::int32_t MatrixPositionY = 0;
    std::int64_t BuildDate = 0;
    /// Later than now while the building is under construction.
    std::int64_t FinishConstructionDate = 0;
    /// Idle income waiting to be collected.
    float IncomeNotClaimedYet = 0.0f;
    /// Item ID of the running crafting job; empty when not crafting.
    std::string LastCraftingItem;
    std::int32_t LastCraftingItemAmount = 0;
    /// When the running crafting job finishes (ticks); 0 when none.
    std::int64_t LastCraftingFinishTimeLeft = 0;
    bool IsDeleted = false;

    Engine::Vec2Int MatrixPosition() const { return {MatrixPositionX, MatrixPositionY}; }
    void SetMatrixPosition(Engine::Vec2Int cell) {
        MatrixPositionX = cell.x;
        MatrixPositionY = cell.y;
    }
    /// Same unique ID and same anchor cell: how the save finds a record again.
    bool SamePlacement(const PlayerBuildingData& other) const {
        return BuildingUniqueID == other.BuildingUniqueID && MatrixPosition() == other.MatrixPosition();
    }

    bool operator==(const PlayerBuildingData&) const = default;
};

}  // namespace Mirewick::World
