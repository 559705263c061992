/*
 * Lets a case into the interrupt queue once until its seat is left; without a queue the seat stays
 * free for a later try.
 */
#include "core/InteruptQueueSeat.h"

#include "core/StaticFrogManager.h"
#include "engine/Log.h"

namespace Mirewick {

void InteruptQueueSeat::Take(IInteruptCase* interuptCase, const std::string& what) {
    if (_waiting) {
        return;
    }
    if (!StaticPlayerInteruptEvents::AddToQueue) {
        Engine::Log::Warning("no interrupt queue: " + what + " is not shown");
        return;
    }
    // Set before the hand-over, so a `Leave` made during that call is not overwritten.
    _waiting = true;
    StaticPlayerInteruptEvents::AddToQueue(interuptCase);
}

}  // namespace Mirewick
