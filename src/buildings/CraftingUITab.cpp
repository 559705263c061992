/*
 * Shows one controller's batch and recipes, and turns clicks on the rows and the two buttons into
 * calls on that controller. SetCraftingData binds the controller and BuildElements redraws
 * everything from it, taking rows from a pool that grows on demand; a successful start, skip or
 * collect redraws again. BuildElements draws a batch as running even when it is over, so
 * UpdateTimer has to follow it to switch to the finished look. The flag isCompleted makes that
 * switch happen once per rebuild.
 */
#include "buildings/CraftingUITab.h"

#include <utility>

#include "buildings/CraftingController.h"
#include "buildings/CraftingSlotUI.h"
#include "core/StaticEventsManager.h"
#include "core/StaticInterface.h"
#include "core/Tr.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "persistence/SO_PlayerItemData.h"
#include "shop/ISkipTimePurchaseController.h"
#include "shop/ListingObjUITimer.h"
#include "time/IRuntimeTimerController.h"
#include "ui/FloatingTextObj.h"

namespace Mirewick::World {

namespace {

// Any currency other than shiny pebbles gets the plain pebble picture.
const char* CurrencyIcon(PaymentCurrency::Currency_ID id) {
    return id == PaymentCurrency::Currency_ID::ShinyPebbles ? "ui/shiny_pebble.svg" : "ui/pebble.svg";
}

}  // namespace

// The clock may not be registered yet at this point; SetCraftingData looks it up again when it is
// still null.
CraftingUITab::CraftingUITab(Authored authored)
    : _a(std::move(authored)), _timerController(StaticInterface::RuntimeTimerController) {
    if (_a.skipTimeButton) {
        _skipAction = _a.skipTimeButton->OnClick.Subscribe([this] { SkipTime(); });
    }
    if (_a.collectButton) {
        _collectAction = _a.collectButton->OnClick.Subscribe([this] { CollectCurrentCrafting(); });
    }
    AddSlots(INITIALIZE_POOL_UI_SIZE);
    _runtimeTick =
        StaticEventsManager::OnOneSecondRuntime.Subscribe([this](int second) { UpdateTimer(second); });
    if (_a.panelTab) {
        _a.panelTab->SetActive(false);
    }
}

CraftingUITab::~CraftingUITab() = default;

void CraftingUITab::AddSlots(int amount) {
    // Without a template or a parent the pool stays as it is, GetSlot finds nothing and the recipe
    // list remains empty.
    if (!_a.craftingSlotTemplate.IsValid() || !_a.listParent) {
        return;
    }
    for (int i = 0; i < amount; ++i) {
        Engine::SceneObject& row =
            _a.listParent->GetScene().Instantiate(_a.craftingSlotTemplate, _a.listParent);
        auto* slot = row.GetComponentInChildren<CraftingSlotUI>(true);
        if (!slot) {
            Engine::Log::Error("The crafting row template has no row component");
            row.Destroy();
            // Further copies of the same template would fail the same way, so the loop stops here.
            return;
        }
        slot->ClearElement();
        _poolSlots.push_back(slot);
    }
}

// The first pass looks for a free row; if there is none the pool grows and the second pass looks
// again. Null means that growing gave no free row. A row counts as free until SetActive(true), so
// the caller must activate it before asking for the next one, or it gets the same row twice.
CraftingSlotUI* CraftingUITab::GetSlot() {
    for (int attempt = 0; attempt < 2; ++attempt) {
        for (CraftingSlotUI* slot : _poolSlots) {
            if (!slot->IsActive()) {
                return slot;
            }
        }
        AddSlots(INITIALIZE_POOL_UI_SIZE);
    }
    return nullptr;
}

void CraftingUITab::SetActiveTab(bool state) {
    // Set before the catch-up below, because UpdateTimer ignores calls while the tab is inactive.
    isActive = state;
    if (_a.panelTab) {
        _a.panelTab->SetActive(state);
    }
    // Shown again: the countdown (or the finished look) is brought up to this second at once.
    if (state && _timerController) {
        UpdateTimer(_timerController->CurrentRuntime_Second());
    }
}

// The tab keeps the bare pointer and uses it on later ticks and clicks, so the controller must
// stay alive until another one, or null, is set here. Null clears the rows and leaves the idle
// look.
void CraftingUITab::SetCraftingData(CraftingController* controller) {
    currentCraftingController = controller;
    BuildElements();
    if (!_timerController) {
        _timerController = StaticInterface::RuntimeTimerController;
    }
    if (_timerController) {
        UpdateTimer(_timerController->CurrentRuntime_Second());
    }
}

void CraftingUITab::BuildElements() {
    if (_a.itemIconImage) {
        _a.itemIconImage->SetVisible(false);
    }
    if (_a.collectButton) {
        _a.collectButton->SetVisible(false);
    }
    if (_a.completedCheckMark) {
        _a.completedCheckMark->SetActive(false);
    }
    // Reset before SetNoProcessing, which picks the border by this flag, and so that UpdateTimer
    // can switch to the finished look again.
    isCompleted = false;
    for (CraftingSlotUI* slot : tempList) {
        // Clearing makes the row inactive, which is what returns it to the pool for the loop
        // below.
        slot->ClearElement();
    }
    tempList.clear();
    CraftingController* controller = currentCraftingController;
    if (!controller) {
        SetNoProcessing(false);
        return;
    }
    // Also true for a finished batch that is not collected yet, so the rows stay locked until the
    // collect.
    const bool running = controller->IsProcess();
    const std::vector<CraftingBuildingData>& recipes = controller->CraftingItemList();
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        CraftingSlotUI* slot = GetSlot();
        if (!slot) {
            break;
        }
        const CraftingBuildingData& recipe = recipes[i];
        const SO_PlayerItemData* item = recipe.ItemCollected.ItemData;
        // A recipe without item data still gets a row, with a blank picture and title.
        slot->SetItemID(item ? item->Item_ID : std::string());
        slot->SetIcon(item ? Engine::Sprite(item->ItemIcon, {96, 96}) : Engine::Sprite());
        slot->SetTitle(item ? Tr(item->Item_Name) + " " + Tr(ITEM_AMOUNT_STR) +
                                  std::to_string(recipe.ItemCollected.Amount)
                            : std::string());
        // Only the first price is shown on the row.
        if (!recipe.Prices.empty()) {
            slot->SetPriceIcon(Engine::Sprite(CurrencyIcon(recipe.Prices.front().CurrencyID), {96, 96}));
            slot->SetPrice(recipe.Prices.front().Price);
        }
        slot->SetTimer(float(recipe.ProcessingTime));
        slot->SetButtonAction([this, controller, i] {
            // The row belongs to the controller it was built for; the list is read again, so a
            // row never starts a recipe the building no longer has.
            if (controller != currentCraftingController || i >= controller->CraftingItemList().size()) {
                return;
            }
            // A refused start leaves the tab as it is. After a start the rebuild locks all rows,
            // and UpdateTimer brings the new countdown to the current second.
            if (controller->StartCraftingItem(controller->CraftingItemList()[i])) {
                BuildElements();
                if (_timerController) {
                    UpdateTimer(_timerController->CurrentRuntime_Second());
                }
            }
        });
        slot->SetLock(!running);
        slot->SetActive(true);
        tempList.push_back(slot);
    }
    if (!running) {
        SetNoProcessing(false);
        return;
    }
    const std::optional<PlayerItemTransmissionData> item = controller->CurrentItemOnCraft();
    // The batch knows its item and amount but not its full time, so that is taken from the first
    // recipe making the same item ID. Without a match the bar is not set up.
    for (const CraftingBuildingData& recipe : recipes) {
        if (item && item->ItemData && recipe.ItemCollected.ItemData &&
            recipe.ItemCollected.ItemData->Item_ID == item->ItemData->Item_ID) {
            if (_a.craftingTimerUI) {
                _a.craftingTimerUI->SetFullTimeProgress(float(recipe.ProcessingTime));
                _a.craftingTimerUI->InitializeTimer(float(controller->CurrentCraftingFinishInRuntime()));
                _a.craftingTimerUI->Object().SetActive(true);
            }
            break;
        }
    }
    // From here the batch is drawn as running, with the skip button, whether or not its time is
    // over.
    if (_a.itemIconBorder) {
        _a.itemIconBorder->SetSprite(_a.normalBorder);
    }
    if (_a.itemIconImage && item && item->ItemData) {
        _a.itemIconImage->SetSprite(Engine::Sprite(item->ItemData->ItemIcon, {96, 96}));
        _a.itemIconImage->SetVisible(true);
    }
    if (_a.craftingItemAmountText) {
        _a.craftingItemAmountText->SetText(Tr(ITEM_AMOUNT_STR) + std::to_string(item ? item->Amount : 0));
        _a.craftingItemAmountText->SetVisible(true);
    }
    if (_a.skipTimeButton) {
        _a.skipTimeButton->SetVisible(true);
    }
    if (_a.idleHint) {
        _a.idleHint->SetActive(false);
    }
}

// Leaves the running look: `completed` true shows the item with the collect button and check mark,
// false shows the idle hint. The border follows isCompleted instead of the argument, so callers
// must have set that flag to the same value first.
void CraftingUITab::SetNoProcessing(bool completed) {
    if (_a.itemIconBorder) {
        _a.itemIconBorder->SetSprite(isCompleted ? _a.completeBorder : _a.normalBorder);
    }
    if (_a.itemIconImage) {
        _a.itemIconImage->SetVisible(completed);
    }
    if (_a.collectButton) {
        _a.collectButton->SetVisible(completed);
    }
    if (_a.completedCheckMark) {
        _a.completedCheckMark->SetActive(completed);
    }
    if (_a.craftingItemAmountText) {
        _a.craftingItemAmountText->SetVisible(false);
    }
    if (_a.craftingTimerUI) {
        _a.craftingTimerUI->Object().SetActive(false);
    }
    // Nothing left to wait for: a finished batch is collected, not skipped.
    if (_a.skipTimeButton) {
        _a.skipTimeButton->SetVisible(false);
    }
    if (_a.idleHint) {
        _a.idleHint->SetActive(!completed);
    }
}

void CraftingUITab::UpdateTimer(int second) {
    CraftingController* controller = currentCraftingController;
    if (!isActive || !controller || !controller->IsProcess()) {
        return;
    }
    // The finish second itself still counts as running: with a finish of 120.0, second 120 updates
    // the bar and second 121 switches to the finished look.
    if (controller->CurrentCraftingFinishInRuntime() >= double(second)) {
        if (_a.craftingTimerUI) {
            _a.craftingTimerUI->SetTimer(float(second), false);
        }
        return;
    }
    if (!isCompleted) {
        // Set before the call, which reads it for the border; later ticks then skip the switch
        // until a rebuild resets the flag.
        isCompleted = true;
        SetNoProcessing(true);
    }
}

void CraftingUITab::SkipTime() {
    CraftingController* controller = currentCraftingController;
    ISkipTimePurchaseController* skip = StaticInterface::SkipTimePurchaseController;
    if (!controller || !controller->IsProcess() || !skip) {
        return;
    }
    // The prompt gets the finish as a calendar date and answers with the new date, which the
    // controller turns into its own state; the tab itself changes nothing until then.
    skip->ShowPrompt(controller->LastCraftingFinishTime(), [this, controller](Engine::DateTime resultTime) {
        // The tab may have been bound to another controller by the time the answer comes.
        // Comparing addresses does not touch the old object.
        if (controller != currentCraftingController) {
            return;
        }
        controller->SkipProcessingTime(resultTime);
        // The rebuild gives the bar the new finish, and UpdateTimer then sets the current second.
        BuildElements();
        if (_timerController) {
            UpdateTimer(_timerController->CurrentRuntime_Second());
        }
    });
}

void CraftingUITab::CollectCurrentCrafting() {
    CraftingController* controller = currentCraftingController;
    if (!controller) {
        return;
    }
    if (controller->CollectCrafting()) {
        // A collected batch leaves the controller idle, so the rebuild ends in the idle look and
        // needs no UpdateTimer after it.
        BuildElements();
        return;
    }
    // An empty result means either that the batch is not over or that the backpack refused it;
    // only the refusal gets a message.
    if (controller->IsFinished() && _a.collectButton) {
        // The batch stays done and can be collected once the backpack takes it.
        Engine::Vec2 pointer{};
        // Without an input service the message appears at the zero position.
        if (const Engine::Input* input = _a.collectButton->GetScene().Service<Engine::Input>()) {
            pointer = input->PointerPosition();
        }
        StaticEventsManager::ShowingFloatingText.Invoke(Tr(BACKPACK_REFUSED_MSG), pointer,
                                                        FloatingTextObj::Position_State::Screen,
                                                        FloatingTextObj::Text_State::Invalid);
    }
}

}  // namespace Mirewick::World
