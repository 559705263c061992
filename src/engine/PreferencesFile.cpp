/*
 * Keeps text preferences in memory and carries them to and from a JSON file through POSIX calls.
 * Load opens the path, checks what it opened, reads it within the size limit and hands the text to
 * Parse; content that fails is renamed by MoveAside. When the path holds something that could not
 * be read or moved, _refuseSave is set, and Save then fails until a later Load clears the flag.
 * Save writes the serialized values to a temporary file, flushes and closes it, and only then
 * renames it over the real one.
 */
#include "engine/PreferencesFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include <nlohmann/json.hpp>

namespace Engine {

namespace {

namespace fs = std::filesystem;

std::string ErrnoText(int err) {
    return std::strerror(err);
}

/// Closes a file descriptor when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : _fd(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return _fd; }
    // Returns 0 or the errno of the failed close, which the destructor has to drop; a writer that
    // cares about late write errors must therefore call this itself. The descriptor is forgotten
    // even on failure, so a second call does nothing and cannot close a number the system has
    // since given to another file.
    int Close() {
        if (_fd < 0) {
            return 0;
        }
        const int result = ::close(_fd) == 0 ? 0 : errno;
        _fd = -1;
        return result;
    }

private:
    int _fd;
};

// UTC, so a change of time zone or daylight saving does not alter the names. The text has 15
// characters plus the terminator and fits the buffer.
std::string Stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

/// Renames `path` to a free "<path>.damaged-<stamp>" name; none with `error` set.
std::optional<std::string> MoveAside(const std::string& path, std::string& error) {
    const std::string base = path + ".damaged-" + Stamp();
    // The stamp is only good to the second, so a name that is taken gets a counter: first the bare
    // base, then base-2, base-3 and so on up to base-999.
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const std::string candidate = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        // link() never replaces an existing name, so an earlier damaged copy cannot be lost.
        if (::link(path.c_str(), candidate.c_str()) == 0) {
            // Until this succeeds both names lead to the same file. A failure leaves both in place
            // and counts as not moved, so Load goes on to refuse saves over the original.
            if (::unlink(path.c_str()) != 0) {
                error =
                    "kept a copy as " + candidate + " but cannot remove " + path + ": " + ErrnoText(errno);
                return std::nullopt;
            }
            return candidate;
        }
        // Only a taken name is worth another attempt; any other error would meet the next
        // candidate too.
        if (errno != EEXIST) {
            error = "cannot move " + path + " aside: " + ErrnoText(errno);
            return std::nullopt;
        }
    }
    error = "no free name to keep " + path + " aside";
    return std::nullopt;
}

// write() may take fewer bytes than offered: if 4096 of 10000 go out, the next round offers the
// remaining 5904. An interrupted call is repeated, and empty text succeeds without a write.
bool WriteAll(int fd, const std::string& text, int& err) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            err = errno;
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

}  // namespace

std::string PreferencesFile::GetString(const std::string& key, const std::string& fallback) const {
    // A key stored with an empty text counts as present and gives that empty text, not the
    // fallback.
    auto it = _values.find(key);
    return it == _values.end() ? fallback : it->second;
}

std::optional<std::map<std::string, std::string>> PreferencesFile::Parse(const std::string& text,
                                                                         std::string& error) {
    // With exceptions switched off, a syntax error comes back as a discarded value and not as a
    // throw.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : doc.items()) {
        // One wrong value refuses the whole text: {"A": "1", "B": 2} gives no values at all, with
        // an error that names B.
        if (!value.is_string()) {
            error = "the value of \"" + key + "\" is not a text";
            return std::nullopt;
        }
        values[key] = value.get<std::string>();
    }
    return values;
}

std::string PreferencesFile::Serialize() const {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : _values) {
        doc[key] = value;
    }
    return doc.dump(2) + "\n";
}

PreferencesFile::LoadResult PreferencesFile::Load() {
    _values.clear();
    // A new Load judges the file afresh, so a refusal from an earlier one ends here.
    _refuseSave = false;
    LoadResult result;

    // O_NONBLOCK: a named pipe put in the file's place must not stall the start.
    Descriptor fd(::open(_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.Get() < 0) {
        // ENOENT also comes from a link whose target is gone. symlink_status looks at the link
        // itself and tells the two apart; a dangling link is not treated as a first start, since a
        // save would replace it.
        if (errno == ENOENT) {
            std::error_code ec;
            if (fs::is_symlink(fs::symlink_status(_path, ec))) {
                result.state = LoadResult::State::Damaged;
                result.error = _path + " is a link to a file that does not exist";
                _refuseSave = true;
            }
            return result;
        }
        result.state = LoadResult::State::Damaged;
        result.error = "cannot read " + _path + ": " + ErrnoText(errno);
        _refuseSave = true;
        return result;
    }
    struct stat info {};
    // Asks about the open descriptor, not the path, so the answer holds for the very file that is
    // read below. A directory can be opened for reading and is turned away here.
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        result.state = LoadResult::State::Damaged;
        result.error = _path + " is not a regular file";
        _refuseSave = true;
        return result;
    }

    std::string text;
    std::string problem;
    if (std::size_t(info.st_size) > MAX_FILE_BYTES) {
        problem = "larger than " + std::to_string(MAX_FILE_BYTES) + " bytes";
    } else {
        char buffer[8192];
        while (true) {
            const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            // A read error says nothing about the content, so the file is not moved aside; it
            // stays where it is and saves are refused.
            if (n < 0) {
                result.state = LoadResult::State::Damaged;
                result.error = "cannot read " + _path + ": " + ErrnoText(errno);
                _refuseSave = true;
                return result;
            }
            if (n == 0) {
                break;
            }
            text.append(buffer, std::size_t(n));
            // The size taken earlier is only a first check, as the file can grow while it is read.
            // The text passes the limit by at most one buffer before the loop stops.
            if (text.size() > MAX_FILE_BYTES) {
                problem = "larger than " + std::to_string(MAX_FILE_BYTES) + " bytes";
                break;
            }
        }
    }
    fd.Close();

    // An empty problem means the text was read whole; Parse fills it in when the content is at
    // fault, so both kinds of damage meet in the code below.
    if (problem.empty()) {
        if (auto values = Parse(text, problem)) {
            _values = std::move(*values);
            result.state = LoadResult::State::Read;
            return result;
        }
    }
    result.error = _path + " is damaged (" + problem + ")";
    std::string moveError;
    if (auto movedTo = MoveAside(_path, moveError)) {
        result.state = LoadResult::State::MovedAside;
        result.movedTo = *movedTo;
    } else {
        result.state = LoadResult::State::Damaged;
        result.error += "; " + moveError;
        _refuseSave = true;
    }
    return result;
}

bool PreferencesFile::Save(std::string& error) {
    if (_refuseSave) {
        error = "not writing over the damaged " + _path + " (it could not be kept aside)";
        return false;
    }
    const fs::path target(_path);
    std::error_code ec;
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
    }
    // It sits in the target's folder because rename() cannot cross file systems. mkstemp fills in
    // the X characters in place, so this string then holds the real name for the rename and the
    // clean-up.
    std::string temporary = _path + ".tmp-XXXXXX";
    // mkstemp makes the file owner-only whatever the umask.
    Descriptor fd(::mkstemp(temporary.data()));
    if (fd.Get() < 0) {
        error = "cannot create a temporary file for " + _path + ": " + ErrnoText(errno);
        return false;
    }
    int err = 0;
    bool written = WriteAll(fd.Get(), Serialize(), err);
    // The data has to be on disk before the rename; otherwise a crash could leave the new name
    // pointing at missing content.
    if (written && ::fsync(fd.Get()) != 0) {
        err = errno;
        written = false;
    }
    // Closed on every path, but its error counts only when nothing failed earlier, so the first
    // cause is the one reported.
    if (const int closeErr = fd.Close(); written && closeErr != 0) {
        err = closeErr;
        written = false;
    }
    if (!written) {
        error = "cannot write " + temporary + ": " + ErrnoText(err);
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), _path.c_str()) != 0) {
        error = "cannot replace " + _path + ": " + ErrnoText(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable.
    const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // By now the file is already replaced, so a folder that cannot be opened or flushed does not
    // turn the save into a failure.
    if (dir.Get() >= 0) {
        ::fsync(dir.Get());
    }
    return true;
}

}  // namespace Engine
