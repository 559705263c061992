#pragma once

#include <optional>

#include "core/ChannelTypes.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "persistence/PlayerItemTransmissionData.h"

namespace Engine {
class SceneObject;
}

namespace Mirewick::World {

/// The crafting logic of one building: one batch at a time, its finish kept in runtime seconds
/// of the game clock. The building owns it and drops it when it leaves the map.
///
/// This declares what a building reads from its controller; the controller itself answers it.
class CraftingController {
public:
    virtual ~CraftingController() = default;

    /// Each is called after the matching change, so the owner can have the crafting state saved.
    virtual void SetCraftingEventCallbacks(Callback onStartCrafting, Callback onCraftingCollected,
                                           Callback onPurchaseSkipTime) = 0;
    /// Places the finish indicator under `parent` at world `indicatorPos`, then waits for the
    /// clock and resumes a saved batch; run as a routine owned by the building.
    virtual Engine::Routine StartInitialize(Engine::SceneObject* parent, Engine::Vec2 indicatorPos,
                                            float indicatorRotation) = 0;
    /// The building leaves the map.
    virtual void DeactiveCraftingController() = 0;
    /// A batch is running, or finished and not collected yet.
    virtual bool IsProcess() const = 0;
    /// The item and amount of that batch.
    virtual std::optional<PlayerItemTransmissionData> CurrentItemOnCraft() const = 0;
    /// The clock's runtime second at which the batch finishes.
    virtual double CurrentCraftingFinishInRuntime() const = 0;
};

}  // namespace Mirewick::World
