/*
 * Follows analytics events from the game's call to the place they are delivered. The manager tests
 * run real frames and a worker pool around a fake service: the dependency check answers from a
 * worker, its result comes back to the main thread, and only then do queued events and the login
 * go out. The later tests drive the queue, the file service and the HTTP service directly, calling
 * Update themselves in place of frames. In all of them events wait until collection is enabled,
 * and failed deliveries must leave them pending in order. Loops that wait for other threads are
 * bounded, so a missing answer ends in a failed expectation.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TimeServer.h"
#include "core/StaticFrogManager.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Scene.h"
#include "engine/WorkerPool.h"
#include "persistence/SaveTestSupport.h"
#include "rewards/BeaconFileService.h"
#include "rewards/BeaconHttpService.h"
#include "rewards/BeaconManager.h"
#include "rewards/ConstVarBeacon.h"
#include "rewards/ExternalCaller.h"
#include "rewards/QueuedBeaconService.h"

using Engine::LogCapture;
using Engine::LogLevel;

namespace {

// Counts warnings whatever their text, so a test that expects exactly one also notices an
// unexpected different one.
std::size_t Warnings(const LogCapture& log) {
    std::size_t count = 0;
    for (const auto& entry : log.Entries()) {
        count += entry.level == LogLevel::Warning ? 1 : 0;
    }
    return count;
}

/// A service whose check answers what the test says, when the test says, and that writes down
/// every event and on which thread the check ran.
class FakeService : public QueuedBeaconService {
public:
    std::string status = STATUS_AVAILABLE;
    std::shared_future<void> gate;  // the check waits for it when set
    // Atomic because the check writes it on a worker while the test reads it on the main thread.
    std::atomic<std::thread::id> checkThread;
    std::atomic<int> checks{0};
    // A plain vector is enough: Update fills it, and the check on the worker never touches it.
    std::vector<std::string> sent;

    std::string CheckAndFixDependencies() override {
        checkThread = std::this_thread::get_id();
        // Raised after the thread id is stored, so a test that has seen checks above 0 can read
        // checkThread.
        ++checks;
        // A default-constructed shared_future has no state, and waiting on it is undefined, so an
        // unset gate must be skipped.
        if (gate.valid()) {
            gate.wait();
        }
        return status;
    }
    void Update(float dt) override {
        // Empties the queue in one call as long as MaySend allows it; each TakeFront is paired
        // with a Sent before the next question. The event is noted as its name plus its first
        // parameter, as in "Milestone_Progress Milestone_Progression=Milestone Level 1".
        while (MaySend(dt)) {
            BeaconEvent event = TakeFront();
            sent.push_back(event.name + (event.params.empty()
                                             ? ""
                                             : " " + event.params[0].first + "=" + event.params[0].second));
            Sent();
        }
    }
};

/// A scene with a real worker pool and an external caller on a fake service.
struct BeaconScene {
    explicit BeaconScene(std::shared_ptr<IBeaconService> service, int threads = 2) : pool(queue, threads) {
        // Both services are registered before the caller is created, so they are in the scene by
        // the time the component is added.
        scene.SetService<Engine::MainThreadQueue>(&queue);
        scene.SetService<Engine::WorkerPool>(&pool);
        caller = &scene.CreateObject("ExternalCaller").AddComponent<ExternalCaller>(std::move(service));
    }
    /// Frames until `done` (at most five seconds of wall time).
    bool RunUntil(const std::function<bool()>& done) {
        // Measured on the steady clock, so a change of the system time cannot stretch or cut the
        // limit.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            driver.Advance(1);
            // Gives the worker time to run between frames; without a pause this loop would mostly
            // spin.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    // The order matters: the pool is built on the queue, and destruction runs backwards, so the
    // scene goes while the queue and pool it points to still exist.
    Engine::MainThreadQueue queue;
    Engine::WorkerPool pool;
    Engine::Scene scene;
    Engine::FixedStepDriver driver{scene};
    // Points into the scene, which owns the component.
    ExternalCaller* caller = nullptr;
};

}  // namespace

TEST(ConstVarBeacon, TutorialTextsMarkTheLastTutorialAndTheLastPart) {
    EXPECT_EQ(ConstVarBeacon::TutorialProgression("FTUE", 1, false, 2, false), "FTUE, Sessions: 1, Part: 2");
    EXPECT_EQ(ConstVarBeacon::TutorialProgression("FTUE", 1, false, 5, true),
              "FTUE, Sessions: 1, Part: 5(Last)");
    // The third argument marks the session number and the fifth marks the part, each on its own;
    // here both are set.
    EXPECT_EQ(ConstVarBeacon::TutorialProgression("Milestone", 5, true, 3, true),
              "Milestone, Sessions: 5(Last), Part: 3(Last)");
    EXPECT_STREQ(ConstVarBeacon::BEACON_EVENT_MILESTONE_PROGRESS, "Milestone_Progress");
    EXPECT_STREQ(ConstVarBeacon::BEACON_PARAM_MILESTONE_PROGRESSION, "Milestone_Progression");
    EXPECT_STREQ(ConstVarBeacon::BEACON_EVENT_TUTORIAL_PROGRESS, "Tutorial_Progress");
    EXPECT_STREQ(ConstVarBeacon::BEACON_PARAM_TUTORIAL_PROGRESSION, "Tutorial_Progression");
}

TEST(BeaconManager, WithAnalyticsOffThereIsNoBridge) {
    // A null service is how the caller is told that analytics are off.
    BeaconScene t(nullptr);
    t.driver.Advance(3);
    EXPECT_FALSE(t.caller->IsBeaconActive());
    EXPECT_EQ(ExternalStatic::beaconManager, nullptr);
}

TEST(BeaconManager, TheCheckAnswersOnAWorkerWhileFramesGoOnThenLoginAndCollectionStart) {
    auto service = std::make_shared<FakeService>();
    std::promise<void> release;
    // Holds the check on its worker until the promise is fulfilled, which makes the time before
    // the answer long enough to test.
    service->gate = release.get_future().share();
    LogCapture log;
    {
        BeaconScene t(service);
        t.driver.Advance(1);
        ASSERT_NE(ExternalStatic::beaconManager, nullptr);
        BeaconManager& beacon = *ExternalStatic::beaconManager;
        // Waits until the check has really begun; otherwise the next expectations could pass
        // merely because the worker had not started.
        ASSERT_TRUE(t.RunUntil([&] { return service->checks > 0; }));
        // The check is held on its worker; the frames go on and events wait for it.
        t.driver.Advance(30);
        EXPECT_FALSE(beacon.IsBeaconValidated());
        EXPECT_NE(service->checkThread.load(), std::this_thread::get_id());
        beacon.SendCustomEvent("Milestone_Progress", "Milestone_Progression", "Milestone Level 1");
        EXPECT_TRUE(service->sent.empty());
        EXPECT_FALSE(service->IsCollectionEnabled());

        release.set_value();
        // Two events are expected: the one queued during the check and the login.
        ASSERT_TRUE(t.RunUntil([&] { return service->sent.size() == 2; }));
        EXPECT_TRUE(beacon.IsBeaconValidated());
        EXPECT_TRUE(BeaconManager::_beaconData);
        // The manager publishes the very service it was given, so the pointers must be equal.
        EXPECT_EQ(BeaconManager::app.load(), service);
        EXPECT_TRUE(service->IsCollectionEnabled());
        EXPECT_TRUE(log.Contains(LogLevel::Info, "Success Load Beacon"));
        // The event logged before the answer, then the login.
        EXPECT_EQ(service->sent, (std::vector<std::string>{
                                     "Milestone_Progress Milestone_Progression=Milestone Level 1", "login"}));
        beacon.SendCustomEvent("Tutorial_Progress");
        t.driver.Advance(1);
        EXPECT_EQ(service->sent.back(), "Tutorial_Progress");
        EXPECT_EQ(service->checks, 1);
    }
    // The bridge goes with the scene and leaves nothing behind.
    EXPECT_EQ(ExternalStatic::beaconManager, nullptr);
    EXPECT_EQ(BeaconManager::app.load(), nullptr);
}

TEST(BeaconManager, AFailedCheckLogsItsStatusAndSendsNothingEver) {
    auto service = std::make_shared<FakeService>();
    service->status = "collector URL refused";
    LogCapture log;
    BeaconScene t(service);
    t.driver.Advance(1);
    BeaconManager& beacon = *ExternalStatic::beaconManager;
    // Validated means that the check has answered, not that it succeeded: it turns true here while
    // _beaconData stays false.
    ASSERT_TRUE(t.RunUntil([&] { return beacon.IsBeaconValidated(); }));
    t.driver.Advance(5);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Could not resolve all Beacon dependencies: collector URL refused"));
    EXPECT_FALSE(log.Contains(LogLevel::Info, "Success Load Beacon"));
    EXPECT_FALSE(BeaconManager::_beaconData);
    EXPECT_EQ(BeaconManager::app.load(), nullptr);
    EXPECT_FALSE(service->IsCollectionEnabled());
    beacon.SendCustomEvent("Milestone_Progress", "Milestone_Progression", "Milestone Level 1");
    // Asking for a start again after the failure must not send a login either.
    BeaconManager::StartUpBeacon();
    t.driver.Advance(5);
    EXPECT_TRUE(service->sent.empty());
    EXPECT_EQ(service->PendingCount(), 0u) << "nothing waits for a service that never starts";
}

TEST(BeaconManager, WithoutWorkerThreadsTheCheckRunsInlineAndTheResultIsTheSame) {
    auto service = std::make_shared<FakeService>();
    // With no worker threads nothing else could run the check, so it has to finish within the
    // frames themselves.
    BeaconScene t(service, 0);
    ASSERT_TRUE(t.RunUntil([&] { return service->sent.size() == 1; }));
    EXPECT_EQ(service->sent[0], "login");
}

TEST(QueuedBeaconService, AFullQueueDropsTheOldestOnceWarned) {
    FakeService service;
    LogCapture log;
    // Collection is still off, so nothing leaves the queue while it fills. Three events too many
    // push out e0, e1 and e2, which leaves e3 at the front.
    for (std::size_t i = 0; i < QueuedBeaconService::MAX_PENDING + 3; ++i) {
        service.LogEvent({"e" + std::to_string(i), {}, ""});
    }
    EXPECT_EQ(service.PendingCount(), QueuedBeaconService::MAX_PENDING);
    // Three events were dropped, yet there is one warning.
    EXPECT_EQ(Warnings(log), 1u);
    service.SetAnalyticsCollectionEnabled(true);
    service.Update(0.016f);
    ASSERT_EQ(service.sent.size(), QueuedBeaconService::MAX_PENDING);
    EXPECT_EQ(service.sent.front(), "e3");
}

namespace {

struct BeaconFileServiceTest : ::testing::Test {
    Mirewick::SaveTestSupport::TempFolder folder;
    Engine::MainThreadQueue queue;
    // Declared after the queue it is built on, so it is also destroyed before it.
    Engine::WorkerPool pool{queue, 2};

    // Gives an empty text when the file cannot be opened, so a missing file and an empty one look
    // the same to the caller.
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    /// Frames of the service and the queue until nothing is in flight.
    void Settle(BeaconFileService& service) {
        // Runs at least three rounds, because before the first Update nothing is in flight yet and
        // the loop would end with the events still unsent. The limit of 2000 rounds keeps a stuck
        // write from hanging the test.
        for (int i = 0; i < 2000 && (pool.InFlight() > 0 || queue.Pending() > 0 || i < 3); ++i) {
            service.Update(0.016f);
            queue.Drain();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
};

}  // namespace

TEST_F(BeaconFileServiceTest, EventsAreAppendedAsJsonLinesInOrderOffTheMainThread) {
    const std::string path = folder.File("new-folder/analytics.jsonl");
    BeaconFileService service(path, &pool);
    EXPECT_EQ(service.CheckAndFixDependencies(), IBeaconService::STATUS_AVAILABLE);  // makes the folder
    service.LogEvent({"login", {}, "2026-12-24 21:00:00"});
    service.Update(0.016f);
    // The file may already exist at this point, but then it must be empty.
    EXPECT_FALSE(std::filesystem::exists(path) && !Read(path).empty()) << "nothing before collection is on";
    service.SetAnalyticsCollectionEnabled(true);
    for (int i = 1; i <= 3; ++i) {
        service.LogEvent({"Milestone_Progress",
                          {{"Milestone_Progression", "Milestone Level " + std::to_string(i)}},
                          "2026-12-24 21:00:0" + std::to_string(i)});
        // Settling after each event makes separate writes, so the expected text also shows that a
        // later write appends and does not replace.
        Settle(service);
    }
    EXPECT_EQ(
        Read(path),
        "{\"event\":\"login\",\"params\":{},\"time\":\"2026-12-24 21:00:00\"}\n"
        "{\"event\":\"Milestone_Progress\",\"params\":{\"Milestone_Progression\":\"Milestone Level 1\"},"
        "\"time\":\"2026-12-24 21:00:01\"}\n"
        "{\"event\":\"Milestone_Progress\",\"params\":{\"Milestone_Progression\":\"Milestone Level 2\"},"
        "\"time\":\"2026-12-24 21:00:02\"}\n"
        "{\"event\":\"Milestone_Progress\",\"params\":{\"Milestone_Progression\":\"Milestone Level 3\"},"
        "\"time\":\"2026-12-24 21:00:03\"}\n");
    // What is left at the end is written at once.
    service.LogEvent({"last", {}, "t"});
    // No Update has run since the event was logged, so Shutdown itself has to write it before
    // returning.
    service.Shutdown();
    EXPECT_NE(Read(path).find("{\"event\":\"last\""), std::string::npos);
}

TEST_F(BeaconFileServiceTest, AFileThatCannotBeWrittenFailsTheCheckOrKeepsTheEventsWaiting) {
    const std::string path = folder.File("analytics.jsonl");
    // Opening a directory for writing fails, which gives a dependable error without touching
    // permissions.
    std::filesystem::create_directory(path);  // a folder in its place
    BeaconFileService service(path, &pool);
    EXPECT_NE(service.CheckAndFixDependencies().find("cannot open"), std::string::npos);
    // Switched on by hand despite the failed check, to reach the case where writing fails later
    // on.
    service.SetAnalyticsCollectionEnabled(true);
    service.LogEvent({"a", {}, ""});
    service.LogEvent({"b", {}, ""});
    LogCapture log;
    Settle(service);
    // A failed write must leave both events pending instead of losing them.
    EXPECT_EQ(service.PendingCount(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Analytics events cannot be written"));
    // Once the file can be written the events go, in their order.
    std::filesystem::remove(path);
    for (int i = 0; i < 400 && service.PendingCount() > 0; ++i) {
        Settle(service);
        // The time is only an argument, so the pause before the next attempt passes without really
        // waiting for it.
        service.Update(1.0f);  // past the pause
    }
    EXPECT_EQ(service.PendingCount(), 0u);
    // The 13 characters cover the start of the first line up to the comma after "a", which proves
    // that the failed attempts did not change the order.
    EXPECT_EQ(Read(path).substr(0, 13), "{\"event\":\"a\",");
}

TEST(BeaconHttpService, EventsArePostedToTheCollectorOneByOneInOrder) {
    Mirewick::Tools::TimeServer server;
    // Port 0 lets the system pick a free port, and Start returns the one chosen, so parallel runs
    // do not collide.
    const int port = server.Start("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    BeaconHttpService service("http://127.0.0.1:" + std::to_string(port) + "/brindlepot/collect");
    EXPECT_EQ(service.CheckAndFixDependencies(), IBeaconService::STATUS_AVAILABLE);
    service.SetAnalyticsCollectionEnabled(true);
    for (int i = 1; i <= 3; ++i) {
        service.LogEvent(
            {"Milestone_Progress", {{"Milestone_Progression", "Milestone Level " + std::to_string(i)}}, "t"});
    }
    // Goes on until the queue is empty and the server has all three events; the added 1 keeps the
    // loop running while the server still has fewer. Update has to be called repeatedly because
    // the posts finish in the background.
    for (int i = 0; i < 5000 && service.PendingCount() + (server.CollectedEvents().size() < 3 ? 1 : 0) > 0;
         ++i) {
        service.Update(0.016f);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    const auto collected = server.CollectedEvents();
    ASSERT_EQ(collected.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(
            collected[i],
            "{\"event\":\"Milestone_Progress\",\"params\":{\"Milestone_Progression\":\"Milestone Level " +
                std::to_string(i + 1) + "\"},\"time\":\"t\"}");
    }
}

TEST(BeaconHttpService, AnUnreachableCollectorKeepsTheEventsAndWarnsOnce) {
    // Relies on nothing listening on this port of the local machine.
    BeaconHttpService service("http://127.0.0.1:9/brindlepot/collect");
    service.SetAnalyticsCollectionEnabled(true);
    service.LogEvent({"a", {}, ""});
    service.LogEvent({"b", {}, ""});
    LogCapture log;
    // Ends at the first warning, or after 3000 rounds if none comes, in which case the next
    // expectation fails.
    for (int i = 0; i < 3000 && Warnings(log) == 0; ++i) {
        service.Update(0.016f);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Analytics events cannot reach http://127.0.0.1:9/brindlepot/collect"));
    // A frame's update never waits for the network.
    for (int i = 0; i < 200; ++i) {
        const auto before = std::chrono::steady_clock::now();
        // A full second each time adds up to 200 s of service time, so pauses between attempts run
        // out again and again; even so there must be no second warning and no lost event.
        service.Update(1.0f);
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(50));
    }
    EXPECT_EQ(service.PendingCount(), 2u);
    EXPECT_EQ(Warnings(log), 1u);
}

// Plain http is accepted for loopback hosts, as the test above shows, but refused for another
// host, while https may go to one.
TEST(BeaconHttpService, OnlyCollectorsTheGameMayTalkToPassTheCheck) {
    EXPECT_EQ(BeaconHttpService("https://collector.example/brindlepot/collect").CheckAndFixDependencies(),
              IBeaconService::STATUS_AVAILABLE);
    EXPECT_NE(
        BeaconHttpService("http://collector.example/collect").CheckAndFixDependencies().find("loopback"),
        std::string::npos);
    // The host is loopback here, so the scheme alone is the reason for the refusal.
    EXPECT_NE(
        BeaconHttpService("ftp://127.0.0.1/collect").CheckAndFixDependencies().find("unsupported scheme"),
        std::string::npos);
    EXPECT_NE(BeaconHttpService("").CheckAndFixDependencies().find("--analytics-url"), std::string::npos);
}
