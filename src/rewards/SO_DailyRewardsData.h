#pragma once

#include <cstdint>
#include <string>

#include "persistence/PaymentCurrency.h"

namespace Mirewick {

/// One day of the daily reward cycle: its place in the cycle (0 for the first day), the picture
/// on its tile and what claiming it pays.
struct SO_DailyRewardsData {
    std::int32_t DayIdx = 0;
    /// A picture path under assets/.
    std::string Icon;
    PaymentCurrency Reward;
};

}  // namespace Mirewick
