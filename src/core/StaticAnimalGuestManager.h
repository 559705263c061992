#pragma once

#include "core/ChannelTypes.h"

/// Channels of the animal-guest manager, which joins them on creation and leaves when destroyed.
class StaticAnimalGuestManager {
public:
    using GuestCallback = std::function<void(AnimalGuestBuildingData*)>;
    using RewardCallback =
        std::function<void(AnimalGuestBuildingData*, const std::vector<AnimalRewardTransferData>&)>;

    static inline Engine::CallbackList<> OnLoadData;
    static inline Engine::CallbackList<BuildingGuestCenter*> RegisterNewBuilding;
    /// Placed item IDs, the centre's guest record, called with the record.
    static inline Engine::CallbackList<const std::vector<std::string>&, AnimalGuestBuildingData*,
                                       GuestCallback>
        FindGuest;
    static inline Engine::CallbackList<const SO_AnimalGuest*, AnimalGuestBuildingData*, GuestCallback>
        ForceSetGuest;
    /// Full reward, the record, called with the record and the rewards.
    static inline Engine::CallbackList<bool, AnimalGuestBuildingData*, RewardCallback> ClaimReward;
    static inline Engine::SingleHandler<const SO_AnimalGuest*(const std::string&)> GetGuestFromID;
    static inline Engine::SingleHandler<std::vector<const SO_AnimalGuest*>()> GetAllGuestData;
    static inline Engine::SingleHandler<BuildingGuestCenter*()> GetFirstGuestBuilding;
    static inline Engine::CallbackList<AnimalGuestBuildingData*, GuestCallback> OnGuestCome;
    /// A centre left the map (removed, taken off for an upgrade, or its object gone): the manager
    /// forgets it until it registers again.
    static inline Engine::CallbackList<BuildingGuestCenter*> UnregisterBuilding;
};

/// Channels of the guest panel, joined by `GuestUIManager` and raised by the guest centre.
class StaticGuestUIManager {
public:
    static inline Engine::CallbackList<AnimalGuestBuildingData*,
                                       std::function<void(const std::vector<std::string>&)>>
        OnSetUpGuestPanelUI;
    static inline Engine::CallbackList<Mirewick::Callback, const std::vector<AnimalRewardTransferData>&>
        OnSetUpGuestPanelUIWithReward;
    static inline Engine::CallbackList<> OnCloseGuestUI;
};
