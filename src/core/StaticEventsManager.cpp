/*
 * Replaces the hub's event lists with new ones, so that a scene starts without listeners from
 * before. `SceneSetup` registers this as a creation step, and it has to run before components
 * subscribe, because a listener that joined earlier is dropped. `SceneSetup` itself follows that
 * order: it joins `OnEditingModeStateChanged` only in its first-frame routine.
 */
#include "core/StaticEventsManager.h"

namespace Mirewick {

// Each event list in the header needs its own line here; one left out would not be created afresh.
// Calling this again in mid-game would disconnect every listener of these lists, while those of
// `OnGameReady` would remain.
void StaticEventsManager::Initialize() {
    OnPlayerInputClickObject.Create();
    OnEditingModeStateChanged.Create();
    OnPanelActiveStateChange.Create();
    OnPlayerPebblesInitialize.Create();
    OnPlayerPebblesUpdate.Create();
    OnPlayerShinyPebblesInitialize.Create();
    OnPlayerShinyPebblesUpdate.Create();
    OnOneSecondRuntime.Create();
    OnDrawTile.Create();
    OnExpandMapPurchased.Create();
    OnExpandMapDataLoaded.Create();
    OnPondPurchased.Create();
    OnPondBuilded.Create();
    OnPondLoaded.Create();
    OnBuildingPurchased.Create();
    OnDecorationPurchased.Create();
    OnBuildingBuilded.Create();
    OnBuildingLoaded.Create();
    OnConstructionFinished.Create();
    ShowingFloatingText.Create();
    SetMapBuildingToModify.Create();
    OnBuildingEdited.Create();
    SetBuildingToUpgrade.Create();
    OnInitializeUpgradeBuilding.Create();
    SetBuildingToDestroy.Create();
    SetMapDecorationToModify.Create();
    SetDecorationToDestroy.Create();
    OnPopulationsFrogUpdate.Create();
    SpawnParticleEffect.Create();
    TriggerTutorial.Create();
    OnPlayerUnderTutorialState.Create();
    SetCraftBuildingTutorial.Create();
    ShowMainUIState.Create();
    TriggerDialogue.Create();
    PlayVideo.Create();
    OnPondSpawnFrog.Create();
    DispossessFrog.Create();
    OnUpgradeBuildingPrompt.Create();
    OnExpandMapPrompt.Create();
    SetAudioState.Create();
    PlaySoundEffect.Create();
    NamingTown.Create();
    SetWorldName.Create();
    OnChangeWorldName.Create();
    SetFTUE.Create();
    OnLandscapingMode.Create();
    OnDeletedPond.Create();
    SetTimeControllerData.Create();
    AddRuntimeSecond.Create();
    OnPlayerAFK.Create();
    OnPlayerBackFromAFK.Create();
    OnBuildingFunctionUpdate.Create();
    OnBuildingIncome.Create();
    OnVolumeSetting.Create();
    OpenWatchingAdsPrompt.Create();
}

}  // namespace Mirewick
