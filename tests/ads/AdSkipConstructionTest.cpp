/*
 * Plays the rewarded-ad path of a construction skip end to end against a fake ad service, and
 * measures the result as seconds left until a site's finish date. A test places a site on the
 * grid, taps through the construction panel and the skip prompt to the ad prompt, then has the
 * service answer or the clock tick. The clock, wallet, backpack and ad hooks are reached through
 * static registries, so the fixture installs them before the scene's components and takes its own
 * entries out afterwards. The tests cover the paid, refused and unpaid ends, and rewards that
 * arrive after their site has gone.
 */
#include <gtest/gtest.h>

#include "CaseNames.h"

#include <memory>
#include <string>

#include "AdsTestSupport.h"
#include "core/SO_ID.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "persistence/PlayerCurrencyData.h"
#include "persistence/PlayerWallet.h"
#include "shop/SO_PurchaseItemData.h"
#include "shop/SkipTimePurchaseController.h"
#include "world/GridTestSupport.h"
#include "world/IMapBuilderConstructor.h"
#include "world/MapBuilderConstructor.h"
#include "world/MapBuilderConstructorTemplate.h"
#include "world/SO_BuildingID.h"

namespace {

using AdsTest::FakeAdService;
using Engine::Vec2Int;
using Mirewick::StaticInterface;
using Mirewick::World::MapBuilderConstructor;
using State = IAdsShowListener::ShowCompletionState;

constexpr int START_SECOND = 10;
// Four neighbouring cells, so a site built here covers a 2 by 2 block; tests that need a second
// site alongside it use a cell outside this block.
const std::vector<Vec2Int> SQUARE = {{1, 1}, {2, 1}, {1, 2}, {2, 2}};

/// A town with construction sites from the real template, the construction panel, the real
/// skip-time prompt, the ad wrapper on a fake service with an ad loaded and the watch-an-ad
/// prompt, the loading screen, a wallet and a backpack: speeding up a construction with an ad
/// as the player taps through it.
struct AdSkipConstruction : Mirewick::SaveTestSupport::StoreFixture {
    // The order matters: the save store comes up before the backpack, which saves its changes, and
    // the clock is installed before anything that reads the time.
    void SetUp() override {
        StoreFixture::SetUp();
        StaticInterface::RuntimeTimerController = &clock;
        clock.runtime = START_SECOND;
        town.Load({GridTest::Region({0, 0}, {9, 9})});
        Mirewick::World::MapBuilderConstructorTemplate::Register(town.scene, {&sfx, &sfx});
        wallet.PlayerShinyPebbles = 50;
        Mirewick::PlayerWallet::Initialize(wallet);
        backpack = std::make_unique<AdsTest::TicketBackpack>();
        perMinute.Prices = {{Mirewick::PaymentCurrency::Currency_ID::ShinyPebbles, 1}};

        Engine::Scene& scene = town.scene;
        Engine::SceneObject& loadingScreen = scene.CreateObject("UILoading");
        // The screen starts hidden, so a later check that loading is not showing tells whether the
        // ad flow left it up.
        loadingScreen.SetActive(false);
        loading = &scene.CreateObject("Loading").AddComponent<Mirewick::LoadingController>(&loadingScreen);
        Engine::SceneObject& skipUI = scene.CreateObject("SkipTimePrompt");
        Mirewick::SkipTimePurchaseController::Authored skip;
        skip.promptUI = &skipUI;
        skip.timerText = &skipUI.CreateChild("TimeLeft").AddComponent<Engine::UiText>();
        skip.confirmSkipButton = &skipUI.CreateChild("Confirm").AddComponent<Engine::UiButton>();
        skip.adsButton = adsButton = &skipUI.CreateChild("Video").AddComponent<Engine::UiButton>();
        skip.closeButton = &skipUI.CreateChild("Close").AddComponent<Engine::UiButton>();
        skip.fullTimeSkipItemData = &perMinute;
        scene.CreateObject("SkipTime").AddComponent<Mirewick::SkipTimePurchaseController>(skip);

        scene.CreateObject("GlimmerAds").AddComponent<GlimmerAds>(AdsTest::Wrapper(service));
        // The wrapper requests a load once initialisation succeeds, so this answer must come
        // first. With the two swapped, the fake would have no load listener to answer and no ad
        // would be ready.
        service.AnswerInitialize(true);
        service.AnswerLoad(true);
        // AddPrompt also fills `view` with the prompt's widgets, through which the tests press its
        // buttons.
        prompt = &AdsTest::AddPrompt(scene, scene.CreateObject("Canvas"), backpack->OneTicket(), view);
        driver.Advance(1);  // first frames: the panel's hooks, the skip prompt's buttons
    }
    // Undoes the static registrations while the objects behind them still exist: the backpack goes
    // before the save store it writes to, and the clock pointer is cleared before the clock member
    // is destroyed.
    void TearDown() override {
        backpack.reset();
        Mirewick::PlayerWallet::Release(wallet);
        StaticInterface::RuntimeTimerController = nullptr;
        StoreFixture::TearDown();
    }

    // Places a site as the grid would hold it, due `secondsLeft` after the current fake time.
    // `cells` must not be empty, because its first entry is passed as the site's own position.
    MapBuilderConstructor& Build(const std::string& uniqueID, const std::vector<Vec2Int>& cells,
                                 double secondsLeft) {
        Engine::SceneObject* object =
            town.scene.Instantiate(Mirewick::World::IMapBuilderConstructor::TEMPLATE_NAME);
        auto* site = object->GetComponent<MapBuilderConstructor>();
        // The finish date is absolute, so the wait shrinks as the clock ticks: a site built with
        // 3600 seconds left has 3540 after PassSeconds(60).
        site->Initialize(uniqueID, &cottage, "buildings/ResidentHouse_1.svg", 1, 1800.0,
                         clock.Now().AddSeconds(secondsLeft).Ticks(), cells.front(), cells);
        // Each covered cell points at the site, and building again on the same cells replaces
        // those pointers with the new site.
        for (const Vec2Int& cell : cells) {
            town.Cell(cell)->SetMapObject(site);
        }
        return *site;
    }

    /// Taps the site, its speed-up button and the skip prompt's "Video": the ad prompt opens.
    void AskForAnAd(MapBuilderConstructor& site) {
        // A failed ASSERT in a helper returns from the helper alone; the calling test runs on with
        // its failure recorded.
        site.OnPlayerClick();
        ASSERT_TRUE(panel.speedUp->Click());
        ASSERT_TRUE(adsButton->Click());
        ASSERT_TRUE(prompt->IsPromptShowing());
    }
    /// The ad prompt's "Watch video", the ad played to its end.
    void WatchToTheEnd() {
        ASSERT_TRUE(view.watchAdsButton->Click());
        service.AnswerShowComplete(State::COMPLETED);
        service.AnswerLoad(true);  // the next ad is ready
    }
    // Ticks one second at a time instead of jumping, so whatever listens to the clock sees each
    // second pass.
    void PassSeconds(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            clock.Tick(clock.runtime + 1);
        }
    }
    double SecondsLeft(const MapBuilderConstructor& site) const {
        return site.FinishConstructionDate().SecondsSince(clock.Now());
    }

    ConstructionTest::FakeClock clock;
    FakeAdService service;
    Mirewick::PlayerCurrencyData wallet;
    Mirewick::SO_PurchaseItemData perMinute;
    std::unique_ptr<AdsTest::TicketBackpack> backpack;
    GridTest::GridScene town;
    Engine::FixedStepDriver driver{town.scene};
    ConstructionTest::Panel panel{town.scene};
    Mirewick::SO_BuildingID cottage{"ResidentHouse", "Frog Cottage"};
    Mirewick::SO_ID sfx{"Sfx"};
    Mirewick::LoadingController* loading = nullptr;
    Engine::UiButton* adsButton = nullptr;
    WatchingAdsPrompt::Authored view;
    WatchingAdsPrompt* prompt = nullptr;
};

TEST_F(AdSkipConstruction, AWatchedAdTakesTenMinutesOffOnceAndPaysNothingElse) {
    MapBuilderConstructor& site = Build("ResidentHouse-1", SQUARE, 1800.0);
    AskForAnAd(site);
    WatchToTheEnd();
    // 1800 seconds less the ad's 600 leaves 1200. No tick happens between building and checking,
    // so the figure is exact.
    EXPECT_DOUBLE_EQ(SecondsLeft(site), 1200.0);
    EXPECT_EQ(wallet.PlayerShinyPebbles, 50);
    EXPECT_FALSE(loading->IsShowing());
    EXPECT_FALSE(panel.component->IsPanelShowing()) << "the shortened site closes its panel";
}

TEST_F(AdSkipConstruction, AWaitOfLessThanTenMinutesEndsOnTheNextSecond) {
    std::vector<std::string> finished;
    // Collects the ID from each finish event, so comparing the whole list also catches a site that
    // finishes twice.
    auto sub = Mirewick::StaticEventsManager::OnConstructionFinished.Subscribe(
        [&](const std::string& id, Vec2Int, std::int64_t) { finished.push_back(id); });
    MapBuilderConstructor& site = Build("ResidentHouse-1", SQUARE, 30.0);
    AskForAnAd(site);
    WatchToTheEnd();
    // The reward takes 600 seconds from a wait of 30, yet finishing is not announced within the
    // reward itself; the clock's next tick does that.
    EXPECT_TRUE(finished.empty());
    PassSeconds(1);
    EXPECT_EQ(finished, (std::vector<std::string>{"ResidentHouse-1"}));
}

TEST_F(AdSkipConstruction, ASecondAdWithinFiveMinutesIsRefusedAndATicketWorksInstead) {
    MapBuilderConstructor& first = Build("ResidentHouse-1", SQUARE, 3600.0);
    MapBuilderConstructor& second = Build("ResidentHouse-2", {{5, 5}}, 3600.0);
    AskForAnAd(first);
    WatchToTheEnd();
    // One minute is well inside the pause that the first ad started, and it also takes 60 seconds
    // off both sites.
    PassSeconds(60);

    AskForAnAd(second);
    EXPECT_FALSE(view.watchAdsButton->IsInteractable());
    EXPECT_FALSE(view.watchAdsButton->Click());
    // The single show is the first site's ad; the refused click sent no request to the service.
    EXPECT_EQ(service.shows.size(), 1u);
    EXPECT_FALSE(view.skipAdsButton->IsInteractable()) << "no ticket yet";
    ASSERT_TRUE(view.closePromptAdsButton->Click());
    EXPECT_DOUBLE_EQ(SecondsLeft(second), 3600.0 - 60.0);

    // The ticket arrives between two openings of the prompt. The pause still blocks the video, so
    // this shows that tickets do not depend on it.
    backpack->GiveTickets(1);
    AskForAnAd(second);
    ASSERT_TRUE(view.skipAdsButton->Click());
    // 3600 - 60 - 600 = 2940 seconds, the same cut as a watched ad gives.
    EXPECT_DOUBLE_EQ(SecondsLeft(second), 3600.0 - 60.0 - 600.0);
    EXPECT_EQ(backpack->Tickets(), 0);
    EXPECT_DOUBLE_EQ(SecondsLeft(first), 3600.0 - 60.0 - 600.0) << "the first site was shortened once";
}

// One way for a show to end without a reward; `end` makes the fake service give that answer after
// the ad has been started.
struct UnpaidCase {
    const char* name;
    std::function<void(FakeAdService&)> end;
    // Listed by name, not as a dump of its bytes.
    friend void PrintTo(const UnpaidCase& c, std::ostream* os) { *os << c.name; }
};

struct AdSkipConstructionUnpaid : AdSkipConstruction, ::testing::WithParamInterface<UnpaidCase> {};

TEST_P(AdSkipConstructionUnpaid, LeavesTheSiteAsItWas) {
    MapBuilderConstructor& site = Build("ResidentHouse-1", SQUARE, 1800.0);
    AskForAnAd(site);
    ASSERT_TRUE(view.watchAdsButton->Click());
    GetParam().end(service);
    EXPECT_DOUBLE_EQ(SecondsLeft(site), 1800.0);
    EXPECT_FALSE(loading->IsShowing());
    // An unpaid ad must not start the pause, or the player would lose the next chance to watch
    // without having gained anything.
    EXPECT_FALSE(prompt->IsAdsCooldown());
    EXPECT_EQ(wallet.PlayerShinyPebbles, 50);
}

// ByName turns the `name` field into the test's suffix, as in
// Ends/AdSkipConstructionUnpaid.LeavesTheSiteAsItWas/Skipped, so the names must stay unique.
INSTANTIATE_TEST_SUITE_P(
    Ends, AdSkipConstructionUnpaid,
    ::testing::Values(UnpaidCase{"Skipped", [](FakeAdService& s) { s.AnswerShowComplete(State::SKIPPED); }},
                      UnpaidCase{"ShowFailed", [](FakeAdService& s) { s.AnswerShowFailure(); }}),
    CaseNames::ByName());

TEST_F(AdSkipConstruction, ARewardArrivingAfterTheSiteFinishedChangesNothingAndSpendsNoTicket) {
    MapBuilderConstructor& site = Build("ResidentHouse-1", SQUARE, 20.0);
    AskForAnAd(site);
    ASSERT_TRUE(view.watchAdsButton->Click());
    // 21 ticks carry a 20-second wait past its end, and the frame after them lets the scene drop
    // the finished site, which the lookup below confirms.
    PassSeconds(21);  // the site finishes while the ad plays
    driver.Advance(1);
    ASSERT_EQ(town.scene.Find(Mirewick::World::IMapBuilderConstructor::TEMPLATE_NAME), nullptr);
    MapBuilderConstructor& next = Build("ResidentHouse-2", SQUARE, 1800.0);  // a new site on its cells

    // If the late reward looked its site up by cell, it would hit the new one and leave 1200
    // seconds.
    service.AnswerShowComplete(State::COMPLETED);
    EXPECT_DOUBLE_EQ(SecondsLeft(next), 1800.0);
    EXPECT_FALSE(loading->IsShowing());

    // Nor does a ticket go on a wait that ended while the prompt was open.
    backpack->GiveTickets(1);
    // Uses a free cell, as the previous site still occupies the square.
    MapBuilderConstructor& quick = Build("ResidentHouse-3", {{6, 6}}, 2.0);
    AskForAnAd(quick);
    PassSeconds(3);
    EXPECT_FALSE(prompt->IsPromptShowing());
    // The prompt has closed itself by now, so the action is called directly rather than through
    // its button; the ticket count must stay at 1.
    prompt->SkipAdsAction();
    EXPECT_EQ(backpack->Tickets(), 1);
}

TEST_F(AdSkipConstruction, ARewardForASiteRemovedMidAdReachesNoOtherSite) {
    MapBuilderConstructor& site = Build("ResidentHouse-1", SQUARE, 1800.0);
    AskForAnAd(site);
    ASSERT_TRUE(view.watchAdsButton->Click());
    site.DeactiveSceneObject();  // gone while its wait still runs
    driver.Advance(1);
    MapBuilderConstructor& next = Build("ResidentHouse-2", SQUARE, 1800.0);

    service.AnswerShowComplete(State::COMPLETED);  // the reward runs: the wait it was for is not over
    EXPECT_DOUBLE_EQ(SecondsLeft(next), 1800.0);
    // The running pause proves that the completed ad was accepted, so the other site's untouched
    // 1800 seconds do not come from the answer being dropped.
    EXPECT_TRUE(prompt->IsAdsCooldown());
}

}  // namespace
