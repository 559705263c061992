/*
 * Drives the frog population through the game's static channels and checks how many frogs there
 * are, where they start and what is reported. Town puts a FrogManager, an object pool and a
 * FrogInitializeSpawner on a loaded grid and records the reports in vectors. Until OnGameReady,
 * requests for frogs are only counted; that event makes them together on the starting block, and
 * later requests make frogs at once where they were asked for. Removals take free frogs and park
 * them in the pool, and a removal that finds none is retried from the one-second tick.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FrogTestSupport.h"
#include "buildings/BuildingUniqueFunctionEffectAction.h"
#include "core/StaticFrogManager.h"
#include "core/StaticMilestoneManager.h"
#include "frogs/FrogInitializeSpawner.h"
#include "world/GridTestSupport.h"
#include "world/SO_BuildingID.h"

using Engine::Vec2;
using Engine::Vec3;
using Mirewick::StaticEventsManager;

namespace {

/// The town grid (36 × 36 cells), the frogs and their spawner, with every channel the frog
/// layer reports to recorded.
struct Town : GridTest::GridScene {
    // These pointers own nothing; the components belong to objects of the scene in the base.
    PathfindingService* service = nullptr;
    FrogManager* manager = nullptr;
    FrogInitializeSpawner* spawner = nullptr;
    Mirewick::ObjPoolingManager* pool = nullptr;
    std::vector<int> populations;
    std::vector<std::pair<std::string, int>> lifetime;
    std::vector<std::string> progress;
    int randomPicks = 0;
    // Declared after the vectors, so it is destroyed before them; the callbacks write into those
    // vectors through this.
    std::vector<Engine::Subscription> listeners;

    Town() {
        Load({GridTest::Region({0, 0}, {36, 36})});
        Engine::SceneObject& managers = scene.CreateObject("managers");
        service = &managers.AddComponent<PathfindingService>();
        GridGraph& map = service->AddGraph("Map Graph");
        map.SetGeometry(GridGeometry::AlignedTo(tiles, {0, 0}, 36, 36));
        // Scanned by hand, once the geometry is set, because this fixture adds no AStarManager to
        // do it.
        map.Scan();
        service->AddGraph("Pond Graph");
        // The first id comes back through UpdateRequirementProgress into progress, the second
        // through UpdateCommonEventData into lifetime.
        manager = &managers.AddComponent<FrogManager>(&scene.CreateObject("Frogs"),
                                                      FrogCountEvent{"Requirement", "FrogsCame"});
        pool = &managers.AddComponent<Mirewick::ObjPoolingManager>(
            std::vector<Mirewick::ObjPoolingTemplate>{
                FrogsAssembly::FrogPoolTemplate(service, FrogsAssembly::DefaultFrog())},
            &scene.CreateObject("pool"));
        spawner = &managers.AddComponent<FrogInitializeSpawner>();
        // A fixed seed keeps the spawner's random choices the same from run to run.
        spawner->SetRandomSeed(11);
        // This alone makes no frog: IsInitialize stays false and the count stays 0 until
        // OnGameReady.
        spawner->Initialize();
        listeners.push_back(StaticEventsManager::OnPopulationsFrogUpdate.Subscribe(
            [this](int n) { populations.push_back(n); }));
        listeners.push_back(StaticEventManager::UpdateCommonEventData.Subscribe(
            [this](const std::string& id, int v) { lifetime.emplace_back(id, v); }));
        listeners.push_back(StaticMilestoneManager::UpdateRequirementProgress.Subscribe(
            [this](const std::string& id) { progress.push_back(id); }));
        // Count the spawner's picks of free frogs.
        auto pick = StaticFrogManager::GetRandomFrogFromWorld;
        // Wraps the function already installed in the slot, so this must come after the components
        // are set up. The wrapper counts the call and passes the callback on unchanged; calls made
        // by a test itself are counted too.
        StaticFrogManager::GetRandomFrogFromWorld = [this, pick](std::function<void(Frog*)> cb) {
            ++randomPicks;
            pick(std::move(cb));
        };
        scene.Step(FrogTest::FRAME);
    }

    void GameReady() { StaticEventsManager::OnGameReady.Invoke(); }
    void Tick(int second) { StaticEventsManager::OnOneSecondRuntime.Invoke(second); }
    /// Takes a frog out of the free list the way a facility does, by giving it a target.
    void Occupy(Frog* frog) {
        // Static, so the id outlives the frogs that are handed its address.
        static Mirewick::SO_BuildingID cafe("Cafe", "Cafe");
        // The target is where the frog already stands, and the arrival callback does nothing. The
        // frog leaves the free list at once, without a scene step.
        frog->SetAnimalTargetDestination(frog->Object().WorldPosition(), &cafe, [] {});
    }
    int Frogs() const { return manager->GetTotalFrog(); }
};

TEST(FrogPopulation, AFreshTownHasOneStartingFrogOnTheStartingBlock) {
    Town town;
    EXPECT_EQ(town.Frogs(), 0);
    EXPECT_FALSE(town.spawner->IsInitialize());
    town.GameReady();
    ASSERT_EQ(town.Frogs(), 1);
    EXPECT_TRUE(town.spawner->IsInitialize());
    const Vec3 at = town.manager->AllFrogs()[0]->Object().WorldPosition();
    bool onBlock = false;
    // The starting block covers cells 10 to 29 on both axes. The comparison is exact, so the frog
    // has to stand on a cell's own position, not just somewhere inside the block.
    for (int x = 10; x < 30; ++x) {
        for (int y = 10; y < 30; ++y) {
            onBlock = onBlock || Vec3(town.Cell({x, y})->GetWorldPosition()) == at;
        }
    }
    EXPECT_TRUE(onBlock) << "at " << at.x << ", " << at.y;
    EXPECT_TRUE(town.lifetime.empty()) << "the starting frog is not a new arrival";
    EXPECT_EQ(town.populations, (std::vector<int>{1}));
    // The requirement is told about the starting frog even though no arrival is reported for it.
    EXPECT_EQ(town.progress, (std::vector<std::string>{"Requirement"}));
}

TEST(FrogPopulation, StartingFrogsKeepToTheOpenFreeCellsOfTheBlock) {
    // The land a new town owns (12..23) covers only part of the block; the rest is wild land
    // not bought yet, and a cottage stands on the open part.
    Town town;
    auto owned = [](int x, int y) { return x >= 12 && x < 24 && y >= 12 && y < 24; };
    auto cottage = [](int x, int y) { return x >= 15 && x < 17 && y >= 15 && y < 17; };
    for (int x = 0; x < 36; ++x) {
        for (int y = 0; y < 36; ++y) {
            // Of the block's 400 cells, 140 stay open: 12 × 12 owned cells less the 2 × 2 cottage.
            town.Cell({x, y})->SetAvailableState(owned(x, y) && !cottage(x, y));
        }
    }
    // Asks for 60 residents before the game is ready, which makes 61 frogs with the starting one.
    // A single frog could land on an open cell by luck; 61 of them would not.
    Mirewick::BuildingUniqueFunctionEffectAction::SetResidentHouseEffect({16.0f, 16.0f}, 60);
    town.GameReady();
    ASSERT_EQ(town.Frogs(), 61);
    for (Frog* frog : town.manager->AllFrogs()) {
        const Engine::Vec2Int cell = town.tiles.WorldToCell(frog->Object().WorldPosition());
        EXPECT_TRUE(owned(cell.x, cell.y) && !cottage(cell.x, cell.y))
            << "a frog starts at (" << cell.x << ", " << cell.y << ")";
    }
}

TEST(FrogPopulation, ABlockWithNoFreeCellStillGetsItsFrogs) {
    Town town;
    for (int x = 10; x < 30; ++x) {
        for (int y = 10; y < 30; ++y) {
            // Cells outside the block stay open, so a spawner that went looking elsewhere for a
            // free cell would be caught below.
            town.Cell({x, y})->SetAvailableState(false);
        }
    }
    town.GameReady();
    ASSERT_EQ(town.Frogs(), 1);
    const Engine::Vec2Int cell =
        town.tiles.WorldToCell(town.manager->AllFrogs()[0]->Object().WorldPosition());
    // With nothing free, the need for an open cell is dropped, but the limits of the block still
    // hold.
    EXPECT_TRUE(cell.x >= 10 && cell.x < 30 && cell.y >= 10 && cell.y < 30);
}

TEST(FrogPopulation, FrogsAskedForWhileLoadingAreAllMadeAtGameReady) {
    Town town;
    StaticEventsManager::OnPondSpawnFrog.Invoke({0.0f, 0.0f});
    ASSERT_TRUE(Mirewick::BuildingUniqueFunctionEffectAction::SetResidentHouseEffect);
    Mirewick::BuildingUniqueFunctionEffectAction::SetResidentHouseEffect({2.0f, 3.0f}, 4);
    EXPECT_EQ(town.Frogs(), 0);
    // One starting frog, one from the pond and four residents are waiting, though none exists yet.
    EXPECT_EQ(town.spawner->FrogSpawnInTown(), 6);
    town.GameReady();
    EXPECT_EQ(town.Frogs(), 1 + 1 + 4);
    // Frogs asked for during loading count as part of the starting population, so no arrival is
    // reported for them either.
    EXPECT_TRUE(town.lifetime.empty());
    EXPECT_EQ(town.populations.back(), 6);
    // All on the starting block, none where the requests came from.
    for (Frog* frog : town.manager->AllFrogs()) {
        EXPECT_NE(frog->Object().WorldPosition(), Vec3(2.0f, 3.0f));
    }
}

TEST(FrogPopulation, AfterGameReadyFrogsComeAtOnceWhereTheyAreAskedFor) {
    Town town;
    town.GameReady();
    town.lifetime.clear();
    StaticEventsManager::OnPondSpawnFrog.Invoke({3.5f, -4.5f});
    ASSERT_EQ(town.Frogs(), 2);
    // The newest frog is last in the list, and the 2D request position gets z = 0.
    EXPECT_EQ(town.manager->AllFrogs().back()->Object().WorldPosition(), Vec3(3.5f, -4.5f, 0.0f));
    EXPECT_EQ(town.lifetime, (std::vector<std::pair<std::string, int>>{{"FrogsCame", 1}}));
    EXPECT_EQ(town.populations.back(), 2);
    Mirewick::BuildingUniqueFunctionEffectAction::SetResidentHouseEffect({1.0f, 1.0f}, 3);
    EXPECT_EQ(town.Frogs(), 5);
    // Arrivals are reported frog by frog: one from the pond plus three residents makes four
    // entries, not two.
    EXPECT_EQ(town.lifetime.size(), 4u);
    EXPECT_EQ(town.populations.back(), 5);
}

TEST(FrogPopulation, ARemovalWithNoFreeFrogIsRetriedUntilOneIsFree) {
    Town town;
    town.GameReady();
    StaticEventsManager::OnPondSpawnFrog.Invoke({0.0f, 0.0f});
    ASSERT_EQ(town.Frogs(), 2);
    Frog* busy = town.manager->AllFrogs()[0];
    // With this frog taken, only the other one is left for the removal to find.
    town.Occupy(busy);
    ASSERT_EQ(town.manager->WorldFrogs().size(), 1u);

    StaticEventsManager::DispossessFrog.Invoke(2);
    EXPECT_EQ(town.Frogs(), 1) << "the free one goes";
    EXPECT_EQ(town.manager->AllFrogs()[0], busy);
    // Two were asked for and one was free, so one removal is remembered for later.
    EXPECT_EQ(town.spawner->SavedFrogToDispossess(), 1);
    EXPECT_TRUE(town.spawner->IsCheckingDispossess());
    EXPECT_EQ(town.pool->ParkedCount("Frog"), 1u) << "back in the pool";

    // The first retry runs on the next tick, later ones every ten seconds.
    std::vector<int> retries;
    for (int second = 100; second <= 125; ++second) {
        const int before = town.randomPicks;
        town.Tick(second);
        // A change in the pick count marks a tick on which the spawner tried again, whether or not
        // it found a frog.
        if (town.randomPicks != before) {
            retries.push_back(second);
        }
        // Released after tick 115 has run. The tries at 100 and 110 find nobody, and the one at
        // 120 is the first that can succeed.
        if (second == 115) {
            busy->SendAnimalToWorld();  // the facility lets it go
        }
    }
    EXPECT_EQ(retries, (std::vector<int>{100, 110, 120}));
    EXPECT_EQ(town.Frogs(), 0) << "removed on the retry after it came free";
    EXPECT_EQ(town.spawner->SavedFrogToDispossess(), 0);
    // Checking has ended before second 130, when another retry would have been due.
    town.Tick(126);
    EXPECT_FALSE(town.spawner->IsCheckingDispossess()) << "nothing left to retry";
    EXPECT_EQ(town.populations.back(), 0);
}

TEST(FrogPopulation, RemovingNoFrogsRemovesNothing) {
    Town town;
    town.GameReady();
    // A negative count must neither remove a frog nor leave a debt behind that a later tick would
    // work off.
    for (int count : {0, -1, -5}) {
        StaticEventsManager::DispossessFrog.Invoke(count);
        EXPECT_EQ(town.Frogs(), 1);
        EXPECT_EQ(town.spawner->SavedFrogToDispossess(), 0);
        EXPECT_FALSE(town.spawner->IsCheckingDispossess());
    }
    // The spawner does not even ask for a free frog.
    EXPECT_EQ(town.randomPicks, 0);
}

TEST(FrogPopulation, ARemovedFrogIsParkedAndMadeAgainFresh) {
    Town town;
    town.GameReady();
    Frog* frog = town.manager->AllFrogs()[0];
    // Removed while its first path is still being searched: the path never reaches it.
    town.manager->RemoveFrogCompletely(frog);
    EXPECT_EQ(town.Frogs(), 0);
    EXPECT_TRUE(town.manager->WorldFrogs().empty());
    EXPECT_FALSE(frog->Object().IsActiveSelf());
    // Gives the search that was under way time to finish and try to deliver its path.
    for (int i = 0; i < 30; ++i) {
        town.scene.Step(FrogTest::FRAME);
    }
    EXPECT_TRUE(frog->LastPath().vectorPath.empty()) << "a parked frog got a path";
    // The pool hands the same object out again, as a new free frog that walks.
    StaticEventsManager::OnPondSpawnFrog.Invoke({1.0f, 1.0f});
    ASSERT_EQ(town.Frogs(), 1);
    // The same address proves that the object was reused, and the empty pool below that no second
    // one is parked.
    EXPECT_EQ(town.manager->AllFrogs()[0], frog);
    EXPECT_EQ(town.pool->ParkedCount("Frog"), 0u);
    EXPECT_EQ(town.manager->WorldFrogs().size(), 1u);
    bool moved = false;
    // Runs for at most 720 frames and stops at the first movement, so the frog need not set off at
    // once.
    for (int i = 0; i < 60 * 12 && !moved; ++i) {
        town.scene.Step(FrogTest::FRAME);
        moved = frog->Object().WorldPosition() != Vec3(1.0f, 1.0f, 0.0f);
    }
    EXPECT_TRUE(moved);
}

TEST(FrogPopulation, RandomFreeFrogsAndTheChannelsLifetime) {
    {
        // The inner scope destroys the town before the slots are checked below.
        Town town;
        std::vector<Frog*> given;
        // The callback runs before the call returns, so its result can be read on the next line.
        StaticFrogManager::GetRandomFrogFromWorld([&](Frog* f) { given.push_back(f); });
        EXPECT_EQ(given, (std::vector<Frog*>{nullptr})) << "no free frog: called with none";
        town.GameReady();
        StaticFrogManager::GetRandomFrogFromWorld([&](Frog* f) { given.push_back(f); });
        // Asserted, because given[1] is read next.
        ASSERT_EQ(given.size(), 2u);
        EXPECT_EQ(given[1], town.manager->AllFrogs()[0]);
        EXPECT_EQ(town.manager->WorldFrogs().size(), 1u) << "picking does not take the frog";
        EXPECT_EQ(StaticFrogManager::GetFrogPopulation(), 1);
    }
    // The slots are static and outlive the town, so a function left in one could still be called
    // after its objects are gone. GetRandomFrogFromWorld must be emptied as well, although the
    // fixture had put its own wrapper there.
    EXPECT_FALSE(StaticFrogManager::SpawnFrog);
    EXPECT_FALSE(StaticFrogManager::GetRandomFrogFromWorld);
    EXPECT_FALSE(StaticFrogManager::RemoveFrogFromWorld);
    EXPECT_FALSE(StaticFrogManager::ReturnFrogToWorld);
    EXPECT_FALSE(StaticFrogManager::RemoveFrogCompeletely);
    EXPECT_FALSE(StaticFrogManager::GetFrogPopulation);
    EXPECT_FALSE(Mirewick::BuildingUniqueFunctionEffectAction::SetResidentHouseEffect);
}

}  // namespace
