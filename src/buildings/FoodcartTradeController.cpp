/*
 * Runs one cart's trade from a one-second tick. StartInitialize takes the saved state, turns its
 * refresh date into a runtime second and joins the tick; after that a passed deadline or a paid
 * redraw ends in RandomizeItem, which sets the next deadline, picks an offer and reports it. The
 * deadline is held twice: as a date, which purchases are checked against, and as a runtime second,
 * which the tick compares. The current offer is a pointer into the level's ItemData, so that data
 * must stay in place until DeactiveController.
 */
#include "buildings/FoodcartTradeController.h"

#include <random>
#include <utility>

#include "buildings/FoodcartData.h"
#include "buildings/TradeItemData.h"
#include "core/StaticEventsManager.h"
#include "core/StaticInterface.h"
#include "persistence/PlayerWallet.h"
#include "persistence/StaticPlayerBackpack.h"
#include "shop/SO_PurchaseItemData.h"
#include "time/IRuntimeTimerController.h"

namespace Mirewick::World {

namespace {

int UniformIndex(int count) {
    // Each thread seeds its own generator once, on first use. `count` must be at least 1, as the
    // range 0 to -1 is undefined; RandomizeItem checks this before it asks.
    static thread_local std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, count - 1)(generator);
}

}  // namespace

FoodcartTradeController::FoodcartTradeController() : _randomIndex(UniformIndex) {}

FoodcartTradeController::~FoodcartTradeController() = default;

IRuntimeTimerController* FoodcartTradeController::Clock() const {
    // Looked up again for as long as it is null, so a clock registered late is still found.
    if (!_timerController) {
        _timerController = StaticInterface::RuntimeTimerController;
    }
    return _timerController;
}

int FoodcartTradeController::RefreshTimeCooldown() const {
    return foodcartData ? foodcartData->RefreshCooldownInHours : 0;
}

void FoodcartTradeController::SetActionEvents(Callback onItemPurchased, Callback onItemRefresh) {
    OnItemPurchased = std::move(onItemPurchased);
    OnItemRefresh = std::move(onItemRefresh);
}

Engine::Routine FoodcartTradeController::StartInitialize(std::string buildingUniqueID,
                                                         const FoodcartData& data,
                                                         const TradeItemData* tradeItem, bool sold,
                                                         std::int64_t refreshTime) {
    _timerController = StaticInterface::RuntimeTimerController;
    _buildingUniqueID = std::move(buildingUniqueID);
    foodcartData = &data;
    currentTradeItem = tradeItem;
    isSold = sold;
    refreshTimeDate = Engine::DateTime(refreshTime);
    co_await Engine::WaitUntil{[this] { return Clock() && Clock()->IsInitializeData(); }};
    // The deadline is now plus the time left: at runtime second 100 with 50 seconds to go it is
    // 150. A date 50 seconds in the past gives 50, so the next tick draws.
    IRuntimeTimerController* clock = Clock();
    // A cart without an offer draws one on the first tick.
    refreshTimeRuntime = currentTradeItem ? double(clock->CurrentRuntime_Second()) +
                                                refreshTimeDate.SecondsSince(clock->CurrentTime_DateTime())
                                          : 0.0;
    _secondCheck =
        StaticEventsManager::OnOneSecondRuntime.Subscribe([this](int second) { OnSecondUpdate(second); });
    isReady = true;
}

void FoodcartTradeController::OnSecondUpdate(int second) {
    // Strictly less: with a deadline of 150 the tick at 150 keeps the offer and the one at 151
    // replaces it.
    if (foodcartData && refreshTimeRuntime < double(second)) {
        RandomizeItem();
    }
}

void FoodcartTradeController::RandomizeItem() {
    IRuntimeTimerController* clock = Clock();
    if (!clock || !foodcartData) {
        return;
    }
    // The deadline moves on even when the level has no offers, so an empty list is tried again
    // after the cooldown, not on every tick.
    refreshTimeDate =
        clock->CurrentTime_DateTime().AddSeconds(double(foodcartData->RefreshCooldownInHours) * 3600.0);
    refreshTimeRuntime =
        double(clock->CurrentRuntime_Second()) + refreshTimeDate.SecondsSince(clock->CurrentTime_DateTime());
    const int count = int(foodcartData->ItemData.size());
    // The modulo folds a too large index from a replaced picker back into the list: 5 of 3 offers
    // becomes 2. The previous offer is not excluded, so it can be drawn again.
    currentTradeItem =
        count > 0 ? &foodcartData->ItemData[std::size_t(_randomIndex(count) % count)] : nullptr;
    isSold = false;
    // Called last, because the callback saves the trade and has to find the new offer, date and
    // sold flag in place.
    if (OnItemRefresh) {
        OnItemRefresh();
    }
}

bool FoodcartTradeController::OnPurchasingItem() {
    IRuntimeTimerController* clock = Clock();
    if (!currentTradeItem || isSold || !clock || clock->CurrentTime_DateTime() >= refreshTimeDate) {
        return false;
    }
    // The backpack is asked first: an item it cannot take must not cost the player anything.
    if (!StaticPlayerBackpack::CanIncrease(currentTradeItem->playerItem)) {
        return false;
    }
    const PaymentCurrency price = currentTradeItem->price;
    if (!PlayerWallet::IsPurchasePayment({&price, 1})) {
        return false;
    }
    if (!StaticPlayerBackpack::IsValidIncrease(currentTradeItem->playerItem)) {
        // Checked above; should the backpack change its mind, the price goes back.
        PlayerWallet::PlayerIncome({&price, 1});
        return false;
    }
    isSold = true;
    if (OnItemPurchased) {
        OnItemPurchased();
    }
    return true;
}

bool FoodcartTradeController::OnRefreshNow(const SO_PurchaseItemData& purchaseItemData) {
    // Payment is the last condition on purpose: without data or clock RandomizeItem returns
    // without drawing, and the player would have paid for nothing.
    if (!foodcartData || !Clock() || !PlayerWallet::IsPurchasePayment(purchaseItemData.Prices)) {
        return false;
    }
    RandomizeItem();
    return true;
}

void FoodcartTradeController::DeactiveController() {
    // Leaving the tick comes first, then the pointers into the level's data are dropped.
    _secondCheck.Leave();
    foodcartData = nullptr;
    currentTradeItem = nullptr;
    isReady = false;
}

int FoodcartTradeController::GetCurrentTradeIndex() const {
    if (!foodcartData || !currentTradeItem) {
        return -1;
    }
    // Compares addresses, not contents, so two equal offers keep separate indices.
    for (std::size_t i = 0; i < foodcartData->ItemData.size(); ++i) {
        if (&foodcartData->ItemData[i] == currentTradeItem) {
            return int(i);
        }
    }
    return -1;
}

}  // namespace Mirewick::World
