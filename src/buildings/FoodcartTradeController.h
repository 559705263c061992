#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/ChannelTypes.h"
#include "engine/Channel.h"
#include "engine/DateTime.h"
#include "engine/Routine.h"

namespace Mirewick {
class IRuntimeTimerController;
class SO_PurchaseItemData;
struct FoodcartData;
struct TradeItemData;
}  // namespace Mirewick

namespace Mirewick::World {

/// The trade of one working food cart: one offer at a time, drawn at random from the level's
/// offers, sold once per draw and replaced when the level's cooldown is over (or at once, for a
/// price). The offer, its sold flag and its refresh date are saved by the cart after every
/// change, so the cooldown runs on while the game is closed.
///
/// No offer → Offered (the first tick of a cart without one) → Sold (bought) → Offered again
/// (a new draw). An offer whose refresh date has passed can no longer be bought.
class FoodcartTradeController {
public:
    /// Picks an index in [0, count); uniform at random unless a test says otherwise.
    using RandomIndex = std::function<int(int count)>;

    FoodcartTradeController();
    ~FoodcartTradeController();
    FoodcartTradeController(const FoodcartTradeController&) = delete;
    FoodcartTradeController& operator=(const FoodcartTradeController&) = delete;

    /// Both save the trade; called after a purchase and after a draw.
    void SetActionEvents(Callback onItemPurchased, Callback onItemRefresh);
    /// Takes the clock and the saved state, waits for the clock's data and joins the tick; a
    /// routine run by the cart. `currentTradeItem` is null for a cart without an offer.
    Engine::Routine StartInitialize(std::string buildingUniqueID, const FoodcartData& foodcartData,
                                    const TradeItemData* currentTradeItem, bool isSold,
                                    std::int64_t refreshTime);
    /// Buys the offer: its price is taken and its item put into the backpack. Nothing happens
    /// when it is sold, expired, not affordable, or the backpack cannot take it.
    bool OnPurchasingItem();
    /// Pays `purchaseItemData`'s price and draws a new offer at once.
    bool OnRefreshNow(const SO_PurchaseItemData& purchaseItemData);
    /// The cart leaves the map; the saved state stays as last saved.
    void DeactiveController();
    /// The offer's place in the level's offers; -1 when it is not one of them (or there is none).
    int GetCurrentTradeIndex() const;

    /// The per-second check.
    void OnSecondUpdate(int second);
    void SetRandomIndex(RandomIndex randomIndex) { _randomIndex = std::move(randomIndex); }

    const std::string& BuildingUniqueID() const { return _buildingUniqueID; }
    const FoodcartData* GetFoodcartData() const { return foodcartData; }
    const TradeItemData* CurrentTradeItem() const { return currentTradeItem; }
    bool IsSold() const { return isSold; }
    Engine::DateTime RefreshTimeDate() const { return refreshTimeDate; }
    double RefreshTimeRuntime() const { return refreshTimeRuntime; }
    int RefreshTimeCooldown() const;
    /// The start-up has read the saved state and the clock.
    bool IsReady() const { return isReady; }

private:
    void RandomizeItem();
    IRuntimeTimerController* Clock() const;

    std::string _buildingUniqueID;
    const FoodcartData* foodcartData = nullptr;
    const TradeItemData* currentTradeItem = nullptr;
    bool isSold = false;
    Engine::DateTime refreshTimeDate;
    double refreshTimeRuntime = 0.0;
    Callback OnItemPurchased;
    Callback OnItemRefresh;
    mutable IRuntimeTimerController* _timerController = nullptr;
    RandomIndex _randomIndex;
    bool isReady = false;
    Engine::Subscription _secondCheck;
};

}  // namespace Mirewick::World
