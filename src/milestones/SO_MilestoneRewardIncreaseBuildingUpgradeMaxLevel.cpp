#include "milestones/SO_MilestoneRewardIncreaseBuildingUpgradeMaxLevel.h"

#include "core/StaticMilestoneManager.h"

void SO_MilestoneRewardIncreaseBuildingUpgradeMaxLevel::Raise(bool isNew) const {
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
    StaticMilestoneManager::UpdateUnlockingReward.Invoke(RewardID, LEVEL_CAP_TITLE, BuildingName(),
                                                         &BuildingIcon());
}
