#pragma once

#include "world/MapBuilding.h"

namespace Mirewick::World {

/// A stone building (stone works, clock tower): the plain building behaviour; a clock tower's
/// longer idle time comes from its variant's special effect.
class BuildingStone : public MapBuilding {
public:
    BuildingStone() = default;
};

}  // namespace Mirewick::World
