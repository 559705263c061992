#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "TimeServer.h"
#include "app/GameApp.h"
#include "core/ContentDatabase.h"
#include "core/StaticEventsManager.h"
#include "engine/Settings.h"
#include "tutorial/DialoguesContentSection.h"

namespace {

/// The game as it runs, with the shipped opening conversation raised once the town is ready, as
/// the opening tutorial will raise it; a script plays through it with taps and takes pictures in
/// a folder of its own.
TEST(DialogueInTown, TheOpeningConversationPlaysOverTheTownAndEndsOnce) {
    Mirewick::Tools::TimeServer server;
    const int port = server.Start("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    const auto data =
        std::filesystem::temp_directory_path() / ("dialogue_town_" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    const std::filesystem::path pictures = std::filesystem::current_path() / "dialogue_in_town";
    std::filesystem::create_directories(pictures);
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(pictures);

    Mirewick::ContentErrors errors;
    auto content = Mirewick::ContentDatabase::Load(std::string(MIREWICK_SOURCE_DIR) + "/content", "", errors);
    ASSERT_NE(content, nullptr) << errors.Report();
    const Mirewick::SO_DialogueData* opening =
        content->Section<Mirewick::DialoguesContentSection>()->Find("Opening");
    ASSERT_NE(opening, nullptr);

    Engine::Settings settings;
    settings.headless = true;
    settings.screenshot = (pictures / "last-frame.png").string();
    settings.skipTutorial = true;
    settings.dataDir = data.string();
    settings.timeUrl = "http://127.0.0.1:" + std::to_string(port);
    settings.script = std::string(MIREWICK_SOURCE_DIR) + "/tests/tutorial/dialogue_in_town.script";
    int ended = 0;
    {
        Mirewick::GameApp app(settings);
        ASSERT_TRUE(app.Start());
        auto raise = Mirewick::StaticEventsManager::OnGameReady.Subscribe(
            [&] { Mirewick::StaticEventsManager::TriggerDialogue.Invoke(opening, [&] { ++ended; }); });
        EXPECT_EQ(app.Run(), 0);
    }
    std::filesystem::current_path(here);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(std::filesystem::exists(pictures / "dialogue_3_completed_at_once.png"));
    std::filesystem::remove_all(data);
}

}  // namespace
