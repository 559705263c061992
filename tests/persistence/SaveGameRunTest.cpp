// The built game on save folders that cannot be read or written: what the player and the
// calling script see, and what is left on disk.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "persistence/SaveTestSupport.h"

// POSIX leaves the declaration of environ to the program. It has to stand outside the namespace,
// or it would name a different variable.
extern char** environ;

#if defined(MIREWICK_GAME_BIN) && defined(MIREWICK_TIMESERVER_BIN) && defined(MIREWICK_SOURCE_DIR)

namespace Mirewick {
namespace {

using namespace SaveTestSupport;
using Clock = std::chrono::steady_clock;

/// A process started from a path and arguments, its output going to files; killed if still
/// running at the end.
class Process {
public:
    Process(const std::string& bin, const std::vector<std::string>& args, const std::string& out,
            const std::string& err, const std::vector<std::string>& env, const std::string& workingFolder) {
        std::vector<std::string> all = {bin};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // The pointers are taken once `all` is complete: a later insertion could move the strings
        // and leave argv dangling. The copies also give the writable char* that posix_spawn asks
        // for.
        for (auto& a : all) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        std::vector<std::string> environment = env;
        std::vector<char*> envp;
        for (auto& e : environment) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child carries out these actions in order, so relative output paths resolve against
        // the caller's folder, while a relative `bin` resolves against `workingFolder`, which is
        // entered before the program starts.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
        if (posix_spawn(&_pid, bin.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
            // After a failed spawn the pid is unspecified; -1 keeps Started() and the destructor
            // off it.
            _pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Process() {
        // Once waitpid has collected the child, its pid may belong to another process, so a
        // process with a known status is not signalled.
        if (_pid > 0 && !_status) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
        }
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool Started() const { return _pid > 0; }
    // Needs a started process that Wait has not yet collected: kill on a pid of -1 goes to every
    // process the user may signal.
    void Signal(int signal) const { ::kill(_pid, signal); }
    /// The exit code (128 + signal when killed), none when still running after `limit`.
    std::optional<int> Wait(std::chrono::seconds limit) {
        const auto end = Clock::now() + limit;
        while (!_status && Clock::now() < end) {
            int status = 0;
            // WNOHANG returns 0 while the child runs, so the loop looks again every 10 ms. The
            // status can be collected only once and is kept for later calls. A child ended by
            // SIGTERM gives 128 + 15 = 143.
            if (::waitpid(_pid, &status, WNOHANG) == _pid) {
                _status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return _status;
    }

private:
    pid_t _pid = -1;
    std::optional<int> _status;
};

/// The game against a time service of its own, in a scratch folder that also holds its output.
class GameRun : public ::testing::Test {
protected:
    void SetUp() override {
        // Port 0 lets the system pick a free port, so parallel runs do not collide; the service
        // reports its choice through the port file, awaited below for about 5 seconds (500 times
        // 10 ms).
        server.emplace(MIREWICK_TIMESERVER_BIN,
                       std::vector<std::string>{"--host", "127.0.0.1", "--port", "0", "--port-file",
                                                scratch.File("port")},
                       scratch.File("server.out"), scratch.File("server.err"), Environment(), scratch.Path());
        ASSERT_TRUE(server->Started());
        for (int i = 0; i < 500 && !std::filesystem::exists(scratch.File("port")); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const std::string port = ReadBytes(scratch.File("port"));
        ASSERT_FALSE(port.empty()) << "the time service did not start";
        // stoi stops at the first non-digit, so a line end after the number does not get into the
        // URL.
        timeUrl = "http://127.0.0.1:" + std::to_string(std::stoi(port));
    }

    /// The game's environment: no config file or password variable of whoever runs the tests.
    std::vector<std::string> Environment() const {
        // These two replace the inherited entries, which the loop drops; a name listed twice would
        // leave it open which value counts.
        std::vector<std::string> env = {"XDG_CONFIG_HOME=" + scratch.Path(), "HOME=" + scratch.Path()};
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("MIREWICK_", 0) != 0 && entry.rfind("XDG_CONFIG_HOME=", 0) != 0 &&
                entry.rfind("HOME=", 0) != 0) {
                env.push_back(entry);
            }
        }
        return env;
    }

    std::unique_ptr<Process> Start(const std::string& dataDir, std::vector<std::string> args) {
        args.insert(args.begin(), {"--headless", "--data-dir", dataDir, "--time-url", timeUrl});
        // Screenshots of scripts land in the scratch folder, the game's working folder.
        return std::make_unique<Process>(MIREWICK_GAME_BIN, args, scratch.File("game.out"),
                                         scratch.File("game.err"), Environment(), scratch.Path());
    }

    // Returns -1 on a time-out; `game` then kills the process as it goes out of scope. Output
    // files are truncated at each start, so Err() shows the latest run only.
    int Play(const std::string& dataDir, std::vector<std::string> args) {
        auto game = Start(dataDir, std::move(args));
        EXPECT_TRUE(game->Started());
        const auto code = game->Wait(std::chrono::seconds(60));
        EXPECT_TRUE(code.has_value()) << "the game did not end";
        return code.value_or(-1);
    }

    std::string Err() const { return ReadBytes(scratch.File("game.err")); }

    /// The save files and anything the store might leave beside them, name to bytes.
    static std::map<std::string, std::string> SaveFiles(const TempFolder& folder) {
        auto files = FolderContents(folder);
        files.erase("mirewick.log");
        return files;
    }

    // Members are destroyed in reverse order, so the server is killed before the folder it works
    // in is removed.
    TempFolder scratch;
    std::optional<Process> server;
    std::string timeUrl;
};

TEST_F(GameRun, ASaveThatCannotBeWrittenIsShownToThePlayerAndEndsTheRunWithAFailure) {
    TempFolder data;
    // Declared after `data` and so destroyed first: the folder is writable again before TempFolder
    // removes it, even when an assertion ends the test early.
    ReadOnlyFolder readOnly(data.Path());
    if (!readOnly.Works()) {
        GTEST_SKIP() << "this file system lets the folder be written whatever its mode";
    }
    const std::string script = std::string(MIREWICK_SOURCE_DIR) + "/tests/persistence/save_failure.script";
    const int code =
        Play(data.Path(), {"--skip-tutorial", "--script", script, "--screenshot", scratch.File("end.png")});
    const std::string err = Err();
    EXPECT_EQ(code, 3) << err;
    EXPECT_TRUE(std::filesystem::exists(scratch.File("save_problem.png")));
    EXPECT_NE(err.find("the last save failed"), std::string::npos) << err;
    EXPECT_NE(err.find("script done"), std::string::npos) << "the script ran to its end: " << err;
    readOnly.Release();
    EXPECT_TRUE(data.Names().empty()) << "nothing was written";
}

TEST_F(GameRun, AnotherPassphraseStopsTheStartAndLeavesTheSaveAsItWas) {
    TempFolder data;
    StaticJsonPrefs::Configure(data.Path(), PASSWORD);
    StaticJsonPrefs::InitializeData();
    StaticJsonPrefs::SetInt("Player_Pebbles_Data_Key", 4321);
    StaticJsonPrefs::SetString("Player_Town_Name", "Kept");
    ASSERT_TRUE(StaticJsonPrefs::FlushCachedData());
    // Points this process's store away from the folder before the snapshot, leaving the files to
    // the game.
    StaticJsonPrefs::Configure("", PASSWORD);
    const auto before = SaveFiles(data);

    EXPECT_EQ(Play(data.Path(), {"--cipher-password", "Other", "--seconds", "2"}), 1);
    const std::string err = Err();
    EXPECT_NE(err.find("cipher-password"), std::string::npos) << err;
    // The maps compare names and bytes, so a rename, a new file or a save encrypted afresh would
    // each show.
    EXPECT_EQ(SaveFiles(data), before) << "no file moved aside, none written";

    // The right passphrase finds every file readable.
    EXPECT_EQ(Play(data.Path(), {"--seconds", "2"}), 0) << Err();
    for (const auto& [name, bytes] : SaveFiles(data)) {
        EXPECT_EQ(name.find(".damaged-"), std::string::npos) << name;
    }
}

TEST_F(GameRun, AStopSignalEndsTheRunOnceTheSaveIsOnDisk) {
    TempFolder data;
    auto game = Start(data.Path(), {"--skip-tutorial"});
    ASSERT_TRUE(game->Started());
    // A new town saves at once; stop the game as soon as it is up.
    const auto end = Clock::now() + std::chrono::seconds(30);
    while (Err().find("game ready") == std::string::npos && Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A little more than the second that passes between a requested save and its hand-over to the
    // writer, so the signal comes close to the write.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    game->Signal(SIGTERM);
    const auto code = game->Wait(std::chrono::seconds(30));
    ASSERT_TRUE(code.has_value());
    // An exit code of 0 and not 143 means that the game handled the signal and left by itself.
    EXPECT_EQ(*code, 0) << Err();
    // A count of exactly three also rules out a waiting temporary or SAVE.commit, so the commit
    // must have been finished.
    EXPECT_EQ(SaveFiles(data).size(), 3u) << "STR, INT and FLOAT and nothing else";
    for (const char* name : {"STR.json", "INT.json", "FLOAT.json"}) {
        EXPECT_FALSE(DecryptFile(data.File(name)).empty()) << name;
    }
}

}  // namespace
}  // namespace Mirewick

#endif
