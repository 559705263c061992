/*
 * Counts the matching buildings in the player data afresh on every query, so the completion check
 * and the progress share one count and keep no state between calls.
 */
#include "milestones/SO_MilestoneRequirementBuildingCount.h"

#include <algorithm>

#include "core/PlayerDataEvents.h"
#include "persistence/DataPlayerBuildingRuntimeData.h"
#include "world/SO_BuildingID.h"

int SO_MilestoneRequirementBuildingCount::CountBuildings() const {
    using Mirewick::World::PlayerDataEvents;
    if (!PlayerDataEvents::GetDataPlayerBuildingInWorld) {
        return 0;
    }
    int count = 0;
    for (const Mirewick::DataPlayerBuildingRuntimeData& entry :
         PlayerDataEvents::GetDataPlayerBuildingInWorld()) {
        if (Building == nullptr || entry.BuildingID == Building->ID) {
            // A negative count adds nothing instead of cancelling other entries: 3 and -1 give 3,
            // not 2.
            count += std::max(0, entry.Count);
        }
    }
    return count;
}

bool SO_MilestoneRequirementBuildingCount::CheckCompletionStatus() const {
    return CountBuildings() >= BuildingCount;
}

MilestoneRequirementBase::Progress SO_MilestoneRequirementBuildingCount::CurrentProgress() const {
    // Capped at the goal: 7 buildings for a goal of 5 show as 5 of 5.
    return {std::min(CountBuildings(), BuildingCount), BuildingCount};
}
