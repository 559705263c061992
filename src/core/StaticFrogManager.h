#pragma once

#include "core/ChannelTypes.h"

/// Operations of the frog manager, installed on its creation and removed when it is destroyed.
class StaticFrogManager {
public:
    /// Position, newly spawned.
    static inline Engine::SingleHandler<void(Engine::Vec3, bool)> SpawnFrog;
    static inline Engine::SingleHandler<void(std::function<void(Frog*)>)> GetRandomFrogFromWorld;
    static inline Engine::SingleHandler<void(Frog*)> RemoveFrogFromWorld;
    static inline Engine::SingleHandler<void(Frog*)> ReturnFrogToWorld;
    static inline Engine::SingleHandler<void(Frog*)> RemoveFrogCompeletely;
    static inline Engine::SingleHandler<int()> GetFrogPopulation;
};

/// Rescans of the path-finding graphs.
class StaticAStar {
public:
    static inline Engine::CallbackList<> OnMapScan;
};

/// Entry of the interrupt queue, installed by its controller on creation.
class StaticPlayerInteruptEvents {
public:
    static inline Engine::SingleHandler<void(IInteruptCase*)> AddToQueue;
};

/// Hooks of the rewarded-ad wrapper and the watch-an-ad prompt.
class AdsStaticAction {
public:
    static inline Engine::SingleHandler<void()> OnCallingRewardAds;
    static inline Engine::SingleHandler<bool()> IsRewardedAdsReady;
    static inline Engine::SingleHandler<void()> OnRewardedAdsCompleted;
    static inline Engine::SingleHandler<void()> OnRewardedAdsFailed;
};

/// The lifetime event counters' channels, joined by `EventManager`.
class StaticEventManager {
public:
    using GetIntData = std::function<int(const std::string&)>;

    /// Event ID, value.
    static inline Engine::CallbackList<const std::string&, int> UpdateCommonEventData;
    static inline Engine::CallbackList<> LoadCommonEventData;
    static inline Engine::CallbackList<> SaveCommonEventData;

    /// The query's answer for that event ID.
    static int GetCommonEventData(const std::string& eventID, const GetIntData& query) { return query(eventID); }
};

class BeaconManager;

/// The analytics bridge, set when analytics is enabled; null otherwise.
class ExternalStatic {
public:
    static inline BeaconManager* beaconManager = nullptr;
};
