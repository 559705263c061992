#include "shop/SkipTimePurchaseController.h"

#include <algorithm>
#include <limits>

#include "core/StaticEventsManager.h"
#include "core/StaticInterface.h"
#include "core/TextFormat.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "persistence/PlayerWallet.h"
#include "shop/ListingObjUI.h"
#include "shop/SO_PurchaseItemData.h"
#include "time/IRuntimeTimerController.h"

namespace Mirewick {

namespace {

constexpr std::int64_t TICKS_PER_MINUTE = 60 * Engine::DateTime::TICKS_PER_SECOND;

std::int32_t TimesMinutes(std::int32_t pricePerMinute, std::int32_t minutes) {
    const std::int64_t total = std::int64_t(pricePerMinute) * minutes;
    return std::int32_t(std::clamp<std::int64_t>(total, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

SkipTimePurchaseController::SkipTimePurchaseController(const Authored& authored)
    : _promptUI(authored.promptUI),
      _timerText(authored.timerText),
      _shinyPebblesPriceTag(authored.shinyPebblesPriceTag),
      _confirmSkipButton(authored.confirmSkipButton),
      _adsButton(authored.adsButton),
      _closeButton(authored.closeButton),
      _fullTimeSkipItemData(authored.fullTimeSkipItemData),
      _sfxOnOpenUI(authored.sfxOnOpenUI),
      _sfxOnCloseUI(authored.sfxOnCloseUI),
      _sfxOnSkipTimeByAds(authored.sfxOnSkipTimeByAds),
      _sfxOnSkipTimeByShinyPebbles(authored.sfxOnSkipTimeByShinyPebbles) {}

void SkipTimePurchaseController::OnCreate() {
    StaticInterface::SkipTimePurchaseController = this;
    if (_promptUI) {
        _promptUI->SetActive(false);
    }
}

void SkipTimePurchaseController::OnDestroy() {
    if (StaticInterface::SkipTimePurchaseController == this) {
        StaticInterface::SkipTimePurchaseController = nullptr;
    }
}

void SkipTimePurchaseController::OnFirstFrame() {
    _timerController = StaticInterface::RuntimeTimerController;
    _buttonSubscriptions.clear();
    if (_closeButton) {
        _buttonSubscriptions.push_back(_closeButton->OnClick.Subscribe([this] { ClosePrompt(); }));
    }
    if (_confirmSkipButton) {
        _buttonSubscriptions.push_back(_confirmSkipButton->OnClick.Subscribe([this] {
            PurchaseFullSkip();
            ClosePrompt();
        }));
    }
    if (_adsButton) {
        _buttonSubscriptions.push_back(_adsButton->OnClick.Subscribe([this] {
            RequestAdsSkip();
            ClosePrompt();
        }));
    }
}

IRuntimeTimerController* SkipTimePurchaseController::TimerController() {
    if (_timerController == nullptr) {
        _timerController = StaticInterface::RuntimeTimerController;  // opened before the first frame
    }
    return _timerController;
}

Engine::DateTime SkipTimePurchaseController::Now() {
    IRuntimeTimerController* clock = TimerController();
    return clock ? clock->CurrentTime_DateTime() : Engine::DateTime{};
}

void SkipTimePurchaseController::PlaySound(const SO_ID* sfx) {
    if (sfx) {
        StaticEventsManager::PlaySoundEffect.Invoke(sfx);
    }
}

std::int32_t SkipTimePurchaseController::MinutesToPay(std::int64_t spanTicks) {
    // Floor division, so that a wait just over keeps counting as its started minute.
    std::int64_t whole = spanTicks / TICKS_PER_MINUTE;
    if (spanTicks % TICKS_PER_MINUTE != 0 && spanTicks < 0) {
        --whole;
    }
    const std::int64_t minutes = whole + 1;
    return std::int32_t(std::clamp<std::int64_t>(minutes, 0, std::numeric_limits<std::int32_t>::max()));
}

std::vector<PaymentCurrency> SkipTimePurchaseController::CurrentSkipPrice() const {
    std::vector<PaymentCurrency> price;
    if (_fullTimeSkipItemData == nullptr) {
        return price;
    }
    const IRuntimeTimerController* clock =
        _timerController ? _timerController : StaticInterface::RuntimeTimerController;
    const Engine::DateTime now = clock ? clock->CurrentTime_DateTime() : Engine::DateTime{};
    const std::int32_t minutes = MinutesToPay(finishTime.Ticks() - now.Ticks());
    for (const PaymentCurrency& perMinute : _fullTimeSkipItemData->Prices) {
        price.push_back({perMinute.CurrencyID, TimesMinutes(perMinute.Price, minutes)});
    }
    return price;
}

void SkipTimePurchaseController::ShowPrompt(Engine::DateTime finishTime,
                                            std::function<void(Engine::DateTime)> OnPurchaseSkipTime) {
    const Engine::DateTime now = Now();
    const std::int64_t spanTicks = finishTime.Ticks() - now.Ticks();
    const std::int32_t minutes = MinutesToPay(spanTicks);

    if (_fullTimeSkipItemData) {
        std::int32_t shinyPrice = 0;
        for (const PaymentCurrency& perMinute : _fullTimeSkipItemData->Prices) {
            if (perMinute.CurrencyID == PaymentCurrency::Currency_ID::ShinyPebbles) {
                shinyPrice = TimesMinutes(perMinute.Price, minutes);
            }
        }
        if (shinyPrice > 0 && _shinyPebblesPriceTag) {
            _shinyPebblesPriceTag->SetTitle(std::to_string(shinyPrice));
        }
    } else {
        Engine::Log::Error("the skip-time prompt has no price per minute");
    }

    OnSkipTime = std::move(OnPurchaseSkipTime);
    this->finishTime = finishTime;

    if (_timerText) {
        _timerText->SetText(
            TextFormat::CompactDuration(double(spanTicks) / Engine::DateTime::TICKS_PER_SECOND));
    }

    PlaySound(_sfxOnOpenUI);
    _promptShowing = true;
    if (_promptUI) {
        _promptUI->SetActive(true);
    }
    // Played once the prompt shows: the pop is a routine of a widget under it.
    if (_animationPanel) {
        _animationPanel();
    }
}

void SkipTimePurchaseController::PurchaseFullSkip() {
    if (_fullTimeSkipItemData == nullptr) {
        Engine::Log::Error("the skip-time prompt has no price per minute");
        return;  // an empty price would be taken for free
    }
    const std::vector<PaymentCurrency> price = CurrentSkipPrice();
    if (!PlayerWallet::IsPurchasePayment(price)) {
        Engine::Log::Debug("not enough ShinyPebbles to skip the wait");
        return;
    }
    PlaySound(_sfxOnSkipTimeByShinyPebbles);
    if (OnSkipTime) {
        OnSkipTime(Now());
    }
}

void SkipTimePurchaseController::RequestAdsSkip() {
    // The reward belongs to the wait shown now, even if another prompt opens before it arrives.
    auto onSkipTime = OnSkipTime;
    const Engine::DateTime waitEnds = finishTime;
    const Engine::DateTime shortened = finishTime.AddSeconds(REDUCE_10_MINUTES * 60.0);
    const SO_ID* sfx = _sfxOnSkipTimeByAds;
    // The watch-an-ad prompt covers the ad with the loading screen and closes it itself; closing
    // it here as well would take away a loading screen someone else still shows (the clock's
    // resynchronisation when the app comes back from the ad, say).
    StaticEventsManager::OpenWatchingAdsPrompt.Invoke(
        [onSkipTime, shortened, sfx] {
            PlaySound(sfx);
            if (onSkipTime) {
                onSkipTime(shortened);
            }
        },
        // A wait that is over by the time the player decides is not worth a ticket or an ad.
        [waitEnds] {
            const IRuntimeTimerController* clock = StaticInterface::RuntimeTimerController;
            return clock == nullptr || clock->CurrentTime_DateTime() < waitEnds;
        });
}

void SkipTimePurchaseController::ClosePrompt() {
    _promptShowing = false;
    if (_promptUI) {
        _promptUI->SetActive(false);
    }
    PlaySound(_sfxOnCloseUI);
}

bool SkipTimePurchaseController::IsPromptShowing() const {
    return _promptUI ? _promptUI->IsActiveSelf() : _promptShowing;
}

}  // namespace Mirewick
