/*
 * Tests a small HTTP server that tells the UTC time, can be made to misbehave on request and
 * collects posted events. The first half runs TimeServer inside the test process, with a clock the
 * test sets, and talks to it over the loopback interface. The second half starts the built
 * executable, learns its port from a file the process writes, and checks its answers, its exit
 * codes and how it reacts to signals. Port 0 is used throughout to get a free port, so tests do
 * not compete for a fixed one.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "TimeServer.h"
#include "engine/DateTime.h"

// POSIX leaves the declaration of this variable to the program. It is handed to posix_spawn so
// that the child gets the same environment as the test.
extern char** environ;

using Engine::DateTime;
using Mirewick::Tools::TimeServer;

namespace {

constexpr long long kNow = 1'709'164'800;  // 2024-02-29 00:00:00 UTC

// A running server whose clock is the member `now`. The clock callback refers to this object, so
// `now` is declared before `server` and is destroyed after it. It is atomic because the test
// changes it while the server may read it from another thread.
struct TimeServerTest : ::testing::Test {
    std::atomic<long long> now{kNow};
    TimeServer server;
    int port = -1;

    void SetUp() override {
        server.SetClock([this] { return now.load(); });
        // Start returns the port that was really chosen, and requests must go there, not to 0.
        port = server.Start("127.0.0.1", 0);
        ASSERT_GT(port, 0);
    }
    httplib::Result Get(const std::string& path) {
        httplib::Client client("127.0.0.1", port);
        return client.Get(path);
    }
};

}  // namespace

// The dates sit on calendar edges. 2000 is a leap year because 400 divides it, while 2100 is not,
// so 59 days after its New Year comes 1 March and not 29 February. The last value needs more than
// 32 bits and is the final second with a four-digit year.
TEST(TimeServerFormat, AnswerTextIsIsoUtcAndReadsBackToTheSecond) {
    struct Case {
        long long unixSeconds;
        const char* text;
    };
    const Case cases[] = {
        {0, "1970-01-01 00:00:00"},          {951782400, "2000-02-29 00:00:00"},
        {1700000000, "2023-11-14 22:13:20"}, {1709251199, "2024-02-29 23:59:59"},
        {4107542400, "2100-03-01 00:00:00"}, {253402300799, "9999-12-31 23:59:59"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeServer::FormatUtc(c.unixSeconds), c.text);
        const auto parsed = DateTime::Parse(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(*parsed, DateTime::FromUnixSeconds(std::int64_t(c.unixSeconds)));
        // And the form saved for the last visit reads back to the same second.
        EXPECT_EQ(DateTime::Parse(parsed->ToGeneralText()), parsed);
    }
}

TEST_F(TimeServerTest, AnswersTheTimePathWithTheCurrentTime) {
    auto res = Get(TimeServer::PATH);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, "2024-02-29 00:00:00");
    // Only the start is compared, so a charset may follow the media type.
    EXPECT_EQ(res->get_header_value("Content-Type").rfind("text/plain", 0), 0u);
    EXPECT_EQ(res->get_header_value("Cache-Control"), "no-store");

    // 600 seconds are ten minutes, so the answer moves from 00:00:00 to 00:10:00. This shows that
    // the clock is asked for each request and that a query string does not change which path is
    // meant.
    now = kNow + 600;  // the clock may change while serving
    res = Get(std::string(TimeServer::PATH) + "?nocache=1");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "2024-02-29 00:10:00");
    EXPECT_EQ(server.RequestCount(), 2);
}

// The list tries shorter and longer paths, a trailing slash and other letter case, so the match
// has to be exact. The one with dots leads to a name without .php, which is not found whether or
// not the dots are resolved. Refused paths and a POST to the right path leave the request count at
// 0.
TEST_F(TimeServerTest, EveryOtherPathIsNotFound) {
    const char* paths[] = {
        "/",
        "/brindlepot",
        "/brindlepot/",
        "/server-time.php",
        "/brindlepot/server-time.php/extra",
        "/brindlepot/server-time.phpx",
        "/BRINDLEPOT/SERVER-TIME.PHP",
        "/brindlepot/../brindlepot/server-time",
    };
    for (const char* path : paths) {
        auto res = Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 404) << path;
    }
    httplib::Client client("127.0.0.1", port);
    auto posted = client.Post(TimeServer::PATH, "x", "text/plain");
    ASSERT_TRUE(posted);
    EXPECT_NE(posted->status, 200);
    EXPECT_EQ(server.RequestCount(), 0);
}

// Each fault is set for two requests and tried with three, so the third must be normal again.
// `isDate` tells whether the faulty body still parses as a time: Slow does, since it only takes
// longer, and its minimum of 19 is the length of a text like "2024-02-29 00:00:00". Garbage and
// OversizedBody come with status 200, so a client cannot rely on the status alone.
TEST_F(TimeServerTest, InjectedFaultsLastForTheirCountThenTheServerRecovers) {
    struct Case {
        TimeServer::Fault fault;
        int status;
        bool isDate;
        std::size_t minBody;
    };
    const Case cases[] = {
        {TimeServer::Fault::Status500, 500, false, 1},
        {TimeServer::Fault::Garbage, 200, false, 1},
        {TimeServer::Fault::OversizedBody, 200, false, 1025},
        {TimeServer::Fault::Slow, 200, true, 19},
    };
    for (const Case& c : cases) {
        server.SetFault(c.fault, 2, 50);
        for (int i = 0; i < 3; ++i) {
            auto res = Get(TimeServer::PATH);
            ASSERT_TRUE(res);
            const bool faulty = i < 2;
            EXPECT_EQ(res->status, faulty ? c.status : 200) << int(c.fault) << " #" << i;
            EXPECT_EQ(DateTime::Parse(res->body).has_value(), faulty ? c.isDate : true)
                << int(c.fault) << " #" << i;
            if (faulty) {
                EXPECT_GE(res->body.size(), c.minBody);
            }
        }
    }
    // A count of -1 does not run out; the fault stays until it is replaced, here by None.
    server.SetFault(TimeServer::Fault::Status500, -1);
    for (int i = 0; i < 4; ++i) {
        auto res = Get(TimeServer::PATH);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 500);
    }
    server.SetFault(TimeServer::Fault::None);
    auto res = Get(TimeServer::PATH);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    // Faulty answers count as well: four faults with three requests each, four with the lasting
    // fault and one after it, 17 in total.
    EXPECT_EQ(server.RequestCount(), 4 * 3 + 4 + 1);
}

// Accepted events are stored in order of arrival and as compact JSON. The first is posted compact
// and comes back unchanged, while the login event is posted with spaces and comes back without
// them.
TEST_F(TimeServerTest, CollectsPostedEventsAndRefusesAnythingElse) {
    httplib::Client client("127.0.0.1", port);
    const std::string event =
        R"({"event":"Milestone_Progress","params":{"Milestone_Progression":"Milestone Level 1"},"time":"x"})";
    auto ok = client.Post(TimeServer::COLLECT_PATH, event, "application/json");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 204);
    auto login = client.Post(TimeServer::COLLECT_PATH, R"({ "event" : "login" })", "application/json");
    ASSERT_TRUE(login);
    EXPECT_EQ(login->status, 204);

    struct Bad {
        std::string body;
        const char* reason;
    };
    // Each body breaks one rule, and the answer must name that rule. The last one is a well-formed
    // event whose name alone has MAX_EVENT_BYTES characters; the 12 characters around it push the
    // body over the limit, so size is the only ground for refusing it.
    const Bad bad[] = {
        {"not json", "a JSON object"},
        {R"(["login"])", "a JSON object"},
        {R"({"params":{}})", "non-empty \"event\""},
        {R"({"event":""})", "non-empty \"event\""},
        {R"({"event":"x","params":[]})", "\"params\" is an object"},
        {R"({"event":"x","params":{"n":1}})", "parameter \"n\" is not a text"},
        {R"({"event":")" + std::string(TimeServer::MAX_EVENT_BYTES, 'x') + R"("})", "at most"},
    };
    for (const Bad& b : bad) {
        auto res = client.Post(TimeServer::COLLECT_PATH, b.body, "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400) << b.body.substr(0, 40);
        EXPECT_NE(res->body.find(b.reason), std::string::npos) << res->body;
    }
    auto get = Get(TimeServer::COLLECT_PATH);
    ASSERT_TRUE(get);
    EXPECT_NE(get->status, 204);
    // Just the two good events are here, so a refused body leaves no trace in the list.
    EXPECT_EQ(
        server.CollectedEvents(),
        (std::vector<std::string>{
            R"({"event":"Milestone_Progress","params":{"Milestone_Progression":"Milestone Level 1"},"time":"x"})",
            R"({"event":"login"})"}));
    EXPECT_EQ(server.RequestCount(), 0);  // the time path counts only time requests
}

TEST_F(TimeServerTest, CollectedEventsGoToTheCollectFileOneLineEach) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("mirewick-collect-" + std::to_string(::getpid()) + ".jsonl");
    std::filesystem::remove(file);
    // The server is already running, so the file can be set while it serves. The second call fails
    // and must leave the first file in use, which the three lines read back below confirm.
    ASSERT_TRUE(server.SetCollectFile(file.string()));
    EXPECT_FALSE(server.SetCollectFile("/nonexistent-folder/collect.jsonl"));
    httplib::Client client("127.0.0.1", port);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(client.Post(TimeServer::COLLECT_PATH, R"({"event":"e)" + std::to_string(i) + R"("})",
                                "application/json"));
    }
    // The server has not been stopped at this point. Each line must therefore have reached the
    // file by the time its request was answered, not only when the server closes the file.
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "{\"event\":\"e0\"}\n{\"event\":\"e1\"}\n{\"event\":\"e2\"}\n");
    std::filesystem::remove(file);
}

// Stop may be called at any time, before Start or twice in a row. Once it returns the port must be
// released, which the third server shows by binding the same number.
TEST(TimeServerLifecycle, StopIsSafeTwiceAndWithoutStart) {
    TimeServer idle;
    idle.Stop();
    EXPECT_FALSE(idle.IsRunning());

    TimeServer server;
    const int port = server.Start("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    EXPECT_TRUE(server.IsRunning());
    server.Stop();
    server.Stop();
    EXPECT_FALSE(server.IsRunning());

    TimeServer second;
    const int again = second.Start("127.0.0.1", port);  // the port is free again
    EXPECT_EQ(again, port);
}

// `first` has to stay alive until the end, since it is what keeps the port taken. Failure is told
// by -1, and the second server must not count as running afterwards.
TEST(TimeServerLifecycle, BusyPortIsReportedAsFailure) {
    TimeServer first;
    const int port = first.Start("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    TimeServer second;
    EXPECT_EQ(second.Start("127.0.0.1", port), -1);
    EXPECT_FALSE(second.IsRunning());
}

namespace {

/// The built `mirewick-timeserver` executable, run as its own process.
class ServerProcess {
public:
    explicit ServerProcess(std::vector<std::string> args) {
        std::vector<char*> argv;
        static std::string bin = MIREWICK_TIMESERVER_BIN;
        argv.push_back(bin.data());
        // The arguments are moved into the member before pointers to them are taken. Pointers into
        // the parameter could dangle, because short strings keep their characters inside the
        // string object itself.
        _args = std::move(args);
        for (auto& a : _args) {
            argv.push_back(a.data());
        }
        // The new process finds the end of its argument list by this null pointer.
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Help texts and error messages of the child would otherwise mix with the output of the
        // tests.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        // posix_spawn returns an error number and may leave the process id undefined when it
        // fails, so the id is set back to -1, the value Started and the destructor look for.
        if (posix_spawn(&_pid, bin.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
            _pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    // Ends and reaps a process that was not waited for, as happens when an assertion leaves the
    // test early. Once `_exit` is set the process has been reaped and its id may belong to another
    // one, so it must not be signalled any more.
    ~ServerProcess() {
        if (_pid > 0 && !_exit) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
        }
    }
    bool Started() const { return _pid > 0; }
    void Signal(int signal) { ::kill(_pid, signal); }
    /// Exit status once the process ends (none if it is still running after ten seconds).
    std::optional<int> WaitExit() {
        // A thousand rounds of 10 ms make the ten seconds. A status that is already known skips
        // the loop, so a second call returns the same answer without waiting on a process that is
        // gone.
        for (int i = 0; i < 1000 && !_exit; ++i) {
            int status = 0;
            if (::waitpid(_pid, &status, WNOHANG) == _pid) {
                // A death by signal is given as 128 plus its number, as shells do: 143 for
                // SIGTERM, which is 15. It can therefore not be mistaken for a clean exit with 0.
                _exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return _exit;
    }

private:
    std::vector<std::string> _args;
    pid_t _pid = -1;
    std::optional<int> _exit;
};

// A folder that lives as long as the object. The clock value makes the name differ between folders
// of the same process. The tests declare it before the process, so destruction in reverse order
// ends the process first and then removes the folder.
struct TempDir {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("mirewick-timeserver-" + std::to_string(::getpid()) + "-" +
         std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    TempDir() { std::filesystem::create_directories(path); }
    ~TempDir() { std::filesystem::remove_all(path); }
};

/// The port the process wrote, once the file appears (it is renamed into place whole).
std::optional<int> ReadPortFile(const std::filesystem::path& file) {
    // The child needs a moment to start, so this looks every 10 ms for up to ten seconds and
    // returns no value if the file never appears.
    for (int i = 0; i < 1000; ++i) {
        if (std::filesystem::exists(file)) {
            std::ifstream in(file);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(text.back(), '\n');
            return std::stoi(text);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

}  // namespace

// Goes through a full run once for each signal: start, read the port, ask for the time, stop.
TEST(TimeServerBinary, PicksAFreePortServesAndStopsCleanlyOnSignals) {
    for (int signal : {SIGTERM, SIGINT}) {
        TempDir dir;
        const auto portFile = dir.path / "port";
        ServerProcess process({"--port", "0", "--port-file", portFile.string()});
        ASSERT_TRUE(process.Started());
        const auto port = ReadPortFile(portFile);
        ASSERT_TRUE(port.has_value());
        ASSERT_GT(*port, 0);

        httplib::Client client("127.0.0.1", *port);
        auto res = client.Get(TimeServer::PATH);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        const auto served = DateTime::Parse(res->body);
        ASSERT_TRUE(served) << res->body;
        // The answer has whole seconds and some time passes between the two clock readings, so
        // they may differ a little but not by five seconds.
        EXPECT_LT(std::abs(served->SecondsSince(DateTime::SystemNow())), 5.0);
        auto missing = client.Get("/index.html");
        ASSERT_TRUE(missing);
        EXPECT_EQ(missing->status, 404);

        process.Signal(signal);
        // An unhandled signal would give 128 plus its number, and a process that is still running
        // gives no value; neither equals 0.
        EXPECT_EQ(process.WaitExit(), 0) << "signal " << signal;
        EXPECT_FALSE(std::filesystem::exists(dir.path / "port.tmp"));
    }
}

// One offset goes a day ahead, the other three days back. The offset is taken off the measured
// difference before the comparison, which leaves the same tolerance of five seconds as without
// one.
TEST(TimeServerBinary, AnOffsetReportsAnotherDay) {
    for (long long offset : {86400LL, -3 * 86400LL}) {
        TempDir dir;
        const auto portFile = dir.path / "port";
        ServerProcess process(
            {"--port", "0", "--port-file", portFile.string(), "--offset-seconds", std::to_string(offset)});
        ASSERT_TRUE(process.Started());
        const auto port = ReadPortFile(portFile);
        ASSERT_TRUE(port.has_value());
        httplib::Client client("127.0.0.1", *port);
        auto res = client.Get(TimeServer::PATH);
        ASSERT_TRUE(res);
        const auto served = DateTime::Parse(res->body);
        ASSERT_TRUE(served) << res->body;
        EXPECT_LT(std::abs(served->SecondsSince(DateTime::SystemNow()) - double(offset)), 5.0) << offset;
        process.Signal(SIGTERM);
        EXPECT_EQ(process.WaitExit(), 0);
    }
}

// Exit code 2 is for options that cannot be understood or are out of range, such as a port above
// 65535 or a number with trailing letters. Code 1 is for valid options that fail when used: a
// taken port, an unwritable port file or an unusable host. Help is a success.
TEST(TimeServerBinary, RefusesBadOptionsAndBusyPorts) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
    };
    // Lives until the end of the test so that its port stays taken while the cases run.
    TimeServer occupant;
    const int busy = occupant.Start("127.0.0.1", 0);
    ASSERT_GT(busy, 0);
    const std::vector<Case> cases = {
        {{"--help"}, 0},
        {{"--port", "abc"}, 2},
        {{"--port", "70000"}, 2},
        {{"--port", "-1"}, 2},
        {{"--port"}, 2},
        {{"--frobnicate"}, 2},
        {{"--port", std::to_string(busy)}, 1},
        {{"--port", "0", "--port-file", "/nonexistent-folder/port"}, 1},
        {{"--host", "not-an-address", "--port", "0"}, 1},
        {{"--offset-seconds", "tomorrow"}, 2},
        {{"--offset-seconds", "86400x"}, 2},
        {{"--offset-seconds", "99999999999"}, 2},
        {{"--offset-seconds"}, 2},
    };
    for (const Case& c : cases) {
        ServerProcess process(c.args);
        ASSERT_TRUE(process.Started());
        std::string joined;
        for (const auto& a : c.args) {
            joined += a + " ";
        }
        // If bad options were accepted, the server would keep running and this would yield no
        // value after ten seconds; the destructor then ends it. The joined arguments tell which
        // case failed.
        EXPECT_EQ(process.WaitExit(), c.exitCode) << joined;
    }
}
