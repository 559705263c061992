#include "shop/SO_PurchasingPebblesAction.h"

#include "persistence/PlayerWallet.h"

namespace Mirewick {

void SO_PurchasingPebblesAction::OnItemPurchasing() const {
    PlayerWallet::PlayerIncome(ItemsPurchased);
}

}  // namespace Mirewick
