#pragma once

#include <memory>
#include <string>
#include <vector>

#include "milestones/MilestoneRequirementBase.h"
#include "milestones/MilestoneRewardBase.h"

/// One goal of the milestone list: reached when every requirement is met, which pays every
/// reward. A milestone with no requirements is reached as soon as it becomes current.
class SO_Milestone {
public:
    std::string ID;
    /// Shown on the panel and on the main interface's Goals button.
    std::string MilestoneName;
    std::vector<std::unique_ptr<MilestoneRequirementBase>> MilestoneRequirement;
    std::vector<std::unique_ptr<MilestoneRewardBase>> MilestoneReward;
};
