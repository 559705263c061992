#pragma once

#include "world/MapBuilding.h"

namespace Mirewick::World {

/// A log cabin: the plain building behaviour, visits and crafting as its levels give them.
class BuildingLog : public MapBuilding {
public:
    BuildingLog() = default;
};

}  // namespace Mirewick::World
