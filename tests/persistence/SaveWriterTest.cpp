/*
 * Drives a writer that runs jobs on a thread of its own and keeps their outcomes until they are
 * collected. A test submits jobs, waits with WaitIdle, Stop or the destructor, and then looks at
 * what the jobs left behind and at TakeFinished. Jobs report through captured locals, so these
 * must live until the writer has finished with them. Promises hold a job at a known point where
 * the result would otherwise depend on timing.
 */
#include "persistence/SaveWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Mirewick {
namespace {

using Outcome = SaveWriter::Outcome;

/// Records on which thread it was destroyed.
struct ReleaseProbe {
    // Inside the initializer the parameter hides the member of the same name, so this binds the
    // reference to the caller's atomic.
    explicit ReleaseProbe(std::atomic<std::thread::id>& releasedOn) : releasedOn(releasedOn) {}
    ~ReleaseProbe() { releasedOn = std::this_thread::get_id(); }
    std::atomic<std::thread::id>& releasedOn;
};

/// A job that names itself in `ran` and succeeds unless told otherwise.
SaveWriter::Job Named(std::vector<int>& ran, std::mutex& mutex, int name, bool ok = true) {
    // The vector and mutex are captured by reference and must outlive the job, while name and ok
    // are copied.
    return [&ran, &mutex, name, ok] {
        std::lock_guard lock(mutex);
        ran.push_back(name);
        return Outcome{ok, ok ? "" : "job " + std::to_string(name) + " failed", ok ? "" : "reason"};
    };
}

TEST(SaveWriter, RunsJobsOffTheCallingThreadAndReportsTheirOutcomesInOrder) {
    SaveWriter writer;
    std::vector<int> ran;
    std::mutex mutex;
    std::thread::id jobThread;
    writer.Submit([&] {
        jobThread = std::this_thread::get_id();
        return Outcome{};
    });
    // Waiting after each Submit keeps the jobs apart. A job still waiting would be replaced by the
    // next one, and fewer than three outcomes would come back.
    writer.WaitIdle();
    writer.Submit(Named(ran, mutex, 2, false));
    writer.WaitIdle();
    writer.Submit(Named(ran, mutex, 3));
    writer.WaitIdle();
    EXPECT_NE(jobThread, std::this_thread::get_id());
    EXPECT_FALSE(writer.Busy());

    const std::vector<Outcome> outcomes = writer.TakeFinished();
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_TRUE(outcomes[0].ok);
    EXPECT_FALSE(outcomes[1].ok);
    EXPECT_EQ(outcomes[1].message, "job 2 failed");
    EXPECT_TRUE(outcomes[2].ok);
    EXPECT_TRUE(writer.TakeFinished().empty()) << "each outcome is handed out once";
}

TEST(SaveWriter, TheLatestJobReplacesOneThatHasNotStarted) {
    SaveWriter writer;
    std::vector<int> ran;
    std::mutex mutex;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> started;
    writer.Submit([&, released] {
        started.set_value();
        released.wait();
        return Outcome{};
    });
    // Only a job that has started is out of reach of replacement, so the test waits for it before
    // submitting the next one.
    started.get_future().wait();
    EXPECT_TRUE(writer.Busy());

    std::atomic<std::thread::id> replacedReleasedOn;
    auto probe = std::make_shared<ReleaseProbe>(replacedReleasedOn);
    writer.Submit([&ran, &mutex, probe] {
        std::lock_guard lock(mutex);
        ran.push_back(2);
        return Outcome{};
    });
    // Leaves the waiting job as the sole owner of the probe, so dropping that job runs the
    // destructor.
    probe.reset();
    writer.Submit(Named(ran, mutex, 3));
    EXPECT_EQ(replacedReleasedOn.load(), std::this_thread::get_id())
        << "a replaced job is dropped on the thread that replaced it";

    release.set_value();
    writer.WaitIdle();
    EXPECT_EQ(ran, std::vector<int>{3});
    EXPECT_EQ(writer.TakeFinished().size(), 2u) << "the first job and the latest";
}

TEST(SaveWriter, AFinishedJobIsReleasedByWhoeverCollectsIt) {
    SaveWriter writer;
    std::atomic<std::thread::id> releasedOn;
    auto probe = std::make_shared<ReleaseProbe>(releasedOn);
    writer.Submit([probe] { return Outcome{}; });
    probe.reset();
    writer.WaitIdle();
    // A default-constructed id stands for no thread, so equality means the destructor has not run
    // yet.
    EXPECT_EQ(releasedOn.load(), std::thread::id()) << "still held until collected";
    writer.TakeFinished();
    EXPECT_EQ(releasedOn.load(), std::this_thread::get_id());
}

TEST(SaveWriter, AJobThatThrowsFailsWithoutEndingTheThread) {
    SaveWriter writer;
    // The return type is spelled out because a body that only throws would be deduced as void.
    writer.Submit([]() -> Outcome { throw std::runtime_error("out of room"); });
    writer.WaitIdle();
    writer.Submit([] { return Outcome{}; });
    writer.WaitIdle();
    const auto outcomes = writer.TakeFinished();
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_FALSE(outcomes[0].ok);
    EXPECT_NE(outcomes[0].message.find("out of room"), std::string::npos);
    EXPECT_TRUE(outcomes[1].ok);
}

TEST(SaveWriter, StoppingWaitsForTheJobInFlightAndALaterJobStartsAgain) {
    SaveWriter writer;
    std::atomic<bool> done{false};
    std::promise<void> started;
    writer.Submit([&] {
        started.set_value();
        // Keeps the job running while Stop is called. If Stop did not wait, done would still be
        // false afterwards.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        done = true;
        return Outcome{};
    });
    started.get_future().wait();
    writer.Stop();
    EXPECT_TRUE(done) << "the write in flight is never cut off";

    std::vector<int> ran;
    std::mutex mutex;
    writer.Submit(Named(ran, mutex, 7));
    writer.WaitIdle();
    EXPECT_EQ(ran, std::vector<int>{7});
}

TEST(SaveWriter, DestructionFinishesTheWaitingJob) {
    std::vector<int> ran;
    std::mutex mutex;
    {
        // The inner scope runs the destructor before the check, and ran and mutex sit outside it
        // because the last job still uses them.
        SaveWriter writer;
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        writer.Submit([released] {
            released.wait();
            return Outcome{};
        });
        // If the first job has not started yet, this one replaces it. Either way job 1 is the last
        // submitted and ran ends as {1}.
        writer.Submit(Named(ran, mutex, 1));
        release.set_value();
    }
    EXPECT_EQ(ran, std::vector<int>{1});
}

}  // namespace
}  // namespace Mirewick
