#include <gtest/gtest.h>

#include <string>

#include "app/GameApp.h"
#include "app/GameContent.h"
#include "core/ContentDatabase.h"
#include "core/StaticEventsManager.h"
#include "tutorial/DialoguesContentSection.h"
#include "ui/InTownRunSupport.h"

namespace Mirewick {
namespace {

/// The game as it runs, with the shipped opening conversation raised once the town is ready, as
/// the opening tutorial will raise it; a script plays through it with taps.
TEST(DialogueInTown, TheOpeningConversationPlaysOverTheTownAndEndsOnce) {
    InTownRunSupport::InTownRun run("dialogue_in_town");
    ContentErrors errors;
    auto content = GameContent::Load(std::string(MIREWICK_SOURCE_DIR) + "/content", "", errors);
    ASSERT_NE(content, nullptr) << errors.Report();
    const SO_DialogueData* opening = content->Section<DialoguesContentSection>()->Find("Opening");
    ASSERT_NE(opening, nullptr);

    run.PlayScript("tests/tutorial/dialogue_in_town.script");
    int ended = 0;
    {
        GameApp app(run.settings);
        ASSERT_TRUE(app.Start());
        auto raise = StaticEventsManager::OnGameReady.Subscribe(
            [&] { StaticEventsManager::TriggerDialogue.Invoke(opening, [&] { ++ended; }); });
        EXPECT_EQ(app.Run(), 0);
    }
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(run.PictureTaken("dialogue_3_completed_at_once.png"));
}

}  // namespace
}  // namespace Mirewick
