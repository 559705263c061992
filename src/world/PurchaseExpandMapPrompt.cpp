/*
 * Sells land regions through a prompt driven by events. Loaded region records are kept to work out
 * the price, a prompt event fills and opens the panel for one region, and the confirm button pays
 * and announces the purchase. The region, its price and the locked state are fixed when the prompt
 * is filled, and the purchase relies on those stored values. `Initialize` must run before any of
 * this reacts.
 */
#include "world/PurchaseExpandMapPrompt.h"

#include <limits>
#include <utility>

#include "core/PlayerDataEvents.h"
#include "core/StaticEventsManager.h"
#include "core/StaticFrogManager.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "persistence/ExpandMapData.h"
#include "persistence/PlayerWallet.h"
#include "shop/ListingObjUI.h"

namespace Mirewick::World {

PurchaseExpandMapPrompt::PurchaseExpandMapPrompt(Authored authored) : _a(std::move(authored)) {}

// Hides the object directly instead of through `SetActive`, so no closing sound or panel event
// goes out at creation.
void PurchaseExpandMapPrompt::OnCreate() {
    if (_a.uiPromt) {
        _a.uiPromt->SetActive(false);
    }
}

void PurchaseExpandMapPrompt::Initialize() {
    // Dropping the earlier subscriptions first keeps a second call from making each handler run
    // twice.
    _subscriptions.clear();
    _subscriptions.push_back(StaticEventsManager::OnExpandMapDataLoaded.Subscribe(
        [this](const std::vector<std::shared_ptr<ExpandMapData>>& regions) {
            // The list is copied but its records stay shared, so a region marked as unlocked
            // elsewhere counts in the next price.
            playerExpandMapData = regions;
        }));
    _subscriptions.push_back(StaticEventsManager::OnExpandMapPrompt.Subscribe(
        [this](std::shared_ptr<ExpandMapData> region) { ShowPrompt(region); }));
    if (_a.closeButton) {
        _subscriptions.push_back(_a.closeButton->OnClick.Subscribe([this] { SetActive(false); }));
    }
    if (_a.confirmButon) {
        _subscriptions.push_back(_a.confirmButon->OnClick.Subscribe([this] { PurchasedExpand(); }));
    }
}

// Each price doubles once for every unlocked region that was not open by default. A base of 100
// with three such regions gives 200, 400, then 800; with no regions loaded the base price stands.
std::vector<PaymentCurrency> PurchaseExpandMapPrompt::GetCurrentExpandPrice() const {
    std::vector<PaymentCurrency> prices = _a.purchaseItem;
    for (const auto& region : playerExpandMapData) {
        if (!region || !region->IsUnlocked || region->IsDefaultExpand) {
            continue;
        }
        for (PaymentCurrency& price : prices) {
            // Beyond what a wallet can hold the land is simply out of reach.
            price.Price = price.Price > std::numeric_limits<std::int32_t>::max() / 2
                              ? std::numeric_limits<std::int32_t>::max()
                              : price.Price * 2;
        }
    }
    return prices;
}

void PurchaseExpandMapPrompt::ShowPrompt(const std::shared_ptr<ExpandMapData>& region) {
    if (!region) {
        return;
    }
    currentExpand = region;
    // Locked unless the town hall is found among the player's buildings. A missing ID or an
    // uninstalled lookup also locks, and both are tested before the lookup is called.
    locked = !_a.townHallID || !PlayerDataEvents::GetPlayerBuildingByID ||
             PlayerDataEvents::GetPlayerBuildingByID(_a.townHallID) == nullptr;
    if (_a.townHallIconGO) {
        _a.townHallIconGO->SetActive(locked);
    }
    if (_a.txtLockedIconGO) {
        _a.txtLockedIconGO->SetActive(locked);
    }
    if (_a.expansionIconGO) {
        _a.expansionIconGO->SetActive(!locked);
    }
    if (_a.purchaseButtonGO) {
        _a.purchaseButtonGO->SetActive(!locked);
    }
    // Both tags are hidden first, so one left from an earlier region does not linger when the new
    // price lacks its currency.
    for (ListingObjUI* tag : {_a.pebblesPriceTag, _a.shinyPebblesPriceTag}) {
        if (tag) {
            tag->SetActive(false);
        }
    }
    // Stored so that confirming uses the very amounts shown, not a price worked out again.
    currentExpandPrices = GetCurrentExpandPrice();
    ListingObjUI::ShowPrices(currentExpandPrices, _a.pebblesPriceTag, _a.shinyPebblesPriceTag);
    // With the prompt already open this returns at once: the contents have been swapped for the
    // new region and no sound repeats.
    SetActive(true);
}

void PurchaseExpandMapPrompt::PurchasedExpand() {
    if (!currentExpand || locked) {
        return;
    }
    if (currentExpand->IsUnlocked || currentExpand->IsDefaultExpand) {
        // Bought already (a second press, or a stale prompt): it must not be paid for twice.
        Engine::Log::Warning("The land region is open already; nothing is bought");
        SetActive(false);
        return;
    }
    // When payment fails the prompt stays open and the region is left unchanged.
    if (!PlayerWallet::IsPurchasePayment(currentExpandPrices)) {
        return;
    }
    // A local copy, because a listener may open a prompt for another region and replace
    // `currentExpand` before the paid one is marked.
    const std::shared_ptr<ExpandMapData> bought = currentExpand;
    StaticEventsManager::OnExpandMapPurchased.Invoke(bought);
    // The grid, the save and the cover have heard; the record is open from now on.
    bought->IsUnlocked = true;
    // Frogs may roam the new land.
    StaticAStar::OnMapScan.Invoke();
    SetActive(false);
}

// Sound and panel event go out once per real change, since asking for the current state does
// nothing.
void PurchaseExpandMapPrompt::SetActive(bool state) {
    if (state == _showing) {
        return;
    }
    if (state && _a.animationPanel) {
        // The object has to be active before its opening animation starts.
        if (_a.uiPromt) {
            _a.uiPromt->SetActive(true);
        }
        _a.animationPanel();
    }
    const SO_ID* sound = state ? _a.sfxOnOpenUI : _a.sfxOnCloseUI;
    if (sound) {
        StaticEventsManager::PlaySoundEffect.Invoke(sound);
    }
    StaticEventsManager::OnPanelActiveStateChange.Invoke(state);
    if (_a.uiPromt) {
        _a.uiPromt->SetActive(state);
    }
    _showing = state;
}

}  // namespace Mirewick::World
