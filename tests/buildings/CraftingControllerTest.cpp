/*
 * Drives one building's crafting through its life: pay the fee, wait, finish, collect, and also
 * resume from a saved date or skip the wait. The fixture builds a CraftingController with its
 * indicator, runs its start-up routine on the host and records the sounds and save requests it
 * causes. Time moves only through the test clock, whose one-second ticks let the controller notice
 * that a batch is over. A batch counts as finished on the first tick after its end second, so a
 * 60-second recipe needs 61 ticks. It stays in process until it is collected.
 */
#include "buildings/CraftingController.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "EconomyTestSupport.h"
#include "buildings/CraftingIndicator.h"
#include "core/PlayerDataEvents.h"
#include "core/SO_ID.h"
#include "core/StaticEventsManager.h"
#include "engine/SceneObject.h"
#include "persistence/StaticPlayerBackpack.h"

using EconomyTest::EconomyFixture;
using Mirewick::CraftingBuildingData;
using Mirewick::PaymentCurrency;
using Mirewick::PlayerItemTransmissionData;
using Mirewick::StaticEventsManager;
using Mirewick::World::CraftingController;
using Mirewick::World::CraftingIndicator;

namespace {

/// A building's crafting with two recipes: a minute for a tea (40 Pebbles) and three for two
/// breads (2 ShinyPebbles); it counts the saves it asks for.
struct CraftingTest : EconomyFixture {
    Mirewick::SO_ID started{"hammer"};
    Mirewick::SO_ID claimed{"chime"};
    std::vector<CraftingBuildingData> recipes;
    CraftingIndicator* indicator = nullptr;
    std::unique_ptr<CraftingController> crafting;
    int saves = 0;
    // Holds addresses, so the tests tell the start sound from the claim sound by identity with
    // `started` and `claimed`.
    std::vector<const Mirewick::SO_ID*> sounds;

    CraftingTest() {
        CraftingBuildingData brew;
        brew.ProcessingTime = 60;
        brew.Prices = {{PaymentCurrency::Currency_ID::Pebbles, 40}};
        brew.ItemCollected = {&tea, 1};
        brew._sfxOnCraftingStarted = &started;
        brew._sfxOnCraftingClaimed = &claimed;
        CraftingBuildingData bake;
        bake.ProcessingTime = 180;
        bake.Prices = {{PaymentCurrency::Currency_ID::ShinyPebbles, 2}};
        bake.ItemCollected = {&bread, 2};
        recipes = {brew, bake};
        listening.push_back(StaticEventsManager::PlaySoundEffect.Subscribe(
            [this](const Mirewick::SO_ID* s) { sounds.push_back(s); }));
        // No saved item and a zero date stand for a building that has no batch to resume.
        Make(std::nullopt, 0);
    }

    /// The controller as the builder makes it from a record, started on the host.
    void Make(std::optional<PlayerItemTransmissionData> saved, std::int64_t finishTicks) {
        // The old controller is destroyed first; plain assignment below would build the new one
        // while the old one still existed.
        crafting.reset();
        indicator = scene.Instantiate(CraftingIndicator::Template(), &host.Object())
                        .GetComponent<CraftingIndicator>();
        crafting = std::make_unique<CraftingController>("Cafe-1", recipes, saved, finishTicks, indicator);
        // One lambda serves all three callbacks, so `saves` counts requests without telling which
        // event raised them.
        auto save = [this] { ++saves; };
        crafting->SetCraftingEventCallbacks(save, save, save);
        host.StartRoutine(crafting->StartInitialize(&host.Object(), {2.0f, 3.0f}, 15.0f));
        // Start-up is a routine that waits for the clock, so frames have to pass before the
        // controller can be used. With `clock.ready` false it is still waiting when Make returns.
        Frames();
    }
};

}  // namespace

TEST_F(CraftingTest, StartingPaysTheFeeAndRunsUntilTheProcessingTimeIsOver) {
    EXPECT_FALSE(crafting->IsProcess());
    ASSERT_TRUE(crafting->StartCraftingItem(recipes[0]));
    EXPECT_EQ(wallet.PlayerPebbles, 960);
    EXPECT_TRUE(crafting->IsProcess());
    // The runtime second is 0 here, so the end is 0 + 60.
    EXPECT_EQ(crafting->CurrentCraftingFinishInRuntime(), 60.0);
    EXPECT_EQ(crafting->LastCraftingFinishTime(), EconomyTest::START.AddSeconds(60));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(sounds, (std::vector<const Mirewick::SO_ID*>{&started}));

    // The end second itself does not count as finished: tick 60 is still running, tick 61 is the
    // first one past it.
    clock.Pass(60);
    EXPECT_FALSE(crafting->IsFinished());
    EXPECT_FALSE(indicator->IsShown());
    clock.Pass(1);
    EXPECT_TRUE(crafting->IsFinished());
    EXPECT_TRUE(indicator->IsShown());
    EXPECT_EQ(indicator->SpriteIcon().path, "items/Tea.svg");
    // Finished is not idle: the batch occupies the controller until it is collected.
    EXPECT_TRUE(crafting->IsProcess());
}

TEST_F(CraftingTest, AFeeThatCannotBePaidChangesNothing) {
    struct Case {
        std::int32_t pebbles, shiny;
        std::size_t recipe;
        bool starts;
    };
    // One Pebble short, then exactly enough; the same for a fee in ShinyPebbles.
    for (const Case& c :
         {Case{39, 20, 0, false}, Case{40, 20, 0, true}, Case{1000, 1, 1, false}, Case{1000, 2, 1, true}}) {
        SCOPED_TRACE(c.pebbles);
        // A new controller for each case, since a batch started by the case before would make the
        // next start fail for another reason.
        Make(std::nullopt, 0);
        SetWallet(c.pebbles, c.shiny);
        floatingTexts.clear();
        saves = 0;
        EXPECT_EQ(crafting->StartCraftingItem(recipes[c.recipe]), c.starts);
        EXPECT_EQ(crafting->IsProcess(), c.starts);
        if (c.starts) {
            // Only one currency is charged, so the sum of both is enough to check the fee: 40 + 20
            // - 40 leaves 20, and 1000 + 2 - 2 leaves 1000.
            EXPECT_EQ(wallet.PlayerPebbles + wallet.PlayerShinyPebbles,
                      c.pebbles + c.shiny - (c.recipe == 0 ? 40 : 2));
            EXPECT_TRUE(floatingTexts.empty());
        } else {
            EXPECT_EQ(wallet.PlayerPebbles, c.pebbles);
            EXPECT_EQ(wallet.PlayerShinyPebbles, c.shiny);
            // The text is the same when the missing currency is ShinyPebbles.
            EXPECT_EQ(floatingTexts, (std::vector<std::string>{"Not Enough Pebbles"}));
            EXPECT_EQ(saves, 0);
        }
    }
}

TEST_F(CraftingTest, ASecondStartWhileABatchRunsChargesNothing) {
    ASSERT_TRUE(crafting->StartCraftingItem(recipes[0]));
    EXPECT_FALSE(crafting->StartCraftingItem(recipes[0]));
    EXPECT_FALSE(crafting->StartCraftingItem(recipes[1]));
    // 1000 - 40: the fee is taken once, and the refused bread recipe leaves the 20 ShinyPebbles
    // alone.
    EXPECT_EQ(wallet.PlayerPebbles, 960);
    EXPECT_EQ(wallet.PlayerShinyPebbles, 20);
    EXPECT_EQ(crafting->CurrentItemOnCraft()->ItemData, &tea);
}

TEST_F(CraftingTest, CollectingBeforeTheEndGivesNothingAndKeepsTheBatch) {
    ASSERT_TRUE(crafting->StartCraftingItem(recipes[1]));
    // Bread takes 180 seconds, so 100 is too early; the 81 ticks further down bring the runtime to
    // 181, the first tick past the end.
    clock.Pass(100);
    EXPECT_FALSE(crafting->CollectCrafting());
    EXPECT_TRUE(crafting->IsProcess());
    EXPECT_EQ(Held("Bread"), 0);

    clock.Pass(81);
    const auto collected = crafting->CollectCrafting();
    ASSERT_TRUE(collected);
    EXPECT_EQ(collected->ItemData, &bread);
    EXPECT_EQ(Held("Bread"), 2);
    EXPECT_FALSE(crafting->IsProcess());
    EXPECT_FALSE(indicator->IsShown());
    // A second collection finds nothing.
    EXPECT_FALSE(crafting->CollectCrafting());
    EXPECT_EQ(Held("Bread"), 2);
}

TEST_F(CraftingTest, CollectingPlaysTheRecipesClaimSoundAndAsksForASave) {
    ASSERT_TRUE(crafting->StartCraftingItem(recipes[0]));
    clock.Pass(61);
    // Starting the batch already played a sound and asked for a save; both are cleared so that
    // only the collection is measured.
    sounds.clear();
    saves = 0;
    ASSERT_TRUE(crafting->CollectCrafting());
    EXPECT_EQ(sounds, (std::vector<const Mirewick::SO_ID*>{&claimed}));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(Held("Tea"), 1);
}

TEST_F(CraftingTest, AFullBackpackLeavesTheBatchFinishedToCollectLater) {
    ASSERT_TRUE(crafting->StartCraftingItem(recipes[1]));
    clock.Pass(181);
    // Leaves room for one more bread while the batch yields two, so adding it would exceed the
    // 32-bit limit.
    ASSERT_TRUE(Mirewick::World::StaticPlayerBackpack::IsValidIncrease(
        {&bread, std::numeric_limits<std::int32_t>::max() - 1}));
    saves = 0;
    EXPECT_FALSE(crafting->CollectCrafting());
    EXPECT_TRUE(crafting->IsProcess());
    EXPECT_TRUE(crafting->IsFinished());
    EXPECT_TRUE(indicator->IsShown());
    EXPECT_EQ(saves, 0);

    // Taking 10 out leaves the maximum minus 11; the two collected breads bring it to the maximum
    // minus 9.
    ASSERT_TRUE(Mirewick::World::StaticPlayerBackpack::IsValidDecrease({&bread, 10}));
    ASSERT_TRUE(crafting->CollectCrafting());
    EXPECT_EQ(Held("Bread"), std::numeric_limits<std::int32_t>::max() - 9);
}

TEST_F(CraftingTest, ABatchSavedBeforeTheGameClosedResumesFromItsDate) {
    struct Case {
        double finishIn;    // seconds from this start to the saved end
        int ticksToFinish;  // ticks of play until the indicator shows
    };
    // Finished while away (2 minutes away from a 1-minute batch), 30 s still to go, and a clock
    // that went back an hour since the batch began: the wait is longer, never shorter.
    for (const Case& c : {Case{-60, 1}, Case{30, 31}, Case{3660, 3661}}) {
        SCOPED_TRACE(c.finishIn);
        // Sets the runtime second back to 0 without moving the calendar, so the saved end lies
        // exactly `finishIn` seconds from runtime 0.
        clock.Restart(0);
        Make(PlayerItemTransmissionData{&tea, 1}, clock.now.AddSeconds(c.finishIn).Ticks());
        EXPECT_TRUE(crafting->IsProcess());
        // Even an overdue batch is not shown at start-up; it takes one tick to be noticed. In that
        // case the Pass below runs zero ticks.
        EXPECT_FALSE(indicator->IsShown());
        clock.Pass(c.ticksToFinish - 1);
        EXPECT_FALSE(indicator->IsShown());
        clock.Pass(1);
        EXPECT_TRUE(indicator->IsShown());
        ASSERT_TRUE(crafting->CollectCrafting());
    }
}

TEST_F(CraftingTest, StartUpWaitsForTheClocksData) {
    clock.ready = false;
    // The clock must be unready before Make, because Make already runs two frames of the start-up
    // routine.
    Make(PlayerItemTransmissionData{&tea, 1}, clock.now.AddSeconds(-5).Ticks());
    Frames(5);
    EXPECT_FALSE(crafting->IsProcess());
    clock.ready = true;
    Frames();
    EXPECT_TRUE(crafting->IsProcess());
    // An end five seconds in the past becomes a negative runtime second, since the runtime counts
    // from 0 at this start.
    EXPECT_LT(crafting->CurrentCraftingFinishInRuntime(), 0.0);
}

TEST_F(CraftingTest, ASavedItemNoRecipeMakesAnyMoreIsIdle) {
    // The end date is still 30 seconds ahead, but without an item there is nothing to wait for, so
    // the date must not block a new batch.
    Make(PlayerItemTransmissionData{nullptr, 3}, clock.now.AddSeconds(30).Ticks());
    EXPECT_FALSE(crafting->IsProcess());
    EXPECT_TRUE(crafting->StartCraftingItem(recipes[0]));
}

TEST_F(CraftingTest, APartialSkipLeavesTheRestOfTheWaitHoweverLongTheGameHasRun) {
    // Makes the runtime differ from the time since the batch began. The new end has to be 5000 +
    // 300 = 5300, shown at tick 5301; leaving out the 5000 would finish it at once.
    clock.Pass(5000);
    ASSERT_TRUE(crafting->StartCraftingItem(recipes[1]));
    saves = 0;
    // What the skip-time prompt hands back for a partial skip: five minutes before a later end.
    crafting->SkipProcessingTime(clock.now.AddSeconds(300));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(crafting->LastCraftingFinishTime(), clock.now.AddSeconds(300));
    clock.Pass(300);
    EXPECT_FALSE(indicator->IsShown());
    clock.Pass(1);
    EXPECT_TRUE(indicator->IsShown());
}

TEST_F(CraftingTest, AFullSkipFinishesOnTheNextTick) {
    ASSERT_TRUE(crafting->StartCraftingItem(recipes[1]));
    // The end becomes the current second, and the next tick is the first one past it.
    crafting->SkipProcessingTime(clock.now);
    clock.Pass(1);
    EXPECT_TRUE(crafting->IsFinished());
}

TEST_F(CraftingTest, ADeactivatedControllerStopsButKeepsItsBatch) {
    ASSERT_TRUE(crafting->StartCraftingItem(recipes[0]));
    crafting->DeactiveCraftingController();
    // Twice the processing time, so a controller that still listened to the ticks would have
    // finished.
    clock.Pass(120);
    EXPECT_FALSE(crafting->IsFinished());
    EXPECT_FALSE(indicator->IsShown());
    EXPECT_TRUE(crafting->IsProcess());
    EXPECT_EQ(crafting->CurrentItemOnCraft()->ItemData, &tea);
}

TEST_F(CraftingTest, TheIndicatorFloatsAtTheGivenPlaceUnderTheBuilding) {
    EXPECT_EQ(indicator->Object().Parent(), &host.Object());
    EXPECT_EQ(indicator->Object().WorldPosition(), (Engine::Vec3{2.0f, 3.0f, 0.0f}));
    EXPECT_FALSE(indicator->IsShown());
}

TEST_F(CraftingTest, TheFinishTutorialStartsOnceWhileItIsNotDone) {
    Mirewick::SO_ID tutorial{"Tutorial_Craft"};
    bool done = false;
    Mirewick::World::PlayerDataEvents::IsTutorialSaved = [&](const Mirewick::SO_ID*) { return done; };
    std::vector<std::string> crafted;
    int triggered = 0;
    listening.push_back(StaticEventsManager::SetCraftBuildingTutorial.Subscribe(
        [&](const std::string& id) { crafted.push_back(id); }));
    listening.push_back(StaticEventsManager::TriggerTutorial.Subscribe(
        [&](const Mirewick::SO_ID* id, int) { triggered += id == &tutorial ? 1 : 0; }));
    crafting->SetCraftingTutorialID(&tutorial);
    ASSERT_TRUE(crafting->StartCraftingItem(recipes[0]));
    clock.Pass(61);
    EXPECT_EQ(crafted, (std::vector<std::string>{"Cafe-1"}));
    EXPECT_EQ(triggered, 1);

    ASSERT_TRUE(crafting->CollectCrafting());
    // The second batch finishes like the first, but with the tutorial reported as saved the count
    // stays at 1.
    done = true;
    ASSERT_TRUE(crafting->StartCraftingItem(recipes[0]));
    clock.Pass(61);
    EXPECT_EQ(triggered, 1);
    Mirewick::World::PlayerDataEvents::IsTutorialSaved = nullptr;
}
