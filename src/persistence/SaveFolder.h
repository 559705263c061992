#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Mirewick {

/// The file side of the save store: reading a save file, replacing save files so that a crash
/// leaves either the old or the new content (never a torn file), and moving a damaged file aside.
///
/// A save file is replaced by writing a temporary file in the same folder (created owner-only),
/// flushing it to disk, renaming it over the old file and flushing the folder entry. Several files
/// are replaced together: every temporary file is complete on disk before the first rename, so a
/// failure while writing leaves all old files in place.
///
/// A replacement is one frame's work on the main thread, so it is arranged to wait as little as
/// possible: all temporary files are written before the first flush, and each replaced file is
/// held open across its rename and closed afterwards on a short-lived worker thread, which is where
/// the system then frees its blocks.
class SaveFolder {
public:
    SaveFolder() = delete;

    /// The outcome of reading one file: it is absent, it was read, or it could not be read.
    struct ReadResult {
        enum class State { Missing, Read, Failed };
        State state = State::Missing;
        std::string text;
        /// Why it could not be read; empty otherwise.
        std::string error;
    };

    /// One file to write: where and what.
    struct PendingFile {
        std::string path;
        std::string content;
    };

    static ReadResult Read(const std::string& path);

    /// Writes every file through a temporary file and renames them into place in order. Returns
    /// an error text, or none when every file was replaced.
    static std::optional<std::string> ReplaceAll(const std::vector<PendingFile>& files);

    /// Renames `path` to "<path>.damaged-<yyyyMMdd-HHmmss>" (with "-2", "-3"… when that name is
    /// taken) and returns the new path; the file is never deleted or overwritten. `error` receives
    /// the reason when it cannot be moved.
    static std::optional<std::string> MoveAside(const std::string& path, std::string& error);

    /// Creates the folder (owner-only) when missing; false when it cannot be made.
    static bool EnsureFolder(const std::string& folder);
};

}  // namespace Mirewick
