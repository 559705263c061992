#pragma once

#include <string>

#include "core/Tr.h"
#include "engine/Channel.h"
#include "world/MapBuilding.h"

namespace Mirewick::World {

/// The town hall, where the town is named. Its info panel shows the town's name as its title
/// and offers one rename per hall: once a new name has been given, a marker in the save store
/// (keyed by the hall's unique ID) keeps the rename button greyed. Taking the hall off the map —
/// removing it, or the construction of an upgrade — deletes the marker, so a hall built again
/// may rename the town once more.
class BuildingTownHall : public MapBuilding {
public:
    static constexpr const char* RENAME_TOWN_KEY_DATA = "Town Rename Key TownHall UniqueID:";
    static constexpr const char* LEVEL_BUILDING_INFO_STR = TrMark("Lv.");

    BuildingTownHall() = default;

    void SetPanelInfo(PanelObjectInfo* panel) override;
    void DeactiveSceneObject() override;

    /// Opens the town-naming prompt and waits for its answer.
    void RenameTown();
    /// The prompt's answer: a name other than the current one uses up this hall's rename.
    void RenameConfirmed(const std::string& newTownName);

    bool IsRenameAvailable() const;
    const std::string& CurrentTownName() const { return currentTownName; }
    static std::string RenameKey(const std::string& uniqueID);

private:
    std::string currentTownName;
    Engine::Subscription _renameAnswer;
};

}  // namespace Mirewick::World
