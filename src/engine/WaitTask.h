#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/PoolTask.h"

namespace Engine {

class WorkerPool;

/// A routine's wait for a task given to the `WorkerPool` (see `WorkerPool::Run`):
///
///     Path path = co_await pool.Run([grid = _grid, from, to] { return FindPath(grid, from, to); });
///
/// The routine resumes on the main thread, in the routine step of the first frame after the
/// result came back; `co_await` yields the result, or throws there what the work threw.
///
/// The task lives for its waiter: dropping the wait (the routine stopped, its component destroyed,
/// its object deactivated) cancels the task — skipped if no worker took it yet, its result dropped
/// otherwise. `IsOver` and `TakeResult` also serve callers that poll instead of awaiting.
template <class T>
class [[nodiscard]] WaitTask {
public:
    WaitTask() = default;

    /// The result (or the work's exception) is back on the main thread.
    bool IsOver() const { return _state && _state->over; }
    /// Once, after `IsOver`: the result, or the work's exception rethrown.
    T TakeResult() {
        auto state = std::exchange(_state, nullptr);
        if (state->failure) {
            std::rethrow_exception(state->failure);
        }
        if constexpr (std::is_void_v<T>) {
            return;
        } else {
            return std::move(*state->result);
        }
    }

private:
    friend class WorkerPool;
    using Stored = std::conditional_t<std::is_void_v<T>, bool, T>;

    // Shared by the waiter and the pool; `over` and `failure` are touched on the main thread only,
    // `result` by the worker before the hand-off and by the main thread after it.
    struct State : PoolTask {
        using PoolTask::PoolTask;
        std::optional<Stored> result;
        std::exception_ptr failure;
        bool over = false;

        void Deliver() override { over = true; }
        void Fail(std::exception_ptr error) override {
            failure = error;
            over = true;
        }
    };

    template <class Work>
    struct StateWith final : State {
        StateWith(LifetimeToken owner, Work&& w) : State(std::move(owner)), work(std::move(w)) {}
        Work work;
        void Run() override {
            if constexpr (std::is_void_v<T>) {
                work();
                this->result.emplace(true);
            } else {
                this->result.emplace(work());
            }
        }
    };

    WaitTask(std::shared_ptr<State> state, std::shared_ptr<const void> life)
        : _state(std::move(state)), _life(std::move(life)) {}

    std::shared_ptr<State> _state;
    std::shared_ptr<const void> _life;  // the task's token watches this
};

}  // namespace Engine
