/*
 * Chooses the building a crafting tutorial shows and moves the camera to it. Both starting actions
 * end in `FocusOn`, which keeps the building for the later step that opens its panel. The finish
 * tutorial looks its building up by the ID last received through `SetCraftBuildingTutorial`, so
 * that event has to arrive before the action runs.
 */
#include "tutorial/BuildingCraft_TutorialScenario.h"

#include "core/PlayerDataEvents.h"
#include "core/StaticEventsManager.h"
#include "engine/Log.h"
#include "tutorial/TutorialCameraFocus.h"
#include "world/MapBuilding.h"

namespace Mirewick {

using World::PlayerDataEvents;

void BuildingCraft_TutorialScenario::Initialize() {
    _setBuildingCraft = StaticEventsManager::SetCraftBuildingTutorial.Subscribe(
        [this](const std::string& uniqueID) { SetBuildingCraft(uniqueID); });
}

void BuildingCraft_TutorialScenario::OnDestroy() {
    _setBuildingCraft.Leave();
    _panelWait.EndTutorial();
}

void BuildingCraft_TutorialScenario::SetBuildingCraft(const std::string& buildingUniqueID) {
    craftingBuildingUniqueID = buildingUniqueID;
}

void BuildingCraft_TutorialScenario::InitializeBuildingCraftTutorial() {
    // The lookup is a callable that may not be set; in that case null is passed on and `FocusOn`
    // logs the warning.
    FocusOn(PlayerDataEvents::GetPlayerCraftBuilding ? PlayerDataEvents::GetPlayerCraftBuilding() : nullptr);
}

void BuildingCraft_TutorialScenario::InitializeCraftingFinishTutorial() {
    // The building whose batch finished, not merely the first one that crafts.
    FocusOn(PlayerDataEvents::GetSpesificBuildingByUniqueID
                ? PlayerDataEvents::GetSpesificBuildingByUniqueID(craftingBuildingUniqueID)
                : nullptr);
}

void BuildingCraft_TutorialScenario::FocusOn(World::MapBuilding* building) {
    // Stored even when null, so `ClickBuildingObjectInfo` does nothing instead of opening the
    // building of an earlier tutorial.
    craftingBuilding = building;
    if (!building) {
        Engine::Log::Warning("The crafting tutorial finds no building to show");
        return;
    }
    buildingGround = building->MatrixPosition();
    TutorialCameraFocus::MoveToObject(building);
}

void BuildingCraft_TutorialScenario::ClickBuildingObjectInfo() {
    if (craftingBuilding) {
        StaticEventsManager::OnPlayerInputClickObject.Invoke(craftingBuilding);
    }
}

void BuildingCraft_TutorialScenario::AwaitPanelCloseFinishState() {
    // Copied into locals so that the callback captures two plain values and does not reach back
    // into this component when it runs.
    const SO_ID* tutorial = _refs._buildingCraftTutorialID;
    const int finish = _refs._finishTutorialIdx;
    _panelWait.AwaitPanelCloseFinishState(
        *this, [tutorial, finish] { StaticEventsManager::TriggerTutorial.Invoke(tutorial, finish); });
}

}  // namespace Mirewick
