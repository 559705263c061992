/*
 * Pays the pack's amounts into the wallet and reports success every time.
 */
#include "shop/SO_PurchasingPebblesAction.h"

#include "persistence/PlayerWallet.h"

namespace Mirewick {

bool SO_PurchasingPebblesAction::OnItemPurchasing() const {
    PlayerWallet::PlayerIncome(ItemsPurchased);
    return true;
}

}  // namespace Mirewick
