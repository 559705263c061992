/*
 * Looks up the guest centre, moves the camera to it, taps it for the player and waits for its
 * panel to close before triggering the finishing stage. InitializeGuestBuildingTutorial has to run
 * before ClickBuildingObjectInfo, which does nothing while no building has been found.
 */
#include "tutorial/Guest_TutorialScenario.h"

#include "core/PlayerDataEvents.h"
#include "core/StaticEventsManager.h"
#include "engine/Log.h"
#include "tutorial/TutorialCameraFocus.h"
#include "world/MapBuilding.h"

namespace Mirewick {

using World::PlayerDataEvents;

void Guest_TutorialScenario::InitializeGuestBuildingTutorial() {
    guestBuilding = PlayerDataEvents::GetPlayerBuildingByID
                        ? PlayerDataEvents::GetPlayerBuildingByID(_refs._guestBuildingID)
                        : nullptr;
    if (!guestBuilding) {
        Engine::Log::Warning("The guest tutorial finds no guest centre in town");
        return;
    }
    TutorialCameraFocus::MoveToObject(guestBuilding);
}

void Guest_TutorialScenario::ClickBuildingObjectInfo() {
    if (guestBuilding) {
        guestBuilding->OnPlayerClick();
    }
}

void Guest_TutorialScenario::AwaitPanelCloseFinishState() {
    // The callback holds copies of the ID and stage, so it does not reach back into this
    // component.
    const SO_ID* tutorial = _refs._guestTutorialID;
    const int finish = _refs._finishTutorialIDX;
    _panelWait.AwaitPanelCloseFinishState(
        *this, [tutorial, finish] { StaticEventsManager::TriggerTutorial.Invoke(tutorial, finish); });
}

}  // namespace Mirewick
