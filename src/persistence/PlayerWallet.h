#pragma once

#include <cstdint>
#include <span>

#include "persistence/PaymentCurrency.h"
#include "persistence/PlayerCurrencyData.h"

namespace Mirewick {

/// The only place that changes the player's balances. It checks and takes payments, pays out
/// income and announces every change on the currency channels (the player data manager saves on
/// them, the status bar redraws).
///
/// A price or a payout is a list of `PaymentCurrency` entries, normally one per currency. When a
/// list holds several entries of one currency, each is checked against the balance on its own
/// and the last one is the amount that moves.
///
/// The wallet works on the record the player data manager owns; until `Initialize` it holds
/// none, refuses payments and ignores income, with an error in the log.
class PlayerWallet {
public:
    PlayerWallet() = delete;

    /// Keeps the record, then announces both balances (Pebbles first) on the initialise channels.
    static void Initialize(PlayerCurrencyData& playerData);
    /// Forgets the record, when its owner goes away.
    static void Release(const PlayerCurrencyData& playerData);

    static std::int32_t PlayerPebbles();
    static std::int32_t PlayerShinyPebbles();

    /// False as soon as one Pebbles entry costs more than the Pebbles balance; other currencies
    /// are not checked (this is the quick check while a placement is being chosen). Changes
    /// nothing.
    static bool CheckingIsValidPayment(std::span<const PaymentCurrency> paymentDatas);
    /// Takes the payment if every entry is affordable; otherwise changes nothing. Each currency
    /// that costs more than 0 changes once and is announced once.
    static bool IsPurchasePayment(std::span<const PaymentCurrency> paymentDatas);
    /// Pays out the last Pebbles and the last ShinyPebbles entry; amounts below 1 are ignored.
    static void PlayerIncome(std::span<const PaymentCurrency> incomes);

private:
    static void AddPebbles(std::int32_t amount);
    static void AddShinyPebbles(std::int32_t amount);

    static inline PlayerCurrencyData* _playerCurrencyData = nullptr;
};

}  // namespace Mirewick
