#pragma once

#include <string>
#include <typeinfo>

class SO_MilestoneRewardType;

/// One reward of a milestone. Each kind knows how to pay itself when its milestone is reached,
/// how to apply itself again at a later start, and how to fill its entry on the milestone panel.
///
/// Rewards that change the game's rules (unlocked buildings, building slots, level caps) are
/// kept by nobody: the milestone manager re-applies them from the reached milestones at every
/// start (`ClaimOldReward`). Currency is paid once, when the milestone is reached.
class MilestoneRewardBase {
public:
    virtual ~MilestoneRewardBase() = default;

    /// Names this reward's entry on the panel; unique within its milestone.
    std::string RewardID;
    const SO_MilestoneRewardType* RewardType = nullptr;

    /// Pays the reward: its milestone has just been reached.
    virtual void ClaimNewReward() const = 0;
    /// Fills the reward's panel entry (`UpdateCurrencyReward` or `UpdateUnlockingReward`).
    virtual void UpdateRewardUI() const = 0;
    /// Applies a lasting reward again at start-up, for a milestone reached earlier.
    virtual void ClaimOldReward() const = 0;

    /// True when this reward is exactly of kind `Kind` (not merely derived from it) and names
    /// the building whose variant ID is `rewardID` (case-sensitive).
    template <class Kind>
    bool CompareReward(const std::string& rewardID) const {
        return typeid(*this) == typeid(Kind) && NamesBuilding(rewardID);
    }

    /// The type's reward ID, or "" without a type.
    const std::string& RewardTypeID() const;

protected:
    /// True when the reward is about that building; rewards of no building never are.
    virtual bool NamesBuilding(const std::string& /*buildingID*/) const { return false; }
};
