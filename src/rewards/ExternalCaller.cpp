/*
 * Owns the analytics bridge for the component's life: builds it on the first frame if a service
 * was given, and takes it down at the end.
 */
#include "rewards/ExternalCaller.h"

#include "core/StaticFrogManager.h"
#include "engine/Scene.h"
#include "engine/WorkerPool.h"
#include "rewards/BeaconManager.h"
#include "rewards/IBeaconService.h"

// The flag is declared before the service pointer, so it is initialised first and tests the
// argument before it is moved away.
ExternalCaller::ExternalCaller(std::shared_ptr<IBeaconService> service)
    : _isBeaconActive(service != nullptr), _service(std::move(service)) {}

// Defined here because deleting through the unique_ptr needs the complete BeaconManager type.
ExternalCaller::~ExternalCaller() = default;

void ExternalCaller::OnFirstFrame() {
    if (!_isBeaconActive) {
        return;
    }
    beaconManager =
        std::make_unique<BeaconManager>(_service, GetScene().Service<Engine::WorkerPool>(), *this);
    beaconManager->InitiateBeacon();
    ExternalStatic::beaconManager = beaconManager.get();
}

void ExternalCaller::OnUpdate(float dt) {
    if (_service) {
        _service->Update(dt);
    }
}

void ExternalCaller::OnDestroy() {
    if (_service) {
        _service->Shutdown();
    }
    // Withdrawn before the bridge is deleted, so callers cannot reach a dead one; a different
    // published bridge stays.
    if (ExternalStatic::beaconManager == beaconManager.get()) {
        ExternalStatic::beaconManager = nullptr;
    }
    beaconManager.reset();
}
