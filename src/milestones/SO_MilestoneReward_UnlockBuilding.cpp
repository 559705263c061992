/*
 * Unlocks a building in the shop through two events sent from Raise, which new and old claims
 * share, differing only in isNew. Without a building neither event is sent.
 */
#include "milestones/SO_MilestoneReward_UnlockBuilding.h"

#include "core/StaticMilestoneManager.h"
#include "core/Tr.h"

void SO_MilestoneReward_UnlockBuilding::Raise(bool isNew) const {
    if (BuildingData() == nullptr) {
        return;
    }
    StaticMilestoneManager::OnUnlockShopItem.Invoke(BuildingID(), isNew);
    // The one slot goes with the unlock, since a locked building starts with none.
    StaticMilestoneManager::OnAddingShopItemSlot.Invoke(BuildingID(), 1, isNew);
}

void SO_MilestoneReward_UnlockBuilding::ClaimNewReward() const {
    Raise(true);
}

void SO_MilestoneReward_UnlockBuilding::ClaimOldReward() const {
    Raise(false);
}

void SO_MilestoneReward_UnlockBuilding::UpdateRewardUI() const {
    StaticMilestoneManager::UpdateUnlockingReward.Invoke(RewardID, Mirewick::Tr(UNLOCK_TITLE),
                                                         Mirewick::Tr(BuildingName()), &BuildingIcon());
}
