#include "engine/MainThreadQueue.h"

#include <exception>
#include <string>

#include "engine/Log.h"

namespace Engine {

void MainThreadQueue::Post(std::function<void()> action) {
    if (!action) {
        return;
    }
    std::lock_guard lock(_mutex);
    _actions.push_back(std::move(action));
}

std::size_t MainThreadQueue::Drain() {
    if (_draining) {
        return 0;  // the batch being run is not swapped out from under itself
    }
    {
        std::lock_guard lock(_mutex);
        if (_actions.empty()) {
            return 0;
        }
        _running.swap(_actions);
    }
    // The lock is not held while actions run: they may post, and workers keep posting.
    const std::size_t count = _running.size();
    _draining = true;
    for (auto& action : _running) {
        try {
            action();
        } catch (const std::exception& e) {
            Log::Error(std::string("A main-thread action failed: ") + e.what());
        } catch (...) {
            Log::Error("A main-thread action failed with an unknown error");
        }
    }
    _draining = false;
    _running.clear();  // keeps its capacity for the next batch
    return count;
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(_mutex);
    return _actions.size();
}

}  // namespace Engine
