#pragma once

#include <memory>

#include "engine/Component.h"

class BeaconManager;
class IBeaconService;

/// Decides at start whether the game reports analytics. With analytics on (a service given), it
/// creates the bridge on its first frame, starts it and publishes it as
/// `ExternalStatic::beaconManager`; with analytics off there is no bridge and callers send
/// nothing. It also moves the service's sending on every frame.
class ExternalCaller : public Engine::Component {
public:
    /// `service` null: analytics off.
    explicit ExternalCaller(std::shared_ptr<IBeaconService> service);
    ~ExternalCaller() override;

    bool IsBeaconActive() const { return _isBeaconActive; }
    BeaconManager* Beacon() const { return beaconManager.get(); }

protected:
    void OnFirstFrame() override;
    void OnUpdate(float dt) override;
    void OnDestroy() override;

private:
    bool _isBeaconActive;
    std::shared_ptr<IBeaconService> _service;
    std::unique_ptr<BeaconManager> beaconManager;
};
