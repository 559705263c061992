#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Mirewick {

/// The one thread that writes the save files, so that a frame never waits for serialising,
/// encrypting or the disk's flushes.
///
/// The main thread hands over a job (the write of one snapshot of the save) and goes on. Jobs run
/// one at a time, in the order given; a job handed over while another still waits replaces the
/// waiting one, which never runs: only the latest snapshot matters. Each finished job's outcome,
/// together with the job itself, goes back to the main thread, which collects them with
/// `TakeFinished` and destroys the jobs there: whatever a job holds (shared snapshot pieces) is
/// released on the thread that owns it. The thread never logs and never touches game state; all it
/// sees is what its job captured.
///
/// The thread starts with the first job and ends with `Stop` or destruction, both of which wait
/// for the job in flight and for the one waiting. When no thread can be started, a job runs on the
/// calling thread instead.
class SaveWriter {
public:
    /// What a job reports: success, or a message for the log and a short reason for the player.
    struct Outcome {
        bool ok = true;
        std::string message;
        std::string reason;
    };
    using Job = std::function<Outcome()>;

    SaveWriter() = default;
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    /// Queues `job`, replacing a job that has not started yet (dropped on this thread).
    void Submit(Job job);
    /// Blocks until no job waits or runs.
    void WaitIdle();
    /// True while a job waits or runs.
    bool Busy() const;
    /// The outcomes of the jobs finished since the last call, oldest first; their jobs are
    /// destroyed on the calling thread.
    std::vector<Outcome> TakeFinished();
    /// Waits for every job, then ends the thread; the next `Submit` starts a new one.
    void Stop();

private:
    void Run();

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::optional<Job> _waiting;
    bool _running = false;
    bool _stop = false;
    struct Finished {
        Outcome outcome;
        Job job;
    };
    std::vector<Finished> _finished;
    std::thread _thread;
};

}  // namespace Mirewick
