#include <gtest/gtest.h>

#include <string>

#include "engine/Settings.h"

using namespace Engine;

TEST(Settings, WorkerThreadsTakesAutoOrACount) {
    struct Case {
        std::string value;
        int expected;  // -1 auto; -2 refused
    };
    const Case cases[] = {
        {"auto", -1}, {"0", 0}, {"1", 1},    {"12", 12}, {"256", 256}, {"-1", -2},
        {"257", -2},  {"", -2}, {"two", -2}, {"3 ", -2}, {"+3", -2},   {"4x", -2},
    };
    for (const Case& c : cases) {
        Settings s;
        s.workerThreads = 5;
        const auto error = s.Set("worker-threads", c.value);
        if (c.expected == -2) {
            ASSERT_TRUE(error.has_value()) << c.value;
            EXPECT_NE(error->find("worker-threads"), std::string::npos) << *error;
            EXPECT_EQ(s.workerThreads, 5) << "a refused value changes nothing: " << c.value;
        } else {
            EXPECT_FALSE(error.has_value()) << c.value;
            EXPECT_EQ(s.workerThreads, c.expected) << c.value;
        }
    }
    EXPECT_EQ(Settings().workerThreads, -1) << "sized to the machine unless set";
    EXPECT_NE(Settings::Usage().find("--worker-threads"), std::string::npos);
}

TEST(Settings, WorkerThreadsFromTheCommandLine) {
    Settings s;
    ASSERT_FALSE(Settings::Load(s, {"--config", "/dev/null", "--worker-threads", "0"}).has_value());
    EXPECT_EQ(s.workerThreads, 0);
}
