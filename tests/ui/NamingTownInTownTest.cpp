#include <gtest/gtest.h>

#include <string>

#include "app/GameApp.h"
#include "core/StaticEventsManager.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiTextInput.h"
#include "ui/InTownRunSupport.h"

namespace Mirewick {
namespace {

/// One start of the game with the naming panel raised once the town is ready, as the opening
/// tutorial and the town hall raise it; the field's text at the end.
std::string RunWithNamingPanel(const Engine::Settings& settings, const std::string& expectedTownName) {
    GameApp app(settings);
    EXPECT_TRUE(app.Start());
    auto raise = StaticEventsManager::OnGameReady.Subscribe([] { StaticEventsManager::NamingTown.Invoke(); });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_NE(app.SummaryJson().find("\"townName\":\"" + expectedTownName + "\""), std::string::npos)
        << app.SummaryJson();
    const Engine::SceneObject* field = app.GetScene()
                                           .Find("Canvas")
                                           ->FindChild("NamingTownPanel")
                                           ->FindChild("NamingTownBoard")
                                           ->FindChild("NamingContent")
                                           ->FindChild("_inputField");
    return field ? field->GetComponent<Engine::UiTextInput>()->Text() : std::string();
}

/// A script names the town; the name is saved: the next start shows it, and the panel opened
/// again shows it pre-filled.
TEST(NamingTownInTown, TheNameGivenIsKeptAcrossARestart) {
    InTownRunSupport::InTownRun run("naming_town_in_town");
    run.PlayScript("tests/ui/naming_town.script");
    RunWithNamingPanel(run.settings, "Lily Pad Hollow");

    run.settings.script.clear();
    run.settings.screenshot = "after_restart.png";
    run.settings.seconds = 1;
    EXPECT_EQ(RunWithNamingPanel(run.settings, "Lily Pad Hollow"), "Lily Pad Hollow") << "pre-filled";
    EXPECT_TRUE(run.PictureTaken("naming_1_refused.png"));
}

}  // namespace
}  // namespace Mirewick
