/*
 * Compares the live frog population with the goal; nothing is stored, so a met requirement can
 * become unmet again.
 */
#include "milestones/SO_MilestoneRequirement_FrogCount.h"

#include <algorithm>

#include "core/StaticFrogManager.h"

int SO_MilestoneRequirement_FrogCount::Population() {
    // No frog manager in the scene means no frogs.
    return StaticFrogManager::GetFrogPopulation ? StaticFrogManager::GetFrogPopulation() : 0;
}

bool SO_MilestoneRequirement_FrogCount::CheckCompletionStatus() const {
    return Population() >= FrogCount;
}

MilestoneRequirementBase::Progress SO_MilestoneRequirement_FrogCount::CurrentProgress() const {
    // With 12 frogs and a goal of 10 this gives 10 of 10.
    return {std::min(Population(), FrogCount), FrogCount};
}
