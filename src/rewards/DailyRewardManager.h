#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/IInteruptCase.h"
#include "core/InteruptQueueSeat.h"
#include "core/Tr.h"
#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/DateTime.h"
#include "engine/ObjectTemplate.h"
#include "engine/Routine.h"
#include "rewards/PlayerDailyRewardData.h"
#include "rewards/SO_DailyRewardsData.h"

namespace Engine {
class SceneObject;
class UiButton;
class UiText;
}  // namespace Engine

namespace Mirewick {

class SO_ID;
class DailyRewardsSlot;

/// Once per calendar day the player may claim the next reward of the cycle. The manager builds
/// one tile per day of the cycle, decides whether today's reward is open, shows the red dot on
/// the main interface's daily button while it is, and queues its panel as an interrupt so that
/// it opens by itself for a returning player.
///
/// "Today" is always the game clock's (server-based) date, never the device's. A reward is open
/// when today's date is later than the date of the last claim; a clock set back before the last
/// claim therefore opens nothing until that date has passed, and a player cannot claim twice on
/// one day by moving the clock. While the game stays open across midnight, the next day's reward
/// opens on the first clock tick of the new day.
///
/// A player who has never claimed gets the red dot but no automatic panel: the end of the
/// first-time tutorial queues it (`OpenDailyRewardAfterTutorial`).
class DailyRewardManager : public Engine::Component, public IInteruptCase {
public:
    struct References {
        /// The panel, shown and hidden as a whole.
        Engine::SceneObject* ui = nullptr;
        /// Plays the panel's opening animation.
        std::function<void()> animationPanel;
        Engine::UiButton* openPanelButton = nullptr;
        Engine::UiButton* closePanelButton = nullptr;
        Engine::SceneObject* redDotIndicator = nullptr;
        /// Tile templates; their root carries a `DailyRewardsSlot`.
        Engine::ObjectTemplate rewardsSlot;
        Engine::ObjectTemplate rewardsLastSlot;
        Engine::SceneObject* buttonListParent = nullptr;
        /// The cycle, in day order.
        std::vector<const SO_DailyRewardsData*> dailyRewardsDatas;
        const SO_ID* sfxOnOpenUI = nullptr;
        const SO_ID* sfxOnCloseUI = nullptr;
        const SO_ID* sfxOnClaimDailyReward = nullptr;
        /// The line that tells the player what to do on the panel (may be null).
        Engine::UiText* txtHint = nullptr;
    };

    /// The panel's line while today's reward waits, and once nothing is left to claim today.
    static constexpr const char* HINT_CLAIM_TODAY = TrMark("Tap today's reward to claim it.");
    static constexpr const char* HINT_COME_BACK = TrMark("Come back every day for the next gift.");

    /// Tiles are named after the day they show (counting from 1), so scripts reach one day.
    static constexpr const char* SLOT_NAME_PREFIX = "DailyRewardsSlot_";

    explicit DailyRewardManager(References refs) : _refs(std::move(refs)) {}

    /// Queues the panel; called when the first-time tutorial ends.
    void OpenDailyRewardAfterTutorial();
    /// Shows or hides the panel, with its sound, and announces the panel state.
    void SetPanelState(bool state);

    Priority_Level PriorityLevel() const override { return Priority_Level::First; }
    bool IsInteruptCompleted() const override { return _isInteruptCompleted; }
    void SetIsInteruptCompleted(bool completed) override { _isInteruptCompleted = completed; }
    void StartInteruptAction() override;

    /// True once the tiles are built (after the clock had its data).
    bool IsSetupDone() const { return _setupDone; }
    /// True while today's reward can be claimed.
    bool IsRewardOpen() const { return _rewardOpen; }
    const PlayerDailyRewardData& Data() const { return *_data; }
    const std::vector<DailyRewardsSlot*>& Slots() const { return _slots; }

protected:
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    Engine::Routine SetUp();
    /// Works out whether today's reward is open and shows every tile accordingly.
    void Refresh();
    /// Notices a new calendar day while the game runs.
    void OnSecond();
    void Claim(const SO_DailyRewardsData& day, DailyRewardsSlot& slot);
    void ShowHint();
    void Enqueue();
    static Engine::DateTime Today();

    References _refs;
    std::unique_ptr<PlayerDailyRewardData> _data;
    std::vector<DailyRewardsSlot*> _slots;
    /// The clock's date when the tiles were last shown.
    Engine::DateTime _shownDate;
    bool _isInteruptCompleted = true;
    bool _setupDone = false;
    bool _rewardOpen = false;
    InteruptQueueSeat _seat;
    std::vector<Engine::Subscription> _subscriptions;
};

}  // namespace Mirewick
