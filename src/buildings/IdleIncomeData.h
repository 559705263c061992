#pragma once

#include <cstdint>

namespace Mirewick {

/// Visit-income settings of one building level or one decoration: frogs visit, each visit lasts
/// `TimePerIncome` seconds and pays `IncomeAmount` Pebbles into the facility's store, which the
/// player collects in whole units of `MinIncomeCollect`.
struct IdleIncomeData {
    bool IsIdleIncomeActive = false;
    /// Seconds one visit lasts; also the unit of offline income.
    float TimePerIncome = 0.0f;
    /// Pebbles per visit.
    float IncomeAmount = 0.0f;
    /// Visitor slots: frogs that can be inside at once.
    std::int32_t MaxCapacity = 0;
    /// Collection unit in Pebbles; at least 1, or collecting would never end.
    std::int32_t MinIncomeCollect = 1;
};

}  // namespace Mirewick
