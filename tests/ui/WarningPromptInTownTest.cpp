#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "persistence/StaticJsonPrefs.h"
#include "ui/InTownRunSupport.h"
#include "ui/WarningPrompt.h"

namespace Mirewick {
namespace {

/// The game as it runs for a player who closed the warning unticked before: it opens by itself,
/// the script ticks it and closes it; started again the same day it stays away.
TEST(WarningPromptInTown, TickedItStaysAwayForTheRestOfTheDay) {
    InTownRunSupport::InTownRun run("warning_prompt_in_town");
    // A save in which the warning was closed unticked.
    StaticJsonPrefs::Configure(run.settings.dataDir, run.settings.cipherPassword);
    StaticJsonPrefs::InitializeData();
    StaticJsonPrefs::SetInt(WarningPrompt::Save_Dont_Show_Data_Key, WarningPrompt::FALSE_VALUE_INT);
    ASSERT_TRUE(StaticJsonPrefs::FlushCachedData());

    for (const char* script : {"tests/ui/warning_prompt.script", "tests/ui/warning_prompt_same_day.script"}) {
        run.PlayScript(script);
        GameApp app(run.settings);
        ASSERT_TRUE(app.Start());
        EXPECT_EQ(app.Run(), 0) << script;
    }
    EXPECT_TRUE(run.PictureTaken("warning_1_ticked.png"));
}

}  // namespace
}  // namespace Mirewick
