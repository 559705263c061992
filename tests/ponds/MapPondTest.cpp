/*
 * Runs one pond at a time on a small town with a fake clock, a scripted random source and
 * recorders in place of the frog layer, the town and the info panel. Tests advance the clock with
 * Tick, which lets the pond release due summons and roll for swimmers, then compare the recorders
 * with the pond's counters. A swimmer's trip has two halves: the pond sends a frog out, and the
 * swim starts only when the test runs the recorded arrive callback.
 */
#include "ponds/MapPond.h"

#include <gtest/gtest.h>

#include "CaseNames.h"

#include <ostream>

#include "PondTestSupport.h"
#include "buildings/PanelObjectInfo.h"
#include "engine/Log.h"
#include "world/IBaseGround.h"

using namespace PondTest;
using Engine::LogCapture;
using Engine::LogLevel;
using MapObjectTest::FakeClock;
using Mirewick::StaticEventsManager;
using Mirewick::World::MapPond;

namespace {

/// Notes what a pond puts into the info panel.
class RecordingPanel : public Mirewick::World::PanelObjectInfo {
public:
    Engine::Sprite icon;
    std::string title;
    std::string level;
    std::string value;
    float pebbles = -1.0f;
    // Points at the caller's own vector instead of copying it, so a test can watch the row change
    // later, as long as that vector lives.
    const std::vector<float>* timers = nullptr;
    float timePerUsage = 0.0f;
    int capacity = 0;
    std::vector<Engine::Sprite> sprites;

    void SetIcon(const Engine::Sprite& s) override { icon = s; }
    void SetTitle(const std::string& t) override { title = t; }
    void SetLevel(const std::string& l) override { level = l; }
    void SetValue(const std::string& v, float p) override {
        value = v;
        pebbles = p;
    }
    void SetIdleIncomeUI(const std::vector<float>& t, float perUsage, int cap,
                         const std::vector<Engine::Sprite>& s) override {
        timers = &t;
        timePerUsage = perUsage;
        capacity = cap;
        sprites = s;
    }
};

/// A pond of the clear variant on the first tiles of the bottom row of an open 8 × 8 town, with
/// the frog layer standing by and the swim draw fixed by the test.
struct PondFixture : ::testing::Test, MapObjectTest::TownScene {
    FakeClock clock;
    PondContent content;
    FrogLayer frogs;
    FrogTokens frog;
    TownLog town;
    int draw = 99;  // the next swim draw, out of 100; above the rate calls a frog

    // Lays the pond on (0,0) to (tiles - 1, 0), so 8 is the limit here. Summons later use the
    // tiles in this order, and the schedule is dated from the clock's present time.
    std::unique_ptr<MapPond> MakePond(int tiles) {
        std::vector<Vec2Int> cells;
        for (int x = 0; x < tiles; ++x) {
            cells.push_back({x, 0});
        }
        auto pond = std::make_unique<MapPond>(&content.clear, 100, cells, clock.now, &content.infoSound,
                                              Engine::Sprite("frogs/frog_swim.svg", {96, 96}));
        pond->SetDestinationSO(&content.destination);
        pond->SetFrogCalls(frogs.Calls());
        // The bound tells the two rolls apart: the chance roll gets `draw`, read afresh at each
        // call, and the roll for a tile gets 0, the first tile.
        pond->SetRandomSource([this](int n) { return n == MapPond::RANDOM_POSIBILITY ? draw : 0; });
        return pond;
    }
    Vec2 CellCentre(Vec2Int pos) { return Cell(pos)->GetWorldPosition(); }
    /// The pond has produced `produced` frogs and no summons are pending.
    static void Fill(MapPond& pond, int produced) { pond.SetFrogSpawnedCount(produced); }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Summons

TEST_F(PondFixture, SummonsComeOneIntervalApartFromTheFirstTileOn) {
    // The first wait is 5 s and the later ones 10 s, so from runtime 100 the frogs are due at 105,
    // 115 and 125.
    auto pond = MakePond(3);
    // Each frog moves this date by a full interval, whatever the first wait was: 3 × 10 = 30 s at
    // the end, although only 25 s have passed.
    const Engine::DateTime anchor = pond->LastModifiedDate();
    pond->SetFrogToSummon(3, 5, 10, [this](Vec2 at) { town.spawned.push_back(at); });
    town.subscriptions.clear();  // only the pond's own callback counts here
    EXPECT_EQ(pond->NextFrogSummonTime(), clock.runtime + 5);

    Tick(clock, 4);
    EXPECT_TRUE(town.spawned.empty());
    Tick(clock, 1);
    ASSERT_EQ(town.spawned.size(), 1u);
    EXPECT_EQ(town.spawned[0], CellCentre({0, 0}));
    EXPECT_EQ(pond->FrogSpawnedCount(), 1);
    EXPECT_EQ(pond->FrogToSummon(), 2);
    Tick(clock, 9);
    EXPECT_EQ(town.spawned.size(), 1u);
    Tick(clock, 1);
    Tick(clock, 10);
    ASSERT_EQ(town.spawned.size(), 3u);
    EXPECT_EQ(town.spawned[1], CellCentre({1, 0}));
    EXPECT_EQ(town.spawned[2], CellCentre({2, 0}));
    EXPECT_FALSE(pond->IsSummoning());
    EXPECT_EQ(pond->FrogToSummon(), 0);
    // The schedule's date moved on with each frog, so saving now rebuilds nothing to come.
    EXPECT_EQ(pond->LastModifiedDate(), anchor.AddSeconds(30.0));
    Tick(clock, 50);
    EXPECT_EQ(town.spawned.size(), 3u);
}

// The tile index follows the number of the summon and stops at the last tile: three summons on two
// tiles use 0, 1, 1.
TEST_F(PondFixture, SummonsBeyondTheTilesComeFromTheLastTile) {
    auto pond = MakePond(2);
    std::vector<Vec2> at;
    pond->SetFrogToSummon(3, 1, 1, [&at](Vec2 p) { at.push_back(p); });
    Tick(clock, 3);
    EXPECT_EQ(at, (std::vector<Vec2>{CellCentre({0, 0}), CellCentre({1, 0}), CellCentre({1, 0})}));
}

TEST_F(PondFixture, NoSummonsScheduledForNone) {
    auto pond = MakePond(2);
    pond->SetFrogToSummon(0, 1, 1, [](Vec2) { FAIL(); });
    Tick(clock, 3);
    EXPECT_FALSE(pond->IsSummoning());
}

// ---------------------------------------------------------------------------------------------
// Trimming

namespace {

// One row of the trimming table. In each row tiles = produced + pending before the cut, and the
// tiles left equal the expected pending plus the expected produced after it.
struct TrimCase {
    std::string name;
    int tiles;
    int produced;
    int pending;
    int remaining;  // tiles left
    int expectedPending;
    int expectedProduced;
    // One entry for each request to send frogs away: {3} is a single request for three frogs, and
    // an empty list means no request at all.
    std::vector<int> expectedDispossessed;
    bool stillCallsSwimmers;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of TrimCase.
void PrintTo(const TrimCase& c, std::ostream* os) {
    *os << c.name;
}

struct TrimTest : PondFixture, ::testing::WithParamInterface<TrimCase> {};

}  // namespace

// Removed tiles cost pending summons first and frogs in town only for the rest. With four tiles
// cut to none, three pending and one produced, three summons are cancelled and 4 - 3 = 1 frog
// leaves.
TEST_P(TrimTest, CancelsPendingSummonsFirstThenSendsFrogsAway) {
    const TrimCase& c = GetParam();
    auto pond = MakePond(c.tiles);
    Fill(*pond, c.produced);
    pond->SetFrogToSummon(c.pending, 30, 30, [](Vec2) {});
    // Copied before the cut, because the next call replaces the pond's own list.
    std::vector<Vec2Int> left(pond->TilesPositions().begin(), pond->TilesPositions().begin() + c.remaining);

    // Handing back the pond's own date keeps the schedule in place; 7 differs from the fixture's
    // worth of 100, which shows that the worth is replaced.
    pond->ModifiedTilePositions(left, pond->LastModifiedDate(), 7);

    EXPECT_EQ(pond->GetPondSize(), c.remaining);
    EXPECT_EQ(pond->FrogToSummon(), c.expectedPending);
    EXPECT_EQ(pond->IsSummoning(), c.expectedPending > 0);
    EXPECT_EQ(pond->FrogSpawnedCount(), c.expectedProduced);
    EXPECT_EQ(town.dispossessed, c.expectedDispossessed);
    EXPECT_EQ(pond->IsCallingSwimmers(), c.stillCallsSwimmers);
    EXPECT_EQ(pond->PondWorthValue(), 7);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TrimTest,
    ::testing::Values(
        TrimCase{"two of four tiles of a pond still summoning: one summon left, no frog sent away",
                 4,
                 1,
                 3,
                 2,
                 1,
                 1,
                 {},
                 true},
        TrimCase{
            "three of four with three pending: the summons go, the frog stays", 4, 1, 3, 1, 0, 1, {}, true},
        TrimCase{"all four with three pending: the one frog in town goes too", 4, 1, 3, 0, 0, 0, {1}, false},
        TrimCase{
            "three tiles of a full four-frog pond: three frogs leave the town", 4, 4, 0, 1, 0, 1, {3}, true},
        TrimCase{"no tile removed: nothing changes", 4, 2, 2, 4, 2, 2, {}, true}),
    CaseNames::ByName());

// An empty tile list stops the calls for swimmers but leaves the pond usable, and a new tile
// elsewhere starts them again.
TEST_F(PondFixture, APondRegrownFromNothingCallsSwimmersAgain) {
    auto pond = MakePond(2);
    pond->ModifiedTilePositions({}, pond->LastModifiedDate(), 0);
    EXPECT_FALSE(pond->IsCallingSwimmers());
    pond->ModifiedTilePositions({{4, 4}}, clock.now, 10);
    EXPECT_TRUE(pond->IsCallingSwimmers());
}

// ---------------------------------------------------------------------------------------------
// Swimming

TEST_F(PondFixture, CallsAFrogAtMostEveryTwoMinutesAndOnlyOnHalfTheDraws) {
    auto pond = MakePond(4);
    // Ten entries keep the frog layer from running out, so the requests depend on the draws alone.
    frogs.free.assign(10, frog[0]);
    int draws = 0;
    pond->SetRandomSource([&draws](int n) {
        if (n != MapPond::RANDOM_POSIBILITY) {
            return 0;
        }
        // Alternately below and at the rate.
        return (draws++ % 2 == 0) ? MapPond::CALLING_FROG_RATE - 1 : MapPond::CALLING_FROG_RATE;
    });
    Tick(clock, 1000 - clock.runtime);  // from runtime 100 to 1000

    // Calls at 101, 222, 343, … : none closer than two minutes.
    EXPECT_EQ(draws, 8);
    EXPECT_EQ(frogs.asked, 4);
    EXPECT_EQ(frogs.toPond.size(), 4u);
}

TEST_F(PondFixture, ASwimmerStaysAMinuteOnTheTileItWasSentToAndIsSentBackOnce) {
    auto pond = MakePond(4);
    frogs.free = {frog[1]};
    pond->SetRandomSource([](int n) { return n == MapPond::RANDOM_POSIBILITY ? 80 : 2; });
    Tick(clock, 1);
    ASSERT_EQ(frogs.toPond.size(), 1u);
    EXPECT_EQ(frogs.toPond[0].frog, frog[1]);
    const Vec2 third = CellCentre({2, 0});
    EXPECT_EQ(frogs.toPond[0].target, (Vec3{third.x, third.y, 0.0f}));
    EXPECT_EQ(frogs.toPond[0].destination, &content.destination);
    EXPECT_EQ(pond->CurrentSwimmingFrog(), nullptr) << "it swims once it has jumped in";

    Tick(clock, 15);  // the walk there
    frogs.toPond[0].arrive();
    EXPECT_EQ(pond->CurrentSwimmingFrog(), frog[1]);
    EXPECT_FLOAT_EQ(pond->FrogSwimmingTimer(), float(clock.runtime + MapPond::FROG_SWIMING_TIME));

    // The swim is timed from the arrival, not from the call. At exactly the end time the frog is
    // still in the water, and it leaves one second later.
    Tick(clock, MapPond::FROG_SWIMING_TIME);
    EXPECT_TRUE(frogs.toWorld.empty());
    Tick(clock, 1);
    EXPECT_EQ(frogs.toWorld, std::vector<Frog*>{frog[1]});
    EXPECT_EQ(pond->CurrentSwimmingFrog(), nullptr);
    Tick(clock, 100);
    EXPECT_EQ(frogs.toWorld.size(), 1u);
}

// With a draw of 99 the pond would ask for a frog on the first tick. The summons due after 500 s
// are still pending throughout the 400 s, and they hold it back.
TEST_F(PondFixture, NoSwimmingWhileFrogsAreStillComing) {
    auto pond = MakePond(4);
    frogs.free = {frog[1]};
    pond->SetFrogToSummon(2, 500, 500, [](Vec2) {});
    Tick(clock, 400);
    EXPECT_EQ(frogs.asked, 0);
}

TEST_F(PondFixture, NoFrogInTownMeansNoSwimmer) {
    auto pond = MakePond(4);
    Tick(clock, 1);
    EXPECT_EQ(frogs.asked, 1);
    EXPECT_TRUE(frogs.toPond.empty());
}

TEST_F(PondFixture, AFrogArrivingAtARemovedTileOrAtAnOccupiedPondGoesStraightBack) {
    auto pond = MakePond(4);
    frogs.free = {frog[1], frog[2], frog[3]};
    pond->SetRandomSource([](int n) { return n == MapPond::RANDOM_POSIBILITY ? 80 : 3; });
    Tick(clock, 1);
    // The pond draws again after 121 s without waiting for the first frog to arrive, so two trips
    // overlap.
    Tick(clock, 121);
    ASSERT_EQ(frogs.toPond.size(), 2u);
    // The second frog gets there first; the first one finds the water taken.
    frogs.toPond[1].arrive();
    frogs.toPond[0].arrive();
    EXPECT_EQ(pond->CurrentSwimmingFrog(), frog[2]);
    EXPECT_EQ(frogs.toWorld, std::vector<Frog*>{frog[1]});

    // A third frog heads for the fourth tile, which is taken away before it arrives.
    Tick(clock, 61);
    // The 61 s before this ended the swim that began at 222. These 60 s bring the runtime to 343,
    // when the next draw is due.
    Tick(clock, 60);
    ASSERT_EQ(frogs.toPond.size(), 3u);
    pond->ModifiedTilePositions({{0, 0}, {1, 0}, {2, 0}}, pond->LastModifiedDate(), 0);
    frogs.toPond[2].arrive();
    EXPECT_EQ(pond->CurrentSwimmingFrog(), nullptr);
    EXPECT_EQ(frogs.toWorld.back(), frog[3]);
}

TEST_F(PondFixture, APondLeavingTheMapSendsItsSwimmerBackAndAnArrivalAfterItIsGoneIsIgnored) {
    auto pond = MakePond(2);
    frogs.free = {frog[1], frog[2]};
    Tick(clock, 1);
    frogs.toPond[0].arrive();
    pond->DeactiveSceneObject();
    EXPECT_EQ(frogs.toWorld, std::vector<Frog*>{frog[1]});
    EXPECT_FALSE(pond->IsCallingSwimmers());

    pond->ModifiedTilePositions({{0, 0}}, clock.now, 10);
    Tick(clock, 200);
    ASSERT_EQ(frogs.toPond.size(), 2u);
    // The recorder still holds the arrive callback, which now outlives the pond. Running it must
    // do nothing, so the second frog is not sent back either and the count stays at 1.
    pond.reset();
    frogs.toPond[1].arrive();
    EXPECT_EQ(frogs.toWorld.size(), 1u);
}

// The 300 s span three draws that would otherwise call a frog, at 101, 222 and 343.
TEST_F(PondFixture, WithoutAWayToMoveFrogsThePondCallsNone) {
    auto pond = MakePond(2);
    pond->SetFrogCalls({});
    frogs.free = {frog[1]};
    Tick(clock, 300);
    EXPECT_EQ(frogs.asked, 0);
}

// ---------------------------------------------------------------------------------------------
// The map object side

TEST_F(PondFixture, TheInfoPanelShowsTheValueAndTheComingFrogWhileOneIsOnItsWay) {
    auto pond = MakePond(4);
    pond->SetIcon(content.clearData.TilesRules.defaultSprite);
    std::vector<const Mirewick::SO_ID*> sounds;
    auto listening = StaticEventsManager::PlaySoundEffect.Subscribe(
        [&sounds](const Mirewick::SO_ID* s) { sounds.push_back(s); });
    auto& panel = scene.CreateObject("Panel").AddComponent<RecordingPanel>();

    pond->SetPanelInfo(&panel);
    EXPECT_EQ(panel.icon.path, "ponds/clear_icon.svg");
    EXPECT_EQ(panel.title, "Clear Pond");
    EXPECT_EQ(panel.level, "4");
    EXPECT_EQ(panel.value, "Pond Value");
    EXPECT_FLOAT_EQ(panel.pebbles, 100.0f);
    EXPECT_EQ(panel.timers, nullptr) << "no frog is on its way";
    EXPECT_EQ(sounds, std::vector<const Mirewick::SO_ID*>{&content.infoSound});

    // Two frogs are pending, but the panel gets one slot for the next of them. Its timer is the
    // runtime when that frog is due, now + 40, while the time per usage is the interval of 600 s.
    pond->SetFrogToSummon(2, 40, 600, [](Vec2) {});
    pond->SetPanelInfo(&panel);
    ASSERT_NE(panel.timers, nullptr);
    EXPECT_EQ(panel.capacity, 1);
    EXPECT_FLOAT_EQ(panel.timePerUsage, 600.0f);
    EXPECT_FLOAT_EQ((*panel.timers)[0], float(clock.runtime + 40));
    ASSERT_EQ(panel.sprites.size(), 1u);
    EXPECT_EQ(panel.sprites[0].path, "frogs/frog_swim.svg");
    // The row follows the pond: after the first frog it counts down to the second.
    const std::vector<float>* row = panel.timers;
    // The old pointer is read without filling the panel again, so the pond has to update the same
    // vector in place.
    Tick(clock, 40);
    EXPECT_FLOAT_EQ((*row)[0], float(clock.runtime + 600));
}

// The tap is observed through the static click event, which carries the pond itself.
TEST_F(PondFixture, ATapOpensThePondsInfoPanel) {
    auto pond = MakePond(1);
    Mirewick::World::IMapObject* tapped = nullptr;
    auto listening = StaticEventsManager::OnPlayerInputClickObject.Subscribe(
        [&tapped](Mirewick::World::IMapObject* o) { tapped = o; });
    LogCapture log;
    pond->OnPlayerClick();
    EXPECT_EQ(tapped, pond.get());
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "Click Pond: Clear Pond"));
    EXPECT_EQ(pond->GetObjectId(), Mirewick::World::IMapObject::MapObjectId::Pond);
    EXPECT_FALSE(pond->IsFasilityBuilding());
}
