/*
 * Sends each message to standard error, an optional file and the registered captures, all through
 * WriteTo. One shared state holds the sinks, and its mutex also guards the entries inside every
 * capture. Captures register their own address on construction and remove it on destruction. The
 * mutex is not recursive, so code holding it must not log.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>

namespace Engine {

namespace {

struct LogState {
    std::mutex mutex;  // guards everything below: workers log too
    LogLevel consoleLevel = LogLevel::Info;
    std::unique_ptr<std::ofstream> file;
    std::vector<LogCapture*> captures;
};

LogState& State() {
    // Built on first use, which C++ makes thread-safe, so logging works even during the start-up
    // of other static objects.
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

}  // namespace

void Log::Debug(std::string_view message) {
    Write(LogLevel::Debug, message);
}
void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    WriteTo(level, message, true);
}

void Log::WriteQuietly(LogLevel level, std::string_view message) {
    WriteTo(level, message, false);
}

void Log::WriteTo(LogLevel level, std::string_view message, bool console) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Relies on the enumerators rising with severity: at Info (1), a Warning (2) is printed and a
    // Debug (0) is not.
    if (console && level >= s.consoleLevel) {
        // A string_view need not end in a null character, so the length is passed explicitly.
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(message.size()), message.data());
    }
    if (s.file) {
        *s.file << '[' << LevelName(level) << "] " << message << '\n';
        // Flushed per line, so the stream's buffer holds nothing back if the program then crashes.
        s.file->flush();
    }
    for (LogCapture* capture : s.captures) {
        capture->_entries.push_back({level, std::string(message), console});
    }
}

void Log::SetConsoleLevel(LogLevel level) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.consoleLevel = level;
}

bool Log::SetFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // The old file is closed before the new one is tried, so a failed open leaves file logging
    // off.
    s.file.reset();
    if (path.empty()) {
        return true;
    }
    auto file = std::make_unique<std::ofstream>(path, std::ios::app);
    if (!*file) {
        return false;
    }
    s.file = std::move(file);
    return true;
}

LogCapture::LogCapture() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // WriteTo appends through this pointer, so the capture must stay at one address.
    s.captures.push_back(this);
}

LogCapture::~LogCapture() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Taking the lock waits for a write in progress; once the pointer is gone, no later write can
    // reach this capture.
    s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

std::vector<LogEntry> LogCapture::Entries() const {
    // The lock is held until the returned copy is complete.
    std::lock_guard lock(State().mutex);
    return _entries;
}

void LogCapture::Clear() {
    std::lock_guard lock(State().mutex);
    _entries.clear();
}

int LogCapture::Count(LogLevel level, std::string_view message) const {
    std::lock_guard lock(State().mutex);
    return int(std::count_if(_entries.begin(), _entries.end(),
                             [&](const LogEntry& e) { return e.level == level && e.message == message; }));
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(State().mutex);
    return std::any_of(_entries.begin(), _entries.end(), [&](const LogEntry& e) {
        return e.level == level && e.message.find(fragment) != std::string::npos;
    });
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(State().mutex);
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const LogEntry& e) { return e.message.find(fragment) != std::string::npos; });
}

}  // namespace Engine
