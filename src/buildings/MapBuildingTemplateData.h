#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "buildings/VisitorTemplateData.h"
#include "engine/Math.h"

namespace Mirewick {

class SO_BuildingID;

/// What the map object builder needs to make the scene object of one building variant: which
/// building class it is and how many cells its footprint covers (width × height, from its anchor
/// cell towards +x and +y).
struct MapBuildingTemplateData {
    /// The frogs watching an open theatre's show at one of its levels.
    struct AudienceData {
        std::int32_t LevelBuilding = 0;
        std::vector<VisitorTemplateData> FrogSprites;
    };

    MapBuildingTemplateData() = default;
    MapBuildingTemplateData(const SO_BuildingID* variantID, std::string templateClass,
                            Engine::Vec2Int footprint, std::vector<AudienceData> audience = {})
        : VariantID(variantID),
          Template(std::move(templateClass)),
          Footprint(footprint),
          Audience(std::move(audience)) {}

    const SO_BuildingID* VariantID = nullptr;
    /// One of `BuildingTemplateClass::NAMES`.
    std::string Template;
    Engine::Vec2Int Footprint{1, 1};
    /// Only for `BuildingOpenTheater`: its audience per level.
    std::vector<AudienceData> Audience;
};

}  // namespace Mirewick
