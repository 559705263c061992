/*
 * Checks how the grid system turns a list of regions into cells and keeps those cells in step with
 * the game. Loading sizes the grid, makes the playable cells, fills gaps between regions with
 * blocked border cells and hands each locked region to a cover made from the template. After that,
 * static events for buildings, ponds, bought land and editing mode change the cells. Fakes stand
 * in for buildings, ponds and covers so that a test picks cells and states directly. Looking up a
 * border cell logs an error, which is why bulk lookups run under a log capture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GridTestSupport.h"
#include "core/StaticInterface.h"
#include "engine/Log.h"
#include "ponds/MapPond.h"
#include "ponds/SO_PondID.h"
#include "ponds/SO_PondsTilesStaticDatas.h"
#include "world/BaseGround.h"
#include "world/IExpandMapCover.h"
#include "world/MapBuilding.h"

using namespace GridTest;
using Engine::LogCapture;
using Engine::LogLevel;
using Mirewick::StaticEventsManager;
using Mirewick::StaticInterface;
using Mirewick::World::BaseGround;
using Mirewick::World::IBaseGround;
using Mirewick::World::IMapObject;

namespace {

/// A building that stands on fixed cells and is operating or not as the test says.
class FakeBuilding : public Mirewick::World::MapBuilding {
public:
    std::vector<Vec2Int> cells;
    bool active = true;
    std::string uniqueID = "b";

    const Mirewick::SO_BuildingID* BuildingVariantID() const override { return nullptr; }
    const std::string& BuildingUniqueID() const override { return uniqueID; }
    // The first cell serves as the pivot; with no cells it falls back to the default `Vec2Int`.
    Vec2Int MatrixPosition() const override { return cells.empty() ? Vec2Int{} : cells.front(); }
    bool IsActiveAndOperation() override { return active; }
    float GetIncomeNotClaimedYet() override { return 0; }
    std::optional<Mirewick::PlayerItemTransmissionData> GetCurrentCrafting() override { return std::nullopt; }
    std::int64_t GetFinishCraftingTime() override { return 0; }
    bool IsCraftingBuilding() override { return false; }
    std::vector<Vec2Int> GetGridsPosition() override { return cells; }
    void OnPlayerClick() override {}
    void SetPanelInfo(Mirewick::World::PanelObjectInfo*) override {}
    bool IsFasilityBuilding() override { return false; }
    void DeactiveSceneObject() override {}
};

/// A pond of the clear variant on the tiles the test gives it.
class FakePond : public Mirewick::World::MapPond {
public:
    // `&id` is taken while the base is being built, before `id` itself exists; that is valid for
    // an address, but nothing may read through it yet.
    FakePond() : MapPond(&id, 0, {}, Engine::DateTime(), nullptr, Engine::Sprite()) {}
    Mirewick::SO_PondID id{"clear", "Clear Pond"};
    // Replaces the tile list while passing the pond's current modified date back in, so that only
    // the tiles change in a test.
    void SetTiles(std::vector<Vec2Int> tiles) {
        ModifiedTilePositions(std::move(tiles), LastModifiedDate(), 0);
    }
};

/// Records the region it was handed, like a cover would before taking the cells.
class FakeCover : public Engine::Component, public Mirewick::World::IExpandMapCover {
public:
    Mirewick::World::IMapInGridSystem* gridSystem = nullptr;
    std::shared_ptr<ExpandMapData> region;
    // Starts false so that a cover whose `InitializeObject` was not called fails the check as
    // well.
    bool cellsWereFree = false;

    void InitializeObject(Mirewick::World::IMapInGridSystem* g, std::shared_ptr<ExpandMapData> r) override {
        gridSystem = g;
        region = r;
        cellsWereFree = true;
        for (int x = r->StartMatrixIndex.x; x < r->EndMatrixIndex.x; ++x) {
            for (int y = r->StartMatrixIndex.y; y < r->EndMatrixIndex.y; ++y) {
                IBaseGround* cell = g->GetGridBaseByMatrix({x, y});
                // One blocked, occupied or missing cell turns the result false for good. The null
                // test comes before the calls on `cell`, so a hole in the region does not crash
                // the fake.
                cellsWereFree = cellsWereFree && cell && cell->IsAvailable() && !cell->GetMapObject();
            }
        }
    }
};

struct GridFixture : ::testing::Test, GridScene {
    // Counts by lookup: a border cell or a hole answers null and counts as 0. The capture swallows
    // the errors that such lookups log.
    int PlayableCells() {
        LogCapture quiet;
        int n = 0;
        for (int x = 0; x < grid->Width(); ++x) {
            for (int y = 0; y < grid->Height(); ++y) {
                n += Cell({x, y}) ? 1 : 0;
            }
        }
        return n;
    }
    // Playable and border cells share one parent, so this counts both; 0 before the parent exists.
    int AllCells() { return grid->ParentGrid() ? int(grid->ParentGrid()->Children().size()) : 0; }
};

}  // namespace

struct GridShapeCase {
    const char* name;
    std::vector<std::pair<Vec2Int, Vec2Int>> regions;
    // Measured from 0 to the largest end corner, not from the origin: `WithGap` starts at x = 2
    // and ends at 12, and its width is 12.
    int width, height;
    Vec2Int origin;
    // Playable cells are the regions' areas added up, border cells the filler between them:
    // `WithGap` has 2 × 16 = 32 and a gap of 2 columns by 4 rows = 8.
    int playable, border;
    // Minus half the size, in whole cells, minus another half cell: width 20 gives -10 - 0.5 =
    // -10.5, and width 5 gives -2 - 0.5 = -2.5.
    Engine::Vec2 systemPosition;
};

// Lets GoogleTest print a failing case by its name instead of dumping its bytes.
void PrintTo(const GridShapeCase& c, std::ostream* os) { *os << c.name; }

class GridShapeTest : public ::testing::TestWithParam<GridShapeCase> {};

TEST_P(GridShapeTest, DimensionsCellsAndCentring) {
    const GridShapeCase& c = GetParam();
    GridScene s;
    std::vector<std::shared_ptr<ExpandMapData>> regions;
    for (auto [start, end] : c.regions) {
        regions.push_back(Region(start, end));
    }
    s.Load(regions);

    EXPECT_EQ(s.grid->Width(), c.width);
    EXPECT_EQ(s.grid->Height(), c.height);
    EXPECT_EQ(s.grid->Origin(), c.origin);
    int playable = 0;
    {
        LogCapture quiet;
        for (int x = 0; x < c.width; ++x) {
            for (int y = 0; y < c.height; ++y) {
                playable += s.Cell({x, y}) ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(playable, c.playable);
    ASSERT_NE(s.grid->ParentGrid(), nullptr);
    EXPECT_EQ(int(s.grid->ParentGrid()->Children().size()) - playable, c.border);

    EXPECT_EQ(s.gridObject.WorldPosition().XY(), c.systemPosition);
    // The centre cell sits on the world origin, and every cell's world position is its centre.
    EXPECT_EQ(s.tiles.CellToWorld({c.width / 2, c.height / 2}).XY(), Engine::Vec2(0, 0));
    IBaseGround* corner = s.Cell(c.origin);
    ASSERT_NE(corner, nullptr);
    // The origin's distance from the centre cell, in cells: for `WithGap` it is `{2 - 6, 2 - 3}` =
    // `{-4, -1}`. The integer division matters for odd sizes, where 5 / 2 is 2.
    EXPECT_EQ(corner->GetWorldPosition(),
              (Engine::Vec2{float(c.origin.x - c.width / 2), float(c.origin.y - c.height / 2)}));
}

INSTANTIATE_TEST_SUITE_P(
    Regions, GridShapeTest,
    ::testing::Values(
        GridShapeCase{
            "SideBySide", {{{0, 0}, {10, 10}}, {{10, 0}, {20, 10}}}, 20, 10, {0, 0}, 200, 0, {-10.5f, -5.5f}},
        GridShapeCase{"WithGap", {{{2, 2}, {6, 6}}, {{8, 2}, {12, 6}}}, 12, 6, {2, 2}, 32, 8, {-6.5f, -3.5f}},
        GridShapeCase{"OddSizes", {{{0, 0}, {5, 3}}}, 5, 3, {0, 0}, 15, 0, {-2.5f, -1.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridFixture, HolesInsideTheTownLogButOutsideIsSilent) {
    Load({Region({2, 2}, {6, 6}), Region({8, 2}, {12, 6})});

    // The gap between the regions is filled with border cells: blocked, not looked up.
    for (int x : {6, 7}) {
        for (int y = 2; y <= 5; ++y) {
            LogCapture log;
            EXPECT_EQ(Cell({x, y}), nullptr);
            EXPECT_EQ(log.Count(LogLevel::Error, "Tile Map Error In Position :(" + std::to_string(x) + ", " +
                                                     std::to_string(y) + ")"),
                      1);
        }
    }
    // Some of these lie within width and height but before the origin `{2, 2}`, such as `{0, 0}`
    // and `{5, 1}`; others lie past the edge, such as `{12, 0}` and `{3, 6}`. Both kinds answer
    // null without a log entry.
    for (Vec2Int outside :
         {Vec2Int{0, 0}, Vec2Int{1, 5}, Vec2Int{-1, 3}, Vec2Int{12, 0}, Vec2Int{3, 6}, Vec2Int{5, 1}}) {
        LogCapture log;
        EXPECT_EQ(Cell(outside), nullptr);
        EXPECT_TRUE(log.Entries().empty()) << outside.x << "," << outside.y;
    }
    LogCapture log;
    // The last cell of the first region and the first of the second, on either side of the gap.
    EXPECT_NE(Cell({5, 5}), nullptr);
    EXPECT_NE(Cell({8, 2}), nullptr);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(GridFixture, CellStatesFollowTheColliderLayer) {
    Load({Region({2, 2}, {6, 6}), Region({8, 2}, {12, 6})});

    for (const auto& child : grid->ParentGrid()->Children()) {
        auto* ground = child->GetComponent<BaseGround>();
        ASSERT_NE(ground, nullptr);
        const bool playable = child->Name() == "BaseGround";
        EXPECT_EQ(ground->IsAvailable(), playable);
        EXPECT_EQ(child->Layer(), playable ? BaseGround::FREE_CELL_LAYER : BaseGround::BLOCKED_CELL_LAYER);
    }
    // Two regions of 16 cells and 8 border cells.
    EXPECT_EQ(AllCells(), 40);

    IBaseGround* cell = Cell({3, 3});
    auto& object = dynamic_cast<BaseGround*>(cell)->Object();
    cell->SetAvailableState(false);
    // The bare numbers here and below pin the values behind the two layer constants: 7 for
    // blocked, 0 for free.
    EXPECT_EQ(object.Layer(), 7);
    FakePond pond;
    cell->SetMapObject(&pond);
    // Marking a cell free again leaves its object reference alone.
    cell->SetAvailableState(true);
    EXPECT_EQ(object.Layer(), 0);
    EXPECT_EQ(cell->GetMapObject(), &pond);
    // Also stops the cell from pointing at `pond`, a local that dies before the fixture's grid.
    cell->SetMapObject(nullptr);
    EXPECT_EQ(cell->GetMapObject(), nullptr);
}

TEST_F(GridFixture, LockedRegionsGetCellsAndACover) {
    grid->SetMapExpandTemplate(
        {"Cover", [](Engine::Scene& sc, Engine::SceneObject* parent) -> Engine::SceneObject& {
             Engine::SceneObject& o = sc.CreateObject("Cover", parent);
             o.AddComponent<FakeCover>();
             return o;
         }});
    Engine::SceneObject& covers = scene.CreateObject("Covers");
    grid->SetExpandMapParent(&covers);
    // The two flags are independent, and either one keeps a region uncovered; just the region with
    // both false gets a cover.
    auto open = Region({0, 0}, {4, 4}, true, false);
    auto bought = Region({4, 0}, {8, 4}, false, true);
    auto locked = Region({0, 4}, {8, 6}, false, false);
    Load({open, bought, locked});

    ASSERT_EQ(covers.Children().size(), 1u);
    auto* cover = covers.Children()[0]->GetComponent<FakeCover>();
    EXPECT_EQ(cover->region, locked);
    EXPECT_EQ(cover->gridSystem, grid);
    // The cells exist and are free when the cover is initialised, so a real cover can take them at
    // that point.
    EXPECT_TRUE(cover->cellsWereFree);
    // 16 open, 16 bought and 8 × 2 = 16 locked cells: locked land has real cells under its cover.
    EXPECT_EQ(PlayableCells(), 48);
}

TEST_F(GridFixture, BuyingARegionReopensItsCells) {
    auto locked = Region({0, 3}, {3, 5}, false, false);
    Load({Region({0, 0}, {3, 3}), locked});
    // This test sets no cover template, so row 4 is blocked by hand to give the purchase something
    // to reopen.
    for (int x = 0; x < 3; ++x) {
        Cell({x, 4})->SetAvailableState(false);
    }
    Cell({0, 0})->SetAvailableState(false);

    StaticEventsManager::OnExpandMapPurchased.Invoke(locked);

    for (int x = 0; x < 3; ++x) {
        EXPECT_TRUE(Cell({x, 4})->IsAvailable());
    }
    EXPECT_FALSE(Cell({0, 0})->IsAvailable()) << "cells of other regions are left alone";
}

TEST_F(GridFixture, OverlaysFollowEditingMode) {
    Load({Region({0, 0}, {3, 2}), Region({4, 0}, {6, 2})});
    auto overlays = [&] {
        std::vector<bool> shown;
        for (const auto& child : grid->ParentGrid()->Children()) {
            // Cells without an overlay are passed over. The regions hold 6 + 4 = 10 playable
            // cells, and the two border cells at x = 3 add nothing to the list.
            if (auto* ground = child->GetComponent<BaseGround>(); ground && ground->OverlayObject()) {
                shown.push_back(ground->OverlayObject()->IsActiveSelf());
            }
        }
        return shown;
    };
    EXPECT_EQ(overlays(), std::vector<bool>(10, false));
    StaticEventsManager::OnEditingModeStateChanged.Invoke(true);
    EXPECT_EQ(overlays(), std::vector<bool>(10, true));
    StaticEventsManager::OnEditingModeStateChanged.Invoke(false);
    EXPECT_EQ(overlays(), std::vector<bool>(10, false));
}

TEST_F(GridFixture, BuildingsAreRecordedOnTheirCells) {
    Load({Region({0, 0}, {6, 6})});
    auto& built = scene.CreateObject("built").AddComponent<FakeBuilding>();
    built.cells = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    StaticEventsManager::OnBuildingBuilded.Invoke(&built);
    for (Vec2Int p : built.cells) {
        EXPECT_EQ(Cell(p)->GetMapObject(), &built);
    }

    auto& operating = scene.CreateObject("operating").AddComponent<FakeBuilding>();
    operating.cells = {{3, 3}, {4, 3}};
    auto& building = scene.CreateObject("underConstruction").AddComponent<FakeBuilding>();
    building.cells = {{5, 5}};
    // Not operating at load time, so the grid must leave its cell without an object and keep it
    // out of `BuildingsInMap`.
    building.active = false;
    // The list starts with a null entry, which has to be skipped rather than end the loop.
    StaticEventsManager::OnBuildingLoaded.Invoke({nullptr, &operating, &building});

    EXPECT_EQ(Cell({3, 3})->GetMapObject(), &operating);
    EXPECT_EQ(Cell({4, 3})->GetMapObject(), &operating);
    EXPECT_EQ(Cell({5, 5})->GetMapObject(), nullptr);
    EXPECT_EQ(grid->BuildingsInMap(), (std::vector<Mirewick::World::MapBuilding*>{&built, &operating}));
}

TEST_F(GridFixture, PondsArePaintedAndOccupyTheirCells) {
    Mirewick::SO_PondTilesData clear;
    FakePond pond;
    clear.PondID = &pond.id;
    clear.TilesRules.name = "clear";
    Mirewick::SO_PondsTilesStaticDatas ponds;
    ponds.PondsTiles = {&clear};
    grid->SetPondTilesStaticData(&ponds);
    // Leaves column 3 as a gap, so the pond's tile at `{3, 1}` falls on a border cell.
    Load({Region({0, 0}, {3, 3}), Region({4, 0}, {6, 3})});

    pond.SetTiles({{1, 1}, {2, 1}, {3, 1}, {4, 1}});
    {
        LogCapture log;
        grid->SetPondTile(&pond);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Tile Map Error In Position :(3, 1)"));
    }
    for (Vec2Int p : {Vec2Int{1, 1}, Vec2Int{2, 1}, Vec2Int{4, 1}}) {
        EXPECT_EQ(tiles.GetTile(p), &clear.TilesRules);
        EXPECT_FALSE(Cell(p)->IsAvailable());
        EXPECT_EQ(Cell(p)->GetMapObject(), &pond);
    }
    EXPECT_EQ(tiles.GetTile({3, 1}), nullptr) << "a tile on a border cell is skipped";

    StaticEventsManager::OnPondLoaded.Invoke({&pond});
    StaticEventsManager::OnPondBuilded.Invoke(&pond);
    // One pond sent through both events gives two entries: the list is not checked for duplicates.
    EXPECT_EQ(grid->PondsInMap().size(), 2u);

    // Drawing previews a tile and clears it again; removing clears a painted tile.
    StaticEventsManager::OnDrawTile.Invoke({0, 2}, &clear.TilesRules);
    EXPECT_EQ(tiles.GetTile({0, 2}), &clear.TilesRules);
    StaticEventsManager::OnDrawTile.Invoke({0, 2}, nullptr);
    EXPECT_EQ(tiles.GetTile({0, 2}), nullptr);
    grid->RemovePondTile({1, 1});
    EXPECT_EQ(tiles.GetTile({1, 1}), nullptr);
}

TEST(GridRegistry, RegistersWhileItExists) {
    {
        GridScene s;
        EXPECT_EQ(StaticInterface::MapInGridSystem, s.grid);
        // The registry is read after a scene step, so removal may take effect during that step.
        // The scene itself is still alive here, which shows that the grid object's end clears the
        // entry, not the scene's.
        s.gridObject.Destroy();
        s.scene.Step(0.016f);
        EXPECT_EQ(StaticInterface::MapInGridSystem, nullptr);
    }
    EXPECT_EQ(StaticInterface::MapInGridSystem, nullptr);
}
