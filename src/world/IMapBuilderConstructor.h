#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "world/IMapObject.h"

namespace Mirewick {
class SO_BuildingID;
}

namespace Mirewick::World {

/// A construction site as the map object builder sees it: the builder makes one from the object
/// template named `TEMPLATE_NAME` (or the template the scene assembly hands it) for every building
/// that is bought, upgraded or loaded while still being built, starts it with `Initialize` and then
/// records it on every covered cell as their map object.
///
/// The template's tree carries one component implementing this (found with
/// `GetComponentInChildren`). The site reports completion through `OnConstructionFinished` and
/// destroys itself; nothing of it is saved.
class IMapBuilderConstructor : public IMapObject {
public:
    static constexpr const char* TEMPLATE_NAME = "MapBuilderConstructor";

    /// Called once, right after the site is made. `buildingIcon` is the picture path of the level
    /// being built; `buildingLevel` is that level (sites do not need it); `finishConstructionDate`
    /// is in ticks; `singlePosition` is the anchor cell stored with the building record and
    /// `gridsPos` every covered cell, anchor first.
    virtual void Initialize(const std::string& uniqueID, const SO_BuildingID* buildingID,
                            const std::string& buildingIcon, int buildingLevel, double fullConstructionTime,
                            std::int64_t finishConstructionDate, Engine::Vec2Int singlePosition,
                            const std::vector<Engine::Vec2Int>& gridsPos) = 0;
};

}  // namespace Mirewick::World
