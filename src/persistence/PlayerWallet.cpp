/*
 * Changes the balances inside a record owned elsewhere, reached through one static pointer that
 * `Initialize` sets and `Release` clears. Payments and income first pass the `Ready` check, then
 * reduce their list to one amount per currency, and hand it to the add methods, which cap the new
 * balance, store it and announce it.
 */
#include "persistence/PlayerWallet.h"

#include <limits>
#include <string>

#include "core/StaticEventsManager.h"
#include "engine/Log.h"

namespace Mirewick {

namespace {

using Currency = PaymentCurrency::Currency_ID;

bool Ready(const PlayerCurrencyData* data, const char* operation) {
    if (data == nullptr) {
        Engine::Log::Error(std::string(operation) + " before the wallet was initialised");
        return false;
    }
    return true;
}

/// Balances have no upper limit of their own, but they are 32-bit: income that would pass the
/// largest value stops there instead of wrapping round to a debt.
std::int32_t AddCapped(std::int32_t balance, std::int32_t amount) {
    // The sum is made in 64 bits, where two 32-bit values cannot overflow. A balance of 2147483000
    // plus 1000 gives 2147484000, which is above 2147483647, so the balance stops at that limit.
    const std::int64_t sum = static_cast<std::int64_t>(balance) + amount;
    constexpr std::int64_t MAX = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t MIN = std::numeric_limits<std::int32_t>::min();
    if (sum > MAX || sum < MIN) {
        Engine::Log::Warning("Balance " + std::to_string(balance) + " cannot take " + std::to_string(amount) +
                             " more; keeping it at the limit");
        return static_cast<std::int32_t>(sum > MAX ? MAX : MIN);
    }
    return static_cast<std::int32_t>(sum);
}

}  // namespace

// The pointer is set before the announcements, so a listener that asks the wallet for a balance
// finds the record.
void PlayerWallet::Initialize(PlayerCurrencyData& playerData) {
    _playerCurrencyData = &playerData;
    StaticEventsManager::OnPlayerPebblesInitialize.Invoke(playerData.PlayerPebbles);
    StaticEventsManager::OnPlayerShinyPebblesInitialize.Invoke(playerData.PlayerShinyPebbles);
}

void PlayerWallet::Release(const PlayerCurrencyData& playerData) {
    // The address is compared so that an owner going away late does not detach a newer record that
    // has since taken its place.
    if (_playerCurrencyData == &playerData) {
        _playerCurrencyData = nullptr;
    }
}

std::int32_t PlayerWallet::PlayerPebbles() {
    return _playerCurrencyData ? _playerCurrencyData->PlayerPebbles : 0;
}

std::int32_t PlayerWallet::PlayerShinyPebbles() {
    return _playerCurrencyData ? _playerCurrencyData->PlayerShinyPebbles : 0;
}

// Works without a null check, so callers must have passed `Ready`. The amount is signed: a payment
// comes in as a negative number.
void PlayerWallet::AddPebbles(std::int32_t amount) {
    _playerCurrencyData->PlayerPebbles = AddCapped(_playerCurrencyData->PlayerPebbles, amount);
    StaticEventsManager::OnPlayerPebblesUpdate.Invoke(_playerCurrencyData->PlayerPebbles);
}

void PlayerWallet::AddShinyPebbles(std::int32_t amount) {
    _playerCurrencyData->PlayerShinyPebbles = AddCapped(_playerCurrencyData->PlayerShinyPebbles, amount);
    StaticEventsManager::OnPlayerShinyPebblesUpdate.Invoke(_playerCurrencyData->PlayerShinyPebbles);
}

bool PlayerWallet::CheckingIsValidPayment(std::span<const PaymentCurrency> paymentDatas) {
    if (!Ready(_playerCurrencyData, "CheckingIsValidPayment")) {
        return false;
    }
    for (const PaymentCurrency& entry : paymentDatas) {
        if (entry.CurrencyID == Currency::Pebbles && entry.Price > _playerCurrencyData->PlayerPebbles) {
            return false;
        }
    }
    return true;
}

bool PlayerWallet::IsPurchasePayment(std::span<const PaymentCurrency> paymentDatas) {
    if (!Ready(_playerCurrencyData, "IsPurchasePayment")) {
        return false;
    }
    // Costs are collected first and taken after the loop, so a refusal leaves both balances
    // untouched. With 100 Pebbles and 3 ShinyPebbles, a price of 30 and 5 passes the first entry,
    // fails on the second and still leaves 100 Pebbles.
    std::int32_t pebblesCost = 0;
    std::int32_t shinyCost = 0;
    for (const PaymentCurrency& entry : paymentDatas) {
        if (entry.CurrencyID == Currency::ShinyPebbles) {
            if (_playerCurrencyData->PlayerShinyPebbles < entry.Price) {
                return false;
            }
            shinyCost = entry.Price;
        } else if (entry.CurrencyID == Currency::Pebbles) {
            if (_playerCurrencyData->PlayerPebbles < entry.Price) {
                return false;
            }
            pebblesCost = entry.Price;
        }
    }
    // An empty list or a price of 0 gets here with no cost, so the payment succeeds without any
    // announcement.
    if (pebblesCost > 0) {
        AddPebbles(-pebblesCost);
    }
    if (shinyCost > 0) {
        AddShinyPebbles(-shinyCost);
    }
    return true;
}

void PlayerWallet::PlayerIncome(std::span<const PaymentCurrency> incomes) {
    if (!Ready(_playerCurrencyData, "PlayerIncome")) {
        return;
    }
    std::int32_t pebbles = 0;
    std::int32_t shiny = 0;
    for (const PaymentCurrency& entry : incomes) {
        if (entry.CurrencyID == Currency::Pebbles) {
            pebbles = entry.Price;
        } else if (entry.CurrencyID == Currency::ShinyPebbles) {
            shiny = entry.Price;
        }
    }
    // Skipping amounts below 1 keeps income from lowering a balance and avoids announcing a change
    // of 0.
    if (pebbles >= 1) {
        AddPebbles(pebbles);
    }
    if (shiny >= 1) {
        AddShinyPebbles(shiny);
    }
}

}  // namespace Mirewick
