#include "shop/SO_ShopItem.h"

#include "shop/IPurchasingController.h"
#include "shop/SO_AbstactItemsPurchasingAction.h"

namespace Mirewick {

void SO_ShopItem::PurchaseItem() const {
    if (_purchasingAction) {
        _purchasingAction->OnItemPurchasing();
    }
}

void SO_ShopItem::OnSelectedInShop(IPurchasingController& controller) const {
    controller.OnItemSelected(*this);
}

}  // namespace Mirewick
