/*
 * Checks how text options become typed settings and what happens when a value is refused. Set
 * applies one key and value and returns an optional error message, empty on success; Load does the
 * same for a whole argument list, filling the Settings passed to it. The tables pair inputs with a
 * stored value or with a piece of the message, and each case starts from a fresh Settings so
 * nothing carries over between rows. Usage and OptionNames are then held against Set, so the help
 * text and the accepted keys stay in step.
 */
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
    // The accepted numbers run from 0 to 256, with 257 just past the top. The text "-1" is refused
    // although -1 is what "auto" stores, so the automatic choice can only be made by its word. A
    // sign, a trailing space or a trailing letter also refuses the whole value.
    const Case cases[] = {
        {"auto", -1}, {"0", 0}, {"1", 1},    {"12", 12}, {"256", 256}, {"-1", -2},
        {"257", -2},  {"", -2}, {"two", -2}, {"3 ", -2}, {"+3", -2},   {"4x", -2},
    };
    for (const Case& c : cases) {
        Settings s;
        // 5 is not the expected result of any accepted row, so a row passes only if Set really
        // wrote the field, and a refused row can show that it did not.
        s.workerThreads = 5;
        const auto error = s.Set("worker-threads", c.value);
        if (c.expected == -2) {
            // This has to be an ASSERT: the next line dereferences the optional, which must hold a
            // message by then.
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
    // /dev/null stands in as an empty config file, so the outcome depends on these arguments alone
    // and not on a file on the machine.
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
        // Starting from File rather than the default Off lets a refused value show that it neither
        // changed the mode nor reset it.
        s.analytics = Settings::Analytics::File;
        const auto error = s.Set("analytics", c.value);
        EXPECT_EQ(error.has_value(), !c.expected.has_value()) << c.value;
        // For a refused row, expected is empty and value_or falls back to File, the mode set
        // above. "HTTP" therefore has to leave File in place, which also pins the words as
        // case-sensitive.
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

TEST(Settings, OutOfRangeValuesAreRefusedAndChangeNothing) {
    struct Case {
        const char* key;
        const char* value;
        const char* error;
    };
    // The error column is a substring of the message. The first row spells out the whole text,
    // including the quoted input, and the other seconds rows check only the shared range wording.
    const Case cases[] = {
        {"seconds", "-5", "Option seconds expects a number of seconds from 0 up, got \"-5\""},
        {"seconds", "-0.5", "from 0 up"},
        {"seconds", "nan", "from 0 up"},
        {"seconds", "inf", "from 0 up"},
        {"seconds", "1e300", "from 0 up"},
        {"seconds", "", "from 0 up"},
        {"seconds", "3s", "from 0 up"},
        {"window", "10x10", "Option window expects WIDTHxHEIGHT"},
        {"window", "540", "Option window expects WIDTHxHEIGHT"},
        {"time-url", "brindlepot.com", "Option time-url expects an http:// or https:// address"},
        {"time-url", "ftp://127.0.0.1", "Option time-url expects an http:// or https:// address"},
        {"headless", "maybe", "Option headless expects true or false"},
        {"bogus", "1", "unknown option --bogus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        Settings s;
        const auto error = s.Set(c.key, c.value);
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find(c.error), std::string::npos) << *error;
        // s began with the defaults, so equality with a fresh Settings means nothing was written.
        // A stored NaN would fail here too, because NaN never compares equal.
        EXPECT_EQ(s.seconds, Settings().seconds);
        EXPECT_EQ(s.windowWidth, Settings().windowWidth);
        EXPECT_EQ(s.timeUrl, Settings().timeUrl);
    }
    Settings s;
    // Zero is the lowest accepted value, the other side of the boundary from the refused "-0.5".
    EXPECT_FALSE(s.Set("seconds", "0").has_value()) << "zero seconds quits as soon as the town is ready";
    EXPECT_FALSE(s.Set("seconds", "2.5").has_value());
    EXPECT_DOUBLE_EQ(s.seconds, 2.5);
}

TEST(Settings, TheCommandLineNamesWhatItRefuses) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // In the second row --headless is followed by another option. The error must name --bogus,
    // which shows that --headless did not take "--bogus" as its own value and complain about that
    // instead.
    const Case cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--headless", "--bogus", "1"}, "unknown option --bogus"},
        {{"--bogus=1"}, "unknown option --bogus"},
        {{"--seconds", "-5"}, "Option seconds expects a number of seconds from 0 up, got \"-5\""},
        {{"--seconds"}, "Option --seconds needs a value"},
        {{"headless"}, "unexpected argument headless"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // The case's arguments go after the config pair, so "--seconds" is the last argument in
        // its row and has nothing left to read as a value.
        std::vector<std::string> args = {"--config", "/dev/null"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Settings s;
        const auto error = Settings::Load(s, args);
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find(c.error), std::string::npos) << *error;
    }
}

TEST(Settings, HelpListsEveryOptionTheLoaderTakes) {
    const std::string usage = Settings::Usage();
    for (const std::string& key : Settings::OptionNames()) {
        // The leading spaces and the trailing space make this match a whole option name. Without
        // the trailing space, "--analytics" would be found inside "--analytics-url" and a missing
        // help line could go unnoticed.
        EXPECT_NE(usage.find("  --" + key + " "), std::string::npos) << key;
        // config is looked up in the help only and is not passed to Set.
        if (key == "config") {
            continue;
        }
        Settings s;
        // The value need not be accepted, since only an "unknown option" error fails the check
        // below. window and time-url get text of the form they expect, and the other keys get "1".
        const auto error = s.Set(key, key == "window"     ? "300x400"
                                      : key == "time-url" ? "http://127.0.0.1:1"
                                                          : "1");
        // The message is streamed only when the expectation fails, and that requires an error to
        // be present, so *error is not reached on an empty optional.
        EXPECT_TRUE(!error || error->find("unknown option") == std::string::npos) << key << ": " << *error;
    }
    // The loop above can only check names that OptionNames returns. These three are spelled out so
    // that dropping one from both the list and the help still fails.
    for (const char* key : {"cipher-password", "skip-tutorial", "worker-threads"}) {
        EXPECT_NE(usage.find(std::string("--") + key), std::string::npos) << key;
    }
}

TEST(Settings, AdIdentifiersPlacementsAndServiceModes) {
    const Settings defaults;
    EXPECT_EQ(defaults.adsPlacementAndroid, "Rewarded_Android");
    EXPECT_EQ(defaults.adsPlacementIos, "Rewarded_iOS");
    // Only the length is pinned, so a default id can be replaced by another of seven characters
    // without touching this test.
    EXPECT_EQ(defaults.adsGameIdAndroid.size(), 7u);
    EXPECT_EQ(defaults.adsGameIdIos.size(), 7u);
    EXPECT_EQ(defaults.adsService, "normal");
    EXPECT_FALSE(defaults.adsTestMode);

    struct Case {
        const char* key;
        std::string value;
        bool accepted;
    };
    // Game ids are seven digits or empty: the rows with 6 and 8 digits sit on either side of that
    // length, while "12a4567" and " 234567" have the right length and fail on a character.
    // Placements must not be empty, may contain a hyphen or underscore, and are refused at 65
    // characters.
    const Case cases[] = {
        {"ads-game-id-android", "1234567", true},
        {"ads-game-id-android", "", true},  // no ads on that platform
        {"ads-game-id-android", "123456", false},
        {"ads-game-id-android", "12345678", false},
        {"ads-game-id-ios", "12a4567", false},
        {"ads-game-id-ios", " 234567", false},
        {"ads-placement-android", "Rewarded-2_b", true},
        {"ads-placement-android", "", false},
        {"ads-placement-ios", "has space", false},
        {"ads-placement-ios", "quote\"d", false},
        {"ads-placement-ios", std::string(65, 'a'), false},
        {"ads-service", "normal", true},
        {"ads-service", "skip", true},
        {"ads-service", "fail-init", true},
        {"ads-service", "fail-load", true},
        {"ads-service", "fail-show", true},
        {"ads-service", "fail", false},
        {"ads-service", "Normal", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        Settings s;
        const auto error = s.Set(c.key, c.value);
        // error is empty when a value is accepted against expectation, so the failure text has to
        // test it before dereferencing.
        EXPECT_EQ(!error.has_value(), c.accepted) << (error ? *error : "");
        if (error) {
            EXPECT_NE(error->find(std::string("Option ") + c.key), std::string::npos) << *error;
            // All five text fields are compared, not just the one named by the key, so a refusal
            // that wrote to the other platform's field would be caught as well.
            EXPECT_EQ(s.adsGameIdAndroid, defaults.adsGameIdAndroid) << "a refused value changes nothing";
            EXPECT_EQ(s.adsGameIdIos, defaults.adsGameIdIos);
            EXPECT_EQ(s.adsPlacementAndroid, defaults.adsPlacementAndroid);
            EXPECT_EQ(s.adsPlacementIos, defaults.adsPlacementIos);
            EXPECT_EQ(s.adsService, defaults.adsService);
        }
    }
    Settings s;
    // --ads-test-mode stands alone as a flag. The option after it must still be read as an option,
    // which the "fail-show" check below confirms.
    ASSERT_FALSE(Settings::Load(s, {"--config", "/dev/null", "--ads-test-mode", "--ads-service", "fail-show",
                                    "--ads-placement-ios", "Video_iOS"})
                     .has_value());
    EXPECT_TRUE(s.adsTestMode);
    EXPECT_EQ(s.adsService, "fail-show");
    EXPECT_EQ(s.adsPlacementIos, "Video_iOS");
}
