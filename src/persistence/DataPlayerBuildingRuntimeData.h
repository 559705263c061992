#pragma once

#include <cstdint>
#include <string>

namespace Mirewick {

/// How many objects of one variant the player has. A list keeps at most one entry per ID, and an
/// entry, once made, stays even when its count drops to 0.
struct DataPlayerBuildingRuntimeData {
    /// Variant ID (of a building or a decoration).
    std::string BuildingID;
    std::int32_t Count = 0;
};

}  // namespace Mirewick
