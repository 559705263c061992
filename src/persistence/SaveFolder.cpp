#include "persistence/SaveFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <future>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/DateTime.h"

namespace Mirewick {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int err) {
    return std::strerror(err);
}

std::string ParentFolder(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

/// Closes the descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : _fd(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : _fd(std::exchange(other._fd, -1)) {}
    FileDescriptor& operator=(FileDescriptor&&) = delete;
    int Get() const { return _fd; }
    /// Returns 0, or the error of close().
    int Close() {
        if (_fd < 0) {
            return 0;
        }
        const int rc = ::close(_fd);
        _fd = -1;
        return rc == 0 ? 0 : errno;
    }

private:
    int _fd;
};

bool WriteAll(int fd, const std::string& content, int& err) {
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            err = errno;
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

/// A temporary file written next to its target, still open until it is flushed.
struct Temporary {
    std::string path;
    FileDescriptor fd;
};

/// Asks the system to start writing the file's data to disk now, without waiting for it. The
/// flush that follows then finds the data already under way, and the block allocation done here
/// lets one journal commit cover every file of the burst. Only a hint: errors show up in the flush.
void StartWriteBack([[maybe_unused]] int fd) {
#ifdef __linux__
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

/// Writes `content` to a fresh owner-only temporary file next to `target` and starts its
/// write-back. Returns the open file, or none with `error` set (and nothing left behind).
std::optional<Temporary> WriteTemporary(const std::string& target, const std::string& content,
                                        std::string& error) {
    std::string pattern = target + ".tmp-XXXXXX";
    // mkstemp creates the file with mode 0600 whatever the umask.
    FileDescriptor fd(::mkstemp(pattern.data()));
    if (fd.Get() < 0) {
        error = "cannot create a temporary file for " + target + ": " + ErrnoText(errno);
        return std::nullopt;
    }
    int err = 0;
    if (!WriteAll(fd.Get(), content, err)) {
        error = "cannot write " + pattern + ": " + ErrnoText(err);
        fd.Close();
        ::unlink(pattern.c_str());
        return std::nullopt;
    }
    StartWriteBack(fd.Get());
    return Temporary{std::move(pattern), std::move(fd)};
}

/// The file a rename is about to replace, kept open when it is a regular file. Renaming over a
/// file frees its disk blocks on the spot, which costs about as long as writing the new file; while
/// it is open, that work waits for the last close instead.
std::optional<FileDescriptor> HoldReplaced(const std::string& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat info {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return fd;
}

/// Closes the replaced files on a short-lived worker thread, so the main thread does not pay for
/// freeing their blocks. The thread only closes descriptors nobody else knows about; it touches no
/// game state. The next burst waits for the previous release (long finished by then in practice),
/// and so does the end of the program. When no thread can be started they are closed here.
void ReleaseReplaced(std::vector<FileDescriptor> replaced) {
    static std::future<void> releasing;
    if (releasing.valid()) {
        releasing.wait();
    }
    if (replaced.empty()) {
        return;
    }
    try {
        releasing = std::async(std::launch::async, [held = std::move(replaced)]() mutable { held.clear(); });
    } catch (const std::system_error&) {
        // `replaced` may already have moved into the task that never started; either way every
        // descriptor closes as its owner goes out of scope here.
    }
}

/// Flushes a written temporary file to disk and closes it; false with `error` set on failure.
bool FlushTemporary(Temporary& temporary, std::string& error) {
    int err = 0;
    if (::fsync(temporary.fd.Get()) != 0) {
        err = errno;
    }
    if (const int closeErr = temporary.fd.Close(); err == 0 && closeErr != 0) {
        err = closeErr;
    }
    if (err != 0) {
        error = "cannot write " + temporary.path + ": " + ErrnoText(err);
        return false;
    }
    return true;
}

void SyncFolder(const std::string& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() >= 0) {
        ::fsync(fd.Get());
    }
}

std::string Stamp() {
    const Engine::DateTime now = Engine::DateTime::SystemNow();
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", now.Year(), now.Month(), now.Day(),
                  now.Hour(), now.Minute(), now.Second());
    return text;
}

}  // namespace

SaveFolder::ReadResult SaveFolder::Read(const std::string& path) {
    ReadResult result;
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        if (errno == ENOENT) {
            result.state = ReadResult::State::Missing;
        } else {
            result.state = ReadResult::State::Failed;
            result.error = "cannot open: " + ErrnoText(errno);
        }
        return result;
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) == 0 && !S_ISREG(info.st_mode)) {
        result.state = ReadResult::State::Failed;
        result.error = "not a regular file";
        return result;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            result.state = ReadResult::State::Failed;
            result.error = "cannot read: " + ErrnoText(errno);
            result.text.clear();
            return result;
        }
        if (n == 0) {
            break;
        }
        result.text.append(buffer, static_cast<std::size_t>(n));
    }
    result.state = ReadResult::State::Read;
    return result;
}

std::optional<std::string> SaveFolder::ReplaceAll(const std::vector<PendingFile>& files) {
    // Every temporary file is written before the first one is flushed, so the flushes overlap on
    // disk instead of each waiting for its own journal commit; still one flush per file.
    std::vector<Temporary> temporaries;
    temporaries.reserve(files.size());
    auto discard = [&temporaries](std::size_t from) {
        for (std::size_t i = from; i < temporaries.size(); ++i) {
            temporaries[i].fd.Close();
            ::unlink(temporaries[i].path.c_str());
        }
    };

    for (const PendingFile& file : files) {
        std::string error;
        auto temporary = WriteTemporary(file.path, file.content, error);
        if (!temporary) {
            discard(0);
            return error;
        }
        temporaries.push_back(std::move(*temporary));
    }
    for (Temporary& temporary : temporaries) {
        std::string error;
        if (!FlushTemporary(temporary, error)) {
            discard(0);
            return error;
        }
    }

    std::vector<FileDescriptor> replaced;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (auto held = HoldReplaced(files[i].path)) {
            replaced.push_back(std::move(*held));
        }
        if (::rename(temporaries[i].path.c_str(), files[i].path.c_str()) != 0) {
            const int err = errno;
            discard(i);
            ReleaseReplaced(std::move(replaced));
            std::string error = "cannot replace " + files[i].path + ": " + ErrnoText(err);
            if (i > 0) {
                error += " (the files before it were replaced)";
            }
            return error;
        }
    }

    std::vector<std::string> folders;
    for (const PendingFile& file : files) {
        std::string folder = ParentFolder(file.path);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
            folders.push_back(std::move(folder));
        }
    }
    for (const std::string& folder : folders) {
        SyncFolder(folder);
    }
    ReleaseReplaced(std::move(replaced));
    return std::nullopt;
}

std::optional<std::string> SaveFolder::MoveAside(const std::string& path, std::string& error) {
    const std::string base = path + ".damaged-" + Stamp();
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const std::string candidate = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        // link() never replaces an existing name, so an earlier damaged copy cannot be lost;
        // the original name is removed only once the copy is in place.
        if (::link(path.c_str(), candidate.c_str()) == 0) {
            if (::unlink(path.c_str()) != 0) {
                error =
                    "kept a copy as " + candidate + " but cannot remove " + path + ": " + ErrnoText(errno);
                return std::nullopt;
            }
            SyncFolder(ParentFolder(path));
            return candidate;
        }
        if (errno == EEXIST) {
            continue;
        }
        if (errno == EPERM || errno == ENOTSUP || errno == EOPNOTSUPP) {
            // File systems without hard links: fall back to rename after checking the name is free.
            std::error_code ec;
            if (fs::exists(candidate, ec)) {
                continue;
            }
            if (::rename(path.c_str(), candidate.c_str()) == 0) {
                SyncFolder(ParentFolder(path));
                return candidate;
            }
        }
        error = "cannot rename " + path + ": " + ErrnoText(errno);
        return std::nullopt;
    }
    error = "no free name to keep " + path + " aside";
    return std::nullopt;
}

bool SaveFolder::EnsureFolder(const std::string& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) {
        return true;
    }
    fs::create_directories(folder, ec);
    if (ec) {
        return false;
    }
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    return true;
}

}  // namespace Mirewick
