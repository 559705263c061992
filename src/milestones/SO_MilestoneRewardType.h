#pragma once

#include <string>

/// The kind of a milestone reward. Its `RewardID` decides how the panel shows the reward: the
/// two currency IDs get a currency entry, every other ID an unlock entry.
class SO_MilestoneRewardType {
public:
    /// Pebbles.
    static constexpr const char* PEBBLES_REWARD_ID = "Milestone_Reward_Type_001";
    /// ShinyPebbles.
    static constexpr const char* SHINY_PEBBLES_REWARD_ID = "Milestone_Reward_Type_002";

    std::string RewardID;
    std::string RewardName;

    /// True for the two currency reward IDs.
    static bool IsCurrencyRewardID(const std::string& rewardTypeID);
};
