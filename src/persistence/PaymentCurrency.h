#pragma once

#include <cstdint>

namespace Mirewick {

/// One entry of a price or a payout: which currency and how much of it. Prices are arrays of
/// these, normally one entry per currency; the wallet checks, takes and pays them.
struct PaymentCurrency {
    enum class Currency_ID : std::int32_t {
        None = 0,
        Pebbles = 1,
        ShinyPebbles = 2,
    };

    Currency_ID CurrencyID = Currency_ID::None;
    /// A cost when paying, an amount received when paid out.
    std::int32_t Price = 0;

    constexpr bool operator==(const PaymentCurrency&) const = default;
};

}  // namespace Mirewick
