/*
 * Checks how a player's town is stored, loaded, counted and reset. The tests send purchases, edits
 * and saves through the static event channels, then read the key store, the manager's records and
 * a log of announcements. A fake clock, a fake builder and fake map objects let a test choose the
 * time and what a saved record turns into. Each start makes a new scene and manager, and by
 * default it flushes and restarts the store first, so a second start sees what was really written.
 * Clock pointer, channels and store are shared static state, so one run must be gone before the
 * next begins.
 */
#include "persistence/PlayerDataManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "buildings/BuildingUniqueFunctionEffectAction.h"
#include "core/PlayerDataEvents.h"
#include "core/SO_ID.h"
#include "core/StaticEventsManager.h"
#include "core/StaticInterface.h"
#include "core/TownSaveKeys.h"
#include "engine/Log.h"
#include "persistence/NewTownReset.h"
#include "persistence/PaymentCurrency.h"
#include "persistence/PlayerWallet.h"
#include "persistence/SO_PlayerItemData.h"
#include "persistence/SaveTestSupport.h"
#include "ponds/MapPond.h"
#include "ponds/SO_PondID.h"
#include "time/IRuntimeTimerController.h"
#include "world/GridTestSupport.h"
#include "world/IMapObjectBuilderLoader.h"
#include "world/MapBuilding.h"
#include "world/MapDecoration.h"
#include "world/SO_BuildingID.h"
#include "world/SO_ExpandMapStaticData.h"

namespace Mirewick {
namespace {

using Engine::DateTime;
using Engine::Vec2Int;
using World::PlayerBuildingData;
using World::PlayerDataEvents;
using World::PlayerDecorationData;
using World::PlayerPondData;
using Events = StaticEventsManager;
using MapObjectId = World::IMapObject::MapObjectId;

// Dereferenced without a check because the parts are constants that form a valid date.
const DateTime NOW = *DateTime::FromParts(2024, 6, 1, 12, 0, 0);
// Fifteen and a half hours before `NOW`, less 15 seconds. It falls on a whole second, so it comes
// back equal after being written as text and parsed again, which the tests compare exactly.
const DateTime LAST_VISIT = *DateTime::FromParts(2024, 5, 31, 20, 30, 15);

// Time stands still here unless a test assigns `now` or something invokes `AddRuntimeSecond`,
// which the listener in `GameRun` turns into a step forward.
class FakeClock : public IRuntimeTimerController {
public:
    // Belongs to the fixture's clock and not to a run, so a changed time carries over into the
    // next `Start` of the same test.
    DateTime now = NOW;
    bool IsInitializeData() const override { return true; }
    bool IsTimeSyncron() const override { return true; }
    DateTime CurrentTime_DateTime() const override { return now; }
    std::int32_t CurrentRuntime_Second() const override { return 0; }
    // Fixed at eight hours. The twelve hours of the clock tower are therefore checked through the
    // value sent with `SetTimeControllerData`, not through this method.
    std::int32_t MaxIdleTimeInSecond() const override { return 8 * 3600; }
    DateTime LastPlayerLoginBefore() const override { return LAST_VISIT; }
};

/// A building as loaded from its record; operating once its construction is over.
class FakeBuilding : public World::MapBuilding {
public:
    const SO_BuildingID* variant = nullptr;
    std::string uniqueID;
    Vec2Int cell;
    std::vector<Vec2Int> footprint;
    // Decided once, when the builder loads the record. Moving the clock afterwards does not change
    // it: the record has to be loaded again, or the test has to set the flag.
    bool active = false;
    bool crafting = false;
    float income = 0;
    // Empty means that nothing is being crafted.
    std::optional<PlayerItemTransmissionData> craftingJob;
    std::int64_t craftingFinish = 0;

    const SO_BuildingID* BuildingVariantID() const override { return variant; }
    const std::string& BuildingUniqueID() const override { return uniqueID; }
    Vec2Int MatrixPosition() const override { return cell; }
    bool IsActiveAndOperation() override { return active; }
    float GetIncomeNotClaimedYet() override { return income; }
    std::optional<PlayerItemTransmissionData> GetCurrentCrafting() override { return craftingJob; }
    // Reports 0 without a job, whatever `craftingFinish` still holds, so a test that clears the
    // job need not clear the time.
    std::int64_t GetFinishCraftingTime() override { return craftingJob ? craftingFinish : 0; }
    bool IsCraftingBuilding() override { return crafting; }
    std::vector<Vec2Int> GetGridsPosition() override { return footprint; }
    void OnPlayerClick() override {}
    void SetPanelInfo(World::PanelObjectInfo*) override {}
    bool IsFasilityBuilding() override { return false; }
    // The object stays in the scene and keeps its data. It just stops counting as operating.
    void DeactiveSceneObject() override { active = false; }
};

// Covers no cells, so tests can place decorations by record without the grid being involved.
class FakeDecoration : public World::MapDecoration {
public:
    std::string uniqueID;
    std::vector<Vec2Int> GetGridsPosition() override { return {}; }
    void OnPlayerClick() override {}
    void SetPanelInfo(World::PanelObjectInfo*) override {}
    bool IsFasilityBuilding() override { return false; }
    void DeactiveSceneObject() override {}
};

/// A pond as the builder makes it, with a frog count the test may set.
class FakePond : public World::MapPond {
public:
    FakePond(const SO_PondID* variant, const PlayerPondData& d)
        : MapPond(variant, 0, d.Tiles(), Engine::DateTime(d.LastModifyDate), nullptr, Engine::Sprite()) {
        SetFrogSpawnedCount(d.FrogSpawnedCount);
    }
    // The base setter is given a difference, not a total. With 1 frog present and 4 wanted, it
    // receives 3.
    void SetFrogs(int frogs) { SetFrogSpawnedCount(frogs - FrogSpawnedCount()); }
};

/// The authored identities the tests use.
struct Content {
    // The ID ends the key of the tutorial's saved state: this one is stored under
    // `Player_Tutorial_State_Data_Key_ID:FTUE`.
    SO_ID ftue{"FTUE"};
    SO_ID craftTutorial{"BuildingCraft"};
    SO_ID picnicTutorial{"PicnicMat"};
    // Variants are told apart by address. The fakes hand out pointers to these members, so the
    // content must outlive the runs that use it.
    SO_BuildingID cafe{"Cafe", "Cafe"};
    SO_BuildingID bakery{"Bakery", "Bakery"};
    SO_BuildingID guestCenter{"GuestCenter", "Guest Centre"};
    SO_BuildingID clockTower{"ClockTower", "Clock Tower"};
    SO_PondID clear{"clear", "Clear Pond"};
    SO_PondID lily{"lily", "Lily Pond"};
    SO_PlayerItemData bread;
    SO_ExpandMapStaticData land;

    // The order of the regions matters, since tests reach the locked one as index 1. Ends are
    // exclusive: x runs from 0 to 7 in the open region and from 8 to 11 in the locked one, which
    // gives a grid of 12 by 8.
    Content() {
        bread.Item_ID = "Bread";
        World::ExpandMapData open{true, false, {0, 0}, {8, 8}};
        World::ExpandMapData locked{false, false, {8, 0}, {12, 8}};
        land.ExpandMapDefaultDatas = {open, locked};
    }
};

/// Rebuilds objects from records the way the map object builder does, as far as the save layer
/// can tell: every call is noted, unknown variants and deleted records give nothing.
class FakeBuilder : public World::IMapObjectBuilderLoader {
public:
    FakeBuilder(Engine::Scene& scene, Content& content) : _scene(scene), _content(content) {}

    // One entry per call, such as `pond:clear` or `update:clear:added`. An entry is written before
    // the record is examined, so records that yield nothing are listed too.
    std::vector<std::string> calls;
    // Borrowed pointers in order of creation, for tests that need to change a pond directly. A
    // refused record leaves no gap here, so the index can differ from the record's index.
    std::vector<FakePond*> ponds;

    World::MapBuilding* LoadObject(const PlayerBuildingData& d) override {
        calls.push_back("building:" + d.BuildingUniqueID);
        const SO_BuildingID* variant = Variant(d.BuildingVariantID);
        // Null is an ordinary answer that the manager has to cope with: the saved-town tests feed
        // it a variant missing from `Content`.
        if (d.IsDeleted || !variant) {
            return nullptr;
        }
        // The component lives in the scene, so the returned pointer is good until the run is
        // destroyed.
        auto& b = _scene.CreateObject(d.BuildingUniqueID).AddComponent<FakeBuilding>();
        b.variant = variant;
        b.uniqueID = d.BuildingUniqueID;
        b.cell = d.MatrixPosition();
        // Two cells wide: a building at (4, 0) also takes (5, 0). Tests keep their buildings at
        // least two columns apart within a row for this reason.
        b.footprint = {b.cell, b.cell + Vec2Int{1, 0}};
        // The comparison is strict, so a building due at exactly the current tick is still under
        // construction. Tests therefore move the clock one second past the due time, for example
        // to 601 seconds for a building due after 600.
        b.active = d.FinishConstructionDate <
                   StaticInterface::RuntimeTimerController->CurrentTime_DateTime().Ticks();
        b.crafting = variant == &_content.bakery;
        b.income = d.IncomeNotClaimedYet;
        // The effect is raised in the middle of loading, and just for a tower that already
        // operates. This lets a test see whether the clock data is sent after the buildings are
        // loaded: it must then carry 12 hours instead of 8.
        if (variant == &_content.clockTower && b.active) {
            BuildingUniqueFunctionEffectAction::SetClockTowerEffect(12);
        }
        return &b;
    }
    World::MapDecoration* LoadObject(const PlayerDecorationData& d) override {
        calls.push_back("decoration:" + d.DecorationUniqueID);
        // The variant name `Unknown` plays the part of a decoration that can no longer be built.
        if (d.IsDeleted || d.DecorationVariantID == "Unknown") {
            return nullptr;
        }
        auto& o = _scene.CreateObject(d.DecorationUniqueID).AddComponent<FakeDecoration>();
        o.uniqueID = d.DecorationUniqueID;
        return &o;
    }
    World::MapPond* LoadObject(const PlayerPondData& d) override {
        calls.push_back("pond:" + d.VariantsID);
        const SO_PondID* variant = d.VariantsID == "clear"  ? &_content.clear
                                   : d.VariantsID == "lily" ? &_content.lily
                                                            : nullptr;
        // A name such as `mud` ends up here, which gives the tests a saved pond without an object.
        if (!variant) {
            return nullptr;
        }
        // Each pond has its own allocation, so the pointers already handed out stay valid when the
        // vector grows.
        _ponds.push_back(std::make_unique<FakePond>(variant, d));
        FakePond* pond = _ponds.back().get();
        ponds.push_back(pond);
        return pond;
    }
    void UpdatePlayerPond(World::MapPond* pond, const PlayerPondData& d, bool spawnNewFrog) override {
        // The flag goes no further than this log entry. The fake changes the tiles but summons no
        // frogs, so a test that needs frogs sets them with `SetFrogs`.
        calls.push_back(std::string("update:") + d.VariantsID + (spawnNewFrog ? ":added" : ":removed"));
        // The pond keeps its old modification date; the tile list is replaced as a whole by the
        // one in the record.
        pond->ModifiedTilePositions(d.Tiles(), pond->LastModifiedDate(), 0);
    }

private:
    const SO_BuildingID* Variant(const std::string& id) const {
        for (const SO_BuildingID* v :
             {&_content.cafe, &_content.bakery, &_content.guestCenter, &_content.clockTower}) {
            if (v->ID == id) {
                return v;
            }
        }
        return nullptr;
    }

    Engine::Scene& _scene;
    Content& _content;
    // Ponds are owned here, unlike buildings and decorations, which are components in the scene.
    std::vector<std::unique_ptr<FakePond>> _ponds;
};

/// One start of the game: a fresh scene with the grid, the builder and the data manager, and a
/// log of what the data manager announced.
struct GameRun {
    // Declared before the builder, whose constructor takes this scene. Members are destroyed in
    // reverse, so the subscriptions end first, then the builder frees its ponds, and the scene
    // with the manager goes last.
    GridTest::GridScene world;
    FakeBuilder builder;
    // Owned by the scene. It must not be used after the run is reset.
    PlayerDataManager* manager = nullptr;
    // Entries have the form `Name:value` or just `Name`, in the order in which they arrived, so a
    // test can compare whole sequences.
    std::vector<std::string> announced;
    // Holds the date and the hours of each `SetTimeControllerData`, which the text log leaves out.
    std::vector<std::pair<DateTime, int>> clockData;
    // Handlers capture `this`, so a run must stay at one address while they are subscribed. The
    // fixture keeps it behind a `unique_ptr`.
    std::vector<Engine::Subscription> listening;

    /// `tutorialRuns`: something follows `SetFTUE`, as the first-time tutorial does.
    GameRun(Content& content, bool skipTutorial, bool tutorialRuns = true) : builder(world.scene, content) {
        // Has to come before `Initialize`, which makes its announcements while it runs. Listening
        // later would miss them, and the manager would find nobody following `SetFTUE`.
        Listen(tutorialRuns);
        manager = &world.scene.CreateObject("PlayerData").AddComponent<PlayerDataManager>();
        // All references are filled in before `Initialize`, which already needs the builder, the
        // tutorials and the land to load a town.
        auto& refs = manager->Refs();
        refs.objectBuilder = &builder;
        refs.ftueTutorialID = &content.ftue;
        refs.buildingCraftTutorialID = &content.craftTutorial;
        refs.buildingPicnicMatTutorialID = &content.picnicTutorial;
        // The saved town contains an operating guest centre, and its test expects the `PicnicMat`
        // tutorial to be triggered.
        refs.picnicMatBuildingID = &content.guestCenter;
        refs.TutorialsID = {&content.ftue, &content.craftTutorial, &content.picnicTutorial};
        refs.expandMapsStaticData = &content.land;
        refs.skipTutorial = skipTutorial;
        // Loading finishes within this call, so tests can inspect the log and the records as soon
        // as the run has been constructed.
        manager->Initialize();
    }

    void Listen(bool tutorialRuns) {
        // The test's clock moves ahead on `AddRuntimeSecond`, as the game's clock does.
        listening.push_back(Events::AddRuntimeSecond.Subscribe([](int seconds) {
            // Does nothing if no clock is installed or if it is of another type, since the cast
            // then gives null.
            if (auto* clock = dynamic_cast<FakeClock*>(StaticInterface::RuntimeTimerController)) {
                clock->now = clock->now.AddSeconds(seconds);
            }
        }));
        // Each handler copies this small function, but all copies write to the same `announced`
        // list through `this`.
        auto note = [this](std::string what) { announced.push_back(std::move(what)); };
        listening.push_back(Events::OnPlayerPebblesInitialize.Subscribe(
            [note](int v) { note("PebblesInitialize:" + std::to_string(v)); }));
        listening.push_back(Events::OnPlayerShinyPebblesInitialize.Subscribe(
            [note](int v) { note("ShinyPebblesInitialize:" + std::to_string(v)); }));
        listening.push_back(Events::OnExpandMapDataLoaded.Subscribe(
            [note](const auto& regions) { note("ExpandMapDataLoaded:" + std::to_string(regions.size())); }));
        listening.push_back(Events::SetTimeControllerData.Subscribe([this, note](DateTime date, int hours) {
            // The values are kept here and the name goes into the log, so the position in the
            // sequence and the content can be checked separately.
            clockData.push_back({date, hours});
            note("SetTimeControllerData");
        }));
        listening.push_back(Events::SetWorldName.Subscribe(
            [note](const std::string& name) { note("SetWorldName:" + name); }));
        // Leaving out this subscription is all that separates a game without a first-time tutorial
        // from one that has it.
        if (tutorialRuns) {
            listening.push_back(Events::SetFTUE.Subscribe([note] { note("SetFTUE"); }));
        }
        // Logs the size of the list, empty slots included. Three saved ponds give `PondLoaded:3`
        // even when one of them could not be built.
        listening.push_back(Events::OnPondLoaded.Subscribe(
            [note](const auto& ponds) { note("PondLoaded:" + std::to_string(ponds.size())); }));
        listening.push_back(Events::OnBuildingLoaded.Subscribe(
            [note](const auto& buildings) { note("BuildingLoaded:" + std::to_string(buildings.size())); }));
        listening.push_back(
            Events::OnPondBuilded.Subscribe([note](World::MapPond*) { note("PondBuilded"); }));
        listening.push_back(Events::OnBuildingBuilded.Subscribe([note](World::MapBuilding* b) {
            note("BuildingBuilded");
            (void)b;
        }));
        listening.push_back(Events::TriggerTutorial.Subscribe([note](const SO_ID* id, int stage) {
            note("TriggerTutorial:" + id->ID + ":" + std::to_string(stage));
        }));
    }
};

// Owns what must outlast a single run: the clock and the authored content. Tests that restart the
// game get a new `GameRun` while these stay the same.
struct PlayerDataManagerTest : SaveTestSupport::StoreFixture {
    FakeClock clock;
    Content content;
    std::unique_ptr<GameRun> run;

    void SetUp() override {
        StoreFixture::SetUp();
        // Needed before the first start, because the fake builder reads the time through this
        // pointer while a town is loading.
        StaticInterface::RuntimeTimerController = &clock;
    }
    void TearDown() override {
        // The run goes first, while the clock and the store it may use are still there. The effect
        // handlers and the clock pointer are cleared after it so that nothing reaches the next
        // test.
        run.reset();
        BuildingUniqueFunctionEffectAction::Clear();
        StaticInterface::RuntimeTimerController = nullptr;
        StoreFixture::TearDown();
    }

    /// Starts the game; `fromDisk` first writes the store and reads it back as a new run would.
    GameRun& Start(bool skipTutorial = false, bool fromDisk = true, bool tutorialRuns = true) {
        // The old manager has to be gone before a new one is made, since both would install
        // handlers on the same static channels. Resetting here also ends its listeners.
        run.reset();
        // Tests that have already restarted or prepared the store pass false, and the new run then
        // works on the store as they left it.
        if (fromDisk) {
            EXPECT_TRUE(StaticJsonPrefs::FlushCachedData());
            Restart();
        }
        run = std::make_unique<GameRun>(content, skipTutorial, tutorialRuns);
        return *run;
    }
    /// A start in a build without a first-time tutorial: nobody follows `SetFTUE`.
    GameRun& StartWithoutTutorial() { return Start(false, true, false); }

    // Picks log entries by how they begin and keeps their order in the log, not the order of the
    // arguments. Asking for `PebblesInitialize` does not bring in `ShinyPebblesInitialize:50`,
    // because the match must start at the first character.
    std::vector<std::string> Announced(std::initializer_list<std::string> only) const {
        std::vector<std::string> picked;
        for (const std::string& a : run->announced) {
            for (const std::string& prefix : only) {
                if (a.rfind(prefix, 0) == 0) {
                    picked.push_back(a);
                }
            }
        }
        return picked;
    }

    static std::shared_ptr<PlayerBuildingData> Building(const std::string& variant, Vec2Int cell,
                                                        DateTime finish, int level = 1) {
        // Construction is taken to have begun 60 seconds before `finish`. No unique ID is passed:
        // the purchase tests expect it to be filled in when the manager takes the record.
        return std::make_shared<PlayerBuildingData>(variant, level, cell, (finish.AddSeconds(-60)).Ticks(),
                                                    finish.Ticks(), 0.0f, "", 0, 0, false);
    }
    static std::shared_ptr<PlayerPondData> Pond(const std::string& variant, std::vector<Vec2Int> tiles) {
        // Tile i is the pair `xs[i]`, `ys[i]`, so both lists must grow together. Their order is
        // kept, and the tests that read per-tile keys depend on it.
        std::vector<std::int32_t> xs, ys;
        for (Vec2Int t : tiles) {
            xs.push_back(t.x);
            ys.push_back(t.y);
        }
        return std::make_shared<PlayerPondData>(variant, xs, ys, 0, NOW.Ticks());
    }
    // Tells a count of 0 from a missing entry, which gives -1. The difference matters because an
    // entry is expected to stay at 0 after the last object of its variant is removed.
    static int Count(const std::vector<DataPlayerBuildingRuntimeData>& counts, const std::string& id) {
        for (const auto& c : counts) {
            if (c.BuildingID == id) {
                return c.Count;
            }
        }
        return -1;  // no entry at all
    }
};

// ---------------------------------------------------------------------------------------------
// Starting

TEST_F(PlayerDataManagerTest, FirstStartIsANewGameWithStartingBalances) {
    GameRun& r = Start();

    // Comparing the whole log also proves what is absent: a new game announces no town name, no
    // loaded ponds and no loaded buildings.
    EXPECT_EQ(r.announced,
              (std::vector<std::string>{"PebblesInitialize:5000", "ShinyPebblesInitialize:50",
                                        "ExpandMapDataLoaded:2", "SetTimeControllerData", "SetFTUE"}));
    ASSERT_EQ(r.clockData.size(), 1u);
    EXPECT_EQ(r.clockData[0].first, NOW) << "no time away on a first start";
    EXPECT_EQ(r.clockData[0].second, 8);
    EXPECT_EQ(PlayerWallet::PlayerPebbles(), 5000);
    EXPECT_EQ(PlayerWallet::PlayerShinyPebbles(), 50);
    EXPECT_TRUE(r.manager->IsPlayerDataInitialize());
    EXPECT_TRUE(r.builder.calls.empty());
    // The fallback `unset` would show up if the key were missing, so this checks that an empty
    // name was actually stored.
    EXPECT_EQ(StaticJsonPrefs::GetString("Player_Town_Name", "unset"), "");
    // Setting up a new game does not count as a save request.
    EXPECT_EQ(r.manager->PlayerSavingCount(), 0);

    // The grid was built from the expansion regions, the locked one included.
    EXPECT_EQ(r.world.grid->Width(), 12);
    EXPECT_EQ(r.world.grid->Height(), 8);
    // The last cell of the 12 by 8 grid, which lies in the region that is still locked.
    EXPECT_NE(r.world.Cell({11, 7}), nullptr);
}

// A skipped tutorial must leave the same mark as a finished one. Without it the next start would
// take the town for a broken-off opening and discard it.
TEST_F(PlayerDataManagerTest, SkippingTheTutorialMarksItDoneAndTheNextStartLoads) {
    GameRun& first = Start(/*skipTutorial=*/true);
    EXPECT_TRUE(Announced({"SetFTUE"}).empty());
    EXPECT_TRUE(PlayerDataEvents::IsTutorialSaved(&content.ftue));
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Tutorial_State_Data_Key_ID:FTUE"), 1);
    // Later play is tried without any tutorial stepping in: a crafting building's is done too.
    EXPECT_TRUE(PlayerDataEvents::IsTutorialSaved(&content.craftTutorial));
    EXPECT_TRUE(PlayerDataEvents::IsTutorialSaved(&content.picnicTutorial));
    EXPECT_EQ(first.announced.front(), "PebblesInitialize:5000");
    Events::OnPlayerPebblesUpdate.Invoke(0);  // any change is saved with the balances

    GameRun& second = Start();
    EXPECT_TRUE(Announced({"SetFTUE"}).empty());
    // The town name is announced when a town is loaded and not when a new one begins, so this
    // entry shows which path was taken, even with an empty name.
    EXPECT_EQ(Announced({"SetWorldName"}), std::vector<std::string>{"SetWorldName:"});
    // The event above carried 0, yet 5000 comes back: what is saved is the wallet's balance, not
    // the number in the event.
    EXPECT_EQ(second.announced.front(), "PebblesInitialize:5000");
}

// The tutorial's mark is what decides between loading and starting over. It is not set here, so
// data that was properly saved must still be dropped.
TEST_F(PlayerDataManagerTest, QuittingInsideTheFirstTimeTutorialStartsOver) {
    Start();
    auto cafe = Building("Cafe", {1, 1}, NOW.AddSeconds(-10));
    Events::OnBuildingPurchased.Invoke(cafe);
    Events::OnChangeWorldName.Invoke("Bogwell");
    // Confirms that the purchase reached the store. Otherwise the empty town below could just mean
    // that nothing had been saved.
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Building_Count_Data_Key"), 1);
    EXPECT_EQ(StaticJsonPrefs::GetString("Player_Town_Name"), "Bogwell");

    GameRun& again = Start();

    // The expected list follows the log: `SetFTUE` comes last although it is named first in the
    // filter.
    EXPECT_EQ(Announced({"SetFTUE", "PebblesInitialize", "ShinyPebblesInitialize"}),
              (std::vector<std::string>{"PebblesInitialize:5000", "ShinyPebblesInitialize:50", "SetFTUE"}));
    EXPECT_TRUE(again.builder.calls.empty()) << "nothing of the unfinished visit is rebuilt";
    EXPECT_EQ(again.manager->WorldData()->AllBuildings.size(), 0u);
    EXPECT_EQ(StaticJsonPrefs::GetString("Player_Town_Name"), "") << "the new town starts unnamed";
}

// Records are stored by index next to a count, so leftovers of a larger town could reappear once
// the count of a smaller one grows. The second town is given fewer objects than the first to bring
// that out.
TEST_F(PlayerDataManagerTest, WhatABrokenOffOpeningPlacedNeverComesBackWithTheNextTown) {
    // The first visit digs two ponds, places a bench and a café, and quits inside the tutorial.
    Start();
    Events::OnPondPurchased.Invoke(Pond("clear", {{0, 0}, {1, 0}}));
    Events::OnPondPurchased.Invoke(Pond("lily", {{4, 4}}));
    Events::OnDecorationPurchased.Invoke(
        std::make_shared<PlayerDecorationData>("Bench", Vec2Int{3, 3}, false));
    Events::OnBuildingPurchased.Invoke(Building("Cafe", {1, 1}, NOW.AddSeconds(-10)));

    // The second visit plays the opening to its end with one pond of its own and nothing else.
    Start();
    // The fallback of -1 separates a stored zero from a missing key: the new town is expected to
    // write its empty counts at once.
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Pond_Count_Data_Key", -1), 0);
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Decoration_Count_Data_Key", -1), 0);
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Building_Count_Data_Key", -1), 0);
    Events::OnPondPurchased.Invoke(Pond("clear", {{5, 5}}));
    // Marks the opening as finished, which makes the next start load this town instead of clearing
    // it.
    PlayerDataEvents::SavePlayerTutorialData(&content.ftue);

    GameRun& loaded = Start();
    EXPECT_EQ(loaded.manager->WorldData()->AllPlayerPonds.size(), 1u);
    EXPECT_TRUE(loaded.manager->WorldData()->AllDecorations.empty());
    EXPECT_TRUE(loaded.manager->WorldData()->AllBuildings.empty());
}

TEST_F(PlayerDataManagerTest, EverythingABrokenOffOpeningStoredIsTheTownsAndGoesWithIt) {
    // The first visit digs a pond, buys land, places a bench and a café that finishes and earns,
    // names the town, pays, and quits inside the tutorial.
    Start();
    Events::OnPondPurchased.Invoke(Pond("clear", {{0, 0}, {1, 0}}));
    Events::OnExpandMapPurchased.Invoke(
        std::make_shared<World::ExpandMapData>(content.land.ExpandMapDefaultDatas[1]));
    Events::OnDecorationPurchased.Invoke(
        std::make_shared<PlayerDecorationData>("Bench", Vec2Int{3, 3}, false));
    auto cafe = Building("Cafe", {1, 1}, NOW.AddSeconds(60));
    Events::OnBuildingPurchased.Invoke(cafe);
    // The café was due in 60 seconds, but the report gives a finish one second in the past. The
    // strict comparison in the fake builder then sees it as operating without the clock being
    // moved.
    Events::OnConstructionFinished.Invoke(cafe->BuildingUniqueID, cafe->MatrixPosition(),
                                          NOW.AddSeconds(-1).Ticks());
    Events::OnChangeWorldName.Invoke("Bogwell");
    // The payment must succeed, since it is what changes the balances that the reset has to
    // remove: 5000 less 1200 leaves 3800.
    ASSERT_TRUE(PlayerWallet::IsPurchasePayment(
        std::vector<PaymentCurrency>{{PaymentCurrency::Currency_ID::Pebbles, 1200}}));
    PlayerDataEvents::SaveAllData();
    ASSERT_TRUE(StaticJsonPrefs::FlushCachedData());
    // Guards the checks below, which would also pass on a store that had been empty all along.
    ASSERT_FALSE(StaticJsonPrefs::Ints().empty());

    Restart();
    TownSaveKeys keys;
    // The keys are collected by a static call, so the reset can run before there is a manager for
    // the new town.
    PlayerDataManager::ClaimTownKeys(keys);
    EXPECT_GT(NewTownReset::ClearBrokenOffOpening(keys, &content.ftue), 0u);
    // All three value maps must be empty. A town key that is written but not claimed in
    // `ClaimTownKeys` would be left over and fail one of these checks.
    EXPECT_TRUE(StaticJsonPrefs::Strings().empty());
    EXPECT_TRUE(StaticJsonPrefs::Ints().empty());
    EXPECT_TRUE(StaticJsonPrefs::Floats().empty());

    // The new town starts as a first game does: no time away, nothing saved yet, no land bought.
    GameRun& again = Start(false, /*fromDisk=*/false);
    ASSERT_EQ(again.clockData.size(), 1u);
    EXPECT_EQ(again.clockData[0].first, NOW);
    EXPECT_EQ(again.manager->PlayerSavingCount(), 0);
    EXPECT_FALSE(again.manager->WorldData()->MapDatas[1]->IsUnlocked);
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Pebbles_Data_Key", -1), 5000)
        << "the new town's balances are in the store from its start";
}

// The counterpart of the previous test: the same reset call on a town whose opening is marked as
// finished must remove nothing and return 0.
TEST_F(PlayerDataManagerTest, AFinishedOpeningsTownIsNotTouchedByTheReset) {
    Start();
    Events::OnPondPurchased.Invoke(Pond("clear", {{0, 0}}));
    Events::OnChangeWorldName.Invoke("Bogwell");
    PlayerDataEvents::SavePlayerTutorialData(&content.ftue);
    ASSERT_TRUE(StaticJsonPrefs::FlushCachedData());
    Restart();
    // Copies, not references, so the comparison after the reset would notice a change in the
    // store.
    const auto ints = StaticJsonPrefs::Ints();
    const auto strings = StaticJsonPrefs::Strings();

    TownSaveKeys keys;
    PlayerDataManager::ClaimTownKeys(keys);
    EXPECT_EQ(NewTownReset::ClearBrokenOffOpening(keys, &content.ftue), 0u);
    EXPECT_EQ(StaticJsonPrefs::Ints(), ints);
    EXPECT_EQ(StaticJsonPrefs::Strings(), strings);

    GameRun& loaded = Start(false, /*fromDisk=*/false);
    EXPECT_EQ(loaded.manager->WorldData()->AllPlayerPonds.size(), 1u);
    EXPECT_EQ(loaded.manager->WorldData()->PlayerTownName, "Bogwell");
}

TEST_F(PlayerDataManagerTest, WithoutAFirstTimeTutorialTheTownBuiltIsKept) {
    GameRun& first = StartWithoutTutorial();
    EXPECT_EQ(first.announced.front(), "PebblesInitialize:5000");
    // With nobody to end the tutorial, the mark has to be set during the start. Otherwise each
    // restart would throw the town away as unfinished.
    EXPECT_TRUE(PlayerDataEvents::IsTutorialSaved(&content.ftue))
        << "no tutorial can end, so it counts as done";
    EXPECT_TRUE(StaticJsonPrefs::IsProcessSaving()) << "and the store writes that down";
    EXPECT_TRUE(first.manager->IsPlayerDataInitialize());

    // The player buys a café and pays for it.
    auto cafe = Building("Cafe", {1, 1}, NOW.AddSeconds(-10));
    Events::OnBuildingPurchased.Invoke(cafe);
    // No full save follows. The next start flushes what the purchase and the payment stored on
    // their own.
    ASSERT_TRUE(PlayerWallet::IsPurchasePayment(
        std::vector<PaymentCurrency>{{PaymentCurrency::Currency_ID::Pebbles, 1200}}));

    GameRun& second = StartWithoutTutorial();
    EXPECT_EQ(second.builder.calls, std::vector<std::string>{"building:" + cafe->BuildingUniqueID})
        << "the café is rebuilt";
    EXPECT_EQ(second.manager->RuntimeBuildings().size(), 1u);
    // The balance is 5000 less the 1200 paid, so 3800 must come back from the store.
    EXPECT_EQ(Announced({"PebblesInitialize", "ShinyPebblesInitialize"}),
              (std::vector<std::string>{"PebblesInitialize:3800", "ShinyPebblesInitialize:50"}))
        << "the wallet kept its change: restarting hands out no fresh 5000 Pebbles";
}

// Nothing is bought or changed between the two starts, so the balances found by the second one
// must have been written by the first start itself.
TEST_F(PlayerDataManagerTest, WithoutAFirstTimeTutorialTheStartingBalancesAreStored) {
    StartWithoutTutorial();
    GameRun& second = StartWithoutTutorial();
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Pebbles_Data_Key", -1), 5000);
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Shiny_Pebbles_Data_Key", -1), 50);
    EXPECT_EQ(Announced({"PebblesInitialize", "SetWorldName"}),
              (std::vector<std::string>{"PebblesInitialize:5000", "SetWorldName:"}))
        << "the second start loads the saved town";
    EXPECT_TRUE(second.builder.calls.empty());
}

/// A town saved by an earlier visit that finished the first-time tutorial.
struct SavedTownTest : PlayerDataManagerTest {
    // Declared in the order in which they are added, so the position is the index in the stored
    // keys: `cafe` is 0, `bakery` 1, `building` 2, `removed` 3, `unknown` 4, `centre` 5 and
    // `tower` 6.
    std::shared_ptr<PlayerBuildingData> cafe, bakery, building, removed, unknown, centre, tower;

    void SetUp() override {
        PlayerDataManagerTest::SetUp();
        // A local object used just to write the records. The manager under test reads them back
        // later from the store, as its own copies.
        PlayerWorldData town(content.land.ExpandMapDefaultDatas);
        cafe = Building("Cafe", {0, 0}, NOW.AddSeconds(-3600));
        bakery = Building("Bakery", {2, 0}, NOW.AddSeconds(-3600));
        // Due in ten minutes, so it is owned but not yet operating when the town is loaded.
        building = Building("Cafe", {4, 0}, NOW.AddSeconds(600));
        removed = Building("Cafe", {6, 0}, NOW.AddSeconds(-3600));
        // Set before the record is saved, so the town holds a removed entry that still takes up
        // index 3.
        removed->IsDeleted = true;
        // `Windmill` is not among the variants in `Content`, so the builder returns null for it.
        unknown = Building("Windmill", {0, 2}, NOW.AddSeconds(-3600));
        centre = Building("GuestCenter", {2, 2}, NOW.AddSeconds(-3600));
        tower = Building("ClockTower", {4, 2}, NOW.AddSeconds(-3600));
        for (const auto& b : {cafe, bakery, building, removed, unknown, centre, tower}) {
            town.AddingBuilding(b);
        }
        town.SaveBuildingData();
        auto bench = std::make_shared<PlayerDecorationData>("Bench", Vec2Int{0, 4}, false);
        auto gone = std::make_shared<PlayerDecorationData>("Bench", Vec2Int{1, 4}, true);
        auto odd = std::make_shared<PlayerDecorationData>("Unknown", Vec2Int{2, 4}, false);
        for (const auto& d : {bench, gone, odd}) {
            town.AddingDecoration(d);
        }
        town.SaveDecorationData();
        town.AddingPond(Pond("clear", {{0, 6}, {1, 6}}));
        // Placed between two ponds that can be built, to show that a failure in the middle neither
        // shifts the later slots nor stops the loading.
        town.AddingPond(Pond("mud", {{3, 6}}));
        town.AddingPond(Pond("lily", {{5, 6}}));
        town.SavePondData();
        town.SaveTownName("Bogwell");
        // Without this mark a start would treat the town as a broken-off opening and clear it.
        StaticJsonPrefs::SetInt("Player_Tutorial_State_Data_Key_ID:FTUE", 1);
        StaticJsonPrefs::SetInt("Player_Pebbles_Data_Key", 1234);
        StaticJsonPrefs::SetInt("Player_Shiny_Pebbles_Data_Key", 7);
        // The number of saves so far. Tests expect the first save after loading to make it 42.
        StaticJsonPrefs::SetInt("Is_Found_Player_Data_Key", 41);
        StaticJsonPrefs::SetString("Player_Last_Saved_Time_Date_Data_Key", LAST_VISIT.ToGeneralText());
    }
};

TEST_F(SavedTownTest, RebuildsTheTownAndAnnouncesItInOrder) {
    GameRun& r = Start();

    // The order is part of the contract: clock data follows the loading of the buildings although
    // `BuildingLoaded` is announced after it, and the counts cover all records, so 3 ponds and 7
    // buildings include those that gave no object.
    EXPECT_EQ(r.announced,
              (std::vector<std::string>{"PebblesInitialize:1234", "ShinyPebblesInitialize:7",
                                        "ExpandMapDataLoaded:2", "TriggerTutorial:BuildingCraft:0",
                                        "TriggerTutorial:PicnicMat:0", "SetWorldName:Bogwell",
                                        "SetTimeControllerData", "PondLoaded:3", "BuildingLoaded:7"}));
    // Ponds first, then every building not removed, then every decoration not removed.
    EXPECT_EQ(r.builder.calls,
              (std::vector<std::string>{
                  "pond:clear", "pond:mud", "pond:lily", "building:" + cafe->BuildingUniqueID,
                  "building:" + bakery->BuildingUniqueID, "building:" + building->BuildingUniqueID,
                  "building:" + unknown->BuildingUniqueID, "building:" + centre->BuildingUniqueID,
                  "building:" + tower->BuildingUniqueID,
                  "decoration:" + r.manager->WorldData()->AllDecorations[0]->DecorationUniqueID,
                  "decoration:" + r.manager->WorldData()->AllDecorations[2]->DecorationUniqueID}));
    // The last visit reaches the clock, with the idle limit the clock tower raised while loading.
    ASSERT_EQ(r.clockData.size(), 1u);
    EXPECT_EQ(r.clockData[0].first, LAST_VISIT);
    // Would be 8 if the hours had been read before the clock tower was loaded.
    EXPECT_EQ(r.clockData[0].second, 12);
    EXPECT_EQ(r.manager->PlayerLastLoginDate(), LAST_VISIT);
    EXPECT_EQ(r.manager->PlayerSavingCount(), 41);
    EXPECT_EQ(PlayerWallet::PlayerPebbles(), 1234);
    EXPECT_TRUE(r.manager->IsPlayerDataInitialize());
}

TEST_F(SavedTownTest, KeepsOnlyWhatCameBackAndCountsByVariant) {
    GameRun& r = Start();

    auto& ponds = r.manager->RuntimePonds();
    // Of the three saved ponds, `mud` gave no object and is left out of the runtime list, while
    // the grid below keeps an empty slot for it.
    ASSERT_EQ(ponds.size(), 2u);
    EXPECT_EQ(ponds[0]->PondVariantID(), &content.clear);
    EXPECT_EQ(ponds[1]->PondVariantID(), &content.lily);
    EXPECT_EQ(r.world.grid->PondsInMap().size(), 3u) << "the pond array keeps a slot per saved pond";
    EXPECT_EQ(r.world.grid->PondsInMap()[1], nullptr);

    // Operating buildings only: the one under construction is owned but not in town.
    auto& buildings = r.manager->RuntimeBuildings();
    // Seven records less the one under construction, the removed one and the one that cannot be
    // built.
    ASSERT_EQ(buildings.size(), 4u);
    EXPECT_EQ(buildings[0]->BuildingUniqueID(), cafe->BuildingUniqueID);
    const auto inData = PlayerDataEvents::GetDataPlayerBuildingInData();
    const auto inWorld = PlayerDataEvents::GetDataPlayerBuildingInWorld();
    // The finished café and the one under construction. The removed café no longer counts as
    // owned.
    EXPECT_EQ(Count(inData, "Cafe"), 2);
    EXPECT_EQ(Count(inWorld, "Cafe"), 1);
    EXPECT_EQ(Count(inData, "Windmill"), -1) << "an unbuildable record is not counted";
    EXPECT_EQ(Count(inWorld, "Bakery"), 1);
    // Of three records, one is marked as deleted and one has a variant that cannot be built.
    EXPECT_EQ(r.manager->RuntimeDecorations().size(), 1u);
    EXPECT_EQ(Count(PlayerDataEvents::GetDataPlayerDecorationInData(), "Bench"), 1);

    // The grid recorded the operating buildings, slot by slot, and skipped the rest.
    const auto& recorded = r.world.grid->BuildingsInMap();
    EXPECT_EQ(recorded.size(), 4u);
    EXPECT_EQ(r.world.Cell({0, 0})->GetMapObject(), buildings[0]);
    EXPECT_EQ(r.world.Cell({4, 0})->GetMapObject(), nullptr) << "still under construction";
}

TEST_F(SavedTownTest, AnswersThePlayerDataQueries) {
    GameRun& r = Start();
    EXPECT_EQ(PlayerDataEvents::GetTownName(), "Bogwell");

    World::MapBuilding* found = PlayerDataEvents::GetPlayerBuildingByID(&content.cafe);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->BuildingUniqueID(), cafe->BuildingUniqueID);
    // The bakery is the one variant that the fake builder marks as crafting.
    EXPECT_EQ(PlayerDataEvents::GetPlayerCraftBuilding()->BuildingUniqueID(), bakery->BuildingUniqueID);
    EXPECT_EQ(PlayerDataEvents::GetSpesificBuildingByUniqueID(centre->BuildingUniqueID)->BuildingUniqueID(),
              centre->BuildingUniqueID);
    // The fake builder did create an object for this record, so the manager must have left it out
    // because it is not operating.
    EXPECT_EQ(PlayerDataEvents::GetSpesificBuildingByUniqueID(building->BuildingUniqueID), nullptr)
        << "a building under construction is not in the town yet";
    EXPECT_EQ(PlayerDataEvents::GetPlayerPondByID(&content.lily), r.manager->RuntimePonds()[1]);
    EXPECT_EQ(PlayerDataEvents::GetPlayerPondByID(nullptr), nullptr);
    EXPECT_EQ(PlayerDataEvents::GetDataPlayerPondTileCountInData("clear"), 2);
    // Tiles are counted from the saved records, so `mud` has one even though no pond object came
    // of it. An unbuildable building variant, by contrast, has no count.
    EXPECT_EQ(PlayerDataEvents::GetDataPlayerPondTileCountInData("mud"), 1);
    // An unknown variant answers 0 and not an error value.
    EXPECT_EQ(PlayerDataEvents::GetDataPlayerPondTileCountInData("none"), 0);

    // A building that stops operating is not found by variant any more, but by unique ID.
    static_cast<FakeBuilding*>(found)->active = false;
    EXPECT_EQ(PlayerDataEvents::GetPlayerBuildingByID(&content.cafe), nullptr);
    EXPECT_EQ(PlayerDataEvents::GetSpesificBuildingByUniqueID(cafe->BuildingUniqueID), found);
}

TEST_F(SavedTownTest, ConstructionFinishedShowsAndCountsTheBuilding) {
    GameRun& r = Start();
    std::vector<std::pair<Engine::Vec2, ParticleEffectObj::Particle_Effect_ID>> particles;
    // The handle must be kept, and it is declared after `particles`, so the subscription ends
    // before the vector it writes to is gone.
    auto keep = Events::SpawnParticleEffect.Subscribe([&](Engine::Vec2 p, auto id) {
        particles.push_back({p, id});
    });
    clock.now = NOW.AddSeconds(601);
    const std::int64_t finish = NOW.AddSeconds(600).Ticks();

    // A stale report (wrong cell) is ignored.
    Events::OnConstructionFinished.Invoke(building->BuildingUniqueID, {5, 5}, finish);
    // The unique ID was right and just the cell was wrong, so both have to match before a report
    // is accepted.
    EXPECT_EQ(Count(PlayerDataEvents::GetDataPlayerBuildingInWorld(), "Cafe"), 1);

    // Forgets the calls made while loading, so the check below sees just the rebuilding caused by
    // this report.
    r.builder.calls.clear();
    Events::OnConstructionFinished.Invoke(building->BuildingUniqueID, {4, 0}, finish);

    EXPECT_EQ(r.manager->WorldData()->AllBuildings[2]->FinishConstructionDate, finish);
    EXPECT_EQ(r.builder.calls, std::vector<std::string>{"building:" + building->BuildingUniqueID});
    EXPECT_EQ(Count(PlayerDataEvents::GetDataPlayerBuildingInWorld(), "Cafe"), 2);
    EXPECT_EQ(Count(PlayerDataEvents::GetDataPlayerBuildingInData(), "Cafe"), 2)
        << "owned since its purchase";
    EXPECT_EQ(r.announced.back(), "BuildingBuilded");
    ASSERT_EQ(particles.size(), 1u);
    EXPECT_EQ(particles[0].first, r.world.Cell({4, 0})->GetWorldPosition());
    EXPECT_EQ(particles[0].second, ParticleEffectObj::Particle_Effect_ID::ConstructionFinish);
    // Index 2 is the place of this record in the saved town. Ticks are stored as text.
    EXPECT_EQ(StaticJsonPrefs::GetString("Player_Building_Finish_Construction_Date_Data_Key_IDX:2"),
              std::to_string(finish));
    // One more than the stored 41: the accepted report saved once and the stale one not at all.
    EXPECT_EQ(r.manager->PlayerSavingCount(), 42);
}

TEST_F(SavedTownTest, SavingRequestsCountAndRememberTheTime) {
    GameRun& r = Start();
    clock.now = NOW.AddSeconds(125);
    Events::OnPlayerPebblesUpdate.Invoke(1300);

    EXPECT_EQ(r.manager->PlayerSavingCount(), 42);
    EXPECT_EQ(StaticJsonPrefs::GetInt("Is_Found_Player_Data_Key"), 42);
    // The time written is the clock's at the moment of saving, 125 seconds after the start.
    EXPECT_EQ(StaticJsonPrefs::GetString("Player_Last_Saved_Time_Date_Data_Key"),
              NOW.AddSeconds(125).ToGeneralText());
    EXPECT_TRUE(StaticJsonPrefs::IsProcessSaving());

    // The full save refreshes what the buildings hold right now.
    auto* shop = static_cast<FakeBuilding*>(PlayerDataEvents::GetPlayerCraftBuilding());
    // These values are set on the object without an event, so they reach the store only if the
    // full save asks each building for them. Index 1 in the keys is the bakery.
    shop->income = 37.5f;
    shop->craftingJob = PlayerItemTransmissionData{&content.bread, 3};
    shop->craftingFinish = NOW.AddSeconds(900).Ticks();
    PlayerDataEvents::SaveAllData();

    EXPECT_EQ(r.manager->PlayerSavingCount(), 43);
    EXPECT_EQ(StaticJsonPrefs::GetFloat("Player_Building_Income_Not_Claimed_Data_Key_IDX:1"), 37.5f);
    EXPECT_EQ(StaticJsonPrefs::GetString("Player_Building_Crafting_Last_Process_Item_Data_Key_IDX:1"),
              "Bread");
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Building_Crafting_Last_Process_Item_Amount_Data_Key_IDX:1"), 3);
    EXPECT_EQ(
        StaticJsonPrefs::GetString("Player_Building_Crafting_Last_Process_Finish_Time_Left_Data_Key_IDX:1"),
        std::to_string(NOW.AddSeconds(900).Ticks()));
    // The event announced 1300, but the wallet was never changed, so its own balance is what is
    // stored.
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Pebbles_Data_Key"), 1234);

    // The next start measures time away from the last save.
    GameRun& next = Start();
    EXPECT_EQ(next.manager->PlayerLastLoginDate(), NOW.AddSeconds(125));
}

/// A town whose last visit saved at `LAST_VISIT`, started again with the server reading earlier
/// or later than that.
struct ClockSetBackTest : PlayerDataManagerTest {
    std::shared_ptr<PlayerBuildingData> finishedLongAgo, finishedInTheSavedSecond, finishingLater;

    void SetUp() override {
        PlayerDataManagerTest::SetUp();
        PlayerWorldData town(content.land.ExpandMapDefaultDatas);
        finishedLongAgo = Building("Cafe", {0, 0}, LAST_VISIT.AddSeconds(-3600));
        // Finished after the whole second the saved text shows, before the save itself.
        finishedInTheSavedSecond = Building("Cafe", {2, 0}, LAST_VISIT.AddSeconds(0.5));
        // Due half an hour after the last save: unfinished when the server reads earlier, finished
        // in the case that starts an hour later.
        finishingLater = Building("Cafe", {4, 0}, LAST_VISIT.AddSeconds(1800));
        for (const auto& b : {finishedLongAgo, finishedInTheSavedSecond, finishingLater}) {
            town.AddingBuilding(b);
        }
        town.SaveBuildingData();
        StaticJsonPrefs::SetInt("Player_Tutorial_State_Data_Key_ID:FTUE", 1);
        StaticJsonPrefs::SetString("Player_Last_Saved_Time_Date_Data_Key", LAST_VISIT.ToGeneralText());
    }
    // Compares unique IDs, because the objects and records of a new start are not the ones the
    // test created.
    bool Operating(const std::shared_ptr<PlayerBuildingData>& record) const {
        for (World::MapBuilding* b : run->manager->RuntimeBuildings()) {
            if (b->BuildingUniqueID() == record->BuildingUniqueID) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(ClockSetBackTest, TheGameTimeStartsNoEarlierThanTheLastSave) {
    struct Case {
        const char* what;
        double serverFromLastSave;  // the server's reading, seconds after the last save
        double gameFromLastSave;    // the game's time at start, seconds after the last save, at least
        bool later;                 // the building due after the last save stands finished
    };
    // All four cases start from the same store, so a start by itself must not move the saved time,
    // or the later cases would measure from the wrong moment. A day back, a moment back and
    // exactly as saved all lead to a game time from 1 up to 2 seconds after the last save.
    for (const Case& c : {Case{"a day back", -86400, 1, false}, Case{"a moment back", -0.25, 1, false},
                          Case{"as saved", 0, 1, false}, Case{"an hour on", 3600, 3600, true}}) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so a warning from an earlier one cannot be mistaken for one
        // from this start.
        Engine::LogCapture log;
        // Assigned anew each time, because the previous start may have moved the clock forward.
        clock.now = LAST_VISIT.AddSeconds(c.serverFromLastSave);
        GameRun& r = Start();
        // Within the second the saved text leaves open, past it by less than a second.
        EXPECT_GE(clock.now, LAST_VISIT.AddSeconds(c.gameFromLastSave));
        EXPECT_LT(clock.now, LAST_VISIT.AddSeconds(c.gameFromLastSave + 1));
        EXPECT_EQ(log.Contains(Engine::LogLevel::Warning, "earlier than the last save"),
                  c.serverFromLastSave < 0);
        // What was finished when the game last saved stays finished.
        EXPECT_TRUE(Operating(finishedLongAgo));
        // Due half a second after the saved text. The game time is at least one second after it,
        // so the strict comparison in the builder still finds this building finished.
        EXPECT_TRUE(Operating(finishedInTheSavedSecond));
        EXPECT_EQ(Operating(finishingLater), c.later);
        // Time away is still measured from the last save: none when the server reads earlier.
        ASSERT_EQ(r.clockData.size(), 1u);
        EXPECT_EQ(r.clockData[0].first, LAST_VISIT);
        EXPECT_EQ(r.manager->RuntimeBuildings().size(), c.later ? 3u : 2u);
    }
}

TEST_F(ClockSetBackTest, ASaveWhileTheServerReadsEarlierKeepsTheLaterTime) {
    // Saving with the server behind must not move the last save back: the next start, with the
    // server right again, would pay the time between the two a second time.
    clock.now = LAST_VISIT.AddSeconds(-7200);
    Start();
    Events::OnPlayerPebblesUpdate.Invoke(1300);
    const std::optional<DateTime> saved =
        DateTime::Parse(StaticJsonPrefs::GetString("Player_Last_Saved_Time_Date_Data_Key"));
    ASSERT_TRUE(saved);
    // Holds at whole seconds too, which is all that the saved text can show.
    EXPECT_GE(*saved, LAST_VISIT);

    clock.now = LAST_VISIT.AddSeconds(3600);
    GameRun& next = Start();
    EXPECT_GE(next.manager->PlayerLastLoginDate(), LAST_VISIT);
    // At most the hour that really passed may count as time away. Had the save stored the server's
    // reading of two hours earlier, this would be 10800 seconds.
    EXPECT_LE(clock.now.SecondsSince(next.manager->PlayerLastLoginDate()), 3600.0);
}

TEST_F(SavedTownTest, CraftingAndIncomeUpdatesAreStoredAsTheyHappen) {
    GameRun& r = Start();
    // Refers to the record the manager holds, so the checks below see its changes directly, before
    // looking at the store.
    const auto& record = *r.manager->WorldData()->AllBuildings[1];
    auto* shop = static_cast<FakeBuilding*>(PlayerDataEvents::GetPlayerCraftBuilding());
    shop->craftingJob = PlayerItemTransmissionData{&content.bread, 2};
    shop->craftingFinish = 777;
    shop->income = 9.0f;

    Events::OnBuildingFunctionUpdate.Invoke(shop);
    EXPECT_EQ(record.LastCraftingItem, "Bread");
    EXPECT_EQ(record.LastCraftingItemAmount, 2);
    EXPECT_EQ(record.LastCraftingFinishTimeLeft, 777);
    EXPECT_EQ(record.IncomeNotClaimedYet, 0.0f) << "a crafting update leaves the income alone";
    EXPECT_EQ(StaticJsonPrefs::GetString("Player_Building_Crafting_Last_Process_Item_Data_Key_IDX:1"),
              "Bread");

    Events::OnBuildingIncome.Invoke(shop);
    EXPECT_EQ(StaticJsonPrefs::GetFloat("Player_Building_Income_Not_Claimed_Data_Key_IDX:1"), 9.0f);

    // With the job gone, the next update must wipe the stored item and amount. Leaving them would
    // bring back a finished job on the next start.
    shop->craftingJob.reset();
    Events::OnBuildingFunctionUpdate.Invoke(shop);
    EXPECT_EQ(StaticJsonPrefs::GetString("Player_Building_Crafting_Last_Process_Item_Data_Key_IDX:1"), "");
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Building_Crafting_Last_Process_Item_Amount_Data_Key_IDX:1"), 0);
}

TEST_F(SavedTownTest, UpgradeAndModificationReplaceTheStoredRecord) {
    GameRun& r = Start();
    auto upgraded = Building("Cafe", {0, 0}, NOW.AddSeconds(300), 2);
    // The shared ID is how the manager finds the record that this one replaces.
    upgraded->BuildingUniqueID = cafe->BuildingUniqueID;
    // Read before the event. The new record carries a build date of `NOW` plus 240 seconds, and
    // the manager must overwrite it with the original one.
    const std::int64_t originalBuildDate = cafe->BuildDate;

    Events::OnInitializeUpgradeBuilding.Invoke(upgraded);

    // Compares pointers: the manager keeps the very record it was handed, in the old one's slot.
    EXPECT_EQ(r.manager->WorldData()->AllBuildings[0], upgraded);
    EXPECT_EQ(upgraded->BuildDate, originalBuildDate);
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Building_Upgrade_Level_Data_Key_IDX:0"), 2);
    // While upgrading it stands in the town no more; when the upgrade is done it counts once.
    EXPECT_EQ(Count(PlayerDataEvents::GetDataPlayerBuildingInWorld(), "Cafe"), 0);
    // The record is replaced and not added, so the number owned does not rise.
    EXPECT_EQ(Count(PlayerDataEvents::GetDataPlayerBuildingInData(), "Cafe"), 2);
    std::vector<ParticleEffectObj::Particle_Effect_ID> particles;
    auto keep =
        Events::SpawnParticleEffect.Subscribe([&](Engine::Vec2, auto id) { particles.push_back(id); });
    clock.now = NOW.AddSeconds(301);
    Events::OnConstructionFinished.Invoke(cafe->BuildingUniqueID, {0, 0}, NOW.AddSeconds(300).Ticks());
    EXPECT_EQ(Count(PlayerDataEvents::GetDataPlayerBuildingInWorld(), "Cafe"), 1);
    EXPECT_EQ(Count(PlayerDataEvents::GetDataPlayerBuildingInData(), "Cafe"), 2);
    // A finished upgrade to level 2 shows its own effect, where a new level 1 building shows
    // `ConstructionFinish`.
    EXPECT_EQ(particles, std::vector{ParticleEffectObj::Particle_Effect_ID::BuildingUpgrade});

    // The guest centre hands in its own record, found by position alone.
    auto renamed = std::make_shared<PlayerBuildingData>(*centre);
    // The ID no longer matches the stored one, so only the cell (2, 2) can lead to the right
    // record.
    renamed->BuildingUniqueID = "GuestCenter-renamed";
    PlayerDataEvents::OnBuildingDataModified(renamed);
    EXPECT_EQ(r.manager->WorldData()->AllBuildings[5], renamed);
    EXPECT_EQ(StaticJsonPrefs::GetString("Player_Building_Unique_ID_Data_Key_IDX:5"), "GuestCenter-renamed");

    // Not finding the record still saves.
    const int saves = r.manager->PlayerSavingCount();
    auto stranger = Building("Cafe", {7, 7}, NOW);
    PlayerDataEvents::OnBuildingDataModified(stranger);
    Events::OnInitializeUpgradeBuilding.Invoke(stranger);
    // Each of the two calls above saves once although no record stands at (7, 7).
    EXPECT_EQ(r.manager->PlayerSavingCount(), saves + 2);
}

TEST_F(SavedTownTest, BoughtRegionsStayUnlocked) {
    GameRun& r = Start();
    // A copy, so the authored region stays locked. If it were unlocked itself, the next start
    // would pass without reading the purchase from the store.
    auto bought = std::make_shared<World::ExpandMapData>(content.land.ExpandMapDefaultDatas[1]);

    Events::OnExpandMapPurchased.Invoke(bought);

    EXPECT_TRUE(r.manager->WorldData()->MapDatas[1]->IsUnlocked);
    // The key is built from the corners of the region and not from its index, so changing the
    // corners of an authored region also changes where its state is looked up.
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Expand_Map_Data_Key_IDX:(StartPos=8,0),(EndPos=12,8)"), 1);
    GameRun& next = Start();
    EXPECT_TRUE(next.manager->WorldData()->MapDatas[1]->IsUnlocked);
}

TEST_F(PlayerDataManagerTest, NamingTheTownSavesAndAnnouncesIt) {
    GameRun& r = Start();
    Events::OnChangeWorldName.Invoke("Reedmoor");
    EXPECT_EQ(r.announced.back(), "SetWorldName:Reedmoor");
    EXPECT_EQ(StaticJsonPrefs::GetString("Player_Town_Name"), "Reedmoor");
    EXPECT_EQ(PlayerDataEvents::GetTownName(), "Reedmoor");
    EXPECT_EQ(r.manager->PlayerSavingCount(), 1);
}

// With no usable date the present is taken as the last visit, so the time away is zero, and the
// warning quotes the text that could not be read.
TEST_F(PlayerDataManagerTest, AnUnreadableLastSaveCountsNoTimeAway) {
    StaticJsonPrefs::SetString("Player_Last_Saved_Time_Date_Data_Key", "yesterday-ish");
    Engine::LogCapture log;
    GameRun& r = Start();
    EXPECT_EQ(r.manager->PlayerLastLoginDate(), NOW);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "yesterday-ish"));
}

// ---------------------------------------------------------------------------------------------
// Counting

TEST_F(PlayerDataManagerTest, CountsNeverDisappear) {
    GameRun& r = Start(/*skipTutorial=*/true);
    auto first = Building("Cafe", {0, 0}, NOW.AddSeconds(60));
    auto second = Building("Cafe", {3, 0}, NOW.AddSeconds(60));
    Events::OnBuildingPurchased.Invoke(first);
    Events::OnBuildingPurchased.Invoke(second);
    EXPECT_FALSE(first->BuildingUniqueID.empty());
    EXPECT_NE(first->BuildingUniqueID, second->BuildingUniqueID);
    EXPECT_EQ(Count(PlayerDataEvents::GetDataPlayerBuildingInData(), "Cafe"), 2);
    // No café has been finished yet, so there is no entry at all, which is different from an entry
    // of 0.
    EXPECT_EQ(Count(PlayerDataEvents::GetDataPlayerBuildingInWorld(), "Cafe"), -1);
    EXPECT_EQ(StaticJsonPrefs::GetString("Player_Building_Unique_ID_Data_Key_IDX:1"),
              second->BuildingUniqueID);

    // Removing one that never stood in the town lowers what is owned and nothing else.
    Events::OnBuildingEdited.Invoke(second->BuildingUniqueID, {3, 0}, true, MapObjectId::Building);
    EXPECT_EQ(Count(PlayerDataEvents::GetDataPlayerBuildingInData(), "Cafe"), 1);
    EXPECT_EQ(Count(PlayerDataEvents::GetDataPlayerBuildingInWorld(), "Cafe"), -1);

    clock.now = NOW.AddSeconds(61);
    Events::OnConstructionFinished.Invoke(first->BuildingUniqueID, {0, 0}, NOW.AddSeconds(60).Ticks());
    EXPECT_EQ(Count(PlayerDataEvents::GetDataPlayerBuildingInWorld(), "Cafe"), 1);

    // Moving keeps the counts; removing lowers both, down to zero, and the entries stay.
    Events::OnBuildingEdited.Invoke(first->BuildingUniqueID, {5, 5}, false, MapObjectId::Building);
    // The manager works on the record it was given at the purchase, so the test sees the new cell
    // in its own pointer.
    EXPECT_EQ(first->MatrixPosition(), Vec2Int(5, 5));
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Building_Matrix_Position_X_Data_Key_IDX:0"), 5);
    Events::OnBuildingEdited.Invoke(first->BuildingUniqueID, {5, 5}, true, MapObjectId::Building);
    // Removal sets a flag and keeps the slot, so the indices of the other stored records do not
    // shift.
    EXPECT_TRUE(first->IsDeleted);
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Building_Deleted_State_Data_Key_IDX:0"), 1);
    EXPECT_EQ(Count(PlayerDataEvents::GetDataPlayerBuildingInWorld(), "Cafe"), 0);
    EXPECT_EQ(Count(PlayerDataEvents::GetDataPlayerBuildingInData(), "Cafe"), 0);
    // A removed record is not found again.
    const int saves = r.manager->PlayerSavingCount();
    Events::OnBuildingEdited.Invoke(first->BuildingUniqueID, {5, 5}, true, MapObjectId::Building);
    EXPECT_EQ(r.manager->PlayerSavingCount(), saves) << "no record, no save";
    EXPECT_EQ(Count(PlayerDataEvents::GetDataPlayerBuildingInData(), "Cafe"), 0);

    auto bench = std::make_shared<PlayerDecorationData>("Bench", Vec2Int{1, 1}, false);
    Events::OnDecorationPurchased.Invoke(bench);
    EXPECT_FALSE(bench->DecorationUniqueID.empty());
    EXPECT_EQ(r.builder.calls.back(), "decoration:" + bench->DecorationUniqueID);
    EXPECT_EQ(r.manager->RuntimeDecorations().size(), 1u);
    EXPECT_EQ(Count(PlayerDataEvents::GetDataPlayerDecorationInData(), "Bench"), 1);
    Events::OnBuildingEdited.Invoke(bench->DecorationUniqueID, {1, 1}, true, MapObjectId::Decoration);
    EXPECT_EQ(Count(PlayerDataEvents::GetDataPlayerDecorationInData(), "Bench"), 0);
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Decoration_Deleted_State_Data_Key_IDX:0"), 1);

    // Other kinds are not the data manager's business.
    auto third = Building("Cafe", {6, 6}, NOW);
    Events::OnBuildingPurchased.Invoke(third);
    // The ID belongs to a building but the kind says pond, so the record must stay where it was.
    Events::OnBuildingEdited.Invoke(third->BuildingUniqueID, {0, 0}, false, MapObjectId::Pond);
    EXPECT_EQ(third->MatrixPosition(), Vec2Int(6, 6));
}

// ---------------------------------------------------------------------------------------------
// Ponds

TEST_F(PlayerDataManagerTest, BuyingMoreOfAPondVariantGrowsThePond) {
    GameRun& r = Start(/*skipTutorial=*/true);
    Events::OnPondPurchased.Invoke(Pond("clear", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}));

    EXPECT_EQ(r.builder.calls, std::vector<std::string>{"pond:clear"});
    EXPECT_EQ(Announced({"PondBuilded"}).size(), 1u);
    ASSERT_EQ(r.manager->RuntimePonds().size(), 1u);
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Pond_Count_Data_Key"), 1);

    Events::OnPondPurchased.Invoke(Pond("clear", {{0, 1}, {1, 1}, {2, 1}}));

    EXPECT_EQ(r.builder.calls, (std::vector<std::string>{"pond:clear", "update:clear:added"}));
    EXPECT_EQ(Announced({"PondBuilded"}).size(), 1u) << "the existing pond grows";
    EXPECT_EQ(r.manager->RuntimePonds().size(), 1u);
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Pond_Count_Data_Key"), 1);
    // The four tiles of the first purchase and the three of the second, in one record.
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Pond_Size_Data_Key_IDX:0"), 7);
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Pond_Tile_Position_Y_Data_Key_IDX:0_Count:3"), 0);
    // New tiles are appended: number 3 is still (3, 0), the last of the first purchase, and number
    // 4 is (0, 1), the first of the second.
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Pond_Tile_Position_Y_Data_Key_IDX:0_Count:4"), 1);
    EXPECT_EQ(PlayerDataEvents::GetDataPlayerPondTileCountInData("clear"), 7);

    Events::OnPondPurchased.Invoke(Pond("lily", {{5, 5}}));
    EXPECT_EQ(r.manager->RuntimePonds().size(), 2u);
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Pond_Count_Data_Key"), 2);
}

TEST_F(PlayerDataManagerTest, RemovingPondTilesShrinksThePond) {
    GameRun& r = Start(/*skipTutorial=*/true);
    Events::OnPondPurchased.Invoke(Pond("clear", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    Events::OnPondPurchased.Invoke(Pond("lily", {{5, 5}}));
    r.builder.ponds[0]->SetFrogs(4);  // every summoned frog has come
    r.builder.calls.clear();

    // The first tile lies in the `clear` pond. The second belongs to no pond and must be ignored
    // without touching `lily`.
    Events::OnDeletedPond.Invoke({{1, 0}, {9, 9}});

    EXPECT_EQ(r.builder.calls, std::vector<std::string>{"update:clear:removed"})
        << "untouched ponds stay as they are";
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Pond_Size_Data_Key_IDX:0"), 3);
    // The tiles behind the removed one move up: number 1 was (1, 0) and is now (2, 0).
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Pond_Tile_Position_X_Data_Key_IDX:0_Count:1"), 2);
    // Falls from 4 to 3 along with the tiles, and below to 0 when the last tile is gone.
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Pond_Frog_Spawned_Count_Data_Key_IDX:0"), 3);

    Events::OnDeletedPond.Invoke({{0, 0}, {2, 0}, {3, 0}});
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Pond_Count_Data_Key"), 2) << "an empty pond keeps its record";
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Pond_Size_Data_Key_IDX:0"), 0);
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Pond_Frog_Spawned_Count_Data_Key_IDX:0"), 0);
    // The other pond stays at index 1, because the emptied one keeps its slot.
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Pond_Size_Data_Key_IDX:1"), 1);
    EXPECT_EQ(PlayerDataEvents::GetDataPlayerPondTileCountInData("clear"), 0);
}

TEST_F(PlayerDataManagerTest, TutorialsAreMarkedThroughThePlayerDataChannels) {
    Start();
    EXPECT_FALSE(PlayerDataEvents::IsTutorialSaved(&content.craftTutorial));
    PlayerDataEvents::SavePlayerTutorialData(&content.craftTutorial);
    EXPECT_TRUE(PlayerDataEvents::IsTutorialSaved(&content.craftTutorial));
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Tutorial_State_Data_Key_ID:BuildingCraft"), 1);

    // A finished crafting tutorial is not asked for again when a crafting building opens.
    GameRun& r = Start(/*skipTutorial=*/true);
    auto bakery = Building("Bakery", {0, 0}, NOW.AddSeconds(10));
    Events::OnBuildingPurchased.Invoke(bakery);
    clock.now = NOW.AddSeconds(11);
    Events::OnConstructionFinished.Invoke(bakery->BuildingUniqueID, {0, 0}, NOW.AddSeconds(10).Ticks());
    // The same event would ask for the crafting tutorial in a game where it is still open, as the
    // saved-town test shows for a bakery that is already operating.
    EXPECT_TRUE(Announced({"TriggerTutorial"}).empty());
    EXPECT_EQ(r.manager->RuntimeBuildings().size(), 1u);
}

TEST_F(PlayerDataManagerTest, DestroyingTheManagerRemovesItsHandlers) {
    Start();
    // Checked first, so that the empty channels below prove a removal and not that the handlers
    // were never installed.
    ASSERT_TRUE(bool(PlayerDataEvents::GetTownName));
    ASSERT_TRUE(bool(BuildingUniqueFunctionEffectAction::SetClockTowerEffect));
    // Destroys the scene and the manager in it. Handlers left behind would point to an object that
    // no longer exists.
    run.reset();
    EXPECT_FALSE(bool(PlayerDataEvents::GetTownName));
    EXPECT_FALSE(bool(PlayerDataEvents::SaveAllData));
    EXPECT_FALSE(bool(BuildingUniqueFunctionEffectAction::SetClockTowerEffect));
}

}  // namespace
}  // namespace Mirewick
