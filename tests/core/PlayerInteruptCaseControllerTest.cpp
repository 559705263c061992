/*
 * Checks the queue that shows interrupting prompts one after another. Cases enter through
 * StaticPlayerInteruptEvents::AddToQueue, and PlayerInteruptCaseController starts them by urgency
 * once the game is ready, the previous case is completed and the player is free after a short
 * wait. Fake cases log their start in one shared list, and a driver with a fixed frame length
 * turns frames into game seconds. The tests measure the order, the length of the waits, and how
 * the controller goes idle, resumes and cleans up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/PlayerInteruptCaseController.h"
#include "core/StaticEventsManager.h"
#include "core/StaticFrogManager.h"
#include "core/StaticPlayerBusyState.h"
#include "engine/Scene.h"

using namespace Mirewick;
using Level = IInteruptCase::Priority_Level;
using Mirewick::World::StaticPlayerBusyState;

namespace {

/// A prompt that records when it starts and stays open until the test finishes it.
class FakeCase : public IInteruptCase {
public:
    // The list is kept by reference and shared by the cases of a fixture, so it must outlive them
    // and shows their common order.
    FakeCase(std::string name, Level level, std::vector<std::string>& started)
        : _name(std::move(name)), _level(level), _started(started) {}

    Level PriorityLevel() const override { return _level; }
    bool IsInteruptCompleted() const override { return _completed; }
    void SetIsInteruptCompleted(bool completed) override { _completed = completed; }
    void StartInteruptAction() override { _started.push_back(_name); }

    void Finish() { _completed = true; }

private:
    std::string _name;
    Level _level;
    std::vector<std::string>& _started;
    // True until the controller starts the case and sets it to false; from then on it stays false
    // until the test calls Finish().
    bool _completed = true;
};

// Coarse on purpose or not, this length sets the precision of every measured time: a wait can be
// seen in steps of 0.1 s, which is why the tests check a range.
constexpr float FRAME = 0.1f;

struct InteruptQueueFixture : ::testing::Test {
    // The static event and busy states are shared between tests, so they are initialised again
    // before the controller is created.
    InteruptQueueFixture() {
        StaticEventsManager::Initialize();
        StaticPlayerBusyState::Initialize();
        controller = &scene.CreateObject("InteruptQueue").AddComponent<PlayerInteruptCaseController>();
    }

    FakeCase& MakeCase(const std::string& name, Level level) {
        // Held through unique_ptr so that the returned reference, and the pointer given to the
        // queue, stay valid when the vector grows.
        cases.push_back(std::make_unique<FakeCase>(name, level, started));
        return *cases.back();
    }
    FakeCase& Queue(const std::string& name, Level level) {
        FakeCase& c = MakeCase(name, level);
        // The controller installs this entry and removes it when destroyed, so queueing needs a
        // living controller.
        StaticPlayerInteruptEvents::AddToQueue(&c);
        return c;
    }
    static void RaiseGameReady() { StaticEventsManager::OnGameReady.Invoke(); }

    /// Runs frames until `count` cases have started; the game seconds that took, or -1.
    double SecondsUntilStarted(std::size_t count, double limit = 10.0) {
        int frames = 0;
        const bool ok = driver.RunUntil(
            [&] {
                if (started.size() >= count) {
                    return true;
                }
                // Counts the checks that found too few cases. Six of them give 0.6 s, and a count
                // already reached gives 0.
                ++frames;
                return false;
            },
            int(limit / FRAME));
        // The default limit allows 99 frames, not 100: 0.1f is slightly above 0.1, so the division
        // gives 99.99999 and the cast cuts it down.
        return ok ? frames * double(FRAME) : -1.0;
    }

    /// Starts each case in turn, finishing it as soon as it shows; the order they started in.
    std::vector<std::string> DrainQueue(std::size_t expected) {
        for (std::size_t i = started.size(); i < expected; ++i) {
            // EXPECT and not ASSERT, because the ASSERT macros need a function that returns void.
            EXPECT_GE(SecondsUntilStarted(i + 1), 0.0) << "case " << i << " never started";
            for (auto& c : cases) {
                // Also reaches cases still waiting in the queue. For them nothing changes, as
                // their flag stays true until the controller starts them.
                c->Finish();
            }
        }
        return started;
    }

    Engine::Scene scene;
    Engine::FixedStepDriver driver{scene, FRAME};
    PlayerInteruptCaseController* controller = nullptr;
    std::vector<std::unique_ptr<FakeCase>> cases;
    std::vector<std::string> started;
};

struct ArrivalCase {
    std::string name;
    std::vector<std::pair<std::string, Level>> arrivals;
    std::vector<std::string> expectedOrder;
};

[[maybe_unused]] void PrintTo(const ArrivalCase& c, std::ostream* os) {
    *os << c.name;
}

struct InteruptOrderTest : InteruptQueueFixture, ::testing::WithParamInterface<ArrivalCase> {};

}  // namespace

TEST_P(InteruptOrderTest, MostUrgentLevelFirstThenArrivalOrder) {
    const ArrivalCase& c = GetParam();
    // Everything is queued before game-ready, so the controller has the whole set in hand when it
    // picks the first case. In "Mixed", n1 arrives first but waits for urgent, tutorial and first,
    // and it precedes n2 only by arrival.
    for (const auto& [name, level] : c.arrivals) {
        Queue(name, level);
    }
    RaiseGameReady();
    EXPECT_EQ(DrainQueue(c.expectedOrder.size()), c.expectedOrder);
}

INSTANTIATE_TEST_SUITE_P(
    Arrivals, InteruptOrderTest,
    ::testing::Values(ArrivalCase{"WarningBeforeEarlierDailyReward",
                                  {{"daily", Level::First}, {"warning", Level::Urgent}},
                                  {"warning", "daily"}},
                      ArrivalCase{"SameLevelInArrivalOrder",
                                  {{"a", Level::Normal}, {"b", Level::Normal}, {"c", Level::Normal}},
                                  {"a", "b", "c"}},
                      ArrivalCase{"Mixed",
                                  {{"n1", Level::Normal},
                                   {"last", Level::Last},
                                   {"tutorial", Level::Tutorial},
                                   {"urgent", Level::Urgent},
                                   {"n2", Level::Normal},
                                   {"first", Level::First}},
                                  {"urgent", "tutorial", "first", "n1", "n2", "last"}}),
    [](const ::testing::TestParamInfo<ArrivalCase>& info) { return info.param.name; });

TEST_F(InteruptQueueFixture, CasesQueuedDuringStartUpWaitForGameReady) {
    Queue("tutorial", Level::Tutorial);
    driver.AdvanceSeconds(5.0);
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(controller->IsProceed());

    RaiseGameReady();
    EXPECT_TRUE(controller->IsGameReady());
    // The wait is counted from game-ready; the five seconds spent before it do not shorten it.
    const double waited = SecondsUntilStarted(1);
    EXPECT_GE(waited, PlayerInteruptCaseController::SUDDEN_INTERUPT_AWAIT_TIME);
    EXPECT_LE(waited, 0.8);
}

TEST_F(InteruptQueueFixture, StartingACaseMarksItUncompleted) {
    RaiseGameReady();
    // Queued after game-ready this time, so adding the case is itself what sets the controller to
    // work.
    FakeCase& daily = Queue("daily", Level::First);
    ASSERT_TRUE(daily.IsInteruptCompleted());
    ASSERT_GE(SecondsUntilStarted(1), 0.0);
    EXPECT_FALSE(daily.IsInteruptCompleted());
    EXPECT_EQ(controller->LastInteruptCase(), &daily);
}

TEST_F(InteruptQueueFixture, NextCaseWaitsForCompletionThenHalfASecondOfCalm) {
    RaiseGameReady();
    FakeCase& warning = Queue("warning", Level::Urgent);
    ASSERT_GE(SecondsUntilStarted(1), 0.0);

    Queue("milestone", Level::Normal);
    // An open case has no time limit: 30 seconds pass and the milestone is still held back.
    driver.AdvanceSeconds(30.0);  // the warning is still open
    EXPECT_EQ(started.size(), 1u);

    warning.Finish();
    // Finishing does not start the next case at once; a new wait begins and is measured from here.
    const double waited = SecondsUntilStarted(2);
    EXPECT_GE(waited, PlayerInteruptCaseController::SUDDEN_INTERUPT_AWAIT_TIME);
    EXPECT_LE(waited, 0.8);
}

TEST_F(InteruptQueueFixture, WaitsWhileThePlayerIsBusyThenForCalmAgain) {
    RaiseGameReady();
    StaticEventsManager::OnPanelActiveStateChange.Invoke(true);
    Queue("daily", Level::First);
    driver.AdvanceSeconds(20.0);
    EXPECT_TRUE(started.empty());

    StaticEventsManager::OnPanelActiveStateChange.Invoke(false);
    // The 20 seconds spent waiting behind the panel do not count as calm, so the full wait is
    // still due after it closes.
    const double waited = SecondsUntilStarted(1);
    EXPECT_GE(waited, PlayerInteruptCaseController::SUDDEN_INTERUPT_AWAIT_TIME);
    EXPECT_LE(waited, 1.0);
}

TEST_F(InteruptQueueFixture, OnlyTheCheckAtTheEndOfTheWaitCounts) {
    RaiseGameReady();
    Queue("daily", Level::First);
    driver.AdvanceSeconds(0.2);
    StaticEventsManager::OnEditingModeStateChanged.Invoke(true);  // a brief tap into edit mode
    driver.AdvanceSeconds(0.1);
    StaticEventsManager::OnEditingModeStateChanged.Invoke(false);
    // Edit mode is on from 0.2 s to 0.3 s, and those 0.3 s are added to the measured rest. Had the
    // tap restarted the half-second, the start would come no earlier than 0.3 + 0.5 = 0.8 s, above
    // the bound of 0.75.
    const double waited = 0.3 + SecondsUntilStarted(1);
    EXPECT_LE(waited, 0.75);  // no second half-second was added
}

TEST_F(InteruptQueueFixture, AddingWhileWorkingDoesNotStartASecondRoutine) {
    RaiseGameReady();
    Queue("warning", Level::Urgent);
    ASSERT_EQ(scene.Routines().RunningCount(), 1u);
    Queue("daily", Level::First);
    Queue("tutorial", Level::Tutorial);
    // Two routines would show two prompts at the same time. The later cases join the running one,
    // and since no frame has passed, tutorial can still overtake daily.
    EXPECT_EQ(scene.Routines().RunningCount(), 1u);
    EXPECT_TRUE(controller->IsProceed());
    EXPECT_EQ(DrainQueue(3), (std::vector<std::string>{"warning", "tutorial", "daily"}));
}

TEST_F(InteruptQueueFixture, GoesIdleWhenEmptyAndWakesForTheNextCase) {
    RaiseGameReady();
    FakeCase& first = Queue("first", Level::Normal);
    ASSERT_GE(SecondsUntilStarted(1), 0.0);
    first.Finish();
    // Long enough for the routine to find the queue empty and end, which also clears the last
    // case.
    driver.AdvanceSeconds(2.0);
    EXPECT_FALSE(controller->IsProceed());
    EXPECT_EQ(controller->LastInteruptCase(), nullptr);
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);

    Queue("second", Level::Normal);
    EXPECT_TRUE(controller->IsProceed());
    // The count includes the case started earlier, so 2 means that one more has started.
    EXPECT_GE(SecondsUntilStarted(2), 0.0);
}

TEST_F(InteruptQueueFixture, ResumesAfterItsObjectWasSwitchedOffAndOn) {
    RaiseGameReady();
    Queue("daily", Level::First);
    // Switching the object off stops the work, but the queued case is kept and starts after the
    // object is switched on again, without a new AddToQueue call.
    controller->Object().SetActive(false);
    driver.AdvanceSeconds(2.0);
    EXPECT_TRUE(started.empty());
    controller->Object().SetActive(true);
    EXPECT_GE(SecondsUntilStarted(1), 0.0);
}

TEST_F(InteruptQueueFixture, LeavesTheEntryAndGameReadyWhenDestroyed) {
    controller->Object().Destroy();
    driver.Advance(1);
    // Both are static and outlive the controller; left in place, they would call into a freed
    // object.
    EXPECT_FALSE(StaticPlayerInteruptEvents::AddToQueue);
    EXPECT_FALSE(StaticEventsManager::OnGameReady.HasListeners());
}
