#pragma once

#include <exception>
#include <utility>

#include "engine/LifetimeToken.h"

namespace Engine {

/// One task as `WorkerPool` carries it: work for a worker thread, then a hand-over on the main
/// thread. The work sees only what the task copied in; the hand-over is the first place the
/// result meets the scene.
///
/// The task's token decides both ends: work whose owner is already gone when a worker picks it
/// up is skipped, and a result whose owner went away while the work ran is dropped. An exception
/// thrown by the work is kept and reported on the main thread, never lost with the thread.
class PoolTask {
public:
    explicit PoolTask(LifetimeToken owner) : _owner(std::move(owner)) {}
    virtual ~PoolTask() = default;
    PoolTask(const PoolTask&) = delete;
    PoolTask& operator=(const PoolTask&) = delete;

    /// On the worker (or on the submitting thread when the pool runs tasks inline).
    void Execute() noexcept;
    /// On the main thread, once, after `Execute`.
    void Complete();

protected:
    /// Does the work; may throw.
    virtual void Run() = 0;
    /// Hands the result over (owner still there, work succeeded).
    virtual void Deliver() = 0;
    /// Hands the work's exception over (owner still there); by default logs it as an error.
    virtual void Fail(std::exception_ptr error);
    /// Logs a task's exception as an error.
    static void Report(std::exception_ptr error);

private:
    LifetimeToken _owner;
    std::exception_ptr _error;  // written by Execute, read by Complete after the hand-off
};

}  // namespace Engine
