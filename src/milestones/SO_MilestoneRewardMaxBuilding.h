#pragma once

#include "core/Tr.h"
#include "milestones/SO_MilestoneBuildingReward.h"

/// Lets the player own `SlotIncrease` more of one building.
class SO_MilestoneRewardMaxBuilding : public SO_MilestoneBuildingReward {
public:
    static constexpr const char* MAX_BUILDING_TITLE = Mirewick::TrMark("Max Building Slots");

    int SlotIncrease = 0;

    /// `OnAddingShopItemSlot` with the increase, marked new.
    void ClaimNewReward() const override;
    /// "Max Building Slots" and "<name> +<increase>".
    void UpdateRewardUI() const override;
    void ClaimOldReward() const override;

private:
    void Raise(bool isNew) const;
};
