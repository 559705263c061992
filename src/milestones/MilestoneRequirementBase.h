#pragma once

#include <string>

class SO_MilestoneRequirementType;

/// One goal of a milestone. Each kind knows how to measure itself and fills its entry on the
/// milestone panel; the milestone manager only calls these operations and never asks the kind.
class MilestoneRequirementBase {
public:
    /// How far a requirement has come, as its panel entry shows it: `count` never exceeds
    /// `target`.
    struct Progress {
        int count = 0;
        int target = 0;
    };

    virtual ~MilestoneRequirementBase() = default;

    /// Names this requirement's entry on the panel; unique within its milestone.
    std::string RequirementID;
    const SO_MilestoneRequirementType* RequirementType = nullptr;
    /// What the player has to do, as the panel entry says it ("Frogs living in town").
    std::string Description;

    /// True when the requirement is met now.
    virtual bool CheckCompletionStatus() const = 0;
    /// Pushes the current progress to the panel (`StaticMilestoneManager::UpdateRequirementUI`).
    virtual void UpdateProgressUI() const;
    virtual Progress CurrentProgress() const = 0;

    /// The type's ID, or "" without a type.
    const std::string& TypeID() const;
};
