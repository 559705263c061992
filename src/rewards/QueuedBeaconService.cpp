/*
 * Keeps analytics events between the callers that log them and the derived service that sends
 * them. That service asks MaySend, takes events out, and reports back through Sent or SendFailed.
 * Nothing here locks, so these calls belong on one thread.
 */
#include "rewards/QueuedBeaconService.h"

#include <algorithm>

#include "engine/Log.h"

void QueuedBeaconService::LogEvent(BeaconEvent event) {
    if (_pending.size() >= MAX_PENDING) {
        _pending.pop_front();
        if (!_warnedDrop) {
            _warnedDrop = true;
            Engine::Log::Warning("More than " + std::to_string(MAX_PENDING) +
                                 " analytics events are waiting; the oldest are dropped");
        }
    }
    _pending.push_back(std::move(event));
}

bool QueuedBeaconService::MaySend(float dt) {
    if (_pause > 0.0f) {
        // The pause runs down only through these calls, and the call that ends it still answers
        // false.
        _pause -= dt;
        return false;
    }
    return _enabled && !_pending.empty();
}

std::vector<BeaconEvent> QueuedBeaconService::TakeAll() {
    std::vector<BeaconEvent> all(std::make_move_iterator(_pending.begin()),
                                 std::make_move_iterator(_pending.end()));
    _pending.clear();
    return all;
}

BeaconEvent QueuedBeaconService::TakeFront() {
    // The queue must not be empty here; a true answer from MaySend shows that it is not.
    BeaconEvent front = std::move(_pending.front());
    _pending.pop_front();
    return front;
}

void QueuedBeaconService::Sent() {
    _failing = false;
    _warnedDrop = false;
    _nextPause = FIRST_RETRY_SECONDS;
}

void QueuedBeaconService::SendFailed(std::vector<BeaconEvent> events, const std::string& what,
                                     const std::string& reason) {
    // Newer events that arrived meanwhile keep their place behind these; the oldest go first
    // when there is no room for all.
    for (auto it = events.rbegin(); it != events.rend() && _pending.size() < MAX_PENDING; ++it) {
        // Walking from newest to oldest keeps the order: 1, 2, 3 put back before 4 give 1, 2, 3,
        // 4. With room for two, 2 and 3 return and 1 is lost.
        _pending.push_front(std::move(*it));
    }
    if (!_failing) {
        _failing = true;
        Engine::Log::Warning(what + ": " + reason + "; the events wait and are tried again");
    }
    _pause = _nextPause;
    // Failures in a row wait 2, 4, 8, 16, 32 and then 60 seconds, as 64 is cut to the maximum.
    _nextPause = std::min(_nextPause * 2.0f, MAX_RETRY_SECONDS);
}
