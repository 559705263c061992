#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "engine/Routine.h"

namespace Engine {
class Component;
class WorkerPool;
}  // namespace Engine

class IBeaconService;

/// The bridge to the analytics service: starts it with its dependency check and sends the
/// game's events to it.
///
/// The check runs on a worker thread and only writes the check's flags (and the service handle,
/// `app`); everything else happens on the main thread, in a routine of the owning component.
/// Until the check has answered, events wait in the service; once it has failed they are
/// dropped, so nothing is ever sent.
class BeaconManager {
public:
    static constexpr const char* DEPENDENCY_ERROR = "Could not resolve all Beacon dependencies: {0}";
    static constexpr const char* SUCCESS_MESSAGE = "Success Load Beacon";
    /// Pause before the check starts over when it ended without an answer.
    static constexpr float RETRY_SECONDS = 0.5f;

    /// The service once its check found it usable; empty before and after.
    static inline std::atomic<std::shared_ptr<IBeaconService>> app;
    /// The check succeeded.
    static inline std::atomic<bool> _beaconData{false};

    /// `pool` runs the check (null: on the main thread); `owner` runs the start-up routine.
    BeaconManager(std::shared_ptr<IBeaconService> service, Engine::WorkerPool* pool,
                  Engine::Component& owner);
    ~BeaconManager();
    BeaconManager(const BeaconManager&) = delete;
    BeaconManager& operator=(const BeaconManager&) = delete;

    /// Starts the service; the caller does not wait.
    void InitiateBeacon();
    void CheckBeacon() { InitiateBeacon(); }

    /// One event with one named text parameter.
    void SendCustomEvent(const std::string& eventName, const std::string& paramName,
                         const std::string& paramValue);
    void SendCustomEvent(const std::string& eventName);
    /// When the check succeeded: the service's standard login event.
    static void StartUpBeacon();

    bool IsBeaconValidated() const { return _check->validated; }

private:
    /// What the worker writes; shared so that a check still running when the bridge goes
    /// writes into memory that still exists.
    struct Check {
        std::atomic<bool> validated{false};
        std::atomic<bool> cancelled{false};
    };

    Engine::Routine Initiate();
    void Send(const std::string& eventName, const std::string* paramName, const std::string* paramValue);

    std::shared_ptr<IBeaconService> _service;
    Engine::WorkerPool* _pool;
    Engine::Component& _owner;
    std::shared_ptr<Check> _check = std::make_shared<Check>();
    bool _started = false;
};
