#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

/// One line that was logged.
struct LogEntry {
    LogLevel level;
    std::string message;
    /// False for lines written quietly (`WriteQuietly`): the file had them, the console did not.
    bool console = true;
};

/// The game's log. Messages go to standard error (from the configured level up), to the log
/// file in the data folder (every level) and to any active capture. Many refusals in the game are
/// reported only through this log, so tests read it through `LogCapture`.
///
/// Any thread may log: one lock covers every sink, so lines from worker threads never interleave
/// and each capture sees them whole and in the order they were written.
class Log {
public:
    static void Debug(std::string_view message);
    /// Milestones of a run worth seeing on the console (start-up, game ready, quitting).
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);
    /// To the log file and captures only: for repeats of something the console already said,
    /// so a retry loop tells the player once and keeps its full record in the file.
    static void WriteQuietly(LogLevel level, std::string_view message);

    /// Lowest level that reaches standard error (default: Info).
    static void SetConsoleLevel(LogLevel level);
    /// Appends every message to this file from now on; an empty path closes it.
    static bool SetFile(const std::string& path);

private:
    friend class LogCapture;
    static void WriteTo(LogLevel level, std::string_view message, bool console);
};

/// Records every message logged while it lives (captures nest; each sees all messages, from any
/// thread).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// A copy of the messages so far: other threads may still be logging into this capture.
    std::vector<LogEntry> Entries() const;
    /// How many messages of this level equal `message` exactly.
    int Count(LogLevel level, std::string_view message) const;
    /// True when some message of this level contains `fragment`.
    bool Contains(LogLevel level, std::string_view fragment) const;
    /// True when some message of any level contains `fragment`.
    bool Contains(std::string_view fragment) const;
    void Clear();

private:
    friend class Log;
    std::vector<LogEntry> _entries;
};

}  // namespace Engine
