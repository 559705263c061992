/*
 * Works out the per-user data and config folders and finds the read-only folders shipped with the
 * program. The data folder is created as a side effect of asking for it, while the config path is
 * only computed. Shipped folders are searched for relative to the running executable, so the
 * result does not depend on the working directory until every candidate has failed.
 */
#include "engine/AppFolders.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#ifndef MIREWICK_SOURCE_DIR_DEFAULT
#define MIREWICK_SOURCE_DIR_DEFAULT ""
#endif

namespace Engine {

namespace fs = std::filesystem;

namespace {
std::string Home() {
    const char* h = std::getenv("HOME");
    return h ? h : ".";
}

std::string ExeDir() {
    std::error_code ec;
    auto p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : p.parent_path().string();
}
}  // namespace

bool AppFolders::EnsureDir(const std::string& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        return true;
    }
    fs::create_directories(path, ec);
    if (ec) {
        return false;
    }
    // Only the last folder is narrowed to its owner; parents made along the way keep default
    // permissions, and a folder that already existed is never touched. A failure here does not
    // change the result.
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, ec);
    return true;
}

std::string AppFolders::DataDir(const std::string& override) {
    std::string dir;
    if (!override.empty()) {
        dir = override;
    } else if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) {
        dir = std::string(x) + "/mirewick";
    } else {
        dir = Home() + "/.local/share/mirewick";
    }
    EnsureDir(dir);
    return dir;
}

std::string AppFolders::ConfigDir() {
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) {
        return std::string(x) + "/mirewick";
    }
    return Home() + "/.config/mirewick";
}

std::string AppFolders::ShippedDir(const std::string& name, const std::string& override) {
    if (!override.empty()) {
        // An override is taken as it stands, without checking that it exists.
        return override;
    }
    const std::string exe = ExeDir();
    const std::string candidates[] = {exe + "/../share/mirewick/" + name, exe + "/../" + name, exe + "/" + name,
                                      std::string(MIREWICK_SOURCE_DIR_DEFAULT) + "/" + name};
    std::error_code ec;
    for (const auto& c : candidates) {
        if (fs::is_directory(c, ec)) {
            // Resolves the ".." parts: with the program in /opt/game/bin and "assets" asked for,
            // the second candidate becomes /opt/game/assets.
            return fs::weakly_canonical(c, ec).string();
        }
    }
    return name;
}

std::optional<std::string> AppFolders::ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file gives an empty string, not none.
    return ss.str();
}

}  // namespace Engine
