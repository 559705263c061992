/*
 * Announces a higher level cap for one building through the milestone events. Both claims go
 * through Raise and differ only in the isNew flag they pass on.
 */
#include "milestones/SO_MilestoneRewardIncreaseBuildingUpgradeMaxLevel.h"

#include "core/StaticMilestoneManager.h"
#include "core/Tr.h"

void SO_MilestoneRewardIncreaseBuildingUpgradeMaxLevel::Raise(bool isNew) const {
    // Without a building the ID would be empty, so no event is sent.
    if (BuildingData() == nullptr) {
        return;
    }
    StaticMilestoneManager::OnIncreaseBuildingUpgradeMaxLevel.Invoke(BuildingID(), LevelIncrease, isNew);
}

void SO_MilestoneRewardIncreaseBuildingUpgradeMaxLevel::ClaimNewReward() const {
    Raise(true);
}

void SO_MilestoneRewardIncreaseBuildingUpgradeMaxLevel::ClaimOldReward() const {
    Raise(false);
}

void SO_MilestoneRewardIncreaseBuildingUpgradeMaxLevel::UpdateRewardUI() const {
    // The icon is passed as a pointer to this reward's own sprite, valid only while the reward
    // lives.
    StaticMilestoneManager::UpdateUnlockingReward.Invoke(RewardID, Mirewick::Tr(LEVEL_CAP_TITLE),
                                                         Mirewick::Tr(BuildingName()), &BuildingIcon());
}
