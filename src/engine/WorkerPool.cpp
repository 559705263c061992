#include "engine/WorkerPool.h"

#include <algorithm>

namespace Engine {

int WorkerPool::DefaultThreadCount() {
    const int hardware = int(std::thread::hardware_concurrency());  // 0 when unknown
    return std::max(1, hardware - 1);
}

WorkerPool::WorkerPool(MainThreadQueue& mainThread, int threadCount) : _mainThread(mainThread) {
    _threads.reserve(std::size_t(std::max(0, threadCount)));
    for (int i = 0; i < threadCount; ++i) {
        _threads.emplace_back([this] { WorkerLoop(); });
    }
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    for (auto& thread : _threads) {
        thread.join();
    }
}

void WorkerPool::Enqueue(std::shared_ptr<PoolTask> task) {
    _inFlight->fetch_add(1);
    if (_threads.empty()) {
        Execute(std::move(task));
        return;
    }
    {
        std::lock_guard lock(_mutex);
        _queue.push_back(std::move(task));
    }
    _wake.notify_one();
}

void WorkerPool::Execute(std::shared_ptr<PoolTask> task) {
    task->Execute();
    // The queue takes the only reference this thread holds: the task, and with it the caller's
    // callback and captures, is destroyed on the main thread, never here.
    _mainThread.Post([task = std::move(task), inFlight = _inFlight] {
        inFlight->fetch_sub(1);
        task->Complete();
    });
}

void WorkerPool::WorkerLoop() {
    for (;;) {
        std::shared_ptr<PoolTask> task;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
            if (_queue.empty()) {
                return;  // stopping, and every submitted task has been taken
            }
            task = std::move(_queue.front());
            _queue.pop_front();
        }
        Execute(std::move(task));
    }
}

}  // namespace Engine
