/*
 * Exercises several small UI widgets inside a headless test scene, driving them by pointer input
 * and stepped frames and then reading back counters, sizes, scales or recorded draw calls. Pointer
 * positions and layouts are given in a 1080 by 1920 canvas, while the painter records at half
 * that, 540 by 960. Tests that depend on time advance the scene themselves, so the number of
 * frames run is part of what they check. The icon fitter's size arithmetic is called directly,
 * without a scene, except where a real image is fitted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/ui/RecordingPainter.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTestScene.h"
#include "ui/ButtonTapHold.h"
#include "ui/Image_ReverseMask.h"
#include "ui/Rotate.h"
#include "ui/StaticImageSpriteFitter.h"
#include "ui/TweenAnimationPanel.h"

using namespace Mirewick;
using Engine::Vec2;

// --- Tap and hold ---

class ButtonTapHoldTest : public ::testing::Test {
protected:
    EngineTest::UiTestScene t;
    // Both pointers refer to objects that live in the scene `t`, so they are valid for as long as
    // the fixture is.
    ButtonTapHold* tapHold = nullptr;
    Engine::UiButton* button = nullptr;
    int taps = 0;
    int holds = 0;

    void SetUp() override {
        button = &t.Add<Engine::UiButton>("_backspaceButton", nullptr, Engine::Sprite{},
                                          Engine::UiLayout::At(Engine::UiAnchor::Center, {}, {200, 200}));
        tapHold = &button->Object().AddComponent<ButtonTapHold>();
        // The two actions just count, so a test can tell "ran once" from "ran twice" as well as
        // from "never ran".
        tapHold->TapAction = [this] { ++taps; };
        tapHold->HoldAction = [this] { ++holds; };
    }
    /// Holds the button for `seconds` of frames, then releases it.
    void PressFor(float seconds) {
        t.Press({540, 960});
        // Rounding keeps a quotient such as 11.99 from being cut to 11. The loop starts at 1 and
        // so runs one frame fewer than the rounded count: with 60 frames a second, 0.2 s gives 12
        // and 11 frames run here.
        for (int i = 1; i < int(std::lround(seconds / EngineTest::UiTestScene::DT)); ++i) {
            t.Frame();
        }
        t.Release({540, 960});
    }
};

TEST_F(ButtonTapHoldTest, AQuickPressIsATap) {
    PressFor(0.2f);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(holds, 0);
    EXPECT_FALSE(tapHold->isHold);
}

TEST_F(ButtonTapHoldTest, ALongPressHoldsOnceAndTheReleaseDoesNothing) {
    PressFor(0.5f);
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(holds, 1);
}

TEST_F(ButtonTapHoldTest, TheHoldFiresOnlyOnceTheDelayIsStrictlyPassed) {
    // Calling the handler directly leaves out the input system, so the time held is exactly the
    // sum of the two steps below and not a whole number of frames.
    tapHold->OnPointerDown({});
    t.scene.Step(0.3f);  // exactly the delay: not yet
    EXPECT_EQ(holds, 0);
    EXPECT_TRUE(tapHold->isHold);
    t.scene.Step(0.001f);
    EXPECT_EQ(holds, 1);
    // The hold has already fired, so this release must not count as a tap too.
    tapHold->OnPointerUp({});
    EXPECT_EQ(taps, 0);
}

TEST_F(ButtonTapHoldTest, ACancelledOrHiddenPressRunsNeither) {
    t.Press({540, 960});
    // The cancel arrives as input within a frame. The 40 frames that follow last about 0.67 s,
    // well past the 0.3 s delay, so a press that was still running would show up as a hold.
    t.Frame([&] { t.input.PointerCancel(0); });
    for (int i = 0; i < 40; ++i) {
        t.Frame();
    }
    t.Press({540, 960});
    // Hiding the button drops the press, and showing it again straight away must not revive it,
    // even though the pointer was never released.
    button->SetVisible(false);
    button->SetVisible(true);
    for (int i = 0; i < 40; ++i) {
        t.Frame();
    }
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(holds, 0);
}

TEST_F(ButtonTapHoldTest, ActionEndsThePressAndToleratesNoAction) {
    tapHold->OnPointerDown({});
    // A null action is accepted and still ends the press. The release that follows then finds no
    // press to turn into a tap.
    tapHold->Action(nullptr);
    EXPECT_FALSE(tapHold->isHold);
    tapHold->OnPointerUp({});
    EXPECT_EQ(taps, 0);
}

// --- Icon fitter ---

TEST(StaticImageSpriteFitterTest, GrowsAndShrinksInTenPercentSteps) {
    // Each case gives the allowed range, the native size and the size expected after whole steps.
    // A grow step multiplies both sides by 1.1 and a shrink step by 0.9, so the proportions are
    // kept and the result rarely lands exactly on a limit.
    struct Case {
        const char* what;
        Vec2 min, max, native, expected;
    };
    // 64 needs five grow steps to reach 100, since four give 93.7 and five give 103.07. 400 needs
    // seven shrink steps to get under 200, since six give 212.6 and seven give 191.3.
    const Case cases[] = {
        {"small icon grows to the minimum", {100, 100}, {120, 120}, {64, 64}, {64 * 1.61051f, 64 * 1.61051f}},
        {"wide icon shrinks in seven steps",
         {50, 50},
         {200, 200},
         {400, 100},
         {400 * 0.4782969f, 100 * 0.4782969f}},
        {"already fitting", {50, 50}, {200, 200}, {120, 80}, {120, 80}},
        // Grows 17 steps to 323.5 (past the minimum), then shrinks 12 steps to fit the maximum.
        {"max below min: shrinking wins", {300, 300}, {100, 100}, {64, 64}, {91.36f, 91.36f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec2 size = StaticImageSpriteFitter::CheckingSize(c.min, c.max, c.native, false, false);
        EXPECT_NEAR(size.x, c.expected.x, 0.01f);
        EXPECT_NEAR(size.y, c.expected.y, 0.01f);
    }
    const Vec2 grown = StaticImageSpriteFitter::CheckingSize({100, 100}, {120, 120}, {64, 64}, false, false);
    EXPECT_NEAR(grown.x, 103.07f, 0.01f);
    const Vec2 shrunk = StaticImageSpriteFitter::CheckingSize({50, 50}, {200, 200}, {400, 100}, false, false);
    EXPECT_NEAR(shrunk.x, 191.3f, 0.05f);
    EXPECT_NEAR(shrunk.y, 47.8f, 0.05f);  // below the minimum: the shrink step does not look back
}

TEST(StaticImageSpriteFitterTest, DegenerateSizesEndInsteadOfLoopingForever) {
    // Repeated scaling cannot move infinity, and comparisons with NaN are false, so neither can be
    // relied on to end a loop that waits for a size to come into range.
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // No height: it can never grow to a minimum, so it is left as it is.
    EXPECT_EQ(StaticImageSpriteFitter::CheckingSize({100, 100}, {200, 200}, {64, 0}, false, false),
              (Vec2{64, 0}));
    EXPECT_EQ(StaticImageSpriteFitter::CheckingSize({100, 100}, {200, 200}, {0, 0}, false, false),
              (Vec2{0, 0}));
    // Too wide and no height: still shrinks to the maximum width.
    EXPECT_LE(StaticImageSpriteFitter::CheckingSize({10, 10}, {200, 200}, {400, 0}, false, false).x, 200.0f);
    // Infinity times 0.9 is still infinity, so the width comes back unchanged.
    EXPECT_EQ(StaticImageSpriteFitter::CheckingSize({100, 100}, {200, 200}, {inf, 10}, false, false).x, inf);
    EXPECT_EQ(StaticImageSpriteFitter::CheckingSize({inf, inf}, {nan, nan}, {64, 64}, false, false),
              (Vec2{64, 64}));
    // A positive size times 0.9 stays at or above zero and can never get down to -1. The call has
    // to return all the same, and with a size that has not turned negative.
    const Vec2 negativeMax = StaticImageSpriteFitter::CheckingSize({0, 0}, {-1, -1}, {64, 64}, false, false);
    EXPECT_GE(negativeMax.x, 0.0f);
}

TEST(StaticImageSpriteFitterTest, FlagsSkipTheirStep) {
    // The last flag turns growing off, so 64 stays below the minimum of 100. In the next call the
    // flag before it turns shrinking off, so 400 stays above the maximum of 200.
    EXPECT_EQ(StaticImageSpriteFitter::CheckingSize({100, 100}, {120, 120}, {64, 64}, false, true),
              (Vec2{64, 64}));
    EXPECT_EQ(StaticImageSpriteFitter::CheckingSize({50, 50}, {200, 200}, {400, 100}, true, false),
              (Vec2{400, 100}));
}

TEST(StaticImageSpriteFitterTest, FitsAnImageFromItsSpritesNativeSize) {
    EngineTest::UiTestScene t;
    auto& icon = t.Add<Engine::UiImage>("_icon", nullptr, Engine::Sprite("items/Tea.svg", {96, 96}));
    // This size must be ignored, as fitting starts from the sprite's native 96. One grow step
    // gives 105.6, whereas starting from 500 would take fourteen shrink steps and end near 114.4.
    icon.Layout().size = {500, 500};
    StaticImageSpriteFitter::FitImageSprite({100, 100}, {120, 120}, icon);
    EXPECT_NEAR(icon.Layout().size.x, 96 * 1.1f, 0.01f);
}

// --- Reverse mask ---

TEST(Image_ReverseMaskTest, DrawsAroundTheHoleAndLetsPressesThroughIt) {
    EngineTest::UiTestScene t;
    // The button is added before the dim, so it lies beneath it and is drawn first. The hole has
    // the same rectangle as the button and therefore uncovers exactly that.
    auto& target =
        t.Add<Engine::UiButton>("_highlighted", nullptr, Engine::Sprite{},
                                Engine::UiLayout::At(Engine::UiAnchor::TopLeft, {400, 800}, {200, 200}));
    int clicks = 0;
    target.OnClick += [&] { ++clicks; };
    auto& hole = t.Add<Engine::UiMask>(
        "_tutorialHole", nullptr, Engine::UiLayout::At(Engine::UiAnchor::TopLeft, {400, 800}, {200, 200}));
    auto& dim = t.Add<Image_ReverseMask>("_tutorialDim", &hole.Object(), Engine::Sprite{},
                                         Engine::UiLayout::FullScreen());
    dim.SetColor({0, 0, 0, 0.6f});

    // 6 is the engine's value for "not equal": the dim is drawn where the stencil does not match
    // the mask, the opposite of an ordinary masked image.
    EXPECT_EQ(dim.MaterialForRendering().GetInt(Image_ReverseMask::STENCIL_COMP_VARIABLE_ID), 6);
    EXPECT_EQ(dim.tempMaterial.StencilComparison(), Engine::UiMaterial::STENCIL_NOT_EQUAL);

    EngineTest::RecordingPainter painter;
    t.ui.Draw(painter);
    const auto fills = painter.Of("fill");
    // The target button's own fill, then the dim in four bands, none over the hole.
    ASSERT_EQ(fills.size(), 5u);
    float area = 0.0f;
    // Starts at 1 to leave out the button's fill. What counts is the part of each fill inside its
    // clip, because the rectangle alone may reach further than what is painted.
    for (std::size_t i = 1; i < fills.size(); ++i) {
        ASSERT_TRUE(fills[i].clip.has_value());
        const Engine::Rect visible = Engine::Intersect(fills[i].rect, *fills[i].clip);
        area += visible.w * visible.h;
        // The hole at (400, 800), 200 on a side, becomes (200, 400), 100 on a side, at the
        // painter's half scale.
        const Engine::Rect overHole = Engine::Intersect(visible, {200, 400, 100, 100});
        EXPECT_EQ(overHole.w * overHole.h, 0.0f);
    }
    // 518400 less the hole's 10000 leaves 508400. A gap between bands, or two bands overlapping
    // and darkening the dim twice, would change the sum.
    EXPECT_NEAR(area, 540.0f * 960.0f - 100.0f * 100.0f, 1.0f);

    t.Tap({500, 900});  // through the hole
    EXPECT_EQ(clicks, 1);
    t.Tap({100, 100});  // the dim stops it
    EXPECT_EQ(clicks, 1);
    // The dim also counts as interface where it blocks, so a press there is reported as being over
    // the UI.
    EXPECT_TRUE(t.ui.IsOverInterface(t.Screen({100, 100})));
}

// --- Panel animation ---

TEST(TweenAnimationPanelTest, OpenPanelStartsAtFullSizePopsAndSettles) {
    EngineTest::UiTestScene t;
    auto& panel = t.Add<Engine::UiPanel>("_settingPanel", nullptr, Engine::Sprite{});
    auto& anim = panel.Object().AddComponent<TweenAnimationPanel>();
    // Starts from a wrong scale to show that OpenPanel sets full size itself, at once and before
    // any frame has run.
    panel.Object().SetLocalScale({0.3f, 0.3f, 1.0f});
    anim.OpenPanel();
    EXPECT_EQ(panel.Object().LocalScale(), (Engine::Vec3{1, 1, 1}));
    float largest = 0.0f;
    for (int i = 0; i < 10; ++i) {
        t.Frame();
        // Records the peak over the frames, since the pop rises above full size and falls back,
        // and a single sample could miss it.
        largest = std::max(largest, panel.Object().LocalScale().x);
    }
    EXPECT_GT(largest, 1.1f);
    anim.OpenPanel();  // again while running: starts over, one animation at a time
    for (int i = 0; i < 30; ++i) {
        t.Frame();
    }
    EXPECT_FALSE(anim.IsAnimating());
    EXPECT_EQ(panel.Object().LocalScale(), (Engine::Vec3{1, 1, 1}));
}

TEST(TweenAnimationPanelTest, AHiddenPanelStartsNothingAndPopsWhenItShows) {
    EngineTest::UiTestScene t;
    auto& root = t.Add<Engine::UiPanel>("MilestonePanel", nullptr, Engine::Sprite{});
    auto& board = root.Object().CreateChild("MilestoneBoard");
    board.AddComponent<Engine::UiPanel>(Engine::Sprite{}, Engine::UiLayout::At({}, {}, {400, 400}));
    auto& anim = board.AddComponent<TweenAnimationPanel>();
    // The parent is switched off, not the board itself, so the animation has to notice that it is
    // inactive through its ancestors.
    root.Object().SetActive(false);
    t.Frame();

    Engine::LogCapture log;
    anim.OpenPanel();
    EXPECT_FALSE(anim.IsAnimating());
    // The request is remembered instead of started. Activating the parent then starts it
    // immediately, with no frame in between, and uses the request up.
    EXPECT_TRUE(anim.IsOpeningPending());
    root.Object().SetActive(true);
    EXPECT_TRUE(anim.IsAnimating());
    EXPECT_FALSE(anim.IsOpeningPending());
    t.Frame();
    t.Frame();
    EXPECT_GT(board.LocalScale().x, 1.0f);

    // Closed halfway: the panel is back at its size, and showing it again unasked plays nothing.
    root.Object().SetActive(false);
    EXPECT_FALSE(anim.IsAnimating());
    EXPECT_EQ(board.LocalScale(), (Engine::Vec3{1, 1, 1}));
    root.Object().SetActive(true);
    EXPECT_FALSE(anim.IsAnimating());
    // Covers everything since the capture began: waiting for the panel to show must not first try
    // to start a routine on an inactive object.
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Warning, "Routine not started"));
}

// --- Spinning ---

TEST(RotateTest, TurnsAHundredDegreesASecondAboutTheUprightAxis) {
    EngineTest::UiTestScene t;
    auto& coin =
        t.Add<Engine::UiImage>("_spinningPebble", nullptr, Engine::Sprite("ui/pebble.svg", {96, 96}));
    auto& rotate = coin.Object().AddComponent<Rotate>();
    coin.Object().SetLocalRotation(15.0f);
    t.Frame();  // first frame: picks up the angles (and turns for that frame)
    EXPECT_FLOAT_EQ(rotate.angle.z, 15.0f);
    // With the first frame this makes 54 frames, or 0.9 s, which at 100 degrees a second is 90
    // degrees.
    for (int i = 0; i < 53; ++i) {
        t.Frame();
    }
    EXPECT_NEAR(rotate.angle.y, 90.0f, 0.5f);
    // Half a degree off edge-on still gives a width of only about 0.009, so this tolerance agrees
    // with the one on the angle.
    EXPECT_NEAR(coin.Turn().x, 0.0f, 0.01f);  // edge-on
    EXPECT_FLOAT_EQ(coin.Turn().y, 1.0f);
    EXPECT_FLOAT_EQ(coin.Object().LocalRotation(), 15.0f);
}
