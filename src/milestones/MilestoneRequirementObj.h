#pragma once

#include <string>

#include "engine/Component.h"

namespace Engine {
class UiSlider;
class UiText;
}  // namespace Engine

/// One requirement's entry on the milestone panel: what to do, how far the player has come as
/// "3/10", and a bar from 0 to 1. Pooled: the manager takes entries for the shown milestone and
/// gives them back when it shows another.
///
/// While it shows a requirement the entry's object is named `MilestoneRequirementSlot_<ID>`, so
/// that input scripts reach it.
class MilestoneRequirementObj : public Engine::Component {
public:
    static constexpr const char* NAME_PREFIX = "MilestoneRequirementSlot_";
    /// The object's name while it shows nothing.
    static constexpr const char* FREE_NAME = "MilestoneRequirementSlot";

    /// `description` may be null.
    MilestoneRequirementObj(Engine::UiText* txtMilestone, Engine::UiSlider* progressSlider,
                            Engine::UiText* description = nullptr)
        : _txtMilestone(txtMilestone), _progressSlider(progressSlider), _txtDescription(description) {}

    /// The entry now shows the requirement `reqID` (its progress arrives through `UpdateUI`).
    void SetUpMilestone(const std::string& reqID);
    const std::string& GetRequirementID() const { return requirementID; }
    void SetDescription(const std::string& description);
    /// Empties the requirement ID, so that progress for it no longer lands here.
    void Reset();

    /// "count/maxCount" (3 of 10 reads "3/10"); the bar full at or past the target.
    void UpdateUI(float count, float maxCount);

    /// A number as the entry writes it: whole numbers without a decimal point, others in the
    /// shortest form that reads back the same (2.5, not 2.500000).
    static std::string NumberText(float value);
    /// Progress as the entries and the Goals button write it: "3/10".
    static std::string ProgressText(float count, float maxCount);
    /// A bar's fill from 0 to 1: full at or past the target, and for a target of 0 (met at once).
    static float Fill(float count, float maxCount);

private:
    Engine::UiText* _txtMilestone;
    Engine::UiSlider* _progressSlider;
    Engine::UiText* _txtDescription;
    std::string requirementID;
};
