/*
 * Sends a requirement's progress to its panel entry and gives its type's ID.
 */
#include "milestones/MilestoneRequirementBase.h"

#include "core/StaticMilestoneManager.h"
#include "milestones/SO_MilestoneRequirementType.h"

void MilestoneRequirementBase::UpdateProgressUI() const {
    const Progress progress = CurrentProgress();
    StaticMilestoneManager::UpdateRequirementUI.Invoke(RequirementID, progress.count, progress.target);
}

const std::string& MilestoneRequirementBase::TypeID() const {
    // Static, so the returned reference stays valid after the call.
    static const std::string NONE;
    return RequirementType ? RequirementType->ID : NONE;
}
