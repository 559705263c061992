#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "frogs/GraphMask.h"
#include "frogs/Path.h"

class PathfindingService;

/// One walker's path requests (a frog carries one, on its scene object).
///
/// At most one request is wanted at a time: starting a path abandons the one still being
/// computed, and so do disabling and destroying the requester (a frog returned to the pool, or
/// gone, even when its destruction waits for the end of the frame). An abandoned request's result
/// is dropped when it arrives; the callback of the current one runs once, on the main thread.
class PathSeeker : public Engine::Component {
public:
    using OnPathDelegate = std::function<void(const Path&)>;

    explicit PathSeeker(PathfindingService* service = nullptr) : _service(service) {}
    ~PathSeeker() override;

    void SetService(PathfindingService* service) { _service = service; }
    PathfindingService* Service() const { return _service; }

    /// Requests a path on the graphs of `mask`; any earlier request still pending is abandoned.
    /// Without a service nothing is requested and the callback never runs.
    void StartPath(Engine::Vec3 start, Engine::Vec3 end, OnPathDelegate callback,
                   GraphMask mask = GraphMask::Everything());
    /// Abandons the pending request, if any.
    void CancelCurrentPathRequest();
    /// No request is pending.
    bool IsDone() const { return !_ticket->pending; }
    /// Number of the latest request (0 before the first).
    std::uint64_t CurrentRequest() const { return _ticket->current; }

protected:
    void OnDisable() override { CancelCurrentPathRequest(); }
    void OnDestroy() override { CancelCurrentPathRequest(); }

private:
    /// Shared with the completions in flight, which hold it weakly: a completion delivers only
    /// while the requester lives and its request is still the current one.
    struct Ticket {
        std::uint64_t current = 0;
        bool pending = false;
    };

    PathfindingService* _service;
    std::shared_ptr<Ticket> _ticket = std::make_shared<Ticket>();
};
