#pragma once

#include "world/MapBuilding.h"

namespace Mirewick::World {

/// The open-air theatre, whose visitors put on a show; its show logic extends the frog visits
/// and the removal of the base building.
class BuildingOpenTheater : public MapBuilding {
public:
    BuildingOpenTheater() = default;
};

}  // namespace Mirewick::World
