/*
 * Tells currency rewards from others by exact comparison with two IDs.
 */
#include "milestones/SO_MilestoneRewardType.h"

bool SO_MilestoneRewardType::IsCurrencyRewardID(const std::string& rewardTypeID) {
    return rewardTypeID == PEBBLES_REWARD_ID || rewardTypeID == SHINY_PEBBLES_REWARD_ID;
}
