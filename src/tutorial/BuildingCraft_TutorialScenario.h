#pragma once

#include <string>

#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "tutorial/TutorialPanelCloseWaiter.h"

namespace Mirewick {

namespace World {
class MapBuilding;
}

class SO_ID;

/// The crafting tutorials: shown when the first building that crafts stands in town, and when
/// the first batch is finished. Their parts point the camera at the building (the first one
/// that crafts, or the one whose batch finished), open its panel for the player, and close the
/// crafting tutorial once the player has closed that panel.
class BuildingCraft_TutorialScenario : public Engine::Component {
public:
    struct References {
        const SO_ID* _buildingCraftTutorialID = nullptr;
        /// The stage that closes the crafting tutorial after its panel.
        int _finishTutorialIdx = 1;
    };

    explicit BuildingCraft_TutorialScenario(References refs) : _refs(std::move(refs)) {}

    /// Joins `SetCraftBuildingTutorial`.
    void Initialize();
    /// The building whose crafting batch just finished.
    void SetBuildingCraft(const std::string& buildingUniqueID);

    // Part actions.
    void InitializeBuildingCraftTutorial();
    void InitializeCraftingFinishTutorial();
    /// Opens the building's info panel, as a tap on it would when it has nothing to collect.
    void ClickBuildingObjectInfo();
    void AwaitPanelCloseFinishState();
    void GetPanelActiveState(bool state) { _panelWait.GetPanelActiveState(state); }
    void EndTutorial() { _panelWait.EndTutorial(); }

    World::MapBuilding* CraftingBuilding() const { return craftingBuilding; }
    const std::string& CraftingBuildingUniqueID() const { return craftingBuildingUniqueID; }
    bool IsPanelActive() const { return _panelWait.IsPanelActive(); }

protected:
    void OnDestroy() override;

private:
    void FocusOn(World::MapBuilding* building);

    References _refs;
    World::MapBuilding* craftingBuilding = nullptr;
    Engine::Vec2Int buildingGround{};
    std::string craftingBuildingUniqueID;
    TutorialPanelCloseWaiter _panelWait;
    Engine::Subscription _setBuildingCraft;
};

}  // namespace Mirewick
