/*
 * Fills the town hall's info panel and handles its single rename of the town. RenameTown
 * subscribes to the answer and opens the prompt; RenameConfirmed then stores a marker under a key
 * made from the hall's unique ID. IsRenameAvailable looks for that marker, and DeactiveSceneObject
 * deletes it.
 */
#include "buildings/BuildingTownHall.h"

#include "buildings/IdleIncomeIndicator.h"
#include "buildings/PanelObjectInfo.h"
#include "core/PlayerDataEvents.h"
#include "core/StaticEventsManager.h"
#include "core/Tr.h"
#include "persistence/StaticJsonPrefs.h"
#include "world/SO_BuildingID.h"

namespace Mirewick::World {

std::string BuildingTownHall::RenameKey(const std::string& uniqueID) {
    return RENAME_TOWN_KEY_DATA + uniqueID;
}

bool BuildingTownHall::IsRenameAvailable() const {
    // A hall without an ID has no key of its own for a marker, so it is offered no rename.
    return !BuildingUniqueID().empty() && !StaticJsonPrefs::HasKey(RenameKey(BuildingUniqueID()));
}

void BuildingTownHall::SetPanelInfo(PanelObjectInfo* panel) {
    if (!panel) {
        return;
    }
    panel->SetModifyButton(this);
    panel->SetUpgradeButton(this);
    panel->SetDestroyButton(this);
    // Availability is read once, as the panel is filled; a rename made afterwards shows on the
    // button when the panel is filled again.
    panel->SetRenameTownButton(IsRenameAvailable(), [this] { RenameTown(); });
    panel->SetIcon(IconSprite());
    currentTownName = PlayerDataEvents::GetTownName ? PlayerDataEvents::GetTownName() : std::string();
    const std::string hallName = BuildingVariantID() ? Tr(BuildingVariantID()->BuildingName) : std::string();
    // A town not named yet is introduced by its hall until the player names it.
    panel->SetTitle(currentTownName.empty() ? hallName : currentTownName);
    panel->SetLevel(Tr(LEVEL_BUILDING_INFO_STR) + std::to_string(LevelBuilding()));
    panel->SetValue(hallName);
    SetPanelDescription(panel);
    if (IsFasilityBuilding() && IdleIncome()) {
        IdleIncome()->SetInfoPanel(panel);
    }
    PlayShowInfoSound();
}

void BuildingTownHall::RenameTown() {
    // Subscribing comes before the prompt is opened, so even an immediate answer is heard.
    _renameAnswer = StaticEventsManager::OnChangeWorldName.Subscribe(
        [this](const std::string& name) { RenameConfirmed(name); });
    StaticEventsManager::NamingTown.Invoke();
}

void BuildingTownHall::RenameConfirmed(const std::string& newTownName) {
    // One answer ends the subscription, so later name changes do not reach this hall. An unchanged
    // name returns below without a marker, leaving the rename available.
    _renameAnswer.Leave();
    if (newTownName == currentTownName || BuildingUniqueID().empty()) {
        return;
    }
    StaticJsonPrefs::SetString(RenameKey(BuildingUniqueID()), newTownName);
    StaticJsonPrefs::SaveCachedData();
    currentTownName = newTownName;
}

void BuildingTownHall::DeactiveSceneObject() {
    // The ID is copied before the base class takes the hall off the map, because the marker's key
    // is still needed afterwards.
    const std::string uniqueID = BuildingUniqueID();
    _renameAnswer.Leave();
    MapBuilding::DeactiveSceneObject();
    if (!uniqueID.empty() && StaticJsonPrefs::HasKey(RenameKey(uniqueID))) {
        StaticJsonPrefs::DeleteKey(RenameKey(uniqueID));
        StaticJsonPrefs::SaveCachedData();
    }
}

}  // namespace Mirewick::World
