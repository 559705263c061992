/*
 * Takes the player through a list of milestones in order, paying each one's rewards when its
 * requirements are met and drawing the panel and the goals button. OnLoadData sets
 * currentMilestone from the saved index, and until then progress events do nothing.
 * UpdateMilestoneProgress leads to ClaimReward, which saves the next index and queues this object;
 * StartInteruptAction then shows the milestone just reached. currentMilestone is the one being
 * worked on, null once all are reached, while currentlyShowedMilestoneIndex is only what the panel
 * displays.
 */
#include "milestones/MilestoneManager.h"

#include <algorithm>

#include "core/IObjectPoolingManager.h"
#include "core/StaticEventsManager.h"
#include "core/StaticFrogManager.h"
#include "core/StaticInterface.h"
#include "core/StaticMilestoneManager.h"
#include "core/Tr.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "milestones/MilestoneRequirementObj.h"
#include "milestones/MilestoneRewardObj.h"
#include "milestones/SO_Milestone.h"
#include "milestones/SO_MilestoneRequirementType.h"
#include "milestones/SO_MilestoneRewardIncreaseBuildingUpgradeMaxLevel.h"
#include "milestones/SO_MilestoneRewardMaxBuilding.h"
#include "milestones/SO_MilestoneRewardType.h"
#include "milestones/SO_MilestoneReward_UnlockBuilding.h"
#include "persistence/StaticJsonPrefs.h"
#include "rewards/BeaconManager.h"
#include "rewards/ConstVarBeacon.h"

using Mirewick::StaticEventsManager;
using Mirewick::StaticJsonPrefs;

namespace {

// Null when no pool is registered, so callers test it before taking or returning an object.
Mirewick::IObjectPoolingManager* Pool() {
    return Mirewick::StaticDependency::ObjectPoolingManager;
}

}  // namespace

MilestoneManager::MilestoneManager(References refs) : _refs(std::move(refs)) {}

// Event subscriptions, static getters and the click handlers of whichever buttons were given all
// capture this, so OnDestroy has to undo them.
void MilestoneManager::OnCreate() {
    using S = StaticMilestoneManager;
    _subscriptions.push_back(S::OnLoadData.Subscribe([this] { OnLoadData(); }));
    _subscriptions.push_back(S::UpdateRequirementProgress.Subscribe(
        [this](const std::string& reqID) { UpdateMilestoneProgress(reqID); }));
    _subscriptions.push_back(
        S::UpdateRequirementUI.Subscribe([this](const std::string& reqID, int count, int maxCount) {
            // Entries exist only for the milestone on the panel, so another ID changes nothing.
            // The search stops at the first match, so two rows with one ID would not both be
            // updated.
            for (MilestoneRequirementObj* entry : _milestoneRequirementObjList) {
                if (entry->GetRequirementID() == reqID) {
                    entry->UpdateUI(float(count), float(maxCount));
                    break;
                }
            }
        }));
    _subscriptions.push_back(S::UpdateCurrencyReward.Subscribe(
        [this](const std::string& rewardID, const std::string& amount, const Engine::Sprite* sprite) {
            for (MilestoneRewardObj* entry : _milestoneRewardObjList) {
                if (entry->GetRewardID() == rewardID) {
                    entry->UpdateCurrencyRewardUI(amount, sprite);
                    break;
                }
            }
        }));
    _subscriptions.push_back(
        S::UpdateUnlockingReward.Subscribe([this](const std::string& rewardID, const std::string& title,
                                                  const std::string& value, const Engine::Sprite* sprite) {
            for (MilestoneRewardObj* entry : _milestoneRewardObjList) {
                if (entry->GetRewardID() == rewardID) {
                    entry->UpdateUnlockRewardUI(title, value, sprite);
                    break;
                }
            }
        }));
    _subscriptions.push_back(
        S::SetMilestonePnlState.Subscribe([this](bool state) { SetMilestoneGOState(state); }));

    // The level getters differ only in the reward class they look for. Each gives a zero-based
    // milestone index, or -1 when FirstMilestoneWith finds none.
    S::GetMilestoneLevelUnlockedBuilding = [this](const std::string& id) {
        return FirstMilestoneWith([&id](const MilestoneRewardBase& reward) {
            return reward.CompareReward<SO_MilestoneReward_UnlockBuilding>(id);
        });
    };
    S::GetMilestoneLevelIncreaseBuildingAmount = [this](const std::string& id) {
        return FirstMilestoneWith([&id](const MilestoneRewardBase& reward) {
            return reward.CompareReward<SO_MilestoneRewardMaxBuilding>(id);
        });
    };
    // An index outside the list gives an empty name, so the -1 of a level getter can be passed
    // straight in.
    S::GetMilestoneName = [this](int index) {
        const auto& list = _refs.milestoneDataList;
        return index >= 0 && std::size_t(index) < list.size() && list[std::size_t(index)]
                   ? list[std::size_t(index)]->MilestoneName
                   : std::string();
    };
    S::GetMilestoneLevelIncreaseBuildingLevel = [this](const std::string& id) {
        return FirstMilestoneWith([&id](const MilestoneRewardBase& reward) {
            return reward.CompareReward<SO_MilestoneRewardIncreaseBuildingUpgradeMaxLevel>(id);
        });
    };

    if (_refs.btnOpenMilestone != nullptr) {
        _subscriptions.push_back(
            _refs.btnOpenMilestone->OnClick.Subscribe([this] { SetMilestoneGOState(true); }));
    }
    if (_refs.btnCloseMilestone != nullptr) {
        _subscriptions.push_back(
            _refs.btnCloseMilestone->OnClick.Subscribe([this] { SetMilestoneGOState(false); }));
    }
    if (_refs.btnPreviousMilestone != nullptr) {
        _subscriptions.push_back(
            _refs.btnPreviousMilestone->OnClick.Subscribe([this] { OnPreviousMilestone(); }));
    }
    if (_refs.btnNextMilestone != nullptr) {
        _subscriptions.push_back(_refs.btnNextMilestone->OnClick.Subscribe([this] { OnNextMilestone(); }));
    }
    // A milestone met by the town as it was loaded (or one with nothing to do) is reached once
    // the player can see it, without waiting for the next change.
    _subscriptions.push_back(
        StaticEventsManager::OnGameReady.Subscribe([this] { UpdateMilestoneProgress(""); }));
}

// The getters are emptied as well as the subscriptions, since their lambdas hold this and could
// otherwise be called on a destroyed object.
void MilestoneManager::OnDestroy() {
    _subscriptions.clear();
    StaticMilestoneManager::GetMilestoneLevelUnlockedBuilding = nullptr;
    StaticMilestoneManager::GetMilestoneLevelIncreaseBuildingAmount = nullptr;
    StaticMilestoneManager::GetMilestoneLevelIncreaseBuildingLevel = nullptr;
    StaticMilestoneManager::GetMilestoneName = nullptr;
}

// Index 0 fills the {0} mark with 1. MILESTONE_PARAM must hold that mark, as find would otherwise
// return npos and replace would throw.
std::string MilestoneManager::ProgressionText(int index) {
    std::string text = MILESTONE_PARAM;
    return text.replace(text.find("{0}"), 3, std::to_string(index + 1));
}

// With all milestones reached this is the list size, one past the last index, so SetUpMilestone
// sees every shown milestone as reached.
int MilestoneManager::CurrentMilestoneIndex() const {
    return currentMilestone ? IndexOf(currentMilestone) : int(_refs.milestoneDataList.size());
}

int MilestoneManager::IndexOf(const SO_Milestone* milestone) const {
    const auto& list = _refs.milestoneDataList;
    auto it = std::find(list.begin(), list.end(), milestone);
    if (it == list.end()) {
        Engine::Log::Error(MILESTONE_NOT_FOUND);
        return 0;
    }
    return int(it - list.begin());
}

// A milestone without requirements is complete at once, because all_of is true for an empty range.
// A null requirement counts as unmet.
bool MilestoneManager::IsComplete(const SO_Milestone& milestone) const {
    return std::all_of(
        milestone.MilestoneRequirement.begin(), milestone.MilestoneRequirement.end(),
        [](const auto& requirement) { return requirement && requirement->CheckCompletionStatus(); });
}

// The search starts at the saved index, so milestones already reached are left out: with 3 saved,
// a building unlocked only at index 1 gives -1. A saved index at or past the end skips the loop
// and gives -1 too.
int MilestoneManager::FirstMilestoneWith(const std::function<bool(const MilestoneRewardBase&)>& match) const {
    const auto& list = _refs.milestoneDataList;
    const int start = std::max(0, StaticJsonPrefs::GetInt(MILESTONE_INDEX_SAVE, 0));
    for (int i = start; i < int(list.size()); ++i) {
        for (const auto& reward : list[i]->MilestoneReward) {
            if (reward && match(*reward)) {
                return i;
            }
        }
    }
    return -1;
}

void MilestoneManager::OnLoadData() {
    const auto& list = _refs.milestoneDataList;
    const int count = int(list.size());
    int index = StaticJsonPrefs::GetInt(MILESTONE_INDEX_SAVE, 0);
    // A stored index outside the list (a shorter list after an update, a hand-edited save) is
    // held to it rather than pointing at nothing.
    if (index < 0 || index > count) {
        Engine::Log::Warning("Saved milestone index " + std::to_string(index) + " is outside the " +
                             std::to_string(count) + " milestones; using " +
                             std::to_string(std::clamp(index, 0, count)));
        index = std::clamp(index, 0, count);
    }
    // An index equal to the count is valid and means that all are reached. With 5 milestones and 5
    // saved, currentMilestone is null and the panel index is held to 4; an empty list gives panel
    // index 0.
    currentMilestone = index < count ? list[index] : nullptr;
    currentlyShowedMilestoneIndex = std::max(0, std::min(index, count - 1));

    StaticEventManager::LoadCommonEventData.Invoke();

    // Milestones before the saved index were paid in an earlier claim, so their rewards go through
    // ClaimOldReward instead of ClaimNewReward. With 3 saved, these are indexes 0, 1 and 2.
    for (int i = 0; i < index; ++i) {
        for (const auto& reward : list[i]->MilestoneReward) {
            if (reward) {
                reward->ClaimOldReward();
            }
        }
    }
    SetUpMilestone();
    UpdateGoalsButton();
}

// A non-empty reqID is a requirement type, not a RequirementID, so several requirements of the
// current milestone may match. An empty one refreshes no rows, but the goals button and the
// completion check still run.
void MilestoneManager::UpdateMilestoneProgress(const std::string& reqID) {
    if (currentMilestone == nullptr) {
        return;
    }
    if (!reqID.empty()) {
        for (const auto& requirement : currentMilestone->MilestoneRequirement) {
            if (requirement && requirement->TypeID() == reqID) {
                requirement->UpdateProgressUI();
            }
        }
    }
    UpdateGoalsButton();
    if (IsComplete(*currentMilestone)) {
        ClaimReward();
    }
}

// Pays first, then moves currentMilestone on, saves, and leaves the panel to the queue.
// FirstMilestoneWith reads the saved index, so while rewards are being paid its lookups still
// include this milestone.
void MilestoneManager::ClaimReward() {
    // The flag stays set until StartInteruptAction, so a progress event raised while rewards are
    // being paid cannot pay them twice, and the next milestone waits until this one is shown.
    if (isClaimingReward || currentMilestone == nullptr) {
        return;
    }
    isClaimingReward = true;
    const auto& list = _refs.milestoneDataList;
    const int index = IndexOf(currentMilestone);
    tempClaimingRewardIndex = index;

    for (const auto& reward : currentMilestone->MilestoneReward) {
        if (reward) {
            reward->ClaimNewReward();
        }
    }
    // With analytics off there is no bridge, and nothing is sent.
    if (BeaconManager* beacon = ExternalStatic::beaconManager) {
        beacon->SendCustomEvent(ConstVarBeacon::BEACON_EVENT_MILESTONE_PROGRESS,
                                ConstVarBeacon::BEACON_PARAM_MILESTONE_PROGRESSION, ProgressionText(index));
    }

    // With 5 milestones, index 2 makes list[3] current and saves 3. Index 4, the last, leaves
    // currentMilestone null and saves 5, which OnLoadData reads back as all reached.
    if (index < int(list.size()) - 1) {
        currentMilestone = list[index + 1];
    } else {
        currentMilestone = nullptr;
    }
    StaticJsonPrefs::SetInt(MILESTONE_INDEX_SAVE, index + 1);
    // Rewards that only change rules save nothing else; the reached milestone must not be lost
    // to a run that ends before the next save (its rewards would be paid again).
    StaticJsonPrefs::SaveCachedData();
    UpdateGoalsButton();

    if (StaticPlayerInteruptEvents::AddToQueue) {
        StaticPlayerInteruptEvents::AddToQueue(this);
    }
}

void MilestoneManager::StartInteruptAction() {
    StaticEventsManager::TriggerTutorial.Invoke(_refs.milestoneTutorial, 0);
    StaticEventsManager::OnPanelActiveStateChange.Invoke(true);
    PlaySound(_refs.sfxOnMilestoneReached);
    isInteruptionComplete = true;
    isClaimingReward = false;

    // currentMilestone has already moved on, so the index kept by ClaimReward is what brings the
    // reached milestone onto the panel.
    currentlyShowedMilestoneIndex = tempClaimingRewardIndex;
    SetUpMilestone();
    if (_refs.milestoneGO != nullptr) {
        _refs.milestoneGO->SetActive(true);
    }

    // Progress that came in while the flag was set claimed nothing, so the next milestone is
    // checked here. The flag must already be false, or ClaimReward would return without paying.
    if (currentMilestone != nullptr && IsComplete(*currentMilestone)) {
        ClaimReward();
    }
}

bool MilestoneManager::IsPanelOpen() const {
    return _refs.milestoneGO != nullptr && _refs.milestoneGO->IsActiveSelf();
}

// ---------------------------------------------------------------------------------------------
// Panel

void MilestoneManager::SetUpMilestone() {
    ClearRequirementUI();
    ClearRewardUI();
    const auto& list = _refs.milestoneDataList;
    if (list.empty()) {
        return;
    }
    const int shown = std::clamp(currentlyShowedMilestoneIndex, 0, int(list.size()) - 1);
    const SO_Milestone& milestone = *list[shown];
    // An index below the current one is reached, an equal one is in progress and a higher one lies
    // ahead. With 2 current, index 1 reads as reached and is numbered 2 on the panel.
    const int current = CurrentMilestoneIndex();
    if (_refs.txtMilestoneName != nullptr) {
        _refs.txtMilestoneName->SetText(Mirewick::Tr(milestone.MilestoneName));
    }
    if (_refs.txtMilestoneNumber != nullptr) {
        _refs.txtMilestoneNumber->SetText(Mirewick::TrFormat(
            "Milestone {0} of {1}", {std::to_string(shown + 1), std::to_string(list.size())}));
    }
    if (_refs.txtMilestoneState != nullptr) {
        _refs.txtMilestoneState->SetText(Mirewick::Tr(shown < current    ? STATE_REACHED
                                                      : shown == current ? STATE_CURRENT
                                                                         : STATE_AHEAD));
    }
    if (_refs.txtRequirementsTitle != nullptr) {
        _refs.txtRequirementsTitle->SetText(
            Mirewick::Tr(shown < current ? REQUIREMENTS_DONE : REQUIREMENTS_TO_DO));
    }
    SetUpRequirementUI(milestone, shown < current);
    SetUpRewardUI(milestone);
}

// The list is emptied once the rows are handed back, because a pointer kept here could later
// update a row that the pool has given to someone else.
void MilestoneManager::ClearRequirementUI() {
    for (MilestoneRequirementObj* entry : _milestoneRequirementObjList) {
        entry->Reset();
        if (Pool() != nullptr) {
            Pool()->RestorePooledObject(REQUIREMENT_POOL, &entry->Object());
        }
    }
    _milestoneRequirementObjList.clear();
}

void MilestoneManager::ClearRewardUI() {
    for (MilestoneRewardObj* entry : _milestoneRewardObjList) {
        // Read before Reset, so the choice does not depend on what Reset leaves of the type ID.
        // The test must match the one in SetUpRewardUI, or a row would return to the wrong pool.
        const bool currency = SO_MilestoneRewardType::IsCurrencyRewardID(entry->GetRewardTypeID());
        entry->Reset();
        if (Pool() != nullptr) {
            Pool()->RestorePooledObject(currency ? CURRENCY_REWARD_POOL : UNLOCK_REWARD_POOL,
                                        &entry->Object());
        }
    }
    _milestoneRewardObjList.clear();
}

void MilestoneManager::SetUpRequirementUI(const SO_Milestone& milestone, bool reached) {
    if (Pool() == nullptr) {
        return;
    }
    for (const auto& requirement : milestone.MilestoneRequirement) {
        if (!requirement) {
            continue;
        }
        Engine::SceneObject* object = Pool()->GetPooledObject(REQUIREMENT_POOL, _refs.parentRequirement);
        auto* entry = object ? object->GetComponent<MilestoneRequirementObj>() : nullptr;
        if (entry == nullptr) {
            continue;
        }
        // The row joins the list and gets its ID before any progress update, because the
        // UpdateRequirementUI handler searches only this list and matches by that ID.
        _milestoneRequirementObjList.push_back(entry);
        entry->SetUpMilestone(requirement->RequirementID);
        entry->SetDescription(Mirewick::Tr(requirement->Description));
        if (reached) {
            // A reached milestone stays reached whatever the town has become since.
            const int target = requirement->CurrentProgress().target;
            entry->UpdateUI(float(target), float(target));
        } else {
            requirement->UpdateProgressUI();
        }
    }
}

void MilestoneManager::SetUpRewardUI(const SO_Milestone& milestone) {
    if (Pool() == nullptr) {
        return;
    }
    for (const auto& reward : milestone.MilestoneReward) {
        if (!reward) {
            continue;
        }
        const bool currency = SO_MilestoneRewardType::IsCurrencyRewardID(reward->RewardTypeID());
        Engine::SceneObject* object =
            currency ? Pool()->GetPooledObject(CURRENCY_REWARD_POOL, _refs.parentCurrencyReward)
                     : Pool()->GetPooledObject(UNLOCK_REWARD_POOL, _refs.parentUnlockReward);
        auto* entry = object ? object->GetComponent<MilestoneRewardObj>() : nullptr;
        if (entry == nullptr) {
            continue;
        }
        // Listed and given its ID before UpdateRewardUI, since the reward event handlers find a
        // row only that way.
        _milestoneRewardObjList.push_back(entry);
        entry->Initialization(reward->RewardID, reward->RewardTypeID());
        reward->UpdateRewardUI();
    }
}

void MilestoneManager::OnPreviousMilestone() {
    if (currentlyShowedMilestoneIndex <= 0) {
        return;
    }
    --currentlyShowedMilestoneIndex;
    SetUpMilestone();
    PlaySound(_refs.sfxOnMilestoneButtonClicked);
}

void MilestoneManager::OnNextMilestone() {
    // The cast comes before the subtraction, so an empty list gives -1 and the method returns; an
    // unsigned size of 0 less 1 would wrap to a huge number.
    if (currentlyShowedMilestoneIndex >= int(_refs.milestoneDataList.size()) - 1) {
        return;
    }
    ++currentlyShowedMilestoneIndex;
    SetUpMilestone();
    PlaySound(_refs.sfxOnMilestoneButtonClicked);
}

// Opening does not change currentlyShowedMilestoneIndex, so the panel comes back on the milestone
// last shown.
void MilestoneManager::SetMilestoneGOState(bool state) {
    if (state) {
        // The entries follow progress only for the current milestone; bring the shown one up
        // to date.
        SetUpMilestone();
    }
    StaticEventsManager::OnPanelActiveStateChange.Invoke(state);
    PlaySound(state ? _refs.sfxOnOpenUI : _refs.sfxOnCloseUI);
    if (_refs.milestoneGO != nullptr) {
        _refs.milestoneGO->SetActive(state);
    }
    // The animation runs on the panel's own board, so it plays once the panel shows.
    if (state && _refs.animationPanel) {
        _refs.animationPanel();
    }
}

// Sums the current milestone's requirements into one figure: 3 of 5 and 2 of 10 give 5 of 15.
// Negative values count as 0. Once all are reached, the progress text is empty and the slider
// full.
void MilestoneManager::UpdateGoalsButton() {
    std::string name = ALL_REACHED_TEXT;
    int count = 0;
    int target = 0;
    if (currentMilestone != nullptr) {
        name = currentMilestone->MilestoneName;
        for (const auto& requirement : currentMilestone->MilestoneRequirement) {
            if (requirement) {
                const MilestoneRequirementBase::Progress progress = requirement->CurrentProgress();
                count += std::max(0, progress.count);
                target += std::max(0, progress.target);
            }
        }
    }
    if (_refs.txtGoalName != nullptr) {
        _refs.txtGoalName->SetText(Mirewick::Tr(name));
    }
    if (_refs.txtGoalProgress != nullptr) {
        _refs.txtGoalProgress->SetText(
            currentMilestone ? MilestoneRequirementObj::ProgressText(float(count), float(target)) : "");
    }
    if (_refs.goalProgressSlider != nullptr) {
        _refs.goalProgressSlider->SetValueWithoutNotify(
            currentMilestone ? MilestoneRequirementObj::Fill(float(count), float(target)) : 1.0f);
    }
}

// A null sound is skipped, so each sound reference is optional.
void MilestoneManager::PlaySound(const Mirewick::SO_ID* sound) const {
    if (sound != nullptr) {
        StaticEventsManager::PlaySoundEffect.Invoke(sound);
    }
}
