/*
 * Checks how the preferences store loads, saves and protects what is on disk. Load sorts what it
 * finds into missing, read, moved aside or damaged, and that result decides what a later Save may
 * do: after a damaged file was moved aside it writes a fresh one, but it refuses to replace
 * something that is not a regular file. The tests work in temporary folders and look at the file
 * system directly, to see permissions, leftovers and untouched content.
 */
#include "engine/PreferencesFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "persistence/SaveTestSupport.h"

using Engine::PreferencesFile;
using State = PreferencesFile::LoadResult::State;
namespace fs = std::filesystem;

namespace {

// Reads the bytes unchanged, as the comparisons below need. A file that cannot be opened gives an
// empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

TEST(PreferencesFile, ValuesSurviveASaveAndALoad) {
    Mirewick::SaveTestSupport::TempFolder folder;
    const std::string path = folder.File("config/mirewick/preferences.json");  // folders made on save
    PreferencesFile prefs(path);
    EXPECT_EQ(prefs.Load().state, State::Missing);
    EXPECT_FALSE(prefs.HasKey("PLAYER_EVENT_DATA"));
    prefs.SetString("PLAYER_EVENT_DATA", R"({"TotalCommonEventData":{}})");
    prefs.SetString("Quote \" and \n line", "ünïcode ✓");
    std::string error;
    ASSERT_TRUE(prefs.Save(error)) << error;
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask strips the file type bits, leaving the permissions: read and write for the owner
    // and nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "owner-only";

    PreferencesFile again(path);
    EXPECT_EQ(again.Load().state, State::Read);
    EXPECT_EQ(again.Values(), prefs.Values());
    EXPECT_EQ(again.GetString("missing", "fallback"), "fallback");
    again.DeleteKey("Quote \" and \n line");
    ASSERT_TRUE(again.Save(error)) << error;
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(path).parent_path()), fs::directory_iterator()),
              1);
    PreferencesFile third(path);
    third.Load();
    // Two keys were saved and one was deleted, and the deletion has to reach the disk.
    EXPECT_EQ(third.Values().size(), 1u);
}

TEST(PreferencesFile, ADamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    const char* damaged[] = {
        "{\"PLAYER_EVENT_DATA\": ",    // cut short
        "[\"PLAYER_EVENT_DATA\"]",     // not an object
        "{\"PLAYER_EVENT_DATA\": 5}",  // not a text
        "{\"a\": \"\xff\xfe\"}",       // not UTF-8
        "",                            // empty
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        // A new folder for each text keeps the file set aside in one round out of the next.
        Mirewick::SaveTestSupport::TempFolder folder;
        const std::string path = folder.File("preferences.json");
        WriteFile(path, text);
        PreferencesFile prefs(path);
        const auto loaded = prefs.Load();
        ASSERT_EQ(loaded.state, State::MovedAside) << loaded.error;
        EXPECT_NE(loaded.error.find("is damaged"), std::string::npos) << loaded.error;
        EXPECT_EQ(ReadFile(loaded.movedTo), text) << "kept byte for byte";
        EXPECT_NE(loaded.movedTo.find("preferences.json.damaged-"), std::string::npos);
        EXPECT_TRUE(prefs.Values().empty());
        // Saving writes a fresh file; the damaged one stays where it was put.
        prefs.SetString("k", "v");
        std::string error;
        ASSERT_TRUE(prefs.Save(error)) << error;
        EXPECT_EQ(ReadFile(loaded.movedTo), text);
    }
}

TEST(PreferencesFile, SomethingElseInItsPlaceIsNeitherWaitedOnNorWrittenOver) {
    Mirewick::SaveTestSupport::TempFolder folder;
    const std::string pipe = folder.File("pipe.json");
    // Opening a pipe for reading normally blocks until a writer appears, and there is none here. A
    // Load that simply opened the path would hang the test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    PreferencesFile fromPipe(pipe);
    const auto loaded = fromPipe.Load();  // returns at once
    // Damaged, unlike MovedAside, means the thing was left where it is, and so Save below must
    // refuse.
    EXPECT_EQ(loaded.state, State::Damaged);
    EXPECT_NE(loaded.error.find("not a regular file"), std::string::npos) << loaded.error;
    std::string error;
    EXPECT_FALSE(fromPipe.Save(error));
    EXPECT_NE(error.find("not writing over"), std::string::npos) << error;

    const std::string dangling = folder.File("dangling.json");
    // The link points to a file that does not exist. Writing through it would create that file,
    // which the last check of this test rules out.
    ASSERT_EQ(::symlink(folder.File("nowhere.json").c_str(), dangling.c_str()), 0);
    PreferencesFile fromLink(dangling);
    EXPECT_EQ(fromLink.Load().state, State::Damaged);
    EXPECT_FALSE(fromLink.Save(error));
    EXPECT_FALSE(fs::exists(folder.File("nowhere.json")));
}

TEST(PreferencesFile, AFileTooLargeIsDamaged) {
    Mirewick::SaveTestSupport::TempFolder folder;
    const std::string path = folder.File("preferences.json");
    // The value alone has the permitted size and the JSON around it adds nine bytes. The text is
    // well formed, so only its size can be the reason for moving it aside.
    WriteFile(path, "{\"k\": \"" + std::string(PreferencesFile::MAX_FILE_BYTES, 'x') + "\"}");
    PreferencesFile prefs(path);
    const auto loaded = prefs.Load();
    EXPECT_EQ(loaded.state, State::MovedAside);
    EXPECT_NE(loaded.error.find("larger than"), std::string::npos) << loaded.error;
}

TEST(PreferencesFile, AFailedSaveLeavesWhatWasThereAndNoTemporaryFile) {
    Mirewick::SaveTestSupport::TempFolder folder;
    // A folder where the file should be: the new text cannot be renamed over it.
    const std::string path = folder.File("preferences.json");
    fs::create_directory(path);
    WriteFile(path + "/inside", "kept");
    PreferencesFile prefs(path);
    // There is no Load before this, so Save does not refuse beforehand as it did for the pipe; it
    // gets as far as the replacement and fails there.
    prefs.SetString("k", "new");
    std::string error;
    EXPECT_FALSE(prefs.Save(error));
    EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(path + "/inside"), "kept");
    // The folder itself is the only name left, so the temporary file was removed after the
    // failure.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"preferences.json"});
}
