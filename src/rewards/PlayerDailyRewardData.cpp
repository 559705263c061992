/*
 * Carries the two values of the daily reward cycle between this object and the save store. A load
 * always ends with usable values, since what cannot be used is logged and replaced in memory, and
 * it writes nothing back itself.
 */
#include "rewards/PlayerDailyRewardData.h"

#include "core/PrintableText.h"
#include "engine/Log.h"
#include "persistence/StaticJsonPrefs.h"

namespace Mirewick {

bool PlayerDailyRewardData::IsNewData() const {
    // Looks at the date key alone. SaveData writes that key every time, so one save ends the new
    // state.
    return !StaticJsonPrefs::HasKey(PLAYER_LAST_CLAIMED_DAILY_REWARD_DATE_DATA_KEY);
}

void PlayerDailyRewardData::LoadData() {
    // Set first, so an empty or unreadable text does not leave the date from before the load.
    lastClaimedDailyRewardDate = Engine::DateTime();
    const std::string text = StaticJsonPrefs::GetString(PLAYER_LAST_CLAIMED_DAILY_REWARD_DATE_DATA_KEY);
    if (!text.empty()) {
        if (std::optional<Engine::DateTime> date = Engine::DateTime::Parse(text)) {
            lastClaimedDailyRewardDate = *date;
        } else {
            Engine::Log::Error("the last daily reward date \"" + PrintableText::Escape(text) +
                               "\" cannot be read: today's reward is open");
        }
    }
    dailyRewardCounter = StaticJsonPrefs::GetInt(PLAYER_DAILY_REWARD_COUNTER_DATA_KEY, 0);
    if (dailyRewardCounter < 0) {
        Engine::Log::Error("the daily reward counter " + std::to_string(dailyRewardCounter) +
                           " is negative: the cycle starts again");
        dailyRewardCounter = 0;
    }
}

void PlayerDailyRewardData::SaveData() const {
    // Both values are set before the one save, so the date and the counter of a claim go out
    // together.
    StaticJsonPrefs::SetString(PLAYER_LAST_CLAIMED_DAILY_REWARD_DATE_DATA_KEY,
                               lastClaimedDailyRewardDate.ToGeneralText());
    StaticJsonPrefs::SetInt(PLAYER_DAILY_REWARD_COUNTER_DATA_KEY, dailyRewardCounter);
    StaticJsonPrefs::SaveCachedData();
}

}  // namespace Mirewick
