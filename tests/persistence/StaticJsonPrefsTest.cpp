/*
 * Checks that key-value preferences held in memory reach three encrypted files and come back, and
 * that bad input, failed writes and damaged files do not destroy good data. Tests set values,
 * write them with FlushCachedData or through a delayed request, then call Restart and compare what
 * is loaded. The preferences are static, so state is shared by all calls within a test, and the
 * fixture's folder holds the files. The delayed tests add a scene with a save driver and advance
 * it frame by frame, while the damage tests swap one file's bytes between the write and the
 * restart.
 */
#include "persistence/StaticJsonPrefs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <bit>
#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "persistence/JsonPrefsSaveDriver.h"
#include "persistence/SaveTestSupport.h"

namespace Mirewick {
namespace {

using namespace SaveTestSupport;
using State = StaticJsonPrefs::FileLoadResult::State;

// Listed in the order in which the store loads and writes the files: the tests expect the integer
// file at result index 1 and the float file after it in a write. Directory listings below are
// compared in alphabetical order instead.
const char* const ALL_FILES[] = {"STR.json", "INT.json", "FLOAT.json"};

using StaticJsonPrefsStore = StoreFixture;

TEST_F(StaticJsonPrefsStore, WithNoFilesEveryReadGivesItsDefault) {
    const auto results = Restart();
    for (const auto& result : results) {
        EXPECT_EQ(result.state, State::Missing) << result.path;
    }
    EXPECT_EQ(StaticJsonPrefs::GetString("Player_Town_Name"), "");
    // The caller's default must come back on a missing key, while the short form falls back to an
    // empty text or zero.
    EXPECT_EQ(StaticJsonPrefs::GetString("Player_Town_Name", "Bog"), "Bog");
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Pebbles_Data_Key"), 0);
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Pebbles_Data_Key", 7), 7);
    EXPECT_EQ(StaticJsonPrefs::GetFloat("Bgm_Volume_Data_Key"), 0.0f);
    EXPECT_EQ(StaticJsonPrefs::GetFloat("Bgm_Volume_Data_Key", 0.5f), 0.5f);
    EXPECT_FALSE(StaticJsonPrefs::HasKey("Player_Town_Name"));
    EXPECT_TRUE(folder.Names().empty()) << "loading must not create files";
}

TEST_F(StaticJsonPrefsStore, TheThreeMapsAreIndependent) {
    StaticJsonPrefs::SetInt("Only_Int", 42);
    StaticJsonPrefs::SetString("Name", "Bogwater");
    StaticJsonPrefs::SetFloat("Volume", 0.75f);

    // A key stored as an integer is not converted for the other getters. They miss in their own
    // maps and return the default passed in, whereas HasKey succeeds if one of the maps holds the
    // key.
    EXPECT_EQ(StaticJsonPrefs::GetString("Only_Int", "none"), "none");
    EXPECT_EQ(StaticJsonPrefs::GetFloat("Only_Int", -1.0f), -1.0f);
    EXPECT_TRUE(StaticJsonPrefs::HasKey("Only_Int"));

    StaticJsonPrefs::DeleteKey("Only_Int");
    EXPECT_FALSE(StaticJsonPrefs::HasKey("Only_Int"));
    EXPECT_EQ(StaticJsonPrefs::GetInt("Only_Int", -1), -1);
    EXPECT_EQ(StaticJsonPrefs::GetString("Name"), "Bogwater");
    EXPECT_EQ(StaticJsonPrefs::GetFloat("Volume"), 0.75f);

    // One key in all three maps keeps three unrelated values; deleting it clears all three.
    StaticJsonPrefs::SetString("Shared", "text");
    StaticJsonPrefs::SetInt("Shared", 3);
    StaticJsonPrefs::SetFloat("Shared", 2.5f);
    EXPECT_EQ(StaticJsonPrefs::GetString("Shared"), "text");
    EXPECT_EQ(StaticJsonPrefs::GetInt("Shared"), 3);
    EXPECT_EQ(StaticJsonPrefs::GetFloat("Shared"), 2.5f);
    StaticJsonPrefs::DeleteKey("Shared");
    EXPECT_FALSE(StaticJsonPrefs::HasKey("Shared"));
}

// Pins the stored format: DataKeys[i] belongs to DataValues[i], there is no whitespace, and quotes
// inside a text are escaped. Changing any of this would make existing saves unreadable or the
// comparison fail.
TEST_F(StaticJsonPrefsStore, FilesAreCompactRecordsInTheirFolder) {
    StaticJsonPrefs::SetString("Player_Town_Name", "Mire \"One\"");
    StaticJsonPrefs::SetInt("Player_Pebbles_Data_Key", -5000);
    StaticJsonPrefs::SetFloat("Bgm_Volume_Data_Key", 0.5f);
    ASSERT_TRUE(StaticJsonPrefs::FlushCachedData());

    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"FLOAT.json", "INT.json", "STR.json"}));
    EXPECT_EQ(DecryptFile(folder.File("STR.json")),
              R"({"DataKeys":["Player_Town_Name"],"DataValues":["Mire \"One\""]})");
    EXPECT_EQ(DecryptFile(folder.File("INT.json")),
              R"({"DataKeys":["Player_Pebbles_Data_Key"],"DataValues":[-5000]})");
    EXPECT_EQ(DecryptFile(folder.File("FLOAT.json")),
              R"({"DataKeys":["Bgm_Volume_Data_Key"],"DataValues":[0.5]})");
    for (const char* name : ALL_FILES) {
        struct stat info {};
        // Asserts rather than expects, because info holds no real mode bits if stat fails. The
        // mask 0777 below then drops the file type, leaving just the permissions to compare with
        // 0600.
        ASSERT_EQ(::stat(folder.File(name).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << name << " must be readable by its owner only";
    }
}

// A write produces all three files even when nothing was ever set, so a later load finds valid
// records with two empty arrays instead of missing files.
TEST_F(StaticJsonPrefsStore, EmptyMapsWriteEmptyRecords) {
    ASSERT_TRUE(StaticJsonPrefs::FlushCachedData());
    for (const char* name : ALL_FILES) {
        EXPECT_EQ(DecryptFile(folder.File(name)), R"({"DataKeys":[],"DataValues":[]})") << name;
    }
}

TEST_F(StaticJsonPrefsStore, FloatsReadBackToTheSame32BitValue) {
    // Values at the edges of float: 0.1f and 1/3 need enough decimal digits, 16777217 is one above
    // 2^24 and already rounds to 16777216 as a float, and denorm_min is the smallest value above
    // zero.
    const float values[] = {0.1f,
                            1.0f / 3.0f,
                            -0.0f,
                            16777217.0f,
                            123456.789f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::epsilon()};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        StaticJsonPrefs::SetFloat("F" + std::to_string(i), values[i]);
    }
    ASSERT_TRUE(StaticJsonPrefs::FlushCachedData());
    Restart();
    for (std::size_t i = 0; i < std::size(values); ++i) {
        // The default 99 is not among the stored values, so a lost key cannot pass as a match.
        // Comparing bits also tells -0.0f from 0.0f, which == treats as equal.
        const float back = StaticJsonPrefs::GetFloat("F" + std::to_string(i), 99.0f);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(values[i])) << values[i];
    }
}

TEST_F(StaticJsonPrefsStore, TextsSurviveTheFileUnchanged) {
    // The nul is appended as a single char because a literal passed to std::string would end
    // there. The last text looks like a record itself and must stay plain content.
    const std::string texts[] = {"",
                                 "quote \" and backslash \\ and slash /",
                                 "line\nbreak\rand\ttab",
                                 std::string("control \x01\x1f and nul ") + '\0' + " inside",
                                 "Frösche 🐸 im Teich",
                                 "{\"DataKeys\":[]}"};
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        // Each text is used in its key as well, so escaping is tested on both arrays. The suffix
        // gives the empty text the key "#key", and the default "missing" later separates a lost
        // entry from a stored empty one.
        StaticJsonPrefs::SetString(texts[i] + "#key", texts[i]);
    }
    ASSERT_TRUE(StaticJsonPrefs::FlushCachedData());
    Restart();
    ASSERT_EQ(StaticJsonPrefs::Strings().size(), std::size(texts));
    for (const auto& text : texts) {
        EXPECT_EQ(StaticJsonPrefs::GetString(text + "#key", "missing"), text);
    }
}

TEST_F(StaticJsonPrefsStore, ValuesThatCannotBeStoredAreRefusedAndLogged) {
    StaticJsonPrefs::SetFloat("Volume", 0.25f);
    StaticJsonPrefs::SetString("Name", "Bog");
    // Capturing starts after the two valid values are stored, so the errors found below come from
    // the refused calls. A refusal must leave the earlier value in place, not clear it.
    Engine::LogCapture log;
    StaticJsonPrefs::SetFloat("Volume", std::numeric_limits<float>::quiet_NaN());
    StaticJsonPrefs::SetFloat("Volume", std::numeric_limits<float>::infinity());
    StaticJsonPrefs::SetString("Name", "\xff\xfe");
    // The bytes C0 80 are an overlong form of nul, which UTF-8 forbids. The key is refused here,
    // so the integer map stays empty.
    StaticJsonPrefs::SetInt("\xc0\x80", 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Volume"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Name"));
    EXPECT_EQ(StaticJsonPrefs::GetFloat("Volume"), 0.25f);
    EXPECT_EQ(StaticJsonPrefs::GetString("Name"), "Bog");
    EXPECT_TRUE(StaticJsonPrefs::Ints().empty());
    // The refusals keep the next write readable.
    ASSERT_TRUE(StaticJsonPrefs::FlushCachedData());
    Restart();
    EXPECT_EQ(StaticJsonPrefs::GetFloat("Volume"), 0.25f);
}

// Keys and values are checked a word at a time; a bad byte is caught wherever it sits in a long
// text, and good non-ASCII text anywhere is kept.
TEST_F(StaticJsonPrefsStore, LongTextsAreCheckedToTheLastByte) {
    // Taken in steps of eight bytes, these lengths leave different tails: none for 8, 16, 24 and
    // 40, one byte for 9 and 17, seven for 15 and 31, three for 67. The inner loop puts the bad
    // byte at every position of each.
    for (std::size_t size : {8, 9, 15, 16, 17, 24, 31, 40, 67}) {
        for (std::size_t at = 0; at < size; ++at) {
            std::string bad(size, 'k');
            bad[at] = '\xff';
            Engine::LogCapture log;
            StaticJsonPrefs::SetInt(bad, 1);
            StaticJsonPrefs::SetString("Player_Town_Name", bad);
            EXPECT_FALSE(StaticJsonPrefs::HasKey(bad)) << size << " " << at;
            EXPECT_NE(StaticJsonPrefs::GetString("Player_Town_Name"), bad) << size << " " << at;
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "UTF-8"));
        }
        std::string good(size, 'k');
        // Swaps the last two bytes for one two-byte character, so the length is unchanged. With
        // size 9 it covers bytes 7 and 8 and so straddles an eight-byte boundary, which must not
        // count as broken text.
        good.replace(size - 2, 2, "\xc3\x9c");
        StaticJsonPrefs::SetInt(good, 2);
        StaticJsonPrefs::SetString(good, good);
        EXPECT_EQ(StaticJsonPrefs::GetInt(good), 2);
        EXPECT_EQ(StaticJsonPrefs::GetString(good), good);
    }
}

TEST_F(StaticJsonPrefsStore, RestartEqualsTheLastCompletedWrite) {
    StaticJsonPrefs::SetString("Player_Town_Name", "Lilypad");
    StaticJsonPrefs::SetInt("Player_Pebbles_Data_Key", 5000);
    StaticJsonPrefs::SetFloat("Sfx_Volume_Data_Key", 0.8f);
    StaticJsonPrefs::SetInt("Gone_Later", 1);
    ASSERT_TRUE(StaticJsonPrefs::FlushCachedData());
    // Plain auto takes copies, so the changes made below cannot alter the expected maps. Comparing
    // whole maps also catches extra or lost keys.
    const auto strings = StaticJsonPrefs::Strings();
    const auto ints = StaticJsonPrefs::Ints();
    const auto floats = StaticJsonPrefs::Floats();

    // Changes after the write that no write carried are lost by a crash.
    StaticJsonPrefs::SetString("Player_Town_Name", "Renamed");
    StaticJsonPrefs::SetInt("Player_Pebbles_Data_Key", 1);
    StaticJsonPrefs::DeleteKey("Gone_Later");
    StaticJsonPrefs::SaveCachedData();  // scheduled, but the game stops before the frame that writes

    Restart();
    EXPECT_EQ(StaticJsonPrefs::Strings(), strings);
    EXPECT_EQ(StaticJsonPrefs::Ints(), ints);
    EXPECT_EQ(StaticJsonPrefs::Floats(), floats);
}

TEST_F(StaticJsonPrefsStore, AWriteLeavesNoTemporaryFilesBehind) {
    for (int i = 0; i < 3; ++i) {
        StaticJsonPrefs::SetInt("Counter", i);
        ASSERT_TRUE(StaticJsonPrefs::FlushCachedData());
    }
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"FLOAT.json", "INT.json", "STR.json"}));
}

TEST_F(StaticJsonPrefsStore, MissingDataFolderIsCreatedOnTheFirstWrite) {
    // Two folder levels are absent here, so the write has to create the parent as well as the save
    // folder itself.
    const std::string nested = folder.File("deeper/save");
    StaticJsonPrefs::Configure(nested, PASSWORD);
    StaticJsonPrefs::InitializeData();
    StaticJsonPrefs::SetInt("Player_Pebbles_Data_Key", 9);
    ASSERT_TRUE(StaticJsonPrefs::FlushCachedData());
    // Configuring and loading a second time makes the store read the nested folder again, so the
    // value 9 is expected from the file just written.
    StaticJsonPrefs::Configure(nested, PASSWORD);
    StaticJsonPrefs::InitializeData();
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Pebbles_Data_Key"), 9);
}

TEST_F(StaticJsonPrefsStore, AFailedWriteIsReportedAndTheNextRequestWritesAgain) {
    StaticJsonPrefs::SetInt("Player_Pebbles_Data_Key", 1);
    ASSERT_TRUE(StaticJsonPrefs::FlushCachedData());
    const std::string oldFloat = ReadBytes(folder.File("FLOAT.json"));

    // A folder where the integer file should be: its replacement cannot be renamed into place.
    std::filesystem::remove(folder.File("INT.json"));
    // The old file has to be removed first, since a directory cannot be created under a name that
    // a regular file holds.
    std::filesystem::create_directory(folder.File("INT.json"));
    StaticJsonPrefs::SetInt("Player_Pebbles_Data_Key", 2);
    // Leaves a request pending before the flush, so the test shows that a failed flush ends it
    // too. A request left pending would blur the check further down that a new one is accepted.
    StaticJsonPrefs::SaveCachedData();
    Engine::LogCapture log;
    EXPECT_FALSE(StaticJsonPrefs::FlushCachedData());
    EXPECT_FALSE(StaticJsonPrefs::IsProcessSaving());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "INT.json"));
    EXPECT_EQ(ReadBytes(folder.File("FLOAT.json")), oldFloat) << "files after the failure stay old";
    for (const auto& name : folder.Names()) {
        EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
    }

    // Works on the blocking folder because remove also deletes an empty directory. The value 2 was
    // never written but is still in memory, so the next flush can carry it to disk.
    std::filesystem::remove(folder.File("INT.json"));
    StaticJsonPrefs::SaveCachedData();
    EXPECT_TRUE(StaticJsonPrefs::IsProcessSaving());
    EXPECT_TRUE(StaticJsonPrefs::FlushCachedData());
    Restart();
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Pebbles_Data_Key"), 2);
}

/// The delayed write, driven by frames as in the game.
class StaticJsonPrefsDelayedWrite : public StoreFixture {
protected:
    // Declared before the driver, which is constructed from it; members are initialised in
    // declaration order, so swapping the two would hand over an unconstructed scene.
    Engine::Scene scene;
    Engine::FixedStepDriver frames{scene, 0.1f};

    void SetUp() override {
        // The base fixture prepares the store and its folder first, before the component that
        // saves it exists.
        StoreFixture::SetUp();
        scene.CreateObject("save").AddComponent<JsonPrefsSaveDriver>();
    }
    // The frame only hands the snapshot over; the files are there once the writer is done.
    bool Written() const {
        StaticJsonPrefs::WaitForWrites();
        return std::filesystem::exists(folder.File("INT.json"));
    }
    bool OnDisk(const std::string& key) const {
        StaticJsonPrefs::WaitForWrites();
        // The quotes around the key stop a match on part of a longer key. Values in this file are
        // integers and carry no quotes, so a hit is a key.
        return DecryptFile(folder.File("INT.json")).find('"' + key + '"') != std::string::npos;
    }
};

// Later requests must not push back the first one's deadline. The write is expected after the
// eleventh frame from the first request, when the last request is just two frames, or 0.2 s, old.
TEST_F(StaticJsonPrefsDelayedWrite, TenRequestsWithinOneSecondGiveOneWrite) {
    frames.Advance(1);
    for (int i = 0; i < 10; ++i) {
        StaticJsonPrefs::SetInt("Step", i);
        StaticJsonPrefs::SaveCachedData();
        EXPECT_TRUE(StaticJsonPrefs::IsProcessSaving());
        frames.Advance(1);
    }
    // Ten frames of 0.1 s: the first request's second is over only after the next frame.
    EXPECT_FALSE(Written()) << "nothing is written before the second is over";
    // Reaching the file shows that values are collected when the write happens, not when it is
    // requested.
    StaticJsonPrefs::SetInt("Late", 1);  // changed without a request of its own, still in time
    frames.Advance(1);
    ASSERT_TRUE(Written());
    EXPECT_FALSE(StaticJsonPrefs::IsProcessSaving());
    // A write renames a new file into place, which changes the inode. Comparing inodes therefore
    // reveals a second write even if the content were the same.
    const ino_t firstWrite = Inode(folder.File("INT.json"));

    // Thirty frames are 3 s, long enough for a write to show up had one of the nine later requests
    // scheduled its own.
    frames.Advance(30);
    EXPECT_EQ(Inode(folder.File("INT.json")), firstWrite) << "the burst produced a single write";

    Restart();
    EXPECT_EQ(StaticJsonPrefs::GetInt("Step", -1), 9);
    EXPECT_EQ(StaticJsonPrefs::GetInt("Late", -1), 1);
}

TEST_F(StaticJsonPrefsDelayedWrite, AValueSetAfterTheWriteWaitsForTheNextRequest) {
    StaticJsonPrefs::SetInt("First", 1);
    StaticJsonPrefs::SaveCachedData();
    frames.AdvanceSeconds(1.2);
    ASSERT_TRUE(Written());

    StaticJsonPrefs::SetInt("Second", 2);
    frames.AdvanceSeconds(3);
    EXPECT_FALSE(OnDisk("Second")) << "no request, no write";

    StaticJsonPrefs::SaveCachedData();
    // Half a second after the request is too early, and the further 0.7 s brings the total to 1.2
    // s, past the one-second delay.
    frames.AdvanceSeconds(0.5);
    EXPECT_FALSE(OnDisk("Second"));
    frames.AdvanceSeconds(0.7);
    EXPECT_TRUE(OnDisk("Second"));
}

TEST_F(StaticJsonPrefsDelayedWrite, FlushingWritesAtOnceAndCancelsTheScheduledWrite) {
    StaticJsonPrefs::SetInt("Player_Pebbles_Data_Key", 10);
    StaticJsonPrefs::SaveCachedData();
    ASSERT_TRUE(StaticJsonPrefs::FlushCachedData());
    EXPECT_FALSE(StaticJsonPrefs::IsProcessSaving());
    for (const char* name : ALL_FILES) {
        EXPECT_TRUE(std::filesystem::exists(folder.File(name))) << name;
    }
    const ino_t flushed = Inode(folder.File("INT.json"));
    // Two seconds outlast the cancelled request, so an unchanged inode proves that it did not
    // write again after the flush.
    frames.AdvanceSeconds(2);
    EXPECT_EQ(Inode(folder.File("INT.json")), flushed);
}

/// One way a save file can be damaged.
struct Damage {
    // Also becomes the suffix of the generated test name, so it must be unique in the table and
    // limited to letters, digits and underscores.
    const char* name;
    const char* file;
    std::string (*bytes)();
};

// GoogleTest finds this by argument type and prints the case name in failure messages, where it
// would otherwise dump the raw bytes of the struct.
[[maybe_unused]] void PrintTo(const Damage& c, std::ostream* os) {
    *os << c.name;
}

// The cases go from unreadable bytes through a wrong password and broken JSON to valid JSON of the
// wrong shape. LengthsDiffer has two keys for one value, and WrongValueType has the text "1" where
// a number is needed, which must not be converted.
const Damage DAMAGES[] = {
    {"Garbage", "INT.json", [] { return std::string("this is not an encrypted text at all"); }},
    {"EmptyFile", "STR.json", [] { return std::string(); }},
    {"Truncated", "FLOAT.json",
     [] { return EncryptText(R"({"DataKeys":["a"],"DataValues":[1.5]})").substr(0, 100); }},
    {"WrongPassword", "INT.json", [] { return EncryptText(R"({"DataKeys":[],"DataValues":[]})", "Other"); }},
    {"NotJson", "STR.json", [] { return EncryptText("{\"DataKeys\":[\"a\""); }},
    {"NotARecord", "FLOAT.json", [] { return EncryptText(R"(["DataKeys","DataValues"])"); }},
    {"LengthsDiffer", "INT.json", [] { return EncryptText(R"({"DataKeys":["a","b"],"DataValues":[1]})"); }},
    {"WrongValueType", "INT.json", [] { return EncryptText(R"({"DataKeys":["a"],"DataValues":["1"]})"); }},
    {"FloatNotANumber", "FLOAT.json",
     [] { return EncryptText(R"({"DataKeys":["a"],"DataValues":[true]})"); }},
    {"KeyNotText", "STR.json", [] { return EncryptText(R"({"DataKeys":[5],"DataValues":["x"]})"); }},
};

class StaticJsonPrefsDamagedFile : public StoreFixture, public ::testing::WithParamInterface<Damage> {};

// Writes three good files, damages one and restarts. The damaged kind falls back to its default
// while the other two keep their values, so one bad file does not cost the player the rest.
TEST_P(StaticJsonPrefsDamagedFile, IsKeptAsideWhileTheOtherTwoLoad) {
    const Damage& damage = GetParam();
    StaticJsonPrefs::SetString("Player_Town_Name", "Reedville");
    StaticJsonPrefs::SetInt("Player_Pebbles_Data_Key", 1200);
    StaticJsonPrefs::SetFloat("Bgm_Volume_Data_Key", 0.3f);
    ASSERT_TRUE(StaticJsonPrefs::FlushCachedData());
    // Kept in a variable because the copy set aside is later compared byte for byte with exactly
    // what was written here.
    const std::string broken = damage.bytes();
    WriteBytes(folder.File(damage.file), broken);

    Engine::LogCapture log;
    const auto results = Restart();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, damage.file)) << "the error names the file";

    const std::string damaged = damage.file;
    for (const auto& result : results) {
        const bool isDamaged = result.path == folder.File(damaged);
        EXPECT_EQ(result.state, isDamaged ? State::MovedAside : State::Loaded) << result.path;
    }
    EXPECT_EQ(StaticJsonPrefs::GetString("Player_Town_Name"), damaged == "STR.json" ? "" : "Reedville");
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Pebbles_Data_Key"), damaged == "INT.json" ? 0 : 1200);
    EXPECT_EQ(StaticJsonPrefs::GetFloat("Bgm_Volume_Data_Key"), damaged == "FLOAT.json" ? 0.0f : 0.3f);

    // The damaged bytes are kept, under a new name, untouched.
    std::string kept;
    for (const auto& name : folder.Names()) {
        // With a start position of 0, rfind can match just at the beginning, so this is a prefix
        // test. The rest of the name is chosen by the store and is not fixed here.
        if (name.rfind(damaged + ".damaged-", 0) == 0) {
            kept = name;
        }
    }
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(ReadBytes(folder.File(kept)), broken);
    EXPECT_FALSE(std::filesystem::exists(folder.File(damaged)));

    // The next save writes a good file in its place and leaves the kept one alone.
    ASSERT_TRUE(StaticJsonPrefs::FlushCachedData());
    EXPECT_EQ(ReadBytes(folder.File(kept)), broken);
    for (const auto& result : Restart()) {
        EXPECT_EQ(result.state, State::Loaded) << result.path;
    }
}

INSTANTIATE_TEST_SUITE_P(StaticJsonPrefs, StaticJsonPrefsDamagedFile, ::testing::ValuesIn(DAMAGES),
                         [](const auto& info) { return std::string(info.param.name); });

// After the first restart INT.json has been moved away, so the second damage goes into a new file
// of that name. Both copies must survive, which needs a different name for each.
TEST_F(StaticJsonPrefsStore, ASecondDamageOfTheSameFileDoesNotReplaceTheFirstCopy) {
    ASSERT_TRUE(StaticJsonPrefs::FlushCachedData());  // good files beside the damaged one
    WriteBytes(folder.File("INT.json"), "first damage");
    Restart();
    WriteBytes(folder.File("INT.json"), "second damage");
    Restart();
    std::vector<std::string> copies;
    for (const auto& name : folder.Names()) {
        if (name.rfind("INT.json.damaged-", 0) == 0) {
            copies.push_back(ReadBytes(folder.File(name)));
        }
    }
    // The order of the copies depends on their generated suffixes, so sorting by content makes the
    // comparison independent of the names.
    std::sort(copies.begin(), copies.end());
    EXPECT_EQ(copies, (std::vector<std::string>{"first damage", "second damage"}));
}

TEST_F(StaticJsonPrefsStore, RefusingDamagedFilesLeavesThemAndNeverWritesOverThem) {
    StaticJsonPrefs::SetInt("Player_Pebbles_Data_Key", 5);
    StaticJsonPrefs::SetString("Player_Town_Name", "Kept");
    ASSERT_TRUE(StaticJsonPrefs::FlushCachedData());
    WriteBytes(folder.File("INT.json"), "damaged");

    // In this mode the bad file stays where it is, and its result is Damaged with an error text
    // instead of MovedAside. The other files are still loaded.
    const auto results = Restart(StaticJsonPrefs::DamagedFiles::Refuse);
    EXPECT_EQ(results[1].state, State::Damaged);
    EXPECT_FALSE(results[1].error.empty());
    EXPECT_EQ(StaticJsonPrefs::GetString("Player_Town_Name"), "Kept");

    Engine::LogCapture log;
    // The flush has to fail as a whole, because writing the integer map would replace the only
    // copy of the damaged bytes. The listing below also shows that no copy or temporary file was
    // made.
    EXPECT_FALSE(StaticJsonPrefs::FlushCachedData());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "INT.json"));
    EXPECT_EQ(ReadBytes(folder.File("INT.json")), "damaged");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"FLOAT.json", "INT.json", "STR.json"}));
}

}  // namespace
}  // namespace Mirewick
