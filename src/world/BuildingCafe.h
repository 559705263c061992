#pragma once

#include "world/MapBuilding.h"

namespace Mirewick::World {

/// A café: the plain building behaviour, visits and crafting as its levels give them.
class BuildingCafe : public MapBuilding {
public:
    BuildingCafe() = default;
};

}  // namespace Mirewick::World
