#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/Channel.h"
#include "engine/Component.h"
#include "persistence/PaymentCurrency.h"

namespace Engine {
class SceneObject;
class UiButton;
}  // namespace Engine

namespace Mirewick {
class ListingObjUI;
class SO_BuildingID;
class SO_ID;
}  // namespace Mirewick

namespace Mirewick::World {

class ExpandMapData;

/// The prompt that sells a locked region of land when its cover is tapped.
///
/// Land is sold only once the town has a town hall standing: until then the prompt shows the
/// hall and says so instead of offering a price. A region costs the base price doubled once for
/// every region bought so far. Buying takes the price and announces the region on
/// `OnExpandMapPurchased` (the grid opens its cells, the save records it, its cover clears);
/// a refused payment leaves everything as it was and the prompt open.
class PurchaseExpandMapPrompt : public Engine::Component {
public:
    struct Authored {
        Engine::SceneObject* uiPromt = nullptr;
        std::function<void()> animationPanel;
        Engine::UiButton* confirmButon = nullptr;
        Engine::UiButton* closeButton = nullptr;
        Engine::SceneObject* expansionIconGO = nullptr;
        Engine::SceneObject* townHallIconGO = nullptr;
        Engine::SceneObject* purchaseButtonGO = nullptr;
        Engine::SceneObject* txtLockedIconGO = nullptr;
        ListingObjUI* pebblesPriceTag = nullptr;
        ListingObjUI* shinyPebblesPriceTag = nullptr;
        /// The base price of a region.
        std::vector<PaymentCurrency> purchaseItem;
        const SO_ID* sfxOnOpenUI = nullptr;
        const SO_ID* sfxOnCloseUI = nullptr;
        const SO_BuildingID* townHallID = nullptr;
    };

    PurchaseExpandMapPrompt() = default;
    explicit PurchaseExpandMapPrompt(Authored authored);

    /// Follows the loaded land and the covers' taps, wires the buttons; called once by
    /// start-up before the player data loads.
    void Initialize();

    void ShowPrompt(const std::shared_ptr<ExpandMapData>& region);
    void PurchasedExpand();
    void SetActive(bool state);

    /// The base price doubled for every region bought so far.
    std::vector<PaymentCurrency> GetCurrentExpandPrice() const;
    bool IsShowing() const { return _showing; }
    bool IsLocked() const { return locked; }
    const std::shared_ptr<ExpandMapData>& CurrentExpand() const { return currentExpand; }
    const std::vector<PaymentCurrency>& CurrentExpandPrices() const { return currentExpandPrices; }

protected:
    void OnCreate() override;

private:
    Authored _a;
    std::vector<std::shared_ptr<ExpandMapData>> playerExpandMapData;
    std::shared_ptr<ExpandMapData> currentExpand;
    std::vector<PaymentCurrency> currentExpandPrices;
    bool locked = true;
    bool _showing = false;
    std::vector<Engine::Subscription> _subscriptions;
};

}  // namespace Mirewick::World
