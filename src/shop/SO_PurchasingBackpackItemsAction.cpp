/*
 * Passes the bundle's whole item list to the backpack in one call, first to ask about room, then
 * to add it.
 */
#include "shop/SO_PurchasingBackpackItemsAction.h"

#include "persistence/StaticPlayerBackpack.h"

namespace Mirewick {

bool SO_PurchasingBackpackItemsAction::CanBeGiven() const {
    return World::StaticPlayerBackpack::CanIncrease(ItemsPurchased);
}

bool SO_PurchasingBackpackItemsAction::OnItemPurchasing() const {
    return World::StaticPlayerBackpack::IsValidIncrease(ItemsPurchased);
}

}  // namespace Mirewick
