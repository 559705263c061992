#pragma once

#include "core/Tr.h"
#include "milestones/SO_MilestoneBuildingReward.h"

/// Puts a building on sale in the shop, with one slot for it (a locked building starts with
/// none).
class SO_MilestoneReward_UnlockBuilding : public SO_MilestoneBuildingReward {
public:
    static constexpr const char* UNLOCK_TITLE = Mirewick::TrMark("New Buildings");

    /// `OnUnlockShopItem` and then `OnAddingShopItemSlot` with one slot, marked new.
    void ClaimNewReward() const override;
    /// "New Buildings", the building's name and icon.
    void UpdateRewardUI() const override;
    /// The same two as the claim, not marked new.
    void ClaimOldReward() const override;

private:
    void Raise(bool isNew) const;
};
