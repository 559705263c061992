#pragma once

#include "core/ChannelTypes.h"

/// Channels of the milestone manager and of the milestone rewards.
class StaticMilestoneManager {
public:
    /// Requirement ID, current, target.
    static inline Engine::CallbackList<const std::string&, int, int> UpdateRequirementUI;
    static inline Engine::CallbackList<const std::string&, const std::string&, const Engine::Sprite*>
        UpdateCurrencyReward;
    static inline Engine::CallbackList<const std::string&, const std::string&, const std::string&,
                                       const Engine::Sprite*>
        UpdateUnlockingReward;
    static inline Engine::CallbackList<const std::string&> UpdateRequirementProgress;
    static inline Engine::CallbackList<> OnLoadData;
    static inline Engine::CallbackList<const std::string&, bool> OnUnlockShopItem;
    static inline Engine::CallbackList<const std::string&, int, bool> OnAddingShopItemSlot;
    static inline Engine::CallbackList<const std::string&, int, bool> OnIncreaseBuildingUpgradeMaxLevel;
    static inline Engine::SingleHandler<int(const std::string&)> GetMilestoneLevelUnlockedBuilding;
    static inline Engine::SingleHandler<int(const std::string&)> GetMilestoneLevelIncreaseBuildingAmount;
    static inline Engine::SingleHandler<int(const std::string&)> GetMilestoneLevelIncreaseBuildingLevel;
    /// The name of the milestone at an index of the list ("" past its ends), for the places that
    /// say which goal brings something (a locked shop card).
    static inline Engine::SingleHandler<std::string(int)> GetMilestoneName;
    static inline Engine::CallbackList<bool> SetMilestonePnlState;
};
