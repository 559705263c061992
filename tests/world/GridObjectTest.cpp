/*
 * Checks how an object with a footprint of cells snaps to the town grid, shows which cells it may
 * take, and reserves or releases them. SetGridPosition snaps it to a base cell, SetFingerPosition
 * lets it float free, PlacingObject commits and CancelPlacement gives the cells back. The cells
 * hold the shared state: a commit by one object makes them unavailable to the next. The later
 * tests cover the editing look, hiding, building pictures and the game's own placement markers.
 */
#include <gtest/gtest.h>

#include "CaseNames.h"

#include <string>
#include <vector>

#include "GridTestSupport.h"
#include "buildings/SO_BuildingGeneralData.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "world/GridObject.h"
#include "world/GridSnap.h"
#include "world/SO_BuildingID.h"

using namespace GridTest;
using Engine::LogCapture;
using Engine::LogLevel;
using Mirewick::StaticEventsManager;
using Mirewick::World::GridObject;
using Mirewick::World::GridSnap;
using State = GridSnap::GridPlacementState;

namespace {

// One picture for every cell, so a cell's state shows only in its tint, which Colours reads.
const Engine::Sprite MARKER("markers/footprint_neutral.svg");

/// A 6 × 4 town with a border gap at x = 3 (regions 0..2 and 4..5) and a 2 × 2 ghost.
struct GridObjectFixture : ::testing::Test, GridScene {
    Engine::SceneObject& ghostObject = scene.CreateObject("Ghost");
    Engine::SpriteRenderer& picture =
        ghostObject.CreateChild("Picture").AddComponent<Engine::SpriteRenderer>();
    GridObject& ghost = ghostObject.AddComponent<GridObject>(&picture, Engine::Color{0.2f, 0.4f, 1.0f, 0.5f});

    // A region leaves out its far corner: {0, 0} to {3, 4} covers x 0..2 and y 0..3. Column 3
    // belongs to neither region and has no cells.
    GridObjectFixture() {
        Load({Region({0, 0}, {3, 4}), Region({4, 0}, {6, 4})});
        ghost.CreateFootprint({2, 2}, MARKER);
    }

    // Turns each marker's tint back into a state, in footprint order. A tint that matches no state
    // adds nothing, so comparing with a list of four also checks that every marker had a known
    // colour.
    std::vector<State> Colours() {
        std::vector<State> states;
        for (GridSnap* snap : ghost.GridSnaps()) {
            const Engine::Color c = snap->Marker()->GetColor();
            for (State s : {State::Normal, State::Allowed, State::Danger}) {
                if (c == snap->ColorOf(s)) {
                    states.push_back(s);
                }
            }
        }
        return states;
    }
    // A snapshot of the whole town, column by column, to compare before and after. Coordinates
    // without a cell are skipped, so it holds 20 values: five columns of four.
    std::vector<bool> Availability() {
        std::vector<bool> free;
        LogCapture quiet;
        for (int x = 0; x < 6; ++x) {
            for (int y = 0; y < 4; ++y) {
                if (auto* cell = Cell({x, y})) {
                    free.push_back(cell->IsAvailable());
                }
            }
        }
        return free;
    }
};

}  // namespace

// After the pivot, x runs before y. The expected colour and marker lists in the other tests rely
// on this order.
TEST_F(GridObjectFixture, FootprintListsThePivotFirst) {
    ghost.PlacingObject(Vec2Int{1, 1});
    EXPECT_EQ(ghost.GetGridsPosition(), (std::vector<Vec2Int>{{1, 1}, {2, 1}, {1, 2}, {2, 2}}));
}

TEST_F(GridObjectFixture, SnappingAtTheRightEdgeIsRefused) {
    const std::vector<bool> before = Availability();
    // The footprint would cover (5, 1), (6, 1), (5, 2) and (6, 2). Column 6 is outside the town,
    // so the second and fourth markers show danger.
    ghost.SetGridPosition(Cell({5, 1}));

    // Snapping succeeds even where placing can't: the object stays on its base cell and only the
    // commit is refused.
    EXPECT_TRUE(ghost.CurrentSnapState());
    EXPECT_EQ(ghost.CurrentBaseGround(), Cell({5, 1}));
    EXPECT_EQ(Colours(), (std::vector<State>{State::Allowed, State::Danger, State::Allowed, State::Danger}));
    EXPECT_FALSE(ghost.CheckAvailableGrid());
    EXPECT_FALSE(ghost.PlacingObject());
    // A refused commit reserves nothing, not even the two cells that were allowed.
    EXPECT_EQ(Availability(), before);
}

TEST_F(GridObjectFixture, SnappingOverABorderCellIsRefusedAndLogged) {
    LogCapture log;
    // The right half of the footprint falls on (3, 0) and (3, 1), in the gap between the regions.
    ghost.SetGridPosition(Cell({2, 0}));
    EXPECT_EQ(Colours(), (std::vector<State>{State::Allowed, State::Danger, State::Allowed, State::Danger}));
    // Counted before the commit is tried, so the single error comes from the snap itself.
    EXPECT_EQ(log.Count(LogLevel::Error, "Tile Map Error In Position :(3, 0)"), 1);
    EXPECT_FALSE(ghost.PlacingObject());
}

TEST_F(GridObjectFixture, FollowingTheFingerShowsDangerEverywhere) {
    int fingerCalls = 0;
    ghost.OnFingerSnaping = [&] { ++fingerCalls; };
    ghost.SetPivotOffset({0.5f, 0.5f});
    // Snapped first, so that the move to the finger has a base cell to let go of, on the object
    // and on each marker.
    ghost.SetGridPosition(Cell({0, 0}));

    ghost.SetFingerPosition({20.0f, 20.0f});

    EXPECT_FALSE(ghost.CurrentSnapState());
    EXPECT_EQ(ghost.CurrentBaseGround(), nullptr);
    for (GridSnap* snap : ghost.GridSnaps()) {
        EXPECT_EQ(snap->CurrentBase(), nullptr);
    }
    EXPECT_EQ(Colours(), std::vector<State>(4, State::Danger));
    // The pivot offset is taken off the finger's position, 20 - 0.5 = 19.5, while WorldPos still
    // gives the finger's point.
    EXPECT_EQ(ghostObject.WorldPosition().XY(), Engine::Vec2(19.5f, 19.5f));
    EXPECT_EQ(ghost.WorldPos(), Engine::Vec2(20.0f, 20.0f));
    EXPECT_EQ(fingerCalls, 1);
    EXPECT_FALSE(ghost.PlacingObject());
}

TEST_F(GridObjectFixture, CommittingReservesAndCancellingReleases) {
    std::vector<Vec2Int> snapped;
    int placed = 0;
    ghost.OnGridSnaping = [&](Vec2Int p) { snapped.push_back(p); };
    ghost.OnPlacingObject = [&] { ++placed; };

    // Covers (4, 2) to (5, 3), which just fits the top right corner of the town.
    ghost.SetGridPosition(Cell({4, 2}));
    EXPECT_EQ(Colours(), std::vector<State>(4, State::Allowed));
    EXPECT_EQ(ghostObject.WorldPosition().XY(), Cell({4, 2})->GetWorldPosition());
    ASSERT_TRUE(ghost.PlacingObject());

    EXPECT_EQ(ghost.MatrixPos(), Vec2Int(4, 2));
    // Snapping and committing together report the position once, not twice.
    EXPECT_EQ(snapped, (std::vector<Vec2Int>{{4, 2}}));
    EXPECT_EQ(placed, 1);
    for (Vec2Int p : ghost.GetGridsPosition()) {
        EXPECT_FALSE(Cell(p)->IsAvailable());
        EXPECT_EQ(Cell(p)->GetMapObject(), nullptr) << "committing only reserves";
    }
    // A second object may not overlap.
    auto& other = scene.CreateObject("Other").AddComponent<GridObject>();
    other.CreateFootprint({1, 1}, MARKER);
    // (5, 3) is the last cell of the ghost's footprint, so a single shared cell is enough to
    // refuse the other object.
    other.SetGridPosition(Cell({5, 3}));
    EXPECT_FALSE(other.PlacingObject());

    Mirewick::World::IMapObject* owner = nullptr;
    for (Vec2Int p : ghost.GetGridsPosition()) {
        Cell(p)->SetMapObject(owner);
    }
    ghost.CancelPlacement();
    // The footprint still lists the same cells after the cancel because the object keeps its
    // matrix position; the loop depends on that.
    for (Vec2Int p : ghost.GetGridsPosition()) {
        EXPECT_TRUE(Cell(p)->IsAvailable());
        EXPECT_EQ(Cell(p)->GetMapObject(), nullptr);
    }
    EXPECT_EQ(ghost.MatrixPos(), Vec2Int(4, 2)) << "the object keeps its position";
    // The other object was never snapped again: the commit reads the cells as they are now, not as
    // they were when it snapped.
    EXPECT_TRUE(other.PlacingObject());
}

TEST_F(GridObjectFixture, PlacingDirectlyMovesAndReservesWithoutTesting) {
    // One of the four cells is already taken. The overload that is given a position goes ahead all
    // the same, unlike the one without arguments, which refuses.
    Cell({0, 1})->SetAvailableState(false);
    ghost.PlacingObject(Vec2Int{0, 0});
    EXPECT_EQ(ghost.MatrixPos(), Vec2Int(0, 0));
    EXPECT_EQ(ghostObject.WorldPosition().XY(), Cell({0, 0})->GetWorldPosition());
    for (Vec2Int p : ghost.GetGridsPosition()) {
        EXPECT_FALSE(Cell(p)->IsAvailable());
    }
}

TEST_F(GridObjectFixture, CancellingWhatWasNeverPlacedChangesNothing) {
    // Stands for a cell reserved by something else; no cancel below may set it free.
    Cell({1, 1})->SetAvailableState(false);
    const std::vector<bool> before = Availability();
    ghost.CancelPlacement();
    EXPECT_EQ(Availability(), before);

    // A refused commit leaves nothing to release either.
    ghost.SetGridPosition(Cell({0, 0}));
    // Refused because the footprint at (0, 0) reaches the taken cell (1, 1). The cancel that
    // follows must not treat this attempt as a placement, or it would release that cell.
    EXPECT_FALSE(ghost.PlacingObject());
    ghost.SetFingerPosition({30, 30});
    ghost.CancelPlacement();
    EXPECT_EQ(Availability(), before);
}

TEST_F(GridObjectFixture, AnEmptyFootprintPassesOnlyWhenSnapped) {
    auto& bare = scene.CreateObject("Bare").AddComponent<GridObject>();
    // With no cells to test, nothing can fail, so the check passes even off the grid. The commit
    // therefore needs its own condition that the object is snapped.
    EXPECT_TRUE(bare.CheckAvailableGrid());
    EXPECT_FALSE(bare.PlacingObject()) << "nothing to commit at while not snapped";
    bare.SetGridPosition(Cell({1, 1}));
    EXPECT_TRUE(bare.PlacingObject());
    EXPECT_EQ(bare.MatrixPos(), Vec2Int(1, 1));
}

class GridObjectEditTint : public GridObjectFixture, public ::testing::WithParamInterface<Engine::Color> {};

// Leaving edit sets plain white instead of going back to a remembered colour.
TEST_P(GridObjectEditTint, LeavingEditRestoresWhiteAndTheGridLayer) {
    auto& object = scene.CreateObject("Tinted");
    auto& sr = object.CreateChild("Picture").AddComponent<Engine::SpriteRenderer>();
    auto& tinted = object.AddComponent<GridObject>(&sr, GetParam());
    tinted.CreateFootprint({2, 1}, MARKER);

    tinted.SetObjectOnEdit(true);
    EXPECT_EQ(sr.GetColor(), GetParam());
    EXPECT_EQ(sr.SortingLayerName(), "Editing");
    for (GridSnap* snap : tinted.GridSnaps()) {
        EXPECT_EQ(snap->Marker()->SortingLayerName(), "Editing");
    }

    tinted.SetObjectOnEdit(false);
    EXPECT_EQ(sr.GetColor(), Engine::Color::White());
    EXPECT_EQ(sr.SortingLayerName(), "Grid");
    for (GridSnap* snap : tinted.GridSnaps()) {
        EXPECT_EQ(snap->Marker()->SortingLayerName(), "Grid");
    }
}

// The tint must arrive unchanged, also when it is fully transparent or the same white that leaving
// edit restores.
INSTANTIATE_TEST_SUITE_P(Tints, GridObjectEditTint,
                         ::testing::Values(Engine::Color{0.2f, 0.4f, 1.0f, 0.5f}, Engine::Color{1, 1, 1, 1},
                                           Engine::Color{0, 0, 0, 0}),
                         CaseNames::ByPrintedForm());

TEST_F(GridObjectFixture, MarkersAreShownExactlyWhileEditing) {
    Engine::FixedStepDriver driver(scene);
    driver.Advance(1);  // the grid object joins editing mode on its first frame
    // At (5, 0) half of the footprint is off the town and shows danger, so the all-normal colours
    // below prove that entering editing mode resets the markers.
    ghost.SetGridPosition(Cell({5, 0}));

    // Raised as the shared event, not called on the ghost, so this also checks that the object has
    // subscribed.
    StaticEventsManager::OnEditingModeStateChanged.Invoke(true);
    for (GridSnap* snap : ghost.GridSnaps()) {
        EXPECT_TRUE(snap->Object().IsActiveSelf());
    }
    EXPECT_EQ(Colours(), std::vector<State>(4, State::Normal));

    StaticEventsManager::OnEditingModeStateChanged.Invoke(false);
    for (GridSnap* snap : ghost.GridSnaps()) {
        EXPECT_FALSE(snap->Object().IsActiveSelf());
    }
}

TEST_F(GridObjectFixture, HidingCallsTheDeactivationHook) {
    int deactivated = 0;
    ghost.OnDeactive = [&] { ++deactivated; };
    // The object is active already; the hook belongs to hiding and must stay silent here.
    ghost.SetActive(true);
    EXPECT_EQ(deactivated, 0);
    ghost.SetActive(false);
    EXPECT_FALSE(ghostObject.IsActiveSelf());
    EXPECT_EQ(deactivated, 1);
    int applied = 0;
    ghost.OnApplyPlacement = [&] { ++applied; };
    ghost.ApplyPlacement();
    EXPECT_EQ(applied, 1);
}

TEST_F(GridObjectFixture, ShowsABuildingVariantAtALevel) {
    // The building data keeps only a pointer to the ID, so the ID has to live as long as the data
    // is used.
    Mirewick::SO_BuildingID cafe("Cafe", "Cafe");
    Mirewick::SO_BuildingGeneralData data;
    data.VariantID = &cafe;
    data.DataPerLevels.resize(2);
    data.DataPerLevels[0].Level = 1;
    data.DataPerLevels[0].BuildingIcon = "buildings/Cafe_1.svg";
    data.DataPerLevels[1].Level = 2;
    data.DataPerLevels[1].BuildingIcon = "buildings/Cafe_2.svg";
    // Only level 2 has an offset and a scale, so the position and scale checked below can't come
    // from level 1.
    data.DataPerLevels[1].SpriteOffset = {0.5f, 0.7f, 0};
    data.DataPerLevels[1].SpriteScale = {1.1f, 1.1f, 1};

    ghost.SetSpriteElement(data, 2);
    EXPECT_EQ(ghost.ObjectVariantName(), "Cafe");
    EXPECT_EQ(picture.GetSprite().path, "buildings/Cafe_2.svg");
    EXPECT_EQ(picture.GetSprite().pixelSize, Vec2Int(256, 352));
    EXPECT_EQ(picture.Object().LocalPosition(), Engine::Vec3(0.5f, 0.7f, 0));
    EXPECT_EQ(picture.Object().LocalScale(), Engine::Vec3(1.1f, 1.1f, 1));

    Mirewick::SO_BuildingID log("LogCabin", "Log Cabin");
    data.VariantID = &log;
    // The data stops at level 2. Asking for 3 takes the new name but keeps the picture already
    // shown.
    ghost.SetSpriteElement(data, 3);
    EXPECT_EQ(ghost.ObjectVariantName(), "LogCabin");
    EXPECT_EQ(picture.GetSprite().path, "buildings/Cafe_2.svg") << "a missing level changes only the name";
}

// --- The game's placement look ---

namespace {

/// A 2 × 2 object with the game's placement markers and editing tint, as the map's templates
/// make them.
struct PlacementLookFixture : GridObjectFixture {
    Engine::SceneObject& shippedObject = scene.CreateObject("Shipped");
    // Built in a lambda so that the sprite and its layer are set before the grid object below
    // receives the picture.
    Engine::SpriteRenderer& shippedPicture = [this]() -> Engine::SpriteRenderer& {
        auto& sr = shippedObject.CreateChild("Picture").AddComponent<Engine::SpriteRenderer>(
            Engine::Sprite("decorations/Mushroom.svg", {128, 192}));
        sr.SetSortingLayer(GridObject::GRID_LAYER_STR);
        return sr;
    }();
    // No tint is passed, so the object uses its default, which has to leave the picture white
    // while edited.
    GridObject& shipped = shippedObject.AddComponent<GridObject>(&shippedPicture);

    PlacementLookFixture() { shipped.CreateFootprint({2, 2}, GridSnap::PlacementMarkers()); }

    // The counterpart of Colours for markers that change their picture instead of their tint,
    // again in footprint order.
    std::vector<std::string> Drawn() {
        std::vector<std::string> paths;
        for (GridSnap* snap : shipped.GridSnaps()) {
            paths.push_back(snap->Marker()->GetSprite().path);
        }
        return paths;
    }
};

}  // namespace

TEST_F(PlacementLookFixture, FreeAndBlockedCellsDifferByShapeNotOnlyColour) {
    // (1, 1) is the last cell of a 2 × 2 footprint at (0, 0), so only the fourth marker is
    // blocked.
    Cell({1, 1})->SetAvailableState(false);
    shipped.SetGridPosition(Cell({0, 0}));
    const std::string free = "markers/placement_free.svg";
    const std::string blocked = "markers/placement_blocked.svg";
    EXPECT_EQ(Drawn(), (std::vector<std::string>{free, free, free, blocked}));
    // Drawn in their own colours: nothing tints them towards green or red.
    for (GridSnap* snap : shipped.GridSnaps()) {
        EXPECT_EQ(snap->Marker()->GetColor(), Engine::Color::White());
    }

    shipped.SetFingerPosition({20.0f, 20.0f});
    EXPECT_EQ(Drawn(), std::vector<std::string>(4, blocked));
    // The object still floats off the grid here; editing mode shows the neutral marker whatever
    // the cells said before.
    shipped.SetEditingModeState(true);
    EXPECT_EQ(Drawn(), std::vector<std::string>(4, "markers/footprint_neutral.svg"));
    EXPECT_EQ(shipped.GridSnaps()[0]->CurrentState(), State::Normal);
}

TEST_F(PlacementLookFixture, ThePictureKeepsItsOwnColoursWhileEditedWithItsMarkersOverIt) {
    shipped.SetObjectOnEdit(true);
    EXPECT_EQ(shippedPicture.GetColor(), Engine::Color::White()) << "a see-through red reads brown";
    for (GridSnap* snap : shipped.GridSnaps()) {
        // Sharing the picture's layer isn't enough to be seen over it, so the markers also need a
        // higher order within that layer.
        EXPECT_EQ(snap->Marker()->SortingLayerName(), shippedPicture.SortingLayerName());
        EXPECT_GT(snap->Marker()->OrderInLayer(), shippedPicture.OrderInLayer());
    }
    shipped.SetObjectOnEdit(false);
    for (GridSnap* snap : shipped.GridSnaps()) {
        EXPECT_EQ(snap->Marker()->OrderInLayer(), 0) << "back among the town's objects";
    }
}

TEST_F(PlacementLookFixture, HidingLeavesTheObjectActiveWhereItStands) {
    shipped.SetGridPosition(Cell({0, 0}));
    // Unlike SetActive(false), this hides only what is drawn: the object stays active and keeps
    // its base cell, so showing it again needs no new snap.
    shipped.SetVisible(false);
    EXPECT_TRUE(shippedObject.IsActiveSelf()) << "a pooled decoration must not look free";
    EXPECT_FALSE(shippedPicture.IsVisible());
    for (GridSnap* snap : shipped.GridSnaps()) {
        EXPECT_FALSE(snap->Marker()->IsVisible());
    }
    EXPECT_EQ(shipped.CurrentBaseGround(), Cell({0, 0}));
    shipped.SetVisible(true);
    EXPECT_TRUE(shippedPicture.IsVisible());
    EXPECT_TRUE(shipped.GridSnaps()[3]->Marker()->IsVisible());
}
