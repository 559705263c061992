#pragma once

#include <string>

#include "rewards/BeaconEvent.h"

/// The analytics service as the bridge sees it: a start-up check of what it depends on, events,
/// and a switch for collecting them at all.
///
/// Events logged while collection is off wait (a bounded number) and go out once it is switched
/// on; a service whose check failed is never switched on, so nothing of it is ever sent.
/// Logging never blocks the caller.
class IBeaconService {
public:
    /// The status of a check that found everything usable.
    static constexpr const char* STATUS_AVAILABLE = "available";

    virtual ~IBeaconService() = default;

    /// Checks, and fixes where it can, what the service needs; `STATUS_AVAILABLE` or what is
    /// wrong. Runs on a worker thread: it touches nothing but the service's own settings and the
    /// system.
    virtual std::string CheckAndFixDependencies() = 0;
    virtual void LogEvent(BeaconEvent event) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    /// Moves sending on; called once per frame on the main thread.
    virtual void Update(float /*dt*/) {}
    /// The game ends: last events that can be kept without waiting on the network are kept.
    virtual void Shutdown() {}
};
