/*
 * Resolves a reward's type ID, giving typeless rewards a static empty string.
 */
#include "milestones/MilestoneRewardBase.h"

#include "milestones/SO_MilestoneRewardType.h"

const std::string& MilestoneRewardBase::RewardTypeID() const {
    static const std::string NONE;
    return RewardType ? RewardType->RewardID : NONE;
}
