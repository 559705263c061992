#pragma once

#include "world/MapBuilding.h"

namespace Mirewick::World {

/// The bank, which runs deposits that pay back with profit; it adds the deposit tab to its info
/// panel and stops its deposit when it leaves the map.
class BuildingBank : public MapBuilding {
public:
    BuildingBank() = default;
};

}  // namespace Mirewick::World
