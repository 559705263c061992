/*
 * Pays one currency amount into the wallet and describes it for the panel. Without a currency type
 * nothing is paid, though the amount is still shown, with a null picture.
 */
#include "milestones/SO_MilestoneRewardPebble.h"

#include "core/StaticMilestoneManager.h"
#include "persistence/SO_CurrencyType.h"
#include "persistence/PlayerWallet.h"

void SO_MilestoneRewardPebble::ClaimNewReward() const {
    if (Type == nullptr) {
        return;
    }
    const Mirewick::PaymentCurrency income{Type->CurrencyType, PebbleReward};
    // A span over the single local entry, which lives until the call returns.
    Mirewick::PlayerWallet::PlayerIncome(std::span<const Mirewick::PaymentCurrency>(&income, 1));
}

void SO_MilestoneRewardPebble::UpdateRewardUI() const {
    StaticMilestoneManager::UpdateCurrencyReward.Invoke(RewardID, std::to_string(PebbleReward),
                                                        Type ? &Type->CurrencyImage : nullptr);
}
