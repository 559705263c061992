#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Mirewick {

/// The file side of the save store: reading a save file, replacing the save files together so
/// that a crash leaves either all old or all new content (never a torn file, never a new file
/// beside an old one), and moving a damaged file aside.
///
/// Replacing is a commit in three steps. Every file is first written to a temporary file next to
/// it ("<name>.tmp-XXXXXX", owner-only) and flushed to disk. Then a small commit marker
/// (`COMMIT_NAME`) listing the renames is written and flushed the same way: from that moment the
/// new burst counts as saved. Then the temporaries are renamed over the files and the marker is
/// removed. A start that finds the marker reads through it (`ReadCommit`, `SourceOf`) and finishes
/// the renames (`FinishCommit`); temporaries no marker names are leftovers of a burst that never
/// committed and are removed (`RemoveStaleTemporaries`).
///
/// Every function here touches only the files it is given and the folder's own entries; nothing
/// logs, so the writer thread can use them.
class SaveFolder {
public:
    /// The commit marker's file name, in the folder of the files it renames.
    static constexpr std::string_view COMMIT_NAME = "SAVE.commit";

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

    /// Why a replacement failed: a message naming the file, and the system's short reason ("No
    /// space left on device") for the player.
    struct Failure {
        std::string message;
        std::string reason;
    };

    /// One rename a commit marker asks for, as full paths.
    struct Rename {
        std::string temporary;
        std::string target;
    };

    /// A commit marker found in a folder.
    struct Commit {
        enum class State {
            /// No marker: the files are what they are.
            None,
            /// A committed burst whose renames may not all have happened.
            Pending,
            /// A marker that is not one of ours (`error` says why); it is not acted on.
            Invalid,
        };
        State state = State::None;
        std::vector<Rename> renames;
        std::string error;
    };

    /// Reads a regular file, never blocking: anything else in its place (a FIFO, a device, a
    /// folder) fails without being waited on, and a symbolic link whose target is missing fails
    /// with a message saying so instead of passing for a missing file.
    static ReadResult Read(const std::string& path);

    /// Writes every file through a temporary file and commits them together (see above). All the
    /// files must be in one folder. A marker left behind by an earlier burst is finished first.
    /// Returns the failure, or none when every file was replaced. When a rename fails after the
    /// commit, the marker and the remaining temporaries stay so that the burst can still be
    /// finished; reading through the marker gives the committed content meanwhile.
    static std::optional<Failure> ReplaceAll(const std::vector<PendingFile>& files);

    /// The commit marker in `folder`, if any. Only renames of a temporary of one of `targets`
    /// (plain file names in the folder) onto that target are accepted.
    static Commit ReadCommit(const std::string& folder, const std::vector<std::string>& targets);
    /// The file that holds the committed content of `target`: the temporary the pending commit
    /// renames onto it while that temporary still exists, otherwise `target` itself.
    static std::string SourceOf(const Commit& commit, const std::string& target);
    /// Performs the renames still to be done and removes the marker; none when done.
    static std::optional<Failure> FinishCommit(const std::string& folder, const Commit& commit);

    /// Removes the regular files named "<target>.tmp-XXXXXX" (and the marker's own temporaries)
    /// that `commit` does not name. Returns the names removed; `errors` receives one line for each
    /// that could not be removed.
    static std::vector<std::string> RemoveStaleTemporaries(const std::string& folder,
                                                           const std::vector<std::string>& targets,
                                                           const Commit& commit,
                                                           std::vector<std::string>& errors);

    /// Renames `path` to "<path>.damaged-<yyyyMMdd-HHmmss>" (with "-2", "-3"… when that name is
    /// taken) and returns the new path; the file is never deleted or overwritten. `error` receives
    /// the reason when it cannot be moved.
    static std::optional<std::string> MoveAside(const std::string& path, std::string& error);
    /// The same name, but `path` stays where it is: the copy is a second link to the same bytes,
    /// so they survive when `path` is later replaced.
    static std::optional<std::string> CopyAside(const std::string& path, std::string& error);

    /// Creates the folder (owner-only) when missing; false when it cannot be made.
    static bool EnsureFolder(const std::string& folder);
};

}  // namespace Mirewick
