/*
 * Passes the tutorial's requests for the main interface and the goals panel to static event
 * channels, and has the panel waiter trigger the finishing stage.
 */
#include "tutorial/Milestone_TutorialScenario.h"

#include "core/StaticEventsManager.h"
#include "core/StaticMilestoneManager.h"

namespace Mirewick {

void Milestone_TutorialScenario::ShowMainUI() {
    StaticEventsManager::ShowMainUIState.Invoke(true);
}

void Milestone_TutorialScenario::SetActiveMilestonePanel(bool state) {
    StaticMilestoneManager::SetMilestonePnlState.Invoke(state);
}

void Milestone_TutorialScenario::AwaitPanelCloseFinishState() {
    // Copied so that the callback does not capture this component.
    const SO_ID* tutorial = _milestoneTutorialID;
    _panelWait.AwaitPanelCloseFinishState(
        *this, [tutorial] { StaticEventsManager::TriggerTutorial.Invoke(tutorial, FINISH_TUTORIAL_IDX); });
}

}  // namespace Mirewick
