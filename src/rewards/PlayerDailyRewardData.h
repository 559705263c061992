#pragma once

#include <cstdint>
#include <string>

#include "engine/DateTime.h"

namespace Mirewick {

/// The player's place in the daily reward cycle, kept in the save store: when the last reward
/// was claimed and how many days of the current cycle have been claimed.
class PlayerDailyRewardData {
public:
    static constexpr const char* PLAYER_LAST_CLAIMED_DAILY_REWARD_DATE_DATA_KEY =
        "Player_Last_Claimed_Daily_Reward_Date_Data_Key";
    static constexpr const char* PLAYER_DAILY_REWARD_COUNTER_DATA_KEY =
        "Player_Daily_Reward_Counter_Data_Key";

    /// Never claimed: the earliest date there is.
    Engine::DateTime lastClaimedDailyRewardDate;
    std::int32_t dailyRewardCounter = 0;

    /// True when the store has never held a claim (the key is missing altogether).
    bool IsNewData() const;

    /// Reads both keys. A stored date that cannot be read counts as never claimed and is logged;
    /// a negative counter (a damaged file) starts the cycle again rather than pointing before
    /// its first day.
    void LoadData();
    /// Writes both keys and asks the store to save.
    void SaveData() const;
};

}  // namespace Mirewick
