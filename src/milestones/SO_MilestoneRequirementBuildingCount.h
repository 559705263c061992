#pragma once

#include "milestones/MilestoneRequirementBase.h"

namespace Mirewick {
class SO_BuildingID;
}

/// Met when the town has at least `BuildingCount` finished buildings, of one variant when
/// `Building` names one, of any otherwise. Buildings still under construction (new ones and
/// upgrades) do not count until they are done; a removed building stops counting.
///
/// The milestone manager re-checks this kind whenever a building is finished, loaded or
/// removed, reporting it under its requirement type's `ID`.
class SO_MilestoneRequirementBuildingCount : public MilestoneRequirementBase {
public:
    int BuildingCount = 0;
    /// Null: any building counts.
    const Mirewick::SO_BuildingID* Building = nullptr;

    bool CheckCompletionStatus() const override;
    Progress CurrentProgress() const override;

    /// The finished buildings that count, from the player data (0 before it is loaded).
    int CountBuildings() const;
};
