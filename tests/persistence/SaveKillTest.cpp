// A real process writing save bursts is killed at random moments, over and over; after every
// kill the next start must find all three files from one and the same burst, and never a burst
// older than the last one the process had seen finish.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <thread>

#include "persistence/SaveTestSupport.h"

namespace Mirewick {
namespace {

using namespace SaveTestSupport;
using Clock = std::chrono::steady_clock;

constexpr int MAX_KILLS = 300;
constexpr auto TIME_LIMIT = std::chrono::seconds(60);
/// Filler keys per map, so a burst has some size and its files differ from burst to burst.
constexpr int FILLER_KEYS = 150;

/// The burst number each of the three files carries, or -1 when the file lacks it.
struct Bursts {
    std::int64_t strings = -1;
    std::int64_t ints = -1;
    std::int64_t floats = -1;
};

Bursts LoadedBursts() {
    Bursts b;
    const std::string text = StaticJsonPrefs::GetString("Burst", "");
    if (!text.empty()) {
        b.strings = std::stoll(text);
    }
    b.ints = StaticJsonPrefs::GetInt("Burst", -1);
    const float f = StaticJsonPrefs::GetFloat("Burst", -1.0f);
    b.floats = static_cast<std::int64_t>(std::lround(f));
    return b;
}

/// Burst `n` in all three maps, filler included.
void StoreBurst(std::int32_t n) {
    StaticJsonPrefs::SetString("Burst", std::to_string(n));
    StaticJsonPrefs::SetInt("Burst", n);
    StaticJsonPrefs::SetFloat("Burst", static_cast<float>(n));
    for (int k = 0; k < FILLER_KEYS; ++k) {
        const std::string key = "Filler_Data_Key_IDX:" + std::to_string(k);
        StaticJsonPrefs::SetString(key, "burst " + std::to_string(n) + " entry " + std::to_string(k));
        StaticJsonPrefs::SetInt(key, n * 1000 + k);
        StaticJsonPrefs::SetFloat(key, static_cast<float>(n) + 0.25f * static_cast<float>(k));
    }
}

void WriteNumber(int fd, std::int32_t n) {
    [[maybe_unused]] const ssize_t written = ::write(fd, &n, sizeof n);
}

/// The child: loads the folder as a start would, then saves burst after burst until it is killed.
/// Every burst is requested as the game does and goes through the store's own write path; each
/// burst whose write finished is reported to the parent. Never returns.
[[noreturn]] void RunChild(const std::string& folder, int reportFd) {
    // Ends by itself should the parent die before killing it.
    ::alarm(10);
    StaticJsonPrefs::Configure(folder, PASSWORD);
    StaticJsonPrefs::InitializeData();
    std::int32_t burst = StaticJsonPrefs::GetInt("Burst", 0);
    WriteNumber(reportFd, -1);  // started
    for (;;) {
        // Odd bursts go the frame loop's way: requested, handed to the writer a second later,
        // and the next burst is under way while the writer works (a newer snapshot may replace
        // one still waiting). Even bursts are flushed, as quitting does, and reported once written.
        ++burst;
        StoreBurst(burst);
        StaticJsonPrefs::SaveCachedData();
        if (burst % 2 == 1) {
            StaticJsonPrefs::Tick(0.0);
            StaticJsonPrefs::Tick(StaticJsonPrefs::SAVING_CACHE_DATA_DELAY / 1000.0);
        } else if (StaticJsonPrefs::FlushCachedData()) {
            WriteNumber(reportFd, burst);
        }
    }
}

/// Reads every number the child reported so far: whether it started, and the last burst it saw
/// written.
void DrainReports(int fd, bool& started, std::int32_t& lastFinished) {
    std::int32_t n = 0;
    while (::read(fd, &n, sizeof n) == static_cast<ssize_t>(sizeof n)) {
        if (n < 0) {
            started = true;
        } else {
            lastFinished = n;
        }
    }
}

TEST(SaveKill, EveryStartAfterAKillFindsTheThreeFilesOfOneBurst) {
    TempFolder folder;
    std::mt19937 random(std::random_device{}());
    const auto deadline = Clock::now() + TIME_LIMIT;
    int kills = 0;
    int interrupted = 0;
    int committed = 0;
    std::int64_t lastBurst = 0;
    // How long after its start a child is killed: at first within a few bursts of a fast
    // machine. While no burst has reached the disk (a slow or loaded machine, a sanitizer build)
    // the range widens, so the kills keep landing inside writes rather than all before the first.
    int maxDelayMicros = 6000;

    // Goes on past the planned kills, while time allows, until a burst has been found on disk
    // and a kill has come between a commit and its renames: the moments this test is about.
    while ((kills < MAX_KILLS || lastBurst == 0 || committed == 0) && Clock::now() < deadline) {
        if (lastBurst == 0 && kills > 0 && kills % 20 == 0) {
            maxDelayMicros = std::min(maxDelayMicros * 2, 400000);
        }
        std::uniform_int_distribution<int> delayMicros(0, maxDelayMicros);
        // No writer of this process may run across the fork.
        StaticJsonPrefs::Configure("", PASSWORD);
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            RunChild(folder.Path(), pipeFds[1]);
        }
        ::close(pipeFds[1]);

        // Kill it at a random moment once it is saving.
        bool started = false;
        std::int32_t finished = -1;
        const auto startWait = Clock::now();
        while (!started && Clock::now() - startWait < std::chrono::seconds(5)) {
            ::fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
            DrainReports(pipeFds[0], started, finished);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        DrainReports(pipeFds[0], started, finished);
        ::close(pipeFds[0]);
        ASSERT_TRUE(started) << "the child never started";
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself";
        ++kills;

        const auto left = folder.Names();
        interrupted += std::any_of(left.begin(), left.end(), [](const std::string& name) {
            return name.find(".tmp-") != std::string::npos;
        });
        committed += std::count(left.begin(), left.end(), "SAVE.commit");

        // The next start.
        StaticJsonPrefs::Configure(folder.Path(), PASSWORD);
        for (const auto& result : StaticJsonPrefs::InitializeData()) {
            ASSERT_NE(result.state, StaticJsonPrefs::FileLoadResult::State::MovedAside)
                << "kill " << kills << ": " << result.path << " was damaged: " << result.error;
        }
        const Bursts b = LoadedBursts();
        ASSERT_TRUE(b.strings == b.ints && b.ints == b.floats)
            << "kill " << kills << " left files of different bursts: STR " << b.strings << ", INT " << b.ints
            << ", FLOAT " << b.floats;
        if (b.ints >= 0) {
            ASSERT_GE(b.ints, finished) << "kill " << kills << " lost a burst whose write had finished";
            ASSERT_GE(b.ints, lastBurst) << "kill " << kills << " went back to an older burst";
            lastBurst = b.ints;
            // Every filler value belongs to the same burst too.
            for (int k = 0; k < FILLER_KEYS; ++k) {
                const std::string key = "Filler_Data_Key_IDX:" + std::to_string(k);
                ASSERT_EQ(StaticJsonPrefs::GetInt(key, -1), b.ints * 1000 + k) << key;
            }
        }
        for (const auto& name : folder.Names()) {
            ASSERT_EQ(name.find(".tmp-"), std::string::npos) << "kill " << kills << " left " << name;
        }
    }
    StaticJsonPrefs::Configure("", PASSWORD);
    std::printf("%d kills, %d during a write, %d of them after its commit; last burst on disk %lld\n", kills,
                interrupted, committed, static_cast<long long>(lastBurst));
    EXPECT_GE(kills, 100) << "too few kills in the time allowed";
    EXPECT_GT(lastBurst, 0) << "no burst was ever written";
    EXPECT_GT(committed, 0) << "no kill came between a commit and its renames";
}

}  // namespace
}  // namespace Mirewick
