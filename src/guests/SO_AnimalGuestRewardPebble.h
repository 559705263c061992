#pragma once

#include "guests/AnimalGuestRewardBase.h"

class SO_CurrencyType;

/// A random amount of one currency into the wallet, from `MinAmount` to `MaxAmount` included.
class SO_AnimalGuestRewardPebble : public AnimalGuestRewardBase {
public:
    const SO_CurrencyType* Type = nullptr;
    int MinAmount = 0;
    int MaxAmount = 0;

    bool ClaimReward(int value) const override;
    Engine::Sprite GetRewardSprite() const override;
    int GetRewardAmount() const override;
};
