#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/IInteruptCase.h"
#include "core/Tr.h"
#include "engine/Channel.h"
#include "engine/Component.h"

namespace Engine {
class SceneObject;
class UiButton;
class UiSlider;
class UiText;
}  // namespace Engine

namespace Mirewick {
class SO_ID;
}

class SO_Milestone;
class MilestoneRequirementObj;
class MilestoneRewardObj;
class MilestoneRewardBase;

/// The milestone list: which milestone is current, its progress, paying its rewards when it is
/// reached and the milestone panel.
///
/// Exactly one milestone is current. Progress events (`StaticMilestoneManager::
/// UpdateRequirementProgress`, raised by whoever changes what a requirement measures) make it
/// check the current milestone; when every requirement is met, the rewards are paid at once, the
/// next milestone becomes current, the new index is saved and the manager joins the interrupt
/// queue, which shows the panel on the reached milestone when the player is free. Milestones
/// met together are reached one after the other, each with its own panel turn.
///
/// The only saved state is the current index ("Milestone_Save_ID_00", the number of milestones
/// reached). Rewards that change the rules (unlocked buildings, building slots, level caps) are
/// kept by nobody: at every start the manager re-applies those of every reached milestone,
/// after the shop and the upgrade limits have joined their channels.
///
/// The main interface's Goals button opens the panel and shows the current milestone's name
/// and its progress (the sum of its requirements' counts over the sum of their targets).
///
/// Joins the milestone channels on creation and leaves them when destroyed.
class MilestoneManager : public Engine::Component, public IInteruptCase {
public:
    /// The analytics value of a reached milestone; {0} is its 1-based number.
    static constexpr const char* MILESTONE_PARAM = "Milestone Level {0}";
    static constexpr const char* MILESTONE_INDEX_SAVE = "Milestone_Save_ID_00";
    static constexpr const char* MILESTONE_NOT_FOUND = "CURRENT MILESTONE IS NOT FOUNDED IN MILESTONE DATA";
    static constexpr const char* REQUIREMENT_POOL = "Milestone Requirement Obj";
    static constexpr const char* CURRENCY_REWARD_POOL = "Milestone Currency Reward Obj";
    static constexpr const char* UNLOCK_REWARD_POOL = "Milestone Unlock Reward Obj";
    /// The Goals button's line once every milestone is reached.
    static constexpr const char* ALL_REACHED_TEXT = Mirewick::TrMark("All goals reached");
    static constexpr const char* STATE_REACHED = Mirewick::TrMark("Reached");
    static constexpr const char* STATE_CURRENT = Mirewick::TrMark("Current goal");
    static constexpr const char* STATE_AHEAD = Mirewick::TrMark("Coming up");
    /// The heading above the requirements: still to do, or met for a reached milestone.
    static constexpr const char* REQUIREMENTS_TO_DO = Mirewick::TrMark("To do");
    static constexpr const char* REQUIREMENTS_DONE = Mirewick::TrMark("Done");

    struct References {
        std::vector<const SO_Milestone*> milestoneDataList;
        const Mirewick::SO_ID* milestoneTutorial = nullptr;
        Priority_Level priorityLevel = Priority_Level::Normal;

        /// The panel, shown and hidden as a whole.
        Engine::SceneObject* milestoneGO = nullptr;
        /// Plays the panel's opening animation.
        std::function<void()> animationPanel;
        Engine::UiText* txtMilestoneName = nullptr;
        /// "Milestone 3 of 12" and whether it is reached, current or ahead (either may be null).
        Engine::UiText* txtMilestoneNumber = nullptr;
        Engine::UiText* txtMilestoneState = nullptr;
        /// The heading above the requirements (may be null).
        Engine::UiText* txtRequirementsTitle = nullptr;
        Engine::UiButton* btnOpenMilestone = nullptr;
        Engine::UiButton* btnCloseMilestone = nullptr;
        Engine::SceneObject* parentRequirement = nullptr;
        Engine::UiButton* btnPreviousMilestone = nullptr;
        Engine::UiButton* btnNextMilestone = nullptr;
        Engine::SceneObject* parentCurrencyReward = nullptr;
        Engine::SceneObject* parentUnlockReward = nullptr;

        /// The current milestone on the Goals button (each may be null).
        Engine::UiText* txtGoalName = nullptr;
        Engine::UiText* txtGoalProgress = nullptr;
        Engine::UiSlider* goalProgressSlider = nullptr;

        const Mirewick::SO_ID* sfxOnMilestoneReached = nullptr;
        const Mirewick::SO_ID* sfxOnMilestoneButtonClicked = nullptr;
        const Mirewick::SO_ID* sfxOnOpenUI = nullptr;
        const Mirewick::SO_ID* sfxOnCloseUI = nullptr;
    };

    explicit MilestoneManager(References refs);

    // IInteruptCase
    Priority_Level PriorityLevel() const override { return _refs.priorityLevel; }
    bool IsInteruptCompleted() const override { return isInteruptionComplete; }
    void SetIsInteruptCompleted(bool completed) override { isInteruptionComplete = completed; }
    /// Shows the milestone just reached, and reaches the next one if it is already met.
    void StartInteruptAction() override;

    /// Reads the saved index, re-applies the lasting rewards of the reached milestones and
    /// builds the panel. Raised by start-up through `StaticMilestoneManager::OnLoadData`.
    void OnLoadData();
    /// Refreshes the requirements of type `reqID` on the panel, then reaches the current
    /// milestone when it is met. An empty ID refreshes nothing and only checks.
    void UpdateMilestoneProgress(const std::string& reqID);
    /// Pays the current milestone, moves on and queues the panel (once per pending claim).
    void ClaimReward();

    void OnPreviousMilestone();
    void OnNextMilestone();
    /// Opens (with its animation) or closes the panel.
    void SetMilestoneGOState(bool state);

    /// The milestone being worked on; null when every milestone is reached.
    const SO_Milestone* CurrentMilestone() const { return currentMilestone; }
    /// The number of milestones reached.
    int CurrentMilestoneIndex() const;
    int CurrentlyShowedMilestoneIndex() const { return currentlyShowedMilestoneIndex; }
    bool IsClaimingReward() const { return isClaimingReward; }
    bool IsPanelOpen() const;
    /// "Milestone Level {0}" for the milestone at `index`.
    static std::string ProgressionText(int index);

    const std::vector<MilestoneRequirementObj*>& RequirementEntries() const {
        return _milestoneRequirementObjList;
    }
    const std::vector<MilestoneRewardObj*>& RewardEntries() const { return _milestoneRewardObjList; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    int IndexOf(const SO_Milestone* milestone) const;
    /// The first milestone from the current one on with a reward that `match` accepts, or -1.
    int FirstMilestoneWith(const std::function<bool(const MilestoneRewardBase&)>& match) const;
    bool IsComplete(const SO_Milestone& milestone) const;
    void SetUpMilestone();
    void ClearRequirementUI();
    void ClearRewardUI();
    void SetUpRequirementUI(const SO_Milestone& milestone, bool reached);
    void SetUpRewardUI(const SO_Milestone& milestone);
    void UpdateGoalsButton();
    void PlaySound(const Mirewick::SO_ID* sound) const;

    References _refs;
    bool isInteruptionComplete = true;
    const SO_Milestone* currentMilestone = nullptr;
    int currentlyShowedMilestoneIndex = 0;
    std::vector<MilestoneRequirementObj*> _milestoneRequirementObjList;
    std::vector<MilestoneRewardObj*> _milestoneRewardObjList;
    bool isClaimingReward = false;
    int tempClaimingRewardIndex = 0;

    std::vector<Engine::Subscription> _subscriptions;
};
