#pragma once

#include <string>

class IInteruptCase;

namespace Mirewick {

/// A case's place in the interrupt queue, held by the case so that it waits there at most once:
/// a prompt asked for twice before it shows (at start-up and again by a tutorial, or on two day
/// changes) would otherwise open twice.
class InteruptQueueSeat {
public:
    /// Queues `interuptCase` unless it already waits; without a queue it says so in the log
    /// (`what` names the prompt) and the case is not shown.
    void Take(IInteruptCase* interuptCase, const std::string& what);
    /// The case is being shown: it may be queued again.
    void Leave() { _waiting = false; }
    bool IsWaiting() const { return _waiting; }

private:
    bool _waiting = false;
};

}  // namespace Mirewick
