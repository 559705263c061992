#pragma once

#include "world/MapBuilding.h"

namespace Mirewick::World {

/// A hot spring: the plain building behaviour, visits and crafting as its levels give them.
class BuildingOnsen : public MapBuilding {
public:
    BuildingOnsen() = default;
};

}  // namespace Mirewick::World
