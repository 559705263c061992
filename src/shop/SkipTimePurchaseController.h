#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/DateTime.h"
#include "persistence/PaymentCurrency.h"
#include "shop/ISkipTimePurchaseController.h"

namespace Engine {
class SceneObject;
class UiButton;
class UiText;
}  // namespace Engine

namespace Mirewick {

class IRuntimeTimerController;
class ListingObjUI;
class SO_ID;
class SO_PurchaseItemData;

/// The prompt that ends a wait at once for ShinyPebbles, or shortens it by ten minutes for a
/// rewarded ad.
///
/// The full skip costs the authored price of one minute for every started minute left, worked
/// out again when the player confirms, so a prompt left open does not sell time at an old
/// price. A wait that is already over costs nothing. The ad skip hands a reward to the
/// watch-an-ad prompt; the wait is shortened only if that prompt grants it.
class SkipTimePurchaseController : public Engine::Component, public ISkipTimePurchaseController {
public:
    static constexpr int TIME_INTERVAL = 60;
    static constexpr int REDUCE_10_MINUTES = -10;
    static constexpr int MINUTES_TO_HOURS = 60;
    static constexpr int MINUTES_TO_DAY = 1440;

    /// The prompt's authored pieces; any may be missing in a stripped-down scene.
    struct Authored {
        Engine::SceneObject* promptUI = nullptr;
        Engine::UiText* timerText = nullptr;
        ListingObjUI* shinyPebblesPriceTag = nullptr;
        Engine::UiButton* confirmSkipButton = nullptr;
        Engine::UiButton* adsButton = nullptr;
        Engine::UiButton* closeButton = nullptr;
        const SO_PurchaseItemData* fullTimeSkipItemData = nullptr;
        const SO_ID* sfxOnOpenUI = nullptr;
        const SO_ID* sfxOnCloseUI = nullptr;
        const SO_ID* sfxOnSkipTimeByAds = nullptr;
        const SO_ID* sfxOnSkipTimeByShinyPebbles = nullptr;
    };

    SkipTimePurchaseController() = default;
    explicit SkipTimePurchaseController(const Authored& authored);

    /// Plays the panel's opening animation each time the prompt shows (`TweenAnimationPanel`).
    void SetOpeningAnimation(std::function<void()> openPanel) { _animationPanel = std::move(openPanel); }

    /// Minutes the player pays for a wait of this many ticks: every started minute, so exactly
    /// n minutes cost n + 1; none once the wait is over.
    static std::int32_t MinutesToPay(std::int64_t spanTicks);

    void ShowPrompt(Engine::DateTime finishTime,
                    std::function<void(Engine::DateTime)> OnPurchaseSkipTime) override;
    /// The confirm button: pay for every minute left and end the wait now.
    void PurchaseFullSkip();
    /// The ads button: ask for a rewarded ad that shortens the wait by ten minutes.
    void RequestAdsSkip();
    void ClosePrompt();

    bool IsPromptShowing() const;
    /// The full-skip price at this moment.
    std::vector<PaymentCurrency> CurrentSkipPrice() const;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    IRuntimeTimerController* TimerController();
    Engine::DateTime Now();
    static void PlaySound(const SO_ID* sfx);

    Engine::SceneObject* _promptUI = nullptr;
    std::function<void()> _animationPanel;
    Engine::UiText* _timerText = nullptr;
    ListingObjUI* _shinyPebblesPriceTag = nullptr;
    Engine::UiButton* _confirmSkipButton = nullptr;
    Engine::UiButton* _adsButton = nullptr;
    Engine::UiButton* _closeButton = nullptr;
    const SO_PurchaseItemData* _fullTimeSkipItemData = nullptr;
    const SO_ID* _sfxOnOpenUI = nullptr;
    const SO_ID* _sfxOnCloseUI = nullptr;
    const SO_ID* _sfxOnSkipTimeByAds = nullptr;
    const SO_ID* _sfxOnSkipTimeByShinyPebbles = nullptr;
    std::function<void(Engine::DateTime)> OnSkipTime;
    Engine::DateTime finishTime;
    IRuntimeTimerController* _timerController = nullptr;

    bool _promptShowing = false;
    std::vector<Engine::Subscription> _buttonSubscriptions;
};

}  // namespace Mirewick
