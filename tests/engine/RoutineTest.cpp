/*
 * Checks when routines, written as coroutines, start, resume and end in relation to the frames of
 * a scene. A test starts a routine on a component, advances the scene by a number of fixed steps
 * and compares the lines the routine has logged. A start runs the body at once up to its first
 * wait; after that, progress comes only from advancing frames. Stopping, deactivating or
 * destroying the owner, and throwing, are the ways a routine ends early.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Scene.h"

using namespace Engine;

namespace {

class Host : public Component {};

struct RoutineFixture : ::testing::Test {
    Scene scene;
    SceneObject& obj = scene.CreateObject("host");
    Host& host = obj.AddComponent<Host>();
    std::vector<std::string> log;
    // A quarter of a second per frame is exact in binary, so a wait of 1.0 s ends on the fourth
    // frame with no rounding. The driver refers to the scene and is therefore declared after it.
    FixedStepDriver driver{scene, 0.25f};
};

// The list is held by reference across the wait, so it has to outlive the routine.
Routine Seconds(std::vector<std::string>& log, double s) {
    log.push_back("start");
    co_await WaitSeconds{s};
    log.push_back("end");
}

}  // namespace

TEST_F(RoutineFixture, RunsAtOnceUpToItsFirstWait) {
    host.StartRoutine(Seconds(log, 1.0));
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
}

TEST_F(RoutineFixture, WaitSecondsCountsFrameTimeFromTheNextFrame) {
    auto h = host.StartRoutine(Seconds(log, 1.0));
    // Three frames make 0.75 s, which is not yet enough. The start itself contributes no time.
    driver.Advance(3);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_TRUE(h.IsRunning());
    driver.Advance(1);  // 4 × 0.25 s
    EXPECT_EQ(log.back(), "end");
    EXPECT_TRUE(h.IsDone());
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

TEST_F(RoutineFixture, WaitUntilAndWhileAreCheckedOncePerFrame) {
    int checks = 0;
    bool open = false;
    // The lambda is kept in a variable because a coroutine lambda reaches its captures through the
    // lambda object, which must live as long as the routine runs. The other tests with captures do
    // the same.
    auto body = [&]() -> Routine {
        co_await WaitUntil{[&] {
            ++checks;
            return open;
        }};
        log.push_back("until");
        co_await WaitWhile{[&] { return open; }};
        log.push_back("while");
    };
    host.StartRoutine(body());
    EXPECT_EQ(checks, 0);  // first checked on the next frame
    driver.Advance(5);
    EXPECT_EQ(checks, 5);
    open = true;
    driver.Advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"until"}));
    // The second wait holds for as long as the flag stays true, so these three frames add nothing
    // to the log.
    driver.Advance(3);
    EXPECT_EQ(log.size(), 1u);
    open = false;
    driver.Advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"until", "while"}));
}

// The draw hook marks the drawing step of the frame, so the order of the two entries shows that
// the routine resumes behind it.
TEST_F(RoutineFixture, EndOfFrameResumesAfterLateUpdateAndDrawing) {
    scene.SetDrawHook([&] { log.push_back("draw"); });
    auto body = [&]() -> Routine {
        co_await WaitEndOfFrame{};
        log.push_back("eof");
    };
    host.StartRoutine(body());
    driver.Advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"draw", "eof"}));
}

TEST_F(RoutineFixture, NestedRoutineRunsToItsEndInsideTheOuter) {
    auto inner = [&]() -> Routine {
        log.push_back("inner-start");
        co_await WaitSeconds{0.5};
        log.push_back("inner-end");
    };
    auto outer = [&]() -> Routine {
        log.push_back("outer-start");
        co_await inner();
        log.push_back("outer-end");
    };
    host.StartRoutine(outer());
    EXPECT_EQ(log, (std::vector<std::string>{"outer-start", "inner-start"}));
    // Two frames cover the 0.5 s, and the outer routine goes on in the frame in which the inner
    // one ends, with no extra frame between.
    driver.Advance(2);
    EXPECT_EQ(log, (std::vector<std::string>{"outer-start", "inner-start", "inner-end", "outer-end"}));
}

TEST_F(RoutineFixture, WaitAfterANestedRoutineEndsOnTime) {
    auto inner = [&]() -> Routine { co_await WaitNextFrame{}; };
    auto outer = [&]() -> Routine {
        co_await inner();
        log.push_back("inner-done");
        co_await WaitSeconds{1.0};
        log.push_back("waited");
        co_await inner();
        co_await WaitUntil{[] { return true; }};
        log.push_back("again");
    };
    auto h = host.StartRoutine(outer());
    driver.Advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"inner-done"}));
    // The second is counted from frame 1, where the nested routine ended, so it is over in frame
    // 5. The nested wait then takes frame 6, and the condition, though true from the start, is
    // first checked in frame 7.
    driver.Advance(4);
    EXPECT_EQ(log, (std::vector<std::string>{"inner-done", "waited"}));
    driver.Advance(2);
    EXPECT_EQ(log.back(), "again");
    EXPECT_TRUE(h.IsDone());
}

TEST_F(RoutineFixture, WaitsForAnotherStartedRoutine) {
    auto other = host.StartRoutine(Seconds(log, 1.0));
    auto waiter = [&]() -> Routine {
        co_await other;
        log.push_back("after-other");
    };
    // Started after the routine it waits for, which is why it can see that one's end within the
    // same frame.
    host.StartRoutine(waiter());
    driver.Advance(3);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    driver.Advance(1);  // the other ends in frame 4, and ran before the waiter was checked
    EXPECT_EQ(log, (std::vector<std::string>{"start", "end", "after-other"}));
}

TEST_F(RoutineFixture, StopsWhenOwnerIsDeactivatedOrDestroyed) {
    auto a = host.StartRoutine(Seconds(log, 1.0));
    // Deactivation ends the routine immediately, before any frame runs. Activating the object
    // again does not revive it, so ten more frames log no "end".
    obj.SetActive(false);
    EXPECT_TRUE(a.IsDone());
    obj.SetActive(true);
    driver.Advance(10);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));

    auto b = host.StartRoutine(Seconds(log, 1.0));
    obj.Destroy();
    // Unlike deactivation, destruction is checked only after a frame has passed.
    driver.Advance(1);
    EXPECT_TRUE(b.IsDone());
    driver.Advance(10);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "start"}));
}

TEST_F(RoutineFixture, DisablingTheComponentKeepsItsRoutines) {
    auto h = host.StartRoutine(Seconds(log, 0.5));
    host.SetEnabled(false);
    driver.Advance(2);
    EXPECT_TRUE(h.IsDone());
    EXPECT_EQ(log.back(), "end");
}

TEST_F(RoutineFixture, RoutineCanStopItself) {
    RoutineHandle self;
    auto body = [&]() -> Routine {
        // This wait lets StartRoutine return and fill the handle first. Without it the body would
        // call Stop on a handle that is still empty.
        co_await WaitNextFrame{};
        self.Stop();
        co_await WaitNextFrame{};
        log.push_back("never");
    };
    self = host.StartRoutine(body());
    driver.Advance(5);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

TEST_F(RoutineFixture, ExceptionEndsOnlyThatRoutineAndIsLogged) {
    LogCapture capture;
    auto body = []() -> Routine {
        co_await WaitNextFrame{};
        throw std::runtime_error("lily pad slipped");
    };
    auto h = host.StartRoutine(body());
    // Has the same owner as the throwing routine and needs one frame more, so its "end" shows that
    // the exception in frame 1 stopped neither the owner's other routines nor the frame loop.
    auto fine = host.StartRoutine(Seconds(log, 0.5));
    driver.Advance(2);
    EXPECT_TRUE(h.IsDone());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "lily pad slipped"));
    EXPECT_EQ(log.back(), "end");
}
