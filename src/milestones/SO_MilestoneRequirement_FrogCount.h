#pragma once

#include "milestones/MilestoneRequirementBase.h"

/// Met when at least `FrogCount` frogs live in town. The frog manager reports every frog that
/// arrives or leaves, so the progress follows the population both ways.
class SO_MilestoneRequirement_FrogCount : public MilestoneRequirementBase {
public:
    int FrogCount = 0;

    bool CheckCompletionStatus() const override;
    /// The population, at most `FrogCount`, of `FrogCount`.
    Progress CurrentProgress() const override;

private:
    static int Population();
};
