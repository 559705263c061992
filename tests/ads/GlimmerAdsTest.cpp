/*
 * Tests the ad wrapper between the game's static hooks and an ad service, with the fake service
 * answering on demand. The usual path is initialise, load, show, then load again; the game asks
 * through AdsStaticAction and hears back on a completed or a failed channel. The tests follow that
 * path and its breaks: no identifier, a failed start, failed loads with growing waits, foreign
 * placements, and wrappers destroyed while an answer is pending. Because the hooks are static,
 * fixtures and wrappers have to clear what they installed.
 */
#include <gtest/gtest.h>

#include "CaseNames.h"

#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "engine/Log.h"

namespace {

using AdsTest::FakeAdService;
using AdsTest::Wrapper;
using Engine::LogLevel;
using State = IAdsShowListener::ShowCompletionState;

/// The wrapper alone on a fake service, with the prompt's two outcome channels counted.
struct GlimmerAdsTest : ::testing::Test {
    // Both channels append to one list, so comparing it whole checks which outcome came and that
    // it came once.
    GlimmerAdsTest() {
        AdsStaticAction::OnRewardedAdsCompleted = [this] { outcomes.push_back("completed"); };
        AdsStaticAction::OnRewardedAdsFailed = [this] { outcomes.push_back("failed"); };
    }
    ~GlimmerAdsTest() override {
        // The channels capture this fixture and would outlive it, so they are emptied before its
        // members, the scene included, are destroyed.
        AdsStaticAction::OnRewardedAdsCompleted = nullptr;
        AdsStaticAction::OnRewardedAdsFailed = nullptr;
    }

    GlimmerAds& Make(GlimmerAds::Authored authored) {
        return scene.CreateObject("GlimmerAds").AddComponent<GlimmerAds>(std::move(authored));
    }
    /// A wrapper whose service started and has an ad ready.
    GlimmerAds& Ready() {
        // Initialisation has to be answered first, because that answer makes the wrapper request
        // the load that the next line answers.
        GlimmerAds& ads = Make(Wrapper(service));
        service.AnswerInitialize(true);
        service.AnswerLoad(true);
        return ads;
    }
    static bool ReadyToShow() {
        // The hook is empty while no wrapper is installed, so it is tested before being called; an
        // absent wrapper counts as not ready.
        return AdsStaticAction::IsRewardedAdsReady && AdsStaticAction::IsRewardedAdsReady();
    }

    FakeAdService service;
    Engine::Scene scene;
    Engine::FixedStepDriver driver{scene};
    std::vector<std::string> outcomes;
};

TEST_F(GlimmerAdsTest, StartsTheServiceWithThePlatformsIdentifierAndLoadsItsPlacement) {
    struct Case {
        bool onIos;
        const char* gameId;
        const char* placement;
    };
    for (const Case& c :
         {Case{false, "1234567", "Rewarded_Android"}, Case{true, "7654321", "Rewarded_iOS"}}) {
        SCOPED_TRACE(c.placement);
        // A service per platform keeps the recorded requests of one pass out of the next.
        FakeAdService fresh;
        Engine::LogCapture log;
        GlimmerAds& ads = Make(Wrapper(fresh, c.onIos));
        EXPECT_EQ(fresh.initializedWith, c.gameId);
        EXPECT_TRUE(fresh.initializedInTestMode);
        EXPECT_EQ(ads.GameID(), c.gameId);
        EXPECT_FALSE(ads.IsInitialized());
        EXPECT_TRUE(fresh.loads.empty()) << "nothing loads before the service has started";

        fresh.AnswerInitialize(true);
        EXPECT_TRUE(ads.IsInitialized());
        EXPECT_EQ(log.Count(LogLevel::Info, GlimmerAds::INITIALIZATION_COMPLETE_MESSAGE), 1);
        EXPECT_EQ(fresh.loads, (std::vector<std::string>{c.placement}));
        EXPECT_FALSE(ReadyToShow());
        fresh.AnswerLoad(true);
        EXPECT_TRUE(ReadyToShow());
        // The wrapper holds a plain pointer to this pass's local service, so it is destroyed, and
        // a frame run to complete that, before the service goes out of scope.
        ads.Object().Destroy();
        driver.Advance(1);
    }
}

TEST_F(GlimmerAdsTest, AnEmptyIdentifierStartsNothingAndNothingIsEverReady) {
    GlimmerAds::Authored authored = Wrapper(service);
    authored.androidID.clear();
    Make(std::move(authored));
    EXPECT_EQ(service.initializeRequests, 0);
    // The readiness hook is installed even without an identifier, so a caller gets a plain "no"
    // instead of finding an empty hook.
    ASSERT_TRUE(AdsStaticAction::IsRewardedAdsReady);
    EXPECT_FALSE(AdsStaticAction::IsRewardedAdsReady());
    // Asked to show anyway, it answers with a failure rather than leave the asker waiting.
    AdsStaticAction::OnCallingRewardAds();
    EXPECT_EQ(outcomes, (std::vector<std::string>{"failed"}));
    EXPECT_TRUE(service.shows.empty());
}

TEST_F(GlimmerAdsTest, AServiceAlreadyStartedIsNotStartedAgain) {
    // Set before the wrapper is created, which then skips the start request and goes straight to
    // loading its placement.
    service.initialized = true;
    GlimmerAds& ads = Make(Wrapper(service));
    EXPECT_EQ(service.initializeRequests, 0);
    EXPECT_TRUE(ads.IsInitialized());
    EXPECT_EQ(service.loads.size(), 1u);
}

TEST_F(GlimmerAdsTest, AFailedStartLeavesItUninitialisedAndALoadThenReportsFailure) {
    GlimmerAds& ads = Make(Wrapper(service));
    service.AnswerInitialize(false);
    EXPECT_FALSE(ads.IsInitialized());
    EXPECT_TRUE(service.loads.empty());
    ads.LoadRewardAds();
    EXPECT_TRUE(service.loads.empty());
    // The single entry comes from the explicit load call. The failed start adds nothing to the
    // channel, and neither step reaches the service with a load.
    EXPECT_EQ(outcomes, (std::vector<std::string>{"failed"}));
    EXPECT_FALSE(ReadyToShow());
}

TEST_F(GlimmerAdsTest, OnlyItsOwnPlacementMakesItReady) {
    Make(Wrapper(service));
    service.AnswerInitialize(true);
    // The fake passes this foreign placement to the same listener, so the wrapper itself has to
    // compare identifiers.
    service.AnswerLoad(true, "Interstitial_Android");
    EXPECT_FALSE(ReadyToShow());
    service.AnswerLoad(true, "Rewarded_Android");
    EXPECT_TRUE(ReadyToShow());
}

TEST_F(GlimmerAdsTest, AFailedLoadIsLoggedAndTriedAgainLaterWaitingLongerEachTime) {
    Make(Wrapper(service));
    service.AnswerInitialize(true);
    Engine::LogCapture log;
    service.AnswerLoad(false);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, GlimmerAds::NOT_LOADED_MESSAGE));
    // Still the original request: a failure schedules a retry rather than loading again at once.
    EXPECT_EQ(service.loads.size(), 1u);
    // The half-second margins bracket the retry. With a first wait of F, nothing has been sent at
    // F - 0.5 and the second request is out by F + 0.5; the next wait is bracketed the same way
    // around 2F, counted from the second failure.
    driver.AdvanceSeconds(GlimmerAds::FIRST_LOAD_RETRY_SECONDS - 0.5);
    EXPECT_EQ(service.loads.size(), 1u);
    driver.AdvanceSeconds(1.0);
    ASSERT_EQ(service.loads.size(), 2u);

    service.AnswerLoad(false);  // the second wait is twice as long
    driver.AdvanceSeconds(GlimmerAds::FIRST_LOAD_RETRY_SECONDS * 2 - 0.5);
    EXPECT_EQ(service.loads.size(), 2u);
    driver.AdvanceSeconds(1.0);
    ASSERT_EQ(service.loads.size(), 3u);
    service.AnswerLoad(true);
    EXPECT_TRUE(ReadyToShow());
}

// One end of a show with the channel and log text it must produce. `state` is not used when
// `showFails` is set, since the failure answer carries no state.
struct OutcomeCase {
    const char* name;
    bool showFails;
    State state;
    const char* outcome;
    const char* log;
    // Listed by name, not as a dump of its bytes.
    friend void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }
};

struct GlimmerAdsOutcome : GlimmerAdsTest, ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(GlimmerAdsOutcome, EachEndOfAShowReachesItsChannelOnceAndTheNextAdLoads) {
    const OutcomeCase& c = GetParam();
    Ready();
    ASSERT_TRUE(AdsStaticAction::OnCallingRewardAds);
    AdsStaticAction::OnCallingRewardAds();
    EXPECT_EQ(service.shows, (std::vector<std::string>{"Rewarded_Android"}));
    // Readiness drops as soon as the show is requested, before the service has answered, so a
    // second request cannot use the same ad.
    EXPECT_FALSE(ReadyToShow()) << "a shown ad is used up";

    // Capturing begins after the show request, so the expected text must come from the way the
    // show ended.
    Engine::LogCapture log;
    if (c.showFails) {
        service.AnswerShowFailure();
    } else {
        service.AnswerShowComplete(c.state);
    }
    EXPECT_EQ(outcomes, (std::vector<std::string>{c.outcome}));
    EXPECT_TRUE(log.Contains(c.log));
    // Whatever the end, the next ad is on its way, so the player can watch again later.
    EXPECT_EQ(service.loads.size(), 2u);
    service.AnswerLoad(true);
    EXPECT_TRUE(ReadyToShow());
}

// Skipped and unknown ends share the failed channel and differ in their log text, while an unknown
// end and a show failure log the same message.
INSTANTIATE_TEST_SUITE_P(
    ShowEnds, GlimmerAdsOutcome,
    ::testing::Values(
        OutcomeCase{"Completed", false, State::COMPLETED, "completed", GlimmerAds::SUCCESS_SHOW_MESSAGE},
        OutcomeCase{"Skipped", false, State::SKIPPED, "failed", GlimmerAds::SKIP_SHOW_MESSAGE},
        OutcomeCase{"Unknown", false, State::UNKNOWN, "failed", GlimmerAds::FAIL_SHOW_MESSAGE},
        OutcomeCase{"ShowFailure", true, State::UNKNOWN, "failed", GlimmerAds::FAIL_SHOW_MESSAGE}),
    CaseNames::ByName());

TEST_F(GlimmerAdsTest, AnEndReportedForAnotherPlacementIsIgnored) {
    Ready();
    AdsStaticAction::OnCallingRewardAds();
    // The listener is called directly because the fake's own answer passes on the placement last
    // shown, which would be the right one.
    auto* listener = static_cast<IAdsShowListener*>(scene.Find("GlimmerAds")->GetComponent<GlimmerAds>());
    listener->OnAdsShowComplete("Interstitial_Android", State::COMPLETED);
    EXPECT_TRUE(outcomes.empty());
}

TEST_F(GlimmerAdsTest, AShowRequestWithoutAReadyAdFailsAtOnce) {
    Make(Wrapper(service));
    // Initialised with its load still unanswered: the request is turned down immediately and is
    // not kept until the ad arrives.
    service.AnswerInitialize(true);  // loading, not loaded
    AdsStaticAction::OnCallingRewardAds();
    EXPECT_TRUE(service.shows.empty());
    EXPECT_EQ(outcomes, (std::vector<std::string>{"failed"}));
}

TEST_F(GlimmerAdsTest, AnswersArrivingAfterItIsGoneReachNobodyAndItsHooksAreTakenOut) {
    GlimmerAds& ads = Ready();
    AdsStaticAction::OnCallingRewardAds();
    // Destroyed with a show still pending. The service holds its listener weakly, so the late
    // answer below finds nobody and returns false.
    ads.Object().Destroy();
    driver.Advance(1);
    EXPECT_FALSE(AdsStaticAction::OnCallingRewardAds);
    EXPECT_FALSE(AdsStaticAction::IsRewardedAdsReady);
    EXPECT_FALSE(service.AnswerShowComplete(State::COMPLETED));
    EXPECT_TRUE(outcomes.empty());
}

TEST_F(GlimmerAdsTest, AWrapperGoingAwayLeavesTheHooksOfANewerOneInPlace) {
    GlimmerAds& first = Make(Wrapper(service));
    FakeAdService other;
    Make(Wrapper(other));
    // Both wrappers use the same pair of static hooks. The older one must recognise on its way out
    // that they now belong to the newer one; clearing them regardless would leave the game unable
    // to ask for ads.
    first.Object().Destroy();
    driver.Advance(1);
    EXPECT_TRUE(AdsStaticAction::OnCallingRewardAds);
    EXPECT_TRUE(AdsStaticAction::IsRewardedAdsReady);
}

}  // namespace
