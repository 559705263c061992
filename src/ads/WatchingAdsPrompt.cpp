/*
 * Runs a prompt that pays a caller's reward in return for a watched ad or a ticket. An event opens
 * it with the reward and a test of whether it is still wanted, and a tick each second keeps its
 * buttons current. Watching moves the reward into separate in-flight fields, installs the outcome
 * hooks and then asks for the ad; the completed or failed hook ends that state. A completed ad
 * also starts a cooldown, driven by its own tick, which blocks ads but not tickets.
 */
#include "ads/WatchingAdsPrompt.h"

#include "ads/AdsStaticHook.h"
#include "core/ILoadingController.h"
#include "core/StaticEventsManager.h"
#include "core/StaticFrogManager.h"
#include "core/StaticInterface.h"
#include "core/TextFormat.h"
#include "core/Tr.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "persistence/SO_PlayerItemData.h"
#include "persistence/StaticPlayerBackpack.h"
#include "time/IRuntimeTimerController.h"

namespace {

using Mirewick::StaticEventsManager;
using Mirewick::StaticInterface;
using OutcomeHook = AdsStaticHook<WatchingAdsPrompt, void>;

}  // namespace

WatchingAdsPrompt::WatchingAdsPrompt(const Authored& authored)
    : _adsPromptUI(authored.adsPromptUI),
      _closePromptAdsButton(authored.closePromptAdsButton),
      _watchAdsButton(authored.watchAdsButton),
      _skipAdsButton(authored.skipAdsButton),
      _adsStateText(authored.adsStateText),
      _ticketAmountText(authored.ticketAmountText),
      _playerAdsTicketCost(authored.playerAdsTicketCost),
      _sfxOnOpenUI(authored.sfxOnOpenUI),
      _sfxOnCloseUI(authored.sfxOnCloseUI) {}

void WatchingAdsPrompt::OnCreate() {
    if (_adsPromptUI) {
        _adsPromptUI->SetActive(false);
    }
    // Only reported: the prompt still works with ads, and the ticket button stays off.
    if (_playerAdsTicketCost.ItemData == nullptr || _playerAdsTicketCost.Amount <= 0) {
        Engine::Log::Error("the ad prompt has no ticket to take instead of an ad");
    }
    _openPrompt = StaticEventsManager::OpenWatchingAdsPrompt.Subscribe(
        [this](Callback reward, Wanted wanted) { ActivePrompt(std::move(reward), std::move(wanted)); });
    _buttonSubscriptions.clear();
    if (_closePromptAdsButton) {
        _buttonSubscriptions.push_back(_closePromptAdsButton->OnClick.Subscribe([this] { ClosePrompt(); }));
    }
    if (_watchAdsButton) {
        _buttonSubscriptions.push_back(_watchAdsButton->OnClick.Subscribe([this] { WatchAdsAction(); }));
    }
    if (_skipAdsButton) {
        _buttonSubscriptions.push_back(_skipAdsButton->OnClick.Subscribe([this] { SkipAdsAction(); }));
    }
    _timerController = StaticInterface::RuntimeTimerController;
}

// The ticks and hooks call back into this object, so they are released before it goes.
void WatchingAdsPrompt::OnDestroy() {
    _openPrompt.Leave();
    _cooldownTick.Leave();
    _openTick.Leave();
    OutcomeHook::ClearIfOwned(AdsStaticAction::OnRewardedAdsCompleted, this);
    OutcomeHook::ClearIfOwned(AdsStaticAction::OnRewardedAdsFailed, this);
    if (_watching) {
        _watching = false;
        CloseLoading();  // the outcome will not reach us: do not leave the game covered
    }
}

// Looks again while there is no controller, since one may be registered after OnCreate ran.
Mirewick::IRuntimeTimerController* WatchingAdsPrompt::TimerController() {
    if (_timerController == nullptr) {
        _timerController = StaticInterface::RuntimeTimerController;
    }
    return _timerController;
}

int WatchingAdsPrompt::RuntimeSecond() {
    const Mirewick::IRuntimeTimerController* clock = TimerController();
    return clock ? clock->CurrentRuntime_Second() : 0;
}

void WatchingAdsPrompt::PlaySound(const Mirewick::SO_ID* sfx) {
    if (sfx) {
        StaticEventsManager::PlaySoundEffect.Invoke(sfx);
    }
}

void WatchingAdsPrompt::ShowLoading() {
    if (Mirewick::ILoadingController* loading = StaticInterface::LoadingController) {
        loading->ShowingLoading();
    }
}

void WatchingAdsPrompt::CloseLoading() {
    if (Mirewick::ILoadingController* loading = StaticInterface::LoadingController) {
        loading->CloseLoading();
    }
}

// Opening it again while it shows replaces the reward on offer. The buttons are refreshed at once,
// so they are right before the first tick arrives.
void WatchingAdsPrompt::ActivePrompt(Callback onDoneWatchAds, Wanted isRewardWanted) {
    OnDoneWatchAds = std::move(onDoneWatchAds);
    _isRewardWanted = std::move(isRewardWanted);
    PlaySound(_sfxOnOpenUI);
    _promptShowing = true;
    if (_adsPromptUI) {
        _adsPromptUI->SetActive(true);
    }
    RefreshButtons();
    _openTick = StaticEventsManager::OnOneSecondRuntime.Subscribe([this](int s) { OnOpenSecond(s); });
    if (_adsPromptAnimPanel) {
        _adsPromptAnimPanel();
    }
}

// An empty test counts as wanted.
bool WatchingAdsPrompt::RewardWanted() const {
    return !_isRewardWanted || _isRewardWanted();
}

std::int32_t WatchingAdsPrompt::TicketsHeld() const {
    using Mirewick::World::StaticPlayerBackpack;
    // The lookup is itself a hook that may not be set; without it, or without a matching item, the
    // player counts as having no tickets.
    if (_playerAdsTicketCost.ItemData == nullptr || !StaticPlayerBackpack::GetPlayerItemByID) {
        return 0;
    }
    const Mirewick::PlayerItemTransmissionData* line =
        StaticPlayerBackpack::GetPlayerItemByID(_playerAdsTicketCost.ItemData->Item_ID);
    return line ? line->Amount : 0;
}

int WatchingAdsPrompt::CooldownSecondsLeft() const {
    if (!isAdsCooldown) {
        return 0;
    }
    const Mirewick::IRuntimeTimerController* clock =
        _timerController ? _timerController : StaticInterface::RuntimeTimerController;
    const int now = clock ? clock->CurrentRuntime_Second() : 0;
    // The pause ends on the first tick past its finish second.
    const int left = int(nextCooldownFinish) + 1 - now;
    return left > 0 ? left : 0;
}

void WatchingAdsPrompt::RefreshButtons() {
    const bool ticketUsable = _playerAdsTicketCost.ItemData != nullptr && _playerAdsTicketCost.Amount > 0 &&
                              TicketsHeld() >= _playerAdsTicketCost.Amount;
    if (_skipAdsButton) {
        _skipAdsButton->SetInteractable(ticketUsable);
    }
    // With no readiness hook installed, no ad counts as ready.
    const bool adReady = AdsStaticAction::IsRewardedAdsReady && AdsStaticAction::IsRewardedAdsReady();
    if (_watchAdsButton) {
        _watchAdsButton->SetInteractable(!isAdsCooldown && adReady);
    }
    if (_adsStateText) {
        // The pause is tested first, so its countdown shows even when no ad is ready either.
        if (isAdsCooldown) {
            _adsStateText->SetText(Mirewick::Tr(NEXT_AD_IN_MSG) +
                                   Mirewick::TextFormat::TwoUnitDuration(CooldownSecondsLeft(), true));
        } else if (!adReady) {
            _adsStateText->SetText(Mirewick::Tr(NO_AD_READY_MSG));
        } else {
            _adsStateText->SetText("");
        }
    }
    if (_ticketAmountText) {
        _ticketAmountText->SetText(Mirewick::Tr(TICKETS_MSG) + std::to_string(TicketsHeld()));
    }
}

void WatchingAdsPrompt::OnOpenSecond(int /*second*/) {
    if (!RewardWanted()) {
        Engine::Log::Debug("the ad prompt's reward is no longer wanted; closing it");
        ClosePrompt();
        return;
    }
    RefreshButtons();
}

void WatchingAdsPrompt::WatchAdsAction() {
    // Refuses a second ad while one is in flight, so the reward held for the first cannot be
    // overwritten.
    if (_watching || isAdsCooldown || !RewardWanted()) {
        return;
    }
    _watching = true;
    _watchingReward = OnDoneWatchAds;
    _watchingWanted = _isRewardWanted;
    ShowLoading();
    // Installed before the ad is asked for, because the answer may come during that call and would
    // otherwise be missed.
    AdsStaticAction::OnRewardedAdsCompleted =
        OutcomeHook{this, [](WatchingAdsPrompt& prompt) { prompt.OnAdsCompleted(); }};
    AdsStaticAction::OnRewardedAdsFailed =
        OutcomeHook{this, [](WatchingAdsPrompt& prompt) { prompt.OnAdsFailed(); }};
    ClosePrompt();
    // A copy: the wrapper may answer at once and install something else meanwhile.
    if (auto show = AdsStaticAction::OnCallingRewardAds) {
        show();
    } else {
        Engine::Log::Error("no rewarded ads to show");
        // Takes the same path as a failed ad, which lifts the loading screen and clears the
        // in-flight state.
        OnAdsFailed();
    }
}

void WatchingAdsPrompt::OnAdsCompleted() {
    if (!_watching) {
        return;  // an outcome for no ad of ours, or a second one for the same ad
    }
    // Cleared before anything else runs, so a repeated outcome is ignored and the reward is paid
    // at most once.
    _watching = false;
    isAdsCooldown = true;
    // The pause starts for a completed ad even if its reward turns out to be empty or unwanted.
    nextCooldownFinish = float(RuntimeSecond() + WATCH_ADS_COOLDOWN_TIME);
    _cooldownTick =
        StaticEventsManager::OnOneSecondRuntime.Subscribe([this](int s) { OnAdsCooldownRuntime(s); });
    CloseLoading();
    // Both are moved out of the members first, so the reward can open the prompt again without
    // meeting leftovers of this ad.
    Callback reward = std::exchange(_watchingReward, nullptr);
    const Wanted wanted = std::exchange(_watchingWanted, nullptr);
    if (!reward) {
        return;
    }
    if (wanted && !wanted()) {
        Engine::Log::Debug("the watched ad's reward is no longer wanted");
        return;
    }
    reward();
}

void WatchingAdsPrompt::OnAdsFailed() {
    if (!_watching) {
        return;
    }
    // No cooldown here: after a failure the player may try again at once.
    _watching = false;
    _watchingReward = nullptr;
    _watchingWanted = nullptr;
    CloseLoading();
}

void WatchingAdsPrompt::OnAdsCooldownRuntime(int second) {
    // Strictly past the finish second, which is why CooldownSecondsLeft adds one.
    if (nextCooldownFinish < float(second)) {
        AdsCooldownFinish();
    }
}

// Does not touch the buttons; an open prompt picks up the change on its own tick.
void WatchingAdsPrompt::AdsCooldownFinish() {
    isAdsCooldown = false;
    _cooldownTick.Leave();
}

void WatchingAdsPrompt::SkipAdsAction() {
    // Tested before the backpack is asked, so an outdated reward costs no ticket.
    if (!RewardWanted()) {
        ClosePrompt();
        return;
    }
    // Copied before the prompt closes: the reward may open this prompt again.
    Callback reward = OnDoneWatchAds;
    // A ticket of nothing would be a free reward: without a proper cost the ticket never pays.
    const bool paid = _playerAdsTicketCost.ItemData != nullptr && _playerAdsTicketCost.Amount > 0 &&
                      Mirewick::World::StaticPlayerBackpack::IsValidDecrease(_playerAdsTicketCost);
    ClosePrompt();
    // Without payment the prompt still closes, but nothing is paid out.
    if (paid && reward) {
        reward();
    }
}

void WatchingAdsPrompt::ClosePrompt() {
    _openTick.Leave();
    // Remembered before it is cleared, so closing an already closed prompt makes no sound.
    const bool wasShowing = _promptShowing;
    _promptShowing = false;
    if (_adsPromptUI) {
        _adsPromptUI->SetActive(false);
    }
    if (wasShowing) {
        PlaySound(_sfxOnCloseUI);
    }
}

bool WatchingAdsPrompt::IsPromptShowing() const {
    // The panel's own state decides when there is one; the flag stands in for it in a scene
    // without a panel.
    return _adsPromptUI ? _adsPromptUI->IsActiveSelf() : _promptShowing;
}
