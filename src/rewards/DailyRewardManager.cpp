/*
 * Builds the reward tiles, keeps them in step with the saved claim counter and the game clock's
 * date, and pays out a claim. SetUp loads the save, waits for the clock, creates the tiles and
 * calls Refresh, which derives `_rewardOpen` and the look of each tile from the counter and the
 * date of the last claim. After that, Claim moves the counter on and OnSecond calls Refresh again
 * when the date changes. The panel opens either from its button or through the interrupt seat, and
 * both ways end in SetPanelState.
 */
#include "rewards/DailyRewardManager.h"

#include <array>
#include <string>

#include "core/InteruptQueueSeat.h"
#include "core/StaticEventsManager.h"
#include "core/StaticInterface.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "persistence/PlayerWallet.h"
#include "rewards/DailyRewardsSlot.h"
#include "time/IRuntimeTimerController.h"

namespace Mirewick {

void DailyRewardManager::OnFirstFrame() {
    if (_refs.openPanelButton != nullptr) {
        _subscriptions.push_back(_refs.openPanelButton->OnClick.Subscribe([this] { SetPanelState(true); }));
    }
    if (_refs.closePanelButton != nullptr) {
        _subscriptions.push_back(_refs.closePanelButton->OnClick.Subscribe([this] { SetPanelState(false); }));
    }
    StartRoutine(SetUp());
}

// The handlers capture `this`, so their subscriptions are dropped together with the component.
void DailyRewardManager::OnDestroy() {
    _subscriptions.clear();
}

Engine::DateTime DailyRewardManager::Today() {
    const IRuntimeTimerController* clock = StaticInterface::RuntimeTimerController;
    return clock != nullptr ? clock->CurrentTime_DateTime() : Engine::DateTime();
}

Engine::Routine DailyRewardManager::SetUp() {
    _data = std::make_unique<PlayerDailyRewardData>();
    _data->LoadData();
    // Without a clock, Today() gives a default date, and Refresh would judge the reward by it;
    // nothing is shown until the clock has real data.
    co_await Engine::WaitUntil{[] {
        const IRuntimeTimerController* clock = StaticInterface::RuntimeTimerController;
        return clock != nullptr && clock->IsInitializeData();
    }};

    for (const SO_DailyRewardsData* day : _refs.dailyRewardsDatas) {
        // Compares the day's own index with the cycle's length: of 7 days, the one with DayIdx 6
        // gets the last tile.
        const bool last = day->DayIdx + 1 == std::int32_t(_refs.dailyRewardsDatas.size());
        const Engine::ObjectTemplate& recipe = last ? _refs.rewardsLastSlot : _refs.rewardsSlot;
        if (!recipe.IsValid()) {
            Engine::Log::Error("the daily reward panel has no tile template: day " +
                               std::to_string(day->DayIdx + 1) + " is not shown");
            // The empty place keeps `_slots` and `dailyRewardsDatas` aligned, since Refresh uses
            // one index for both.
            _slots.push_back(nullptr);
            continue;
        }
        Engine::SceneObject& tile = Object().GetScene().Instantiate(recipe, _refs.buttonListParent);
        tile.SetName(SLOT_NAME_PREFIX + std::to_string(day->DayIdx + 1));
        DailyRewardsSlot* slot = tile.GetComponent<DailyRewardsSlot>();
        if (slot != nullptr) {
            slot->SetReward(day->Icon, day->DayIdx, day->Reward.Price);
        }
        _slots.push_back(slot);
    }
    _setupDone = true;
    Refresh();
    if (_rewardOpen && !_data->IsNewData()) {
        Enqueue();
    }
    // Subscribed last, so a tick finds the tiles built and `_shownDate` set.
    _subscriptions.push_back(StaticEventsManager::OnOneSecondRuntime.Subscribe([this](int) { OnSecond(); }));
}

void DailyRewardManager::Refresh() {
    const Engine::DateTime now = Today();
    _shownDate = now.Date();
    // Only the calendar dates count: a claim at 23:59 lets the next reward open a minute later,
    // while one at 00:01 holds it back for nearly a whole day.
    _rewardOpen = _shownDate > _data->lastClaimedDailyRewardDate.Date();
    const std::int32_t days = std::int32_t(_refs.dailyRewardsDatas.size());
    // A finished cycle starts again with the next open reward; until then its days stay stamped.
    // A counter beyond the cycle (a shorter cycle authored since) is folded back into it.
    if (days > 0 &&
        (_data->dailyRewardCounter > days || (_rewardOpen && _data->dailyRewardCounter >= days))) {
        // With 7 days, a counter of 7 becomes 0 once a reward is open but stays 7 before that, so
        // all tiles keep their stamps. A counter of 9 becomes 2 in either case.
        _data->dailyRewardCounter %= days;
    }
    const std::int32_t counter = _data->dailyRewardCounter;
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        DailyRewardsSlot* slot = _slots[i];
        if (slot == nullptr) {
            continue;
        }
        const SO_DailyRewardsData* day = _refs.dailyRewardsDatas[i];
        if (day->DayIdx < counter) {
            // No animation here: Refresh only restores the look of days claimed earlier.
            slot->SetClaimed(false);
        } else if (day->DayIdx == counter && _rewardOpen) {
            // SetReward comes first because it hides the stamp that the tile may still wear from
            // the finished cycle.
            slot->SetReward(day->Icon, day->DayIdx, day->Reward.Price);
            slot->SetClaimReward([this, day, slot] { Claim(*day, *slot); });
        } else {
            slot->SetReward(day->Icon, day->DayIdx, day->Reward.Price);
            slot->SetNextDay();
        }
    }
    if (_refs.redDotIndicator != nullptr) {
        _refs.redDotIndicator->SetActive(_rewardOpen);
    }
    ShowHint();
}

void DailyRewardManager::ShowHint() {
    if (_refs.txtHint != nullptr) {
        _refs.txtHint->SetText(Tr(_rewardOpen ? HINT_CLAIM_TODAY : HINT_COME_BACK));
    }
}

void DailyRewardManager::OnSecond() {
    if (!_setupDone || Today().Date() == _shownDate) {
        return;
    }
    // A reward left unclaimed overnight is still the same open reward, so a new date queues the
    // panel only when it turns the reward from closed to open, and only while the panel is hidden.
    const bool wasOpen = _rewardOpen;
    Refresh();
    if (_rewardOpen && !wasOpen && !_data->IsNewData() &&
        (_refs.ui == nullptr || !_refs.ui->IsActiveSelf())) {
        Enqueue();
    }
}

void DailyRewardManager::Claim(const SO_DailyRewardsData& day, DailyRewardsSlot& slot) {
    // The button goes dead with the claim; this also holds when a second press arrives in the
    // same frame or a stale handler survives.
    if (!_rewardOpen || day.DayIdx != _data->dailyRewardCounter) {
        Engine::Log::Warning("daily reward of day " + std::to_string(day.DayIdx + 1) +
                             " is not open: not paid");
        return;
    }
    // Closed before the sound and the payout, so a further claim set off by either stops at the
    // check above.
    _rewardOpen = false;
    StaticEventsManager::PlaySoundEffect.Invoke(_refs.sfxOnClaimDailyReward);
    const std::array<PaymentCurrency, 1> reward{day.Reward};
    PlayerWallet::PlayerIncome(reward);
    slot.SetClaimed(true);
    // After the last day the counter equals the cycle's length, for example 7 of 7; Refresh takes
    // it back to 0 when the next reward opens.
    _data->dailyRewardCounter += 1;
    _data->lastClaimedDailyRewardDate = Today();
    _data->SaveData();
    if (_refs.redDotIndicator != nullptr) {
        _refs.redDotIndicator->SetActive(false);
    }
    ShowHint();
}

void DailyRewardManager::Enqueue() {
    _seat.Take(this, "the daily reward panel");
}

void DailyRewardManager::OpenDailyRewardAfterTutorial() {
    Enqueue();
}

void DailyRewardManager::StartInteruptAction() {
    _seat.Leave();
    SetPanelState(true);
    // Completion is reported as soon as the panel is open, not when the player closes it.
    _isInteruptCompleted = true;
}

void DailyRewardManager::SetPanelState(bool state) {
    if (const SO_ID* sound = state ? _refs.sfxOnOpenUI : _refs.sfxOnCloseUI) {
        StaticEventsManager::PlaySoundEffect.Invoke(sound);
    }
    // Sent before the panel object switches, so a listener that looks at the object still sees its
    // former state.
    StaticEventsManager::OnPanelActiveStateChange.Invoke(state);
    if (_refs.ui != nullptr) {
        _refs.ui->SetActive(state);
    }
    // The opening animation runs on the panel's own object, which cannot start it while hidden.
    if (state && _refs.animationPanel) {
        _refs.animationPanel();
    }
}

}  // namespace Mirewick
