#include "shop/SO_PurchasingBackpackItemsAction.h"

#include "engine/Log.h"
#include "persistence/SO_PlayerItemData.h"
#include "persistence/StaticPlayerBackpack.h"

namespace Mirewick {

void SO_PurchasingBackpackItemsAction::OnItemPurchasing() const {
    for (const PlayerItemTransmissionData& line : ItemsPurchased) {
        if (!World::StaticPlayerBackpack::IsValidIncrease(line)) {
            // The backpack has logged why; the bundle was paid, so say which line went missing.
            Engine::Log::Error("a bought bundle could not add " + std::to_string(line.Amount) + " " +
                               (line.ItemData ? line.ItemData->Item_ID : std::string("(no item)")) +
                               " to the backpack");
        }
    }
}

}  // namespace Mirewick
