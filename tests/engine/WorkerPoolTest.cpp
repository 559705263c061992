/*
 * Checks that work given to a WorkerPool runs on a worker, or inside Submit itself when the pool
 * has zero threads, and that its result returns through the MainThreadQueue, which a frame drains
 * before its updates. Work tied to a component loses its result once that component is disabled or
 * destroyed, and routines can await work with co_await. The inline tests step frames by hand and
 * are fully ordered. The threaded ones hold workers at a Gate where an order matters, and mostly
 * run frames through Settle before they look at results.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Scene.h"
#include "engine/WorkerPool.h"

using namespace Engine;

namespace {

/// A component that records what happens to it and can act in its OnUpdate.
class Requester : public Component {
public:
    // Used for one update only; a test that wants another has to set it again.
    std::function<void(Requester&)> onUpdate;
    // Stays null unless a test wants updates recorded; the vector belongs to the test.
    std::vector<std::string>* log = nullptr;

protected:
    void OnUpdate(float) override {
        if (log) {
            log->push_back("update");
        }
        if (onUpdate) {
            // The function is moved out before it is called, so it may destroy this component or
            // set a new onUpdate without pulling away the code that is running. The explicit
            // nullptr is needed because a moved-from std::function may still hold something.
            auto once = std::move(onUpdate);
            onUpdate = nullptr;
            once(*this);
        }
    }
};

/// A scene with a main-thread queue and a pool of `threads` workers as its services.
struct PoolScene {
    // The body runs after all members exist, so the services are registered later than the
    // Requester is added. A component that looks for them in OnCreate has to be added after
    // construction, as Loader is below.
    explicit PoolScene(int threads) : pool(queue, threads) {
        scene.SetService<MainThreadQueue>(&queue);
        scene.SetService<WorkerPool>(&pool);
    }
    /// Runs frames until every submitted task was handed over or dropped (at most ten seconds).
    bool Settle() {
        // A steady clock cannot jump with the wall clock. When the time runs out the caller gets
        // false and fails its test, instead of a lost task hanging the whole run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Both counts are needed: InFlight covers tasks until their hand-over, and Pending also
        // covers actions that were posted to the queue directly.
        while (pool.InFlight() > 0 || queue.Pending() > 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            driver.Advance(1);
            // Gives the workers time to finish something between frames; without it the loop would
            // spin through frames at full speed.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    // The order of these members matters. The pool is built on the queue, and the driver and the
    // object on the scene, so those come first. Destruction runs backwards, so the pool ends its
    // workers while the queue they post to still exists.
    Scene scene;
    MainThreadQueue queue;
    WorkerPool pool;
    FixedStepDriver driver{scene};
    SceneObject& object = scene.CreateObject("requester");
    Requester& requester = object.AddComponent<Requester>();
};

/// Keeps a worker busy until released.
struct Gate {
    std::promise<void> open;
    // Work copies this shared future, so several tasks could wait on one gate. It is taken from
    // the promise above and therefore has to be declared after it.
    std::shared_future<void> opened = open.get_future().share();
    // May be called once per gate; a second set_value on the same promise throws.
    void Release() { open.set_value(); }
};

}  // namespace

// Pools of zero threads: everything on the test's thread, frame by frame.

struct WorkerPoolInline : ::testing::Test, PoolScene {
    WorkerPoolInline() : PoolScene(0) {}
    std::vector<std::string> log;
};

TEST_F(WorkerPoolInline, RunsWorkAtOnceAndHandsTheResultOverAtTheNextFrame) {
    const auto main = std::this_thread::get_id();
    std::thread::id worker;
    int delivered = 0;
    pool.Submit(
        [&] {
            worker = std::this_thread::get_id();
            return 42;
        },
        [&](int v) {
            EXPECT_EQ(v, 42);
            ++delivered;
        });
    EXPECT_EQ(worker, main);
    EXPECT_EQ(delivered, 0) << "never handed over inside Submit";
    // A task counts as in flight until its result is handed over, not just until its work has run.
    // Settle relies on this.
    EXPECT_EQ(pool.InFlight(), 1u);
    driver.Advance(1);
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(pool.InFlight(), 0u);
    driver.Advance(3);
    EXPECT_EQ(delivered, 1) << "results are handed over once";
}

TEST_F(WorkerPoolInline, ResultsComeBackInSubmissionOrderBeforeTheFramesUpdates) {
    requester.log = &log;
    // Runs a first frame and then clears its record, so that the log below holds the events of
    // exactly one frame.
    driver.Advance(1);
    log.clear();
    for (int i = 0; i < 5; ++i) {
        pool.Submit([i] { return i; }, [this](int v) { log.push_back("result " + std::to_string(v)); });
    }
    pool.Submit([] {}, [this] { log.push_back("done"); });
    driver.Advance(1);
    // The single "update" comes last: the frame drains the queue before it updates components, so
    // an update already sees the results that arrived.
    EXPECT_EQ(log, (std::vector<std::string>{"result 0", "result 1", "result 2", "result 3", "result 4",
                                             "done", "update"}));
}

TEST_F(WorkerPoolInline, AResultForADestroyedComponentIsDropped) {
    int delivered = 0;
    // Asked for and destroyed in the same frame: the next frame's hand-over finds it gone.
    requester.onUpdate = [&](Requester& self) {
        pool.Submit(
            self, [] { return 1; }, [&](int) { ++delivered; });
        self.Object().Destroy();
    };
    driver.Advance(1);
    // The component asked during the frame's updates, after that frame's drain, so the result is
    // still waiting when the frame ends.
    EXPECT_EQ(pool.InFlight(), 1u);
    driver.Advance(2);
    EXPECT_EQ(delivered, 0);
    // Dropping a result has to lower the count as well, or code that waits for the pool to empty
    // would never finish.
    EXPECT_EQ(pool.InFlight(), 0u);
}

TEST_F(WorkerPoolInline, AResultForADisabledComponentIsDropped) {
    struct Case {
        const char* name;
        std::function<void(PoolScene&)> between;  // runs after submitting, before the hand-over
    };
    // In the last two cases the component is active again by the hand-over, and the result is
    // still dropped. Looking only at the state at that moment would deliver it, so an interruption
    // in between has to be remembered.
    const Case cases[] = {
        {"component disabled", [](PoolScene& s) { s.requester.SetEnabled(false); }},
        {"object deactivated", [](PoolScene& s) { s.object.SetActive(false); }},
        {"disabled and enabled again",
         [](PoolScene& s) {
             s.requester.SetEnabled(false);
             s.requester.SetEnabled(true);
         }},
        {"deactivated and activated again (pooled out and back)",
         [](PoolScene& s) {
             s.object.SetActive(false);
             s.object.SetActive(true);
         }},
    };
    for (const Case& c : cases) {
        // Each case gets its own scene and pool, because the one before has left its requester
        // disabled or its object inactive.
        PoolScene s(0);
        int delivered = 0;
        s.pool.Submit(
            s.requester, [] { return 1; }, [&](int) { ++delivered; });
        c.between(s);
        s.driver.Advance(2);
        EXPECT_EQ(delivered, 0) << c.name;
        EXPECT_EQ(s.pool.InFlight(), 0u) << c.name;
        // What it asks for afterwards still comes back.
        if (s.requester.IsActiveAndEnabled()) {
            // The first result was dropped, so delivered is still 0, and adding the 2 of this new
            // request must give exactly 2.
            s.pool.Submit(
                s.requester, [] { return 2; }, [&](int v) { delivered += v; });
            s.driver.Advance(1);
            EXPECT_EQ(delivered, 2) << c.name;
        }
    }
}

TEST_F(WorkerPoolInline, WorkAskedForDuringCreationComesBack) {
    struct Loader : Component {
        int loaded = 0;
        void OnCreate() override {
            // The owner is still being created when it asks. The pool must already count it as
            // able to take a result, or a component could not start loading from OnCreate.
            GetScene().Service<WorkerPool>()->Submit(*this, [] { return 5; }, [this](int v) { loaded = v; });
        }
    };
    Loader& loader = object.AddComponent<Loader>();
    driver.Advance(1);
    EXPECT_EQ(loader.loaded, 5);
}

TEST_F(WorkerPoolInline, WorkAskedForByAnInactiveComponentNeverComesBack) {
    requester.SetEnabled(false);
    bool ran = false;
    bool delivered = false;
    // The owner is inactive before the call, so the work itself is skipped, not just its callback.
    // In the tests above the work had already run by the time its owner was disabled.
    pool.Submit(
        requester, [&] { ran = true; }, [&] { delivered = true; });
    driver.Advance(2);
    EXPECT_FALSE(ran) << "work nobody will take is skipped";
    EXPECT_FALSE(delivered);
}

TEST_F(WorkerPoolInline, AnExceptionInTheWorkIsReportedOnTheMainThread) {
    LogCapture capture;
    int delivered = 0;
    // The return type is spelled out because a lambda that only throws would be deduced as void
    // and would not fit a callback taking an int.
    pool.Submit([]() -> int { throw std::runtime_error("no path to the pond"); }, [&](int) { ++delivered; });
    pool.Submit([] { return 1; }, [&](int) { ++delivered; });
    EXPECT_FALSE(capture.Contains("no path")) << "reported on the main thread, at the hand-over";
    driver.Advance(1);
    EXPECT_EQ(capture.Count(LogLevel::Error, "A background task failed: no path to the pond"), 1);
    EXPECT_EQ(delivered, 1) << "only the task that succeeded hands a result over";
}

TEST_F(WorkerPoolInline, AnExceptionInADroppedTaskIsStillReported) {
    LogCapture capture;
    pool.Submit(
        requester, []() -> int { throw std::runtime_error("corrupt grid"); }, [](int) {});
    // With zero threads the work has already thrown inside Submit. Disabling the owner now takes
    // away the callback, but the error must still reach the log.
    requester.SetEnabled(false);
    driver.Advance(1);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "corrupt grid"));
}

TEST_F(WorkerPoolInline, ACallbackThatThrowsIsLoggedAndTheOthersStillRun) {
    LogCapture capture;
    int delivered = 0;
    // The throw happens in the callback, during the drain. It has to be caught for each action
    // separately, or the second callback would be lost with the first.
    pool.Submit([] {}, [] { throw std::logic_error("bad callback"); });
    pool.Submit([] {}, [&] { ++delivered; });
    driver.Advance(1);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "bad callback"));
    EXPECT_EQ(delivered, 1);
}

TEST_F(WorkerPoolInline, ARoutineAwaitsTheResultAndResumesInTheRoutineStep) {
    requester.log = &log;
    // The lambda is kept in a variable because its captures live in the closure and not in the
    // coroutine's frame. The closure therefore has to outlive the routine it starts; calling a
    // temporary lambda would leave the references dangling after the first suspension.
    auto body = [&]() -> Routine {
        const int doubled = co_await pool.Run([] { return 21 * 2; });
        log.push_back("resumed " + std::to_string(doubled));
        co_await pool.Run([] {});
        log.push_back("void done");
        // A wait that is over already does not suspend.
        auto early = pool.Run([] { return std::string("early"); });
        co_await WaitNextFrame{};
        co_await WaitNextFrame{};
        log.push_back(co_await early);
    };
    driver.Advance(1);
    requester.StartRoutine(body());
    log.clear();
    driver.Advance(1);
    // The result arrives in the drain at the start of the frame, but the routine goes on only in
    // the routine step, which comes after the updates.
    EXPECT_EQ(log, (std::vector<std::string>{"update", "resumed 42"}));
    driver.Advance(1);
    EXPECT_EQ(log.back(), "void done");
    driver.Advance(2);
    EXPECT_EQ(log.back(), "early");
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

TEST_F(WorkerPoolInline, AnExceptionInAwaitedWorkIsThrownInTheRoutine) {
    LogCapture capture;
    std::string caught;
    auto catching = [&]() -> Routine {
        try {
            // The exception is kept with the result and thrown again at the co_await, so an
            // ordinary try block catches it. In the routine below nothing does, and the error ends
            // that routine and is logged.
            co_await pool.Run([]() -> int { throw std::runtime_error("search failed"); });
        } catch (const std::exception& e) {
            caught = e.what();
        }
    };
    auto uncaught = [&]() -> Routine { co_await pool.Run([] { throw std::runtime_error("unhandled"); }); };
    requester.StartRoutine(catching());
    requester.StartRoutine(uncaught());
    driver.Advance(2);
    EXPECT_EQ(caught, "search failed");
    EXPECT_FALSE(capture.Contains("search failed")) << "handled by the routine, not logged";
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Routine ended with an error: unhandled"));
}

TEST_F(WorkerPoolInline, MainThreadActionsPostedWhileDrainingWaitForTheNextDrain) {
    int runs = 0;
    std::function<void()> again = [&] {
        ++runs;
        queue.Post(again);
    };
    queue.Post(again);
    // Drain returns how many actions it ran. The action posted again while it ran, and that one
    // has to stay for later: a drain that went on until the queue was empty would never return
    // here.
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(queue.Pending(), 1u);
    driver.Advance(2);
    // One run from the direct Drain and one from each of the two frames.
    EXPECT_EQ(runs, 3);
}

TEST(WorkerPool, DefaultSizeLeavesTheMainThreadItsProcessor) {
    const int hardware = int(std::thread::hardware_concurrency());
    // A machine with 8 processors gets 7 workers. The lower bound of 1 covers a single processor,
    // and also hardware_concurrency returning 0 when the number is unknown.
    EXPECT_EQ(WorkerPool::DefaultThreadCount(), std::max(1, hardware - 1));
}

// Pools with real threads (run these under ThreadSanitizer too: --gtest_filter='Threaded*').

struct ThreadedWorkerPool : ::testing::Test {
    // Taken when the fixture is built, which gtest does on the thread that runs the test, so work
    // and callbacks can be compared with it.
    std::thread::id main = std::this_thread::get_id();
};

TEST_F(ThreadedWorkerPool, WorkRunsOnWorkersAndResultsComeBackOnTheMainThreadInOrderWithOneWorker) {
    // The order can be promised only with a single worker, which takes the tasks one after
    // another. With more, a later task may finish first.
    PoolScene s(1);
    std::vector<int> order;
    std::atomic<int> onMain{0};
    for (int i = 0; i < 100; ++i) {
        s.pool.Submit(
            [this, i] {
                EXPECT_NE(std::this_thread::get_id(), main);
                return i;
            },
            [&](int v) {
                // The comparison adds 1 or 0, so 100 at the end means that every callback ran on
                // the main thread.
                onMain += std::this_thread::get_id() == main;
                order.push_back(v);
            });
    }
    ASSERT_TRUE(s.Settle());
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(order[std::size_t(i)], i);
    }
    EXPECT_EQ(onMain.load(), 100);
}

TEST_F(ThreadedWorkerPool, ManyProducersManyTasksEachResultOnce) {
    PoolScene s(4);
    constexpr int kProducers = 8;
    constexpr int kPerProducer = 400;
    // The ids run from 0 to 3199 without overlap: task 5 of producer 2 is 2 * 400 + 5 = 805. Only
    // callbacks touch the counts, so they need no lock although eight threads submit.
    std::vector<int> seen(kProducers * kPerProducer, 0);  // main thread only
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            for (int i = 0; i < kPerProducer; ++i) {
                const int id = p * kPerProducer + i;
                s.pool.Submit([id] { return id; }, [&](int v) { ++seen[std::size_t(v)]; });
            }
        });
    }
    // The producers have to be done before Settle, which could otherwise find the pool empty for a
    // moment and return while tasks are still being submitted.
    for (auto& t : producers) {
        t.join();
    }
    ASSERT_TRUE(s.Settle());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        ASSERT_EQ(seen[i], 1) << "task " << i;
    }
}

TEST_F(ThreadedWorkerPool, RunningWorkFinishesButItsResultIsDroppedWhenTheOwnerGoes) {
    struct Case {
        const char* name;
        std::function<void(PoolScene&)> end;
    };
    const Case cases[] = {
        {"destroyed",
         [](PoolScene& s) {
             // The frame after Destroy runs while the work is still held at the gate, so the
             // object is gone before there is a result.
             s.object.Destroy();
             s.driver.Advance(1);
         }},
        {"disabled", [](PoolScene& s) { s.requester.SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        PoolScene s(2);
        Gate gate;
        std::atomic<bool> started{false};
        std::atomic<bool> finished{false};
        bool delivered = false;
        s.pool.Submit(
            s.requester,
            [&, opened = gate.opened] {
                started = true;
                opened.wait();
                finished = true;
                return 7;
            },
            [&](int) { delivered = true; });
        // Waits until a worker is inside the task. If the owner went earlier, the task would be
        // skipped in the queue, which is another case with its own test below.
        while (!started) {
            std::this_thread::yield();
        }
        c.end(s);
        // Released only after the owner has gone, so the work is sure to finish too late to be
        // delivered.
        gate.Release();
        ASSERT_TRUE(s.Settle()) << c.name;
        EXPECT_TRUE(finished) << c.name;
        EXPECT_FALSE(delivered) << c.name;
    }
}

TEST_F(ThreadedWorkerPool, QueuedWorkOfAGoneOwnerIsSkipped) {
    PoolScene s(1);
    Gate gate;
    std::atomic<bool> started{false};
    std::atomic<bool> secondRan{false};
    // Occupies the only worker, so the task submitted next must stay in the queue until the gate
    // opens.
    s.pool.Submit([&, opened = gate.opened] {
        started = true;
        opened.wait();
    });
    s.pool.Submit(
        s.requester, [&] { secondRan = true; }, [] {});
    while (!started) {
        std::this_thread::yield();
    }
    // The owner goes while its task is still queued. In the other order the worker could start the
    // task before SetEnabled, and the test would depend on timing.
    s.requester.SetEnabled(false);
    gate.Release();
    ASSERT_TRUE(s.Settle());
    EXPECT_FALSE(secondRan);
}

TEST_F(ThreadedWorkerPool, AStoppedRoutineCancelsTheTaskItAwaited) {
    PoolScene s(1);
    Gate gate;
    std::atomic<bool> started{false};
    std::atomic<bool> awaitedRan{false};
    bool resumed = false;
    s.pool.Submit([&, opened = gate.opened] {
        started = true;
        opened.wait();
    });
    auto body = [&]() -> Routine {
        // This task waits behind the one held at the gate, so it has not started when the routine
        // is stopped.
        co_await s.pool.Run([&] { awaitedRan = true; });
        resumed = true;
    };
    s.requester.StartRoutine(body());
    while (!started) {
        std::this_thread::yield();
    }
    s.object.SetActive(false);  // stops the routine: nobody waits for the task any more
    s.driver.Advance(1);
    gate.Release();
    ASSERT_TRUE(s.Settle());
    EXPECT_FALSE(awaitedRan);
    EXPECT_FALSE(resumed);
}

TEST_F(ThreadedWorkerPool, RoutinesAwaitingWorkersAllResume) {
    PoolScene s(3);
    int total = 0;
    auto body = [&](int i) -> Routine {
        // Each routine goes to the workers twice, the second time with the first result, so it has
        // to come back to the main thread in between.
        const int a = co_await s.pool.Run([i] { return i; });
        const int b = co_await s.pool.Run([a] { return a * 10; });
        // A plain int is enough, since routines resume on the main thread only.
        total += b;
    };
    for (int i = 1; i <= 50; ++i) {
        s.requester.StartRoutine(body(i));
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits for the routines and not for the pool, which can be empty while a routine has its
    // first result but has yet to submit its second task.
    while (s.scene.Routines().RunningCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        s.driver.Advance(1);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // The sum of 1 to 50 is 1275, and each number comes back times 10, so 12750 is expected.
    EXPECT_EQ(total, 10 * 50 * 51 / 2);
}

TEST_F(ThreadedWorkerPool, DestroyingThePoolFinishesSubmittedWorkAndJoins) {
    // Declared outside the block so that it outlives the pool: the workers still post to it during
    // the pool's destruction, and the callbacks are drained from it afterwards.
    MainThreadQueue queue;
    std::atomic<int> ran{0};
    int delivered = 0;
    {
        WorkerPool pool(queue, 3);
        for (int i = 0; i < 200; ++i) {
            pool.Submit(
                [&] {
                    std::this_thread::sleep_for(std::chrono::microseconds(50));
                    ++ran;
                },
                [&] { ++delivered; });
        }
    }  // destroyed with most of the work still queued or running
    // The destructor joins the workers, so the count is final here. The callbacks have not run,
    // since nothing has drained the queue yet.
    EXPECT_EQ(ran.load(), 200) << "no submitted work is lost";
    EXPECT_EQ(delivered, 0) << "results wait for the main thread";
    EXPECT_EQ(queue.Drain(), 200u);
    EXPECT_EQ(delivered, 200);
}

TEST_F(ThreadedWorkerPool, AnIdlePoolIsDestroyedAtOnce) {
    MainThreadQueue queue;
    const auto start = std::chrono::steady_clock::now();
    { WorkerPool pool(queue, 8); }
    // Workers asleep with nothing to do have to be woken by the destructor. The wide limit only
    // tells a prompt end from a hang and allows for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(ThreadedWorkerPool, ExceptionsOnWorkersAreReportedNotLost) {
    PoolScene s(4);
    LogCapture capture;
    for (int i = 0; i < 20; ++i) {
        // Submit without a callback still has to report a failure. The odd numbers from 1 to 19
        // throw, which makes the 10 faults counted below; the workers may log them in any order.
        s.pool.Submit([i] {
            if (i % 2) {
                throw std::runtime_error("worker fault " + std::to_string(i));
            }
        });
    }
    ASSERT_TRUE(s.Settle());
    int faults = 0;
    for (const auto& e : capture.Entries()) {
        faults += e.level == LogLevel::Error && e.message.find("worker fault") != std::string::npos;
    }
    EXPECT_EQ(faults, 10);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "A background task failed: worker fault 19"));
}
