#pragma once

#include "core/Tr.h"

namespace Mirewick {

/// Constants that several subsystems share: scene layers, pool names, frog timings and animation
/// triggers, destination kinds, milestone reward kinds and titles.
class ConstVar {
public:
    ConstVar() = delete;

    /// Scene layer of occupied cells, which path-finding treats as obstacles.
    static constexpr int OBSTACLE_PATH_FIND_LAYER_IDX = 7;

    static constexpr const char* FROG_POOL_NAME = "Frog";
    /// Seconds a frog rests after a walk.
    static constexpr int MIN_PATHFIND_COOLDOWN = 3;
    static constexpr int MAX_PATHFIND_COOLDOWN = 8;
    /// Seconds a frog rests between swims.
    static constexpr int MIN_SWIMMING_COOLDOWN = 3;
    static constexpr int MAX_SWIMMING_COOLDOWN = 8;
    /// Longest frog hop, in world units.
    static constexpr int MAX_JUMP_DISTANCE = 10;
    static constexpr const char* ANIM_PARAM_TRIGGER_FROG_START_SWIMMING = "StartSwim";
    static constexpr const char* ANIM_PARAM_TRIGGER_FROG_IDLE = "Idle";
    static constexpr const char* ANIM_PARAM_TRIGGER_FROG_JUMP = "Jump";
    static constexpr const char* DESTINATION_WORLD_ID = "Destination_000";
    static constexpr const char* DESTINATION_POND_ID = "Building_001";

    static constexpr const char* REQUIREMENT_POOL_NAME = "Milestone Requirement Obj";
    static constexpr const char* REWARD_CURRENCY_POOL_NAME = "Milestone Currency Reward Obj";
    static constexpr const char* REWARD_UNLOCK_POOL_NAME = "Milestone Unlock Reward Obj";
    static constexpr const char* REWARD_NORMAL_PEEBLE_ID = "Milestone_Reward_Type_001";
    static constexpr const char* REWARD_SHINY_PEEBLE_ID = "Milestone_Reward_Type_002";
    static constexpr const char* REWARD_SLOT_INCREASE_ID = "Milestone_Reward_Type_005";
    static constexpr const char* REWARD_UNLOCK_TITLE = TrMark("New Buildings");
    static constexpr const char* REWARD_SLOT_TITLE = TrMark("Max Building Slots");
    static constexpr const char* REWARD_INCREASE_BUILDING_UPGRADE_MAX_LEVEL =
        TrMark("Increase Building Level Cap");

    static constexpr const char* PLACEMENT_ITEM_CHOICE_POOL_NAME = "Guest Choice Item Obj";
    static constexpr const char* PLACEMENT_ITEM_POOL_NAME = "Guest Placement Item Obj";
    static constexpr const char* GUEST_REWARD_POOL_NAME = "Guest Reward Obj";
};

}  // namespace Mirewick
