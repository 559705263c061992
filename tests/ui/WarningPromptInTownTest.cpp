#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "TimeServer.h"
#include "app/GameApp.h"
#include "engine/Settings.h"
#include "persistence/StaticJsonPrefs.h"
#include "ui/WarningPrompt.h"

namespace {

/// The game as it runs for a player who closed the warning unticked before: it opens by itself,
/// the script ticks it and closes it; started again the same day it stays away.
TEST(WarningPromptInTown, TickedItStaysAwayForTheRestOfTheDay) {
    Mirewick::Tools::TimeServer server;
    const int port = server.Start("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    const auto data = std::filesystem::temp_directory_path() / ("warning_town_" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    const std::filesystem::path here = std::filesystem::current_path();
    const std::filesystem::path pictures = here / "warning_prompt_in_town";
    std::filesystem::create_directories(pictures);
    std::filesystem::current_path(pictures);

    Engine::Settings settings;
    settings.headless = true;
    settings.screenshot = (pictures / "last-frame.png").string();
    settings.skipTutorial = true;
    settings.dataDir = data.string();
    settings.timeUrl = "http://127.0.0.1:" + std::to_string(port);

    // A save in which the warning was closed unticked.
    Mirewick::StaticJsonPrefs::Configure(settings.dataDir, settings.cipherPassword);
    Mirewick::StaticJsonPrefs::InitializeData();
    Mirewick::StaticJsonPrefs::SetInt(Mirewick::WarningPrompt::Save_Dont_Show_Data_Key,
                                      Mirewick::WarningPrompt::FALSE_VALUE_INT);
    ASSERT_TRUE(Mirewick::StaticJsonPrefs::FlushCachedData());

    for (const char* script : {"warning_prompt.script", "warning_prompt_same_day.script"}) {
        settings.script = std::string(MIREWICK_SOURCE_DIR) + "/tests/ui/" + script;
        Mirewick::GameApp app(settings);
        ASSERT_TRUE(app.Start());
        EXPECT_EQ(app.Run(), 0) << script;
    }
    std::filesystem::current_path(here);
    EXPECT_TRUE(std::filesystem::exists(pictures / "warning_1_ticked.png"));
    std::filesystem::remove_all(data);
}

}  // namespace
