#pragma once

#include <iosfwd>
#include <string>

namespace Engine {
struct Settings;
}

namespace Mirewick {

/// The `--check-content` command: loads and validates the content folder (and the pictures it
/// names in the assets folder), prints every problem, and tells the shell whether the content
/// can ship.
class ContentCheck {
public:
    static constexpr int EXIT_OK = 0;
    static constexpr int EXIT_PROBLEMS = 1;

    /// Checks the folders named by the settings (`contentDir`, `assetsDir`; the shipped folders
    /// when empty). Problems go to `err`, the summary to `out`.
    static int Run(const Engine::Settings& settings, std::ostream& out, std::ostream& err);
    static int Run(const std::string& contentDir, const std::string& assetsDir, std::ostream& out,
                   std::ostream& err);

    /// The content folder the game reads: the given one when set (even if it does not exist, so
    /// that a wrong path is reported rather than silently replaced), else the shipped one.
    static std::string ContentDir(const Engine::Settings& settings);
    static std::string AssetsDir(const Engine::Settings& settings);
    /// The translations' catalogues: `locale/` in the content folder.
    static std::string LocaleDir(const Engine::Settings& settings);
    static std::string LocaleDir(const std::string& contentDir);
};

}  // namespace Mirewick
