#pragma once

#include "buildings/PanelObjectInfoTab.h"
#include "core/Tr.h"
#include "engine/Channel.h"

namespace Engine {
class SceneObject;
}

namespace Mirewick {
class IRuntimeTimerController;
class ListingObjUI;
class ListingObjUITimer;
class ListingPoolUI;
class SO_PurchaseItemData;
}  // namespace Mirewick

namespace Mirewick::World {

class FoodcartTradeController;

/// The food-cart tab of the object info panel: the offer on sale with its amount and the buy
/// button showing its price (a "Sold" mark instead once bought), the time until the next offer,
/// every offer the cart's level may draw, and the button that draws a new offer at once for
/// its own price.
class FoodcartUITab : public PanelObjectInfoTab {
public:
    static constexpr int HOURS_TO_SECOND = 3600;
    static constexpr const char* ITEM_AMOUNT_STR = TrMark("x");

    struct Authored {
        Engine::SceneObject* ui = nullptr;
        Engine::SceneObject* soldGO = nullptr;
        ListingObjUI* currentItemSale = nullptr;
        ListingObjUITimer* timer = nullptr;
        /// Listing widgets with buttons.
        ListingObjUI* refreshNowButton = nullptr;
        ListingObjUI* purchaseButton = nullptr;
        ListingPoolUI* listItem = nullptr;
        /// What an immediate redraw costs; without one the redraw is not offered.
        const SO_PurchaseItemData* refreshNowPurchaseItemData = nullptr;
    };

    explicit FoodcartUITab(Authored authored);
    ~FoodcartUITab() override;

    void SetActiveTab(bool state) override;
    void SetFoodcartData(FoodcartTradeController* controller);
    void Purchase();
    void RefreshNow();
    /// The runtime tick: the countdown, and the whole tab again when a new offer was drawn.
    void UpdateTimer(int second);

    bool IsActive() const { return isActiveUI; }
    FoodcartTradeController* Controller() const { return currentFoodcart; }

private:
    void BuildElements();
    void BuildList();

    Authored _a;
    IRuntimeTimerController* _timerController = nullptr;
    FoodcartTradeController* currentFoodcart = nullptr;
    bool isActiveUI = false;
    /// The offer and refresh second the tab shows, to notice a new draw.
    const void* shownOffer = nullptr;
    double shownRefresh = 0.0;
    Engine::Subscription _runtimeTick;
};

}  // namespace Mirewick::World
