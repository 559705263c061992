#pragma once

#include <vector>

#include "core/ObjPoolingManager.h"
#include "engine/ObjectTemplate.h"
#include "milestones/MilestoneManager.h"

namespace Engine {
class SceneObject;
class UiButton;
}  // namespace Engine

namespace Mirewick {

class MilestonesContentSection;

/// Builds the milestone panel in the game's look, and the summary of the current milestone on
/// the main interface's Goals button.
///
/// The panel: a wooden board over the dimmed town with the shown milestone's number, name and
/// state between the browse buttons, its requirements as a column of bars ("3/10"), and its
/// rewards in two centred rows, currencies above unlocks. The Goals button gets a plaque beside
/// it with the current milestone's name and a progress bar.
///
/// Stable names: `MilestonePanel`, `_btnOpenMilestone` (the Goals button, built by the main
/// interface), `_btnCloseMilestone`, `_btnPreviousMilestone`, `_btnNextMilestone`,
/// `_txtMilestoneName`, `_txtMilestoneState`, `MilestoneRequirementSlot_<requirement ID>` and
/// `MilestoneRewardSlot_<reward ID>` for the entries shown, `GoalsSummary`, `_txtGoalName`,
/// `_txtGoalProgress`.
class MilestonePanelView {
public:
    /// Above the main interface, below system prompts, like the shop and the backpack.
    static constexpr int SORT_ORDER = 20;

    MilestonePanelView() = delete;

    /// The panel under `parent` (hidden), opened by `openMilestoneButton` (the Goals button; may
    /// be null), which also gets the summary plaque.
    static MilestoneManager::References Build(Engine::SceneObject& parent,
                                              Engine::UiButton* openMilestoneButton);
    /// The milestone list, tutorial, priority and sounds from the content.
    static void ApplyContent(MilestoneManager::References& refs, const MilestonesContentSection& content);

    /// The three pools of panel entries, under the names the manager asks for.
    static std::vector<ObjPoolingTemplate> PoolTemplates();
    static Engine::ObjectTemplate RequirementTemplate();
    static Engine::ObjectTemplate CurrencyRewardTemplate();
    static Engine::ObjectTemplate UnlockRewardTemplate();
};

}  // namespace Mirewick
