/*
 * Exercises a construction site from its creation to its removal, with a fake clock whose ticks
 * the tests send by hand. Build places a site on town cells; a tick then updates its countdown or
 * makes it report through OnConstructionFinished, while taps open the panel and its speed-up
 * button hands a skip callback to the fake prompt. The fixture records finish reports, panel
 * changes and sounds so that tests can compare their order and content. Scene removal is checked
 * after a step of the driver, which is separate from the clock's ticks.
 */
#include <gtest/gtest.h>

#include "CaseNames.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "ConstructionTestSupport.h"
#include "GridTestSupport.h"
#include "core/SO_ID.h"
#include "core/StaticEventsManager.h"
#include "core/StaticInterface.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"
#include "world/ConstructorProgressionBar.h"
#include "world/IMapBuilderConstructor.h"
#include "world/MapBuilderConstructor.h"
#include "world/MapBuilderConstructorTemplate.h"
#include "world/SO_BuildingID.h"

using ConstructionTest::Countdown;
using ConstructionTest::FakeClock;
using ConstructionTest::FakeSkipPrompt;
using ConstructionTest::Panel;
using Engine::Vec2Int;
using Mirewick::SO_BuildingID;
using Mirewick::SO_ID;
using Mirewick::StaticInterface;
using Mirewick::World::IMapObject;
using Mirewick::World::MapBuilderConstructor;
using Mirewick::World::MapBuilderConstructorTemplate;
using Events = Mirewick::StaticEventsManager;

namespace {

// Expected runtime seconds are offsets from this start: a site with 125 seconds left is due at
// runtime second 10 + 125 = 135.
constexpr int START_SECOND = 10;

/// Stands in for the building the save layer shows on a finished site's cells.
class FinishedBuilding : public IMapObject {
public:
    // The tests use this object for its address, comparing it with what a cell returns, so the
    // overrides give the simplest values that satisfy the interface.
    MapObjectId GetObjectId() override { return MapObjectId::Building; }
    std::vector<Vec2Int> GetGridsPosition() override { return {}; }
    void OnPlayerClick() override {}
    void SetPanelInfo(Mirewick::World::PanelObjectInfo*) override {}
    bool IsFasilityBuilding() override { return false; }
    void DeactiveSceneObject() override {}
};

// One finish report, held by value so that it can still be read after the reporting site has been
// destroyed.
struct Finished {
    std::string uniqueID;
    Vec2Int cell;
    std::int64_t ticks;
};

/// A ten-by-ten town with the construction panel, the clock at runtime second 10 and sites made
/// from the real template, recorded on their cells as the builder records them.
struct MapBuilderConstructorTest : ::testing::Test {
    MapBuilderConstructorTest() {
        // The static interface receives plain pointers to fixture members, set before a site or
        // the panel is used. The destructor clears them so that they do not outlive the fixture.
        StaticInterface::RuntimeTimerController = &clock;
        StaticInterface::SkipTimePurchaseController = &prompt;
        clock.runtime = START_SECOND;
        town.Load({GridTest::Region({0, 0}, {9, 9})});
        MapBuilderConstructorTemplate::Register(town.scene, {&sfxInfo, &sfxSkip});
        // Finish reports go into both lists: finished keeps the arguments, while events
        // interleaves them with the panel changes below, which is what lets a test assert which
        // came first.
        subscriptions.push_back(Events::OnConstructionFinished.Subscribe(
            [this](const std::string& id, Vec2Int cell, std::int64_t ticks) {
                finished.push_back({id, cell, ticks});
                events.push_back("finished");
            }));
        subscriptions.push_back(Events::OnPanelActiveStateChange.Subscribe(
            [this](bool open) { events.push_back(open ? "panel opened" : "panel closed"); }));
        subscriptions.push_back(
            Events::PlaySoundEffect.Subscribe([this](const SO_ID* sfx) { sounds.push_back(sfx->ID); }));
        driver.Advance(1);  // the panel installs its hooks
    }
    ~MapBuilderConstructorTest() override {
        StaticInterface::RuntimeTimerController = nullptr;
        StaticInterface::SkipTimePurchaseController = nullptr;
    }

    // Places a site with secondsLeft still to run out of fullTime. The finish is handed over as a
    // date in ticks, counted from the fake clock's present moment, so the same arguments mean a
    // different date once the clock has ticked. The list must not be empty, because its first cell
    // is passed as the site's own position, and its cells must lie in the loaded ten-by-ten
    // region.
    MapBuilderConstructor& Build(const std::vector<Vec2Int>& cells, double secondsLeft,
                                 double fullTime = 600.0) {
        Engine::SceneObject* object =
            town.scene.Instantiate(Mirewick::World::IMapBuilderConstructor::TEMPLATE_NAME);
        auto* site = object->GetComponent<MapBuilderConstructor>();
        site->Initialize("Cafe-638812345", &cafe, "buildings/Cafe_1.svg", 1, fullTime,
                         clock.Now().AddSeconds(secondsLeft).Ticks(), cells.front(), cells);
        // Both records matter to the tests: a tap is sent through the cell's map object, and the
        // cleanup test checks that this link is gone afterwards.
        for (const Vec2Int& cell : cells) {
            town.Cell(cell)->SetAvailableState(false);
            town.Cell(cell)->SetMapObject(site);
        }
        return *site;
    }

    // Searches by template name, so any site still in the scene counts. It suits tests that build
    // a single site.
    bool SiteStands() const {
        return town.scene.Find(Mirewick::World::IMapBuilderConstructor::TEMPLATE_NAME) != nullptr;
    }

    /// The tap and the panel's speed-up button, as the player does them.
    void TapAndSpeedUp(MapBuilderConstructor& site) {
        // A failed ASSERT in a helper returns from the helper alone, so the calling test would
        // carry on. On success the prompt holds the skip callback, which the test invokes itself
        // to play the purchase.
        site.OnPlayerClick();
        ASSERT_TRUE(panel.speedUp->Click());
        ASSERT_TRUE(prompt.onPurchaseSkipTime);
    }

    // Members are destroyed in reverse order, so the clock and prompt outlive the scene whose
    // objects use them. The driver and panel are built from town.scene and must follow town, and
    // the subscriptions come last so that they go before the vectors their handlers write to.
    FakeClock clock;
    FakeSkipPrompt prompt;
    GridTest::GridScene town;
    Engine::FixedStepDriver driver{town.scene};
    Panel panel{town.scene};
    SO_BuildingID cafe{"Cafe", "Lily Cafe"};
    SO_ID sfxInfo{"ShowObjectInfo"};
    SO_ID sfxSkip{"SkipTimeClicked"};
    std::vector<Finished> finished;
    std::vector<std::string> events;
    std::vector<std::string> sounds;
    std::vector<Engine::Subscription> subscriptions;
};

// The lowest left cell comes first, so Build passes {1, 1} as the site's position, and that is the
// cell the finish reports are expected to carry.
const std::vector<Vec2Int> SQUARE = {{1, 1}, {2, 1}, {1, 2}, {2, 2}};

struct AnchorCase {
    std::vector<Vec2Int> cells;
    Vec2Int anchor;
};

// GoogleTest finds this overload by argument-dependent lookup, so a case is printed as readable
// fields instead of raw bytes.
[[maybe_unused]] void PrintTo(const AnchorCase& c, std::ostream* os) {
    *os << "cells " << ::testing::PrintToString(c.cells) << ", anchor " << ::testing::PrintToString(c.anchor);
}

struct MapBuilderConstructorAnchor : MapBuilderConstructorTest, ::testing::WithParamInterface<AnchorCase> {};

// The target jumpTo is an absolute runtime second, not a distance, and countdown is compared only
// in cases that do not finish.
struct JumpCase {
    int jumpTo;
    bool finishes;
    const char* countdown;
};

[[maybe_unused]] void PrintTo(const JumpCase& c, std::ostream* os) {
    *os << "jumpTo " << ::testing::PrintToString(c.jumpTo) << ", finishes "
        << ::testing::PrintToString(c.finishes) << ", countdown " << ::testing::PrintToString(c.countdown);
}

struct MapBuilderConstructorJump : MapBuilderConstructorTest, ::testing::WithParamInterface<JumpCase> {};

}  // namespace

TEST_P(MapBuilderConstructorAnchor, HangsTheBarUnderTheLowestLeftCell) {
    MapBuilderConstructor& site = Build(GetParam().cells, 600.0);
    EXPECT_EQ(site.BarAnchorCell(), GetParam().anchor);
    const Engine::Vec2 cell = town.Cell(GetParam().anchor)->GetWorldPosition();
    // Cells are one unit wide, so the bar sits half a cell below the position of the anchor cell.
    const auto* bar = site.Object().GetComponentInChildren<Mirewick::World::ConstructorProgressionBar>();
    EXPECT_EQ(bar->Object().WorldPosition(), (Engine::Vec3{cell.x, cell.y - 0.5f, 0.0f}));
}

// A cell takes over as anchor when it lies lower left of the present one, whatever the listing
// order: {5, 5} gives way to {4, 4} and then to {3, 3}. With {2, 1} and {1, 2} the second has a
// smaller x but a larger y, so the first one stays.
INSTANTIATE_TEST_SUITE_P(
    Footprints, MapBuilderConstructorAnchor,
    ::testing::Values(AnchorCase{SQUARE, {1, 1}},                            // listed anchor first
                      AnchorCase{{{2, 2}, {1, 2}, {2, 1}, {1, 1}}, {1, 1}},  // listed last
                      AnchorCase{{{5, 5}, {4, 4}, {3, 3}}, {3, 3}},          // replaced twice
                      AnchorCase{{{2, 1}, {1, 2}}, {2, 1}},                  // only one coordinate smaller
                      AnchorCase{{{7, 3}}, {7, 3}}),
    CaseNames::ByPrintedForm());  // a single cell

TEST_F(MapBuilderConstructorTest, PutsAMarkerOnEveryCoveredCell) {
    MapBuilderConstructor& site = Build(SQUARE, 600.0);
    // The loop below indexes both lists together, so the sizes must match first. Marker i belongs
    // to cell i, and being a child of the site ties it to the site's own object.
    ASSERT_EQ(site.ConstructionGrids().size(), SQUARE.size());
    for (std::size_t i = 0; i < SQUARE.size(); ++i) {
        const Engine::SceneObject* marker = site.ConstructionGrids()[i];
        const Engine::Vec2 cell = town.Cell(SQUARE[i])->GetWorldPosition();
        EXPECT_EQ(marker->WorldPosition(), (Engine::Vec3{cell.x, cell.y, 0.0f}));
        EXPECT_EQ(marker->Parent(), &site.Object());
    }
}

TEST_F(MapBuilderConstructorTest, CountsDownOnTheRuntimeTickAndFinishesOnTheFirstSecondPastTheEnd) {
    MapBuilderConstructor& site = Build(SQUARE, 125.0);
    // Taken before the first tick because Now moves on with the clock; computed later, it would
    // give a later date than the one the site was built with.
    const std::int64_t finishTicks = clock.Now().AddSeconds(125.0).Ticks();
    EXPECT_DOUBLE_EQ(site.FinishConstructionInRuntime(), START_SECOND + 125.0);
    EXPECT_EQ(Countdown(site.Object()), "02m05s");  // shown from the start

    // The site is due at second 135. Second 11 leaves 124 seconds, shown as 02m04s; second 135
    // leaves zero but reports nothing; second 136 is the first one past the end and brings the
    // report.
    clock.Tick(START_SECOND + 1);
    EXPECT_EQ(Countdown(site.Object()), "02m04s");
    clock.Tick(START_SECOND + 125);  // the finish second itself still counts
    EXPECT_EQ(Countdown(site.Object()), "00m00s");
    EXPECT_TRUE(finished.empty());

    clock.Tick(START_SECOND + 126);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].uniqueID, "Cafe-638812345");
    EXPECT_EQ(finished[0].cell, (Vec2Int{1, 1}));
    EXPECT_EQ(finished[0].ticks, finishTicks);
}

TEST_P(MapBuilderConstructorJump, CatchesUpAfterAJumpOfTheRuntimeSecond) {
    // An hour left; the app comes back from the background at the second given.
    MapBuilderConstructor& site = Build(SQUARE, 3600.0, 7200.0);
    const std::int64_t finishTicks = clock.Now().AddSeconds(3600.0).Ticks();
    // The site is due at second 3610. A jump to 610 and one further tick reach 611, which leaves
    // 2999 seconds, or 49m59s. A jump to 3610 lands exactly on the end, so the extra tick to 3611
    // is what finishes it. For the longer jumps the extra tick also shows that a finished site
    // does not report twice.
    clock.Tick(START_SECOND + 1);
    clock.Tick(GetParam().jumpTo);
    clock.Tick(GetParam().jumpTo + 1);

    if (GetParam().finishes) {
        ASSERT_EQ(finished.size(), 1u);  // once, with no intermediate reports
        EXPECT_EQ(finished[0].ticks, finishTicks);
        // The driver steps once before the lookup, giving the scene the chance to carry out the
        // removal.
        driver.Advance(1);
        EXPECT_FALSE(SiteStands());
    } else {
        EXPECT_TRUE(finished.empty());
        EXPECT_EQ(Countdown(site.Object()), GetParam().countdown);
    }
}

INSTANTIATE_TEST_SUITE_P(Jumps, MapBuilderConstructorJump,
                         ::testing::Values(JumpCase{START_SECOND + 600, false, "49m59s"},  // ten minutes away
                                           JumpCase{START_SECOND + 3600, true,
                                                    ""},  // lands on the finish second
                                           JumpCase{START_SECOND + 4 * 3600, true, ""},  // long past the end
                                           JumpCase{START_SECOND + 30 * 86400, true, ""}),
                         CaseNames::ByPrintedForm());  // a month away

TEST_F(MapBuilderConstructorTest, FinishingWithThePanelOpenClosesThePanelBeforeTheBuildingIsShown) {
    MapBuilderConstructor& site = Build(SQUARE, 30.0);
    site.OnPlayerClick();
    ASSERT_TRUE(panel.component->IsPanelShowing());
    ASSERT_TRUE(site.IsPanelActive());

    // The end is at second 40, so 41 is the first tick past it. The panel has to let go of the
    // site before the report, since listeners may replace the site on its cells in answer to it.
    clock.Tick(START_SECOND + 31);
    EXPECT_EQ(events, (std::vector<std::string>{"panel opened", "panel closed", "finished"}));
    EXPECT_FALSE(panel.component->IsPanelShowing());
    EXPECT_FALSE(site.IsPanelActive());
}

TEST_F(MapBuilderConstructorTest, ATapOpensThePanelOnTheSite) {
    MapBuilderConstructor& site = Build(SQUARE, 125.0, 600.0);
    // The tap goes through the cell at {2, 2} rather than the anchor, which shows that a covered
    // cell away from the anchor leads to the same site.
    town.Cell({2, 2})->GetMapObject()->OnPlayerClick();

    EXPECT_TRUE(panel.component->IsPanelShowing());
    EXPECT_EQ(panel.title->Text(), "Lily Cafe\n(Under Construction)");
    EXPECT_EQ(panel.icon->GetSprite().path, "buildings/Cafe_1.svg");
    EXPECT_EQ(panel.icon->GetSprite().pixelSize, (Vec2Int{256, 352}));  // a two-by-two building's art
    EXPECT_EQ(panel.timerText->Text(), "02 m : 05 s");
    // The slider spans the whole construction in runtime seconds: it ends at 10 + 125 = 135 and
    // starts 600 seconds earlier, at -465. A negative start is normal for a construction begun
    // before the runtime count did.
    EXPECT_FLOAT_EQ(panel.slider->MaxValue(), float(START_SECOND + 125));
    EXPECT_FLOAT_EQ(panel.slider->MinValue(), float(START_SECOND + 125 - 600));
    EXPECT_EQ(sounds, (std::vector<std::string>{"ShowObjectInfo"}));

    panel.close->Click();
    EXPECT_FALSE(site.IsPanelActive());
}

TEST_F(MapBuilderConstructorTest, SpeedUpOpensTheSkipTimePromptWithTheFinishDate) {
    MapBuilderConstructor& site = Build(SQUARE, 125.0);
    TapAndSpeedUp(site);
    EXPECT_EQ(prompt.shown, 1);
    // The prompt works with a calendar date, not a number of seconds, so it is compared with the
    // site's finish date rather than with its runtime second.
    EXPECT_EQ(prompt.finishTime, site.FinishConstructionDate());
    EXPECT_EQ(sounds, (std::vector<std::string>{"ShowObjectInfo", "SkipTimeClicked"}));
}

TEST_F(MapBuilderConstructorTest, SkippingToAMomentAlreadyPastFinishesOnTheNextSecond) {
    MapBuilderConstructor& site = Build(SQUARE, 3600.0);
    TapAndSpeedUp(site);
    const Engine::DateTime past = clock.Now().AddSeconds(-600.0);  // an ad skip with 6 minutes left, say
    // The skip moves the end to runtime second 10 - 600 = -590 and closes the panel at once, but
    // the report waits for the next tick. It then carries the skipped-to date, not the one the
    // site was built with.
    prompt.onPurchaseSkipTime(past);

    EXPECT_FALSE(panel.component->IsPanelShowing());
    EXPECT_FALSE(site.IsPanelActive());
    EXPECT_TRUE(finished.empty());
    clock.Tick(START_SECOND + 1);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].ticks, past.Ticks());
}

TEST_F(MapBuilderConstructorTest, SkippingToNowFinishesOnTheNextSecond) {
    MapBuilderConstructor& site = Build(SQUARE, 3600.0);
    TapAndSpeedUp(site);
    // The end becomes second 10, the present one. Since a site finishes strictly after its end,
    // the report comes at second 11.
    prompt.onPurchaseSkipTime(clock.Now());  // the ShinyPebbles skip
    EXPECT_TRUE(finished.empty());
    clock.Tick(START_SECOND + 1);
    ASSERT_EQ(finished.size(), 1u);
    // The clock has moved on one second since the skip, so taking one second off gives back the
    // moment that was passed to the callback.
    EXPECT_EQ(finished[0].ticks, clock.Now().AddSeconds(-1.0).Ticks());
}

TEST_F(MapBuilderConstructorTest, ASkipArrivingAfterTheSiteFinishedChangesNothing) {
    MapBuilderConstructor& site = Build(SQUARE, 20.0);
    TapAndSpeedUp(site);
    // The end was at second 30, so the site reports at 31 and leaves the scene on the following
    // step, while the prompt still holds its callback.
    clock.Tick(START_SECOND + 21);  // finished on its own while the ad played
    driver.Advance(1);
    ASSERT_FALSE(SiteStands());
    // Drops the panel and finish entries gathered so far, so whatever appears below must come from
    // the late skip or the extra speed-up.
    events.clear();

    prompt.onPurchaseSkipTime(clock.Now());
    EXPECT_FALSE(panel.speedUp->IsVisible());
    // The button is hidden by now, so the handler is called directly to show that it too does
    // nothing without a site.
    panel.component->SpeedUp();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(MapBuilderConstructorTest, ALateSkipLeavesThePanelOfAnotherSiteOpen) {
    MapBuilderConstructor& cafeSite = Build(SQUARE, 3600.0);
    MapBuilderConstructor& otherSite = Build({{5, 5}}, 600.0);
    TapAndSpeedUp(cafeSite);
    // The copy keeps the cafe's callback for later use, whatever the prompt holds by then.
    auto cafeSkip = prompt.onPurchaseSkipTime;
    panel.close->Click();
    otherSite.OnPlayerClick();

    // The skip still applies to the cafe, whose end moves to the present second 10. The panel
    // belongs to the other site by now, so closing it unconditionally would shut the wrong one.
    cafeSkip(clock.Now());  // the cafe's ad reward arrives now
    EXPECT_TRUE(panel.component->IsPanelShowing());
    EXPECT_TRUE(otherSite.IsPanelActive());
    EXPECT_DOUBLE_EQ(cafeSite.FinishConstructionInRuntime(), double(START_SECOND));
}

TEST_F(MapBuilderConstructorTest, ALateSkipReachesOnlyTheConstructionItWasAskedFor) {
    MapBuilderConstructor& site = Build(SQUARE, 3600.0);
    TapAndSpeedUp(site);
    auto cafeSkip = prompt.onPurchaseSkipTime;
    panel.close->Click();
    // The same site object taken up by another construction before the ad's reward arrives.
    site.Initialize("Cafe-638899999", &cafe, "buildings/Cafe_1.svg", 1, 600.0,
                    clock.Now().AddSeconds(500.0).Ticks(), SQUARE.front(), SQUARE);
    // A callback tied to the object alone would move the new construction's end to 10 - 60 = -50
    // and finish it on the next tick. It belongs to the earlier construction, so the end stays at
    // 10 + 500 = 510.
    cafeSkip(clock.Now().AddSeconds(-60.0));
    EXPECT_DOUBLE_EQ(site.FinishConstructionInRuntime(), double(START_SECOND + 500));
    clock.Tick(START_SECOND + 1);
    EXPECT_TRUE(finished.empty());
}

TEST_F(MapBuilderConstructorTest, TheFinishedSiteIsDestroyedAndLeavesNoTraceOnItsCells) {
    // Counted before Build, so that the site's own subscription shows up as exactly one more and
    // its removal as a return to this number.
    const std::size_t listenersBefore = Events::OnOneSecondRuntime.ListenerCount();
    FinishedBuilding building;
    // The save layer shows the building on the cells it stands on when the site reports.
    auto showBuilding =
        Events::OnConstructionFinished.Subscribe([&](const std::string&, Vec2Int, std::int64_t) {
            town.Cell({1, 1})->SetMapObject(&building);
        });
    Build(SQUARE, 5.0);
    EXPECT_EQ(Events::OnOneSecondRuntime.ListenerCount(), listenersBefore + 1);

    clock.Tick(START_SECOND + 6);
    driver.Advance(1);

    EXPECT_FALSE(SiteStands());
    EXPECT_EQ(Events::OnOneSecondRuntime.ListenerCount(), listenersBefore);
    // The listener replaced the site on {1, 1} during the report. The site's cleanup must
    // therefore clear only cells that still point to it: the other three become empty, while this
    // one keeps the building.
    EXPECT_EQ(town.Cell({1, 1})->GetMapObject(), &building);
    for (const Vec2Int& cell : {Vec2Int{2, 1}, Vec2Int{1, 2}, Vec2Int{2, 2}}) {
        EXPECT_EQ(town.Cell(cell)->GetMapObject(), nullptr);
    }
    clock.Tick(START_SECOND + 7);
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(MapBuilderConstructorTest, RemovingTheSiteStopsItsCount) {
    MapBuilderConstructor& site = Build(SQUARE, 5.0);
    site.DeactiveSceneObject();
    // The end was at second 15, so this tick would have finished the site. It comes before the
    // driver's step, so the count must stop with the deactivation itself and not wait for the
    // object's removal.
    clock.Tick(START_SECOND + 6);
    driver.Advance(1);
    EXPECT_FALSE(SiteStands());
    EXPECT_TRUE(finished.empty());
}

namespace {

struct PictureCase {
    std::vector<Vec2Int> cells;
    const char* picture;  // empty: none drawn, the markers show instead
};

[[maybe_unused]] void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << "cells " << ::testing::PrintToString(c.cells) << ", picture "
        << ::testing::PrintToString(c.picture);
}

struct ConstructionSitePictureTest : MapBuilderConstructorTest, ::testing::WithParamInterface<PictureCase> {};

}  // namespace

TEST_P(ConstructionSitePictureTest, CoversTheFootprintWithTheScaffoldOfItsSize) {
    MapBuilderConstructor& site = Build(GetParam().cells, 600.0);
    driver.Advance(1);
    const auto* picture = site.Object().FindInTree("SitePicture")->GetComponent<Engine::SpriteRenderer>();
    const bool drawn = *GetParam().picture != '\0';
    ASSERT_EQ(picture->IsVisible(), drawn);
    for (const Engine::SceneObject* marker : site.ConstructionGrids()) {
        // Picture and markers exclude each other: where there is no scaffold of the footprint's
        // size, the markers are what shows the site.
        EXPECT_EQ(marker->GetComponent<Engine::SpriteRenderer>()->IsVisible(), !drawn);
    }
    if (drawn) {
        EXPECT_EQ(picture->GetSprite().path, GetParam().picture);
        Vec2Int lowest = GetParam().cells.front();
        for (const Vec2Int& c : GetParam().cells) {
            // Takes the minimum of x and y separately, which gives the lower left corner of the
            // bounding box for any listing order. Half a cell left of and below that cell's centre
            // is the outer corner of the footprint, where the picture is placed.
            lowest = {std::min(lowest.x, c.x), std::min(lowest.y, c.y)};
        }
        const Engine::Vec2 centre = town.Cell(lowest)->GetWorldPosition();
        EXPECT_EQ(picture->Object().WorldPosition(), (Engine::Vec3{centre.x - 0.5f, centre.y - 0.5f, 0.0f}));
    }
}

// The size in the file name is width by height: x from 3 to 5 and y from 1 to 2 make 3x2. The last
// case is one wide and two high.
INSTANTIATE_TEST_SUITE_P(Footprints, ConstructionSitePictureTest,
                         ::testing::Values(PictureCase{SQUARE, "markers/construction_site_2x2.svg"},
                                           PictureCase{{{4, 4}}, "markers/construction_site_1x1.svg"},
                                           PictureCase{{{3, 1}, {4, 1}, {5, 1}, {3, 2}, {4, 2}, {5, 2}},
                                                       "markers/construction_site_3x2.svg"},
                                           PictureCase{{{6, 6}, {6, 7}}, ""}),
                         CaseNames::ByPrintedForm());  // one across, two up: no art of that size
