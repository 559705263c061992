#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/LifetimeToken.h"
#include "engine/MainThreadQueue.h"
#include "engine/PoolTask.h"
#include "engine/WaitTask.h"

namespace Engine {

/// A fixed set of worker threads for work that would stall a frame (path searches, save files).
///
/// Work runs on a worker and touches only what it was given: copies, or data nothing else
/// changes meanwhile. Its result comes back on the main thread, through the `MainThreadQueue`
/// drained at a fixed point of the frame, in one of two ways:
///   - `Submit(work, onDone)`: `onDone(result)` runs on the main thread, once;
///   - `Run(work)`: a `WaitTask` a routine can `co_await`.
/// Work submitted on behalf of an owner (a component, or any `LifetimeToken`) never hands its
/// result over once the owner is gone: the token is checked on the main thread just before, and
/// a worker skips work whose owner is already gone. Work that throws is reported as an error on
/// the main thread (a `WaitTask` rethrows it in the awaiting routine instead).
///
/// A pool of zero threads runs each task inline, at once, on the submitting thread; the result
/// still waits for the next drain, so code behaves the same with and without threads and tests
/// stay deterministic. Results come back in the order the work finished (in the order submitted
/// when inline or with one thread).
///
/// Destroying the pool lets the workers finish every task already submitted (none is silently
/// lost) and joins them; results still on their way are handed over only if the queue is drained
/// again. The queue must outlive the pool.
class WorkerPool {
public:
    /// Threads that suit this machine: one per hardware thread but the main thread's, at least one.
    static int DefaultThreadCount();

    WorkerPool(MainThreadQueue& mainThread, int threadCount);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int ThreadCount() const { return int(_threads.size()); }
    /// Tasks submitted whose result has not been handed over or dropped yet.
    std::size_t InFlight() const { return _inFlight->load(); }

    /// Runs `work()` on a worker, then `onDone(result)` (or `onDone()` for work without a
    /// result) on the main thread. Any thread may submit.
    template <class Work, class Done>
    void Submit(Work work, Done onDone) {
        Submit(LifetimeToken(), std::move(work), std::move(onDone));
    }
    /// The same for an owner: nothing is handed over once `owner` has expired.
    template <class Work, class Done>
    void Submit(LifetimeToken owner, Work work, Done onDone) {
        Enqueue(
            std::make_shared<CallbackTask<Work, Done>>(std::move(owner), std::move(work), std::move(onDone)));
    }
    /// On behalf of a component, from the main thread: nothing is handed over once the component
    /// is disabled or destroyed (see `Component::Lifetime`).
    template <class Work, class Done>
    void Submit(const Component& owner, Work work, Done onDone) {
        Submit(owner.Lifetime(), std::move(work), std::move(onDone));
    }
    /// Work whose only result is being done (errors are still reported).
    template <class Work>
    void Submit(Work work) {
        Submit(LifetimeToken(), std::move(work), [](auto&&...) {});
    }

    /// Runs `work()` on a worker for a routine to `co_await` (see `WaitTask`).
    template <class Work>
    WaitTask<std::invoke_result_t<Work&>> Run(Work work) {
        using T = std::invoke_result_t<Work&>;
        auto life = std::make_shared<char>();
        auto state = std::make_shared<typename WaitTask<T>::template StateWith<Work>>(LifetimeToken(life),
                                                                                      std::move(work));
        Enqueue(state);
        return WaitTask<T>(std::move(state), std::move(life));
    }

private:
    template <class Work, class Done>
    class CallbackTask final : public PoolTask {
    public:
        using Result = std::invoke_result_t<Work&>;
        CallbackTask(LifetimeToken owner, Work&& work, Done&& done)
            : PoolTask(std::move(owner)), _work(std::move(work)), _done(std::move(done)) {}

    protected:
        void Run() override {
            if constexpr (std::is_void_v<Result>) {
                _work();
            } else {
                _result.emplace(_work());
            }
        }
        void Deliver() override {
            if constexpr (std::is_void_v<Result>) {
                _done();
            } else {
                _done(std::move(*_result));
            }
        }

    private:
        Work _work;
        Done _done;
        std::optional<std::conditional_t<std::is_void_v<Result>, bool, Result>> _result;
    };

    void Enqueue(std::shared_ptr<PoolTask> task);
    /// Runs the task here and sends it to the main thread.
    void Execute(std::shared_ptr<PoolTask> task);
    void WorkerLoop();

    MainThreadQueue& _mainThread;
    std::vector<std::thread> _threads;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::shared_ptr<PoolTask>> _queue;  // guarded by _mutex
    bool _stopping = false;                        // guarded by _mutex
    // Shared with results still in the queue, which may be handed over after the pool is gone.
    std::shared_ptr<std::atomic<std::size_t>> _inFlight = std::make_shared<std::atomic<std::size_t>>(0);
};

}  // namespace Engine
