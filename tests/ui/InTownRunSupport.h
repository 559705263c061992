#pragma once

// Running the whole game in-process for a test: a real time service on a loopback port, a fresh
// save folder, and a folder of its own (under the working folder) where the script's pictures
// land.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "TimeServer.h"
#include "engine/Settings.h"

namespace Mirewick::InTownRunSupport {

class InTownRun {
public:
    /// `name` names the save and picture folders; scripts are named relative to the source tree.
    explicit InTownRun(const std::string& name)
        : _data(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))),
          _here(std::filesystem::current_path()),
          _pictures(_here / name) {
        const int port = _server.Start("127.0.0.1", 0);
        EXPECT_GT(port, 0);
        std::filesystem::remove_all(_data);
        std::filesystem::create_directories(_pictures);
        std::filesystem::current_path(_pictures);
        settings.headless = true;
        settings.screenshot = (_pictures / "last-frame.png").string();
        settings.skipTutorial = true;
        settings.dataDir = _data.string();
        // Not the preferences of the person running the tests.
        settings.prefsFile = (_data / "preferences.json").string();
        settings.timeUrl = "http://127.0.0.1:" + std::to_string(port);
    }
    ~InTownRun() {
        std::filesystem::current_path(_here);
        std::filesystem::remove_all(_data);
    }
    InTownRun(const InTownRun&) = delete;
    InTownRun& operator=(const InTownRun&) = delete;

    void PlayScript(const std::string& pathInSources) {
        settings.script = std::string(MIREWICK_SOURCE_DIR) + "/" + pathInSources;
    }
    bool PictureTaken(const std::string& file) const { return std::filesystem::exists(_pictures / file); }

    Engine::Settings settings;

private:
    Tools::TimeServer _server;
    std::filesystem::path _data;
    std::filesystem::path _here;
    std::filesystem::path _pictures;
};

}  // namespace Mirewick::InTownRunSupport
