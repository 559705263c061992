#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "TimeServer.h"
#include "app/GameApp.h"
#include "core/StaticEventsManager.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Settings.h"
#include "engine/ui/UiTextInput.h"

namespace {

/// The game as it runs, with the naming panel raised once the town is ready, as the opening
/// tutorial and the town hall raise it; a script names the town. The name is saved: the next
/// start shows it, and opening the panel again shows it pre-filled.
TEST(NamingTownInTown, TheNameGivenIsKeptAcrossARestart) {
    Mirewick::Tools::TimeServer server;
    const int port = server.Start("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    const auto data = std::filesystem::temp_directory_path() / ("naming_town_" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    const std::filesystem::path here = std::filesystem::current_path();
    const std::filesystem::path pictures = here / "naming_town_in_town";
    std::filesystem::create_directories(pictures);
    std::filesystem::current_path(pictures);

    Engine::Settings settings;
    settings.headless = true;
    settings.screenshot = (pictures / "last-frame.png").string();
    settings.skipTutorial = true;
    settings.dataDir = data.string();
    settings.timeUrl = "http://127.0.0.1:" + std::to_string(port);
    settings.script = std::string(MIREWICK_SOURCE_DIR) + "/tests/ui/naming_town.script";
    {
        Mirewick::GameApp app(settings);
        ASSERT_TRUE(app.Start());
        auto raise = Mirewick::StaticEventsManager::OnGameReady.Subscribe(
            [] { Mirewick::StaticEventsManager::NamingTown.Invoke(); });
        EXPECT_EQ(app.Run(), 0);
        EXPECT_NE(app.SummaryJson().find("\"townName\":\"Lily Pad Hollow\""), std::string::npos)
            << app.SummaryJson();
    }

    settings.script.clear();
    settings.screenshot = (pictures / "after_restart.png").string();
    settings.seconds = 1;
    {
        Mirewick::GameApp app(settings);
        ASSERT_TRUE(app.Start());
        auto raise = Mirewick::StaticEventsManager::OnGameReady.Subscribe(
            [] { Mirewick::StaticEventsManager::NamingTown.Invoke(); });
        EXPECT_EQ(app.Run(), 0);
        EXPECT_NE(app.SummaryJson().find("\"townName\":\"Lily Pad Hollow\""), std::string::npos)
            << app.SummaryJson();
        const Engine::SceneObject* field = app.GetScene()
                                               .Find("Canvas")
                                               ->FindChild("NamingTownPanel")
                                               ->FindChild("NamingTownBoard")
                                               ->FindChild("_inputField");
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->GetComponent<Engine::UiTextInput>()->Text(), "Lily Pad Hollow") << "pre-filled";
    }
    std::filesystem::current_path(here);
    EXPECT_TRUE(std::filesystem::exists(pictures / "naming_1_refused.png"));
    std::filesystem::remove_all(data);
}

}  // namespace
