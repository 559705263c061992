/*
 * Pays a guest reward in items: the backpack's answer becomes the result of the claim, and the
 * picture comes from the item data.
 */
#include "guests/SO_AnimalGuestRewardItem.h"

#include "persistence/PlayerItemTransmissionData.h"
#include "persistence/SO_PlayerItemData.h"
#include "persistence/StaticPlayerBackpack.h"

bool SO_AnimalGuestRewardItem::ClaimReward(int) const {
    if (RewardItemData == nullptr) {
        return false;
    }
    return Mirewick::World::StaticPlayerBackpack::IsValidIncrease({RewardItemData, RewardAmount});
}

Engine::Sprite SO_AnimalGuestRewardItem::GetRewardSprite() const {
    return RewardItemData ? Engine::Sprite(RewardItemData->ItemIcon, ICON_PIXELS) : Engine::Sprite();
}
