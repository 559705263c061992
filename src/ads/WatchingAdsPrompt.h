#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Tr.h"
#include "engine/Channel.h"
#include "engine/Component.h"
#include "persistence/PlayerItemTransmissionData.h"

namespace Engine {
class SceneObject;
class UiButton;
class UiText;
}  // namespace Engine

namespace Mirewick {
class IRuntimeTimerController;
class SO_ID;
}  // namespace Mirewick

/// The prompt that asks the player to watch a rewarded ad, or to spend an ad ticket from the
/// backpack instead, for a reward the caller hands over with `OpenWatchingAdsPrompt`.
///
/// A watched ad starts a five-minute pause (in runtime seconds) before the next can be watched;
/// a ticket works during the pause. The loading screen covers the game while the ad shows and
/// closes when its outcome is in; only an ad watched to the end pays the reward, once.
///
/// While the prompt is open its buttons follow the state each second: the watch button comes on
/// when an ad has loaded or the pause has ended, and the text says why it is off. A reward that
/// is no longer wanted (its wait ended meanwhile) closes the prompt, so that neither a ticket nor
/// an ad is spent on nothing.
class WatchingAdsPrompt : public Engine::Component {
public:
    using Callback = std::function<void()>;
    using Wanted = std::function<bool()>;

    static constexpr int WATCH_ADS_COOLDOWN_TIME = 300;
    static constexpr const char* NO_AD_READY_MSG = Mirewick::TrMark("No video is ready yet.");
    static constexpr const char* NEXT_AD_IN_MSG = Mirewick::TrMark("Next video in ");
    static constexpr const char* TICKETS_MSG = Mirewick::TrMark("Video tickets in your backpack: ");

    /// The prompt's authored pieces; any may be missing in a stripped-down scene.
    struct Authored {
        Engine::SceneObject* adsPromptUI = nullptr;
        Engine::UiButton* closePromptAdsButton = nullptr;
        Engine::UiButton* watchAdsButton = nullptr;
        Engine::UiButton* skipAdsButton = nullptr;
        /// Why the watch button is off (a pause, no ad ready), or nothing.
        Engine::UiText* adsStateText = nullptr;
        /// How many tickets the backpack holds.
        Engine::UiText* ticketAmountText = nullptr;
        Mirewick::PlayerItemTransmissionData playerAdsTicketCost;
        const Mirewick::SO_ID* sfxOnOpenUI = nullptr;
        const Mirewick::SO_ID* sfxOnCloseUI = nullptr;
    };

    WatchingAdsPrompt() = default;
    explicit WatchingAdsPrompt(const Authored& authored);

    /// Plays the panel's opening animation each time the prompt shows.
    void SetOpeningAnimation(std::function<void()> openPanel) { _adsPromptAnimPanel = std::move(openPanel); }

    /// Opens the prompt for `onDoneWatchAds`; `isRewardWanted` (empty: always) tells whether the
    /// reward is still worth having.
    void ActivePrompt(Callback onDoneWatchAds, Wanted isRewardWanted = {});
    /// The watch button: covers the game with the loading screen and shows the ad.
    void WatchAdsAction();
    /// The ticket button: takes the ticket and pays the reward.
    void SkipAdsAction();
    void ClosePrompt();

    bool IsPromptShowing() const;
    bool IsAdsCooldown() const { return isAdsCooldown; }
    /// Whole runtime seconds until the pause is over (0 without one).
    int CooldownSecondsLeft() const;
    /// An ad asked for is showing and its outcome is not in yet.
    bool IsWatching() const { return _watching; }
    /// The ticket the prompt takes instead of an ad.
    const Mirewick::PlayerItemTransmissionData& TicketCost() const { return _playerAdsTicketCost; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnAdsCompleted();
    void OnAdsFailed();
    void OnAdsCooldownRuntime(int second);
    void AdsCooldownFinish();
    void OnOpenSecond(int second);
    void RefreshButtons();
    bool RewardWanted() const;
    std::int32_t TicketsHeld() const;
    Mirewick::IRuntimeTimerController* TimerController();
    int RuntimeSecond();
    static void PlaySound(const Mirewick::SO_ID* sfx);
    static void ShowLoading();
    static void CloseLoading();

    Engine::SceneObject* _adsPromptUI = nullptr;
    std::function<void()> _adsPromptAnimPanel;
    Engine::UiButton* _closePromptAdsButton = nullptr;
    Engine::UiButton* _watchAdsButton = nullptr;
    Engine::UiButton* _skipAdsButton = nullptr;
    Engine::UiText* _adsStateText = nullptr;
    Engine::UiText* _ticketAmountText = nullptr;
    Mirewick::PlayerItemTransmissionData _playerAdsTicketCost;
    const Mirewick::SO_ID* _sfxOnOpenUI = nullptr;
    const Mirewick::SO_ID* _sfxOnCloseUI = nullptr;
    Callback OnDoneWatchAds;
    Wanted _isRewardWanted;
    Mirewick::IRuntimeTimerController* _timerController = nullptr;
    float nextCooldownFinish = 0.0f;
    bool isAdsCooldown = false;

    bool _promptShowing = false;
    /// The ad in flight and the reward it earns: taken when the player asked to watch, so that a
    /// prompt opened again meanwhile cannot change what that ad pays.
    bool _watching = false;
    Callback _watchingReward;
    Wanted _watchingWanted;

    Engine::Subscription _openPrompt;
    Engine::Subscription _cooldownTick;
    Engine::Subscription _openTick;
    std::vector<Engine::Subscription> _buttonSubscriptions;
};
