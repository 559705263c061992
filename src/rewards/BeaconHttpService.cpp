/*
 * Sends queued events over HTTP with at most one request in flight. Update either polls the
 * running request or, when there is none and MaySend agrees, starts one for the front event; a
 * finished request ends in Sent or SendFailed, and the next starts in a later call.
 */
#include "rewards/BeaconHttpService.h"

#include "engine/HttpRequest.h"

BeaconHttpService::BeaconHttpService(std::string url) : _url(std::move(url)) {}

// Defined here because the header only forward-declares HttpRequest, and unique_ptr needs the full
// type to delete it.
BeaconHttpService::~BeaconHttpService() = default;

std::string BeaconHttpService::CheckAndFixDependencies() {
    if (_url.empty()) {
        return "no collector URL (--analytics-url)";
    }
    if (auto refusal = Engine::HttpRequest::Refusal(_url)) {
        return *refusal;
    }
    return STATUS_AVAILABLE;
}

void BeaconHttpService::Update(float dt) {
    if (_request) {
        if (_request->Poll() == Engine::HttpRequest::State::Pending) {
            return;
        }
        // Copied out before the request that produced it is destroyed.
        const Engine::HttpResult result = _request->Result();
        _request.reset();
        if (result.success) {
            _sending.clear();
            Sent();
        } else {
            SendFailed(std::move(_sending), "Analytics events cannot reach " + _url, result.error);
            _sending.clear();
        }
        return;
    }
    if (!MaySend(dt)) {
        return;
    }
    _sending = {TakeFront()};
    Engine::HttpRequest::Options options;
    options.postBody = _sending.front().ToJson();
    options.timeoutSeconds = REQUEST_TIMEOUT_SECONDS;
    options.maxBodyBytes = 4096;
    _request = std::make_unique<Engine::HttpRequest>(_url, options);
}
