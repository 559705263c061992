#pragma once

#include <string>

#include "engine/Sprite.h"
#include "shop/IPurchasingItem.h"

namespace Mirewick {

class SO_AbstactItemsPurchasingAction;
class SO_PurchaseItemData;

/// A shop entry that is paid for at once and then does something: a currency pack or a bundle
/// of backpack items. Its price and its effect are data assets of their own.
class SO_ShopItem : public IPurchasingItem {
public:
    SO_ShopItem() = default;
    SO_ShopItem(const SO_PurchaseItemData* itemData, const SO_AbstactItemsPurchasingAction* purchasingAction)
        : _itemData(itemData), _purchasingAction(purchasingAction) {}

    std::string ItemName;
    Engine::Sprite ItemIcon;
    std::string ItemDescription;

    /// The price; null for an entry authored without one.
    const SO_PurchaseItemData* GetPurchasingItem() const { return _itemData; }
    /// Whether the item's effect can be given whole now (asked before the payment is taken).
    bool CanBePurchased() const;
    /// Runs the item's effect (the caller has taken the payment); false when nothing of it could
    /// be given.
    bool PurchaseItem() const;

    void OnSelectedInShop(IPurchasingController& controller) const override;

private:
    const SO_PurchaseItemData* _itemData = nullptr;
    const SO_AbstactItemsPurchasingAction* _purchasingAction = nullptr;
};

}  // namespace Mirewick
