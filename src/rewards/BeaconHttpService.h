#pragma once

#include <memory>
#include <string>

#include "rewards/QueuedBeaconService.h"

namespace Engine {
class HttpRequest;
}

/// Analytics to a collector: each event sent as its own HTTP POST of its JSON to `url`, one at a
/// time and in order, polled once per frame so the frame never waits for the network. A
/// collector that cannot be reached costs nothing but the events' delay: they wait (bounded) and
/// are tried again.
class BeaconHttpService : public QueuedBeaconService {
public:
    static constexpr double REQUEST_TIMEOUT_SECONDS = 5.0;

    explicit BeaconHttpService(std::string url);
    ~BeaconHttpService() override;

    const std::string& Url() const { return _url; }

    /// The collector's address must be one the game may talk to (HTTPS, or HTTP to loopback).
    std::string CheckAndFixDependencies() override;
    void Update(float dt) override;

private:
    std::string _url;
    std::unique_ptr<Engine::HttpRequest> _request;
    /// The event `_request` carries.
    std::vector<BeaconEvent> _sending;
};
