/*
 * Plays the platform's part towards an Input object: opens frames with BeginFrame, feeds it
 * pointer, wheel, back key and application events, then checks the answers of its queries. The
 * call order carries the meaning, since an event counts for the frame opened by the latest
 * BeginFrame, and the next BeginFrame ages the phases, zeroes the deltas and drops touches that
 * have lifted. Pause and quit are state rather than frame events, so they are checked apart from
 * that cycle.
 */
#include <gtest/gtest.h>

#include "engine/Input.h"

using namespace Engine;

namespace {
// GoogleTest builds a new fixture for each test, so no touch, claim or subscriber carries over
// from one test to the next.
struct InputFixture : ::testing::Test {
    Input input;
};
}  // namespace

TEST_F(InputFixture, APressGoesThroughItsPhasesFrameByFrame) {
    input.BeginFrame();
    input.PointerDown(0, {10, 20});
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_TRUE(input.GetPointerDown(0));
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Began);

    input.BeginFrame();
    EXPECT_FALSE(input.GetPointerDown(0));
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Stationary);
    input.PointerMove(0, {15, 18});
    input.PointerMove(0, {17, 18});
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Moved);
    // Both moves of the frame add up: (10, 20) to (15, 18) gives (5, -2), and on to (17, 18) adds
    // (2, 0), which makes (7, -2). A delta holding just the last event would be (2, 0).
    EXPECT_EQ(input.Touches()[0].delta, (Vec2{7, -2}));

    input.BeginFrame();
    EXPECT_EQ(input.Touches()[0].delta, (Vec2{0, 0}));
    input.PointerUp(0, {18, 18});
    EXPECT_TRUE(input.GetPointerUp(0));
    EXPECT_FALSE(input.IsPointerHeld(0));
    EXPECT_EQ(input.TouchCount(), 1);  // still reported in the frame it lifted
    EXPECT_EQ(input.Touches()[0].startPosition, (Vec2{10, 20}));

    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_EQ(input.PointerPosition(0), (Vec2{18, 18}));  // the mouse keeps its last position
}

TEST_F(InputFixture, PressAndReleaseInOneFrameAreBothSeen) {
    input.BeginFrame();
    input.PointerDown(0, {5, 5});
    input.PointerUp(0, {6, 5});
    EXPECT_TRUE(input.GetPointerDown(0));
    EXPECT_TRUE(input.GetPointerUp(0));
}

TEST_F(InputFixture, TouchesAreListedByIdWithTheirOwnDeltas) {
    input.BeginFrame();
    input.PointerDown(1, {300, 300});
    // Pointer 1 went down first, so finding id 0 at index 0 shows sorting by id, not by arrival.
    input.PointerDown(0, {100, 100});
    input.BeginFrame();
    input.PointerMove(1, {320, 300});
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.Touches()[0].id, 0);
    EXPECT_EQ(input.Touches()[1].delta, (Vec2{20, 0}));
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Stationary);
}

TEST_F(InputFixture, EventsForUnknownPointersAreIgnored) {
    input.BeginFrame();
    input.PointerMove(3, {1, 1});
    input.PointerUp(3, {1, 1});
    input.PointerCancel(3);
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputFixture, AClaimLastsUntilThePointerLifts) {
    input.BeginFrame();
    input.ClaimPointer(0);  // nothing down yet: no claim
    input.PointerDown(0, {1, 1});
    EXPECT_FALSE(input.IsPointerClaimed(0));
    input.ClaimPointer(0);
    EXPECT_TRUE(input.IsPointerClaimed(0));
    input.BeginFrame();
    EXPECT_TRUE(input.IsPointerClaimed(0));
    input.PointerUp(0, {1, 1});
    EXPECT_TRUE(input.IsPointerClaimed(0));  // the release belongs to the widget too
    input.BeginFrame();
    // The same id is pressed again, and the claim of the earlier press must not pass to it.
    input.PointerDown(0, {2, 2});
    EXPECT_FALSE(input.IsPointerClaimed(0));
}

TEST_F(InputFixture, WheelAndBackKeyLastOneFrame) {
    input.BeginFrame();
    input.AddWheel({0, 1});
    input.AddWheel({0, 2});
    input.PressBack();
    EXPECT_EQ(input.WheelDelta(), (Vec2{0, 3}));
    EXPECT_TRUE(input.BackPressed());
    input.BeginFrame();
    EXPECT_EQ(input.WheelDelta(), (Vec2{0, 0}));
    EXPECT_FALSE(input.BackPressed());
}

TEST_F(InputFixture, PauseAndResumeAreRaisedOncePerChange) {
    int pauses = 0, resumes = 0, quits = 0;
    input.OnPause += [&] { ++pauses; };
    input.OnResume += [&] { ++resumes; };
    input.OnQuit += [&] { ++quits; };
    input.NotifyResume();  // not paused: nothing
    input.NotifyPause();
    input.NotifyPause();  // minimised and sent to the background: one pause
    EXPECT_TRUE(input.IsPaused());
    input.NotifyResume();
    input.NotifyQuit();
    input.BeginFrame();
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 1);
    EXPECT_EQ(quits, 1);
    // Unlike BackPressed, the quit request outlasts the BeginFrame above.
    EXPECT_TRUE(input.QuitRequested());
}
