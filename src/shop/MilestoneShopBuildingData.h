#pragma once

#include <cstdint>

namespace Mirewick {

class SO_BuildingID;

/// How many of one building the player may own and whether the shop offers it at all. The
/// authored values are where a new town starts; milestones unlock buildings and raise amounts.
struct MilestoneShopBuildingData {
    const SO_BuildingID* BuildingID = nullptr;
    std::int32_t Amount = 0;
    bool IsUnlocked = false;
};

}  // namespace Mirewick
