#include "core/SceneSetup.h"

#include "buildings/PlayerBankDepositSaveData.h"
#include "buildings/PlayerFoodcartTradeSaveData.h"
#include "buildings/UpgradeBuildingPrompt.h"
#include "core/ExitGameListener.h"
#include "core/ILoadingController.h"
#include "core/StaticAnimalGuestManager.h"
#include "core/StaticEventsManager.h"
#include "core/StaticFrogManager.h"
#include "core/StaticInterface.h"
#include "core/StaticMilestoneManager.h"
#include "core/StaticPlayerBusyState.h"
#include "engine/Log.h"
#include "frogs/FrogInitializeSpawner.h"
#include "persistence/BackpackManager.h"
#include "persistence/PlayerDataManager.h"
#include "persistence/StaticJsonPrefs.h"
#include "ponds/LandscapingDrawBuilder.h"
#include "shop/ShopController.h"
#include "time/RuntimeTimerController.h"
#include "tutorial/DialogueUI.h"
#include "ui/MainUIController.h"
#include "ui/NamingTown.h"
#include "ui/PlayerStatusUI.h"
#include "ui/VideoPlayer.h"
#include "world/MapInGridSystem.h"
#include "world/MapObjectBuilder.h"
#include "world/PlayerInputListener.h"
#include "world/PurchaseExpandMapPrompt.h"

namespace Mirewick::World {

void SceneSetup::OnCreate() {
    StaticJsonPrefs::InitializeData();
    StaticEventsManager::Initialize();
    PlayerBankDepositSaveData::Initialize();
    PlayerFoodcartTradeSaveData::Initialize();
    StaticPlayerBusyState::Initialize();
}

void SceneSetup::OnFirstFrame() {
    StartRoutine(StartUp());
}

Engine::Routine SceneSetup::StartUp() {
    if (auto* loading = StaticInterface::LoadingController) {
        loading->ShowingLoading();
    }

    // The counters join their channels before any value is published.
    for (PlayerStatusUI* status : _refs.statusUI) {
        status->Initialize();
    }
    _refs.timerControl->Initialize();
    RuntimeTimerController* timer = _refs.timerControl;
    // The backpack builds itself on its first frame, which is normally long done by now. Every
    // manager from here on may add or take items (a bought bundle, crafting, the food cart,
    // guests), and one that found no backpack would refuse them after the price was paid.
    BackpackManager* backpack = _refs.backpackManager;
    co_await Engine::WaitUntil{
        [timer, backpack] { return timer->IsSetupReady() && (!backpack || backpack->Backpack()); }};

    // Every manager joins its channels here; the player data goes last because loading the town
    // raises the channels the others have just joined.
    if (_refs.inputListener) {
        _refs.inputListener->Initialize();
    }
    if (_refs.exitGameListener) {
        _refs.exitGameListener->Initialize();
    }
    if (_refs.shopController) {
        _refs.shopController->Initialize();
    }
    if (_refs.upgradeBuildingPrompt) {
        _refs.upgradeBuildingPrompt->Initialize();
    }
    // The guests and the milestones load once the shop (and the upgrade limits) listen: the
    // milestones re-apply the unlocks and limits of every milestone reached so far.
    if (StaticAnimalGuestManager::OnLoadData.HasListeners()) {
        StaticAnimalGuestManager::OnLoadData.Invoke();
    }
    if (StaticMilestoneManager::OnLoadData.HasListeners()) {
        StaticMilestoneManager::OnLoadData.Invoke();
    }
    if (_refs.mainUIControl) {
        _refs.mainUIControl->Initialize();
    }
    if (_refs.gridSystem) {
        _refs.gridSystem->Initialize();
    }
    if (_refs.frogInitializeSpawner) {
        _refs.frogInitializeSpawner->Initialize();
    }
    if (_refs.landscapingDrawBuilder) {
        _refs.landscapingDrawBuilder->Initialize();
    }
    if (_refs.namingTown) {
        _refs.namingTown->Initialize();
    }
    if (_refs.videoPlayer) {
        _refs.videoPlayer->Initialize();
    }
    if (_refs.dialogueUI) {
        _refs.dialogueUI->Initialize();
    }
    if (_refs.expandMapPrompt) {
        _refs.expandMapPrompt->Initialize();
    }
    if (_refs.mapBuilder) {
        _refs.mapBuilder->Initialize();
    }
    if (_refs.playerData) {
        _refs.playerData->Initialize();
    }

    // Moving objects changes where frogs may walk: rescan when edit mode ends.
    _editingModeRescan = StaticEventsManager::OnEditingModeStateChanged.Subscribe([](bool editing) {
        if (!editing) {
            StaticAStar::OnMapScan.Invoke();
        }
    });
    StaticAStar::OnMapScan.Invoke();

    co_await Engine::WaitEndOfFrame{};

    _gameReady = true;
    if (StaticEventsManager::OnGameReady.HasListeners()) {
        StaticEventsManager::OnGameReady.Invoke();
    }
    if (auto* loading = StaticInterface::LoadingController) {
        loading->CloseLoading();
    }
}

}  // namespace Mirewick::World
