#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "rewards/IBeaconService.h"

/// What the game's analytics services share: events wait in a bounded queue, in order, until
/// collection is on and the service has sent them; sending that fails is tried again later,
/// after a pause that doubles up to a minute. When the queue is full the oldest event goes (once
/// a warning says so): an analytics backlog must not grow without end.
class QueuedBeaconService : public IBeaconService {
public:
    static constexpr std::size_t MAX_PENDING = 256;
    static constexpr float FIRST_RETRY_SECONDS = 2.0f;
    static constexpr float MAX_RETRY_SECONDS = 60.0f;

    void LogEvent(BeaconEvent event) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override { _enabled = enabled; }

    bool IsCollectionEnabled() const { return _enabled; }
    std::size_t PendingCount() const { return _pending.size(); }

protected:
    /// True while sending may go on now: collection on, something waiting, no pause running.
    bool MaySend(float dt);
    /// Takes the waiting events out to send them.
    std::vector<BeaconEvent> TakeAll();
    BeaconEvent TakeFront();
    /// Sending worked.
    void Sent();
    /// Sending `events` failed for `reason`: they go back to the front of the queue (as far as
    /// it has room), and the next try waits. The first failure after a success is logged; the
    /// rest of the streak is not.
    void SendFailed(std::vector<BeaconEvent> events, const std::string& what, const std::string& reason);

private:
    std::deque<BeaconEvent> _pending;
    bool _enabled = false;
    float _pause = 0.0f;
    float _nextPause = FIRST_RETRY_SECONDS;
    bool _failing = false;
    bool _warnedDrop = false;
};
