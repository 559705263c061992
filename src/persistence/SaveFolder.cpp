#include "persistence/SaveFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/DateTime.h"

namespace Mirewick {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view TEMPORARY_INFIX = ".tmp-";
/// mkstemp replaces exactly six X.
constexpr std::size_t TEMPORARY_SUFFIX = 6;
constexpr std::string_view COMMIT_HEADER = "mirewick-save-commit 1";
constexpr std::string_view COMMIT_END = "end";

// strerror_r comes in two forms; either way the text ends up in a string. (std::strerror may use
// a shared buffer, and the writer thread reports errors too.)
[[maybe_unused]] std::string StrerrorText(int rc, const char* buffer, int err) {
    return rc == 0 ? std::string(buffer) : "error " + std::to_string(err);
}
[[maybe_unused]] std::string StrerrorText(const char* text, const char*, int) {
    return text;
}

std::string ErrnoText(int err) {
    char buffer[256] = {};
    return StrerrorText(::strerror_r(err, buffer, sizeof buffer), buffer, err);
}

SaveFolder::Failure FailureOf(std::string message, int err) {
    return {std::move(message) + ": " + ErrnoText(err), ErrnoText(err)};
}

std::string ParentFolder(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

std::string FileName(const std::string& path) {
    return fs::path(path).filename().string();
}

std::string InFolder(const std::string& folder, std::string_view name) {
    return folder + "/" + std::string(name);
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
/// write-back. Returns the open file, or none with `failure` set (and nothing left behind).
std::optional<Temporary> WriteTemporary(const std::string& target, const std::string& content,
                                        SaveFolder::Failure& failure) {
    std::string pattern = target + std::string(TEMPORARY_INFIX) + std::string(TEMPORARY_SUFFIX, 'X');
    // mkstemp creates the file with mode 0600 whatever the umask.
    FileDescriptor fd(::mkstemp(pattern.data()));
    if (fd.Get() < 0) {
        failure = FailureOf("cannot create a temporary file for " + target, errno);
        return std::nullopt;
    }
    int err = 0;
    if (!WriteAll(fd.Get(), content, err)) {
        failure = FailureOf("cannot write " + pattern, err);
        fd.Close();
        ::unlink(pattern.c_str());
        return std::nullopt;
    }
    StartWriteBack(fd.Get());
    return Temporary{std::move(pattern), std::move(fd)};
}

/// Flushes a written temporary file to disk and closes it; false with `failure` set on failure.
bool FlushTemporary(Temporary& temporary, SaveFolder::Failure& failure) {
    int err = 0;
    if (::fsync(temporary.fd.Get()) != 0) {
        err = errno;
    }
    if (const int closeErr = temporary.fd.Close(); err == 0 && closeErr != 0) {
        err = closeErr;
    }
    if (err != 0) {
        failure = FailureOf("cannot write " + temporary.path, err);
        return false;
    }
    return true;
}

/// Makes the folder's entries (new names, renames, removals) durable; 0 or the error.
int SyncFolder(const std::string& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0) {
        return errno;
    }
    return ::fsync(fd.Get()) == 0 ? 0 : errno;
}

std::string Stamp() {
    const Engine::DateTime now = Engine::DateTime::SystemNow();
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", now.Year(), now.Month(), now.Day(),
                  now.Hour(), now.Minute(), now.Second());
    return text;
}

/// True when `name` is "<target>.tmp-" followed by six characters mkstemp may choose.
bool IsTemporaryOf(std::string_view name, std::string_view target) {
    if (name.size() != target.size() + TEMPORARY_INFIX.size() + TEMPORARY_SUFFIX ||
        name.substr(0, target.size()) != target ||
        name.substr(target.size(), TEMPORARY_INFIX.size()) != TEMPORARY_INFIX) {
        return false;
    }
    return std::all_of(name.end() - TEMPORARY_SUFFIX, name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

std::string CommitText(const std::vector<Temporary>& temporaries,
                       const std::vector<SaveFolder::PendingFile>& files) {
    std::string text(COMMIT_HEADER);
    text += '\n';
    for (std::size_t i = 0; i < files.size(); ++i) {
        text += FileName(temporaries[i].path) + " " + FileName(files[i].path) + "\n";
    }
    text += COMMIT_END;
    text += '\n';
    return text;
}

/// Writes the commit marker through a temporary file of its own, so that it appears whole or not
/// at all, and makes it and the burst's temporaries durable in the folder.
std::optional<SaveFolder::Failure> WriteCommit(const std::string& folder, const std::string& text) {
    const std::string marker = InFolder(folder, SaveFolder::COMMIT_NAME);
    SaveFolder::Failure failure;
    auto temporary = WriteTemporary(marker, text, failure);
    if (!temporary) {
        return failure;
    }
    if (!FlushTemporary(*temporary, failure)) {
        ::unlink(temporary->path.c_str());
        return failure;
    }
    if (::rename(temporary->path.c_str(), marker.c_str()) != 0) {
        const int err = errno;
        ::unlink(temporary->path.c_str());
        return FailureOf("cannot write " + marker, err);
    }
    // Renaming before the marker is durable could leave a mix after a power cut.
    if (const int err = SyncFolder(folder); err != 0) {
        ::unlink(marker.c_str());
        return FailureOf("cannot flush the folder " + folder, err);
    }
    return std::nullopt;
}

/// Renames what `renames` lists, skipping the temporaries that are gone (renamed before).
std::optional<SaveFolder::Failure> DoRenames(const std::vector<SaveFolder::Rename>& renames) {
    for (const SaveFolder::Rename& rename : renames) {
        struct stat info {};
        if (::lstat(rename.temporary.c_str(), &info) != 0) {
            if (errno == ENOENT) {
                continue;  // renamed before
            }
            return FailureOf("cannot look at " + rename.temporary, errno);
        }
        if (::rename(rename.temporary.c_str(), rename.target.c_str()) != 0) {
            return FailureOf("cannot replace " + rename.target, errno);
        }
    }
    return std::nullopt;
}

/// Finishes a commit and removes its marker; the folder is synced between the two so the marker
/// never disappears before the renames are durable.
std::optional<SaveFolder::Failure> CompleteCommit(const std::string& folder,
                                                  const std::vector<SaveFolder::Rename>& renames) {
    if (auto failure = DoRenames(renames)) {
        return failure;
    }
    if (const int err = SyncFolder(folder); err != 0) {
        return FailureOf("cannot flush the folder " + folder, err);
    }
    const std::string marker = InFolder(folder, SaveFolder::COMMIT_NAME);
    if (::unlink(marker.c_str()) != 0 && errno != ENOENT) {
        return FailureOf("cannot remove " + marker, errno);
    }
    // Losing the removal in a crash is harmless: the next start finds nothing left to rename.
    SyncFolder(folder);
    return std::nullopt;
}

/// Creates `copy` next to `path` as a second name of the same file, or failing that as a copy of
/// its bytes; never replaces an existing name. 0, EEXIST when the name is taken, or the error.
int LinkOrCopy(const std::string& path, const std::string& copy) {
    if (::link(path.c_str(), copy.c_str()) == 0) {
        return 0;
    }
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != EXDEV) {
        return errno;
    }
    // File systems without hard links: copy the bytes into a new file of that name.
    SaveFolder::ReadResult original = SaveFolder::Read(path);
    if (original.state != SaveFolder::ReadResult::State::Read) {
        return EIO;
    }
    FileDescriptor fd(::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd.Get() < 0) {
        return errno;
    }
    int err = 0;
    if (!WriteAll(fd.Get(), original.text, err) || ::fsync(fd.Get()) != 0) {
        err = err != 0 ? err : errno;
        fd.Close();
        ::unlink(copy.c_str());
        return err;
    }
    return fd.Close();
}

/// Keeps `path` under a free "<path>.damaged-<stamp>" name; moves it there when `move`.
std::optional<std::string> KeepAside(const std::string& path, bool move, std::string& error) {
    const std::string base = path + ".damaged-" + Stamp();
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const std::string candidate = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        // Neither link() nor the copy replaces an existing name, so an earlier damaged copy cannot
        // be lost; the original name is removed only once the copy is in place.
        const int err = LinkOrCopy(path, candidate);
        if (err == EEXIST) {
            continue;
        }
        if (err != 0) {
            // Files that cannot be linked or copied (FIFOs, devices) can still be renamed.
            std::error_code ec;
            if (move && !fs::exists(fs::symlink_status(candidate, ec)) &&
                ::rename(path.c_str(), candidate.c_str()) == 0) {
                SyncFolder(ParentFolder(path));
                return candidate;
            }
            error = "cannot keep a copy of " + path + ": " + ErrnoText(err);
            return std::nullopt;
        }
        if (move && ::unlink(path.c_str()) != 0) {
            error = "kept a copy as " + candidate + " but cannot remove " + path + ": " + ErrnoText(errno);
            return std::nullopt;
        }
        SyncFolder(ParentFolder(path));
        return candidate;
    }
    error = "no free name to keep " + path + " aside";
    return std::nullopt;
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a named pipe";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    return "not a regular file";
}

}  // namespace

SaveFolder::ReadResult SaveFolder::Read(const std::string& path) {
    ReadResult result;
    auto fail = [&result](std::string error) {
        result.state = ReadResult::State::Failed;
        result.error = std::move(error);
        result.text.clear();
        return result;
    };

    // Looked at before it is opened: opening a FIFO or a device can block or have effects.
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0) {
        if (errno == ENOENT) {
            result.state = ReadResult::State::Missing;
            return result;
        }
        return fail("cannot look at it: " + ErrnoText(errno));
    }
    if (S_ISLNK(link.st_mode)) {
        struct stat target {};
        if (::stat(path.c_str(), &target) != 0) {
            std::error_code ec;
            const std::string to = fs::read_symlink(path, ec).string();
            return fail("it is a symbolic link to " + (to.empty() ? std::string("a file") : to) +
                        ", which cannot be reached (" + ErrnoText(errno) + ")");
        }
        if (!S_ISREG(target.st_mode)) {
            return fail(std::string("it is a symbolic link to ") + KindOf(target.st_mode));
        }
    } else if (!S_ISREG(link.st_mode)) {
        return fail(std::string("it is ") + KindOf(link.st_mode) + ", not a save file");
    }

    // O_NONBLOCK: should the name have been swapped for a FIFO since, opening it does not wait.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.Get() < 0) {
        if (errno == ENOENT) {
            result.state = ReadResult::State::Missing;
            return result;
        }
        return fail("cannot open: " + ErrnoText(errno));
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        return fail("cannot look at it: " + ErrnoText(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        return fail(std::string("it is ") + KindOf(info.st_mode) + ", not a save file");
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail("cannot read: " + ErrnoText(errno));
        }
        if (n == 0) {
            break;
        }
        result.text.append(buffer, static_cast<std::size_t>(n));
    }
    result.state = ReadResult::State::Read;
    return result;
}

std::optional<SaveFolder::Failure> SaveFolder::ReplaceAll(const std::vector<PendingFile>& files) {
    if (files.empty()) {
        return std::nullopt;
    }
    const std::string folder = ParentFolder(files.front().path);
    std::vector<std::string> targets;
    for (const PendingFile& file : files) {
        if (ParentFolder(file.path) != folder) {
            return Failure{
                "the save files " + files.front().path + " and " + file.path + " are not in one folder",
                "the save files are not in one folder"};
        }
        targets.push_back(FileName(file.path));
    }
    // A burst this run could not finish: finish it now, or the new marker would leave its
    // temporaries behind; if it still cannot be finished, this burst replaces it anyway.
    if (const Commit old = ReadCommit(folder, targets); old.state == Commit::State::Pending) {
        FinishCommit(folder, old);
    }

    // Every temporary file is written before the first one is flushed, so the flushes overlap on
    // disk instead of each waiting for its own journal commit; still one flush per file.
    std::vector<Temporary> temporaries;
    temporaries.reserve(files.size());
    auto discard = [&temporaries] {
        for (Temporary& temporary : temporaries) {
            temporary.fd.Close();
            ::unlink(temporary.path.c_str());
        }
    };
    Failure failure;
    for (const PendingFile& file : files) {
        auto temporary = WriteTemporary(file.path, file.content, failure);
        if (!temporary) {
            discard();
            return failure;
        }
        temporaries.push_back(std::move(*temporary));
    }
    for (Temporary& temporary : temporaries) {
        if (!FlushTemporary(temporary, failure)) {
            discard();
            return failure;
        }
    }

    // A rename that is bound to fail is found before the commit, while giving up still leaves
    // every old file as it was.
    for (const PendingFile& file : files) {
        struct stat info {};
        if (::lstat(file.path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            discard();
            return FailureOf("cannot replace " + file.path, EISDIR);
        }
    }

    // The commit point: once the marker is in place, this burst is the save.
    if (auto error = WriteCommit(folder, CommitText(temporaries, files))) {
        discard();
        return error;
    }
    std::vector<Rename> renames;
    for (std::size_t i = 0; i < files.size(); ++i) {
        renames.push_back({temporaries[i].path, files[i].path});
    }
    if (auto error = CompleteCommit(folder, renames)) {
        error->message += " (the burst is committed; the next save or start finishes it)";
        return error;
    }
    return std::nullopt;
}

SaveFolder::Commit SaveFolder::ReadCommit(const std::string& folder,
                                          const std::vector<std::string>& targets) {
    Commit commit;
    const std::string marker = InFolder(folder, COMMIT_NAME);
    const ReadResult file = Read(marker);
    if (file.state == ReadResult::State::Missing) {
        return commit;
    }
    auto invalid = [&commit, &marker](const std::string& why) {
        commit.state = Commit::State::Invalid;
        commit.renames.clear();
        commit.error = marker + " " + why;
        return commit;
    };
    if (file.state == ReadResult::State::Failed) {
        return invalid("cannot be read: " + file.error);
    }
    std::istringstream lines(file.text);
    std::string line;
    if (!std::getline(lines, line) || line != COMMIT_HEADER) {
        return invalid("is not a commit marker of this game");
    }
    bool ended = false;
    while (std::getline(lines, line)) {
        if (line == COMMIT_END) {
            ended = true;
            break;
        }
        const std::size_t space = line.find(' ');
        const std::string temporary = line.substr(0, space);
        const std::string target = space == std::string::npos ? std::string() : line.substr(space + 1);
        const bool known = std::find(targets.begin(), targets.end(), target) != targets.end();
        if (!known || !IsTemporaryOf(temporary, target)) {
            return invalid("names a rename that is not one of the save files' (\"" + line + "\")");
        }
        const bool listed = std::any_of(commit.renames.begin(), commit.renames.end(), [&](const Rename& r) {
            return r.target == InFolder(folder, target);
        });
        if (listed) {
            return invalid("names " + target + " twice");
        }
        commit.renames.push_back({InFolder(folder, temporary), InFolder(folder, target)});
    }
    if (!ended || std::getline(lines, line)) {
        return invalid("is incomplete");
    }
    commit.state = Commit::State::Pending;
    return commit;
}

std::string SaveFolder::SourceOf(const Commit& commit, const std::string& target) {
    if (commit.state != Commit::State::Pending) {
        return target;
    }
    for (const Rename& rename : commit.renames) {
        struct stat info {};
        if (rename.target == target && ::lstat(rename.temporary.c_str(), &info) == 0) {
            return rename.temporary;
        }
    }
    return target;
}

std::optional<SaveFolder::Failure> SaveFolder::FinishCommit(const std::string& folder, const Commit& commit) {
    if (commit.state != Commit::State::Pending) {
        return std::nullopt;
    }
    return CompleteCommit(folder, commit.renames);
}

std::vector<std::string> SaveFolder::RemoveStaleTemporaries(const std::string& folder,
                                                            const std::vector<std::string>& targets,
                                                            const Commit& commit,
                                                            std::vector<std::string>& errors) {
    std::vector<std::string> removed;
    std::vector<std::string> owners = targets;
    owners.emplace_back(COMMIT_NAME);
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        return removed;
    }
    std::vector<std::string> stale;
    for (const fs::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        const bool ours = std::any_of(owners.begin(), owners.end(), [&name](const std::string& owner) {
            return IsTemporaryOf(name, owner);
        });
        const bool named = commit.state == Commit::State::Pending &&
                           std::any_of(commit.renames.begin(), commit.renames.end(), [&](const Rename& r) {
                               return r.temporary == InFolder(folder, name);
                           });
        // Only regular files: something else under such a name was not made by the store.
        if (ours && !named && entry.is_regular_file(ec) && !entry.is_symlink(ec)) {
            stale.push_back(name);
        }
    }
    for (const std::string& name : stale) {
        if (::unlink(InFolder(folder, name).c_str()) == 0) {
            removed.push_back(name);
        } else {
            errors.push_back("cannot remove " + InFolder(folder, name) + ": " + ErrnoText(errno));
        }
    }
    if (!removed.empty()) {
        SyncFolder(folder);
    }
    std::sort(removed.begin(), removed.end());
    return removed;
}

std::optional<std::string> SaveFolder::MoveAside(const std::string& path, std::string& error) {
    return KeepAside(path, true, error);
}

std::optional<std::string> SaveFolder::CopyAside(const std::string& path, std::string& error) {
    return KeepAside(path, false, error);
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
