/*
 * Writes queued analytics events to a file as JSON lines. Update takes the whole queue as one
 * batch, joins it into a single text and appends it through the pool or directly; the outcome then
 * ends in Sent or in SendFailed, which gets the batch back. The _writing flag holds off the next
 * batch until the last has reported. Shutdown bypasses that path and writes the remainder itself.
 */
#include "rewards/BeaconFileService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/LifetimeToken.h"
#include "engine/Log.h"
#include "engine/WorkerPool.h"

namespace {

/// Opens the file for appending without following it into something that is not a file.
int OpenForAppend(const std::string& path, std::string& error) {
    // O_NONBLOCK keeps the open from hanging on a pipe without a reader, and O_APPEND puts each
    // write at the file's current end. The 0600 mode applies only when the file is created.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return -1;
    }
    struct stat info {};
    // The check is made on the open descriptor, so what is tested is exactly what will be written
    // to.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = path + " is not a regular file";
        return -1;
    }
    return fd;
}

}  // namespace

std::string BeaconFileService::CheckAndFixDependencies() {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(_path).parent_path();
    if (!folder.empty()) {
        // The error code is not read, since a folder that could not be made shows up as a failed
        // open below.
        std::filesystem::create_directories(folder, ec);
    }
    std::string error;
    const int fd = OpenForAppend(_path, error);
    if (fd < 0) {
        return error;
    }
    ::close(fd);
    return STATUS_AVAILABLE;
}

std::string BeaconFileService::Append(const std::string& path, const std::string& text) {
    std::string error;
    const int fd = OpenForAppend(path, error);
    if (fd < 0) {
        return error;
    }
    std::size_t done = 0;
    // A write may take fewer bytes than asked: if 60 of 100 go out, the next round starts at byte
    // 60 with 40 left. An interrupted call is simply repeated.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = "cannot write " + path + ": " + std::strerror(errno);
            break;
        }
        done += std::size_t(n);
    }
    ::close(fd);
    return error;
}

void BeaconFileService::Update(float dt) {
    // While a write is under way MaySend is not even called, so that time is not passed to it.
    if (_writing || !MaySend(dt)) {
        return;
    }
    std::vector<BeaconEvent> batch = TakeAll();
    std::string text;
    for (const BeaconEvent& event : batch) {
        text += event.ToJson() + "\n";
    }
    auto finish = [this](std::vector<BeaconEvent> batch, const std::string& error) {
        if (error.empty()) {
            Sent();
        } else {
            SendFailed(std::move(batch), "Analytics events cannot be written", error);
        }
    };
    if (_pool == nullptr) {
        finish(std::move(batch), Append(_path, text));
        return;
    }
    _writing = true;
    // The work owns its path and text and calls a static function, so it does not touch the
    // service. The batch travels with the completion, ready for SendFailed.
    _pool->Submit(
        Engine::LifetimeToken(_alive), [path = _path, text = std::move(text)] { return Append(path, text); },
        [this, finish, batch = std::move(batch)](std::string error) mutable {
            _writing = false;
            finish(std::move(batch), error);
        });
}

void BeaconFileService::Shutdown() {
    if (!IsCollectionEnabled() || PendingCount() == 0) {
        return;
    }
    std::string text;
    for (const BeaconEvent& event : TakeAll()) {
        text += event.ToJson() + "\n";
    }
    // A batch still being written by a worker is finished by the pool before it goes.
    if (const std::string error = Append(_path, text); !error.empty()) {
        Engine::Log::Warning("The last analytics events cannot be written: " + error);
    }
}
