#pragma once

#include <memory>
#include <string>

#include "ads/IAdsInitializationListener.h"
#include "ads/IAdsLoadListener.h"
#include "ads/IAdsShowListener.h"

/// An advertising service that shows rewarded video ads: initialised once with the game's
/// identifier, it loads an ad of a placement and shows it. Every answer comes later, on the
/// main thread, to the listener given with the request.
///
/// Listeners are held weakly: a listener that is gone by the time an answer comes simply misses
/// it, so an owner never has to outlive the requests it made.
class IRewardedAdService {
public:
    virtual ~IRewardedAdService() = default;

    virtual void Initialize(const std::string& gameId, bool testMode,
                            std::weak_ptr<IAdsInitializationListener> listener) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Load(const std::string& placementId, std::weak_ptr<IAdsLoadListener> listener) = 0;
    virtual void Show(const std::string& placementId, std::weak_ptr<IAdsShowListener> listener) = 0;
};
