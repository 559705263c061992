#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace Engine {

/// Actions posted from any thread, run on the main thread when the frame drains the queue (see
/// the frame order in `Scene.h`). This is how results of work done on worker threads come back:
/// the worker posts, the main thread hands the result over at a fixed point of the frame, where
/// touching the scene is safe.
///
/// A drain runs the actions posted before it began, in the order they were posted; actions
/// posted while it runs (by the actions themselves or by workers) wait for the next drain, so a
/// drain always ends. An action that throws is logged and the rest still run.
class MainThreadQueue {
public:
    MainThreadQueue() = default;
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    /// Any thread.
    void Post(std::function<void()> action);
    /// Main thread only. Returns how many actions ran (none when called from inside a drain).
    std::size_t Drain();
    /// Actions waiting for the next drain.
    std::size_t Pending() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _actions;  // guarded by _mutex
    std::vector<std::function<void()>> _running;  // main thread only: the batch being drained
    bool _draining = false;                       // main thread only
};

}  // namespace Engine
