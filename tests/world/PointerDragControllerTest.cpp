/*
 * Drives a real PointerDragController and its panel through simulated frames and checks what the
 * edited object, the camera, the buttons and the price tags do. DragFixture sets up input, UI,
 * physics, camera and grid; the tests open the panel through the static DragGridObjectEvents
 * hooks, feed pointer events to Frame, then read the controller, the cells and the widgets. The
 * edited object is either the building ghost reached through the controller or the fixture's
 * one-cell bench. The controller must exist before a hook or Ghost is used, which SetUp takes care
 * of. Parameterised suites derive from the fixture to run one scenario over several values, while
 * BorderFixture and CatalogueFixture change the town and the source of the footprint.
 */
#include <gtest/gtest.h>

#include "CaseNames.h"

#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "GridTestSupport.h"
#include "buildings/SO_BuildingGeneralData.h"
#include "buildings/SO_BuildingStaticDatas.h"
#include "core/DragGridObjectEvents.h"
#include "engine/Camera2D.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "shop/ListingObjUI.h"
#include "world/CameraController.h"
#include "world/GridObject.h"
#include "world/GridSnap.h"
#include "world/PointerDragController.h"
#include "world/PointerDragPanel.h"
#include "world/SO_BuildingID.h"

using namespace GridTest;
using Engine::Vec2;
using Mirewick::PaymentCurrency;
using Mirewick::StaticEventsManager;
using Mirewick::World::DragGridObjectEvents;
using Mirewick::World::GridObject;
using Mirewick::World::GridSnap;
using Mirewick::World::PointerDragController;
using Mirewick::World::PointerDragPanel;
using State = GridSnap::GridPlacementState;
using Currency = PaymentCurrency::Currency_ID;

namespace {

// Frame counts in the tests are durations at this step: 12 frames make 0.2 s and 30 make 0.5 s.
constexpr float DT = 1.0f / 60.0f;
// Tolerance for positions that went through float conversions, in world units for the camera and
// in pixels for the widgets.
constexpr float NEAR = 1e-3f;

/// An 8 × 6 town around the origin, the world camera at the origin (size 5 on 540 × 960, so
/// 96 pixels per unit and edge bands of 96 px at top and bottom, 81 px at the sides), the
/// shipped panel on a UI scaled to half the reference screen, and a decoration-sized object.
struct DragFixture : ::testing::Test, GridScene {
    // Members are initialised in declaration order, after the GridScene base that provides scene.
    // cameraObject therefore has to stand before the camera and the camera controller, which are
    // added to it.
    Engine::Input input;
    Engine::UiSystem ui{scene};
    Engine::Physics2D& physics = scene.CreateObject("Physics").AddComponent<Engine::Physics2D>();
    Engine::SceneObject& cameraObject = scene.CreateObject("WorldCamera");
    Engine::Camera2D& camera = cameraObject.AddComponent<Engine::Camera2D>(5.0f);
    Mirewick::World::CameraController& cameraController =
        cameraObject.AddComponent<Mirewick::World::CameraController>(Vec2{-20, -20}, Vec2{20, 20}, 2.0f,
                                                                     8.0f);
    // The cafe data and the catalogue point at cafeId and cafe, so these are fixture members and
    // not locals of the constructor.
    Mirewick::SO_BuildingID cafeId{"Cafe", "Lily Cafe"};
    Mirewick::SO_BuildingGeneralData cafe;
    Mirewick::SO_BuildingStaticDatas catalogue;
    // Null until Create has run.
    PointerDragController* drag = nullptr;
    GridObject* bench = nullptr;
    // Values sent on the editing mode event, in order. OpenBuilding and OpenBench send true
    // themselves, so a test that is only interested in closing clears this first.
    std::vector<bool> editingEvents;
    // Declared after editingEvents and so destroyed before it, because the callback writes into
    // that vector.
    Engine::Subscription editingSub;

    // Registers the services and loads the town, all before SetUp creates the controller. The
    // default region has cells with x from 0 to 7 and y from 0 to 5; BorderFixture passes two
    // regions instead.
    explicit DragFixture(const std::vector<std::shared_ptr<ExpandMapData>>& town = {Region({0, 0}, {8, 6})}) {
        scene.SetService<Engine::Input>(&input);
        scene.SetService<Engine::UiSystem>(&ui);
        ui.SetScreenSize({540, 960});
        camera.SetPixelViewport({0, 0, 540, 960});
        cameraObject.SetLocalPosition({0, 0, -10});
        Load(town);

        Mirewick::SO_BuildingDataPerLevel level1;
        level1.BuildingIcon = "buildings/Cafe_1.svg";
        cafe.VariantID = &cafeId;
        cafe.DataPerLevels = {level1};
        // The template gives the cafe a 3 × 3 footprint, while the ghost's authored one is 2 × 2.
        // The plain SetUp does not hand this catalogue to the controller, so it takes effect only
        // in CatalogueFixture.
        catalogue.BuildingTemplateTemplates = {{&cafeId, "BuildingCafe", {3, 3}}};
        catalogue.BuildingDatas = {&cafe};

        auto& benchObject = scene.CreateObject("Bench");
        bench = &benchObject.AddComponent<GridObject>();
        // With a 1 × 1 footprint the bench's centre is the centre of its cell. The 2 × 2 ghost is
        // centred on a cell corner instead, which is why the two give different positions for the
        // same pivot cell.
        bench->CreateFootprint({1, 1}, Engine::Sprite("markers/footprint_neutral.svg"));
        benchObject.SetActive(false);

        editingSub = StaticEventsManager::OnEditingModeStateChanged.Subscribe(
            [this](bool state) { editingEvents.push_back(state); });
    }

    // An override point: CatalogueFixture replaces it to change the authored data before the
    // controller is created from it.
    void SetUp() override { Create(PointerDragPanel::Build(scene)); }

    void Create(PointerDragController::Authored authored) {
        drag = &scene.CreateObject("PointerDragController").AddComponent<PointerDragController>(authored);
        Frame();  // first frame of everything
    }

    // Runs one frame. BeginFrame comes first so that the injected events belong to the frame being
    // played; then the UI processes the input before the scene steps, so the widgets have had
    // their turn when the components update. Moving the events before BeginFrame or the UI after
    // the step would change what the controller sees.
    void Frame(const std::function<void()>& events = {}) {
        input.BeginFrame();
        if (events) {
            events();
        }
        ui.ProcessInput(input);
        scene.Step(DT);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
        }
    }

    // Needs a playable cell, because the result of Cell is dereferenced. The border test reaches a
    // border cell by adding an offset to a neighbour's position instead.
    Vec2 WorldOf(Vec2Int cell) { return Cell(cell)->GetWorldPosition(); }
    // Screen y grows downwards while world y grows upwards, so a cell one row higher lies 96 px
    // nearer the top of the 540 × 960 screen.
    Vec2 ScreenOf(Vec2Int cell) { return camera.WorldToScreen(WorldOf(cell)); }

    /// As the shop does it: edit mode on, then the panel on the building ghost at a screen point.
    void OpenBuilding(Vec2 screen) {
        StaticEventsManager::OnEditingModeStateChanged.Invoke(true);
        DragGridObjectEvents::SetStringPrice({});
        DragGridObjectEvents::SetEditingBuilding(screen, &cafe, 1);
    }
    void OpenBench(Vec2 screen) {
        StaticEventsManager::OnEditingModeStateChanged.Invoke(true);
        DragGridObjectEvents::SetGridObject(screen, bench);
    }

    Engine::UiButton* Button(const char* name) { return ui.Find<Engine::UiButton>(name); }
    Mirewick::ListingObjUI* Tag(const char* name) {
        // A missing widget or one without the tag component gives null. TagText dereferences the
        // result, so it must be called with the name of an existing tag.
        Engine::UiWidget* widget = ui.Find(name);
        return widget ? widget->Object().GetComponent<Mirewick::ListingObjUI>() : nullptr;
    }
    std::string TagText(const char* name) { return Tag(name)->Title()->Text(); }

    /// A real tap through the widget system.
    void Tap(Engine::UiButton* button) {
        // Laid out first so that the rectangle reflects what was shown or moved since the last
        // layout; the centre would otherwise come from an old position.
        ui.Layout();
        const Engine::Rect r = button->ScreenRect();
        const Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
        // Press and release go into separate frames at the same point, which the button takes as a
        // click. One frame of pressing is also far below the hold delay of the drag.
        Frame([&] { input.PointerDown(0, centre); });
        Frame([&] { input.PointerUp(0, centre); });
    }

    /// What each footprint marker shows: its state's colour and, for markers with a sprite per
    /// state, that state's sprite.
    std::vector<State> Colours(const GridObject& object) {
        std::vector<State> states;
        // A marker that matches none of the three states adds nothing, so the result is shorter
        // than the footprint and a comparison with a full-length vector fails. The first matching
        // state counts, in the order Normal, Allowed, Danger.
        for (GridSnap* snap : object.GridSnaps()) {
            for (State s : {State::Normal, State::Allowed, State::Danger}) {
                if (snap->Marker()->GetColor() == snap->ColorOf(s) &&
                    (!snap->HasStateSprites() || snap->Marker()->GetSprite() == snap->SpriteOf(s))) {
                    states.push_back(s);
                    break;
                }
            }
        }
        return states;
    }

    // Dereferences the controller's building object, so the controller must already have been
    // created.
    GridObject& Ghost() { return *drag->BuildingOnEditing(); }
    /// The cells under the object's footprint while it is snapped, in footprint order.
    std::vector<Mirewick::World::IBaseGround*> Covered(const GridObject& object) {
        // Footprint order runs row by row from the pivot cell: a 2 × 2 ghost with its pivot on (3,
        // 2) gives (3, 2), (4, 2), (3, 3), (4, 3). The expected lists of cells and of colours both
        // depend on it.
        std::vector<Mirewick::World::IBaseGround*> cells;
        for (GridSnap* snap : object.GridSnaps()) {
            cells.push_back(snap->CurrentBase());
        }
        return cells;
    }
    Vec2 CameraXY() { return cameraController.CameraPosition().XY(); }
};

}  // namespace

// --- Opening and closing ---

TEST_F(DragFixture, TheHooksAreInstalledAndThePanelStartsClosed) {
    // A hook tests true once a function is installed in it, and creating the controller is all
    // that has happened so far.
    EXPECT_TRUE(DragGridObjectEvents::ClosePanel && DragGridObjectEvents::SetStringPrice &&
                DragGridObjectEvents::SetEditingBuilding && DragGridObjectEvents::SetGridObject &&
                DragGridObjectEvents::SetPosition && DragGridObjectEvents::SetAddingObjectAction &&
                DragGridObjectEvents::SetApplyButtonAction && DragGridObjectEvents::SetCancelButtonAction &&
                DragGridObjectEvents::SetCloseButtonAction && DragGridObjectEvents::SetModifyObject &&
                DragGridObjectEvents::HideCloseButton);
    EXPECT_FALSE(ui.Find(PointerDragPanel::PANEL_NAME)->IsVisible());
    // ASSERT and not EXPECT, since Ghost() on the next line dereferences this pointer.
    ASSERT_NE(drag->BuildingOnEditing(), nullptr);
    EXPECT_FALSE(Ghost().Object().IsActiveSelf());
    EXPECT_FALSE(drag->IsDragObject());
}

// No finger is down here, yet the controller reports a pointer drag right after opening: it treats
// opening as part of a press. The next frame without a finger ends that state, which the tests of
// a resting object rely on. The speed is the camera size times 0.6, so 5 × 0.6 = 3 units a second.
TEST_F(DragFixture, OpeningShowsTheGhostSnappedUnderThePointerWithAZeroPrice) {
    OpenBuilding(ScreenOf({3, 2}));

    EXPECT_TRUE(drag->IsDragObject());
    EXPECT_TRUE(drag->IsPointerDrag());
    EXPECT_EQ(drag->CurrentGridObject(), &Ghost());
    EXPECT_TRUE(Ghost().Object().IsActiveInHierarchy());
    EXPECT_EQ(Ghost().ObjectVariantName(), "Cafe");
    EXPECT_EQ(Ghost().CurrentBaseGround(), Cell({3, 2}));
    EXPECT_EQ(Ghost().Picture()->SortingLayerName(), "Editing");
    // One entry for each of the four cells of the ghost's 2 × 2 footprint.
    EXPECT_EQ(Colours(Ghost()), std::vector<State>(4, State::Allowed));
    EXPECT_TRUE(ui.Find(PointerDragPanel::PANEL_NAME)->IsVisible());
    EXPECT_TRUE(Tag("pebblesPriceTag")->IsActive());
    EXPECT_EQ(TagText("pebblesPriceTag"), "0");
    EXPECT_FLOAT_EQ(drag->CurrentMovementSpeedMultiply(), 5.0f * 0.6f);
}

// Sets up the buttons and both price tags first, so that there is something to hide. The event
// list is cleared just before closing, so the single false in it comes from ClosePanel.
TEST_F(DragFixture, ClosingHidesTheObjectAndEveryWidgetAndEndsEditMode) {
    OpenBuilding(ScreenOf({3, 2}));
    DragGridObjectEvents::SetApplyButtonAction([] {});
    DragGridObjectEvents::SetCancelButtonAction([] {});
    DragGridObjectEvents::SetAddingObjectAction([](GridObject*) {});
    DragGridObjectEvents::SetCloseButtonAction([] {});
    DragGridObjectEvents::SetStringPrice({{Currency::ShinyPebbles, 3}});
    Frame();
    editingEvents.clear();

    DragGridObjectEvents::ClosePanel();

    EXPECT_EQ(editingEvents, std::vector<bool>{false});
    EXPECT_FALSE(drag->IsDragObject());
    EXPECT_FALSE(drag->IsPointerDrag());
    EXPECT_EQ(drag->CurrentGridObject(), nullptr);
    EXPECT_FALSE(Ghost().Object().IsActiveSelf());
    EXPECT_EQ(Ghost().Picture()->GetColor(), Engine::Color::White());
    EXPECT_EQ(Ghost().Picture()->SortingLayerName(), "Grid");
    // IsVisible also depends on the parents, so hiding the panel alone could satisfy this loop.
    // The loop after it therefore looks at the own active flag of three buttons.
    for (const char* name :
         {PointerDragPanel::PANEL_NAME, "_followingButtonTransform", "_addingButton", "_placingButton",
          "_cancelButton", "_applyButton", "_closeButton", "pebblesPriceTag", "shinyPebblesPriceTag"}) {
        EXPECT_FALSE(ui.Find(name)->IsVisible()) << name;
    }
    for (const char* name : {"_addingButton", "_cancelButton", "_closeButton"}) {
        EXPECT_FALSE(ui.Find(name)->Object().IsActiveSelf()) << name << " stays hidden for the next opener";
    }
    EXPECT_FALSE(Tag("pebblesPriceTag")->IsActive());
    EXPECT_FALSE(Tag("shinyPebblesPriceTag")->IsActive());
}

// ClosePanel sends false even when nothing is open. The first close gives false, OpenBench gives
// true, and the two closes after it give false twice, which makes the four recorded values.
TEST_F(DragFixture, ClosingTwiceOrBeforeOpeningIsHarmless) {
    DragGridObjectEvents::ClosePanel();
    OpenBench(ScreenOf({2, 2}));
    DragGridObjectEvents::ClosePanel();
    DragGridObjectEvents::ClosePanel();
    EXPECT_EQ(editingEvents, (std::vector<bool>{false, true, false, false}));
    EXPECT_FALSE(bench->Object().IsActiveSelf());
}

// With no object or no building data, both openers log an error, end edit mode and leave the panel
// closed. The caller has already switched edit mode on by then, so without the false event it
// would stay on with nothing to edit.
TEST_F(DragFixture, EditingNothingLeavesEditModeInsteadOfCrashing) {
    Engine::LogCapture log;
    OpenBench(ScreenOf({2, 2}));
    DragGridObjectEvents::ClosePanel();
    editingEvents.clear();

    StaticEventsManager::OnEditingModeStateChanged.Invoke(true);
    DragGridObjectEvents::SetGridObject(ScreenOf({2, 2}), nullptr);
    DragGridObjectEvents::SetEditingBuilding(ScreenOf({2, 2}), nullptr, 1);

    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "No grid object to edit"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "No building data to edit"));
    // The true comes from the explicit Invoke, then one false from each of the two failed openers.
    EXPECT_EQ(editingEvents, (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(drag->IsDragObject());
    EXPECT_FALSE(ui.Find(PointerDragPanel::PANEL_NAME)->IsVisible());
}

// --- Dragging ---

TEST_F(DragFixture, ThePressThatOpensEditModeDragsAtOnce) {
    // The finger goes down in a frame before the panel opens and stays down. The controller
    // carries that press on as a drag, so the hold delay does not apply and the very next move
    // already takes the ghost along.
    const Vec2 start = ScreenOf({3, 2});
    Frame([&] { input.PointerDown(0, start); });
    OpenBuilding(start);

    Frame([&] { input.PointerMove(0, ScreenOf({4, 3})); });
    EXPECT_EQ(Ghost().CurrentBaseGround(), Cell({4, 3}));
    Frame([&] { input.PointerMove(0, ScreenOf({5, 1})); });
    EXPECT_EQ(Ghost().CurrentBaseGround(), Cell({5, 1}));

    Frame([&] { input.PointerUp(0, ScreenOf({5, 1})); });
    EXPECT_FALSE(drag->IsPointerDrag());
    EXPECT_EQ(Ghost().CurrentBaseGround(), Cell({5, 1})) << "resting where it was released";
}

namespace {
// heldFrames counts the frames with the finger down, starting with the press itself and leaving
// out the last frame that the test adds for following.
struct HoldCase {
    int heldFrames;
    bool drags;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the same namespace
// as its type. Without it a failing case would be printed as raw bytes.
[[maybe_unused]] void PrintTo(const HoldCase& c, std::ostream* os) {
    *os << "heldFrames " << ::testing::PrintToString(c.heldFrames) << ", drags "
        << ::testing::PrintToString(c.drags);
}
class HoldDelay : public DragFixture, public ::testing::WithParamInterface<HoldCase> {};
}  // namespace

// At 60 frames a second the delay of 0.2 s is 12 frames. With heldFrames 10 the finger is down for
// 11 frames including the last one, about 0.18 s, and the ghost stays on (3, 2). With 14 it is
// down for 15 frames, 0.25 s, and the ghost has moved to (4, 3). The cases keep away from exactly
// 12 frames, where rounding of the summed steps could tip the result.
TEST_P(HoldDelay, ANewPressMustBeHeldAFifthOfASecond) {
    OpenBuilding(ScreenOf({3, 2}));
    Frame();  // the opening press is gone: resting
    ASSERT_FALSE(drag->IsPointerDrag());

    const Vec2 target = ScreenOf({4, 3});
    Frame([&] { input.PointerDown(0, target); });
    Frames(GetParam().heldFrames - 1);
    Frame([&] { input.PointerMove(0, target); });  // one more frame to follow, if dragging began

    EXPECT_EQ(drag->IsPointerDrag(), GetParam().drags);
    EXPECT_EQ(Ghost().CurrentBaseGround(), GetParam().drags ? Cell({4, 3}) : Cell({3, 2}));
}

INSTANTIATE_TEST_SUITE_P(Frames, HoldDelay,
                         ::testing::Values(HoldCase{1, false}, HoldCase{6, false}, HoldCase{10, false},
                                           HoldCase{14, true}, HoldCase{40, true}),
                         [](const auto& info) {
                             return "held_" + std::to_string(info.param.heldFrames) + "_frames";
                         });

// Each press lasts 9 frames, 0.15 s, which is below the delay of 0.2 s. Added together they would
// be 0.3 s, so a timer that kept running across the release would start a drag here.
TEST_F(DragFixture, ReleasingRestartsTheHoldDelay) {
    OpenBuilding(ScreenOf({3, 2}));
    Frame();
    const Vec2 target = ScreenOf({4, 3});
    Frame([&] { input.PointerDown(0, target); });
    Frames(8);
    Frame([&] { input.PointerUp(0, target); });
    Frame([&] { input.PointerDown(0, target); });
    Frames(8);  // 9 frames of the new press, 17 in all: not enough on its own
    EXPECT_FALSE(drag->IsPointerDrag());
    EXPECT_EQ(Ghost().CurrentBaseGround(), Cell({3, 2}));
}

// The press lasts more than 40 frames, about 0.67 s, so over the ground it would have become a
// drag long before. The check for a cell under the button matters: without one, the ghost would
// stay put even if the press did reach the grid. The release still counts as one click.
TEST_F(DragFixture, APressOnThePanelsButtonsNeverDragsTheObject) {
    OpenBuilding(ScreenOf({3, 2}));
    int added = 0;
    DragGridObjectEvents::SetAddingObjectAction([&](GridObject*) { ++added; });
    Frame();
    ui.Layout();
    const Engine::Rect r = Button("_addingButton")->ScreenRect();
    const Vec2 onButton{r.x + r.w / 2, r.y + r.h / 2};
    ASSERT_NE(physics.OverlapPoint(camera.ScreenToWorld(onButton)), nullptr)
        << "a cell lies under the button";

    Frame([&] { input.PointerDown(0, onButton); });
    Frames(40);
    EXPECT_FALSE(drag->IsPointerDrag());
    EXPECT_EQ(Ghost().CurrentBaseGround(), Cell({3, 2}));
    Frame([&] { input.PointerUp(0, onButton); });
    EXPECT_EQ(added, 1);
}

// The offsets reach up to 0.45 units from the centre of a cell that is one unit wide, so each
// point is still inside it, close to the edge at 0.5. The finger is down before the bench is
// opened, so the moves drag it without a delay.
TEST_F(DragFixture, SnapsToTheCellUnderAnyPointOfIt) {
    Frame([&] { input.PointerDown(0, ScreenOf({3, 2})); });
    OpenBench(ScreenOf({3, 2}));
    const Vec2 centre = WorldOf({4, 1});
    for (Vec2 inside : {Vec2{0, 0}, Vec2{0.45f, 0.45f}, Vec2{-0.45f, 0.3f}, Vec2{0.2f, -0.45f}}) {
        Frame([&] { input.PointerMove(0, camera.WorldToScreen(centre + inside)); });
        EXPECT_EQ(bench->CurrentBaseGround(), Cell({4, 1}));
        EXPECT_EQ(bench->Object().WorldPosition().XY(), centre) << "on the cell, not under the finger";
        EXPECT_EQ(Colours(*bench), std::vector<State>{State::Allowed});
    }
}

TEST_F(DragFixture, OccupiedCellsShowDangerWhileSnapped) {
    // With the pivot on (3, 2) this is the last cell in footprint order, so only the fourth colour
    // changes. One taken cell is enough for PlacingObject to refuse.
    Cell({4, 3})->SetAvailableState(false);
    OpenBuilding(ScreenOf({3, 2}));
    EXPECT_EQ(Colours(Ghost()),
              (std::vector<State>{State::Allowed, State::Allowed, State::Allowed, State::Danger}));
    EXPECT_FALSE(Ghost().PlacingObject());
}

namespace {
// distance is measured in world units to the right of the ghost's centre, not from the edge of the
// town.
struct OffGridCase {
    float distance;
    bool staysSnapped;
};

[[maybe_unused]] void PrintTo(const OffGridCase& c, std::ostream* os) {
    *os << "distance " << ::testing::PrintToString(c.distance) << ", staysSnapped "
        << ::testing::PrintToString(c.staysSnapped);
}
class OffTheGrid : public DragFixture, public ::testing::WithParamInterface<OffGridCase> {};
}  // namespace

// The town ends one unit right of the ghost's centre, so a distance of 1.5 is already half a unit
// off the grid, yet within the limit of two units, and the ghost keeps its cells. At 2.5 it lets
// go, has no base cell any more, moves to the point itself and shows Danger on its whole
// footprint.
TEST_P(OffTheGrid, ASnappedObjectLetsGoOnlyTwoUnitsOff) {
    // The ghost's centre is its pivot cell's corner, one cell in from the town's right edge.
    OpenBuilding(ScreenOf({6, 2}));
    ASSERT_EQ(Ghost().CurrentBaseGround(), Cell({6, 2}));
    const Vec2 point = Ghost().WorldPos() + Vec2{GetParam().distance, 0};
    // If a cell lay under the point, the ghost would simply snap to it and the letting-go distance
    // would not be tested.
    ASSERT_EQ(physics.OverlapPoint(point), nullptr) << "off the grid";

    DragGridObjectEvents::SetPosition(point, false);

    EXPECT_EQ(Ghost().CurrentSnapState(), GetParam().staysSnapped);
    if (GetParam().staysSnapped) {
        EXPECT_EQ(Ghost().CurrentBaseGround(), Cell({6, 2}));
        EXPECT_EQ(Colours(Ghost()), std::vector<State>(4, State::Allowed));
    } else {
        EXPECT_EQ(Ghost().CurrentBaseGround(), nullptr);
        EXPECT_EQ(Ghost().WorldPos(), point) << "following the finger";
        EXPECT_EQ(Colours(Ghost()), std::vector<State>(4, State::Danger));
        EXPECT_FALSE(Ghost().PlacingObject());
    }
}

// Test names cannot hold a decimal point, so the distance is written in hundredths: 1.5 becomes
// 150_hundredths_off.
INSTANTIATE_TEST_SUITE_P(Distances, OffTheGrid,
                         ::testing::Values(OffGridCase{1.5f, true}, OffGridCase{1.99f, true},
                                           OffGridCase{2.5f, false}, OffGridCase{6.0f, false}),
                         [](const auto& info) {
                             return std::to_string(int(info.param.distance * 100.0f)) + "_hundredths_off";
                         });

TEST_F(DragFixture, AFreeObjectFollowsTheFingerAndSnapsBackOnTheGrid) {
    OpenBench(ScreenOf({3, 2}));
    // Five units beyond the last column, well past the two units at which a snapped object lets
    // go. One unit less is still four units off that column, so the second move tests a free
    // object and not a snap.
    const Vec2 far = WorldOf({7, 2}) + Vec2{5, 0};
    DragGridObjectEvents::SetPosition(far, false);
    ASSERT_FALSE(bench->CurrentSnapState());
    const Vec2 lessFar = far - Vec2{1, 0};
    DragGridObjectEvents::SetPosition(lessFar, false);
    EXPECT_EQ(bench->WorldPos(), lessFar) << "a free object follows every point";

    DragGridObjectEvents::SetPosition(WorldOf({7, 2}), false);
    EXPECT_EQ(bench->CurrentBaseGround(), Cell({7, 2}));
}

TEST_F(DragFixture, TheButtonGroupFollowsTheObjectJustBelowItsFootprint) {
    // Pressing before opening makes the moves below drag at once instead of waiting for the hold
    // delay.
    Frame([&] { input.PointerDown(0, ScreenOf({3, 2})); });
    OpenBench(ScreenOf({3, 2}));
    Engine::UiWidget* group = ui.Find("_followingButtonTransform");
    for (Vec2Int cell : {Vec2Int{3, 2}, Vec2Int{4, 4}, Vec2Int{5, 1}}) {
        Frame([&] { input.PointerMove(0, ScreenOf(cell)); });
        ui.Layout();
        const Engine::Rect r = group->ScreenRect();
        // The bench covers one cell, so the lower edge of its footprint is half a unit below the
        // cell's centre, which is 48 px further down the screen.
        const Vec2 cellBottom = camera.WorldToScreen(WorldOf(cell) - Vec2{0.0f, 0.5f});
        EXPECT_NEAR(r.x + r.w / 2, cellBottom.x, NEAR);  // pivot at the top centre
        // The gap is in reference pixels, so it looks the same on every screen.
        EXPECT_NEAR(r.y, cellBottom.y + PointerDragPanel::BUTTON_GROUP_OFFSET.y * ui.Scale(), NEAR);
    }
}

TEST_F(DragFixture, TheButtonGroupClearsATallPicture) {
    // The building ghost's picture rises above its footprint; below the footprint is what counts.
    Frame([&] { input.PointerDown(0, ScreenOf({3, 3})); });
    OpenBuilding(ScreenOf({3, 3}));
    Frame();
    ui.Layout();
    const Engine::Rect r = ui.Find("_followingButtonTransform")->ScreenRect();
    // The ghost covers rows 3 and 4, so the lower edge of its footprint is that of its pivot row,
    // half a unit below the centre of (3, 3).
    const float footprintBottom = camera.WorldToScreen(WorldOf({3, 3}) - Vec2{0.0f, 0.5f}).y;
    EXPECT_NEAR(r.y, footprintBottom + PointerDragPanel::BUTTON_GROUP_OFFSET.y * ui.Scale(), NEAR);
}

namespace {
// One window size and one place for the object; name becomes part of the test's name and of its
// printed form.
struct EdgeCase {
    const char* name;
    Engine::Vec2Int window;
    /// Where the object stands, as fractions of the window (0, 0 top-left).
    Vec2 at;
};

[[maybe_unused]] void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.name;
}
class ButtonGroupOnScreen : public DragFixture, public ::testing::WithParamInterface<EdgeCase> {};
}  // namespace

// Near the edges the group cannot keep its usual place below the object. In the 540 × 960 window,
// 0.97 of the height is y = 931.2 and half a cell is 48 px, so the footprint already ends below
// the window and the group has to go above. Near the left or right edge it has to move sideways to
// keep its margin.
TEST_P(ButtonGroupOnScreen, StaysWholeOnScreenAndOffTheObjectWhereThereIsRoom) {
    const EdgeCase& c = GetParam();
    const Vec2 window{float(c.window.x), float(c.window.y)};
    // The UI and the camera must be given the same window, or the object and the buttons would be
    // placed by different scales. For 1280 × 720 the camera then shows 720 / 10 = 72 pixels per
    // unit.
    ui.SetScreenSize(window);
    camera.SetPixelViewport({0, 0, window.x, window.y});
    const Vec2 point{c.at.x * window.x, c.at.y * window.y};
    OpenBench(point);
    Frame();
    ui.Layout();

    const Engine::Rect r = ui.Find("_followingButtonTransform")->ScreenRect();
    // The tolerance is taken off the margin, so the four comparisons below accept a result that
    // misses the exact margin by a rounding error.
    const float margin = PointerDragController::BUTTON_GROUP_SCREEN_MARGIN * ui.Scale() - NEAR;
    EXPECT_GE(r.x, margin);
    EXPECT_GE(r.y, margin);
    EXPECT_LE(r.x + r.w, window.x - margin);
    EXPECT_LE(r.y + r.h, window.y - margin);
    for (const char* name : {"_closeButton", "_cancelButton", "_applyButton", "pebblesPriceTag"}) {
        const Engine::Rect w = ui.Find(name)->ScreenRect();
        EXPECT_TRUE(w.x >= 0 && w.y >= 0 && w.x + w.w <= window.x && w.y + w.h <= window.y) << name;
    }
    // Below the object, or over it when the object is near the bottom: never on it.
    const Vec2 centre = camera.WorldToScreen(bench->WorldPos());
    // Comes out negative, since a higher world y is a smaller screen y; hence the absolute value
    // in the two lines after it.
    const float halfCell = camera.WorldToScreen(bench->WorldPos() + Vec2{0.0f, 0.5f}).y - centre.y;
    const float objectTop = centre.y - std::abs(halfCell);
    const float objectBottom = centre.y + std::abs(halfCell);
    EXPECT_TRUE(r.y >= objectBottom - NEAR || r.y + r.h <= objectTop + NEAR)
        << "group " << r.y << ".." << r.y + r.h << ", object " << objectTop << ".." << objectBottom;
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ButtonGroupOnScreen,
    ::testing::Values(EdgeCase{"small portrait, middle", {540, 960}, {0.5f, 0.5f}},
                      EdgeCase{"small portrait, bottom edge", {540, 960}, {0.5f, 0.97f}},
                      EdgeCase{"small portrait, top edge", {540, 960}, {0.5f, 0.02f}},
                      EdgeCase{"small portrait, left edge", {540, 960}, {0.02f, 0.5f}},
                      EdgeCase{"small portrait, right edge", {540, 960}, {0.98f, 0.5f}},
                      EdgeCase{"small portrait, bottom right corner", {540, 960}, {0.98f, 0.98f}},
                      EdgeCase{"large portrait, bottom left corner", {1080, 1920}, {0.02f, 0.98f}},
                      EdgeCase{"large portrait, top right corner", {1080, 1920}, {0.98f, 0.02f}},
                      EdgeCase{"large portrait, right edge", {1080, 1920}, {0.99f, 0.6f}},
                      EdgeCase{"landscape, bottom edge", {1280, 720}, {0.5f, 0.98f}},
                      EdgeCase{"landscape, right edge", {1280, 720}, {0.99f, 0.4f}},
                      EdgeCase{"landscape, top left corner", {1280, 720}, {0.01f, 0.02f}}),
    CaseNames::ByName());

// --- Edge panning ---

namespace {
// pointer is in screen pixels with y downwards and direction in world units with y upwards, so a
// finger near y = 0 goes with a direction of (0, 1).
struct PanCase {
    const char* name;
    Vec2 pointer;
    Vec2 direction;
};

[[maybe_unused]] void PrintTo(const PanCase& c, std::ostream* os) {
    *os << c.name;
}
class EdgePanning : public DragFixture, public ::testing::WithParamInterface<PanCase> {};
}  // namespace

// The press comes before opening, so the drag and with it the panning start at once. Thirty frames
// are 0.5 s at 5 × 0.6 = 3 units a second, so the camera should have moved 1.5 units in the
// direction of the case. After the release it has to stay exactly where it is.
TEST_P(EdgePanning, TheCameraMovesTowardTheEdgeTheFingerRestsOn) {
    const PanCase& c = GetParam();
    Frame([&] { input.PointerDown(0, c.pointer); });
    OpenBench(ScreenOf({3, 2}));
    const Vec2 before = CameraXY();
    Frames(30);

    // 0.6 units a second per unit of size 5, for half a second.
    const Vec2 expected = before + c.direction * (30 * DT * 5.0f * 0.6f);
    EXPECT_NEAR(CameraXY().x, expected.x, NEAR) << c.name;
    EXPECT_NEAR(CameraXY().y, expected.y, NEAR) << c.name;

    Frame([&] { input.PointerUp(0, c.pointer); });
    const Vec2 released = CameraXY();
    Frames(10);
    EXPECT_EQ(CameraXY(), released) << c.name << ": no panning once released";
}

// On this screen the bands are y below 96, y above 864, x below 81 and x above 459. A corner lies
// in two bands and there the vertical one wins, so the camera does not move diagonally. The last
// case at y = 100 is 4 px past the top band, on the side of the middle, and gives no movement.
INSTANTIATE_TEST_SUITE_P(Bands, EdgePanning,
                         ::testing::Values(PanCase{"top", {270, 40}, {0, 1}},
                                           PanCase{"right", {520, 480}, {1, 0}},
                                           PanCase{"bottom", {270, 940}, {0, -1}},
                                           PanCase{"left", {20, 480}, {-1, 0}},
                                           PanCase{"top-right corner pans up only", {520, 40}, {0, 1}},
                                           PanCase{"bottom-left corner pans down only", {20, 940}, {0, -1}},
                                           PanCase{"middle", {270, 480}, {0, 0}},
                                           PanCase{"just inside the top band", {270, 100}, {0, 0}}),
                         [](const auto& info) {
                             std::string name;
                             for (char ch : std::string(info.param.name)) {
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             }
                             return name;
                         });

// The point at y = 20 is inside the top band, but the press lasts only 6 frames, 0.1 s. Panning
// belongs to a drag, and a drag of a resting object begins only after the hold delay.
TEST_F(DragFixture, ARestingObjectDoesNotPan) {
    OpenBench(ScreenOf({3, 2}));
    Frame();
    ASSERT_FALSE(drag->IsPointerDrag());
    const Vec2 before = CameraXY();
    Frame([&] { input.PointerDown(0, {270, 20}); });
    Frames(5);  // still within the hold delay
    EXPECT_EQ(CameraXY(), before);
}

// The second argument of SetPosition decides about the camera: with false only the object moves
// and the camera stays at the origin, with true the camera is centred on the same point.
TEST_F(DragFixture, MovingInstantlyCanTakeTheCameraAlong) {
    OpenBench(ScreenOf({3, 2}));
    const Vec2 target = WorldOf({6, 4});
    DragGridObjectEvents::SetPosition(target, false);
    EXPECT_EQ(CameraXY(), Vec2(0, 0));
    EXPECT_EQ(bench->CurrentBaseGround(), Cell({6, 4}));

    DragGridObjectEvents::SetPosition(WorldOf({1, 1}), true);
    EXPECT_EQ(CameraXY(), WorldOf({1, 1}));
    EXPECT_EQ(bench->CurrentBaseGround(), Cell({1, 1}));
}

// --- Buttons ---

TEST_F(DragFixture, TheAddButtonPlacesCopiesThroughTheInstalledAction) {
    OpenBench(ScreenOf({3, 1}));
    std::vector<Vec2Int> placed;
    // Commit here, then move the object on to the next cell, as a shop would.
    DragGridObjectEvents::SetAddingObjectAction([&](GridObject* g) {
        // PlacingObject both tries the placement and tells whether it worked, reserving the cells
        // on success. The matrix position has to be read before SetPosition, which moves the
        // object on to the next cell one unit to the right.
        if (g->PlacingObject()) {
            placed.push_back(g->MatrixPos());
            DragGridObjectEvents::SetPosition(g->WorldPos() + Vec2{1, 0}, false);
        }
    });
    Frame();

    Tap(Button("_addingButton"));
    Tap(Button("_addingButton"));
    Tap(Button("_addingButton"));

    EXPECT_EQ(placed, (std::vector<Vec2Int>{{3, 1}, {4, 1}, {5, 1}}));
    for (Vec2Int p : placed) {
        EXPECT_FALSE(Cell(p)->IsAvailable()) << p.x << "," << p.y;
    }
    // Three taps place copies on x = 3, 4 and 5, and the last action has already moved the bench
    // on to x = 6.
    EXPECT_EQ(bench->CurrentBaseGround(), Cell({6, 1}));
    EXPECT_TRUE(drag->IsDragObject()) << "adding keeps the panel open";
}

// Setting an action replaces the earlier one instead of adding to it, so a new opener does not
// also run what the previous one installed.
TEST_F(DragFixture, AnotherSetterReplacesWhatAButtonDid) {
    OpenBench(ScreenOf({2, 1}));
    int first = 0;
    int second = 0;
    DragGridObjectEvents::SetCancelButtonAction([&] { ++first; });
    DragGridObjectEvents::SetCancelButtonAction([&] { ++second; });
    Frame();
    Tap(Button("_cancelButton"));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

namespace {
enum class Which { Apply, Cancel, Close, Placing };
// button is the widget that is tapped and which selects the setter that installs its action; the
// two have to belong together.
struct ButtonCase {
    const char* button;
    Which which;
};

[[maybe_unused]] void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << c.button;
}
class ClosingButtons : public DragFixture, public ::testing::WithParamInterface<ButtonCase> {};
}  // namespace

// Runs the same scenario for four buttons: the action closes the panel from within the click, edit
// mode ends exactly once, and a second tap at the same button does nothing. Apply differs in that
// it first calls the object's OnApplyPlacement, so its list is "applied" then "action"; for the
// others an "applied" entry would be a failure.
TEST_P(ClosingButtons, RunTheirActionWhichClosesThePanel) {
    OpenBuilding(ScreenOf({3, 2}));
    std::vector<std::string> calls;
    Ghost().OnApplyPlacement = [&] { calls.push_back("applied"); };
    auto closeAfter = [&](const char* what) {
        // what is captured by value because it is a parameter of the outer lambda and is gone once
        // that returns, while calls outlives both and is captured by reference.
        return [&calls, what] {
            calls.push_back(what);
            DragGridObjectEvents::ClosePanel();
        };
    };
    switch (GetParam().which) {
        case Which::Apply:
            DragGridObjectEvents::SetApplyButtonAction(closeAfter("action"));
            break;
        case Which::Cancel:
            DragGridObjectEvents::SetCancelButtonAction(closeAfter("action"));
            break;
        case Which::Close:
            DragGridObjectEvents::SetCloseButtonAction(closeAfter("action"));
            break;
        case Which::Placing:
            // The placing button hands the edited object to its action, so this case also checks
            // that it is the ghost. The second function belongs to the cancel button and is not
            // needed here.
            DragGridObjectEvents::SetModifyObject(
                [&](GridObject* g) {
                    calls.push_back(g == &Ghost() ? "action" : "wrong object");
                    DragGridObjectEvents::ClosePanel();
                },
                [] {});
            break;
    }
    Frame();
    editingEvents.clear();

    Tap(Button(GetParam().button));

    const std::vector<std::string> expected = GetParam().which == Which::Apply
                                                  ? std::vector<std::string>{"applied", "action"}
                                                  : std::vector<std::string>{"action"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(editingEvents, std::vector<bool>{false});
    EXPECT_FALSE(ui.Find(PointerDragPanel::PANEL_NAME)->IsVisible());
    EXPECT_FALSE(Ghost().Object().IsActiveSelf());

    Tap(Button(GetParam().button));
    EXPECT_EQ(calls, expected) << "a closed panel takes no taps";
}

// The generated name skips the first character of the widget name, so "_applyButton" becomes
// "applyButton".
INSTANTIATE_TEST_SUITE_P(Buttons, ClosingButtons,
                         ::testing::Values(ButtonCase{"_applyButton", Which::Apply},
                                           ButtonCase{"_cancelButton", Which::Cancel},
                                           ButtonCase{"_closeButton", Which::Close},
                                           ButtonCase{"_placingButton", Which::Placing}),
                         [](const auto& info) { return std::string(info.param.button + 1); });

TEST_F(DragFixture, MovingToFreeCellsGoesBesideWhatWasJustPlaced) {
    OpenBuilding(ScreenOf({1, 1}));
    ASSERT_EQ(Ghost().CurrentBaseGround(), Cell({1, 1}));
    ASSERT_TRUE(Ghost().PlacingObject());  // a 2 × 2 copy now holds (1..2, 1..2)
    ASSERT_TRUE(DragGridObjectEvents::MoveToFreeCells());
    EXPECT_EQ(Ghost().CurrentBaseGround(), Cell({3, 1})) << "right beside the copy, not over it";
    EXPECT_EQ(Colours(Ghost()), std::vector<State>(4, State::Allowed));
    EXPECT_TRUE(Ghost().CheckAvailableGrid());

    // The buttons came along.
    ui.Layout();
    // The group is centred on the middle of the whole footprint, which for the 2 × 2 ghost is half
    // a cell to the right of its pivot cell's centre.
    const Engine::Rect r = ui.Find("_followingButtonTransform")->ScreenRect();
    EXPECT_NEAR(r.x + r.w / 2, camera.WorldToScreen(Ghost().WorldPos()).x, NEAR);
}

// Staying in place also counts as success: MoveToFreeCells returns true, and the camera must not
// move when the object did not have to.
TEST_F(DragFixture, MovingToFreeCellsStaysWhereTheObjectFits) {
    OpenBuilding(ScreenOf({4, 2}));
    const Vec2 before = CameraXY();
    ASSERT_TRUE(DragGridObjectEvents::MoveToFreeCells());
    EXPECT_EQ(Ghost().CurrentBaseGround(), Cell({4, 2}));
    EXPECT_EQ(CameraXY(), before);
}

// A 2 × 2 ghost always covers two neighbouring columns, and one of them is odd and so taken; no
// position can work, the call returns false and the ghost keeps its cell. The bench starts on the
// taken column 3 and finds room one cell to the right, on (4, 2).
TEST_F(DragFixture, MovingToFreeCellsWithNoRoomLeavesTheObjectWhereItIs) {
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 6; ++y) {
            Cell({x, y})->SetAvailableState(x % 2 == 0);  // free columns one cell wide
        }
    }
    OpenBuilding(ScreenOf({2, 2}));
    EXPECT_FALSE(DragGridObjectEvents::MoveToFreeCells());
    EXPECT_EQ(Ghost().CurrentBaseGround(), Cell({2, 2}));
    // A one-cell object fits in those columns.
    DragGridObjectEvents::ClosePanel();
    OpenBench(ScreenOf({3, 2}));
    ASSERT_TRUE(DragGridObjectEvents::MoveToFreeCells());
    EXPECT_EQ(bench->CurrentBaseGround(), Cell({4, 2}));
}

TEST_F(DragFixture, TheApplyButtonIsEnabledOnlyWhileItsConditionHolds) {
    Frame([&] { input.PointerDown(0, ScreenOf({3, 2})); });
    OpenBench(ScreenOf({3, 2}));
    int applied = 0;
    DragGridObjectEvents::SetApplyButtonAction([&] { ++applied; });
    std::vector<GridObject*> asked;
    // The condition is asked as soon as it is set and gets the edited object, which is why asked
    // can be checked without running a frame. It is asked again after moves, so it should only
    // look at the object and not change it.
    DragGridObjectEvents::SetApplyButtonCondition([&](GridObject* g) {
        asked.push_back(g);
        return g && g->CurrentSnapState() && g->CheckAvailableGrid();
    });
    EXPECT_TRUE(Button("_applyButton")->IsInteractable());
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), bench);

    // Dragged onto a taken cell: greyed out at once, and a tap does nothing.
    Cell({5, 3})->SetAvailableState(false);
    Frame([&] { input.PointerMove(0, ScreenOf({5, 3})); });
    EXPECT_FALSE(Button("_applyButton")->IsInteractable());
    Frame([&] { input.PointerUp(0, ScreenOf({5, 3})); });
    Tap(Button("_applyButton"));
    EXPECT_EQ(applied, 0);

    // A free cell makes the condition true again, and the button works without its action being
    // set a second time.
    DragGridObjectEvents::SetPosition(WorldOf({1, 1}), false);
    Frame();
    EXPECT_TRUE(Button("_applyButton")->IsInteractable());
    Tap(Button("_applyButton"));
    EXPECT_EQ(applied, 1);

    // Closing forgets the condition: the next opener starts with the button enabled.
    DragGridObjectEvents::SetPosition(WorldOf({5, 3}), false);
    Frame();
    ASSERT_FALSE(Button("_applyButton")->IsInteractable());
    DragGridObjectEvents::ClosePanel();
    // The new opening is on the taken cell on purpose: had the old condition survived the close,
    // the button would be disabled here.
    OpenBench(ScreenOf({5, 3}));
    DragGridObjectEvents::SetApplyButtonAction([] {});
    Frame();
    EXPECT_TRUE(Button("_applyButton")->IsInteractable());
}

// Hiding is separate from deactivating: the object stays active and stays the edited one, but it
// is invisible, cannot be added and ignores the finger. The waits of 20 frames are about 0.33 s,
// longer than the hold delay, so the lack of movement is not just the delay. Once the object is
// shown again, the finger that is still down can drag it.
TEST_F(DragFixture, AHiddenObjectStaysPutAndCannotBeAdded) {
    Frame([&] { input.PointerDown(0, ScreenOf({3, 2})); });
    OpenBuilding(ScreenOf({3, 2}));
    DragGridObjectEvents::SetAddingObjectAction([](GridObject*) {});
    ASSERT_TRUE(DragGridObjectEvents::GetEditedObject);
    EXPECT_EQ(DragGridObjectEvents::GetEditedObject(), &Ghost());

    DragGridObjectEvents::SetEditedObjectShown(false);
    EXPECT_FALSE(drag->IsEditedObjectShown());
    EXPECT_FALSE(Ghost().IsVisible());
    EXPECT_TRUE(Ghost().Object().IsActiveSelf());
    EXPECT_FALSE(Button("_addingButton")->IsInteractable());
    // The finger still down moves nothing now, not even after the hold delay.
    Frames(20);
    Frame([&] { input.PointerMove(0, ScreenOf({6, 4})); });
    Frames(20);
    EXPECT_EQ(Ghost().CurrentBaseGround(), Cell({3, 2}));
    EXPECT_TRUE(ui.Find("_followingButtonTransform")->IsVisible()) << "the buttons stay for Buy and undo";

    DragGridObjectEvents::SetEditedObjectShown(true);
    EXPECT_TRUE(Ghost().IsVisible());
    EXPECT_TRUE(Button("_addingButton")->IsInteractable());
    Frames(20);
    Frame([&] { input.PointerMove(0, ScreenOf({4, 4})); });
    EXPECT_EQ(Ghost().CurrentBaseGround(), Cell({4, 4}));
}

// Closing resets the visibility and clears the active flag. These are two separate states, and an
// object that kept the first one would stay unseen even after being activated again.
TEST_F(DragFixture, ClosingShowsAHiddenObjectAgainForItsNextUse) {
    OpenBench(ScreenOf({3, 2}));
    DragGridObjectEvents::SetEditedObjectShown(false);
    DragGridObjectEvents::ClosePanel();
    EXPECT_TRUE(bench->IsVisible()) << "a pooled decoration placed later must not be invisible";
    EXPECT_FALSE(bench->Object().IsActiveSelf());
    EXPECT_EQ(DragGridObjectEvents::GetEditedObject(), nullptr);
    OpenBench(ScreenOf({3, 2}));
    EXPECT_TRUE(drag->IsEditedObjectShown());
    EXPECT_TRUE(Button("_addingButton")->IsInteractable());
}

// The apply button takes its object when SetApplyButtonAction runs, not when it is tapped. The
// ghost is the edited object at the time of the tap, yet the bench's callback is the one that
// runs, because the action was not set again after reopening. An opener that wants its own object
// applied has to call the setter after opening.
TEST_F(DragFixture, ApplyActsOnTheObjectEditedWhenItWasSet) {
    OpenBench(ScreenOf({2, 1}));
    int benchApplied = 0;
    int ghostApplied = 0;
    bench->OnApplyPlacement = [&] { ++benchApplied; };
    DragGridObjectEvents::SetApplyButtonAction([] {});
    Frame();
    DragGridObjectEvents::ClosePanel();
    OpenBuilding(ScreenOf({3, 2}));
    Ghost().OnApplyPlacement = [&] { ++ghostApplied; };
    Frame();

    Tap(Button("_applyButton"));
    EXPECT_EQ(benchApplied, 1);
    EXPECT_EQ(ghostApplied, 0);
}

// Each of these buttons is shown by setting its action, so the set of visible buttons follows from
// which setters the opener calls. The placing button has no setter call here and stays hidden.
TEST_F(DragFixture, BuyingShowsAddApplyCancelAndClose) {
    OpenBuilding(ScreenOf({3, 2}));
    DragGridObjectEvents::SetApplyButtonAction([] {});
    DragGridObjectEvents::SetCancelButtonAction([] {});
    DragGridObjectEvents::SetAddingObjectAction([](GridObject*) {});
    DragGridObjectEvents::SetCloseButtonAction([] {});
    for (const char* name : {"_addingButton", "_applyButton", "_cancelButton", "_closeButton"}) {
        EXPECT_TRUE(ui.Find(name)->IsVisible()) << name;
    }
    EXPECT_FALSE(ui.Find("_placingButton")->IsVisible());
}

TEST_F(DragFixture, MovingShowsPlacingAndCancelOnly) {
    // A purchase first, so that the apply button was shown before.
    OpenBuilding(ScreenOf({3, 2}));
    DragGridObjectEvents::SetApplyButtonAction([] {});
    DragGridObjectEvents::SetAddingObjectAction([](GridObject*) {});
    DragGridObjectEvents::SetCloseButtonAction([] {});
    DragGridObjectEvents::ClosePanel();

    OpenBench(ScreenOf({2, 1}));
    GridObject* placedOn = nullptr;
    int cancelled = 0;
    // The first function goes to the placing button and receives the object; the second goes to
    // the cancel button. The call also hides the price tags and the buttons that belong to buying.
    DragGridObjectEvents::SetModifyObject([&](GridObject* g) { placedOn = g; }, [&] { ++cancelled; });

    EXPECT_TRUE(ui.Find("_placingButton")->IsVisible());
    EXPECT_TRUE(ui.Find("_cancelButton")->IsVisible());
    for (const char* name : {"_addingButton", "_applyButton", "_closeButton"}) {
        EXPECT_FALSE(ui.Find(name)->IsVisible()) << name;
    }
    for (const char* name : {"pebblesPriceTag", "shinyPebblesPriceTag"}) {
        EXPECT_FALSE(Tag(name)->IsActive()) << name << ": moving costs nothing";
    }
    Frame();
    Tap(Button("_placingButton"));
    EXPECT_EQ(placedOn, bench);
    Tap(Button("_cancelButton"));
    EXPECT_EQ(cancelled, 1);
}

TEST_F(DragFixture, HideCloseButtonLeavesTheOthers) {
    OpenBuilding(ScreenOf({3, 2}));
    int closed = 0;
    DragGridObjectEvents::SetApplyButtonAction([] {});
    DragGridObjectEvents::SetCancelButtonAction([] {});
    DragGridObjectEvents::SetAddingObjectAction([](GridObject*) {});
    DragGridObjectEvents::SetCloseButtonAction([&] { ++closed; });
    DragGridObjectEvents::HideCloseButton();
    Frame();

    EXPECT_FALSE(Button("_closeButton")->IsVisible());
    // Click returns false on a hidden button and does not run its action, although an action was
    // installed before hiding.
    EXPECT_FALSE(Button("_closeButton")->Click());
    for (const char* name : {"_addingButton", "_applyButton", "_cancelButton"}) {
        EXPECT_TRUE(ui.Find(name)->IsVisible()) << name;
    }
    EXPECT_EQ(closed, 0);
}

// --- Price tags ---

namespace {
// pebbles and shiny are the expected texts of the two tags. shiny is compared only when shinyShown
// is true, so the cases without that tag leave it empty.
struct PriceCase {
    const char* name;
    std::vector<PaymentCurrency> price;
    std::string pebbles;
    bool shinyShown;
    std::string shiny;
};

[[maybe_unused]] void PrintTo(const PriceCase& c, std::ostream* os) {
    *os << c.name;
}
class PriceTags : public DragFixture, public ::testing::WithParamInterface<PriceCase> {};
}  // namespace

// The pebbles tag stays visible in all cases and keeps the "0" from opening when the price has no
// pebbles. The shiny tag appears only if the price has an entry for it: 7 shiny pebbles alone give
// "0" and "7".
TEST_P(PriceTags, EachCurrencyGoesToItsTag) {
    OpenBuilding(ScreenOf({3, 2}));
    DragGridObjectEvents::SetStringPrice(GetParam().price);
    EXPECT_EQ(TagText("pebblesPriceTag"), GetParam().pebbles);
    EXPECT_TRUE(Tag("pebblesPriceTag")->IsActive());
    EXPECT_EQ(Tag("shinyPebblesPriceTag")->IsActive(), GetParam().shinyShown);
    if (GetParam().shinyShown) {
        EXPECT_EQ(TagText("shinyPebblesPriceTag"), GetParam().shiny);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Prices, PriceTags,
    ::testing::Values(
        PriceCase{"pebbles", {{Currency::Pebbles, 150}}, "150", false, ""},
        PriceCase{"none leaves the tags", {}, "0", false, ""},
        PriceCase{"shiny", {{Currency::ShinyPebbles, 7}}, "0", true, "7"},
        PriceCase{"both", {{Currency::Pebbles, 3000}, {Currency::ShinyPebbles, 12}}, "3000", true, "12"},
        PriceCase{"any other currency counts as shiny", {{Currency::None, 5}}, "0", true, "5"}),
    [](const auto& info) {
        std::string name;
        // Characters that test names do not allow are replaced by underscores. The cast to
        // unsigned char is needed because std::isalnum is undefined for negative values, which a
        // plain char can have.
        for (char ch : std::string(info.param.name)) {
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name;
    });

// The tag showed 450 when the panel was closed; an opener that has not sent a price of its own yet
// must not display that old amount.
TEST_F(DragFixture, APriceLeftFromThePreviousBatchIsResetOnOpening) {
    OpenBuilding(ScreenOf({3, 2}));
    DragGridObjectEvents::SetStringPrice({{Currency::Pebbles, 450}});
    DragGridObjectEvents::ClosePanel();
    OpenBuilding(ScreenOf({3, 2}));
    EXPECT_EQ(TagText("pebblesPriceTag"), "0");
}

// --- Border cells ---

/// The same 8 × 6 town with a strip of border cells at x = 3 and 4 between its two regions.
struct BorderFixture : DragFixture {
    // The upper corner of a region is exclusive: {0, 0} to {3, 6} covers x = 0 to 2, and {5, 0} to
    // {8, 6} covers x = 5 to 7, which leaves columns 3 and 4 for the border.
    BorderFixture() : DragFixture({Region({0, 0}, {3, 6}), Region({5, 0}, {8, 6})}) {}

    /// Every playable cell's availability, column by column.
    std::vector<bool> Availability() {
        // The border columns 3 and 4 are left out, because only playable cells can be looked up
        // here. Comparing two of these snapshots shows whether a refused placement reserved a
        // cell.
        std::vector<bool> free;
        for (int x : {0, 1, 2, 5, 6, 7}) {
            for (int y = 0; y < 6; ++y) {
                free.push_back(Cell({x, y})->IsAvailable());
            }
        }
        return free;
    }
};

TEST_F(BorderFixture, AGhostOverABorderCellShowsDangerThereAndCannotBePlaced) {
    OpenBuilding(ScreenOf({1, 2}));
    const std::vector<bool> before = Availability();
    // The border cell at (3, 2) lies one cell right of (2, 2).
    const Vec2 border = WorldOf({2, 2}) + Vec2{1, 0};
    ASSERT_NE(physics.OverlapPoint(border), nullptr) << "the border cell has a collider";

    // Starts after the ghost was opened on playable cells, so the error found below comes from the
    // move onto the border.
    Engine::LogCapture log;
    DragGridObjectEvents::SetPosition(border, false);

    ASSERT_NE(Ghost().CurrentBaseGround(), nullptr);
    EXPECT_EQ(Ghost().CurrentBaseGround()->GetMatrixPosition(), (Vec2Int{3, 2}))
        << "the ghost stands on the border cell, not on (0, 0)";
    // The centre of a footprint two cells wide is half a unit to the right of its pivot cell's
    // centre.
    EXPECT_EQ(Ghost().WorldPos().x, border.x + 0.5f);
    // The 2 × 2 footprint covers (3, 2), (4, 2), (3, 3) and (4, 3): all border.
    EXPECT_EQ(Colours(Ghost()), std::vector<State>(4, State::Danger));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Tile Map Error In Position :(3, 2)"));
    EXPECT_FALSE(Ghost().PlacingObject());
    EXPECT_EQ(Availability(), before) << "no cell was reserved";

    // Half on the town: the cells over the border stay Danger and the placement is refused.
    DragGridObjectEvents::SetPosition(WorldOf({2, 2}), false);
    EXPECT_EQ(Colours(Ghost()),
              (std::vector<State>{State::Allowed, State::Danger, State::Allowed, State::Danger}));
    EXPECT_FALSE(Ghost().PlacingObject());
    EXPECT_EQ(Availability(), before);
}

// --- The building ghost's footprint ---

TEST_F(DragFixture, WithoutACatalogueTheGhostKeepsItsAuthoredFootprint) {
    // The default SetUp passes no catalogue, so the cafe's 3 × 3 template is not applied and the
    // ghost covers the four cells of its authored 2 × 2 footprint.
    OpenBuilding(ScreenOf({3, 2}));
    EXPECT_EQ(Covered(Ghost()), (std::vector<Mirewick::World::IBaseGround*>{Cell({3, 2}), Cell({4, 2}),
                                                                            Cell({3, 3}), Cell({4, 3})}));
}

struct CatalogueFixture : DragFixture {
    // The catalogue has to be put into the authored data before Create, which moves on to build
    // the controller from it and runs its first frame.
    void SetUp() override {
        auto authored = PointerDragPanel::Build(scene);
        authored.buildingCatalogue = &catalogue;
        Create(std::move(authored));
    }
};

// The catalogue's 3 × 3 template replaces the authored 2 × 2 footprint. With the pivot on (2, 1)
// it covers x = 2 to 4 and y = 1 to 3, nine cells whose middle one is (3, 2). The expected list is
// built with y in the outer loop to match the row by row footprint order.
TEST_F(CatalogueFixture, TheGhostTakesTheVariantsFootprint) {
    OpenBuilding(ScreenOf({2, 1}));
    ASSERT_EQ(Ghost().CurrentBaseGround(), Cell({2, 1}));
    std::vector<Mirewick::World::IBaseGround*> expected;
    for (int y = 1; y < 4; ++y) {
        for (int x = 2; x < 5; ++x) {
            expected.push_back(Cell({x, y}));
        }
    }
    EXPECT_EQ(Covered(Ghost()), expected);
    EXPECT_EQ(Colours(Ghost()), std::vector<State>(9, State::Allowed));
    EXPECT_EQ(Ghost().WorldPos(), WorldOf({3, 2})) << "centred on its footprint";
    // The markers made for the new footprint must be on the editing layer too, not just the
    // ghost's picture.
    for (GridSnap* snap : Ghost().GridSnaps()) {
        EXPECT_EQ(snap->Marker()->SortingLayerName(), "Editing");
    }

    // Every covered cell is tested: one taken cell in the far corner refuses the placement.
    Cell({4, 3})->SetAvailableState(false);
    // Sets the ghost on the same pivot again after the cell was taken, so that the placement is
    // tried from a fresh position.
    DragGridObjectEvents::SetPosition(WorldOf({2, 1}), false);
    EXPECT_FALSE(Ghost().PlacingObject());
}

// The snaps that the catalogue's footprint brought in must be switched off on closing and on again
// on opening, just like authored ones. Opening the same variant twice must also not add a second
// set, so the count stays at 3 × 3 = 9.
TEST_F(CatalogueFixture, TheRefittedFootprintFollowsTheEditingChannel) {
    OpenBuilding(ScreenOf({2, 1}));
    Frame();
    DragGridObjectEvents::ClosePanel();
    for (GridSnap* snap : Ghost().GridSnaps()) {
        EXPECT_FALSE(snap->Object().IsActiveSelf());
    }
    OpenBuilding(ScreenOf({2, 1}));
    ASSERT_EQ(Ghost().GridSnaps().size(), 9u) << "the same variant keeps its snaps";
    for (GridSnap* snap : Ghost().GridSnaps()) {
        EXPECT_TRUE(snap->Object().IsActiveSelf());
    }
}
