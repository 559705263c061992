#pragma once

#include <string>

#include "core/SO_ID.h"

namespace Mirewick {

/// The identity of a building variant and the name the player sees for it. Frogs sent to a
/// facility carry its `ID` as their destination, so the decorations' and ponds' shared
/// destinations are identities of this kind too.
class SO_BuildingID : public SO_ID {
public:
    SO_BuildingID() = default;
    SO_BuildingID(std::string id, std::string buildingName)
        : SO_ID(std::move(id)), BuildingName(std::move(buildingName)) {}

    std::string BuildingName;
    /// What the variant is for, in a sentence or two, as the info panel tells it; may be empty.
    std::string Description;
};

}  // namespace Mirewick
