#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "buildings/CraftingBuildingData.h"
#include "core/ChannelTypes.h"
#include "core/Tr.h"
#include "engine/Channel.h"
#include "engine/DateTime.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "persistence/PlayerItemTransmissionData.h"

namespace Engine {
class SceneObject;
}

namespace Mirewick {
class IRuntimeTimerController;
class SO_ID;
}  // namespace Mirewick

namespace Mirewick::World {

class CraftingIndicator;

/// The crafting of one building: one batch at a time, paid when it starts, finished after the
/// recipe's processing time, collected into the backpack.
///
/// The batch's end is kept twice: as a calendar date (what the save holds, so the batch runs on
/// while the game is closed or the building is upgraded) and as a runtime second of the game
/// clock (what the per-second check compares). Start-up converts the saved date into runtime
/// seconds once the clock has its data; a batch whose date passed while the game was closed is
/// finished on the first tick.
///
/// Idle → Running (a paid start, or a saved batch) → Finished (the indicator shows the item) →
/// Idle (collected). A batch that the backpack refuses stays finished and can be collected
/// later. The building owns the controller and drops it when it leaves the map; the saved
/// record keeps the batch.
class CraftingController {
public:
    static constexpr const char* INVALID_PURCHASE_PAYMENT_MSG = TrMark("Not Enough Pebbles");

    /// No recipes and no batch (a building's crafting before content gives it any).
    CraftingController() = default;
    /// `lastCraftingItem` is the saved batch (none when the record crafts nothing), finishing at
    /// date ticks `lastCraftingFinish`; the indicator is made hidden under the building.
    CraftingController(std::string buildingUniqueID, std::vector<CraftingBuildingData> craftingDatas,
                       std::optional<PlayerItemTransmissionData> lastCraftingItem,
                       std::int64_t lastCraftingFinish, CraftingIndicator* craftingFinishIndicator);
    virtual ~CraftingController();
    CraftingController(const CraftingController&) = delete;
    CraftingController& operator=(const CraftingController&) = delete;

    /// The tutorial to start the first time a batch finishes (only while it is not done yet).
    void SetCraftingTutorialID(const SO_ID* tutorialID);

    /// Each is called after the matching change, so the owner can have the crafting state saved.
    virtual void SetCraftingEventCallbacks(Callback onStartCrafting, Callback onCraftingCollected,
                                           Callback onPurchaseSkipTime);
    /// Places the finish indicator under `parent` at world `indicatorPos`, then waits for the
    /// clock and resumes a saved batch; run as a routine owned by the building.
    virtual Engine::Routine StartInitialize(Engine::SceneObject* parent, Engine::Vec2 indicatorPos,
                                            float indicatorRotation);
    /// Pays the recipe's fee and starts it; false (with "Not Enough Pebbles" at the pointer) when
    /// the fee cannot be paid, and false without a charge while a batch is running or waiting.
    virtual bool StartCraftingItem(const CraftingBuildingData& craftingData);
    /// The finished batch into the backpack; none (and nothing changes) before it finished or
    /// when the backpack refuses it.
    virtual std::optional<PlayerItemTransmissionData> CollectCrafting();
    /// A skip-time purchase moved the finish to `resultTime`.
    virtual void SkipProcessingTime(Engine::DateTime resultTime);
    /// The building leaves the map: the check stops, the indicator hides.
    virtual void DeactiveCraftingController();

    /// A batch is running, or finished and not collected yet.
    virtual bool IsProcess() const { return isProcess; }
    /// The item and amount of that batch.
    virtual std::optional<PlayerItemTransmissionData> CurrentItemOnCraft() const {
        return currentItemOnCraft;
    }
    /// The clock's runtime second at which the batch finishes.
    virtual double CurrentCraftingFinishInRuntime() const { return currentCraftingFinishInRuntime; }

    const std::vector<CraftingBuildingData>& CraftingItemList() const { return craftingDatas; }
    Engine::DateTime LastCraftingFinishTime() const { return lastCraftingFinishTime; }
    const std::string& BuildingUniqueID() const { return _buildingUniqueID; }
    /// The batch is over and waits to be collected (the indicator is shown).
    bool IsFinished() const { return isFinished; }
    CraftingIndicator* Indicator() const { return _craftingFinishIndicator; }

    /// The per-second check.
    void OnSecondUpdateProcess(int second);

private:
    void FinishCraftingProcess();
    void AttachCheck();
    IRuntimeTimerController* Clock();

    std::string _buildingUniqueID;
    const SO_ID* craftingFinishTutorialID = nullptr;
    std::vector<CraftingBuildingData> craftingDatas;
    std::optional<PlayerItemTransmissionData> currentItemOnCraft;
    Engine::DateTime lastCraftingFinishTime;
    double currentCraftingFinishInRuntime = 0.0;
    IRuntimeTimerController* _timerController = nullptr;
    CraftingIndicator* _craftingFinishIndicator = nullptr;
    Callback OnStartCrafting;
    Callback OnCraftingCollected;
    Callback OnPurhcaseSkipTime;
    bool isSetTutorial = false;
    bool isProcess = false;
    bool isFinished = false;
    Engine::Subscription _secondCheck;
};

}  // namespace Mirewick::World
