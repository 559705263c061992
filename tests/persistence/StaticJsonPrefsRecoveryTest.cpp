// The save store against everything that can go wrong around its files: another passphrase,
// things that are not files, values that do not fit, a burst cut off by a kill, a disk that is
// full or a folder that cannot be written.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <future>
#include <map>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "persistence/JsonPrefsSaveDriver.h"
#include "persistence/SaveTestSupport.h"

namespace Mirewick {
namespace {

using namespace SaveTestSupport;
using State = StaticJsonPrefs::FileLoadResult::State;
using Engine::LogLevel;

// Looks for both kinds of leftovers of a save, which are temporaries with ".tmp-" anywhere in
// their name and the commit marker.
bool NoTemporaries(const TempFolder& folder) {
    for (const auto& name : folder.Names()) {
        if (name.find(".tmp-") != std::string::npos || name == "SAVE.commit") {
            return false;
        }
    }
    return true;
}

/// A town of three values, one per map, written and loaded back.
class StoreWithATown : public StoreFixture {
protected:
    // An override replaces the base version, so StoreFixture's own setup has to be called by hand,
    // and before the store is used.
    void SetUp() override {
        StoreFixture::SetUp();
        StaticJsonPrefs::SetString("Player_Town_Name", "Reedville");
        StaticJsonPrefs::SetInt("Player_Pebbles_Data_Key", 1200);
        StaticJsonPrefs::SetFloat("Bgm_Volume_Data_Key", 0.3f);
        // A fatal failure in SetUp keeps gtest from running the test body, so no test starts
        // without the three files written.
        ASSERT_TRUE(StaticJsonPrefs::FlushCachedData());
    }
    // Looks at the maps in memory only. It says something about the files when a restart has
    // loaded them just before.
    void ExpectTheTown() {
        EXPECT_EQ(StaticJsonPrefs::GetString("Player_Town_Name"), "Reedville");
        EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Pebbles_Data_Key"), 1200);
        // The comparison is exact on purpose, as the float has to survive being written as text
        // and read back without changing a bit.
        EXPECT_EQ(StaticJsonPrefs::GetFloat("Bgm_Volume_Data_Key"), 0.3f);
    }
};

// ---------------------------------------------------------------------------------------------
// A save that cannot be read at all is refused, not reset.

/// A folder in which not one save file can be read.
struct Unreadable {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and work on
    // the folder alone.
    void (*make)(const TempFolder& folder);
    // Whether the message must point to the passphrase. It is false where none of the entries is a
    // readable file, since no passphrase could help there.
    bool namesThePassphrase;
};

[[maybe_unused]] void PrintTo(const Unreadable& c, std::ostream* os) {
    *os << c.name;
}

// The content is well-formed save JSON, so the passphrase is all that keeps the file from loading.
void WriteWithOtherPassphrase(const TempFolder& folder, const char* file) {
    WriteBytes(folder.File(file), EncryptText(R"({"DataKeys":["a"],"DataValues":[1]})", "Other"));
}

// Files a case does not create count as missing, so a single unreadable file can be the whole
// save. As soon as one regular file fails to decrypt, the message has to name the passphrase, even
// with a pipe beside it.
const Unreadable UNREADABLE[] = {
    {"AllThreeWithAnotherPassphrase",
     [](const TempFolder& f) {
         for (const char* file : {"STR.json", "INT.json", "FLOAT.json"}) {
             WriteWithOtherPassphrase(f, file);
         }
     },
     true},
    {"OnlyOneFileAndItsPassphraseIsOther",
     [](const TempFolder& f) { WriteWithOtherPassphrase(f, "INT.json"); }, true},
    {"AllThreeGarbage",
     [](const TempFolder& f) {
         for (const char* file : {"STR.json", "INT.json", "FLOAT.json"}) {
             WriteBytes(f.File(file), "not a save at all");
         }
     },
     true},
    {"OtherPassphraseBesideAPipe",
     [](const TempFolder& f) {
         WriteWithOtherPassphrase(f, "STR.json");
         ::mkfifo(f.File("INT.json").c_str(), 0600);
     },
     true},
    {"DanglingLinksAndAPipe",
     [](const TempFolder& f) {
         // The card folder is never created, so the links point at nothing.
         std::filesystem::create_symlink(f.File("card/STR.json"), f.File("STR.json"));
         std::filesystem::create_symlink(f.File("card/INT.json"), f.File("INT.json"));
         ::mkfifo(f.File("FLOAT.json").c_str(), 0600);
     },
     false},
};

// StoreFixture is already a gtest fixture, so only the parameter interface is added. TestWithParam
// would bring in a second Test base.
class StaticJsonPrefsUnreadableSave : public StoreFixture,
                                      public ::testing::WithParamInterface<Unreadable> {};

TEST_P(StaticJsonPrefsUnreadableSave, IsRefusedWithAMessageAndEveryFileStaysAsItWas) {
    GetParam().make(folder);
    // Taken after the case has set up its files and before the first start, so the comparison at
    // the end covers loading and each attempt to save.
    const auto before = FolderContents(folder);

    Engine::LogCapture log;
    const auto results = Restart();
    ASSERT_TRUE(StaticJsonPrefs::LoadRefusal().has_value());
    const std::string& message = *StaticJsonPrefs::LoadRefusal();
    EXPECT_TRUE(log.Contains(LogLevel::Error, message));
    // Compares two truth values, so the test also fails if the message blames the passphrase where
    // it cannot be the cause.
    EXPECT_EQ(message.find("cipher-password") != std::string::npos, GetParam().namesThePassphrase) << message;
    for (const auto& result : results) {
        // Moving a file aside would let the next save write a new one in its place, which is what
        // a refusal has to prevent.
        EXPECT_NE(result.state, State::MovedAside) << result.path;
        if (result.state != State::Missing) {
            EXPECT_EQ(result.state, State::Damaged) << result.path;
            EXPECT_NE(message.find(result.error), std::string::npos)
                << "the message says why: " << result.error;
        }
    }
    EXPECT_TRUE(StaticJsonPrefs::Strings().empty());
    EXPECT_TRUE(StaticJsonPrefs::Ints().empty());

    // Whatever the rest of the game would do next, the files are not written over.
    StaticJsonPrefs::SetInt("Player_Pebbles_Data_Key", 5000);
    // Both ways of saving are tried, first the direct flush and then a scheduled save that is
    // finished. While the refusal stands, each has to report failure.
    EXPECT_FALSE(StaticJsonPrefs::FlushCachedData());
    StaticJsonPrefs::SaveCachedData();
    EXPECT_FALSE(StaticJsonPrefs::FinishSaving());
    EXPECT_EQ(FolderContents(folder), before);
}

INSTANTIATE_TEST_SUITE_P(StaticJsonPrefs, StaticJsonPrefsUnreadableSave, ::testing::ValuesIn(UNREADABLE),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreWithATown, TheRightPassphraseAfterARefusedStartFindsTheTownUnchanged) {
    // Configures the store by hand to start with a wrong passphrase. The Restart further down goes
    // back to the one the files were written with.
    StaticJsonPrefs::Configure(folder.Path(), "Other");
    StaticJsonPrefs::InitializeData();
    ASSERT_TRUE(StaticJsonPrefs::LoadRefusal());
    for (const auto& result : Restart()) {
        EXPECT_EQ(result.state, State::Loaded) << result.path;
    }
    // A successful load has to clear the earlier refusal, or saving would stay blocked for the
    // rest of the run.
    EXPECT_FALSE(StaticJsonPrefs::LoadRefusal());
    ExpectTheTown();
}

TEST_F(StoreWithATown, FilesThatDecryptButAreDamagedAreStillKeptAsideEvenAllThree) {
    // The passphrase is right (they decrypt), so this is damage, not another passphrase.
    for (const char* file : {"STR.json", "INT.json", "FLOAT.json"}) {
        // The JSON is cut off inside its first list, so decryption succeeds and parsing fails.
        WriteBytes(folder.File(file), EncryptText("{\"DataKeys\":["));
    }
    for (const auto& result : Restart()) {
        EXPECT_EQ(result.state, State::MovedAside) << result.path;
    }
    EXPECT_FALSE(StaticJsonPrefs::LoadRefusal());
}

TEST_F(StoreWithATown, TheToolsLoadReportsARefusalWithoutLogging) {
    StaticJsonPrefs::Configure(folder.Path(), "Other");
    Engine::LogCapture log;
    // In this mode the caller learns of the refusal through LoadRefusal alone and reports it
    // itself, so nothing may reach the log.
    StaticJsonPrefs::InitializeData(StaticJsonPrefs::DamagedFiles::Refuse);
    EXPECT_TRUE(StaticJsonPrefs::LoadRefusal());
    EXPECT_TRUE(log.Entries().empty());
}

// ---------------------------------------------------------------------------------------------
// Things that are not save files.

/// InitializeData on another thread, failing instead of hanging; a pipe it waits on is opened
/// from the other end to let it go.
std::array<StaticJsonPrefs::FileLoadResult, 3> InitializeWithin(const TempFolder& folder, const char* pipe) {
    // The launch policy is given explicitly. A deferred call would not start until get, and
    // wait_for would never answer ready.
    auto loading = std::async(std::launch::async, [] { return StaticJsonPrefs::InitializeData(); });
    if (loading.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
        ADD_FAILURE() << "the start waits on " << pipe;
        // Opening a pipe for writing without O_NONBLOCK would itself block if nobody reads. With
        // the flag the call fails at once when there is no reader, and otherwise it releases the
        // thread that waits in its own open.
        const int fd = ::open(folder.File(pipe).c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            ::close(fd);
        }
    }
    // Also reached after the timeout, because the load must end before the test goes on using the
    // same static store.
    return loading.get();
}

TEST_F(StoreWithATown, APipeInPlaceOfASaveFileNeitherHangsTheStartNorPassesForAFile) {
    // mkfifo fails if the name is taken, so the saved file has to go first.
    std::filesystem::remove(folder.File("INT.json"));
    ASSERT_EQ(::mkfifo(folder.File("INT.json").c_str(), 0600), 0);
    StaticJsonPrefs::Configure(folder.Path(), PASSWORD);
    Engine::LogCapture log;
    const auto results = InitializeWithin(folder, "INT.json");
    // The results come in the order STR, INT, FLOAT, so index 1 is the integer file.
    EXPECT_EQ(results[1].state, State::MovedAside);
    EXPECT_NE(results[1].error.find("named pipe"), std::string::npos) << results[1].error;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "INT.json"));
    // One bad entry costs only its own map, and the strings are loaded as usual.
    EXPECT_EQ(StaticJsonPrefs::GetString("Player_Town_Name"), "Reedville");
    // Asks for the type without opening the pipe, since opening it for reading could block the
    // test.
    EXPECT_EQ(std::filesystem::symlink_status(results[1].movedTo).type(), std::filesystem::file_type::fifo)
        << "the pipe itself is kept aside";
}

TEST_F(StoreWithATown, ADanglingLinkIsReportedNotTakenForAFirstStart) {
    std::filesystem::remove(folder.File("STR.json"));
    std::filesystem::create_symlink(folder.File("sdcard/STR.json"), folder.File("STR.json"));
    Engine::LogCapture log;
    const auto results = Restart();
    EXPECT_EQ(results[0].state, State::MovedAside);
    EXPECT_NE(results[0].error.find("symbolic link"), std::string::npos) << results[0].error;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "sdcard/STR.json"));
    // is_symlink looks at the link itself. A check that followed it would find nothing, because
    // the target does not exist.
    EXPECT_TRUE(std::filesystem::is_symlink(results[0].movedTo)) << "the link is kept as it was";
}

// ---------------------------------------------------------------------------------------------
// Values that do not fit their map.

TEST_F(StoreWithATown, AnIntegerThatDoesNotFitDropsOnlyItsOwnEntry) {
    // The 32-bit range ends at 2147483647 and -2147483648, so the first two bad values are each
    // one step outside. The next does not even fit 64 bits, and 1.5 is no integer. The good
    // entries stand first and last, so Kept_B would get a wrong value if dropping an entry shifted
    // keys against values.
    const std::string original =
        EncryptText(R"({"DataKeys":["Kept_A","Too_Big","Too_Small","Too_Many_Digits","Fraction","Kept_B"],)"
                    R"("DataValues":[1,2147483648,-2147483649,100000000000000000000000,1.5,-7]})");
    WriteBytes(folder.File("INT.json"), original);

    Engine::LogCapture log;
    const auto results = Restart();
    EXPECT_EQ(results[1].state, State::Loaded);
    EXPECT_EQ(StaticJsonPrefs::Ints(),
              (std::unordered_map<std::string, std::int32_t>{{"Kept_A", 1}, {"Kept_B", -7}}));
    EXPECT_EQ(results[1].droppedEntries.size(), 4u);
    for (const char* key : {"Too_Big", "Too_Small", "Too_Many_Digits", "Fraction"}) {
        // The key is searched for together with its quotes, so a longer key that contains it would
        // not count.
        EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("\"") + key + "\"")) << key;
    }
    EXPECT_EQ(StaticJsonPrefs::GetString("Player_Town_Name"), "Reedville");

    // The file as it was stays beside the one the next save writes.
    ASSERT_FALSE(results[1].keptAs.empty());
    // The copy is compared as raw bytes, so it must still be the encrypted original with the
    // dropped entries inside.
    EXPECT_EQ(ReadBytes(results[1].keptAs), original);
    ASSERT_TRUE(StaticJsonPrefs::FlushCachedData());
    EXPECT_EQ(ReadBytes(results[1].keptAs), original);
    // The flush wrote only the two entries that fit, and this start reads that new file.
    Restart();
    EXPECT_EQ(StaticJsonPrefs::Ints().size(), 2u);
}

TEST_F(StoreWithATown, AFloatBeyondThe32BitRangeDropsOnlyItsOwnEntry) {
    // The largest 32-bit float is about 3.4e38, so 1e39 is out of range. The value 0.5 has an
    // exact binary form and can be compared directly.
    WriteBytes(folder.File("FLOAT.json"),
               EncryptText(R"({"DataKeys":["Huge","Volume"],"DataValues":[1e39,0.5]})"));
    const auto results = Restart();
    EXPECT_EQ(results[2].state, State::Loaded);
    EXPECT_EQ(StaticJsonPrefs::GetFloat("Volume"), 0.5f);
    EXPECT_FALSE(StaticJsonPrefs::HasKey("Huge"));
    ASSERT_EQ(results[2].droppedEntries.size(), 1u);
    EXPECT_NE(results[2].droppedEntries[0].find("\"Huge\""), std::string::npos);
}

TEST_F(StoreWithATown, TheToolsLoadListsDroppedEntriesAndTouchesNothing) {
    // The value is two to the power of 32. Cutting it to 32 bits would give 0 without any sign of
    // trouble, so it has to be reported as dropped.
    WriteBytes(folder.File("INT.json"), EncryptText(R"({"DataKeys":["Too_Big"],"DataValues":[4294967296]})"));
    const auto before = FolderContents(folder);
    const auto results = Restart(StaticJsonPrefs::DamagedFiles::Refuse);
    EXPECT_EQ(results[1].state, State::Loaded);
    EXPECT_EQ(results[1].droppedEntries.size(), 1u);
    // In this mode no copy is made, so the result lists the dropped entry but names no kept file.
    EXPECT_TRUE(results[1].keptAs.empty());
    EXPECT_EQ(FolderContents(folder), before);
}

// ---------------------------------------------------------------------------------------------
// What a kill during a save leaves behind.

TEST_F(StoreWithATown, AStartRemovesTemporariesOfSavesThatNeverCompleted) {
    // There is no commit marker, so none of these temporaries belongs to a completed save and the
    // files of the town remain valid.
    for (const char* name : {"STR.json.tmp-a1B2c3", "INT.json.tmp-ZZZZZZ", "SAVE.commit.tmp-q9q9q9"}) {
        WriteBytes(folder.File(name), "cut off");
    }
    Engine::LogCapture log;
    Restart();
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"FLOAT.json", "INT.json", "STR.json"}));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "INT.json.tmp-ZZZZZZ"));
    ExpectTheTown();
}

/// The files of a second burst, left as a kill after the commit leaves them: STR already renamed,
/// INT and FLOAT still temporaries named by the marker.
void LeaveSecondBurstCommitted(const TempFolder& folder) {
    // The marker below still lists a temporary for STR that no longer exists. Finishing the burst
    // has to accept a missing temporary as already renamed.
    WriteBytes(folder.File("STR.json"),
               EncryptText(R"({"DataKeys":["Player_Town_Name"],"DataValues":["Second"]})"));
    WriteBytes(folder.File("INT.json.tmp-Xy12Zw"),
               EncryptText(R"({"DataKeys":["Player_Pebbles_Data_Key"],"DataValues":[2]})"));
    WriteBytes(folder.File("FLOAT.json.tmp-Qw34Er"),
               EncryptText(R"({"DataKeys":["Bgm_Volume_Data_Key"],"DataValues":[0.75]})"));
    // The marker is a header line, one line per file with the temporary and its final name, and a
    // closing end line.
    WriteBytes(folder.File("SAVE.commit"),
               "mirewick-save-commit 1\nSTR.json.tmp-Ab12Cd STR.json\nINT.json.tmp-Xy12Zw INT.json\n"
               "FLOAT.json.tmp-Qw34Er FLOAT.json\nend\n");
}

TEST_F(StoreWithATown, AStartFinishesABurstThatWasCommittedButNotRenamed) {
    LeaveSecondBurstCommitted(folder);
    Restart();
    EXPECT_EQ(StaticJsonPrefs::GetString("Player_Town_Name"), "Second");
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Pebbles_Data_Key"), 2);
    EXPECT_EQ(StaticJsonPrefs::GetFloat("Bgm_Volume_Data_Key"), 0.75f);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"FLOAT.json", "INT.json", "STR.json"}));
    // The marker is gone by now, so the second start shows that the values come from the renamed
    // files themselves.
    Restart();
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Pebbles_Data_Key"), 2);
}

TEST_F(StoreWithATown, TheToolsLoadReadsThroughACommittedBurstAndLeavesIt) {
    LeaveSecondBurstCommitted(folder);
    const auto before = FolderContents(folder);
    // The maps get the values of the committed temporaries, although none of them is renamed and
    // the marker stays.
    Restart(StaticJsonPrefs::DamagedFiles::Refuse);
    EXPECT_EQ(StaticJsonPrefs::GetString("Player_Town_Name"), "Second");
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Pebbles_Data_Key"), 2);
    EXPECT_EQ(FolderContents(folder), before);
    // A write from there finishes the old burst and replaces it.
    StaticJsonPrefs::SetInt("Player_Pebbles_Data_Key", 3);
    // If the marker outlived this write, the next start could rename the old INT temporary with
    // its 2 over the new 3.
    ASSERT_TRUE(StaticJsonPrefs::FlushCachedData());
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"FLOAT.json", "INT.json", "STR.json"}));
    Restart();
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Pebbles_Data_Key"), 3);
    EXPECT_EQ(StaticJsonPrefs::GetFloat("Bgm_Volume_Data_Key"), 0.75f);
}

TEST_F(StoreWithATown, AMarkerThatIsNotOursIsKeptAsideAndTheFilesLoadAsTheyAre) {
    WriteBytes(folder.File("INT.json.tmp-Xy12Zw"), "whatever");
    // One target lies outside the save folder, so the marker is rejected as a whole and none of
    // its renames may happen. Otherwise the temporary could end up in place of a good file.
    WriteBytes(folder.File("SAVE.commit"), "mirewick-save-commit 1\nINT.json.tmp-Xy12Zw /etc/passwd\nend\n");
    Engine::LogCapture log;
    Restart();
    ExpectTheTown();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SAVE.commit"));
    EXPECT_FALSE(std::filesystem::exists(folder.File("SAVE.commit")));
    // Without a valid marker the temporary belongs to no completed save and is removed like any
    // other leftover.
    EXPECT_FALSE(std::filesystem::exists(folder.File("INT.json.tmp-Xy12Zw")));
}

// ---------------------------------------------------------------------------------------------
// Writes off the frame.

TEST_F(StoreWithATown, AWriteHoldsTheMapsAsTheyWereWhenItsSnapshotWasTaken) {
    // More entries keep the writer busy for longer, which gives the changes further down more
    // chance to overlap with it.
    for (int i = 0; i < 2000; ++i) {
        StaticJsonPrefs::SetInt("Key_IDX:" + std::to_string(i), i);
        StaticJsonPrefs::SetString("Key_IDX:" + std::to_string(i), "value " + std::to_string(i));
    }
    // These are copies, because auto drops the reference. Otherwise the later changes would alter
    // the expected values too.
    const auto strings = StaticJsonPrefs::Strings();
    const auto ints = StaticJsonPrefs::Ints();
    Engine::Scene scene;
    scene.CreateObject("save").AddComponent<JsonPrefsSaveDriver>();
    Engine::FixedStepDriver frames(scene, 0.1f);
    StaticJsonPrefs::SaveCachedData();
    frames.AdvanceSeconds(1.1);  // handed over, the writer at work
    // Every change from here on races with the writer, and must not reach this write.
    for (int i = 0; i < 2000; ++i) {
        StaticJsonPrefs::SetInt("Key_IDX:" + std::to_string(i), -i);
        // As 7 and 2000 share no factor, each key is deleted exactly once, in scattered order.
        // Some are set again afterwards. For example, i = 1 deletes key 7 and i = 7 puts it back
        // as -7.
        StaticJsonPrefs::DeleteKey("Key_IDX:" + std::to_string((i * 7) % 2000));
    }
    StaticJsonPrefs::SetString("Player_Town_Name", "Changed");
    // The result of the save is known only after the writer is done, so this must come before
    // asking for a failure.
    StaticJsonPrefs::WaitForWrites();
    EXPECT_FALSE(StaticJsonPrefs::LastSaveFailed());

    // Reloading discards the unsaved changes in memory, so the comparison sees what the write put
    // on disk.
    Restart();
    EXPECT_EQ(StaticJsonPrefs::Strings(), strings);
    EXPECT_EQ(StaticJsonPrefs::Ints(), ints);
}

TEST_F(StoreWithATown, FinishingWritesWhatIsScheduledAndWaitsForIt) {
    StaticJsonPrefs::SetInt("Player_Pebbles_Data_Key", 4321);
    StaticJsonPrefs::SaveCachedData();
    EXPECT_TRUE(StaticJsonPrefs::FinishSaving());
    EXPECT_FALSE(StaticJsonPrefs::IsProcessSaving());
    Restart();
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Pebbles_Data_Key"), 4321);
}

TEST_F(StoreWithATown, FinishingWithNothingToWriteSucceeds) {
    // Nothing pending counts as success, so a program that ends without changes does not report a
    // failed save.
    EXPECT_TRUE(StaticJsonPrefs::FinishSaving());
}

// ---------------------------------------------------------------------------------------------
// Saves that fail.

/// Files of this process cannot grow beyond a few bytes while it lives, as on a full disk.
class FullDisk {
public:
    FullDisk() {
        ::getrlimit(RLIMIT_FSIZE, &_saved);
        // Must come before the limit is lowered. By default SIGXFSZ ends the process, and when it
        // is ignored the write fails with EFBIG instead.
        _handler = std::signal(SIGXFSZ, SIG_IGN);
        // Starting from the saved values keeps the hard limit. Only the soft limit is lowered, and
        // an ordinary process may raise that again.
        rlimit small = _saved;
        // Even an empty text encrypts to 96 bytes, which is 128 Base64 characters, so no save file
        // fits into 16 bytes.
        small.rlim_cur = 16;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &_saved);
        // The limit is lifted before the handler returns, so no write can meet the small limit
        // while the signal would end the process.
        std::signal(SIGXFSZ, _handler);
    }
    // A copy would restore the limit and the handler when it is destroyed, while the original
    // should still be in force.
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit _saved{};
    void (*_handler)(int) = SIG_DFL;
};

TEST_F(StoreWithATown, ASaveOnAFullDiskFailsLoudlyAndKeepsTheFiles) {
    const auto before = FolderContents(folder);
    StaticJsonPrefs::SetInt("Player_Pebbles_Data_Key", 99);
    Engine::LogCapture log;
    // Both start as true so that the later checks prove the calls returned false. They are
    // declared outside the block because the checks run once the limit is lifted, when writing
    // files works again.
    bool written = true;
    bool finished = true;
    {
        FullDisk full;
        written = StaticJsonPrefs::FlushCachedData();
        finished = StaticJsonPrefs::FinishSaving();  // the last try, at the program's end
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(finished) << "the program's end learns of it";
    EXPECT_TRUE(StaticJsonPrefs::LastSaveFailed());
    // The flush counts as one failure and the last try of FinishSaving as the second.
    EXPECT_EQ(StaticJsonPrefs::FailedSaveCount(), 2);
    EXPECT_EQ(StaticJsonPrefs::LastSaveReason(), std::strerror(EFBIG));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Saving failed"));
    EXPECT_FALSE(StaticJsonPrefs::IsProcessSaving());
    EXPECT_EQ(FolderContents(folder), before) << "the saved files are kept, nothing is left behind";
}

TEST_F(StoreWithATown, AFailedSaveIsTriedAgainLaterWithoutANewRequest) {
    Engine::Scene scene;
    scene.CreateObject("save").AddComponent<JsonPrefsSaveDriver>();
    Engine::FixedStepDriver frames(scene, 0.1f);
    ReadOnlyFolder readOnly(folder.Path());
    // Folder permissions do not bind every process, root for example. The save would then succeed
    // and there would be no failure to retry, so the test is skipped.
    if (!readOnly.Works()) {
        GTEST_SKIP() << "this file system lets the folder be written whatever its mode";
    }
    const auto before = FolderContents(folder);
    StaticJsonPrefs::SetInt("Player_Pebbles_Data_Key", 77);
    StaticJsonPrefs::SaveCachedData();
    // The capture lives to the end of the test and so collects both the error and the later
    // message that saving works again.
    Engine::LogCapture log;
    frames.AdvanceSeconds(1.2);
    StaticJsonPrefs::WaitForWrites();
    EXPECT_TRUE(StaticJsonPrefs::LastSaveFailed());
    EXPECT_FALSE(StaticJsonPrefs::LastSaveReason().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, folder.Path()));
    // If the flag stayed set after a failure, a later request could be taken for one already under
    // way.
    EXPECT_FALSE(StaticJsonPrefs::IsProcessSaving()) << "the next request schedules a write as usual";

    // Still failing at the first retry, then the folder can be written again.
    frames.AdvanceSeconds(StaticJsonPrefs::SAVING_RETRY_DELAY / 1000.0 + 0.2);
    StaticJsonPrefs::WaitForWrites();
    frames.Advance(1);
    EXPECT_EQ(StaticJsonPrefs::FailedSaveCount(), 2);
    readOnly.Release();
    // Checked before time moves on, so it shows that the two failed attempts changed nothing and
    // left nothing in the folder.
    EXPECT_EQ(FolderContents(folder), before);
    // Allows twice the time given to the first retry, so a second one that comes later still falls
    // within it.
    frames.AdvanceSeconds(2 * StaticJsonPrefs::SAVING_RETRY_DELAY / 1000.0 + 0.2);
    StaticJsonPrefs::WaitForWrites();
    frames.Advance(1);
    EXPECT_FALSE(StaticJsonPrefs::LastSaveFailed());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Saving works again"));
    Restart();
    // The value was set once and SaveCachedData called once, so it can only have reached the file
    // through a retry.
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Pebbles_Data_Key"), 77);
}

TEST_F(StoreWithATown, AFailureFollowedByASuccessfulFinishIsNoFailure) {
    {
        FullDisk full;
        StaticJsonPrefs::SetInt("Player_Pebbles_Data_Key", 5);
        // The limit ends with this block, so the write below meets a disk with room again.
        EXPECT_FALSE(StaticJsonPrefs::FlushCachedData());
    }
    EXPECT_TRUE(StaticJsonPrefs::FinishSaving()) << "the retry owed is made at the end";
    Restart();
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Pebbles_Data_Key"), 5);
    // Neither the failed attempt nor the successful one may leave a temporary or the marker
    // behind.
    EXPECT_TRUE(NoTemporaries(folder));
}

}  // namespace
}  // namespace Mirewick
