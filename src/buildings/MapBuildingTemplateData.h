#pragma once

#include <string>

#include "engine/Math.h"

namespace Mirewick {

class SO_BuildingID;

/// What the map object builder needs to make the scene object of one building variant: which
/// building class it is and how many cells its footprint covers (width × height, from its anchor
/// cell towards +x and +y).
struct MapBuildingTemplateData {
    const SO_BuildingID* VariantID = nullptr;
    /// One of `BuildingTemplateClass::NAMES`.
    std::string Template;
    Engine::Vec2Int Footprint{1, 1};
};

}  // namespace Mirewick
