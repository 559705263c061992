#pragma once

#include <memory>
#include <string>

#include "rewards/QueuedBeaconService.h"

namespace Engine {
class WorkerPool;
}

/// Analytics into a local file: each event appended as one JSON line to `analytics.jsonl` in
/// the data folder. The appending is done on a worker thread, one batch at a time and in order,
/// so the frame never waits for the disk; without a pool it is done at once.
class BeaconFileService : public QueuedBeaconService {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    BeaconFileService(std::string path, Engine::WorkerPool* pool) : _path(std::move(path)), _pool(pool) {}

    const std::string& Path() const { return _path; }

    /// The folder is made when missing; the file must open for appending (owner-only).
    std::string CheckAndFixDependencies() override;
    void Update(float dt) override;
    /// Appends what still waits (collection on), at once: the last milestone of a run is kept.
    void Shutdown() override;

    /// Appends `text` to the file at `path`; "" or what went wrong. Any thread.
    static std::string Append(const std::string& path, const std::string& text);

private:
    std::string _path;
    Engine::WorkerPool* _pool;
    bool _writing = false;
    /// Results of writes still under way are dropped once the service is gone.
    std::shared_ptr<char> _alive = std::make_shared<char>();
};
