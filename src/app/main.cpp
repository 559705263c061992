// mirewick: the game. See `mirewick --help` and the README for the options.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/ContentCheck.h"
#include "app/GameApp.h"
#include "engine/AppFolders.h"
#include "engine/Log.h"
#include "engine/Settings.h"

int main(int argc, char** argv) {
    // Skips `argv[0]`, the program's own name, so that only options are parsed.
    std::vector<std::string> args(argv + 1, argv + argc);
    // Looked for before the settings are parsed, so help still prints when another option is
    // wrong.
    for (const auto& a : args) {
        if (a == "--help" || a == "-h") {
            std::printf("%s", Engine::Settings::Usage().c_str());
            return 0;
        }
    }
    Engine::Settings settings;
    if (auto err = Engine::Settings::Load(settings, args)) {
        std::fprintf(stderr, "mirewick: %s\nRun mirewick --help for the options.\n", err->c_str());
        return 2;
    }
    if (settings.verbose) {
        Engine::Log::SetConsoleLevel(Engine::LogLevel::Debug);
    }
    // Runs before the data folder is resolved and the log file set, so a content check needs
    // neither.
    if (settings.checkContent) {
        return Mirewick::ContentCheck::Run(settings, std::cout, std::cerr);
    }

    settings.dataDir = Engine::AppFolders::DataDir(settings.dataDir);
    // A log that cannot be written is only reported; the game still starts.
    if (!Engine::Log::SetFile(settings.dataDir + "/mirewick.log")) {
        std::fprintf(stderr, "mirewick: cannot write the log file in %s\n", settings.dataDir.c_str());
    }

    // Built after `dataDir` is replaced above, so the app gets the resolved folder.
    Mirewick::GameApp app(settings);
    if (!app.Start()) {
        return 1;
    }
    return app.Run();
}
