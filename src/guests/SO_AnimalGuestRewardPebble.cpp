/*
 * Pays a random amount of currency in two steps: GetRewardAmount draws the amount, and ClaimReward
 * pays whatever value it is handed.
 */
#include "guests/SO_AnimalGuestRewardPebble.h"

#include <algorithm>
#include <random>

#include "persistence/PlayerWallet.h"
#include "persistence/SO_CurrencyType.h"

namespace {

/// Main thread only, like every reward.
int DefaultRange(int low, int high) {
    static std::mt19937 engine{std::random_device{}()};
    return std::uniform_int_distribution<int>(low, high)(engine);
}

}  // namespace

bool SO_AnimalGuestRewardPebble::ClaimReward(int value) const {
    if (Type == nullptr) {
        return false;
    }
    const Mirewick::PaymentCurrency income{Type->CurrencyType, value};
    Mirewick::PlayerWallet::PlayerIncome(std::span<const Mirewick::PaymentCurrency>(&income, 1));
    return true;
}

Engine::Sprite SO_AnimalGuestRewardPebble::GetRewardSprite() const {
    return Type ? Type->CurrencyImage : Engine::Sprite();
}

// Each call draws afresh, so a caller that shows the amount and then pays it must keep the one
// result.
int SO_AnimalGuestRewardPebble::GetRewardAmount() const {
    // The distribution needs low <= high, so swapped bounds are sorted: 400 and 200 draw from 200
    // to 400.
    const int low = std::min(MinAmount, MaxAmount);
    const int high = std::max(MinAmount, MaxAmount);
    return DefaultRange(low, high);
}
