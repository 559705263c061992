/*
 * Plays pointer, wheel and key frames against widgets in a UiTestScene and checks where the
 * widgets lie, which of them takes the input and what events follow. Points passed to Press, Move,
 * Release and Drag are reference pixels on a 1080 × 1920 canvas, and the scene halves them for its
 * screen. Within a frame the widget system handles input and claims pointers before the scene
 * steps, so a component in the world can tell which presses are already taken. Frames do not
 * visibly lay widgets out, so tests call Layout before they read a rectangle that has changed.
 */
#include <gtest/gtest.h>

#include "engine/Component.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiScrollList.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiTestScene.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTextInput.h"

using namespace Engine;
using EngineTest::UiTestScene;

namespace {

// The tolerance takes up the float rounding that scaled layouts bring. Plain numbers instead of a
// second Rect let callers write the sums out.
void ExpectRect(Rect r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.w, w, 0.01f);
    EXPECT_NEAR(r.h, h, 0.01f);
}

/// Stands for the map: counts the presses that reach the world, skipping claimed pointers.
class WorldPressCounter : public Component {
public:
    int presses = 0;

protected:
    // Runs in the scene's step, after the widget system has claimed its pointers for the frame. A
    // held finger is counted once, because just the frame in which it began matters.
    void OnUpdate(float) override {
        Input* input = GetScene().Service<Input>();
        for (const Touch& t : input->Touches()) {
            if (t.beganThisFrame && !input->IsPointerClaimed(t.id)) {
                ++presses;
            }
        }
    }
};

}  // namespace

// --- Layout ---

TEST(UiLayoutTest, ResolvesAnchorsPivotAndStretch) {
    const Rect parent{0, 0, 1080, 1920};
    struct Case {
        const char* what;
        UiLayout layout;
        Rect expected;
    };
    // Without a pivot of its own a layout uses its anchor as the pivot: the top-right case starts
    // at 1080 - 40 - 200 = 840. With a centre pivot the offset places the middle instead, so x is
    // 100 - 50 = 50 and y is 1920 - 100 - 50 = 1770. Stretch takes left, top, right and bottom
    // margins: 1080 - 10 - 30 = 1040 wide.
    const Case cases[] = {
        {"centred", UiLayout::At(UiAnchor::Center, {0, 0}, {200, 100}), {440, 910, 200, 100}},
        {"top-right corner inset",
         UiLayout::At(UiAnchor::TopRight, {-40, 40}, {200, 200}),
         {840, 40, 200, 200}},
        {"bottom-left, centre pivot",
         UiLayout::At(UiAnchor::BottomLeft, {100, -100}, {100, 100}, UiAnchor::Center),
         {50, 1770, 100, 100}},
        {"stretch with margins", UiLayout::Stretch(10, 20, 30, 40), {10, 20, 1040, 1860}},
    };
    for (const Case& c : cases) {
        // A failure inside ExpectRect is reported at the helper's own lines, so the trace tells
        // which case it came from.
        SCOPED_TRACE(c.what);
        const Rect r = c.layout.Resolve(parent);
        ExpectRect(r, c.expected.x, c.expected.y, c.expected.w, c.expected.h);
    }
}

TEST(UiLayoutTest, ScreenScaleFollowsTheShorterSideAndGrowsTheLongOne) {
    UiTestScene t;
    struct Case {
        Vec2 screen;
        float scale;
        Vec2 canvas;
    };
    // The scale is the shorter side over 1080, and the canvas is the screen divided by that scale:
    // 1280 / (720 / 1080) = 1920.
    const Case cases[] = {
        {{540, 960}, 0.5f, {1080, 1920}},
        {{1080, 1920}, 1.0f, {1080, 1920}},
        {{1000, 1000}, 1000.0f / 1080.0f, {1080, 1080}},  // a square window
        {{1080, 2400}, 1.0f, {1080, 2400}},               // a tall phone: taller reference area
        // Landscape: 1080 high, as readable as a portrait window of that width.
        {{1280, 720}, 720.0f / 1080.0f, {1920, 1080}},
        {{2400, 1080}, 1.0f, {2400, 1080}},
    };
    for (const Case& c : cases) {
        t.ui.SetScreenSize(c.screen);
        EXPECT_NEAR(t.ui.Scale(), c.scale, 1e-5f);
        EXPECT_NEAR(t.ui.CanvasSize().x, c.canvas.x, 0.01f);
        EXPECT_NEAR(t.ui.CanvasSize().y, c.canvas.y, 0.01f);
    }
}

TEST(UiLayoutTest, EdgeAnchoredWidgetsFollowTheScreenAtTwoWindowSizes) {
    UiTestScene t;
    auto& root = t.Add<UiWidget>("Root", nullptr, UiLayout::Stretch());
    auto& corner = t.Add<UiImage>("_openShopButton", &root.Object(), Sprite{},
                                  UiLayout::At(UiAnchor::BottomRight, {-40, -40}, {200, 200}));
    auto& centre =
        t.Add<UiImage>("Title", &root.Object(), Sprite{}, UiLayout::At(UiAnchor::Center, {}, {400, 100}));

    t.ui.SetScreenSize({540, 960});
    t.ui.Layout();
    // In reference pixels the corner starts at 1080 - 240 = 840 and 1920 - 240 = 1680, halved
    // here.
    ExpectRect(corner.ScreenRect(), 420, 840, 100, 100);
    ExpectRect(centre.ScreenRect(), 170, 455, 200, 50);

    // A landscape window: the reference area is 1080 high and 1920 wide.
    t.ui.SetScreenSize({1600, 900});
    t.ui.Layout();
    const float s = 900.0f / 1080.0f;
    // 240 is the margin of 40 plus the size of 200, measured back from the right and bottom edges
    // of the window.
    ExpectRect(corner.ScreenRect(), 1600 - 240 * s, 900 - 240 * s, 200 * s, 200 * s);
    ExpectRect(centre.ScreenRect(), 800 - 200 * s, 450 - 50 * s, 400 * s, 100 * s);
}

TEST(UiLayoutTest, ObjectScaleShrinksAboutThePivotAndCarriesToChildren) {
    UiTestScene t;
    auto& panel = t.Add<UiPanel>("Panel", nullptr, Sprite{}, UiLayout::At(UiAnchor::Center, {}, {800, 400}));
    auto& child = t.Add<UiImage>("Icon", &panel.Object(), Sprite{},
                                 UiLayout::At(UiAnchor::TopLeft, {0, 0}, {100, 100}));
    panel.Object().SetLocalScale({0.5f, 0.5f, 1.0f});
    t.ui.Layout();
    // Unscaled, the panel would be at (140, 760). Halved about its centre it keeps the middle of
    // the screen, and the child stays in its corner at half size.
    ExpectRect(panel.ReferenceRect(), 340, 860, 400, 200);
    ExpectRect(child.ReferenceRect(), 340, 860, 50, 50);
}

TEST(UiLayoutTest, AWidgetThatFitsItsParentShrinksAndMovesInOnlyWhenItMust) {
    struct Case {
        const char* what;
        UiLayout layout;
        Rect expected;
    };
    // The first case needs no change: (1920 - 800) / 2 = 560 across and (1080 - 600) / 2 + 40 =
    // 280 down. In the last one the centre is at 540 - 545 = -5 and the top at -175; 340 fits the
    // height, so the board moves down to the margin without shrinking.
    const Case cases[] = {
        {"fits as it is", UiLayout::At(UiAnchor::Center, {0, 40}, {800, 600}), {560, 280, 800, 600}},
        // 1480 high in 1080 less 40 on each side: 1000 / 1480 of its size, about its centre.
        {"too tall",
         UiLayout::At(UiAnchor::Center, {}, {1020, 1480}),
         {960 - 510 * 1000.0f / 1480.0f, 40, 1020 * 1000.0f / 1480.0f, 1000}},
        // Shrunk, its centre 40 below the middle would put its bottom past the margin.
        {"too tall and off centre",
         UiLayout::At(UiAnchor::Center, {0, 40}, {1020, 1480}),
         {960 - 510 * 1000.0f / 1480.0f, 40, 1020 * 1000.0f / 1480.0f, 1000}},
        {"placed past the top", UiLayout::At(UiAnchor::Center, {0, -545}, {1000, 340}), {460, 40, 1000, 340}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A scene for each case keeps the boards of earlier cases out of the tree.
        UiTestScene t;
        t.ui.SetScreenSize({1280, 720});  // 1920 × 1080 reference pixels
        auto& root = t.Add<UiWidget>("Root", nullptr, UiLayout::Stretch());
        auto& board = t.Add<UiPanel>("Board", &root.Object(), Sprite{}, c.layout);
        board.SetFitsParent(true, 40.0f);
        auto& corner = t.Add<UiImage>("Corner", &board.Object(), Sprite{},
                                      UiLayout::At(UiAnchor::TopLeft, {0, 0}, {100, 100}, {0, 0}));
        t.ui.Layout();
        const Rect r = c.expected;
        ExpectRect(board.ReferenceRect(), r.x, r.y, r.w, r.h);
        // The fit is 1 where the board keeps its size and 1000 / 1480, about 0.676, where it is
        // too tall.
        const float fit = r.w / c.layout.size.x;
        EXPECT_NEAR(board.RestScale(), fit, 1e-4f);
        EXPECT_NEAR(corner.RestScale(), fit, 1e-4f);
        // What it holds shrinks and moves with it, and presses land where it shows.
        ExpectRect(corner.ReferenceRect(), r.x, r.y, 100 * fit, 100 * fit);
        ExpectRect(corner.HitRect(), r.x, r.y, 100 * fit, 100 * fit);
    }
}

TEST(UiLayoutTest, FullScreenIgnoresItsParent) {
    UiTestScene t;
    auto& small = t.Add<UiMask>("Hole", nullptr, UiLayout::At(UiAnchor::Center, {}, {100, 100}));
    // The parent is 100 × 100, yet the child has to cover the whole canvas, as a shade behind a
    // small hole would.
    auto& dim = t.Add<UiImage>("Dim", &small.Object(), Sprite{}, UiLayout::FullScreen());
    t.ui.Layout();
    ExpectRect(dim.ReferenceRect(), 0, 0, 1080, 1920);
}

// --- Pointers ahead of the world ---

class UiHitTest : public ::testing::Test {
protected:
    UiTestScene t;
    // These pointers are borrowed: the objects in the scene hold the widgets and the counter.
    WorldPressCounter* world = nullptr;
    UiButton* button = nullptr;
    UiText* label = nullptr;
    int clicks = 0;

    void SetUp() override {
        world = &t.scene.CreateObject("World").AddComponent<WorldPressCounter>();
        auto& root = t.Add<UiWidget>("MainUI", nullptr, UiLayout::Stretch());
        // The root covers the screen, so while it blocks pointers no press could get past it to
        // the map.
        root.SetBlocksPointer(false);
        // The button covers 840 to 1040 across and 1680 to 1880 down, which makes (940, 1780) its
        // centre.
        button = &t.Add<UiButton>("_openShopButton", &root.Object(), Sprite{},
                                  UiLayout::At(UiAnchor::BottomRight, {-40, -40}, {200, 200}));
        button->OnClick += [this] { ++clicks; };
        label = &t.Add<UiText>("Caption", &button->Object(), "Shop", 40.0f, UiLayout::Stretch());
    }
};

TEST_F(UiHitTest, APressOnAWidgetNeverReachesTheMap) {
    t.Tap({940, 1780});  // on the button's label, which lets presses through to the button
    // The counter ran in the same frames as the click, so a 0 means that the press was already
    // claimed when the world looked.
    EXPECT_EQ(world->presses, 0);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(t.ui.IsOverInterface(t.Screen({940, 1780})));
}

TEST_F(UiHitTest, APressBesideEveryWidgetReachesTheMap) {
    t.Tap({500, 900});
    EXPECT_EQ(world->presses, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(t.ui.IsOverInterface(t.Screen({500, 900})));
}

TEST_F(UiHitTest, HiddenWidgetsLetPressesThrough) {
    // Hiding the button hides its caption too; otherwise the caption could still take the press.
    button->SetVisible(false);
    t.Tap({940, 1780});
    EXPECT_EQ(world->presses, 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiHitTest, ADisabledButtonStillShieldsTheMap) {
    button->SetInteractable(false);
    t.Tap({940, 1780});
    // The press is claimed although nothing is clicked, so a tap on a greyed button does not act
    // on the map behind it.
    EXPECT_EQ(world->presses, 0);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiHitTest, LaterTreesAndHigherSortOrdersAreOnTop) {
    // Both trees have the same sort order here, so the one added later lies on top and covers the
    // button.
    auto& overlay = t.Add<UiButton>("Overlay", nullptr, Sprite{}, UiLayout::Stretch());
    int overlayClicks = 0;
    overlay.OnClick += [&] { ++overlayClicks; };
    t.Tap({940, 1780});
    EXPECT_EQ(overlayClicks, 1);
    EXPECT_EQ(clicks, 0);

    overlay.SetSortOrder(-1);  // now beneath the main interface
    t.Tap({940, 1780});
    EXPECT_EQ(overlayClicks, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiHitTest, SecondFingerIsRoutedOnItsOwn) {
    // Both fingers go down in one frame, so a claim kept for the frame as a whole instead of for
    // each pointer id would give a wrong answer for one of them.
    t.Frame([&] {
        t.input.PointerDown(0, t.Screen({500, 900}));   // the map
        t.input.PointerDown(1, t.Screen({940, 1780}));  // the button
    });
    EXPECT_EQ(world->presses, 1);
    EXPECT_FALSE(t.input.IsPointerClaimed(0));
    EXPECT_TRUE(t.input.IsPointerClaimed(1));
    // The id has to match the press: finger 0 stays down on the map while finger 1 clicks.
    t.Release({940, 1780}, 1);
    EXPECT_EQ(clicks, 1);
}

// --- Buttons ---

class UiButtonTest : public ::testing::Test {
protected:
    UiTestScene t;
    UiButton* button = nullptr;
    int clicks = 0;
    void SetUp() override {
        // The button spans 340 to 740 across and 860 to 1060 down; the points in the tests below
        // are chosen inside or outside that.
        button = &t.Add<UiButton>("_confirmButton", nullptr, Sprite{},
                                  UiLayout::At(UiAnchor::Center, {}, {400, 200}));
        button->OnClick += [this] { ++clicks; };
    }
};

TEST_F(UiButtonTest, TapClicksOnceOnRelease) {
    t.Press({540, 960});
    // The press alone must not click, since the finger can still be dragged off.
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(button->IsPressed());
    t.Release({540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(UiButtonTest, PressedButtonShrinksAboutItsCentre) {
    t.Press({540, 960});
    t.ui.Layout();
    const Rect r = button->ReferenceRect();
    EXPECT_NEAR(r.w, 400 * UiButton::PRESSED_SCALE, 0.01f);
    // The centre stays at 540, so the button shrinks evenly on both sides and does not slide from
    // under the finger.
    EXPECT_NEAR(r.x + r.w / 2, 540, 0.01f);
    t.Release({540, 960});
    t.ui.Layout();
    EXPECT_NEAR(button->ReferenceRect().w, 400, 0.01f);
}

TEST_F(UiButtonTest, DraggingOffCancelsTheClickAndBackOnRestoresIt) {
    t.Press({540, 960});
    // 1400 is well below the button's bottom edge at 1060. The button goes on following the
    // finger, which is why coming back can restore the press.
    t.Move({540, 1400});
    EXPECT_FALSE(button->IsPressed());
    t.Release({540, 1400});
    EXPECT_EQ(clicks, 0);

    t.Press({540, 960});
    t.Move({540, 1400});
    // Any point on the button will do; it need not be the one where the press began.
    t.Move({560, 970});
    EXPECT_TRUE(button->IsPressed());
    t.Release({560, 970});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiButtonTest, HidingDuringAPressCancelsIt) {
    t.Press({540, 960});
    button->SetVisible(false);
    // The button is visible again by the release, so the click is stopped by the press having been
    // forgotten, not by the button being hidden.
    button->SetVisible(true);
    t.Release({540, 960});
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiButtonTest, ACanceledPointerDoesNotClick) {
    t.Press({540, 960});
    // The finger is still over the button when it is cancelled, so its position alone would have
    // allowed a click.
    t.Frame([&] { t.input.PointerCancel(0); });
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(UiButtonTest, ClickFromCodeHonoursInteractable) {
    EXPECT_TRUE(button->Click());
    button->SetInteractable(false);
    // The return value tells whether the click was raised; the refused call leaves the count at 1.
    EXPECT_FALSE(button->Click());
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiButtonTest, PressAndReleaseInOneFrameClicks) {
    // A quick tap can begin and end between two frames, so both events have to be handled and not
    // just the pointer's final state.
    t.Frame([&] {
        t.input.PointerDown(0, t.Screen({540, 960}));
        t.input.PointerUp(0, t.Screen({540, 960}));
    });
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiButtonTest, RaisesPointerDownAndUpForListeners) {
    std::vector<std::string> seen;
    auto down = button->PointerDown.Subscribe(
        [&](const UiPointerEvent& e) { seen.push_back(e.inside ? "down-in" : "down"); });
    auto up = button->PointerUp.Subscribe(
        [&](const UiPointerEvent& e) { seen.push_back(e.inside ? "up-in" : "up-out"); });
    t.Tap({540, 960});
    t.Press({540, 960});
    // The finger leaves the button before it is lifted, and the button still hears of it, with the
    // event marked as outside.
    t.Release({0, 0});
    EXPECT_EQ(seen, (std::vector<std::string>{"down-in", "up-in", "down-in", "up-out"}));
}

// --- Scroll lists and grids ---

class UiScrollListTest : public ::testing::Test {
protected:
    UiTestScene t;
    UiScrollList* list = nullptr;
    UiGridLayout* grid = nullptr;
    std::vector<UiButton*> rows;
    // The index of the last row clicked, or -1 for none.
    int clicked = -1;

    /// A 600-high list over a one-column grid of `count` 200-high rows with 20 between.
    void Build(int count) {
        list = &t.Add<UiScrollList>("_shopList", nullptr,
                                    UiLayout::At(UiAnchor::TopLeft, {0, 200}, {1080, 600}));
        // The height of 0 is a placeholder: fitting the content replaces it, and the list takes
        // its scroll range from the result.
        grid =
            &t.Add<UiGridLayout>("Content", &list->Object(), UiLayout::At(UiAnchor::TopLeft, {}, {1080, 0}));
        grid->SetCellSize({1080, 200});
        grid->SetSpacing({0, 20});
        grid->SetColumns(1);
        grid->SetFitContent(true);
        for (int i = 0; i < count; ++i) {
            auto& b = t.Add<UiButton>("Row" + std::to_string(i), &grid->Object(), Sprite{});
            // The index is captured by value, so a row goes on reporting its own number after the
            // loop has moved on.
            b.OnClick += [this, i] { clicked = i; };
            rows.push_back(&b);
        }
        // The content height, and with it the scroll range, is known once a layout has run.
        t.ui.Layout();
    }
};

TEST_F(UiScrollListTest, DragScrollsAndClampsAtBothEnds) {
    Build(10);  // content 10 * 200 + 9 * 20 = 2180 high in a 600 view
    // What hangs over the view: 2180 - 600.
    EXPECT_NEAR(list->MaxScroll(), 1580.0f, 0.01f);

    t.Drag({540, 700}, {540, 400});
    EXPECT_NEAR(list->ScrollOffset(), 300.0f, 0.01f);  // the first step already passes the threshold

    // The finger moves down 480 with 300 left to scroll, so an unclamped offset would be -180.
    t.Drag({540, 300}, {540, 780});  // pulling down past the top stops at 0
    EXPECT_FLOAT_EQ(list->ScrollOffset(), 0.0f);

    // Four drags of 570 make 2280, more than the 1580 there is to scroll.
    for (int i = 0; i < 4; ++i) {
        t.Drag({540, 780}, {540, 210}, 4);
    }
    EXPECT_FLOAT_EQ(list->ScrollOffset(), 1580.0f);  // and past the end at the overhang
}

TEST_F(UiScrollListTest, ContentShorterThanTheViewDoesNotScroll) {
    // Two rows and a gap are 420 high, 180 less than the view; the range has to stop at 0 and not
    // turn negative.
    Build(2);
    t.Drag({540, 700}, {540, 250});
    EXPECT_FLOAT_EQ(list->MaxScroll(), 0.0f);
    EXPECT_FLOAT_EQ(list->ScrollOffset(), 0.0f);
}

TEST_F(UiScrollListTest, RowsMoveWithTheOffsetAndAreClippedToTheView) {
    Build(10);
    // A row and its gap take 220, so 440 scrolls two of them out.
    list->SetScrollOffset(440);  // row 2 now at the top of the view
    t.ui.Layout();
    EXPECT_NEAR(rows[2]->ReferenceRect().y, 200, 0.01f);
    t.Tap({540, 300});
    EXPECT_EQ(clicked, 2);

    clicked = -1;
    // At this offset row 1 lies from -20 to 180, so the point is on its rectangle, and just the
    // clip at 200 keeps the click away.
    t.Tap({540, 150});  // row 1 lies above the view: clipped, no click
    EXPECT_EQ(clicked, -1);
}

TEST_F(UiScrollListTest, DraggingFromARowScrollsInsteadOfClicking) {
    Build(10);
    // The drag begins on a row's button. Once the list starts to scroll it takes the pointer over,
    // so the release does not click.
    t.Drag({540, 700}, {540, 300});
    EXPECT_EQ(clicked, -1);
    EXPECT_GT(list->ScrollOffset(), 0.0f);
}

TEST_F(UiScrollListTest, WheelScrollsByStepsAndIsConsumed) {
    Build(10);
    t.Frame([&] {
        // The wheel goes to what is under the mouse, so the mouse is placed over the list first. A
        // negative step scrolls towards the end.
        t.input.MouseMove(t.Screen({540, 500}));
        t.input.AddWheel({0, -2});
    });
    EXPECT_FLOAT_EQ(list->ScrollOffset(), 2 * UiScrollList::WHEEL_STEP);
    EXPECT_TRUE(t.ui.WheelConsumed());
    t.Frame([&] {
        // Below the list, which ends at 800: the wheel is left unconsumed for whoever else wants
        // it.
        t.input.MouseMove(t.Screen({540, 1500}));
        t.input.AddWheel({0, -1});
    });
    EXPECT_FALSE(t.ui.WheelConsumed());
}

TEST_F(UiScrollListTest, OffsetIsReclampedWhenContentShrinks) {
    Build(10);
    list->ScrollToEnd();
    for (int i = 3; i < 10; ++i) {
        rows[std::size_t(i)]->SetVisible(false);
    }
    // Two passes, so the offset may settle in the layout after the one in which the grid shrinks.
    t.ui.Layout();
    t.ui.Layout();
    // Three rows and two gaps are 640 high, which leaves 40 to scroll instead of 1580.
    EXPECT_NEAR(list->ScrollOffset(), 3 * 200 + 2 * 20 - 600, 0.01f);
}

TEST(UiGridLayoutTest, PlacesCellsInRowsAndFitsColumnsToTheWidth) {
    UiTestScene t;
    auto& grid = t.Add<UiGridLayout>("Grid", nullptr, UiLayout::At(UiAnchor::TopLeft, {}, {1000, 0}));
    grid.SetCellSize({300, 200});
    grid.SetSpacing({20, 10});
    grid.SetPadding(10, 5, 10, 5);
    grid.SetFitContent(true);
    std::vector<UiImage*> cells;
    for (int i = 0; i < 7; ++i) {
        cells.push_back(&t.Add<UiImage>("Cell" + std::to_string(i), &grid.Object(), Sprite{}));
    }
    t.ui.Layout();
    // Three cells with two gaps take 940 of the 980 inside the padding, and a fourth would need
    // 1260. Adding one gap to the width makes up for the last cell having none after it.
    EXPECT_EQ(grid.ColumnsFor(1000), 3);  // (1000 - 20 + 20) / 320
    ExpectRect(cells[0]->ReferenceRect(), 10, 5, 300, 200);
    // Cell 4 is the second in the second row: 10 + 320 across and 5 + 210 down.
    ExpectRect(cells[4]->ReferenceRect(), 330, 215, 300, 200);
    ExpectRect(cells[6]->ReferenceRect(), 10, 425, 300, 200);
    // Seven cells in three columns need three rows, the last one partly filled.
    EXPECT_NEAR(grid.ReferenceRect().h, 5 + 3 * 200 + 2 * 10 + 5, 0.01f);

    cells[1]->SetVisible(false);  // hidden cells leave no gap
    t.ui.Layout();
    // Cell 2 moves up into the place that cell 1 gave free.
    ExpectRect(cells[2]->ReferenceRect(), 330, 5, 300, 200);
}

// --- Sliders ---

TEST(UiSliderTest, PressAndDragSetTheValueWithinItsRange) {
    UiTestScene t;
    auto& slider =
        t.Add<UiSlider>("_bgmVolumeSlider", nullptr, UiLayout::At(UiAnchor::TopLeft, {100, 500}, {800, 80}));
    slider.SetRange(0.0001f, 1.0f);
    std::vector<float> changes;
    slider.OnValueChanged += [&](float v) { changes.push_back(v); };

    t.Press({500, 540});
    // The slider runs from 100 to 900, so 500 is halfway: (500 - 100) / 800 = 0.5.
    EXPECT_NEAR(slider.Value(), Lerp(0.0001f, 1.0f, 0.5f), 1e-4f);
    t.Move({1000, 540});  // past the end stays at the maximum
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
    // Left of the slider altogether; it keeps following the pointer it was pressed with and stops
    // at its minimum.
    t.Move({-50, 540});
    EXPECT_FLOAT_EQ(slider.Value(), 0.0001f);
    t.Release({-50, 540});
    // One change for the press and one for each move. The release is at the value already set and
    // adds none.
    EXPECT_EQ(changes.size(), 3u);

    slider.SetValueWithoutNotify(0.25f);
    EXPECT_FLOAT_EQ(slider.Value(), 0.25f);
    EXPECT_EQ(changes.size(), 3u);
    slider.SetValue(0.25f);  // unchanged: no event
    EXPECT_EQ(changes.size(), 3u);
}

TEST(UiSliderTest, WholeNumbersAndBadValues) {
    UiTestScene t;
    auto& slider = t.Add<UiSlider>("Slider", nullptr);
    // The bounds are put in order, so 10 becomes the maximum, as the last check shows.
    slider.SetRange(10, 0);  // turned round
    slider.SetWholeNumbers(true);
    slider.SetValue(3.6f);
    EXPECT_FLOAT_EQ(slider.Value(), 4.0f);
    // NaN compares false with everything and would slip through a clamp, so it has to be ignored
    // and the old value kept.
    slider.SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(slider.Value(), 4.0f);
    EXPECT_FLOAT_EQ(slider.MaxValue(), 10.0f);
}

// --- Text fields ---

class UiTextInputTest : public ::testing::Test {
protected:
    UiTestScene t;
    UiTextInput* field = nullptr;
    // The requests to show or hide the keyboard, in the order they came.
    std::vector<bool> keyboard;
    // Declared after the scene, so it is destroyed first, while the widget system it subscribes to
    // still exists.
    Subscription keyboardSub;
    void SetUp() override {
        field = &t.Add<UiTextInput>("_townNameInput", nullptr, Sprite{},
                                    UiLayout::At(UiAnchor::Center, {}, {800, 120}));
        field->SetMaxLength(12);
        keyboardSub = t.ui.OnTextInputWanted.Subscribe([this](bool on) { keyboard.push_back(on); });
    }
};

TEST_F(UiTextInputTest, TapFocusesAndTypedTextStopsAtTheMaximum) {
    t.ui.TextEntered("ignored");  // nothing focused yet
    t.Tap({540, 960});
    EXPECT_TRUE(field->IsFocused());
    t.ui.TextEntered("Lilypad");
    t.ui.TextEntered(" Hollow Town");
    // Seven characters are in already, so five of the second text fit, the space among them.
    EXPECT_EQ(field->Text(), "Lilypad Holl");
    // Typing does not ask for the keyboard again; gaining the focus did so once.
    EXPECT_EQ(keyboard, (std::vector<bool>{true}));
}

TEST_F(UiTextInputTest, CountsCharactersNotBytesAndDropsControlCharacters) {
    field->Focus();
    // Fourteen characters come in and three are control characters. The other eleven fit the limit
    // of 12, although each ü takes two bytes in UTF-8.
    t.ui.TextEntered("Grüne\n\tMühle\x1b!");
    EXPECT_EQ(field->Text(), "GrüneMühle!");
    t.ui.KeyPressed(UiKey::Backspace);
    t.ui.KeyPressed(UiKey::Backspace);
    EXPECT_EQ(field->Text(), "GrüneMühl");
    field->SetMaxLength(4);
    // A lower limit also cuts the text already there, to four characters that are five bytes long.
    EXPECT_EQ(field->Text(), "Grün");
}

TEST_F(UiTextInputTest, EnterSubmitsAndTapElsewhereEndsEditing) {
    std::vector<std::string> submitted, ended;
    field->OnSubmit += [&](const std::string& s) { submitted.push_back(s); };
    field->OnEndEdit += [&](const std::string& s) { ended.push_back(s); };
    t.Tap({540, 960});
    t.ui.TextEntered("Mire");
    // Enter gives up the focus as well as submitting, so it accounts for the first of the two
    // ended edits counted below.
    t.ui.KeyPressed(UiKey::Enter);
    EXPECT_EQ(submitted, (std::vector<std::string>{"Mire"}));
    EXPECT_FALSE(field->IsFocused());

    t.Tap({540, 960});
    // The field starts at 140 across and 900 down, so this tap misses it and ends the second edit
    // without Enter.
    t.Tap({100, 100});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended.size(), 2u);
    EXPECT_EQ(keyboard, (std::vector<bool>{true, false, true, false}));
}

TEST_F(UiTextInputTest, TheFramesTypingReachesTheFocusedFieldInOrder) {
    t.Frame([&] { t.input.AddText("lost"); });  // nothing focused: typing goes nowhere
    EXPECT_FALSE(t.input.TextInputWanted());
    t.Tap({540, 960});
    EXPECT_TRUE(t.input.TextInputWanted());
    // Text and keys have to be handled in the order they arrived: with all text first, Backspace
    // would remove the e and leave the x.
    t.Frame([&] {
        t.input.AddText("Mirx");
        t.input.PressKey(Input::Key::Backspace);
        t.input.AddText("e");
    });
    EXPECT_EQ(field->Text(), "Mire");
    std::vector<std::string> submitted;
    field->OnSubmit += [&](const std::string& s) { submitted.push_back(s); };
    t.Frame([&] {
        t.input.AddText("wick");
        t.input.PressKey(Input::Key::Enter);
        t.input.AddText("!");  // after Enter the field no longer listens
    });
    // The field still had the focus and held the earlier text, so the new letters were added to it
    // before Enter submitted the whole.
    EXPECT_EQ(submitted, (std::vector<std::string>{"Mirewick"}));
    EXPECT_EQ(field->Text(), "Mirewick");
    EXPECT_FALSE(t.input.TextInputWanted());
}

TEST_F(UiTextInputTest, WhileAFieldHasFocusTheBackKeyOnlyEndsEditing) {
    field->Focus();
    EXPECT_TRUE(t.input.TextInputWanted());  // focused from code, the keyboard is asked for at once
    // Both keys come in one frame. Escape may end the editing first, and the back press must still
    // be swallowed, or one key press would also leave the screen behind the field.
    t.Frame([&] {
        t.input.PressKey(Input::Key::Escape);
        t.input.PressBack();
    });
    EXPECT_FALSE(t.input.BackPressed());
    EXPECT_FALSE(field->IsFocused());

    field->Focus();
    t.Frame([&] { t.input.PressBack(); });  // the phone's back key alone
    EXPECT_FALSE(t.input.BackPressed());
    EXPECT_FALSE(field->IsFocused());

    t.Frame([&] { t.input.PressBack(); });  // with no field focused it is the game's again
    EXPECT_TRUE(t.input.BackPressed());
}

// --- Masks ---

TEST(UiMaskTest, ImagesInsideAMaskHitOnlyInsideIt) {
    UiTestScene t;
    auto& mask = t.Add<UiMask>("Window", nullptr, UiLayout::At(UiAnchor::TopLeft, {100, 100}, {200, 200}));
    auto& big = t.Add<UiImage>("Big", &mask.Object(), Sprite{}, UiLayout::FullScreen());
    t.ui.Layout();
    EXPECT_TRUE(big.HitTest({150, 150}));
    // The picture covers the whole canvas, so just the mask, which ends at 300, can turn this
    // point away.
    EXPECT_FALSE(big.HitTest({500, 500}));
    // Drawing follows the same limit: the picture's material passes where the stencil equals the
    // mask's value.
    EXPECT_EQ(big.MaterialForRendering().StencilComparison(), UiMaterial::STENCIL_EQUAL);
}

// --- Lookup ---

TEST(UiRegistryTest, FindsByStableNamePreferringTheVisibleOne) {
    UiTestScene t;
    auto& panel = t.Add<UiPanel>("_shopPanel", nullptr, Sprite{});
    auto& hiddenBuy = t.Add<UiButton>("_buyButton", &panel.Object(), Sprite{});
    auto& other = t.Add<UiPanel>("_otherPanel", nullptr, Sprite{});
    auto& visibleBuy = t.Add<UiButton>("_buyButton", &other.Object(), Sprite{});
    panel.SetVisible(false);
    // The hidden button was created first, so creation order alone would have found the wrong one.
    EXPECT_EQ(t.ui.Find("_buyButton"), &visibleBuy);
    EXPECT_EQ(t.ui.FindAll("_buyButton").size(), 2u);
    other.SetVisible(false);
    // With both hidden there is no visible one to prefer, and the first created is returned
    // instead of nothing.
    EXPECT_EQ(t.ui.Find("_buyButton"), &hiddenBuy);
    EXPECT_FALSE(t.ui.Find("_buyButton")->IsVisible());
    EXPECT_EQ(t.ui.Find<UiPanel>("_shopPanel"), &panel);
    EXPECT_EQ(t.ui.Find("_missing"), nullptr);
}

TEST(UiRegistryTest, WidgetsCreatedHiddenAreFoundToo) {
    UiTestScene t;
    Engine::SceneObject& o = t.scene.CreateObject("_settingPanel");
    // The object is switched off before the widget is added, so the widget has to be registered
    // without ever having been active.
    o.SetActive(false);
    o.AddComponent<UiPanel>(Sprite{});
    ASSERT_NE(t.ui.Find("_settingPanel"), nullptr);
    EXPECT_FALSE(t.ui.Find("_settingPanel")->IsVisible());
}
