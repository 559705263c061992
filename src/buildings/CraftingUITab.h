#pragma once

#include <vector>

#include "buildings/PanelObjectInfoTab.h"
#include "core/Tr.h"
#include "engine/Channel.h"
#include "engine/ObjectTemplate.h"
#include "engine/Sprite.h"

namespace Engine {
class SceneObject;
class UiButton;
class UiImage;
class UiText;
}  // namespace Engine

namespace Mirewick {
class IRuntimeTimerController;
class ListingObjUITimer;
}  // namespace Mirewick

namespace Mirewick::World {

class CraftingController;
class CraftingSlotUI;

/// The crafting tab of the object info panel: the building's recipes (each row starts its
/// recipe when pressed, and none can be pressed while a batch runs or waits) and the batch
/// itself — its item, amount and countdown while it runs, with the skip-time offer, and the
/// item with a check mark and the collect button once it is done.
class CraftingUITab : public PanelObjectInfoTab {
public:
    static constexpr int INITIALIZE_POOL_UI_SIZE = 10;
    static constexpr const char* ITEM_AMOUNT_STR = TrMark("x");
    /// Shown when the backpack refuses a finished batch.
    static constexpr const char* BACKPACK_REFUSED_MSG = TrMark("Max Amount");

    struct Authored {
        Engine::SceneObject* panelTab = nullptr;
        Engine::UiImage* itemIconBorder = nullptr;
        Engine::UiImage* itemIconImage = nullptr;
        Engine::Sprite normalBorder;
        Engine::Sprite completeBorder;
        Engine::SceneObject* completedCheckMark = nullptr;
        Engine::UiText* craftingItemAmountText = nullptr;
        ListingObjUITimer* craftingTimerUI = nullptr;
        Engine::UiButton* skipTimeButton = nullptr;
        Engine::UiButton* collectButton = nullptr;
        /// One recipe row; its object carries a `CraftingSlotUI`.
        Engine::ObjectTemplate craftingSlotTemplate;
        Engine::SceneObject* listParent = nullptr;
        /// Shown in the batch's place while nothing is being crafted.
        Engine::SceneObject* idleHint = nullptr;
    };

    explicit CraftingUITab(Authored authored);
    ~CraftingUITab() override;

    void SetActiveTab(bool state) override;
    /// The panel opened for a crafting building.
    void SetCraftingData(CraftingController* controller);
    /// Collects the finished batch; rebuilds the tab when something was collected.
    void CollectCurrentCrafting();
    /// The runtime tick.
    void UpdateTimer(int second);

    bool IsActive() const { return isActive; }
    bool IsCompleted() const { return isCompleted; }
    CraftingController* Controller() const { return currentCraftingController; }
    const std::vector<CraftingSlotUI*>& PoolSlots() const { return _poolSlots; }
    /// The rows showing the current building's recipes, in order.
    const std::vector<CraftingSlotUI*>& Rows() const { return tempList; }

private:
    void BuildElements();
    void SetNoProcessing(bool completed);
    void SkipTime();
    CraftingSlotUI* GetSlot();
    void AddSlots(int amount);

    Authored _a;
    std::vector<CraftingSlotUI*> _poolSlots;
    std::vector<CraftingSlotUI*> tempList;
    IRuntimeTimerController* _timerController = nullptr;
    CraftingController* currentCraftingController = nullptr;
    bool isCompleted = false;
    bool isActive = false;
    Engine::Subscription _runtimeTick;
    Engine::Subscription _skipAction;
    Engine::Subscription _collectAction;
};

}  // namespace Mirewick::World
