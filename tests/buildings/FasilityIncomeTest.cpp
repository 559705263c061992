/*
 * Drives a facility and its income bubble through visits, collection, editing mode, removal from
 * the map and time spent away from the game. Make builds the two as a pair, wires the facility's
 * callbacks to the fixture's lists and runs its start-up routine, so a test can read the store at
 * once. Tests then either hand frogs straight to the facility or let the clock bring them, and
 * compare the store, the slots, the bubble and the wallet. The wallet starts at 1000 Pebbles, so
 * one collected unit shows as 1008.
 */
#include "buildings/FasilityIncome.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EconomyTestSupport.h"
#include "buildings/IdleIncomeIndicator.h"
#include "core/StaticEventsManager.h"
#include "frogs/FrogTestSupport.h"
#include "ui/ParticleEffectObj.h"
#include "world/SO_BuildingID.h"

using Mirewick::StaticEventsManager;
using Mirewick::World::FasilityIncome;
using Mirewick::World::IdleIncomeIndicator;

namespace {

/// A facility of a town with real frogs: two visitor slots, ten-second visits paying 5 Pebbles,
/// collected in units of 8, fronted by the game's income bubble.
struct FacilityTest : ::testing::Test, FrogTest::FrogWorld, EconomyTest::EconomyState {
    Mirewick::SO_BuildingID cafe{"Cafe", "Lily Cafe"};
    Engine::SceneObject& owner = scene.CreateObject("Cafe");
    EconomyTest::Host& host = owner.AddComponent<EconomyTest::Host>();
    std::shared_ptr<FasilityIncome> income;
    IdleIncomeIndicator* indicator = nullptr;
    // Slot index and true for a frog going in, false for one coming out, in the order reported.
    std::vector<std::pair<int, bool>> visits;
    int saves = 0;
    std::vector<std::string> floated;

    FacilityTest() {
        listening.push_back(StaticEventsManager::ShowingFloatingText.Subscribe(
            [this](const std::string& text, Engine::Vec2, auto, auto) { floated.push_back(text); }));
        Make(2, 10.0f, 5.0f, 8, 0.0f, clock.now.AddSeconds(-86400));
    }

    // Replaces the current pair, so a test can call it again for a facility with another store or
    // finish time.
    void Make(int capacity, float visit, float pay, int unit, float stored, Engine::DateTime finished) {
        if (indicator) {
            indicator->DeactiveIdleIncome();
        }
        // The constructor wants the unit before the capacity, while Make takes the capacity first;
        // both are plain ints, so a swap would still compile.
        income =
            std::make_shared<FasilityIncome>(&cafe, visit, pay, unit, capacity, stored, finished.Ticks());
        income->SetObjectPosition({3.0f, 3.0f, 0.0f});
        income->SetFrogVisitAction([this](int slot, bool in) { visits.emplace_back(slot, in); });
        income->SetOnIncomeChanged([this] { ++saves; });
        indicator =
            scene.Instantiate(IdleIncomeIndicator::Template(), &owner).GetComponent<IdleIncomeIndicator>();
        indicator->Initialize(income);
        host.StartRoutine(income->Initialize(nullptr));
        Step(2);
    }

    /// A frog standing in the town.
    Frog* Frog_() { return Spawn({10.0f, 10.0f, 0.0f}); }
};

}  // namespace

TEST_F(FacilityTest, VisitsPayIntoTheStoreWhichIsCollectedInWholeUnits) {
    Frog* a = Frog_();
    Frog* b = Frog_();
    // Handing the frog over directly skips the walk, so the visit starts at this very second.
    income->OnFrogReachDestiny(a);
    income->OnFrogReachDestiny(b);
    EXPECT_EQ(visits, (std::vector<std::pair<int, bool>>{{0, true}, {1, true}}));
    EXPECT_EQ(income->GetCurrentVisitorsSlotState(), (std::vector<bool>{true, true}));
    EXPECT_FALSE(indicator->IsShown());

    // Pay comes when a visit ends and not bit by bit: nothing after 9 seconds, 2 × 5 = 10 after
    // the tenth. Each of the two payments announces a change, hence two saves.
    clock.Pass(9);
    EXPECT_EQ(income->GetIncomePebblesNotClaimedYet(), 0.0f);
    clock.Pass(1);
    EXPECT_EQ(income->GetIncomePebblesNotClaimedYet(), 10.0f);
    EXPECT_EQ(income->GetCurrentVisitorsSlotState(), (std::vector<bool>{false, false}));
    EXPECT_TRUE(indicator->IsShown());
    EXPECT_EQ(saves, 2);

    ASSERT_TRUE(indicator->CollectIdleIncome());
    EXPECT_EQ(wallet.PlayerPebbles, 1008);
    EXPECT_EQ(income->GetIncomePebblesNotClaimedYet(), 2.0f);
    EXPECT_EQ(floated, (std::vector<std::string>{"8"}));
    EXPECT_FALSE(indicator->IsShown());
    // The 2 Pebbles left are less than a unit of 8, so a second collect fails and the wallet stays
    // put.
    EXPECT_FALSE(indicator->CollectIdleIncome());
    EXPECT_EQ(wallet.PlayerPebbles, 1008);
}

// A store has to hold more than a unit before it can be collected. From 16 one unit of 8 goes, and
// the 8 that stay are exactly one unit and so not yet collectable.
TEST_F(FacilityTest, AStoreOfExactlyTwoUnitsPaysOneAndKeepsTheOther) {
    Make(2, 10.0f, 5.0f, 8, 16.0f, clock.now);
    ASSERT_TRUE(indicator->IsShown());
    ASSERT_TRUE(indicator->CollectIdleIncome());
    EXPECT_EQ(wallet.PlayerPebbles, 1008);
    EXPECT_EQ(income->GetIncomePebblesNotClaimedYet(), 8.0f);
    EXPECT_FALSE(income->IsCollectIncome());
    EXPECT_FALSE(indicator->IsShown());
}

TEST_F(FacilityTest, OneFrogIsCalledEachSecondWhileThereIsRoom) {
    for (int i = 0; i < 3; ++i) {
        Frog_();
    }
    clock.Pass(1);
    // A frog counts as a visitor from the moment it is called, while it is still walking. That
    // keeps three frogs from being called for two slots.
    EXPECT_EQ(income->CurrentVisitorsCount(), 1);
    clock.Pass(1);
    EXPECT_EQ(income->CurrentVisitorsCount(), 2);
    clock.Pass(3);
    EXPECT_EQ(income->CurrentVisitorsCount(), 2);
}

TEST_F(FacilityTest, ACalledFrogWalksInVisitsAndLeavesAgain) {
    Frog* frog = Frog_();
    clock.Pass(1);
    ASSERT_EQ(income->CurrentVisitorsCount(), 1);
    ASSERT_TRUE(RunUntil([&] { return !visits.empty(); }, 60.0));
    EXPECT_EQ(visits.front(), (std::pair<int, bool>{0, true}));
    EXPECT_EQ(frog->CurrentActivity(), Frog::Activity::InFacility);
    clock.Pass(10);
    EXPECT_EQ(visits.back(), (std::pair<int, bool>{0, false}));
    EXPECT_EQ(income->GetIncomePebblesNotClaimedYet(), 5.0f);
    EXPECT_NE(frog->CurrentActivity(), Frog::Activity::InFacility);
}

TEST_F(FacilityTest, AFrogArrivingAtAFacilityTakenOffTheMapGoesBackAndPaysNothing) {
    Frog* frog = Frog_();
    income->DeactiveIdleIncome();
    income->OnFrogReachDestiny(frog);
    EXPECT_TRUE(visits.empty());
    clock.Pass(20);
    EXPECT_EQ(income->GetIncomePebblesNotClaimedYet(), 0.0f);
    // What the frog does next is left open; it only must not be stuck inside the facility.
    EXPECT_TRUE(frog->IsReadyToNextDestination() || frog->CurrentActivity() != Frog::Activity::InFacility);
}

TEST_F(FacilityTest, TakenOffTheMapItSendsItsVisitorsBackAndCallsNoMore) {
    Frog* frog = Frog_();
    income->OnCallingFrog(frog);
    income->OnFrogReachDestiny(frog);
    // A free frog that could still be called: if it were, the count below would be 2.
    Frog_();
    income->DeactiveIdleIncome();
    clock.Pass(30);
    EXPECT_EQ(income->GetIncomePebblesNotClaimedYet(), 0.0f);
    EXPECT_EQ(income->CurrentVisitorsCount(), 1);
    EXPECT_TRUE(frog->Object().IsActiveSelf());
}

TEST_F(FacilityTest, EditingModeHidesTheBubbleUntilItEnds) {
    Make(2, 10.0f, 5.0f, 8, 20.0f, clock.now);
    ASSERT_TRUE(indicator->IsShown());
    StaticEventsManager::OnEditingModeStateChanged.Invoke(true);
    EXPECT_FALSE(indicator->IsShown());
    StaticEventsManager::OnEditingModeStateChanged.Invoke(false);
    EXPECT_TRUE(indicator->IsShown());
    ASSERT_TRUE(indicator->CollectIdleIncome());
    StaticEventsManager::OnEditingModeStateChanged.Invoke(true);
    // The collect has left too little in the store for another unit, so the end of editing mode
    // must not bring the bubble back.
    StaticEventsManager::OnEditingModeStateChanged.Invoke(false);
    EXPECT_FALSE(indicator->IsShown());
}

// ---------------------------------------------------------------------------------------------
// Time away

TEST(FasilityIncomeOffline, VisitsOfTimeAwayAreAllButTheLastWholeVisit) {
    struct Case {
        double budget, visit;
        std::int64_t visits;
    };
    // The result is the quotient rounded up, less one, and not below zero: 601 / 600 gives 1, but
    // 600 / 600 gives 0, because a visit ending exactly with the budget is left out. A negative
    // budget or a zero visit length gives 0.
    for (const Case& c : {Case{10800, 600, 17}, Case{3600, 600, 5}, Case{599, 600, 0}, Case{600, 600, 0},
                          Case{601, 600, 1}, Case{28800, 30, 959}, Case{-500, 30, 0}, Case{100, 0, 0}}) {
        EXPECT_EQ(FasilityIncome::OfflineVisits(c.budget, c.visit), c.visits) << c.budget << " / " << c.visit;
    }
}

TEST_F(FacilityTest, TimeAwayEarnsWithinTheIdleCap) {
    struct Case {
        const char* what;
        double away;         // seconds since the last visit to the game
        double finishedAgo;  // seconds since the facility was finished
        float stored;
        // The stored Pebbles plus 10 for each visit of one slot, although the facility has two:
        // three hours hold 18 visits, less the last, so 170. A store of 100 stands for ten visits,
        // or 6000 seconds of the 28800 allowed; the other 22800 give 37 visits and 370.
        float expectedStore;
        int capHours = 8;
    };
    // 600-second visits at 10 Pebbles, an 8-hour cap unless a clock tower raised it.
    const std::vector<Case> cases = {
        {"three hours", 3 * 3600, 86400, 0, 170},
        {"half a minute", 30, 86400, 0, 0},
        {"exactly an hour", 3600, 86400, 0, 50},
        {"finished ten minutes ago", 3 * 3600, 600, 0, 0},
        {"finished twenty minutes ago", 3 * 3600, 1200, 0, 10},
        {"thirty days, held to the cap", 30 * 86400.0, 40 * 86400.0, 0, 470},
        {"the store counts against the cap", 30 * 86400.0, 40 * 86400.0, 100, 100 + 370},
        {"the clock went back", -7200, 86400, 40, 40},
        {"thirty days with a tower's twelve hours", 30 * 86400.0, 40 * 86400.0, 0, 710, 12},
        {"a year away with a tower's year", 400 * 86400.0, 800 * 86400.0, 0, 525590, 24 * 365},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cap and the clock must be set before Make, which works out the earnings while it
        // starts the facility.
        clock.idleCapSeconds = c.capHours * 3600;
        clock.Restart(c.away);
        Make(2, 600.0f, 10.0f, 8, c.stored, clock.now.AddSeconds(-c.finishedAgo));
        EXPECT_EQ(income->GetIncomePebblesNotClaimedYet(), c.expectedStore);
    }
}
