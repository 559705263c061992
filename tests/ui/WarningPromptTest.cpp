#include "ui/WarningPrompt.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/StaticEventsManager.h"
#include "core/StaticFrogManager.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiTestScene.h"
#include "persistence/SaveTestSupport.h"
#include "ui/PromptViews.h"

namespace Mirewick {
namespace {

using Engine::DateTime;

// Pass a real date and hour only, because the result is dereferenced without looking whether the
// parts were valid.
DateTime At(int year, int month, int day, int hour = 12) {
    return *DateTime::FromParts(year, month, day, hour, 0, 0);
}

/// A clock whose previous visit the test chooses.
class VisitClock : public SaveTestSupport::FixedClock {
public:
    VisitClock(DateTime now, DateTime lastLogin) : FixedClock(now), _lastLogin(lastLogin) {}
    DateTime LastPlayerLoginBefore() const override { return _lastLogin; }

private:
    DateTime _lastLogin;
};

/// The warning prompt as the scene assembly makes it; each start is a fresh scene on the same
/// save folder, with the previous visit and the current time the test chooses.
struct WarningPromptFixture : SaveTestSupport::StoreFixture {
    void TearDown() override {
        // Stops first, so that the last save is finished before the base fixture takes its store
        // down.
        Stop();
        StoreFixture::TearDown();
    }
    void Start(DateTime now, DateTime lastLogin) {
        // Ends the previous run, if there was one, so calling Start again acts as closing and
        // reopening the game. On the first call nothing is running and values a test has already
        // stored are left alone.
        Stop();
        clock = std::make_unique<VisitClock>(now, lastLogin);
        StaticEventsManager::Initialize();
        queued.clear();
        // Put in place before the prompt exists, so a request made during its first frames is
        // caught.
        StaticPlayerInteruptEvents::AddToQueue = [this](IInteruptCase* c) { queued.push_back(c); };
        t = std::make_unique<EngineTest::UiTestScene>();
        Engine::SceneObject& canvas = t->scene.CreateObject("Canvas");
        refs = PromptViews::BuildWarningPrompt(canvas);
        prompt = &t->scene.CreateObject("WarningPromptController").AddComponent<WarningPrompt>(refs);
        t->Frame();
        t->Frame();
        // Makes sure that an empty queue later means "decided not to show" and not "still waiting
        // to decide".
        ASSERT_TRUE(prompt->IsDecided());
    }
    void Stop() {
        // No scene means nothing is running, which lets both a first Start and a TearDown after an
        // explicit Stop pass through harmlessly.
        if (!t) {
            return;
        }
        // The scene goes first, while the queue hook and the clock are still there for anything it
        // does on the way out. Saving then has to finish before Restart, or the next start might
        // not find the latest tick. From here until the next Start, `refs` and `prompt` point at
        // destroyed objects.
        t.reset();
        StaticPlayerInteruptEvents::AddToQueue = nullptr;
        ASSERT_TRUE(StaticJsonPrefs::FinishSaving());
        clock.reset();
        Restart();
    }
    /// The queue shows the prompt, as it would once the player is calm.
    void ShowQueued() {
        ASSERT_EQ(queued.size(), 1u);
        // Cleared beforehand, so a completed flag seen after the start was set by the prompt
        // itself.
        queued[0]->SetIsInteruptCompleted(false);
        queued[0]->StartInteruptAction();
    }
    bool Shown() const { return refs.ui->IsActiveSelf(); }
    bool Ticked() const { return refs.checkMark->IsActiveSelf(); }

    std::unique_ptr<VisitClock> clock;
    std::unique_ptr<EngineTest::UiTestScene> t;
    WarningPrompt::References refs;
    WarningPrompt* prompt = nullptr;
    std::vector<IInteruptCase*> queued;
};

TEST_F(WarningPromptFixture, ANewPlayerSeesItOnlyWhenTheOpeningTutorialEnds) {
    // Nothing has been saved yet, and that alone keeps the prompt out of the queue until the
    // tutorial asks for it.
    Start(At(2026, 12, 24), At(2026, 12, 24));
    EXPECT_TRUE(queued.empty());
    prompt->OpenWarningPromtAfterTutorial();
    prompt->OpenWarningPromtAfterTutorial();
    EXPECT_EQ(queued.size(), 1u) << "queued once however often it is asked";
    EXPECT_EQ(queued[0]->PriorityLevel(), IInteruptCase::Priority_Level::Urgent);
    ShowQueued();
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(queued[0]->IsInteruptCompleted()) << "the queue does not wait for the prompt to close";
    EXPECT_FALSE(Ticked());
}

TEST_F(WarningPromptFixture, TickedItStaysAwayTheRestOfTheDayAndReturnsTheNextStillTicked) {
    Start(At(2026, 12, 24, 9), At(2026, 12, 23));
    prompt->OpenWarningPromtAfterTutorial();
    ShowQueued();
    refs.dontShowAgainButton->Click();
    EXPECT_TRUE(Ticked());
    refs.closeButton->Click();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(StaticJsonPrefs::GetInt(WarningPrompt::Save_Dont_Show_Data_Key), WarningPrompt::TRUE_VALUE_INT);

    // Thirteen hours later but on the same date, so it stays away, though the tick is still drawn.
    Start(At(2026, 12, 24, 22), At(2026, 12, 24, 9));
    EXPECT_TRUE(queued.empty());
    EXPECT_TRUE(Ticked());

    // Only two hours after the last visit, yet past midnight: it is the date that counts, not the
    // time elapsed.
    Start(At(2026, 12, 25, 0), At(2026, 12, 24, 22));
    ShowQueued();
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(Ticked());
}

TEST_F(WarningPromptFixture, UntickedItIsQueuedAtEveryStartWithoutWaitingForTheClock) {
    // Stored before the first Start, so the prompt finds a ticked choice from an earlier day and
    // the click below takes the tick off.
    StaticJsonPrefs::SetInt(WarningPrompt::Save_Dont_Show_Data_Key, WarningPrompt::TRUE_VALUE_INT);
    Start(At(2026, 12, 25), At(2026, 12, 24));
    ShowQueued();
    refs.dontShowAgainButton->Click();
    EXPECT_FALSE(Ticked());
    refs.closeButton->Click();
    // With -1 as the fallback, a missing key reads as -1 and not as the default of GetInt.
    EXPECT_EQ(StaticJsonPrefs::GetInt(WarningPrompt::Save_Dont_Show_Data_Key, -1),
              WarningPrompt::FALSE_VALUE_INT);
    Stop();

    // No clock at all: an unticked prompt does not wait for one.
    StaticEventsManager::Initialize();
    queued.clear();
    StaticPlayerInteruptEvents::AddToQueue = [this](IInteruptCase* c) { queued.push_back(c); };
    t = std::make_unique<EngineTest::UiTestScene>();
    refs = PromptViews::BuildWarningPrompt(t->scene.CreateObject("Canvas"));
    prompt = &t->scene.CreateObject("WarningPromptController").AddComponent<WarningPrompt>(refs);
    t->Frame();
    EXPECT_EQ(queued.size(), 1u);
}

TEST_F(WarningPromptFixture, AClockPutBackIsAnotherDay) {
    StaticJsonPrefs::SetInt(WarningPrompt::Save_Dont_Show_Data_Key, WarningPrompt::TRUE_VALUE_INT);
    // Today lies four days before the last visit. The dates differ, and that is enough; today need
    // not be the later one.
    Start(At(2026, 12, 20), At(2026, 12, 24));
    EXPECT_EQ(queued.size(), 1u);
}

}  // namespace
}  // namespace Mirewick
