/*
 * Turns a reward into an event that adds shop slots for one building; new and old claims send the
 * same increase and differ only in isNew.
 */
#include "milestones/SO_MilestoneRewardMaxBuilding.h"

#include "core/StaticMilestoneManager.h"
#include "core/Tr.h"

void SO_MilestoneRewardMaxBuilding::Raise(bool isNew) const {
    if (BuildingData() == nullptr) {
        return;
    }
    StaticMilestoneManager::OnAddingShopItemSlot.Invoke(BuildingID(), SlotIncrease, isNew);
}

void SO_MilestoneRewardMaxBuilding::ClaimNewReward() const {
    Raise(true);
}

void SO_MilestoneRewardMaxBuilding::ClaimOldReward() const {
    Raise(false);
}

void SO_MilestoneRewardMaxBuilding::UpdateRewardUI() const {
    // The increase is appended after translation, so a SlotIncrease of 2 ends the text in " +2".
    StaticMilestoneManager::UpdateUnlockingReward.Invoke(
        RewardID, Mirewick::Tr(MAX_BUILDING_TITLE),
        Mirewick::Tr(BuildingName()) + " +" + std::to_string(SlotIncrease), &BuildingIcon());
}
