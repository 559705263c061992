#pragma once

#include "world/MapBuilding.h"

namespace Mirewick::World {

/// A library: the plain building behaviour, visits and crafting as its levels give them.
class BuildingLibrary : public MapBuilding {
public:
    BuildingLibrary() = default;
};

}  // namespace Mirewick::World
