#pragma once

#include "core/Tr.h"
#include "milestones/SO_MilestoneBuildingReward.h"

/// Raises the highest level one building may be upgraded to by `LevelIncrease`.
class SO_MilestoneRewardIncreaseBuildingUpgradeMaxLevel : public SO_MilestoneBuildingReward {
public:
    static constexpr const char* LEVEL_CAP_TITLE = Mirewick::TrMark("Increase Building Level Cap");

    int LevelIncrease = 0;

    /// `OnIncreaseBuildingUpgradeMaxLevel` with the increase, marked new.
    void ClaimNewReward() const override;
    /// "Increase Building Level Cap" and the building's name.
    void UpdateRewardUI() const override;
    void ClaimOldReward() const override;

private:
    void Raise(bool isNew) const;
};
