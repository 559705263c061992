#pragma once

#include <string>

#include "engine/Sprite.h"

class SO_AnimalGuestRewardType;

/// One entry of a guest's reward list: its weight in the draw, and how it is shown and paid.
class AnimalGuestRewardBase {
public:
    virtual ~AnimalGuestRewardBase() = default;

    std::string RewardID;
    const SO_AnimalGuestRewardType* RewardType = nullptr;
    /// The entry's weight in the draw among its list.
    float ChancePercentage = 0.0f;

    /// Pays `value` (as `GetRewardAmount` drew it). False when it could not be paid (a backpack
    /// that cannot hold more): nothing was paid.
    virtual bool ClaimReward(int value) const = 0;
    virtual Engine::Sprite GetRewardSprite() const = 0;
    /// The amount shown and handed to `ClaimReward`; may be drawn anew on each call.
    virtual int GetRewardAmount() const = 0;
};
