/*
 * Plays a player's dealings with the rewarded-ad prompt against a fake ad service and checks
 * rewards, loading screen, pause between ads and ticket balance. Ask opens the prompt, a click on
 * one of the view's buttons starts a watch or spends a ticket, and the fake's Answer calls end the
 * ad the way a test wants. That end reaches the prompt through static hooks in AdsStaticAction.
 * Some tests call the prompt's actions directly, since these have to refuse on their own even when
 * a button is off.
 */
#include <gtest/gtest.h>

#include "CaseNames.h"

#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"

namespace {

using AdsTest::AdsScene;
using State = IAdsShowListener::ShowCompletionState;

using WatchingAdsPromptTest = AdsScene;

TEST_F(WatchingAdsPromptTest, OpensOnTheEventWithTheWatchButtonOnWhenAnAdIsReady) {
    EXPECT_FALSE(prompt->IsPromptShowing());
    Ask();
    EXPECT_TRUE(prompt->IsPromptShowing());
    EXPECT_TRUE(WatchUsable());
    EXPECT_FALSE(TicketUsable()) << "no ticket in the backpack";
    EXPECT_EQ(view.adsStateText->Text(), "");
    EXPECT_EQ(view.ticketAmountText->Text(), std::string(WatchingAdsPrompt::TICKETS_MSG) + "0");
}

TEST_F(WatchingAdsPromptTest, WatchingToTheEndPaysOnceBehindTheLoadingScreenAndStartsThePause) {
    Ask();
    ASSERT_TRUE(view.watchAdsButton->Click());
    EXPECT_FALSE(prompt->IsPromptShowing());
    EXPECT_TRUE(prompt->IsWatching());
    EXPECT_TRUE(loading->IsShowing()) << "the loading screen covers the game while the ad shows";
    EXPECT_EQ(service.shows.size(), 1u);
    EXPECT_EQ(rewards, 0);

    service.AnswerShowComplete(State::COMPLETED);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(loading->IsShowing());
    EXPECT_EQ(loading->ShowingCount(), 0);
    EXPECT_TRUE(prompt->IsAdsCooldown());
    // The pause is 300 seconds and counts as over on the tick after them, so 301 are left at the
    // start.
    EXPECT_EQ(prompt->CooldownSecondsLeft(), WatchingAdsPrompt::WATCH_ADS_COOLDOWN_TIME + 1);

    // A second report of the same end pays nothing more.
    AdsStaticAction::OnRewardedAdsCompleted();
    AdsStaticAction::OnRewardedAdsFailed();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(loading->ShowingCount(), 0);
}

// The end function makes the fake service finish the ad in one particular way; the test around it
// stays the same.
struct UnpaidCase {
    const char* name;
    std::function<void(AdsTest::FakeAdService&)> end;
    // Listed by name, not as a dump of its bytes.
    friend void PrintTo(const UnpaidCase& c, std::ostream* os) { *os << c.name; }
};

struct WatchingAdsPromptUnpaid : AdsScene, ::testing::WithParamInterface<UnpaidCase> {};

TEST_P(WatchingAdsPromptUnpaid, PaysNothingStartsNoPauseAndUncoversTheGame) {
    Ask();
    ASSERT_TRUE(view.watchAdsButton->Click());
    // Makes sure the game was covered, as otherwise the later check that it is uncovered would
    // prove nothing.
    ASSERT_TRUE(loading->IsShowing());
    GetParam().end(service);
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(prompt->IsWatching());
    EXPECT_FALSE(loading->IsShowing());
    EXPECT_FALSE(prompt->IsAdsCooldown());
    // The next ad loads and the player may try again at once.
    service.AnswerLoad(true);
    Ask();
    EXPECT_TRUE(WatchUsable());
}

// An unknown end is treated like a skip: neither it nor a failed show gives a reward or starts a
// pause.
INSTANTIATE_TEST_SUITE_P(
    Ends, WatchingAdsPromptUnpaid,
    ::testing::Values(
        UnpaidCase{"Skipped", [](AdsTest::FakeAdService& s) { s.AnswerShowComplete(State::SKIPPED); }},
        UnpaidCase{"Unknown", [](AdsTest::FakeAdService& s) { s.AnswerShowComplete(State::UNKNOWN); }},
        UnpaidCase{"ShowFailed", [](AdsTest::FakeAdService& s) { s.AnswerShowFailure(); }}),
    CaseNames::ByName());

TEST_F(WatchingAdsPromptTest, WithoutAReadyAdTheWatchButtonIsOffAndSaysWhy) {
    AdsStaticAction::OnCallingRewardAds();  // the loaded ad is used up elsewhere
    // Ends that show without answering a new load, so no ad is ready when the prompt opens.
    service.AnswerShowComplete(State::SKIPPED);
    Ask();
    EXPECT_FALSE(WatchUsable());
    EXPECT_FALSE(view.watchAdsButton->Click());
    EXPECT_EQ(view.adsStateText->Text(), WatchingAdsPrompt::NO_AD_READY_MSG);
    // An ad arriving while the prompt is open turns the button on at the next second.
    service.AnswerLoad(true);
    PassSeconds(1);
    EXPECT_TRUE(WatchUsable());
    EXPECT_EQ(view.adsStateText->Text(), "");
}

TEST_F(WatchingAdsPromptTest, ASecondAdIsRefusedForFiveMinutesOfRuntime) {
    Ask();
    view.watchAdsButton->Click();
    service.AnswerShowComplete(State::COMPLETED);
    service.AnswerLoad(true);  // the next ad is ready at once, but the pause holds

    Ask();
    EXPECT_FALSE(WatchUsable());
    EXPECT_FALSE(view.watchAdsButton->Click());
    prompt->WatchAdsAction();  // even asked directly
    EXPECT_EQ(service.shows.size(), 1u);
    EXPECT_FALSE(loading->IsShowing());
    // The 301 seconds left are shown as 5 minutes (300 seconds) and 1 second.
    EXPECT_EQ(view.adsStateText->Text(), std::string(WatchingAdsPrompt::NEXT_AD_IN_MSG) + "05 m : 01 s");

    // After 300 of the 301 seconds one is left, so the button stays off; the next second brings
    // the count to 0 and turns it on without reopening the prompt.
    PassSeconds(WatchingAdsPrompt::WATCH_ADS_COOLDOWN_TIME);
    EXPECT_TRUE(prompt->IsAdsCooldown()) << "the pause ends on the first tick past its 300 seconds";
    EXPECT_FALSE(WatchUsable());
    PassSeconds(1);
    EXPECT_FALSE(prompt->IsAdsCooldown());
    EXPECT_EQ(prompt->CooldownSecondsLeft(), 0);
    EXPECT_TRUE(WatchUsable()) << "the open prompt follows the end of the pause";
    ASSERT_TRUE(view.watchAdsButton->Click());
    service.AnswerShowComplete(State::COMPLETED);
    EXPECT_EQ(rewards, 2);
}

TEST_F(WatchingAdsPromptTest, ASkippedAdLeavesNoPauseBehind) {
    Ask();
    view.watchAdsButton->Click();
    service.AnswerShowComplete(State::SKIPPED);
    EXPECT_FALSE(prompt->IsAdsCooldown());
    EXPECT_EQ(prompt->CooldownSecondsLeft(), 0);
}

TEST_F(WatchingAdsPromptTest, TwoTicketsPayTwiceThenTheTicketButtonIsOff) {
    GiveTickets(2);
    for (int i = 1; i <= 2; ++i) {
        Ask();
        EXPECT_TRUE(TicketUsable()) << i;
        // The amount is read before the ticket is spent: pass 1 shows 3 - 1 = 2 and leaves 2 - 1 =
        // 1, pass 2 shows 1 and leaves 0.
        EXPECT_EQ(view.ticketAmountText->Text(),
                  std::string(WatchingAdsPrompt::TICKETS_MSG) + std::to_string(3 - i));
        ASSERT_TRUE(view.skipAdsButton->Click());
        EXPECT_FALSE(prompt->IsPromptShowing());
        EXPECT_EQ(rewards, i);
        EXPECT_EQ(Tickets(), 2 - i);
    }
    Ask();
    EXPECT_FALSE(TicketUsable());
    prompt->SkipAdsAction();  // even asked directly: no ticket, no reward
    EXPECT_EQ(rewards, 2);
    // The refused call still closes the prompt that Ask opened.
    EXPECT_FALSE(prompt->IsPromptShowing());
    EXPECT_FALSE(loading->IsShowing()) << "a ticket needs no loading screen";
    EXPECT_FALSE(prompt->IsAdsCooldown()) << "a ticket starts no pause";
}

TEST_F(WatchingAdsPromptTest, ATicketWorksDuringThePause) {
    GiveTickets(1);
    Ask();
    view.watchAdsButton->Click();
    service.AnswerShowComplete(State::COMPLETED);
    Ask();
    EXPECT_FALSE(WatchUsable());
    EXPECT_TRUE(TicketUsable());
    view.skipAdsButton->Click();
    // One reward from the ad and one from the ticket; the pause blocks watching, not tickets.
    EXPECT_EQ(rewards, 2);
    EXPECT_EQ(Tickets(), 0);
}

TEST_F(WatchingAdsPromptTest, ClosingPaysNothingAndTakesNothing) {
    GiveTickets(1);
    Ask();
    ASSERT_TRUE(view.closePromptAdsButton->Click());
    EXPECT_FALSE(prompt->IsPromptShowing());
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(Tickets(), 1);
    EXPECT_TRUE(service.shows.empty());
}

TEST_F(WatchingAdsPromptTest, TheAdInFlightPaysTheRewardItWasWatchedFor) {
    int first = 0;
    int second = 0;
    // The reward is fixed when the ad starts. The second Ask changes what the prompt offers, but
    // the running ad still pays the first callback, once.
    Ask([&] { ++first; });
    view.watchAdsButton->Click();
    Ask([&] { ++second; });  // opened again before the ad ended
    service.AnswerShowComplete(State::COMPLETED);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(WatchingAdsPromptTest, ARewardNoLongerWantedClosesThePromptAndSpendsNothing) {
    GiveTickets(1);
    bool wanted = true;
    // The condition captures wanted by reference, so flipping it later is seen when the prompt
    // asks again as time passes.
    Ask({}, [&] { return wanted; });
    wanted = false;  // the wait ended while the player looked at the prompt
    PassSeconds(1);
    EXPECT_FALSE(prompt->IsPromptShowing());
    prompt->SkipAdsAction();
    prompt->WatchAdsAction();
    EXPECT_EQ(Tickets(), 1);
    EXPECT_TRUE(service.shows.empty());
    EXPECT_EQ(rewards, 0);
}

TEST_F(WatchingAdsPromptTest, AnAdThatEndsAfterItsRewardStoppedMatteringPaysNothing) {
    bool wanted = true;
    Ask({}, [&] { return wanted; });
    view.watchAdsButton->Click();
    wanted = false;  // the wait ran out while the ad played
    // The condition is asked again when the ad ends. A false answer withholds the reward, while
    // uncovering the game and starting the pause go ahead.
    service.AnswerShowComplete(State::COMPLETED);
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(loading->IsShowing());
    EXPECT_TRUE(prompt->IsAdsCooldown()) << "the ad was still watched";
}

TEST_F(WatchingAdsPromptTest, ItClosesOnlyTheLoadingScreenItShowed) {
    Ask();
    view.watchAdsButton->Click();
    loading->ShowingLoading();  // the clock resynchronises when the app comes back from the ad
    // The count was 2, one from the watch and one from the line above; the ad's end takes back
    // one, so the screen stays up.
    service.AnswerShowComplete(State::COMPLETED);
    EXPECT_TRUE(loading->IsShowing());
    EXPECT_EQ(loading->ShowingCount(), 1);
}

TEST_F(WatchingAdsPromptTest, WithoutTheWrapperAWatchUncoversTheGameAtOnce) {
    ads->Object().Destroy();
    driver.Advance(1);
    Ask();
    EXPECT_FALSE(WatchUsable());
    // The button is off, so the action is called directly. It must not leave the game covered,
    // waiting for an end that nobody will report.
    prompt->WatchAdsAction();
    EXPECT_FALSE(loading->IsShowing());
    EXPECT_FALSE(prompt->IsWatching());
    EXPECT_EQ(rewards, 0);
}

TEST_F(WatchingAdsPromptTest, GoingAwayMidAdUncoversTheGameAndTakesItsHooksOut) {
    Ask();
    view.watchAdsButton->Click();
    prompt->Object().Destroy();
    driver.Advance(1);
    EXPECT_FALSE(loading->IsShowing());
    // The hooks are static and outlive the prompt, so a callback left in them would run on a
    // destroyed object when the ad ends.
    EXPECT_FALSE(AdsStaticAction::OnRewardedAdsCompleted);
    EXPECT_FALSE(AdsStaticAction::OnRewardedAdsFailed);
    service.AnswerShowComplete(State::COMPLETED);  // reaches nobody
    EXPECT_EQ(rewards, 0);
}

}  // namespace
