#pragma once

#include "world/MapBuilding.h"

namespace Mirewick::World {

/// The town hall, where the town is named; it adds the rename button to its info panel and
/// extends the removal of the base building.
class BuildingTownHall : public MapBuilding {
public:
    BuildingTownHall() = default;
};

}  // namespace Mirewick::World
