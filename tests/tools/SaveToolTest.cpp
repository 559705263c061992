// Runs the built mirewick-save on save folders written by the game's own store.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>

#include "persistence/SaveTestSupport.h"

#ifdef MIREWICK_SAVE_BIN

namespace Mirewick {
namespace {

using namespace SaveTestSupport;
using Prefs = StaticJsonPrefs;

// What one run of the tool left behind. The exit code stays -1 unless the shell ended normally, so
// it cannot be taken for an answer of the tool.
struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Wraps a text in single quotes, inside which the shell interprets nothing. A quote in the text
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'. Without
// this, spaces or quotes in paths and values would change the command line.
std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Writes a save through the game's own store, then runs the tool on it as a separate process. A
// test either compares the folder with the last snapshot or calls Restart and reads the values
// back through Prefs, which shows that the game accepts what the tool wrote.
class SaveToolTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        // The seeds cover awkward spots: quotes inside a value, a colon in a key, a long number
        // kept as text, a negative int, and Shared_Key, which exists both as an int and as a
        // float.
        Prefs::SetString("Player_Town_Name", "Reed \"End\"");
        Prefs::SetString("Player_Building_Build_Date_Data_Key_IDX:0", "638501616000000000");
        Prefs::SetInt("Player_Pebbles_Data_Key", 5000);
        Prefs::SetInt("Shared_Key", -3);
        Prefs::SetFloat("Bgm_Volume_Data_Key", 0.1f);
        Prefs::SetFloat("Shared_Key", 2.5f);
        // The snapshot has to come after the flush, otherwise it would not show the files the tool
        // is going to meet.
        ASSERT_TRUE(Prefs::FlushCachedData());
        Snapshot();
    }

    /// Runs the tool with `args`, without the caller's config file or password variable unless
    /// `password` is given for the environment.
    ToolRun Run(const std::vector<std::string>& args, const std::string& envPassword = "") {
        // env first drops an inherited password and only then, if a test wants one, sets its own.
        // The configuration folder points at the scratch folder, so settings of the user who runs
        // the tests cannot change the outcome.
        std::string command = "env -u MIREWICK_CIPHER_PASSWORD XDG_CONFIG_HOME=" + ShellQuote(scratch.Path());
        if (!envPassword.empty()) {
            command += " MIREWICK_CIPHER_PASSWORD=" + ShellQuote(envPassword);
        }
        // A tool stuck on something in the folder fails the test instead of hanging it.
        command += " timeout 30 " + ShellQuote(MIREWICK_SAVE_BIN);
        for (const auto& a : args) {
            command += " " + ShellQuote(a);
        }
        // The output lands in the scratch folder, not in the save folder, where ExpectUntouched
        // would take the two files for something the tool had added.
        command += " >" + ShellQuote(scratch.File("out")) + " 2>" + ShellQuote(scratch.File("err"));
        const int status = std::system(command.c_str());
        ToolRun run;
        // If the time limit strikes, timeout itself exits with 124, which differs from the 0, 1
        // and 2 the tests expect, so a hang shows up as a wrong exit code.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = ReadBytes(scratch.File("out"));
        run.err = ReadBytes(scratch.File("err"));
        return run;
    }

    // Sets the state that ExpectUntouched compares with. A test that changes the folder on purpose
    // has to call it again afterwards and before the run it wants to judge.
    void Snapshot() { before = FolderContents(folder); }
    /// Every file of the save folder, byte for byte as at the last snapshot, and nothing added.
    void ExpectUntouched() { EXPECT_EQ(FolderContents(folder), before); }

    TempFolder scratch;
    std::map<std::string, std::string> before;
};

// Shared_Key must appear under both ints and floats with its own value in each, so the dump may
// not merge the maps by key. The size of 3 rules out further top-level members.
TEST_F(SaveToolTest, DumpPrintsTheThreeMapsAsOneObject) {
    const ToolRun run = Run({"dump", folder.Path()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto dump = nlohmann::json::parse(run.out);
    EXPECT_EQ(dump.size(), 3u);
    EXPECT_EQ(dump["strings"],
              nlohmann::json({{"Player_Town_Name", "Reed \"End\""},
                              {"Player_Building_Build_Date_Data_Key_IDX:0", "638501616000000000"}}));
    EXPECT_EQ(dump["ints"], nlohmann::json({{"Player_Pebbles_Data_Key", 5000}, {"Shared_Key", -3}}));
    ASSERT_EQ(dump["floats"].size(), 2u);
    // The parser holds JSON numbers with a fraction as double, and 0.1f is not equal to the double
    // 0.1. Narrowing to float first makes exact comparison right and demands that the dump prints
    // enough digits.
    EXPECT_EQ(dump["floats"]["Bgm_Volume_Data_Key"].get<float>(), 0.1f);
    EXPECT_EQ(dump["floats"]["Shared_Key"].get<float>(), 2.5f);
    ExpectUntouched();
}

// One `set` command: `type` is the option that picks the map, and `value` is passed on as text,
// just as a user would type it.
struct SetCase {
    const char* name;
    const char* type;
    const char* key;
    const char* value;
};

[[maybe_unused]] void PrintTo(const SetCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds only the parameter interface, because SaveToolTest already brings the GoogleTest base
// class; TestWithParam would bring in a second one.
class SaveToolSet : public SaveToolTest, public ::testing::WithParamInterface<SetCase> {};

TEST_P(SaveToolSet, ChangesOneValueAndKeepsTheRest) {
    const SetCase& c = GetParam();
    const ToolRun run = Run({"set", folder.Path(), c.type, c.key, c.value});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The tool changed the files from another process, so the maps in this process still hold the
    // values from SetUp. The expectation is built from these copies by applying the one change,
    // and must be complete before Restart loads the folder again.
    const auto strings = Prefs::Strings();
    auto ints = Prefs::Ints();
    auto floats = Prefs::Floats();
    auto expectedStrings = strings;
    if (std::string(c.type) == "--string") {
        expectedStrings[c.key] = c.value;
    } else if (std::string(c.type) == "--int") {
        ints[c.key] = std::stoi(c.value);
    } else {
        floats[c.key] = std::stof(c.value);
    }
    Restart();
    EXPECT_EQ(Prefs::Strings(), expectedStrings);
    EXPECT_EQ(Prefs::Ints(), ints);
    EXPECT_EQ(Prefs::Floats(), floats);
    // Exactly the three data files remain, so a successful write leaves no temporary, commit or
    // set-aside file behind.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"FLOAT.json", "INT.json", "STR.json"}));
}

// -2147483648 is the smallest 32-bit int and must still be accepted. SameKeyOtherMap stores a
// float under a key that already exists as an int; comparing all maps shows that the int 5000
// survives. 0.75 and 3.25 are exact in binary, so they cause no rounding.
INSTANTIATE_TEST_SUITE_P(
    SaveTool, SaveToolSet,
    ::testing::Values(SetCase{"NewString", "--string", "Player_Last_Saved_Time_Date_Data_Key",
                              "05/01/2024 12:00:00"},
                      SetCase{"ReplaceString", "--string", "Player_Town_Name", "Bogmoor"},
                      SetCase{"ReplaceInt", "--int", "Player_Pebbles_Data_Key", "-2147483648"},
                      SetCase{"NewInt", "--int", "Is_Found_Player_Data_Key", "1"},
                      SetCase{"ReplaceFloat", "--float", "Bgm_Volume_Data_Key", "0.75"},
                      SetCase{"SameKeyOtherMap", "--float", "Player_Pebbles_Data_Key", "3.25"}),
    [](const auto& info) { return std::string(info.param.name); });

// Shared_Key was seeded as int -3 and as float 2.5. HasKey turns false only if both are gone,
// while the other int has to keep its value.
TEST_F(SaveToolTest, DeleteRemovesTheKeyFromEveryMap) {
    const ToolRun run = Run({"delete", folder.Path(), "Shared_Key"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Restart();
    EXPECT_FALSE(Prefs::HasKey("Shared_Key"));
    EXPECT_EQ(Prefs::GetInt("Player_Pebbles_Data_Key"), 5000);
}

TEST_F(SaveToolTest, DeletingAnAbsentKeyIsAnErrorAndWritesNothing) {
    const ToolRun run = Run({"delete", folder.Path(), "No_Such_Key"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("No_Such_Key"), std::string::npos);
    ExpectUntouched();
}

// Three sources of the password are tried in turn: none given, which falls back to the built-in
// default and fails, then the environment, then the option, which has to win over a wrong value in
// the environment.
TEST_F(SaveToolTest, TheGamesPasswordSettingIsTheDefault) {
    for (const auto& name : folder.Names()) {
        std::filesystem::remove(folder.File(name));  // a save written with another passphrase only
    }
    // The new passphrase must be in place before the store is initialised and flushed, as the
    // files are to be written under it. The snapshot from SetUp is out of date after this, hence
    // the new one below.
    Prefs::Configure(folder.Path(), "Zx9Qw");
    Prefs::InitializeData();
    Prefs::SetInt("Player_Pebbles_Data_Key", 77);
    ASSERT_TRUE(Prefs::FlushCachedData());
    Snapshot();

    EXPECT_EQ(Run({"dump", folder.Path()}).exitCode, 1) << "the built-in default does not open it";
    const ToolRun env = Run({"dump", folder.Path()}, "Zx9Qw");
    ASSERT_EQ(env.exitCode, 0) << env.err;
    EXPECT_EQ(nlohmann::json::parse(env.out)["ints"]["Player_Pebbles_Data_Key"], 77);
    EXPECT_EQ(Run({"dump", folder.Path(), "--password", "Zx9Qw"}, "Wrong").exitCode, 0)
        << "--password wins over the environment";
    ExpectUntouched();
}

// One way to spoil a save. `spoil` is a plain function pointer, so the lambdas in the table cannot
// capture anything and get the folder as an argument; `message` is a part of the expected error
// text.
struct Unreadable {
    const char* name;
    void (*spoil)(const TempFolder&);
    const char* message;
};

[[maybe_unused]] void PrintTo(const Unreadable& c, std::ostream* os) {
    *os << c.name;
}

class SaveToolUnreadable : public SaveToolTest, public ::testing::WithParamInterface<Unreadable> {};

// The snapshot is taken after the damage, so the folder must stay in its damaged state. The set
// and delete commands are valid in themselves and would succeed on a good save; they must not
// replace a file that could not be read. The empty standard output rules out a partial dump.
TEST_P(SaveToolUnreadable, RefusesEveryCommandAndTouchesNoFile) {
    GetParam().spoil(folder);
    Snapshot();
    const std::vector<std::vector<std::string>> commands = {
        {"dump", folder.Path()},
        {"set", folder.Path(), "--int", "Player_Pebbles_Data_Key", "1"},
        {"delete", folder.Path(), "Player_Town_Name"}};
    for (const auto& command : commands) {
        const ToolRun run = Run(command);
        EXPECT_EQ(run.exitCode, 1) << command[0];
        EXPECT_TRUE(run.out.empty()) << command[0];
        EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << command[0] << ": " << run.err;
    }
    ExpectUntouched();
}

INSTANTIATE_TEST_SUITE_P(
    SaveTool, SaveToolUnreadable,
    ::testing::Values(
        Unreadable{"WrongPassword",
                   [](const TempFolder& f) {
                       // Decrypts and encrypts again under another password, so the contents stay
                       // well-formed and the password is the only thing wrong.
                       for (const char* name : {"STR.json", "INT.json", "FLOAT.json"}) {
                           WriteBytes(f.File(name), EncryptText(DecryptFile(f.File(name)), "Other"));
                       }
                   },
                   "wrong password"},
        Unreadable{"DamagedFile", [](const TempFolder& f) { WriteBytes(f.File("INT.json"), "garbage"); },
                   "cannot read "},
        Unreadable{"MissingFile", [](const TempFolder& f) { std::filesystem::remove(f.File("FLOAT.json")); },
                   "FLOAT.json is missing"},
        Unreadable{"PipeInPlace",
                   [](const TempFolder& f) {
                       // Opening a named pipe for reading blocks until somebody writes to it. The
                       // tool therefore has to look at the kind of file before it opens it;
                       // otherwise the time limit ends the run.
                       std::filesystem::remove(f.File("INT.json"));
                       ::mkfifo(f.File("INT.json").c_str(), 0600);
                   },
                   "named pipe"},
        Unreadable{"DanglingLink",
                   [](const TempFolder& f) {
                       // The target does not exist, so a check that follows links would call the
                       // file missing. The message has to name the link, as the data may be on a
                       // medium that is not mounted.
                       std::filesystem::remove(f.File("STR.json"));
                       std::filesystem::create_symlink(f.File("card/STR.json"), f.File("STR.json"));
                   },
                   "symbolic link"},
        Unreadable{"OnlyOneFileLeft",
                   [](const TempFolder& f) {
                       // With one file left the folder still counts as a damaged save, not as an
                       // empty one. This is the border to the test below, where all three are gone
                       // and `set` may begin afresh.
                       std::filesystem::remove(f.File("STR.json"));
                       std::filesystem::remove(f.File("FLOAT.json"));
                   },
                   "STR.json is missing"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without any data file, reading and deleting have nothing to work on and fail, while `set` may
// create a save, but says so on the error stream although it succeeds.
TEST_F(SaveToolTest, SetOnAFolderWithoutASaveStartsANewOneThatTheGameReads) {
    for (const char* name : {"STR.json", "INT.json", "FLOAT.json"}) {
        std::filesystem::remove(folder.File(name));
    }
    Snapshot();
    for (const std::vector<std::string>& refused :
         {std::vector<std::string>{"dump", folder.Path()},
          std::vector<std::string>{"delete", folder.Path(), "Key"}}) {
        const ToolRun run = Run(refused);
        EXPECT_EQ(run.exitCode, 1) << refused[0];
        EXPECT_NE(run.err.find("no save in"), std::string::npos) << run.err;
    }
    ExpectUntouched();

    const ToolRun set = Run({"set", folder.Path(), "--int", "Player_Pebbles_Data_Key", "1234"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    EXPECT_NE(set.err.find("starting a new one"), std::string::npos) << set.err;
    // Only an int was set, yet all three files must exist, since a save that lacks one is refused
    // as incomplete.
    for (const char* name : {"STR.json", "INT.json", "FLOAT.json"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(folder.File(name))) << name;
    }
    Restart();
    EXPECT_EQ(Prefs::GetInt("Player_Pebbles_Data_Key"), 1234);
    const ToolRun dump = Run({"dump", folder.Path()});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_EQ(nlohmann::json::parse(dump.out)["ints"], nlohmann::json({{"Player_Pebbles_Data_Key", 1234}}));
}

// Keys and values are parallel arrays, so Too_Big belongs to 2147483648, one more than the largest
// 32-bit int. Dumping leaves the entry out, names it on the error stream and still succeeds.
// Writing would lose it for good, which is why the old file must be kept under another name first.
TEST_F(SaveToolTest, ANumberThatDoesNotFitIsReportedAndKeptAsideBeforeAWrite) {
    const std::string original = EncryptText(R"({"DataKeys":["Player_Pebbles_Data_Key","Too_Big"],)"
                                             R"("DataValues":[5000,2147483648]})");
    WriteBytes(folder.File("INT.json"), original);
    Snapshot();
    const ToolRun dump = Run({"dump", folder.Path()});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_NE(dump.err.find("\"Too_Big\""), std::string::npos) << dump.err;
    EXPECT_EQ(nlohmann::json::parse(dump.out)["ints"], nlohmann::json({{"Player_Pebbles_Data_Key", 5000}}));
    ExpectUntouched();

    const ToolRun set = Run({"set", folder.Path(), "--int", "Player_Pebbles_Data_Key", "6000"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    std::vector<std::string> kept;
    for (const auto& name : folder.Names()) {
        // rfind with position 0 can match only at the start, which makes it a prefix test. What
        // follows the prefix is not fixed here.
        if (name.rfind("INT.json.damaged-", 0) == 0) {
            kept.push_back(name);
        }
    }
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadBytes(folder.File(kept[0])), original);
    Restart();
    EXPECT_EQ(Prefs::GetInt("Player_Pebbles_Data_Key"), 6000);
}

// Recreates the moment after the commit record was written and before the new file took its final
// name. INT.json still says 5000, but the record ends with its `end` line, so 7777 is the valid
// value. The dump must read it from the temporary file without finishing the rename itself.
TEST_F(SaveToolTest, ASaveCommittedButNotRenamedIsReadAsCommitted) {
    WriteBytes(folder.File("INT.json.tmp-Ab12Cd"),
               EncryptText(R"({"DataKeys":["Player_Pebbles_Data_Key"],"DataValues":[7777]})"));
    WriteBytes(folder.File("SAVE.commit"), "mirewick-save-commit 1\nINT.json.tmp-Ab12Cd INT.json\nend\n");
    Snapshot();
    const ToolRun dump = Run({"dump", folder.Path()});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_EQ(nlohmann::json::parse(dump.out)["ints"]["Player_Pebbles_Data_Key"], 7777);
    ExpectUntouched();
}

TEST_F(SaveToolTest, ADamagedFileIsNamedInTheMessage) {
    WriteBytes(folder.File("STR.json"), "garbage");
    const ToolRun run = Run({"dump", folder.Path()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(folder.File("STR.json")), std::string::npos) << run.err;
}

// The word DIR in `args` is replaced by the real save folder when the test runs, because the table
// is built before the fixture has created one.
struct UsageCase {
    const char* name;
    std::vector<std::string> args;
};

[[maybe_unused]] void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveToolUsage : public SaveToolTest, public ::testing::WithParamInterface<UsageCase> {};

// Exit code 2 marks a command line that makes no sense, as opposed to 1 for a save that cannot be
// used. The save here is good, so any change to it would come from acting on a half-understood
// command.
TEST_P(SaveToolUsage, BadCommandLinesChangeNothing) {
    std::vector<std::string> args;
    for (const auto& a : GetParam().args) {
        args.push_back(a == "DIR" ? folder.Path() : a);
    }
    const ToolRun run = Run(args);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_FALSE(run.err.empty());
    ExpectUntouched();
}

// NotAnInteger catches parsers that stop at the first letter and take 12abc for 12.
// IntegerTooLarge is one above the 32-bit maximum. 1e39 is a valid number but lies beyond the
// float range of about 3.4e38 and would become infinity.
INSTANTIATE_TEST_SUITE_P(
    SaveTool, SaveToolUsage,
    ::testing::Values(UsageCase{"Nothing", {}}, UsageCase{"UnknownCommand", {"list", "DIR"}},
                      UsageCase{"SetWithoutType", {"set", "DIR", "Player_Pebbles_Data_Key", "1"}},
                      UsageCase{"TwoTypes", {"set", "DIR", "--int", "--float", "K", "1"}},
                      UsageCase{"NotAnInteger", {"set", "DIR", "--int", "Player_Pebbles_Data_Key", "12abc"}},
                      UsageCase{"IntegerTooLarge",
                                {"set", "DIR", "--int", "Player_Pebbles_Data_Key", "2147483648"}},
                      UsageCase{"NotAFloat", {"set", "DIR", "--float", "Bgm_Volume_Data_Key", "loud"}},
                      UsageCase{"InfiniteFloat", {"set", "DIR", "--float", "Bgm_Volume_Data_Key", "1e39"}},
                      UsageCase{"MissingValue", {"set", "DIR", "--string", "Player_Town_Name"}},
                      UsageCase{"PasswordWithoutValue", {"dump", "DIR", "--password"}},
                      UsageCase{"UnknownOption", {"dump", "DIR", "--verbose"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Mirewick

#endif
