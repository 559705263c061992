#pragma once

#include "guests/AnimalGuestRewardBase.h"

namespace Mirewick {
class SO_PlayerItemData;
}

/// Items into the backpack.
class SO_AnimalGuestRewardItem : public AnimalGuestRewardBase {
public:
    /// Item icons are 96 × 96 pictures.
    static constexpr Engine::Vec2Int ICON_PIXELS{96, 96};

    const Mirewick::SO_PlayerItemData* RewardItemData = nullptr;
    int RewardAmount = 0;

    /// Adds `RewardAmount` of the item; `value` is not used.
    bool ClaimReward(int value) const override;
    Engine::Sprite GetRewardSprite() const override;
    int GetRewardAmount() const override { return RewardAmount; }
};
