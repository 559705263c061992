/*
 * Checks how placed buildings and decorations behave, from the templates they are made from to the
 * panel they fill. The fixtures instantiate one object, return it to its pooled state, and let
 * each test place it on town cells and attach fake income or crafting parts. Those fakes record
 * what the object asked of them, while the static event channels show what it raised. Times are
 * set relative to a fixed present, so whether something is finished depends on the offset a test
 * chooses.
 */
#include "app/GameContent.h"
#include "buildings/BuildingsContentSection.h"
#include "buildings/DecorationsContentSection.h"
#include "world/MapBuilding.h"

#include <gtest/gtest.h>

#include <typeindex>

#include "MapObjectTestSupport.h"
#include "buildings/BuildingBank.h"
#include "buildings/BuildingFoodcart.h"
#include "buildings/BuildingOpenTheater.h"
#include "buildings/BuildingTownHall.h"
#include "buildings/MapBuildingTemplateData.h"
#include "core/ContentDatabase.h"
#include "core/StaticEventsManager.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "guests/BuildingGuestCenter.h"
#include "persistence/PlayerBuildingData.h"
#include "world/BuildingCafe.h"
#include "world/BuildingLibrary.h"
#include "world/BuildingLog.h"
#include "world/BuildingOnsen.h"
#include "world/BuildingResidentHouse.h"
#include "world/BuildingStone.h"
#include "world/GridObject.h"
#include "world/GridSnap.h"
#include "world/MapDecoration.h"
#include "world/MapObjectTemplates.h"
#include "world/VisitorTemplates.h"

using namespace MapObjectTest;
using Engine::LogCapture;
using Engine::LogLevel;
using Mirewick::StaticEventsManager;
using Mirewick::World::GridObject;
using Mirewick::World::MapBuilding;
using Mirewick::World::MapDecoration;
using Mirewick::World::MapObjectTemplates;
using Mirewick::World::PlayerBuildingData;

namespace {

// The co_return makes this a coroutine, so the flag shows that its body was run. It writes through
// a reference, so the flag must outlive the routine.
Engine::Routine MarkStarted(bool& started) {
    started = true;
    co_return;
}

bool SnapsShown(GridObject& grid) {
    for (auto* snap : grid.GridSnaps()) {
        if (!snap->Object().IsActiveSelf()) {
            return false;
        }
    }
    // An empty grid counts as not shown; otherwise the loop would pass without having checked a
    // single snap.
    return !grid.GridSnaps().empty();
}

// Gives one flag per figure in slot order, so a single comparison also catches a figure that is
// wrongly shown or missing elsewhere in the row.
std::vector<bool> FiguresShown(const std::vector<Mirewick::World::VisitorTemplates*>& figures) {
    std::vector<bool> shown;
    for (auto* figure : figures) {
        shown.push_back(figure->Object().IsActiveSelf());
    }
    return shown;
}

/// A pooled 2 × 2 café on an open 8 × 8 town, the clock at `NOW`.
struct MapBuildingFixture : ::testing::Test, TownScene {
    FakeClock clock;
    Content content;
    Engine::FixedStepDriver driver{scene};
    // The scene owns the instance and this pointer merely refers to it. Both scene and town come
    // from the TownScene base, which is built before the members and so is ready for the driver
    // above.
    MapBuilding* cafe = nullptr;

    MapBuildingFixture() {
        auto t = MapObjectTemplates::Building(content.buildings.BuildingTemplateTemplates[0]);
        cafe = scene.Instantiate(*t).GetComponent<MapBuilding>();
        // Tests start from the pooled state, so a placement has to bring the building back by
        // itself.
        cafe->DeactiveSceneObject();
    }

    // Levels count from 1 and the list from 0, so Level(2) is DataPerLevels[1]. There is no range
    // check; pass a level the cafe data has.
    const Mirewick::SO_BuildingDataPerLevel* Level(int lvl) {
        return &content.cafeData.DataPerLevels[lvl - 1];
    }

    // Callers choose just the finish date; the other date stays two hours before NOW. The identity
    // is set apart from the constructor, directly on the record.
    static PlayerBuildingData Record(Vec2Int pos, int level, DateTime finish) {
        PlayerBuildingData d("Cafe", level, pos, NOW.AddSeconds(-7200).Ticks(), finish.Ticks(), 0.0f, "", 0,
                             0, false);
        d.BuildingUniqueID = "Cafe-1";
        return d;
    }

    /// Loaded the way the builder loads a finished building.
    void Operate(Vec2Int pos, int level = 1) {
        // A finish one hour in the past makes the building operate at once. The level data and the
        // identity are set separately after the record.
        cafe->SetupObject(Record(pos, level, NOW.AddSeconds(-3600)));
        cafe->SetBuildingData(Level(level));
        cafe->SetUniqueID("Cafe-1");
    }

    FakeIncomeIndicator& Income(int capacity) {
        auto& indicator = scene.CreateObject("Indicator").AddComponent<FakeIncomeIndicator>();
        indicator.capacity = capacity;
        // The slot list must be as long as the capacity, since tests write the slots and expect
        // figures by the same index. All slots start out empty.
        indicator.slots.assign(std::size_t(capacity), false);
        cafe->SetIdleIncome(&indicator, {});
        return indicator;
    }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Templates

TEST(MapObjectTemplatesTest, EachClassNameMakesABuildingOfThatClass) {
    // Pairs the class name as written in content with the type it must produce. A type_index is
    // used because it can be stored and compared, which a bare typeid result does not allow by
    // copy.
    const std::vector<std::pair<std::string, std::type_index>> classes = {
        {"BuildingCafe", typeid(Mirewick::World::BuildingCafe)},
        {"BuildingLibrary", typeid(Mirewick::World::BuildingLibrary)},
        {"BuildingLog", typeid(Mirewick::World::BuildingLog)},
        {"BuildingOnsen", typeid(Mirewick::World::BuildingOnsen)},
        {"BuildingResidentHouse", typeid(Mirewick::World::BuildingResidentHouse)},
        {"BuildingStone", typeid(Mirewick::World::BuildingStone)},
        {"BuildingOpenTheater", typeid(Mirewick::World::BuildingOpenTheater)},
        {"BuildingTownHall", typeid(Mirewick::World::BuildingTownHall)},
        {"BuildingBank", typeid(Mirewick::World::BuildingBank)},
        {"BuildingFoodcart", typeid(Mirewick::World::BuildingFoodcart)},
        {"BuildingGuestCenter", typeid(::BuildingGuestCenter)},
    };
    Engine::Scene scene;
    Mirewick::SO_BuildingID id{"Any", "Any"};
    for (const auto& [name, type] : classes) {
        SCOPED_TRACE(name);
        auto t = MapObjectTemplates::Building({&id, name, {3, 2}});
        ASSERT_TRUE(t.has_value());
        Engine::SceneObject& root = scene.Instantiate(*t);
        auto* building = root.GetComponent<MapBuilding>();
        ASSERT_NE(building, nullptr);
        // GetComponent gives a pointer to the base class; typeid on the dereferenced object looks
        // up the dynamic type, so a plain MapBuilding would not pass for a derived one.
        EXPECT_EQ(std::type_index(typeid(*building)), type);
        EXPECT_EQ(building->BuildingVariantID(), &id);
        ASSERT_NE(building->GetGridObject(), nullptr);
        // The 3 by 2 footprint given above needs one snap per cell, so 3 * 2 = 6.
        EXPECT_EQ(building->GetGridObject()->GridSnaps().size(), 6u);
        ASSERT_NE(building->SpriteRender(), nullptr);
        EXPECT_EQ(building->SpriteRender()->SortingLayerName(), "Objects");
        // The picture sits on an object other than the root, so it can be shifted to fit the
        // footprint without moving the building off its cell.
        EXPECT_NE(&building->SpriteRender()->Object(), &root);
    }
}

TEST(MapObjectTemplatesTest, AnUnknownClassMakesNoTemplate) {
    // The capture has to exist before the call, or the error would be logged before anything was
    // listening. A caller sees an empty optional, and the log names the class that was not
    // recognised.
    LogCapture log;
    Mirewick::SO_BuildingID id{"Barn", "Barn"};
    EXPECT_FALSE(MapObjectTemplates::Building({&id, "BuildingBarn", {1, 1}}).has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "BuildingBarn"));
}

TEST(MapObjectTemplatesTest, TheAuthoredTownHasATemplateForEveryVariantWithItsFootprint) {
    Mirewick::ContentErrors errors;
    // Reads the real content folder rather than test data, so a building or decoration added there
    // is covered by the loops below without a change to this test.
    auto content = Mirewick::GameContent::Load(std::string(MIREWICK_SOURCE_DIR) + "/content", "", errors);
    ASSERT_NE(content, nullptr);
    const auto& buildings = content->Require<Mirewick::BuildingsContentSection>().Catalogue();
    const auto& decorations = content->Require<Mirewick::DecorationsContentSection>().Catalogue();

    Engine::Scene scene;
    const int added = MapObjectTemplates::Register(scene.Templates(), buildings, decorations);
    EXPECT_EQ(added,
              int(buildings.BuildingTemplateTemplates.size() + decorations.MapDecorationTemplates.size()));
    // Registering again adds nothing, so the return value counts new templates and not the
    // catalogue's size.
    EXPECT_EQ(MapObjectTemplates::Register(scene.Templates(), buildings, decorations), 0);

    for (const auto& data : buildings.BuildingTemplateTemplates) {
        SCOPED_TRACE(data.VariantID->ID);
        auto* root = scene.Instantiate(MapObjectTemplates::BuildingTemplateName(data.VariantID->ID));
        ASSERT_NE(root, nullptr);
        auto* building = root->GetComponent<MapBuilding>();
        ASSERT_NE(building, nullptr);
        // The number of snaps follows from the authored footprint: a 2 by 2 variant must have
        // four.
        EXPECT_EQ(building->GetGridObject()->GridSnaps().size(),
                  std::size_t(data.Footprint.x * data.Footprint.y));
    }
    for (const auto& data : decorations.MapDecorationTemplates) {
        SCOPED_TRACE(data.VariantID->ID);
        auto* root = scene.Instantiate(MapObjectTemplates::DecorationTemplateName(data.VariantID->ID));
        ASSERT_NE(root, nullptr);
        auto* decoration = root->GetComponent<MapDecoration>();
        ASSERT_NE(decoration, nullptr);
        EXPECT_EQ(decoration->GetGridObject()->GridSnaps().size(),
                  std::size_t(data.Footprint.x * data.Footprint.y));
        // There is one figure per authored visitor, so the length of this list comes from the
        // content and not from an income capacity.
        EXPECT_EQ(decoration->VisitorsTemplates().size(), data.FrogVisitorsTemplates.size());
        ASSERT_NE(decoration->SpriteRender(), nullptr);
        EXPECT_EQ(decoration->SpriteRender()->GetSprite().path,
                  decorations.GetBuildingDataByID(data.VariantID->ID)->Icon);
    }
}

// ---------------------------------------------------------------------------------------------
// Placement states

TEST_F(MapBuildingFixture, ABatchCopyShowsItsLevelPictureAndReservesItsFootprint) {
    cafe->SetupPurchase({2, 3}, Level(1));

    EXPECT_TRUE(cafe->Object().IsActiveSelf());
    const Engine::Sprite& picture = cafe->SpriteRender()->GetSprite();
    EXPECT_EQ(picture.path, "buildings/Cafe_1.svg");
    EXPECT_EQ(picture.pixelSize, (Vec2Int{256, 352}));
    // The picture is 256 pixels across two cells, or 128 per cell, which makes it 2 cells wide and
    // 352 / 128 = 2.75 high. With its lower left corner at (-0.5, -0.5) from the first cell's
    // centre, its own centre lies at -0.5 + 1 = 0.5 and -0.5 + 1.375 = 0.875.
    EXPECT_EQ(cafe->SpriteRender()->Object().LocalPosition(), (Engine::Vec3{0.5f, 0.875f, 0.0f}));
    EXPECT_EQ(cafe->MatrixPosition(), (Vec2Int{2, 3}));
    EXPECT_EQ(cafe->GetGridsPosition(), Footprint({2, 3}, {2, 2}));
    for (Vec2Int c : Footprint({2, 3}, {2, 2})) {
        // The cells are reserved but carry no map object, so nothing else can claim them as free
        // while a tap does not yet find this building there.
        EXPECT_FALSE(Cell(c)->IsAvailable());
        EXPECT_EQ(Cell(c)->GetMapObject(), nullptr);
    }
    EXPECT_TRUE(SnapsShown(*cafe->GetGridObject()));
    EXPECT_FALSE(cafe->IsActiveAndOperation());
    EXPECT_EQ(cafe->GetConstructionTime(), Content::CAFE_LEVEL_1_TIME);
}

TEST_F(MapBuildingFixture, OperatingNeedsConstructionStrictlyOverAndAPlaceInTheWorld) {
    struct Case {
        double finishFromNow;
        bool inWorld;
        bool operating;
    };
    // A finish one second ago operates; a finish exactly now does not, because the comparison is
    // strict. The last case ended an hour ago and fails solely because the building is no longer
    // in the world.
    for (const Case& c :
         {Case{-1, true, true}, Case{0, true, false}, Case{1, true, false}, Case{-3600, false, false}}) {
        SCOPED_TRACE(c.finishFromNow);
        cafe->SetupObject(Record({1, 1}, 1, NOW.AddSeconds(c.finishFromNow)));
        if (!c.inWorld) {
            cafe->TemporaryHide();
            cafe->DeactiveSceneObject();
        }
        EXPECT_EQ(cafe->IsActiveAndOperation(), c.operating);
        // Returning to the pool after each case frees the cells, so the next one can be placed on
        // the same spot.
        cafe->DeactiveSceneObject();
    }
}

TEST_F(MapBuildingFixture, BackInThePoolItHasNoIdentityAndFreesItsCells) {
    Operate({4, 4});
    auto& income = Income(2);
    // The log is shared with the test, so it can still be read after the building has destroyed
    // the controller that wrote to it.
    auto log = std::make_shared<FakeCrafting::Log>();
    cafe->SetCraftingController(std::make_unique<FakeCrafting>(log));
    ASSERT_TRUE(cafe->IsActiveAndOperation());

    cafe->DeactiveSceneObject();

    // Going back to the pool ends everything tied to this one placement: identity, cells, income
    // and crafting. The controller is told to stop and is then destroyed, so the next use of the
    // instance starts without it.
    EXPECT_TRUE(cafe->BuildingUniqueID().empty());
    EXPECT_FALSE(cafe->IsActiveAndOperation());
    EXPECT_FALSE(cafe->Object().IsActiveSelf());
    EXPECT_TRUE(AllFree(Footprint({4, 4}, {2, 2})));
    EXPECT_EQ(income.deactivated, 1);
    EXPECT_EQ(log->deactivated, 1);
    EXPECT_TRUE(log->destroyed);
    EXPECT_FALSE(cafe->IsCraftingBuilding());
}

TEST_F(MapBuildingFixture, HidingForAMoveKeepsIdentityIncomeAndCrafting) {
    Operate({4, 4});
    auto& income = Income(2);
    auto log = std::make_shared<FakeCrafting::Log>();
    cafe->SetCraftingController(std::make_unique<FakeCrafting>(log));

    // Unlike a return to the pool, hiding gives up the cells and the visible object but leaves the
    // identity and the attached parts untouched, because the same building is about to be put down
    // elsewhere.
    cafe->TemporaryHide();

    EXPECT_EQ(cafe->BuildingUniqueID(), "Cafe-1");
    EXPECT_FALSE(cafe->Object().IsActiveSelf());
    EXPECT_TRUE(AllFree(Footprint({4, 4}, {2, 2})));
    EXPECT_EQ(income.deactivated, 0);
    EXPECT_EQ(log->deactivated, 0);
    EXPECT_TRUE(cafe->IsCraftingBuilding());

    // The new position makes the object active again and claims the cells from {1, 5} to {2, 6}.
    // The old ones, {4, 4} to {5, 5}, must stay free, or the move would leave the building
    // recorded twice.
    cafe->ModifiedPositions({1, 5});
    EXPECT_TRUE(cafe->Object().IsActiveSelf());
    EXPECT_EQ(cafe->MatrixPosition(), (Vec2Int{1, 5}));
    EXPECT_TRUE(AllTakenBy(Footprint({1, 5}, {2, 2}), cafe));
    EXPECT_TRUE(AllFree(Footprint({4, 4}, {2, 2})));
}

// ---------------------------------------------------------------------------------------------
// Visit income

TEST_F(MapBuildingFixture, IncomeFloatsAtTheLevelOffsetWithOneHiddenFigurePerSlot) {
    Operate({2, 2});
    auto& indicator = scene.CreateObject("Indicator").AddComponent<FakeIncomeIndicator>();
    indicator.capacity = 2;
    bool started = false;
    cafe->SetIdleIncome(&indicator, MarkStarted(started));

    EXPECT_TRUE(started);
    // This answer follows from having an indicator attached, as the check after its removal below
    // shows; it is not fixed by the kind of building.
    EXPECT_TRUE(cafe->IsFasilityBuilding());
    EXPECT_EQ(indicator.parent, &cafe->Object());
    const Engine::Vec3 at = cafe->Object().WorldPosition();
    // The expected place is worked out from the building's world position, so it holds wherever
    // the building stands. The offset belongs to level 1, at which Operate loads it here.
    EXPECT_EQ(indicator.position, (Engine::Vec2{at.x + 0.5f, at.y + 2.0f}));
    EXPECT_EQ(indicator.rotation, 10.0f);
    EXPECT_EQ(FiguresShown(cafe->VisitorsTemplates()), (std::vector<bool>{false, false}));

    // A null indicator detaches the income. The building must then answer with zero rather than
    // ask an indicator it no longer has.
    cafe->SetIdleIncome(nullptr, {});
    EXPECT_FALSE(cafe->IsFasilityBuilding());
    EXPECT_EQ(cafe->GetIncomeNotClaimedYet(), 0.0f);
}

TEST_F(MapBuildingFixture, AVisitShowsTheFigureOfItsSlotOnlyWithinCapacity) {
    Operate({2, 2});
    Income(3);
    struct Case {
        int slot;
        bool entering;
        std::vector<bool> shown;
    };
    // The cases build on one another. Slots 0 and 2 appear in turn; slot 3 equals the capacity and
    // -1 lies below the range, so both leave the row as it was; leaving slot 0 then hides that
    // figure and keeps slot 2.
    const std::vector<Case> cases = {
        {0, true, {true, false, false}}, {2, true, {true, false, true}},   {3, true, {true, false, true}},
        {-1, true, {true, false, true}}, {0, false, {false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        cafe->OnFrogVisit(c.slot, c.entering);
        EXPECT_EQ(FiguresShown(cafe->VisitorsTemplates()), c.shown);
    }
}

TEST_F(MapBuildingFixture, LeavingEditModeRestoresTheFiguresFromTheSlots) {
    Operate({2, 2});
    auto& income = Income(3);
    driver.Advance(1);
    // The slots are written directly, with no visit reported, so the figures shown after editing
    // can come only from the indicator's slots and not from what was visible before.
    income.slots = {true, false, true};

    // Edit mode hides the figures but leaves the slots alone, which is why they can be rebuilt
    // when it ends.
    StaticEventsManager::OnEditingModeStateChanged.Invoke(true);
    EXPECT_EQ(FiguresShown(cafe->VisitorsTemplates()), (std::vector<bool>{false, false, false}));

    StaticEventsManager::OnEditingModeStateChanged.Invoke(false);
    EXPECT_EQ(FiguresShown(cafe->VisitorsTemplates()), (std::vector<bool>{true, false, true}));
}

TEST_F(MapBuildingFixture, ATapCollectsIncomeWhenThereIsSomeAndOtherwiseAsksForThePanel) {
    Operate({2, 2});
    std::vector<std::string> raised;
    auto income = StaticEventsManager::OnBuildingIncome.Subscribe([&](MapBuilding* b) {
        EXPECT_EQ(b, cafe);
        raised.push_back("income");
    });
    auto click = StaticEventsManager::OnPlayerInputClickObject.Subscribe([&](Mirewick::World::IMapObject* o) {
        EXPECT_EQ(o, cafe);
        raised.push_back("panel");
    });

    // Three taps run through the choice: with no indicator the panel is asked for; with one that
    // has nothing to collect, the panel again; once it is collectable, income is raised instead
    // and the indicator is collected once.
    cafe->OnPlayerClick();
    auto& indicator = Income(2);
    cafe->OnPlayerClick();
    indicator.collectable = true;
    cafe->OnPlayerClick();

    EXPECT_EQ(raised, (std::vector<std::string>{"panel", "panel", "income"}));
    EXPECT_EQ(indicator.collected, 1);
}

// ---------------------------------------------------------------------------------------------
// Crafting

TEST_F(MapBuildingFixture, CraftingChangesAreSavedAndTheFinishIsAClockDate) {
    Operate({2, 2}, 2);
    std::vector<MapBuilding*> saved;
    auto update =
        StaticEventsManager::OnBuildingFunctionUpdate.Subscribe([&](MapBuilding* b) { saved.push_back(b); });
    auto log = std::make_shared<FakeCrafting::Log>();
    auto controller = std::make_unique<FakeCrafting>(log);
    // The reference is taken before the pointer is moved. Moving a unique_ptr hands over ownership
    // and leaves the object where it is, so the test can go on steering the fake through it.
    FakeCrafting& crafting = *controller;
    cafe->SetCraftingController(std::move(controller));

    EXPECT_TRUE(cafe->IsCraftingBuilding());
    EXPECT_EQ(log->started, 1);
    const Engine::Vec3 at = cafe->Object().WorldPosition();
    EXPECT_EQ(log->indicatorPos, (Engine::Vec2{at.x + 1.0f, at.y + 2.5f}));
    ASSERT_TRUE(log->onStart);
    // The building gave this callback to the controller when it was attached. Calling it plays the
    // start of a batch, and the building must answer by raising the update event with itself as
    // the argument.
    log->onStart();
    EXPECT_EQ(saved, (std::vector<MapBuilding*>{cafe}));

    // With nothing being processed there is no item, and the finish is 0 rather than a date, so
    // callers can tell an idle building from one whose batch is over.
    EXPECT_FALSE(cafe->GetCurrentCrafting().has_value());
    EXPECT_EQ(cafe->GetFinishCraftingTime(), 0);

    crafting.processing = true;
    crafting.item = Mirewick::PlayerItemTransmissionData{&content.tea, 2};
    // The controller counts in runtime seconds while the building answers in calendar ticks. A
    // finish 90.5 seconds after the clock's present runtime must therefore come out as NOW plus
    // 90.5 seconds, with the half second kept.
    crafting.finishRuntime = clock.runtime + 90.5;
    ASSERT_TRUE(cafe->GetCurrentCrafting().has_value());
    EXPECT_EQ(cafe->GetCurrentCrafting()->ItemData, &content.tea);
    EXPECT_EQ(cafe->GetFinishCraftingTime(), NOW.AddSeconds(90.5).Ticks());
}

// ---------------------------------------------------------------------------------------------
// Info panel

TEST_F(MapBuildingFixture, ThePanelShowsLevelKindAndTheThreeButtons) {
    Operate({2, 2}, 2);
    FakePanel& panel = scene.CreateObject("Panel").AddComponent<FakePanel>();
    cafe->SetPanelInfo(&panel);

    EXPECT_EQ(panel.title, "Lily Cafe");
    EXPECT_EQ(panel.level, "Lv.2");
    EXPECT_EQ(panel.value, "Building");
    EXPECT_EQ(panel.icon.path, "buildings/Cafe_2.svg");
    EXPECT_EQ(panel.modify, cafe);
    EXPECT_EQ(panel.upgrade, cafe);
    EXPECT_EQ(panel.destroy, cafe);
    // Without a crafting controller the panel receives none and its recipe tab stays shut; the
    // other three buttons do not depend on crafting.
    EXPECT_EQ(panel.crafting, nullptr);
    EXPECT_FALSE(panel.craftingTabOpened);
}

TEST_F(MapBuildingFixture, ThePanelOpensOnRecipesUnlessABatchIsStillRunning) {
    Operate({2, 2}, 2);
    auto& income = Income(2);
    auto log = std::make_shared<FakeCrafting::Log>();
    auto controller = std::make_unique<FakeCrafting>(log);
    FakeCrafting& crafting = *controller;
    cafe->SetCraftingController(std::move(controller));

    struct Case {
        bool processing;
        double finishRuntime;
        bool opensRecipes;
    };
    // The clock stands at runtime second 100. A building crafting nothing opens on its recipes
    // whatever its (stale) finish second says, even in the game's first second.
    for (const Case& c : {Case{true, 99.0, true}, Case{true, 100.0, false}, Case{true, 160.0, false},
                          Case{false, 100.0, true}, Case{false, 0.0, true}}) {
        SCOPED_TRACE(c.finishRuntime);
        crafting.processing = c.processing;
        crafting.finishRuntime = c.finishRuntime;
        // Each case gets a fresh panel; on a shared one, a tab opened by an earlier case would
        // still read as opened.
        FakePanel& panel = scene.CreateObject("Panel").AddComponent<FakePanel>();
        cafe->SetPanelInfo(&panel);
        EXPECT_EQ(panel.crafting, &crafting);
        EXPECT_EQ(panel.craftingTabOpened, c.opensRecipes);
    }
    // The income part fills the panel once for each of the five cases, whether or not the recipes
    // were opened.
    EXPECT_EQ(income.panelsFilled, 5);
}

// ---------------------------------------------------------------------------------------------
// Decorations

namespace {

struct MapDecorationFixture : ::testing::Test, TownScene {
    FakeClock clock;
    Content content;
    MapDecoration* mushroom = nullptr;

    MapDecorationFixture() {
        auto t = MapObjectTemplates::Decoration(content.decorations.MapDecorationTemplates[0],
                                                &content.mushroomData);
        // The factory's result is used directly here, while the one for buildings is an optional,
        // which is empty for an unknown class name.
        mushroom = scene.Instantiate(t).GetComponent<MapDecoration>();
        mushroom->DeactiveSceneObject();
    }
};

}  // namespace

TEST_F(MapDecorationFixture, PlacedItStandsOnItsCellsWithItsPicture) {
    mushroom->SetupObject({3, 1});

    EXPECT_TRUE(mushroom->Object().IsActiveSelf());
    // One call both activates the decoration and records it on its cell, so a tap there can reach
    // it.
    EXPECT_TRUE(AllTakenBy({{3, 1}}, mushroom));
    const Engine::Sprite& picture = mushroom->SpriteRender()->GetSprite();
    EXPECT_EQ(picture.path, "decorations/Mushroom.svg");
    // At 128 pixels per cell this is one cell wide and one and a half high, so the picture rises
    // above the single cell it occupies.
    EXPECT_EQ(picture.pixelSize, (Vec2Int{128, 192}));

    mushroom->DeactiveSceneObject();
    EXPECT_FALSE(mushroom->Object().IsActiveSelf());
    EXPECT_FALSE(mushroom->IsActiveInMap());
    EXPECT_TRUE(IsFree({3, 1}));
}

TEST_F(MapDecorationFixture, ThePanelShowsAffectionAndKindWithoutAnUpgrade) {
    mushroom->SetupObject({3, 1});
    mushroom->SetDecorationData(&content.mushroomData);
    FakePanel& panel = scene.CreateObject("Panel").AddComponent<FakePanel>();
    mushroom->SetPanelInfo(&panel);

    EXPECT_EQ(panel.title, "Toadstool");
    // The field that holds a building's level carries the affection value for a decoration, as a
    // bare number without the level prefix.
    EXPECT_EQ(panel.level, "15");
    EXPECT_EQ(panel.value, "Decoration");
    EXPECT_EQ(panel.icon.path, "decorations/Mushroom.svg");
    EXPECT_EQ(panel.modify, mushroom);
    EXPECT_EQ(panel.destroy, mushroom);
    // The upgrade button is left unset, while moving and removing work as they do for buildings.
    EXPECT_EQ(panel.upgrade, nullptr);
}

TEST_F(MapDecorationFixture, ATapAlwaysAsksForThePanel) {
    mushroom->SetupObject({3, 1});
    auto& indicator = scene.CreateObject("Indicator").AddComponent<FakeIncomeIndicator>();
    // Income is ready to collect, which would make a building collect it. A decoration must still
    // ask for its panel and leave the indicator alone.
    indicator.collectable = true;
    mushroom->SetFasilityIncome(&indicator, {});
    int clicks = 0;
    auto click = StaticEventsManager::OnPlayerInputClickObject.Subscribe([&](Mirewick::World::IMapObject* o) {
        EXPECT_EQ(o, mushroom);
        ++clicks;
    });

    mushroom->OnPlayerClick();

    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(indicator.collected, 0);
}

TEST_F(MapDecorationFixture, VisitorFiguresAreTheAuthoredOnesInOrder) {
    mushroom->SetupObject({3, 1});
    auto sprites = mushroom->GetFrogsSprites();
    ASSERT_EQ(sprites.size(), 2u);
    // The order matters because a slot number picks the figure at the same index.
    EXPECT_EQ(sprites[0].path, "frogs/frog_visitor.svg");
    EXPECT_EQ(sprites[1].path, "frogs/frog_idle_teal.svg");

    auto& indicator = scene.CreateObject("Indicator").AddComponent<FakeIncomeIndicator>();
    indicator.capacity = 2;
    mushroom->SetFasilityIncome(&indicator, {});
    EXPECT_EQ(indicator.parent, &mushroom->Object());
    // With a capacity of two the valid slots are 0 and 1. The visit to slot 1 shows the second
    // figure, and the one to slot 2 is out of range and changes nothing.
    mushroom->OnFrogVisit(1, true);
    mushroom->OnFrogVisit(2, true);
    EXPECT_EQ(FiguresShown(mushroom->VisitorsTemplates()), (std::vector<bool>{false, true}));
}

TEST_F(MapDecorationFixture, RemovedItStopsItsVisitsAndStaysDeletedUntilLoadedAgain) {
    mushroom->SetupObject({3, 1});
    mushroom->SetLoadedIdentity("Mushroom-1");
    auto& indicator = scene.CreateObject("Indicator").AddComponent<FakeIncomeIndicator>();
    mushroom->SetFasilityIncome(&indicator, {});

    // Deleting does the work of leaving the map as well: it stops the income and frees the cell,
    // with no separate deactivation by the caller.
    mushroom->SetDeleted();
    EXPECT_TRUE(mushroom->IsDeleted());
    EXPECT_EQ(indicator.deactivated, 1);
    EXPECT_TRUE(IsFree({3, 1}));

    // The same instance is used again at another place under a new identity. The deleted mark has
    // to be gone after these two calls, or the reused decoration would still count as removed.
    mushroom->SetupObject({5, 5});
    mushroom->SetLoadedIdentity("Mushroom-2");
    EXPECT_FALSE(mushroom->IsDeleted());
    EXPECT_TRUE(mushroom->IsActiveInMap());
    EXPECT_EQ(mushroom->WorldUniqueID(), "Mushroom-2");
}
