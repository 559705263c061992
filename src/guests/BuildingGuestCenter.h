#pragma once

#include "world/MapBuilding.h"

/// The guest centre, which attracts animal guests chosen by the buildings in town and the items
/// on its picnic mat; a tap opens the guest panel instead of the info panel, and loading it
/// brings back its guests.
class BuildingGuestCenter : public Mirewick::World::MapBuilding {
public:
    BuildingGuestCenter() = default;
};
