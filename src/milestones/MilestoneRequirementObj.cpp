/*
 * Fills one pooled requirement entry: its object's name, description, count text and bar, skipping
 * a text or bar that is null.
 */
#include "milestones/MilestoneRequirementObj.h"

#include <charconv>

#include "engine/SceneObject.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

void MilestoneRequirementObj::SetUpMilestone(const std::string& reqID) {
    requirementID = reqID;
    Object().SetName(NAME_PREFIX + reqID);
}

void MilestoneRequirementObj::SetDescription(const std::string& description) {
    if (_txtDescription != nullptr) {
        _txtDescription->SetText(description);
    }
}

// The texts and the bar keep their old values until the next requirement writes them.
void MilestoneRequirementObj::Reset() {
    requirementID.clear();
    Object().SetName(FREE_NAME);
}

std::string MilestoneRequirementObj::NumberText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // `to_chars` writes no terminator, so `result.ptr` marks the end; 32 characters hold any float
    // in shortest form.
    return std::string(buffer, result.ptr);
}

std::string MilestoneRequirementObj::ProgressText(float count, float maxCount) {
    return NumberText(count) + "/" + NumberText(maxCount);
}

// 3 of 10 gives 0.3, and 12 of 10 gives 1.
float MilestoneRequirementObj::Fill(float count, float maxCount) {
    // A target of 0 is met at once; dividing by it would fill the bar with NaN.
    return (count >= maxCount || maxCount <= 0.0f) ? 1.0f : count / maxCount;
}

void MilestoneRequirementObj::UpdateUI(float count, float maxCount) {
    if (_txtMilestone != nullptr) {
        _txtMilestone->SetText(ProgressText(count, maxCount));
    }
    if (_progressSlider != nullptr) {
        _progressSlider->SetValueWithoutNotify(Fill(count, maxCount));
    }
}
