#pragma once

#include <optional>
#include <string>

namespace Engine {

/// Where the game keeps its things: the persistent data folder (saves, log), the config folder,
/// and the read-only content and art shipped with it.
class AppFolders {
public:
    /// The data folder: `override` when given, else $XDG_DATA_HOME/mirewick, else
    /// ~/.local/share/mirewick. Created (owner-only) when missing.
    static std::string DataDir(const std::string& override = "");
    static std::string ConfigDir();
    /// First existing folder among `override`, <exe>/../share/mirewick/<name>, <exe>/../<name>
    /// and the source tree's <name>.
    static std::string ShippedDir(const std::string& name, const std::string& override = "");
    /// Reads a whole text resource; none when it cannot be read.
    static std::optional<std::string> ReadText(const std::string& path);
    static bool EnsureDir(const std::string& path);
};

}  // namespace Engine
