#include "persistence/SaveWriter.h"

#include <exception>
#include <system_error>
#include <utility>

namespace Mirewick {

namespace {

/// Runs a job; an exception (out of memory) becomes a failed outcome instead of ending the thread.
SaveWriter::Outcome RunJob(const SaveWriter::Job& job) {
    try {
        return job();
    } catch (const std::exception& error) {
        return {false, std::string("the save could not be written: ") + error.what(), error.what()};
    }
}

}  // namespace

SaveWriter::~SaveWriter() {
    Stop();
}

void SaveWriter::Submit(Job job) {
    std::optional<Job> replaced;
    {
        std::unique_lock lock(_mutex);
        if (!_thread.joinable()) {
            try {
                _stop = false;
                _thread = std::thread([this] { Run(); });
            } catch (const std::system_error&) {
                // No thread: write here and now.
                lock.unlock();
                Outcome outcome = RunJob(job);
                lock.lock();
                _finished.push_back({std::move(outcome), std::move(job)});
                return;
            }
        }
        replaced = std::exchange(_waiting, std::move(job));
    }
    _wake.notify_one();
    // `replaced` (a snapshot nobody will write) is released here, on the owner's thread.
}

void SaveWriter::WaitIdle() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return !_waiting && !_running; });
}

bool SaveWriter::Busy() const {
    std::lock_guard lock(_mutex);
    return _waiting.has_value() || _running;
}

std::vector<SaveWriter::Outcome> SaveWriter::TakeFinished() {
    std::vector<Finished> finished;
    {
        std::lock_guard lock(_mutex);
        finished.swap(_finished);
    }
    std::vector<Outcome> outcomes;
    outcomes.reserve(finished.size());
    for (Finished& f : finished) {
        outcomes.push_back(std::move(f.outcome));
    }
    return outcomes;  // the jobs go with `finished`, here
}

void SaveWriter::Stop() {
    {
        std::unique_lock lock(_mutex);
        _idle.wait(lock, [this] { return !_waiting && !_running; });
        if (!_thread.joinable()) {
            return;
        }
        _stop = true;
    }
    _wake.notify_one();
    _thread.join();
    std::lock_guard lock(_mutex);
    _thread = std::thread();
    _stop = false;
}

void SaveWriter::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stop || _waiting.has_value(); });
        if (!_waiting) {
            return;  // stopping, nothing left
        }
        Job job = std::move(*_waiting);
        _waiting.reset();
        _running = true;
        lock.unlock();
        Outcome outcome = RunJob(job);
        lock.lock();
        _running = false;
        // The job goes back to the owner with its outcome; nothing it holds is released here.
        _finished.push_back({std::move(outcome), std::move(job)});
        if (!_waiting) {
            _idle.notify_all();
        }
    }
}

}  // namespace Mirewick
