#include <gtest/gtest.h>

#include <optional>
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

TEST(Settings, AnalyticsIsOffUnlessChosenAndTakesOnlyItsThreeModes) {
    EXPECT_EQ(Settings().analytics, Settings::Analytics::Off);
    struct Case {
        std::string value;
        std::optional<Settings::Analytics> expected;
    };
    for (const Case& c : {Case{"off", Settings::Analytics::Off}, Case{"file", Settings::Analytics::File},
                          Case{"http", Settings::Analytics::Http}, Case{"on", std::nullopt},
                          Case{"HTTP", std::nullopt}, Case{"", std::nullopt}}) {
        Settings s;
        s.analytics = Settings::Analytics::File;
        const auto error = s.Set("analytics", c.value);
        EXPECT_EQ(error.has_value(), !c.expected.has_value()) << c.value;
        EXPECT_EQ(s.analytics, c.expected.value_or(Settings::Analytics::File)) << c.value;
    }
    Settings s;
    ASSERT_FALSE(Settings::Load(s, {"--config", "/dev/null", "--analytics", "http", "--analytics-url",
                                    "http://127.0.0.1:9/collect", "--prefs-file", "/tmp/p.json"})
                     .has_value());
    EXPECT_EQ(s.analytics, Settings::Analytics::Http);
    EXPECT_EQ(s.analyticsUrl, "http://127.0.0.1:9/collect");
    EXPECT_EQ(s.prefsFile, "/tmp/p.json");
    EXPECT_NE(Settings::Usage().find("--analytics-url"), std::string::npos);
}
