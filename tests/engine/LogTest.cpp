/*
 * Hammers the log from eight threads at once, with a capture and a log file both listening, and
 * then checks the two records separately. The capture must hold whole messages in order within
 * each thread, while the file must hold the same number of undamaged lines. The threads are joined
 * before either record is read.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"

using namespace Engine;

// Run under ThreadSanitizer too (--gtest_filter='Threaded*').
TEST(ThreadedLog, LinesFromManyThreadsNeverInterleave) {
    const auto path =
        std::filesystem::temp_directory_path() / ("mirewick-log-" + std::to_string(::getpid()) + ".log");
    // Clears a leftover under the same process id, which could otherwise upset the line count at
    // the end.
    std::filesystem::remove(path);
    ASSERT_TRUE(Log::SetFile(path.string()));
    constexpr int kThreads = 8;
    constexpr int kLines = 300;
    const std::string padding(80, 'x');  // long lines make torn writes likely if unguarded
    {
        LogCapture capture;
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            // The thread number is copied because the loop goes on changing it; the rest is
            // captured by reference and outlives the threads, which are joined below.
            threads.emplace_back([&, t] {
                for (int i = 0; i < kLines; ++i) {
                    Log::Debug("thread " + std::to_string(t) + " line " + std::to_string(i) + " " + padding);
                    if (i % 50 == 0) {
                        LogCapture nested;  // captures come and go while others log
                        Log::Debug("nested " + std::to_string(t));
                        EXPECT_TRUE(nested.Contains("nested " + std::to_string(t)));
                    }
                }
            });
        }
        for (auto& thread : threads) {
            thread.join();
        }

        // Every thread's lines arrive whole and in that thread's order.
        std::map<int, int> next;
        int lines = 0;
        for (const auto& entry : capture.Entries()) {
            if (entry.message.rfind("nested ", 0) == 0) {
                continue;
            }
            int t = -1, i = -1;
            // The scan width of 127 leaves room for the terminator, and the 80 padding characters
            // fit whole.
            char rest[128] = {};
            ASSERT_EQ(std::sscanf(entry.message.c_str(), "thread %d line %d %127s", &t, &i, rest), 3)
                << entry.message;
            EXPECT_EQ(rest, padding);
            EXPECT_EQ(i, next[t]++);
            ++lines;
        }
        EXPECT_EQ(lines, kThreads * kLines);
    }
    ASSERT_TRUE(Log::SetFile(""));

    std::ifstream file(path);
    std::string line;
    int lines = 0;
    while (std::getline(file, line)) {
        if (line.find("line ") == std::string::npos) {
            continue;
        }
        EXPECT_EQ(line.rfind("[debug] thread ", 0), 0u) << line;
        // Counts the characters after the last space, so a cut or merged padding shows as a length
        // other than 80.
        EXPECT_EQ(line.size() - line.rfind(' ') - 1, padding.size()) << line;
        ++lines;
    }
    EXPECT_EQ(lines, kThreads * kLines);
    std::filesystem::remove(path);
}
