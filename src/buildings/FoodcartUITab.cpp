/*
 * Shows the trade of the cart last given to SetFoodcartData and passes button presses on to it.
 * BuildElements draws the offer side and notes which offer and refresh second it drew; UpdateTimer
 * compares those with the cart on each tick and rebuilds when either differs. The offers list is
 * built only when the cart is set, since a draw does not change what the level may offer. The cart
 * is not owned, so the tab must be given another one, or null, before it is destroyed.
 */
#include "buildings/FoodcartUITab.h"

#include <utility>

#include "buildings/FoodcartData.h"
#include "buildings/FoodcartTradeController.h"
#include "buildings/TradeItemData.h"
#include "core/StaticEventsManager.h"
#include "core/StaticInterface.h"
#include "core/Tr.h"
#include "engine/SceneObject.h"
#include "persistence/SO_PlayerItemData.h"
#include "shop/ListingObjUI.h"
#include "shop/ListingObjUITimer.h"
#include "shop/ListingPoolUI.h"
#include "shop/SO_PurchaseItemData.h"
#include "time/IRuntimeTimerController.h"

namespace Mirewick::World {

namespace {

Engine::Sprite CurrencyIcon(PaymentCurrency::Currency_ID id) {
    return Engine::Sprite(
        id == PaymentCurrency::Currency_ID::ShinyPebbles ? "ui/shiny_pebble.svg" : "ui/pebble.svg", {96, 96});
}

Engine::Sprite ItemIcon(const PlayerItemTransmissionData& item) {
    // An item without data gets an empty sprite, so the callers need no check of their own.
    return item.ItemData ? Engine::Sprite(item.ItemData->ItemIcon, {96, 96}) : Engine::Sprite();
}

}  // namespace

FoodcartUITab::FoodcartUITab(Authored authored)
    : _a(std::move(authored)), _timerController(StaticInterface::RuntimeTimerController) {
    // The tick also arrives while the tab is hidden or has no cart; UpdateTimer ignores it then.
    _runtimeTick =
        StaticEventsManager::OnOneSecondRuntime.Subscribe([this](int second) { UpdateTimer(second); });
    if (_a.listItem) {
        _a.listItem->InitializePool();
    }
    if (_a.refreshNowButton) {
        const SO_PurchaseItemData* price = _a.refreshNowPurchaseItemData;
        // The button shows only the first price, while OnRefreshNow hands the wallet the whole
        // list. With more than one entry the player would pay more than the title says.
        if (price && !price->Prices.empty()) {
            _a.refreshNowButton->SetTitle(std::to_string(price->Prices.front().Price));
            _a.refreshNowButton->SetIcon(CurrencyIcon(price->Prices.front().CurrencyID), false);
            _a.refreshNowButton->SetButtonAction([this] { RefreshNow(); });
            _a.refreshNowButton->SetActive(true);
        } else {
            // No price authored: a redraw button that could not be paid would do nothing.
            _a.refreshNowButton->SetActive(false);
        }
    }
    if (_a.purchaseButton) {
        _a.purchaseButton->SetButtonAction([this] { Purchase(); });
    }
    if (_a.ui) {
        _a.ui->SetActive(false);
    }
}

FoodcartUITab::~FoodcartUITab() = default;

void FoodcartUITab::SetActiveTab(bool state) {
    isActiveUI = state;
    if (_a.ui) {
        _a.ui->SetActive(state);
    }
    // Ticks are ignored while hidden, so opening catches up at once, including a draw made in the
    // meantime.
    if (state && _timerController) {
        UpdateTimer(_timerController->CurrentRuntime_Second());
    }
}

void FoodcartUITab::SetFoodcartData(FoodcartTradeController* controller) {
    // Null is allowed: BuildElements then hides the offer, the buy button and the timer, and
    // BuildList leaves the list empty.
    currentFoodcart = controller;
    BuildElements();
    BuildList();
}

void FoodcartUITab::BuildElements() {
    FoodcartTradeController* cart = currentFoodcart;
    const TradeItemData* offer = cart ? cart->CurrentTradeItem() : nullptr;
    // Both values are needed to notice a draw: the same offer may be drawn twice in a row, and
    // then only the refresh second changes.
    shownOffer = offer;
    shownRefresh = cart ? cart->RefreshTimeRuntime() : 0.0;
    if (_a.currentItemSale) {
        // Before a new cart's first draw there is nothing on sale yet.
        _a.currentItemSale->SetActive(offer != nullptr);
        if (offer) {
            _a.currentItemSale->SetIcon(ItemIcon(offer->playerItem), false);
            _a.currentItemSale->SetTitle(Tr(ITEM_AMOUNT_STR) + std::to_string(offer->playerItem.Amount));
        }
    }
    // `offer` is only set when there is a cart, so testing it also guards the call on `cart`.
    const bool sold = offer && cart->IsSold();
    if (_a.soldGO) {
        _a.soldGO->SetActive(sold);
    }
    if (_a.purchaseButton) {
        _a.purchaseButton->SetActive(offer && !sold);
        if (offer) {
            _a.purchaseButton->SetTitle(std::to_string(offer->price.Price));
            _a.purchaseButton->SetIcon(CurrencyIcon(offer->price.CurrencyID), false);
        }
    }
    if (_a.timer) {
        // Hidden until the cart is ready, because before that its refresh second has not been
        // worked out from the clock.
        _a.timer->Object().SetActive(cart && cart->IsReady());
        if (cart) {
            // The full length of the countdown is the level's cooldown in seconds: 4 hours give
            // 14400.
            _a.timer->SetFullTimeProgress(float(cart->RefreshTimeCooldown() * HOURS_TO_SECOND));
            _a.timer->InitializeTimer(float(cart->RefreshTimeRuntime()));
        }
    }
    // Sets the countdown right away; otherwise a rebuilt tab would wait for the next tick.
    if (_timerController && isActiveUI && cart && _a.timer) {
        _a.timer->SetTimer(float(_timerController->CurrentRuntime_Second()), true);
    }
}

void FoodcartUITab::BuildList() {
    if (!_a.listItem) {
        return;
    }
    // Cleared before the data is checked, so the offers of an earlier cart do not stay when the
    // new one has none.
    _a.listItem->ClearElement();
    const FoodcartData* data = currentFoodcart ? currentFoodcart->GetFoodcartData() : nullptr;
    if (!data) {
        return;
    }
    for (const TradeItemData& offer : data->ItemData) {
        ListingObjUI* entry = _a.listItem->GetFromPool();
        // A pool with nothing left to give cuts the list short.
        if (!entry) {
            break;
        }
        entry->SetIcon(ItemIcon(offer.playerItem), false);
        entry->SetTitle(Tr(ITEM_AMOUNT_STR) + std::to_string(offer.playerItem.Amount));
        entry->SetActive(true);
    }
    _a.listItem->SetActiveList(true);
}

void FoodcartUITab::Purchase() {
    if (currentFoodcart) {
        // The result is not needed: the rebuild reads the cart's state, so a refused purchase
        // simply draws the same offer again.
        currentFoodcart->OnPurchasingItem();
        BuildElements();
    }
}

void FoodcartUITab::RefreshNow() {
    if (currentFoodcart && _a.refreshNowPurchaseItemData) {
        currentFoodcart->OnRefreshNow(*_a.refreshNowPurchaseItemData);
        BuildElements();
    }
}

void FoodcartUITab::UpdateTimer(int second) {
    if (!isActiveUI || !currentFoodcart) {
        return;
    }
    // A draw (the cooldown ended, or the first one of a new cart) changes what is on sale.
    if (currentFoodcart->CurrentTradeItem() != shownOffer ||
        currentFoodcart->RefreshTimeRuntime() != shownRefresh) {
        BuildElements();
    }
    // Comes after the rebuild, so the countdown already runs to the new draw's deadline.
    if (_a.timer) {
        _a.timer->SetTimer(float(second), true);
    }
}

}  // namespace Mirewick::World
