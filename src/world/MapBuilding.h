#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "persistence/PlayerItemTransmissionData.h"
#include "world/IMapObject.h"

namespace Mirewick {
class SO_BuildingID;
}

namespace Mirewick::World {

/// Base of every building on the map: a component on a pooled scene object that stands on its
/// footprint's cells, shows the picture of its level, may earn visit income and may craft.
///
/// This declares what the grid and the save layer read from a building; the building classes
/// themselves answer it.
class MapBuilding : public Engine::Component, public IMapObject {
public:
    MapObjectId GetObjectId() override { return MapObjectId::Building; }

    /// The variant (its identity and display name).
    virtual const SO_BuildingID* BuildingVariantID() const = 0;
    /// Empty while pooled or removed.
    virtual const std::string& BuildingUniqueID() const = 0;
    /// The footprint's pivot cell.
    virtual Engine::Vec2Int MatrixPosition() const = 0;
    /// Construction is over (strictly before the clock's current time) and it stands in the town.
    virtual bool IsActiveAndOperation() = 0;
    /// Pebbles earned by visits and not collected yet; 0 without visit income.
    virtual float GetIncomeNotClaimedYet() = 0;
    /// The item being crafted, while crafting.
    virtual std::optional<PlayerItemTransmissionData> GetCurrentCrafting() = 0;
    /// Ticks of the date-time at which the running crafting job finishes; 0 when none runs.
    virtual std::int64_t GetFinishCraftingTime() = 0;
    /// It has a crafting controller.
    virtual bool IsCraftingBuilding() = 0;
};

}  // namespace Mirewick::World
