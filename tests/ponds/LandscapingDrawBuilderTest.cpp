/*
 * Checks which grid cells the landscaping drawing surface hands out, in what order and with which
 * mode, and how its tabs, buttons, price tags and camera panning react. The fixture opens the
 * surface through the static LandscapingBuilderEvents hooks and notes what the draw hook receives
 * in `handed`, which the tests compare after a press. Strokes are fed straight to the surface as
 * OnPointerDown, CheckingGrid per screen point, then OnPointerUp; the last test sends real pointer
 * input through the UI system instead. A press has to be closed by its release, because the last
 * cell and the panning state are kept for the length of a press.
 */
#include "ponds/LandscapingDrawBuilder.h"

#include <gtest/gtest.h>

#include "LandscapingTestSupport.h"
#include "buildings/ButtonTab.h"
#include "engine/Input.h"
#include "engine/ui/UiSystem.h"
#include "shop/ListingObjUI.h"

using namespace PondTest;
using Hooks = Mirewick::World::LandscapingBuilderEvents;
using Mirewick::PaymentCurrency;

namespace {

// The defaulted equality compares cell and mode, so whole vectors of these can be matched, order
// and repeats included.
struct Handed {
    Vec2Int cell;
    DrawMode mode;
    bool operator==(const Handed&) const = default;
};

/// The drawing surface open, every cell it hands out noted.
struct SurfaceFixture : ::testing::Test, LandscapingTown {
    // Filled by the draw hook in the order of the calls and not cleared between strokes, so sizes
    // and `back()` count from the start of the test.
    std::vector<Handed> handed;

    // The town is a base class, so the surface and the manager already exist when this body runs.
    // The hook captures `this`, which ties it to this one fixture object.
    SurfaceFixture() {
        Hooks::SetOnDrawAction([this](Mirewick::World::IBaseGround* cell, DrawMode mode) {
            handed.push_back({cell->GetMatrixPosition(), mode});
        });
        // An apply action with no destroy action gives the buying layout. The empty bodies let a
        // test tap the buttons without any purchase following.
        Hooks::SetApplyButtonAction([] {});
        Hooks::SetCloseButtonAction([] {});
        Hooks::SetEditingLandscaping();
    }
};

}  // namespace

// Six points fall on three cells, and the repeats inside a cell add nothing. The points are passed
// without a scene step between them, so the list depends on these calls alone.
TEST_F(SurfaceFixture, ADragHandsOutEachNewCellOnceInPathOrder) {
    drawing->OnPointerDown();
    const Vec2 a = ScreenOf({2, 3});
    const Vec2 b = ScreenOf({3, 3});
    // Wobbling inside the first cell, then on to the next two.
    for (Vec2 p : {a, a + Vec2{10, 5}, a - Vec2{8, 3}, b, b + Vec2{12, 0}, ScreenOf({3, 4})}) {
        drawing->CheckingGrid(p, DT);
    }
    drawing->OnPointerUp();
    EXPECT_EQ(handed,
              (std::vector<Handed>{
                  {{2, 3}, DrawMode::Drawing}, {{3, 3}, DrawMode::Drawing}, {{3, 4}, DrawMode::Drawing}}));
}

// The surface skips a cell that equals the last one handed out in the same press. (0, 0) is both a
// real cell and the resting value of the last cell, so the first cell of a press must not be
// dropped merely for matching it.
TEST_F(SurfaceFixture, EveryPressHandsOutTheCellItStartsOnTheOriginToo) {
    Stroke({{5, 5}});
    Stroke({{5, 5}});
    EXPECT_EQ(handed.size(), 2u) << "a new press hands out the same cell again";
    EXPECT_EQ(drawing->LastPos(), (Vec2Int{0, 0}));
    // Between presses the last cell reads as (0, 0); a tap on that cell still paints it.
    Stroke({{0, 0}});
    // Coming back to (0, 0) within one press hands it out again, since (1, 0) came between: the
    // comparison is with the previous cell, not with the whole stroke.
    Stroke({{0, 0}, {1, 0}, {0, 0}});
    EXPECT_EQ(handed, (std::vector<Handed>{{{5, 5}, DrawMode::Drawing},
                                           {{5, 5}, DrawMode::Drawing},
                                           {{0, 0}, DrawMode::Drawing},
                                           {{0, 0}, DrawMode::Drawing},
                                           {{1, 0}, DrawMode::Drawing},
                                           {{0, 0}, DrawMode::Drawing}}));
}

TEST_F(SurfaceFixture, TheRightBandPansTheCameraAndStopsPaintingUntilTheFingerIsLifted) {
    // The expected speed follows the zoom, so it is worked out from the camera's current size
    // instead of being a fixed number.
    const float speed = camera.OrthographicSize() * LandscapingDrawBuilder::CAMERA_MOVEMENT_PER_ZOOM_MULTIPLY;
    EXPECT_FLOAT_EQ(drawing->CurrentMovementSpeedMultiply(), speed);
    const Vec3 before = cameraController.CameraPosition();
    drawing->OnPointerDown();
    drawing->CheckingGrid(ScreenOf({1, 1}), DT);
    // 950 of the 1000 pixel width is 95 %, past the 85 % edge, while y = 500 is clear of the top
    // and bottom bands.
    drawing->CheckingGrid({950.0f, 500.0f}, DT);  // right of 85 % of the width
    EXPECT_NEAR(cameraController.CameraPosition().x - before.x, speed * DT, 1e-5f);
    EXPECT_FLOAT_EQ(cameraController.CameraPosition().y, before.y);
    EXPECT_TRUE(drawing->IsMovingCamera());
    // ScreenOf is worked out with the camera where it now stands, so this point is on (2, 2) even
    // after the pan. The cell is withheld because the press has panned, not because the point
    // misses it.
    drawing->CheckingGrid(ScreenOf({2, 2}), DT);
    EXPECT_EQ(handed.size(), 1u) << "back in the town, the same press paints nothing";
    drawing->OnPointerUp();
    // The release above ended the panning, so this new press paints again and brings the count
    // from 1 to 2.
    Stroke({{2, 2}});
    EXPECT_EQ(handed.size(), 2u);
}

TEST_F(SurfaceFixture, EachBandPansItsOwnWayTopFirst) {
    struct Band {
        Vec2 at;
        Vec2 direction;
    };
    // The last point, (950, 50), lies in both the top and the right band. It is paired with (0,
    // 1), so the top band has to win.
    for (Band band : {Band{{500, 50}, {0, 1}}, Band{{500, 950}, {0, -1}}, Band{{50, 500}, {-1, 0}},
                      Band{{950, 50}, {0, 1}}}) {
        // Taken anew on each pass, because the camera is not put back between bands.
        const Vec3 before = cameraController.CameraPosition();
        drawing->OnPointerDown();
        drawing->CheckingGrid(band.at, DT);
        drawing->OnPointerUp();
        const Vec3 moved = cameraController.CameraPosition() - before;
        // The dot product is positive when the camera moved the expected way. A purely rightward
        // pan from the corner would give 0 against (0, 1) and fail.
        EXPECT_GT(moved.x * band.direction.x + moved.y * band.direction.y, 0.0f)
            << band.at.x << "," << band.at.y;
    }
    EXPECT_TRUE(handed.empty());
}

TEST_F(SurfaceFixture, TheEraseTabMakesTheNextCellsArriveAsCancelled) {
    auto* erase = Button("_eraseModeButton");
    auto* draw = Button("_drawModeButton");
    // Button returns null for an unknown name and Tap dereferences its argument, so the test has
    // to stop here if either tab is missing.
    ASSERT_TRUE(erase && draw);
    Tap(erase);
    EXPECT_EQ(drawing->CurrentMode(), DrawMode::CancelSelected);
    EXPECT_TRUE(erase->Object().GetComponent<Mirewick::World::ButtonTab>()->IsOn());
    EXPECT_FALSE(draw->Object().GetComponent<Mirewick::World::ButtonTab>()->IsOn());
    Stroke({{4, 4}});
    EXPECT_EQ(handed.back(), (Handed{{4, 4}, DrawMode::CancelSelected}));
    Tap(draw);
    Stroke({{4, 4}});
    EXPECT_EQ(handed.back(), (Handed{{4, 4}, DrawMode::Drawing}));
}

TEST_F(SurfaceFixture, ClosingAlwaysReturnsToDrawingAndEndsEditingMode) {
    // Starting from erase mode makes the return to Drawing below a real change.
    Tap(Button("_eraseModeButton"));
    // Opening the surface in the fixture has already noted a `true`; clearing it leaves just what
    // the close reports.
    editingMode.clear();
    Hooks::ClosePanel();
    EXPECT_FALSE(drawing->IsEditMode());
    EXPECT_EQ(drawing->CurrentMode(), DrawMode::Drawing);
    EXPECT_EQ(editingMode, std::vector<bool>{false});
    EXPECT_FALSE(Shown(Mirewick::World::LandscapingPanelView::DRAWING_NAME));
    // Stroke calls the surface directly and does not go through hit testing, so it is the surface
    // itself that has to refuse the press.
    Stroke({{3, 3}});
    EXPECT_TRUE(handed.empty()) << "a closed surface paints nothing";
}

TEST_F(SurfaceFixture, ButtonsAndPriceTagsFollowTheHooks) {
    int applied = 0;
    int destroyed = 0;
    int closed = 0;
    Hooks::SetApplyButtonAction([&applied] { ++applied; });
    // Were both actions kept, one tap would give 11; the expected 10 shows that the second took
    // the first one's place.
    Hooks::SetApplyButtonAction([&applied] { applied += 10; });  // replaces the first
    Hooks::SetCloseButtonAction([&closed] { ++closed; });
    EXPECT_TRUE(Shown("_applyButton"));
    EXPECT_TRUE(Shown("_closeButton"));
    EXPECT_FALSE(Shown("_destroyTileButton"));
    EXPECT_EQ(TextOf("pebblesPriceTag_text"), "0");
    EXPECT_TRUE(Shown("pebblesPriceTag"));
    EXPECT_FALSE(Shown("shinyPebblesPriceTag"));

    Hooks::SetStringPrice({});
    EXPECT_EQ(TextOf("pebblesPriceTag_text"), "0") << "no price changes nothing";
    Hooks::SetStringPrice({PaymentCurrency{PaymentCurrency::Currency_ID::Pebbles, 60},
                           PaymentCurrency{PaymentCurrency::Currency_ID::ShinyPebbles, 2}});
    EXPECT_EQ(TextOf("pebblesPriceTag_text"), "60");
    EXPECT_EQ(TextOf("shinyPebblesPriceTag_text"), "2");
    EXPECT_TRUE(Shown("shinyPebblesPriceTag"));

    Tap(Button("_applyButton"));
    Tap(Button("_closeButton"));
    EXPECT_EQ(applied, 10);
    EXPECT_EQ(closed, 1);
    Hooks::HideCloseButton();
    EXPECT_FALSE(Shown("_closeButton"));

    // Delete mode: the delete button instead of buying, and no price.
    Hooks::ClosePanel();
    // The destroy action set before reopening is what selects the delete layout; no new apply
    // action is given after the close.
    Hooks::SetDestroyTileAction([&destroyed] { ++destroyed; });
    Hooks::SetEditingLandscaping();
    EXPECT_FALSE(Shown("_applyButton"));
    EXPECT_TRUE(Shown("_destroyTileButton"));
    EXPECT_FALSE(Shown("pebblesPriceTag"));
    EXPECT_EQ(TextOf("LandscapingHint"), LandscapingDrawBuilder::DELETING_HINT);
    // The hint depends on the tab as well as on the layout, so the erase tab swaps it while the
    // surface stays in delete mode.
    Tap(Button("_eraseModeButton"));
    EXPECT_EQ(TextOf("LandscapingHint"), LandscapingDrawBuilder::DELETING_ERASE_HINT);
    Tap(Button("_destroyTileButton"));
    EXPECT_EQ(destroyed, 1);
    Hooks::ClosePanel();
    EXPECT_FALSE(Shown("_destroyTileButton"));
    EXPECT_FALSE(Shown("shinyPebblesPriceTag"));
}

TEST_F(SurfaceFixture, PressesOnTheSurfacePaintAndPressesOnItsBarsDoNot) {
    Engine::Input input;
    Engine::UiSystem ui{scene};
    scene.SetService<Engine::Input>(&input);
    scene.SetService<Engine::UiSystem>(&ui);
    // The same 1000 by 1000 as the camera's viewport, so points from ScreenOf mean the same place
    // to the UI and to the camera.
    ui.SetScreenSize({1000, 1000});
    // One frame in order: the UI takes the pointer input, the scene step lets the surface act on
    // it, and BeginFrame then opens the next frame for the events that follow.
    auto frame = [&] {
        ui.ProcessInput(input);
        scene.Step(DT);
        input.BeginFrame();
    };
    input.BeginFrame();
    input.PointerDown(0, ScreenOf({3, 3}));
    frame();
    input.PointerMove(0, ScreenOf({4, 3}));
    frame();
    input.PointerUp(0, ScreenOf({4, 3}));
    frame();
    EXPECT_EQ(handed, (std::vector<Handed>{{{3, 3}, DrawMode::Drawing}, {{4, 3}, DrawMode::Drawing}}));
    EXPECT_FALSE(drawing->IsPointerDrag());

    // The bottom bar holds the buttons; a press on it is no stroke.
    const Engine::Rect bar = ui.Find("LandscapingBottomBar")->ScreenRect();
    input.PointerDown(0, {bar.x + 20.0f, bar.y + 20.0f});
    frame();
    // A second frame with the finger held gives a wrongly started stroke another step in which to
    // show up in `handed`.
    frame();
    input.PointerUp(0, {bar.x + 20.0f, bar.y + 20.0f});
    frame();
    EXPECT_EQ(handed.size(), 2u);
    // `ui` and `input` are locals and die before the fixture's scene does, so the scene must let
    // go of their addresses first.
    scene.SetService<Engine::UiSystem>(nullptr);
    scene.SetService<Engine::Input>(nullptr);
}
