#include "frogs/PathSeeker.h"

#include "engine/SceneObject.h"
#include "frogs/PathfindingService.h"

PathSeeker::~PathSeeker() {
    CancelCurrentPathRequest();
}

void PathSeeker::StartPath(Engine::Vec3 start, Engine::Vec3 end, OnPathDelegate callback, GraphMask mask) {
    CancelCurrentPathRequest();
    if (!_service) {
        return;
    }
    const std::uint64_t request = ++_ticket->current;
    _ticket->pending = true;
    std::weak_ptr<Ticket> weak = _ticket;
    _service->Submit(start, end, mask,
                     [this, weak, request, callback = std::move(callback)](std::shared_ptr<const Path> path) {
                         // The ticket lives exactly as long as this requester: while it can be
                         // locked (on the main thread) `this` is alive.
                         auto ticket = weak.lock();
                         if (!ticket || ticket->current != request || !ticket->pending) {
                             return;  // the requester is gone or wants another path now
                         }
                         ticket->pending = false;
                         if (Object().IsDestroyed()) {
                             return;  // destroyed this frame; it goes at the end of the frame
                         }
                         if (callback && path) {
                             callback(*path);
                         }
                     });
}

void PathSeeker::CancelCurrentPathRequest() {
    if (_ticket->pending) {
        _ticket->pending = false;
        ++_ticket->current;
    }
}
