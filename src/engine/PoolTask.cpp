#include "engine/PoolTask.h"

#include <string>

#include "engine/Log.h"

namespace Engine {

void PoolTask::Execute() noexcept {
    if (_owner.IsExpired()) {
        return;  // nobody would take the result: the thread is better spent on the next task
    }
    try {
        Run();
    } catch (...) {
        _error = std::current_exception();
    }
}

void PoolTask::Complete() {
    if (_owner.IsExpired()) {
        // The result is dropped, but a fault in the work is still a fault.
        if (_error) {
            Report(_error);
        }
        return;
    }
    if (_error) {
        Fail(_error);
    } else {
        Deliver();
    }
}

void PoolTask::Fail(std::exception_ptr error) {
    Report(error);
}

void PoolTask::Report(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(std::string("A background task failed: ") + e.what());
    } catch (...) {
        Log::Error("A background task failed with an unknown error");
    }
}

}  // namespace Engine
