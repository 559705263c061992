#pragma once

#include "world/MapBuilding.h"

namespace Mirewick::World {

/// The food cart, which sells one random item at a time; it adds the trade tab to its info panel
/// and stops its trade when it leaves the map.
class BuildingFoodcart : public MapBuilding {
public:
    BuildingFoodcart() = default;
};

}  // namespace Mirewick::World
