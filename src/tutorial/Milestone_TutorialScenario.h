#pragma once

#include "engine/Component.h"
#include "tutorial/TutorialPanelCloseWaiter.h"

namespace Mirewick {

class SO_ID;

/// The milestone tutorial, shown when a reached goal is first shown: its parts bring the main
/// interface back, open the goals panel and close the tutorial once the player has closed it.
class Milestone_TutorialScenario : public Engine::Component {
public:
    static constexpr int FINISH_TUTORIAL_IDX = 1;

    explicit Milestone_TutorialScenario(const SO_ID* milestoneTutorialID)
        : _milestoneTutorialID(milestoneTutorialID) {}

    // Part actions.
    void ShowMainUI();
    /// Opens (true) or closes the goals panel.
    void SetActiveMilestonePanel(bool state);
    void AwaitPanelCloseFinishState();
    void GetPanelActiveState(bool state) { _panelWait.GetPanelActiveState(state); }
    void EndTutorial() { _panelWait.EndTutorial(); }

    bool IsPanelActive() const { return _panelWait.IsPanelActive(); }

protected:
    void OnDestroy() override { _panelWait.EndTutorial(); }

private:
    const SO_ID* _milestoneTutorialID;
    TutorialPanelCloseWaiter _panelWait;
};

}  // namespace Mirewick
