#pragma once

#include <cstdint>

namespace Mirewick {

/// The deposit terms of one bank level.
struct BankDepositData {
    /// The longest term a level may have, a year: claim dates stay far inside the clock's range
    /// and a term's seconds inside 32 bits.
    static constexpr std::int32_t MAX_CLAIM_DAYS = 365;

    std::int32_t Level = 0;
    /// Days a deposit runs.
    std::int32_t ClaimLongDay = 0;
    /// Profit as a fraction of the deposit (0.1 pays back 110 %).
    float ProfitPercent = 0.0f;
    /// The largest deposit in Pebbles.
    std::int32_t MaxDepositPebbles = 0;
};

}  // namespace Mirewick
