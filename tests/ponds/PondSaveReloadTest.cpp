// Ponds through the save layer: bought, saved in the town records and rebuilt at the next start,
// with the frog summons taken up where the clock says they stand.

#include <gtest/gtest.h>

#include <memory>

#include "PondTestSupport.h"
#include "core/PlayerDataEvents.h"
#include "core/SO_ID.h"
#include "core/StaticInterface.h"
#include "engine/Log.h"
#include "persistence/PlayerDataManager.h"
#include "persistence/PlayerWorldData.h"
#include "persistence/SaveTestSupport.h"
#include "persistence/StaticJsonPrefs.h"
#include "ponds/LandscapingPanelView.h"
#include "world/IBaseGround.h"
#include "world/MapBuilderConstructorTemplate.h"
#include "world/MapObjectBuilder.h"
#include "world/SO_ExpandMapStaticData.h"

using namespace PondTest;
using Mirewick::PlayerDataManager;
using Mirewick::StaticJsonPrefs;
using Mirewick::World::LandscapingDrawBuilder;
using Mirewick::World::MapObjectBuilder;
using Mirewick::World::MapPond;

namespace {

/// One start of the game: the grid, the builder and the player data, nothing else.
struct PondRun {
    GridTest::GridScene world;
    TownLog town;
    MapObjectBuilder* builder = nullptr;
    PlayerDataManager* manager = nullptr;

    // Wires one run in the order of dependence. The builder is ready before the player data, whose
    // Initialize rebuilds the saved ponds through it. The town log is a member and so exists
    // before this body runs, which lets it record frogs spawned during loading.
    PondRun(PondContent& ponds, MapObjectTest::Content& buildings, const Mirewick::SO_ID& ftue,
            const Mirewick::SO_ExpandMapStaticData& land) {
        world.grid->SetPondTilesStaticData(&ponds.ponds);
        Mirewick::World::MapBuilderConstructorTemplate::Register(world.scene);
        builder = &world.scene.CreateObject("MapObjectBuilder").AddComponent<MapObjectBuilder>();
        MapObjectBuilder::References& refs = builder->Refs();
        refs.mapGridSystem = world.grid;
        refs.buildingStaticData = &buildings.buildings;
        refs.decorationStaticData = &buildings.decorations;
        refs.pondsTilesStaticData = &ponds.ponds;
        refs.pondsShopData = &ponds.shop;
        refs.tileDeletSelectedTemplate = Mirewick::World::LandscapingPanelView::TileSelectorTemplate();
        builder->Initialize();

        manager = &world.scene.CreateObject("PlayerData").AddComponent<PlayerDataManager>();
        PlayerDataManager::References& data = manager->Refs();
        data.objectBuilder = builder;
        data.ftueTutorialID = &ftue;
        data.TutorialsID = {&ftue};
        data.expandMapsStaticData = &land;
        data.skipTutorial = true;
        manager->Initialize();
    }

    MapPond* Pond() {
        const auto& ponds = manager->RuntimePonds();
        return ponds.empty() ? nullptr : ponds.front();
    }
    // A cell belongs to the pond only if all three traces agree: it is taken, it points at the
    // pond, and its water is painted.
    bool PondOn(Vec2Int cell) {
        Mirewick::World::IBaseGround* c = world.Cell(cell);
        return c && !c->IsAvailable() && c->GetMapObject() == Pond() && world.tiles.GetTile(cell) != nullptr;
    }
    /// Draws the clear pond on the cells and buys it, as the pond panel does.
    void Buy(PondContent& ponds, std::initializer_list<Vec2Int> cells) {
        for (Vec2Int c : cells) {
            builder->InstantiateByPurchasedItem(*ponds.clearItem, c);
        }
        builder->PurchasingData();
    }
    // Picks the tiles one by one and removes them together on confirmation, so the pond is trimmed
    // by the whole selection.
    void Remove(std::initializer_list<Vec2Int> cells) {
        for (Vec2Int c : cells) {
            builder->SelectPondTileToDeleted(world.Cell(c), LandscapingDrawBuilder::DrawMode::Drawing);
        }
        builder->ConfirmDeletSelectedTile();
    }
};

struct PondSaveFixture : Mirewick::SaveTestSupport::StoreFixture {
    MapObjectTest::FakeClock clock;
    PondContent ponds;
    MapObjectTest::Content buildings;
    Mirewick::SO_ID ftue{"FTUE"};
    Mirewick::SO_ExpandMapStaticData land;
    // Declared after the content it refers to, so it is destroyed before that content.
    std::unique_ptr<PondRun> run;
    Engine::DateTime bought;

    PondSaveFixture() {
        land.ExpandMapDefaultDatas = {Mirewick::World::ExpandMapData{true, false, {0, 0}, {8, 8}}};
    }
    void TearDown() override {
        // The run goes while the store is still set up, and only then is the store torn down.
        run.reset();
        StoreFixture::TearDown();
    }
    PondRun& Start() {
        // Ends the old run first. The assignment alone would build the new run while the old one
        // was still alive, and two towns would exist at once.
        run.reset();
        run = std::make_unique<PondRun>(ponds, buildings, ftue, land);
        return *run;
    }
    /// Quits as the exit prompt does (everything saved and written) and starts again `away`
    /// seconds later.
    PondRun& Restart(double away) {
        // The order matters: the live state is saved, then written out, and only then is the run
        // that holds it destroyed.
        Mirewick::World::PlayerDataEvents::SaveAllData();
        EXPECT_TRUE(StaticJsonPrefs::FlushCachedData());
        run.reset();
        StoreFixture::Restart();
        clock.now = clock.now.AddSeconds(away);
        // The runtime starts over while the date moves on, so a schedule can only be rebuilt from
        // the saved date.
        clock.runtime = 0;
        return Start();
    }
    /// A four-tile clear pond bought on the bottom row of a new town.
    PondRun& BuyFourTiles() {
        PondRun& r = Start();
        bought = clock.now;
        r.Buy(ponds, {{1, 0}, {2, 0}, {3, 0}, {4, 0}});
        return r;
    }
    static std::string PondKey(const char* pattern) {
        std::string key(pattern);
        // Fills in index 0, the first pond. The pattern must contain "{0}", because replace throws
        // when find comes back empty-handed.
        return key.replace(key.find("{0}"), 3, "0");
    }
};

}  // namespace

TEST_F(PondSaveFixture, ABoughtPondIsSavedAndComesBackWithItsWaterAndItsFrogsStillToCome) {
    PondRun& first = BuyFourTiles();
    ASSERT_NE(first.Pond(), nullptr);
    EXPECT_EQ(first.Pond()->FrogToSummon(), 4);
    EXPECT_TRUE(first.town.spawned.empty());
    // The record is already stored at the purchase, before anything asks for a full save.
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Pond_Count_Data_Key"), 1);

    PondRun& second = Restart(120.0);
    MapPond* pond = second.Pond();
    ASSERT_NE(pond, nullptr);
    EXPECT_EQ(pond->PondVariantID(), &ponds.clear);
    EXPECT_EQ(pond->TilesPositions(), (std::vector<Vec2Int>{{1, 0}, {2, 0}, {3, 0}, {4, 0}}));
    for (int x = 1; x <= 4; ++x) {
        EXPECT_TRUE(second.PondOn({x, 0})) << x;
    }
    EXPECT_EQ(second.world.grid->PondsInMap(), std::vector<MapPond*>{pond});
    EXPECT_EQ(pond->PondWorthValue(), 100);
    EXPECT_TRUE(second.town.spawned.empty()) << "no frog was due yet";
    EXPECT_EQ(pond->FrogToSummon(), 4);
    // The first frog is due 600 s after buying, and 120 s of that passed while away: 600 - 120 =
    // 480.
    EXPECT_EQ(pond->NextFrogSummonTime(), clock.runtime + 480) << "the first one 600 s after buying";
}

// The played 700 s and the 600 s away add up to 1300 s since buying. Frogs were due at 600 and
// 1200, so two are in town, and the third at 1800 is 500 s off.
TEST_F(PondSaveFixture, FrogsSummonedBeforeQuittingAndDueWhileAwayAllComeBackAndNoMore) {
    BuyFourTiles();
    Tick(clock, 700);
    ASSERT_EQ(run->town.spawned.size(), 1u);
    EXPECT_EQ(run->Pond()->FrogSpawnedCount(), 1);

    // Closed for five minutes: the second frog (due 1200 s after buying) came meanwhile.
    PondRun& second = Restart(600.0);
    // A new run starts with an empty town, so the frog made earlier is spawned again from the
    // saved count, besides the one that came due.
    EXPECT_EQ(second.town.spawned.size(), 2u) << "the one made before quitting and the one due since";
    EXPECT_EQ(second.Pond()->FrogSpawnedCount(), 2);
    EXPECT_EQ(second.Pond()->FrogToSummon(), 2);
    // The third was due 1800 s after buying, 500 s from now.
    EXPECT_EQ(second.Pond()->NextFrogSummonTime(), clock.runtime + 500);

    // Quitting at once and starting again changes nothing of that.
    PondRun& third = Restart(0.0);
    EXPECT_EQ(third.town.spawned.size(), 2u);
    EXPECT_EQ(third.Pond()->FrogToSummon(), 2);
    EXPECT_EQ(third.Pond()->NextFrogSummonTime(), clock.runtime + 500);

    // A day later all four are there, and only four.
    PondRun& fourth = Restart(86400.0);
    // A day holds 144 intervals of 600 s, but the frogs still owed limit the catch-up: two were
    // left, so the total is 4.
    EXPECT_EQ(fourth.town.spawned.size(), 4u);
    EXPECT_EQ(fourth.Pond()->FrogToSummon(), 0);
    EXPECT_FALSE(fourth.Pond()->IsSummoning());
}

TEST_F(PondSaveFixture, ATrimmedPondKeepsItsPendingSummonAcrossARestart) {
    BuyFourTiles();
    Tick(clock, 700);  // one frog has come, three are on their way
    // Removing two of four tiles cancels two of the three pending summons. The date stays as it
    // was, so the next frog is still due 1200 s after buying, 500 s from now.
    run->Remove({{3, 0}, {4, 0}});
    MapPond* pond = run->Pond();
    EXPECT_EQ(pond->GetPondSize(), 2);
    EXPECT_EQ(pond->FrogToSummon(), 1);
    EXPECT_TRUE(run->town.dispossessed.empty()) << "the removed tiles' summons go first";
    const int nextBefore = pond->NextFrogSummonTime() - clock.runtime;
    EXPECT_EQ(nextBefore, 500);
    // The new size is stored on confirmation, ahead of the full save in Restart.
    EXPECT_EQ(StaticJsonPrefs::GetInt(PondKey(Mirewick::PlayerWorldData::INT_POND_SIZE_DATA_KEY_INDEXES)), 2);

    PondRun& second = Restart(100.0);
    EXPECT_EQ(second.Pond()->GetPondSize(), 2);
    EXPECT_EQ(second.town.spawned.size(), 1u);
    EXPECT_EQ(second.Pond()->FrogToSummon(), 1);
    EXPECT_EQ(second.Pond()->NextFrogSummonTime(), clock.runtime + 400) << "still 1200 s after buying";
    EXPECT_FALSE(second.PondOn({3, 0}));
    EXPECT_TRUE(second.world.Cell({3, 0})->IsAvailable());
}

TEST_F(PondSaveFixture, TheSavedCountAndDateDescribeTheScheduleTogether) {
    BuyFourTiles();
    // One frog came at 600 s, and the 50 s since then are part of the next wait. Saving the
    // present time instead of the schedule's date would lose them and delay the remaining frogs.
    Tick(clock, 650);
    Mirewick::World::PlayerDataEvents::SaveAllData();
    using World = Mirewick::PlayerWorldData;
    EXPECT_EQ(StaticJsonPrefs::GetInt(PondKey(World::INT_POND_FROG_SPAWNED_COUNT_DATA_KEY_INDEXES)), 1);
    // The date moved on by one interval with the frog, so the three to come keep their times.
    EXPECT_EQ(StaticJsonPrefs::GetString(PondKey(World::STR_POND_LAST_MODIFY_DATE_DATA_KEY_INDEXES), ""),
              std::to_string(bought.AddSeconds(600.0).Ticks()));
}

TEST_F(PondSaveFixture, EnlargingAPondSchedulesOnlyTheNewTilesFrogs) {
    BuyFourTiles();
    // 4 × 600 s, just enough for all four frogs, so nothing is pending when the pond grows.
    Tick(clock, 2400);
    ASSERT_EQ(run->town.spawned.size(), 4u);
    run->Buy(ponds, {{5, 0}, {6, 0}});
    MapPond* pond = run->Pond();
    EXPECT_EQ(pond->GetPondSize(), 6);
    EXPECT_EQ(pond->FrogToSummon(), 2);
    // The new tiles start a fresh interval. Measured from the original purchase, a frog would be
    // overdue or due at another time.
    EXPECT_EQ(pond->NextFrogSummonTime(), clock.runtime + 600);
    EXPECT_EQ(run->town.spawned.size(), 4u) << "nothing spawns at once";
    // The worth follows the price of the full size and is not proportional: four tiles are worth
    // 100 and six are worth 210, not 150.
    EXPECT_EQ(pond->PondWorthValue(), 210);
    EXPECT_TRUE(run->PondOn({6, 0}));
}

TEST_F(PondSaveFixture, ARecordOfAPondTheGameNoLongerHasIsSkippedAndKept) {
    BuyFourTiles();
    // The clear variant is dropped after the purchase but before the restart, so the saved record
    // names a pond that the next run cannot find.
    ponds.ponds.PondsTiles = {&ponds.lilyData};
    // Has to be in place before the restart, because the error is logged while the records are
    // loaded.
    Engine::LogCapture log;
    PondRun& second = Restart(10.0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Pond Not Found :\nPondID :clear"));
    EXPECT_EQ(second.Pond(), nullptr);
    EXPECT_TRUE(second.world.Cell({1, 0})->IsAvailable());
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Pond_Count_Data_Key"), 1) << "the record is not lost";
}
