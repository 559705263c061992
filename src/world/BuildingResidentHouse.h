#pragma once

#include "world/MapBuilding.h"

namespace Mirewick::World {

/// A house where frogs live: the plain building behaviour; the frogs it houses come from its
/// variant's special effect.
class BuildingResidentHouse : public MapBuilding {
public:
    BuildingResidentHouse() = default;
};

}  // namespace Mirewick::World
