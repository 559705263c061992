#pragma once

#include <string>
#include <vector>

#include "core/ContentSection.h"
#include "rewards/SO_DailyRewardsData.h"

namespace Mirewick {

/// "daily_rewards.json": the cycle of daily rewards, one entry per day in the order the days
/// come, each with its tile picture and its payout:
///
///     { "DailyRewards": [ { "Icon": "ui/pebble.svg",
///                           "Reward": { "CurrencyID": "Pebbles", "Price": 200 } }, ... ] }
///
/// A day's place in the cycle is its place in the list, so no two days can claim the same one.
/// Every payout must be above 0: a day that pays nothing would look claimable and give nothing.
class DailyRewardsContentSection : public ContentSection {
public:
    /// More days than this would not fit on the panel; a longer cycle is an authoring slip.
    static constexpr int MAX_DAYS = 14;

    std::string FileName() const override { return "daily_rewards.json"; }
    void Load(const ContentNode& root, ContentLoadContext& context) override;

    const std::vector<SO_DailyRewardsData>& Days() const { return _days; }
    /// The days as the reward manager takes them, in cycle order.
    std::vector<const SO_DailyRewardsData*> DayPointers() const;

private:
    std::vector<SO_DailyRewardsData> _days;
};

}  // namespace Mirewick
