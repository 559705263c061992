#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "TimeServer.h"
#include "core/LoadingController.h"
#include "core/StaticEventsManager.h"
#include "core/StaticInterface.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "time/RuntimeTimerController.h"

using Engine::DateTime;
using Engine::LogLevel;
using Mirewick::StaticEventsManager;
using Mirewick::StaticInterface;
using Mirewick::Tools::TimeServer;
using Mirewick::World::RuntimeTimerController;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr long long kServerStart = 1'700'000'000;  // 2023-11-14 22:13:20 UTC

/// Stands in for the start-up sequence: its "managers" may only start once the clock is ready.
class StartUpProbe : public Engine::Component {
public:
    explicit StartUpProbe(RuntimeTimerController& clock) : _clock(clock) {}
    bool managersInitialized = false;

protected:
    // The wait begins with the first stepped frame, whether or not the clock has been initialised
    // by then.
    void OnFirstFrame() override { StartRoutine(Run()); }

private:
    Engine::Routine Run() {
        // Resumes as part of a frame, so the flag may follow readiness by a frame. Tests step once
        // more before they expect it to be set.
        co_await Engine::WaitUntil{[this] { return _clock.IsSetupReady(); }};
        managersInitialized = true;
    }
    RuntimeTimerController& _clock;
};

// The state is copied when the prompt is called, because by the time a test looks at it the clock
// has usually become ready.
struct PromptCall {
    bool show;
    double at;         // scene time of the call
    bool setupReady;   // the clock's state at that moment
    bool managersRan;  // whether the start-up stand-in had gone on already
};

// Owns both ends of the connection. Server, log capture and scene are declared so that the scene,
// and the clock in it, is destroyed before the server it talks to, and the tick listener before
// the vector it fills.
struct RuntimeTimerTest : ::testing::Test {
    // Atomic because a test may move the time while the server's clock callback reads it, possibly
    // on another thread.
    std::atomic<long long> serverNow{kServerStart};
    TimeServer server;
    int port = -1;
    Engine::LogCapture logs;

    Engine::Scene scene;
    Mirewick::LoadingController* loading = nullptr;
    RuntimeTimerController* clock = nullptr;
    StartUpProbe* probe = nullptr;
    std::vector<PromptCall> prompts;
    std::vector<int> ticks;
    Engine::Subscription tickListener;

    void SetUp() override {
        StaticEventsManager::Initialize();
        server.SetClock([this] { return serverNow.load(); });
        // Port 0 lets the system pick a free port, so parallel runs do not collide. The server has
        // to start before the clock is created, since the base URL contains that port.
        port = server.Start("127.0.0.1", 0);
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test goes on
        // with the null clock pointer.
        ASSERT_GT(port, 0);

        auto& ui = scene.CreateObject("ui");
        loading = &ui.AddComponent<Mirewick::LoadingController>();
        auto& timeObject = scene.CreateObject("clock");
        clock = &timeObject.AddComponent<RuntimeTimerController>(BaseUrl());
        probe = &timeObject.AddComponent<StartUpProbe>(*clock);

        // Records hide calls as well as show calls. Even a first attempt that succeeds therefore
        // leaves one entry, with show set to false.
        StaticEventsManager::ShowConnectionFailedPrompt = [this](bool show) {
            prompts.push_back({show, scene.Time().time, clock->IsSetupReady(), probe->managersInitialized});
        };
        tickListener =
            StaticEventsManager::OnOneSecondRuntime.Subscribe([this](int s) { ticks.push_back(s); });
    }

    // The handler is static and captures the fixture, so it has to be cleared before the fixture
    // is gone.
    void TearDown() override { StaticEventsManager::ShowConnectionFailedPrompt = nullptr; }

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port); }

    /// Runs frames of `dt` until `done`, pausing a moment after each one as a real frame would,
    /// so the real HTTP round trip completes within a handful of frames. False at the cap.
    bool RunFramesUntil(const std::function<bool()>& done, int maxFrames, float dt = kFrame) {
        for (int i = 0; i < maxFrames; ++i) {
            // Tested before each step, so a condition that already holds costs no frame.
            if (done()) {
                return true;
            }
            scene.Step(dt);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The last step may have met the condition, so it is tested once more after the loop.
        return done();
    }
    int FramesUntil(const std::function<bool()>& done, int maxFrames) {
        int frames = 0;
        // Each check that fails adds one to the count, and the comma expression then yields false
        // so that the run goes on. A condition met after 6 steps gives 6; one never met within a
        // cap of 600 gives 601, because of the final check.
        RunFramesUntil([&] { return done() || (++frames, false); }, maxFrames);
        return frames;
    }
    // Can be called again on a clock that is already ready: Initialize starts a new fetch and
    // readiness is awaited afresh. The default cap of 600 frames is 10 seconds of scene time.
    bool StartAndWaitReady(int maxFrames = 600) {
        clock->Initialize();
        return RunFramesUntil([this] { return clock->IsSetupReady(); }, maxFrames);
    }
    DateTime ServerTime(long long unixSeconds) const {
        return DateTime::FromUnixSeconds(std::int64_t(unixSeconds));
    }
};

}  // namespace

TEST_F(RuntimeTimerTest, RegistersWhileItExists) {
    EXPECT_EQ(StaticInterface::RuntimeTimerController, clock);
    EXPECT_FALSE(clock->IsTimeSyncron());
    clock->Object().Destroy();
    scene.Step(kFrame);
    EXPECT_EQ(StaticInterface::RuntimeTimerController, nullptr);
}

TEST_F(RuntimeTimerTest, ServerAddressIsTheBaseUrlWithTheTimePath) {
    using Mirewick::World::WorldTimeGetter;
    EXPECT_EQ(WorldTimeGetter::MakeServerUrl("https://brindlepot.com"),
              "https://brindlepot.com/brindlepot/server-time.php");
    // A base URL ending in a slash must not produce a double slash in front of the path.
    EXPECT_EQ(WorldTimeGetter::MakeServerUrl("http://127.0.0.1:8088/"),
              "http://127.0.0.1:8088/brindlepot/server-time.php");
    EXPECT_EQ(RuntimeTimerController().ServerBaseUrl(), Engine::Settings{}.timeUrl);
}

TEST_F(RuntimeTimerTest, ServerAnsweringAtOnceMakesTheClockReadyWithinAFewFrames) {
    clock->Initialize();
    EXPECT_FALSE(clock->IsSetupReady());
    // The loading screen is requested inside Initialize itself, before any frame has run.
    EXPECT_EQ(loading->ShowingCount(), 1);  // the clock's own request for the loading screen
    const int frames = FramesUntil([this] { return clock->IsSetupReady(); }, 600);
    ASSERT_TRUE(clock->IsSetupReady());
    EXPECT_LE(frames, 60);
    EXPECT_TRUE(clock->IsTimeSyncron());
    EXPECT_EQ(loading->ShowingCount(), 0);
    EXPECT_EQ(clock->PlayerStartLoginDate(), ServerTime(kServerStart));
    // The present time is the server's first answer plus the runtime seconds, so both must move
    // together.
    EXPECT_EQ(clock->CurrentTime_DateTime(),
              ServerTime(kServerStart).AddSeconds(clock->CurrentRuntime_Second()));
    EXPECT_TRUE(prompts.size() == 1 && !prompts[0].show) << "a success only hides the prompt";

    Engine::FixedStepDriver(scene, kFrame).AdvanceSeconds(10.0);
    const int run = clock->CurrentRuntime_Second();
    // The integer division gives the whole seconds used up before readiness: 30 frames add 0, 60
    // add 1. The tolerance of 1 covers the fractions of a second on either side.
    EXPECT_NEAR(run, 10 + frames / 60, 1);
    EXPECT_EQ(clock->CurrentTime_DateTime(), ServerTime(kServerStart + run));
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks.back(), run);
    // A tick carries the runtime count rather than a step of one, so the values must run 1, 2, 3
    // without gaps or repeats.
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_EQ(ticks[i], int(i) + 1) << "one tick per second, counting up";
    }
    // Ten seconds of running sent no second request: after the first answer the clock counts by
    // itself.
    EXPECT_EQ(server.RequestCount(), 1);
}

TEST_F(RuntimeTimerTest, FailingServerShowsThePromptEveryFiveSecondsUntilItAnswers) {
    // The second argument is the number of requests to spoil; the fourth request gets a proper
    // answer. A count of -1 keeps the fault on for good.
    server.SetFault(TimeServer::Fault::Status500, 3);
    clock->Initialize();
    ASSERT_TRUE(RunFramesUntil([this] { return clock->IsSetupReady(); }, 60 * 60));

    // Three failures show the prompt and the answer hides it, which makes four calls for four
    // requests.
    ASSERT_EQ(prompts.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(prompts[i].show) << i;
        EXPECT_FALSE(prompts[i].setupReady) << i;
        EXPECT_FALSE(prompts[i].managersRan) << "start-up must not go on before the first server time";
    }
    EXPECT_FALSE(prompts[3].show);
    // Each failure is followed by five seconds of waiting; the next attempt's round trip adds a
    // few frames to the interval.
    EXPECT_GE(prompts[0].at, 5.0);
    EXPECT_LT(prompts[0].at, 6.0);
    for (int i = 1; i < 4; ++i) {
        const double interval = prompts[i].at - prompts[i - 1].at;
        EXPECT_LT(interval, 6.0) << i;
        // The last gap has no lower bound: the hide call follows the third retry's answer
        // directly, with no five-second wait in between. The small allowance absorbs rounding in
        // the summed frame times.
        if (i < 3) {
            EXPECT_GE(interval, 5.0 - 1e-6) << i;
        }
    }
    EXPECT_EQ(server.RequestCount(), 4);
    EXPECT_EQ(loading->ShowingCount(), 0);

    // The seconds spent waiting count: they are part of the time since the run started.
    const int run = clock->CurrentRuntime_Second();
    // Three failures with five seconds of waiting each make at least 15 seconds of runtime before
    // the answer.
    EXPECT_GE(run, 15);
    EXPECT_EQ(clock->CurrentTime_DateTime(), ServerTime(kServerStart + run));

    int warnings = 0;
    for (const auto& entry : logs.Entries()) {
        // Adds 1 for a warning that begins with the first text and contains the second; the
        // comparison with 0 demands a match at the very start.
        warnings += entry.level == LogLevel::Warning && entry.message.find("Server time not received") == 0 &&
                    entry.message.find("HTTP status 500") != std::string::npos;
    }
    EXPECT_EQ(warnings, 3);

    scene.Step(kFrame);
    EXPECT_TRUE(probe->managersInitialized);
}

TEST_F(RuntimeTimerTest, AnUnreachableServiceIsToldOnTheConsoleOnceWithItsAddress) {
    server.SetFault(TimeServer::Fault::Status500, 3);
    clock->Initialize();
    ASSERT_TRUE(RunFramesUntil([this] { return clock->IsSetupReady(); }, 60 * 60));
    EXPECT_EQ(server.RequestCount(), 4) << "it kept asking";

    // Sorted by the console flag. Three failures and one answer make four entries: the first
    // failure and the answer go to the console, the two repeats do not.
    std::vector<Engine::LogEntry> onConsole, quiet;
    for (const auto& entry : logs.Entries()) {
        if (entry.message.find("Server time") == 0) {
            (entry.console ? onConsole : quiet).push_back(entry);
        }
    }
    ASSERT_EQ(onConsole.size(), 2u) << "one line for the failures, one for the answer";
    EXPECT_EQ(onConsole[0].level, LogLevel::Warning);
    EXPECT_NE(onConsole[0].message.find("\"" + BaseUrl() + "/brindlepot/server-time.php\""),
              std::string::npos)
        << onConsole[0].message;
    EXPECT_NE(onConsole[0].message.find("trying again until it answers"), std::string::npos);
    EXPECT_EQ(onConsole[1].level, LogLevel::Info);
    EXPECT_NE(onConsole[1].message.find("after 3 failed attempts"), std::string::npos)
        << onConsole[1].message;
    ASSERT_EQ(quiet.size(), 2u) << "the repeats still reach the log file";
    for (const auto& entry : quiet) {
        EXPECT_EQ(entry.level, LogLevel::Warning);
        EXPECT_NE(entry.message.find("HTTP status 500"), std::string::npos);
    }
}

TEST_F(RuntimeTimerTest, NoStartUpWhileTheServerKeepsFailing) {
    server.SetFault(TimeServer::Fault::Status500, -1);
    clock->Initialize();
    // 22 seconds of scene time leaves room for the fourth prompt, a little after 20 seconds, but
    // ends before a fifth could come near 25.
    EXPECT_FALSE(RunFramesUntil([this] { return clock->IsSetupReady(); }, 60 * 22));
    EXPECT_FALSE(probe->managersInitialized);
    EXPECT_EQ(prompts.size(), 4u);  // after 5, 10, 15 and 20 seconds
    // The loading screen stays up for as long as no time has arrived, since the request made by
    // Initialize is given back only on success.
    EXPECT_EQ(loading->ShowingCount(), 1);
    EXPECT_FALSE(clock->IsTimeSyncron());
}

// Whatever is wrong with an answer, the course is the same: a warning naming the reason, the
// prompt, a retry, and then the real time.
TEST_F(RuntimeTimerTest, BadAnswersCountAsFailedAttempts) {
    struct Case {
        TimeServer::Fault fault;
        double requestTimeout;
        const char* warning;
    };
    // The first three faults fail on content or status, so their timeout is generous. The slow one
    // is held back 300 ms against a limit of 0.1 s and fails by running out of time.
    const Case cases[] = {
        {TimeServer::Fault::Garbage, 10.0, "is not a date-time: \"the pond is frozen\""},
        {TimeServer::Fault::OversizedBody, 10.0, "longer than 1024 bytes"},
        {TimeServer::Fault::Status500, 10.0, "HTTP status 500"},
        {TimeServer::Fault::Slow, 0.1, "timed out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        prompts.clear();
        logs.Clear();
        // The cases share one server and one clock, and the request count is never reset, so each
        // round measures the difference: one spoiled request and one good one.
        const int before = server.RequestCount();
        server.SetFault(c.fault, 1, 300);
        clock->SetRequestTimeout(c.requestTimeout);
        ASSERT_TRUE(StartAndWaitReady(60 * 30));
        EXPECT_EQ(server.RequestCount() - before, 2);
        ASSERT_EQ(prompts.size(), 2u);
        EXPECT_TRUE(prompts[0].show);
        EXPECT_FALSE(prompts[0].setupReady);
        EXPECT_FALSE(prompts[1].show);
        EXPECT_TRUE(logs.Contains(LogLevel::Warning, c.warning));
        // Start-up goes on only with the real time, never with a bogus one.
        EXPECT_EQ(clock->PlayerStartLoginDate(), ServerTime(kServerStart));
        EXPECT_EQ(loading->ShowingCount(), 0);
    }
}

TEST_F(RuntimeTimerTest, ABadAnswerReachesTheLogEscaped) {
    server.SetFault(TimeServer::Fault::BinaryGarbage, 1);
    ASSERT_TRUE(StartAndWaitReady(60 * 30));
    // The closing "end" behind the zero byte shows that the text is not cut off there as a C
    // string would be.
    EXPECT_TRUE(logs.Contains(LogLevel::Warning,
                              "is not a date-time: \"\\xFF\\xFEpond\\x1B[2J\\x0D\\x0A\\x80\\x00end\""));
    for (const auto& entry : logs.Entries()) {
        for (const char c : entry.message) {
            // Where char is signed, bytes from 0x80 up would be negative; the cast lets the range
            // test and the printed number use the true byte value.
            const auto byte = static_cast<unsigned char>(c);
            EXPECT_TRUE(byte >= 0x20 && byte < 0x7F) << "byte " << int(byte) << " in: " << entry.message;
        }
    }
    EXPECT_EQ(clock->PlayerStartLoginDate(), ServerTime(kServerStart));
}

TEST_F(RuntimeTimerTest, ASlowAnswerIsTakenWhileThePromptShows) {
    // The same course as a service needing 20 seconds against the game's 10-second prompt,
    // shrunk in time: the prompt comes up after 0.3 s, the answer after 1.5 s.
    server.SetFault(TimeServer::Fault::Slow, -1, 1500);
    // The three limits must keep their order: prompt at 0.3 s, answer at 1.5 s, timeout at 5 s.
    // With a timeout below the delay, the request would fail and be sent again, and the
    // single-request check below would no longer hold.
    clock->SetSlowAnswerPrompt(0.3);
    clock->SetRequestTimeout(5.0);
    clock->Initialize();
    // At a pause of at least 1 ms per frame, 1.5 s takes at most about 1500 frames, well within
    // the cap of 3600.
    ASSERT_TRUE(RunFramesUntil([this] { return clock->IsSetupReady(); }, 60 * 60));
    EXPECT_EQ(server.RequestCount(), 1) << "the slow answer is waited for, not asked again";
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_TRUE(prompts[0].show);
    EXPECT_FALSE(prompts[0].setupReady);
    EXPECT_FALSE(prompts[0].managersRan);
    EXPECT_FALSE(prompts[1].show) << "the answer hides the prompt";
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "yet; still waiting"));
    EXPECT_EQ(clock->PlayerStartLoginDate(), ServerTime(kServerStart));
    EXPECT_EQ(loading->ShowingCount(), 0);
}

TEST_F(RuntimeTimerTest, AServiceAnsweringAfterTwentySecondsStartsTheGame) {
    // With the game's own limits and real time: this one test takes the full 20 seconds.
    server.SetFault(TimeServer::Fault::Slow, -1, 20000);
    clock->Initialize();
    using Wall = std::chrono::steady_clock;
    const Wall::time_point start = Wall::now();
    Wall::time_point last = start;
    // Readiness normally ends the loop; the 40-second limit keeps a clock that never gets ready
    // from hanging the test run.
    while (!clock->IsSetupReady() && Wall::now() - start < std::chrono::seconds(40)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const Wall::time_point now = Wall::now();
        // Each step is as long as the real time since the last one, so scene time and wall time
        // agree. The fixed-step helper would let scene time run far ahead and spoil the 10 and 20
        // second checks.
        scene.Step(std::chrono::duration<float>(now - last).count());
        last = now;
    }
    ASSERT_TRUE(clock->IsSetupReady());
    EXPECT_EQ(server.RequestCount(), 1);
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_TRUE(prompts[0].show);
    EXPECT_NEAR(prompts[0].at, 10.0, 1.0) << "offered once the answer is slow";
    EXPECT_FALSE(prompts[1].show);
    // Right after start-up the clock reads the server's time plus the 20 seconds waited.
    const int run = clock->CurrentRuntime_Second();
    EXPECT_GE(run, 19);
    EXPECT_LE(run, 21);
    EXPECT_EQ(clock->CurrentTime_DateTime(), ServerTime(kServerStart + run));
    scene.Step(kFrame);
    EXPECT_TRUE(probe->managersInitialized);
}

TEST_F(RuntimeTimerTest, SlowAnswerWithinTheTimeoutArrivesWithoutHoldingFramesUp) {
    server.SetFault(TimeServer::Fault::Slow, 1, 300);
    clock->Initialize();
    const int frames = FramesUntil([this] { return clock->IsSetupReady(); }, 60 * 30);
    ASSERT_TRUE(clock->IsSetupReady());
    // Frames kept running while the answer was held back for 300 ms.
    EXPECT_GT(frames, 20);
    // Just the hide call: 300 ms amounts to at most about 300 frames, or 5 seconds of scene time,
    // so the 10-second prompt is not reached on either time scale.
    EXPECT_EQ(prompts.size(), 1u);
    EXPECT_EQ(clock->PlayerStartLoginDate(), ServerTime(kServerStart));
    EXPECT_EQ(server.RequestCount(), 1);
}

TEST_F(RuntimeTimerTest, PlainHttpToAnotherHostIsRefusedAndRetried) {
    // A second clock beside the fixture's own, which is never initialised here. The recorded
    // prompts therefore come from this one: at about 5 and 10 seconds within the 11 that are run.
    RuntimeTimerController& remote =
        scene.CreateObject("remote").AddComponent<RuntimeTimerController>("http://example.com");
    remote.Initialize();
    Engine::FixedStepDriver(scene, kFrame).AdvanceSeconds(11.0);
    EXPECT_FALSE(remote.IsSetupReady());
    EXPECT_EQ(prompts.size(), 2u);
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "plain HTTP is only allowed to loopback hosts"));
}

TEST_F(RuntimeTimerTest, LongFrameTicksOncePerFrameAndKeepsTheRest) {
    clock->Initialize();
    // One long frame gives a single tick and keeps 1.5 s for later. Even a frame of zero length
    // then pays out one more, leaving 0.5 s. Two quarters fill that up to a full second for the
    // third tick. These fractions are exact in binary, so no rounding blurs the counts.
    scene.Step(2.5f);
    EXPECT_EQ(ticks, std::vector<int>{1});
    EXPECT_FLOAT_EQ(clock->PendingSeconds(), 1.5f);
    scene.Step(0.0f);
    EXPECT_EQ(ticks, (std::vector<int>{1, 2}));
    EXPECT_FLOAT_EQ(clock->PendingSeconds(), 0.5f);
    scene.Step(0.25f);
    EXPECT_EQ(ticks.size(), 2u);
    scene.Step(0.25f);
    EXPECT_EQ(ticks, (std::vector<int>{1, 2, 3}));
    EXPECT_FLOAT_EQ(clock->PendingSeconds(), 0.0f);
    EXPECT_EQ(clock->CurrentRuntime_Second(), 3);
}

TEST_F(RuntimeTimerTest, NoTicksBeforeInitialize) {
    // Five seconds of scene time pass, yet neither counting nor fetching starts on its own.
    Engine::FixedStepDriver(scene, 0.5f).Advance(10);
    EXPECT_TRUE(ticks.empty());
    EXPECT_EQ(server.RequestCount(), 0);
}

TEST_F(RuntimeTimerTest, TenMinutesInTheBackgroundArePaidOutOnReturn) {
    ASSERT_TRUE(StartAndWaitReady());
    Engine::FixedStepDriver(scene, kFrame).AdvanceSeconds(3.0);
    ASSERT_FALSE(ticks.empty());
    const int lastBeforeLeaving = ticks.back();

    StaticEventsManager::OnPlayerAFK.Invoke();
    // Leaving marks the time as out of date at once, and it stays so after the return until a
    // fresh answer has arrived.
    EXPECT_FALSE(clock->IsTimeSyncron());
    // While away no frames run; the service's clock moves on by ten minutes.
    serverNow = kServerStart + clock->CurrentRuntime_Second() + 600;
    StaticEventsManager::OnPlayerBackFromAFK.Invoke();
    EXPECT_EQ(loading->ShowingCount(), 1);
    EXPECT_FALSE(clock->IsTimeSyncron());
    ticks.clear();
    ASSERT_TRUE(RunFramesUntil([this] { return clock->IsTimeSyncron(); }, 600));
    EXPECT_EQ(loading->ShowingCount(), 0);
    // The gap to the server's time is added to the runtime in one go, so the count jumps from the
    // last tick's value by exactly 600.
    EXPECT_EQ(clock->CurrentRuntime_Second(), lastBeforeLeaving + 600);
    EXPECT_EQ(clock->CurrentTime_DateTime(), ServerTime(serverNow.load()));

    ticks.clear();
    ASSERT_TRUE(RunFramesUntil([this] { return !ticks.empty(); }, 120));
    // The next regular tick carries the whole absence in its value: 600 seconds away plus the one
    // just counted. A listener that compares tick values sees the time that passed.
    EXPECT_EQ(ticks.front() - lastBeforeLeaving, 601);
    EXPECT_EQ(server.RequestCount(), 2);
}

// Until the first time has arrived there is nothing to catch up with, so coming back must not send
// a request of its own beside the running fetch.
TEST_F(RuntimeTimerTest, ReturnFromTheBackgroundBeforeTheFirstTimeLeavesTheStartUpFetchAlone) {
    server.SetFault(TimeServer::Fault::Status500, 1);
    clock->Initialize();
    StaticEventsManager::OnPlayerAFK.Invoke();
    StaticEventsManager::OnPlayerBackFromAFK.Invoke();
    ASSERT_TRUE(RunFramesUntil([this] { return clock->IsSetupReady(); }, 60 * 30));
    scene.Step(kFrame);
    // One spoiled request and one retry. A fetch started by the return would show up as a third.
    EXPECT_EQ(server.RequestCount(), 2);
    EXPECT_EQ(prompts.size(), 2u);
    // The single wait of five seconds and a few frames count, but no absence is added on top.
    EXPECT_LT(clock->CurrentRuntime_Second(), 10);
    EXPECT_EQ(clock->CurrentTime_DateTime(), ServerTime(kServerStart + clock->CurrentRuntime_Second()));
    EXPECT_EQ(loading->ShowingCount(), 0);
}

TEST_F(RuntimeTimerTest, AddRuntimeSecondMovesTheClockAhead) {
    ASSERT_TRUE(StartAndWaitReady());
    const DateTime before = clock->CurrentTime_DateTime();
    const int runtime = clock->CurrentRuntime_Second();
    // Takes effect within the call: no frame is stepped, yet count and present time are both an
    // hour further on.
    StaticEventsManager::AddRuntimeSecond.Invoke(3600);
    EXPECT_EQ(clock->CurrentRuntime_Second(), runtime + 3600);
    EXPECT_EQ(clock->CurrentTime_DateTime(), before.AddSeconds(3600));
    EXPECT_DOUBLE_EQ(clock->CurrentTime_DateTime().SecondsSince(before), 3600.0);
}

TEST_F(RuntimeTimerTest, AServerReadingEarlierOnReturnLeavesTheCountWhereItIs) {
    ASSERT_TRUE(StartAndWaitReady());
    Engine::FixedStepDriver(scene, kFrame).AdvanceSeconds(5.0);
    struct Case {
        const char* what;
        // Negative when the service is ahead: -600 puts it ten minutes past the game's time.
        long long serverBehind;  // seconds the service reads behind the game's time on return
        int countMoves;          // seconds the game's count moves
    };
    // Set back by an hour, by a day, by fifty years; then right again ten minutes on: only the
    // time really spent away is counted, never a second time what the game had counted already.
    for (const Case& c :
         {Case{"an hour back", 3600, 0}, Case{"a day back", 86400, 0},
          Case{"fifty years back", 1'600'000'000LL, 0}, Case{"right again, ten minutes later", -600, 600}}) {
        SCOPED_TRACE(c.what);
        const int before = clock->CurrentRuntime_Second();
        const DateTime timeBefore = clock->CurrentTime_DateTime();
        StaticEventsManager::OnPlayerAFK.Invoke();
        // Set relative to the game's own count. In the last round the server leaps from fifty
        // years back to ten minutes ahead, and the count may gain just those 600 seconds, not the
        // distance from the server's previous reading.
        serverNow = kServerStart + before - c.serverBehind;
        StaticEventsManager::OnPlayerBackFromAFK.Invoke();
        ASSERT_TRUE(RunFramesUntil([this] { return clock->IsTimeSyncron(); }, 600));
        // The frames of the round trip may have ticked once or twice meanwhile.
        EXPECT_GE(clock->CurrentRuntime_Second(), before + c.countMoves);
        EXPECT_LE(clock->CurrentRuntime_Second(), before + c.countMoves + 2);
        EXPECT_GE(clock->CurrentTime_DateTime(), timeBefore);
        if (c.countMoves == 0) {
            EXPECT_TRUE(logs.Contains(LogLevel::Warning, "earlier than the game clock"));
        }
    }
    // The ticks published never went back.
    for (std::size_t i = 1; i < ticks.size(); ++i) {
        // Strictly rising across all four returns, so no second is published twice either.
        ASSERT_LT(ticks[i - 1], ticks[i]) << "tick " << i;
    }
}

TEST_F(RuntimeTimerTest, AddRuntimeSecondNeverMovesTheClockBackNorPastItsRange) {
    ASSERT_TRUE(StartAndWaitReady());
    const int runtime = clock->CurrentRuntime_Second();
    StaticEventsManager::AddRuntimeSecond.Invoke(-3600);
    EXPECT_EQ(clock->CurrentRuntime_Second(), runtime);
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "does not go back"));
    // The second call would overflow a 32-bit count for certain. The count has to stop at the
    // largest value instead of wrapping round to a negative one.
    StaticEventsManager::AddRuntimeSecond.Invoke(std::numeric_limits<int>::max());
    StaticEventsManager::AddRuntimeSecond.Invoke(std::numeric_limits<int>::max());
    EXPECT_EQ(clock->CurrentRuntime_Second(), std::numeric_limits<std::int32_t>::max());
}

TEST_F(RuntimeTimerTest, PlayerDataHandsOverTheLastVisitAndTheIdleLimit) {
    clock->Initialize();
    // Having the player's data is a separate condition from having the server time; Initialize
    // alone does not meet it.
    EXPECT_FALSE(clock->IsInitializeData());
    const DateTime lastSave = *DateTime::FromParts(2023, 11, 14, 8, 0, 0);
    StaticEventsManager::SetTimeControllerData.Invoke(lastSave, 8);
    EXPECT_TRUE(clock->IsInitializeData());
    EXPECT_EQ(clock->LastPlayerLoginBefore(), lastSave);
    // The limit is handed over in hours and kept in seconds: 8 * 3600 = 28800. A later call
    // replaces it.
    EXPECT_EQ(clock->MaxIdleTimeInSecond(), 28800);
    StaticEventsManager::SetTimeControllerData.Invoke(lastSave, 12);
    EXPECT_EQ(clock->MaxIdleTimeInSecond(), 12 * 3600);

    // Through the registry, as every other timer reads it.
    Mirewick::IRuntimeTimerController* shared = StaticInterface::RuntimeTimerController;
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->LastPlayerLoginBefore(), lastSave);
    EXPECT_TRUE(shared->IsInitializeData());
}

// The object goes away one frame into a request that the server holds back for 300 ms, so the
// fetch is still open at that moment.
TEST_F(RuntimeTimerTest, DestroyedWhileFetchingStopsCleanly) {
    server.SetFault(TimeServer::Fault::Slow, 1, 300);
    clock->Initialize();
    scene.Step(kFrame);
    clock->Object().Destroy();
    scene.Step(kFrame);
    EXPECT_EQ(StaticInterface::RuntimeTimerController, nullptr);
    // Nothing of the destroyed clock runs any more.
    Engine::FixedStepDriver(scene, kFrame).AdvanceSeconds(6.0);
    // Six seconds is longer than the five-second wait after a failure, so a retry loop that had
    // survived would have had time to show the prompt.
    EXPECT_TRUE(prompts.empty());
    EXPECT_TRUE(ticks.empty() || ticks.back() <= 1);
}
