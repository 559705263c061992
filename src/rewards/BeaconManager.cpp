#include "rewards/BeaconManager.h"

#include "engine/Component.h"
#include "engine/DateTime.h"
#include "engine/Log.h"
#include "engine/WaitTask.h"
#include "engine/WorkerPool.h"
#include "rewards/ConstVarBeacon.h"
#include "rewards/IBeaconService.h"

namespace {

/// The check itself, as the worker runs it: it only writes the flags and the handle.
void RunCheck(const std::shared_ptr<IBeaconService>& service, std::atomic<bool>& validated,
              const std::atomic<bool>& cancelled) {
    const std::string status = service->CheckAndFixDependencies();
    if (status != IBeaconService::STATUS_AVAILABLE) {
        std::string message = BeaconManager::DEPENDENCY_ERROR;
        message.replace(message.find("{0}"), 3, status);
        Engine::Log::Error(message);
        BeaconManager::_beaconData = false;
    } else {
        BeaconManager::app.store(service);
        // The bridge may have gone meanwhile: then it must not leave its service behind.
        if (cancelled) {
            BeaconManager::app.store(nullptr);
        }
        BeaconManager::_beaconData = true;
    }
    validated = true;
}

}  // namespace

BeaconManager::BeaconManager(std::shared_ptr<IBeaconService> service, Engine::WorkerPool* pool,
                             Engine::Component& owner)
    : _service(std::move(service)), _pool(pool), _owner(owner) {}

BeaconManager::~BeaconManager() {
    _check->cancelled = true;
    app.store(nullptr);
    _beaconData = false;
}

void BeaconManager::InitiateBeacon() {
    if (_started || !_service) {
        return;
    }
    _started = true;
    _owner.StartRoutine(Initiate());
}

Engine::Routine BeaconManager::Initiate() {
    while (true) {
        std::shared_ptr<Check> check = _check;
        std::shared_ptr<IBeaconService> service = _service;
        if (_pool != nullptr) {
            // A named task: the awaited expression holds no temporaries of its own, so nothing
            // the work holds is released twice when the routine resumes.
            Engine::WaitTask<void> task =
                _pool->Run([check, service] { RunCheck(service, check->validated, check->cancelled); });
            co_await task;
        } else {
            RunCheck(service, check->validated, check->cancelled);
        }
        if (check->validated) {
            break;
        }
        co_await Engine::WaitSeconds{RETRY_SECONDS};
    }
    if (_beaconData) {
        Engine::Log::Info(SUCCESS_MESSAGE);
        StartUpBeacon();
        _service->SetAnalyticsCollectionEnabled(true);
    }
}

void BeaconManager::StartUpBeacon() {
    if (!_beaconData) {
        return;
    }
    if (std::shared_ptr<IBeaconService> service = app.load()) {
        service->LogEvent(
            {ConstVarBeacon::BEACON_EVENT_LOGIN, {}, Engine::DateTime::SystemNow().ToIsoText()});
    }
}

void BeaconManager::Send(const std::string& eventName, const std::string* paramName,
                         const std::string* paramValue) {
    // A failed check means no analytics at all: nothing waits for a service that never starts.
    if (!_service || (_check->validated && !_beaconData)) {
        return;
    }
    BeaconEvent event{eventName, {}, Engine::DateTime::SystemNow().ToIsoText()};
    if (paramName != nullptr) {
        event.params.emplace_back(*paramName, *paramValue);
    }
    _service->LogEvent(std::move(event));
}

void BeaconManager::SendCustomEvent(const std::string& eventName, const std::string& paramName,
                                    const std::string& paramValue) {
    Send(eventName, &paramName, &paramValue);
}

void BeaconManager::SendCustomEvent(const std::string& eventName) {
    Send(eventName, nullptr, nullptr);
}
