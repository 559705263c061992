#pragma once

#include "milestones/MilestoneRewardBase.h"

class SO_CurrencyType;

/// An amount of one currency, paid into the wallet once when the milestone is reached.
class SO_MilestoneRewardPebble : public MilestoneRewardBase {
public:
    int PebbleReward = 0;
    const SO_CurrencyType* Type = nullptr;

    void ClaimNewReward() const override;
    /// The amount as a decimal number and the currency's picture.
    void UpdateRewardUI() const override;
    /// Nothing: currency is paid once only.
    void ClaimOldReward() const override {}
};
