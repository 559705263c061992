/*
 * Runs a building's crafting one batch at a time: start, wait on the one-second event, finish,
 * collect. isProcess stays true from the start until the batch is collected, and isFinished marks
 * the part in which it waits. The finish time is held twice, as a date and as a second of the
 * running clock, and the two must change together. A saved batch resumes only once StartInitialize
 * has run.
 */
#include "buildings/CraftingController.h"

#include <utility>

#include "buildings/CraftingIndicator.h"
#include "core/PlayerDataEvents.h"
#include "core/StaticEventsManager.h"
#include "core/StaticInterface.h"
#include "core/Tr.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "persistence/PlayerWallet.h"
#include "persistence/SO_PlayerItemData.h"
#include "persistence/StaticPlayerBackpack.h"
#include "time/IRuntimeTimerController.h"
#include "ui/FloatingTextObj.h"

namespace Mirewick::World {

// A saved batch is only stored here; isProcess is set for it in StartInitialize, when the clock is
// ready. The timer service may still be null at this point.
CraftingController::CraftingController(std::string buildingUniqueID, std::vector<CraftingBuildingData> datas,
                                       std::optional<PlayerItemTransmissionData> lastCraftingItem,
                                       std::int64_t lastCraftingFinish,
                                       CraftingIndicator* craftingFinishIndicator)
    : _buildingUniqueID(std::move(buildingUniqueID)),
      craftingDatas(std::move(datas)),
      currentItemOnCraft(std::move(lastCraftingItem)),
      lastCraftingFinishTime(lastCraftingFinish),
      _timerController(StaticInterface::RuntimeTimerController),
      _craftingFinishIndicator(craftingFinishIndicator) {
    if (_craftingFinishIndicator) {
        _craftingFinishIndicator->SetActive(false);
    }
}

// The subscription goes first, because its handler captures `this`.
CraftingController::~CraftingController() {
    _secondCheck.Leave();
    // The indicator was made for this controller; a building that crafts again gets a new one.
    if (_craftingFinishIndicator) {
        _craftingFinishIndicator->Object().Destroy();
    }
}

// Looks the service up again while it is null, so a controller built before the timer still finds
// it. The result can be null, and callers have to check it.
IRuntimeTimerController* CraftingController::Clock() {
    if (!_timerController) {
        _timerController = StaticInterface::RuntimeTimerController;
    }
    return _timerController;
}

void CraftingController::SetCraftingTutorialID(const SO_ID* tutorialID) {
    craftingFinishTutorialID = tutorialID;
    isSetTutorial = tutorialID != nullptr;
}

void CraftingController::SetCraftingEventCallbacks(Callback onStartCrafting, Callback onCraftingCollected,
                                                   Callback onPurchaseSkipTime) {
    OnStartCrafting = std::move(onStartCrafting);
    OnCraftingCollected = std::move(onCraftingCollected);
    OnPurhcaseSkipTime = std::move(onPurchaseSkipTime);
}

// Assigning to _secondCheck lets the controller hold one tick subscription, which
// FinishCraftingProcess and CollectCrafting leave again.
void CraftingController::AttachCheck() {
    _secondCheck = StaticEventsManager::OnOneSecondRuntime.Subscribe(
        [this](int second) { OnSecondUpdateProcess(second); });
}

// Places the indicator at once, then waits until the clock exists and has its data. The routine
// uses `this` after the wait, so the controller must still exist when it resumes.
Engine::Routine CraftingController::StartInitialize(Engine::SceneObject* parent, Engine::Vec2 indicatorPos,
                                                    float indicatorRotation) {
    if (_craftingFinishIndicator) {
        _craftingFinishIndicator->SetPosition(parent, indicatorPos, indicatorRotation);
    }
    co_await Engine::WaitUntil{[this] { return Clock() && Clock()->IsInitializeData(); }};
    IRuntimeTimerController* clock = Clock();
    if (currentItemOnCraft && currentItemOnCraft->ItemData) {
        // Turns the saved date into a second of this run: at second 50, with 30 seconds left, the
        // target is 80.
        isProcess = true;
        // Negative when the batch finished while the game was closed: the first tick finishes it.
        currentCraftingFinishInRuntime = double(clock->CurrentRuntime_Second()) +
                                         lastCraftingFinishTime.SecondsSince(clock->CurrentTime_DateTime());
        AttachCheck();
    } else {
        isProcess = false;
    }
}

// The comparison is strict: a target of 80 finishes on tick 81, while CollectCrafting already
// accepts a clock reading of 80.
void CraftingController::OnSecondUpdateProcess(int second) {
    if (isProcess && currentCraftingFinishInRuntime < double(second)) {
        FinishCraftingProcess();
    }
}

// Leaves the tick first, so a batch finishes once. isProcess stays true, which blocks a new batch
// until this one is collected.
void CraftingController::FinishCraftingProcess() {
    _secondCheck.Leave();
    isFinished = true;
    if (_craftingFinishIndicator) {
        if (currentItemOnCraft && currentItemOnCraft->ItemData) {
            _craftingFinishIndicator->SetSpriteIcon(Engine::Sprite(currentItemOnCraft->ItemData->ItemIcon));
        }
        _craftingFinishIndicator->SetActive(true);
    }
    // The saved-tutorial query can be unset, so it is tested before the call. The building is
    // announced before the tutorial is triggered.
    if (isSetTutorial && PlayerDataEvents::IsTutorialSaved &&
        !PlayerDataEvents::IsTutorialSaved(craftingFinishTutorialID)) {
        StaticEventsManager::SetCraftBuildingTutorial.Invoke(_buildingUniqueID);
        StaticEventsManager::TriggerTutorial.Invoke(craftingFinishTutorialID, 0);
    }
}

bool CraftingController::StartCraftingItem(const CraftingBuildingData& craftingData) {
    IRuntimeTimerController* clock = Clock();
    if (isProcess || !clock) {
        // The tab offers no recipe while a batch runs or waits; nothing is charged twice.
        return false;
    }
    if (!PlayerWallet::IsPurchasePayment(craftingData.Prices)) {
        // The scene is reached through the indicator; without it or an input service the text
        // appears at the default position.
        Engine::Vec2 pointer{};
        if (_craftingFinishIndicator) {
            if (const Engine::Input* input = _craftingFinishIndicator->GetScene().Service<Engine::Input>()) {
                pointer = input->PointerPosition();
            }
        }
        StaticEventsManager::ShowingFloatingText.Invoke(Tr(INVALID_PURCHASE_PAYMENT_MSG), pointer,
                                                        FloatingTextObj::Position_State::Screen,
                                                        FloatingTextObj::Text_State::Invalid);
        return isProcess;
    }
    // Both finish times are set before the callback, so it sees the new batch complete: 20 seconds
    // started at second 100 give a target of 120.
    isProcess = true;
    isFinished = false;
    currentItemOnCraft = craftingData.ItemCollected;
    lastCraftingFinishTime = clock->CurrentTime_DateTime().AddSeconds(craftingData.ProcessingTime);
    currentCraftingFinishInRuntime = double(clock->CurrentRuntime_Second()) + craftingData.ProcessingTime;
    if (OnStartCrafting) {
        OnStartCrafting();
    }
    AttachCheck();
    if (craftingData._sfxOnCraftingStarted) {
        StaticEventsManager::PlaySoundEffect.Invoke(craftingData._sfxOnCraftingStarted);
    }
    return true;
}

std::optional<PlayerItemTransmissionData> CraftingController::CollectCrafting() {
    IRuntimeTimerController* clock = Clock();
    if (!isProcess || !clock || currentCraftingFinishInRuntime > double(clock->CurrentRuntime_Second()) ||
        !currentItemOnCraft) {
        return std::nullopt;
    }
    // Checked before any state changes, so a batch the backpack refuses stays ready to be
    // collected later.
    if (!StaticPlayerBackpack::IsValidIncrease(*currentItemOnCraft)) {
        return std::nullopt;
    }
    // Copied before the callback runs, so the returned item does not depend on what the callback
    // does. currentItemOnCraft keeps its value; isProcess alone tells that no batch is left.
    const PlayerItemTransmissionData collected = *currentItemOnCraft;
    isProcess = false;
    isFinished = false;
    _secondCheck.Leave();
    if (_craftingFinishIndicator) {
        _craftingFinishIndicator->SetActive(false);
    }
    if (OnCraftingCollected) {
        OnCraftingCollected();
    }
    // The recipe is found again by its product's ID, since a resumed batch knows only the item.
    // The first match ends the search, even if it has no sound.
    for (const CraftingBuildingData& recipe : craftingDatas) {
        if (recipe.ItemCollected.ItemData && collected.ItemData &&
            recipe.ItemCollected.ItemData->Item_ID == collected.ItemData->Item_ID) {
            if (recipe._sfxOnCraftingClaimed) {
                StaticEventsManager::PlaySoundEffect.Invoke(recipe._sfxOnCraftingClaimed);
            }
            break;
        }
    }
    return collected;
}

// Moves the finish time but does not finish the batch itself; the tick does that. A result time
// equal to now, at second 100, gives a target of 100 and finishes on tick 101.
void CraftingController::SkipProcessingTime(Engine::DateTime resultTime) {
    IRuntimeTimerController* clock = Clock();
    if (!isProcess || !clock) {
        return;
    }
    lastCraftingFinishTime = resultTime;
    currentCraftingFinishInRuntime =
        double(clock->CurrentRuntime_Second()) + resultTime.SecondsSince(clock->CurrentTime_DateTime());
    if (OnPurhcaseSkipTime) {
        OnPurhcaseSkipTime();
    }
}

// Stops the tick and hides the indicator but leaves the batch's own state as it is.
void CraftingController::DeactiveCraftingController() {
    _secondCheck.Leave();
    OnStartCrafting = nullptr;
    OnCraftingCollected = nullptr;
    if (_craftingFinishIndicator) {
        _craftingFinishIndicator->SetActive(false);
    }
}

}  // namespace Mirewick::World
