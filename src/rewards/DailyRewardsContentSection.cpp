/*
 * Reads the reward cycle from its content node, reporting faulty entries and keeping the sound
 * ones as numbered days for the manager.
 */
#include "rewards/DailyRewardsContentSection.h"

#include "core/ContentLoadContext.h"
#include "core/ContentNode.h"
#include "core/ContentReaders.h"

namespace Mirewick {

void DailyRewardsContentSection::Load(const ContentNode& root, ContentLoadContext& context) {
    const std::vector<ContentNode> entries = root.Array("DailyRewards");
    if (entries.empty() && root.Has("DailyRewards")) {
        root.Field("DailyRewards").Error("the cycle needs at least one day");
    }
    if (int(entries.size()) > MAX_DAYS) {
        root.Field("DailyRewards")
            .Error("a cycle of " + std::to_string(entries.size()) + " days is longer than the panel holds (" +
                   std::to_string(MAX_DAYS) + ")");
    }
    for (const ContentNode& entry : entries) {
        if (!entry.ExpectObject()) {
            continue;
        }
        SO_DailyRewardsData day;
        // Numbered by the days kept so far, not by the entry's place: if the second of three
        // entries is rejected, the other two become 0 and 1. DayIdx therefore matches the position
        // in `_days`, which the manager's tile logic relies on.
        day.DayIdx = std::int32_t(_days.size());
        std::optional<std::string> icon = context.Picture(entry, "Icon");
        std::optional<PaymentCurrency> reward;
        if (entry.Has("Reward")) {
            reward = ContentReaders::ReadPaymentCurrency(entry.Field("Reward"));
        } else {
            entry.Error("missing field \"Reward\"");
        }
        if (reward && reward->Price <= 0) {
            entry.Field("Reward").Error("a day's reward pays more than 0");
            // Emptied so that the check below skips the day, while the entry's unknown fields are
            // still reported.
            reward.reset();
        }
        entry.RejectUnknownFields();
        if (!icon || !reward) {
            continue;
        }
        day.Icon = *icon;
        day.Reward = *reward;
        _days.push_back(std::move(day));
    }
}

// The pointers lead into `_days`, so the section must outlive their users and must not load again
// meanwhile.
std::vector<const SO_DailyRewardsData*> DailyRewardsContentSection::DayPointers() const {
    std::vector<const SO_DailyRewardsData*> days;
    for (const SO_DailyRewardsData& day : _days) {
        days.push_back(&day);
    }
    return days;
}

}  // namespace Mirewick
