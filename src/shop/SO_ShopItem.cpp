/*
 * Forwards the shop's questions to the item's optional purchasing action; an item without one
 * counts as purchasable, and its purchase succeeds without any effect.
 */
#include "shop/SO_ShopItem.h"

#include "shop/IPurchasingController.h"
#include "shop/SO_AbstactItemsPurchasingAction.h"

namespace Mirewick {

bool SO_ShopItem::CanBePurchased() const {
    return !_purchasingAction || _purchasingAction->CanBeGiven();
}

bool SO_ShopItem::PurchaseItem() const {
    return !_purchasingAction || _purchasingAction->OnItemPurchasing();
}

void SO_ShopItem::OnSelectedInShop(IPurchasingController& controller) const {
    controller.OnItemSelected(*this);
}

}  // namespace Mirewick
