#pragma once

#include "engine/Component.h"
#include "tutorial/TutorialPanelCloseWaiter.h"

namespace Mirewick {

namespace World {
class MapBuilding;
}

class SO_BuildingID;
class SO_ID;

/// The guest tutorials, shown when a guest centre stands in town and when its guest is there or
/// has left: their parts point the camera at the guest centre, tap it on the player's behalf
/// (which opens its panel, or claims the guest's reward) and close the tutorial once the player
/// has closed that panel.
class Guest_TutorialScenario : public Engine::Component {
public:
    struct References {
        /// The guest centre's building variant.
        const SO_BuildingID* _guestBuildingID = nullptr;
        const SO_ID* _guestTutorialID = nullptr;
        /// The stage that closes the guest tutorial after its panel.
        int _finishTutorialIDX = 1;
    };

    explicit Guest_TutorialScenario(References refs) : _refs(std::move(refs)) {}

    // Part actions.
    void InitializeGuestBuildingTutorial();
    /// Taps the guest centre, as the player would.
    void ClickBuildingObjectInfo();
    void AwaitPanelCloseFinishState();
    void GetPanelActiveState(bool state) { _panelWait.GetPanelActiveState(state); }
    void EndTutorial() { _panelWait.EndTutorial(); }

    World::MapBuilding* GuestBuilding() const { return guestBuilding; }
    bool IsPanelActive() const { return _panelWait.IsPanelActive(); }

protected:
    void OnDestroy() override { _panelWait.EndTutorial(); }

private:
    References _refs;
    World::MapBuilding* guestBuilding = nullptr;
    TutorialPanelCloseWaiter _panelWait;
};

}  // namespace Mirewick
