/*
 * Drives EventManager as a start of the game would: Start() loads a preferences file, adds the
 * manager to a new scene and fires the load channel, after which the tests invoke the update
 * channel or call the static getters. The counters live in the static EventManager::EventData,
 * which outlasts both scene and fixture, so a test sees its own numbers because Start() loads them
 * anew. Results are checked twice, in that static record and in the file on disk, which Stored()
 * reads through a second PreferencesFile. Damaged records, damaged files and a path that can't be
 * written follow the same route.
 */
#include "rewards/EventManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/StaticFrogManager.h"
#include "engine/Log.h"
#include "engine/PreferencesFile.h"
#include "engine/Scene.h"
#include "persistence/SaveTestSupport.h"

using Engine::PreferencesFile;

namespace {

/// An event manager in a scene, on a preferences file in a fresh folder.
class EventManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = folder.File("preferences.json");
        Start();
    }
    /// The game starts: the preferences are read and the manager joins its channels.
    void Start() {
        // The manager holds a raw pointer to the preferences, so the old scene has to go before
        // prefs is replaced on the next line; in the other order the manager would be left with a
        // dangling pointer.
        scene.reset();
        prefs = std::make_unique<PreferencesFile>(path);
        prefs->Load();
        scene = std::make_unique<Engine::Scene>();
        scene->CreateObject("EventManager").AddComponent<EventManager>(prefs.get());
        // Fired after the manager has been added, since it is the manager that answers this
        // channel. The load also replaces whatever an earlier test left in the static EventData.
        StaticEventManager::LoadCommonEventData.Invoke();
    }
    /// What the preferences file holds now, read as the next start would.
    std::string Stored(const std::string& key = EventManager::EVENT_SAVE_DATA_KEY) const {
        // A separate object reads from disk, so a value that is merely held in the memory of prefs
        // doesn't pass for a saved one. The fallback "<absent>" tells a missing key from a stored
        // record.
        PreferencesFile again(path);
        again.Load();
        return again.GetString(key, "<absent>");
    }

    Mirewick::SaveTestSupport::TempFolder folder;
    std::string path;
    std::unique_ptr<PreferencesFile> prefs;
    // Declared after prefs, so it is destroyed first and the manager goes while its preferences
    // still exist.
    std::unique_ptr<Engine::Scene> scene;
};

}  // namespace

TEST_F(EventManagerTest, NothingStoredLoadsAnEmptyRecord) {
    EXPECT_TRUE(EventManager::EventData.TotalCommonEventData.empty());
    EXPECT_TRUE(EventManager::EventData.CurrentCommonEventData.empty());
    EXPECT_EQ(Stored(), "<absent>");  // loading writes nothing
}

TEST_F(EventManagerTest, UpdatesKeepTheSmallestTotalAndAreSavedAtOnce) {
    // The current count takes the latest value and the total keeps the lowest: after 5, 3 and 8
    // the current count is 8 and the total 3. The first value for a name is taken as it is, not
    // compared with zero, or the total would stay at 0.
    StaticEventManager::UpdateCommonEventData.Invoke("Frog_Came_To_Town", 5);
    StaticEventManager::UpdateCommonEventData.Invoke("Frog_Came_To_Town", 3);
    EXPECT_EQ(EventManager::EventData.CurrentCommonEventData["Frog_Came_To_Town"], 3);
    EXPECT_EQ(EventManager::EventData.TotalCommonEventData["Frog_Came_To_Town"], 3);
    StaticEventManager::UpdateCommonEventData.Invoke("Frog_Came_To_Town", 8);
    EXPECT_EQ(EventManager::GetCurrentCommonEventData("Frog_Came_To_Town"), 8);
    EXPECT_EQ(EventManager::GetTotalCommonEventData("Frog_Came_To_Town"), 3);
    // The whole text is compared, so the order of the two fields and the absence of spaces are
    // part of what is pinned here.
    EXPECT_EQ(
        Stored(),
        R"({"CurrentCommonEventData":{"Frog_Came_To_Town":8},"TotalCommonEventData":{"Frog_Came_To_Town":3}})");

    Start();  // the next start reads them back
    EXPECT_EQ(EventManager::GetCurrentCommonEventData("Frog_Came_To_Town"), 8);
    EXPECT_EQ(EventManager::GetTotalCommonEventData("Frog_Came_To_Town"), 3);
}

TEST_F(EventManagerTest, AskingForAnUnknownEventRecordsItWithZero) {
    // A lookup isn't read-only: it adds the missing name with zero, in the map that was asked and
    // not in the other one. The stored text below shows that these zeros reach the file too,
    // without any update being invoked.
    EXPECT_EQ(EventManager::GetCurrentCommonEventData("Building_Finished"), 0);
    EXPECT_EQ(EventManager::EventData.CurrentCommonEventData.count("Building_Finished"), 1u);
    EXPECT_EQ(EventManager::EventData.TotalCommonEventData.count("Building_Finished"), 0u);
    EXPECT_EQ(StaticEventManager::GetCommonEventData("Other", EventManager::GetTotalCommonEventData), 0);
    EXPECT_EQ(Stored(),
              R"({"CurrentCommonEventData":{"Building_Finished":0},"TotalCommonEventData":{"Other":0}})");
}

TEST_F(EventManagerTest, ADamagedRecordIsKeptAsideAndCountingStartsOverWithNothingElseLost) {
    // Text that isn't JSON, an array where an object belongs, a fraction, and two integers out of
    // range. 4294967296 is 2^32 and would become 0 if cut to 32 bits; 18446744073709551615 is 2^64
    // - 1 and would become -1 as a signed number. Each has to be refused instead of being
    // converted.
    for (const char* damaged :
         {"not json", R"({"TotalCommonEventData": []})", R"({"CurrentCommonEventData": {"Frogs": 2.5}})",
          R"({"CurrentCommonEventData": {"Frogs": 4294967296}})",
          R"({"TotalCommonEventData": {"Frogs": 18446744073709551615}})"}) {
        SCOPED_TRACE(damaged);
        {
            // Starting from an empty file also drops the copy set aside in the round before, which
            // is why the key below ends in "damaged-1" every time.
            PreferencesFile file(path);  // not loaded: the file is written afresh
            file.SetString("Other_Setting", "kept");
            file.SetString(EventManager::EVENT_SAVE_DATA_KEY, damaged);
            std::string error;
            ASSERT_TRUE(file.Save(error)) << error;
        }
        // Capturing has to begin before Start(), because the warning comes during the load.
        Engine::LogCapture log;
        Start();
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "are damaged"));
        EXPECT_TRUE(EventManager::EventData.CurrentCommonEventData.empty());
        EXPECT_EQ(Stored("PLAYER_EVENT_DATA.damaged-1"), damaged);
        EXPECT_EQ(Stored("Other_Setting"), "kept");
        // Unlike a load with nothing stored, this one writes: an empty record takes the place of
        // the damaged one.
        EXPECT_EQ(Stored(), R"({"CurrentCommonEventData":{},"TotalCommonEventData":{}})");
        // Counting goes on from nothing.
        StaticEventManager::UpdateCommonEventData.Invoke("Frogs", 1);
        Start();
        EXPECT_EQ(EventManager::GetCurrentCommonEventData("Frogs"), 1);
    }
}

TEST_F(EventManagerTest, ADamagedFileIsKeptAsideAndTheCountersRestart) {
    scene.reset();
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // Start() reads it. Here the file as a whole can't be parsed, whereas the test above damages
    // one value inside a well-formed file.
    std::ofstream(path) << "{\"PLAYER_EVENT_DATA\": {broken";
    Start();
    EXPECT_TRUE(EventManager::EventData.CurrentCommonEventData.empty());
    StaticEventManager::UpdateCommonEventData.Invoke("Frogs", 2);
    EXPECT_EQ(Stored(), R"({"CurrentCommonEventData":{"Frogs":2},"TotalCommonEventData":{"Frogs":2}})");
    EXPECT_EQ(folder.Names().size(), 2u);  // the new file and the damaged one kept aside
}

TEST_F(EventManagerTest, ACountThatCannotBeWrittenGoesOnInMemory) {
    scene.reset();
    // A FIFO occupies the path, so something exists there that can be neither read nor replaced
    // like a regular file. Start() still has to return, and the count below has to work without
    // storage.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);  // something that is no preferences file
    Engine::LogCapture log;
    Start();
    StaticEventManager::UpdateCommonEventData.Invoke("Frogs", 2);
    EXPECT_EQ(EventManager::GetCurrentCommonEventData("Frogs"), 2);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "kept in memory only"));
}

TEST_F(EventManagerTest, TheChannelsAreLeftWhenTheManagerGoes) {
    scene.reset();
    EXPECT_FALSE(StaticEventManager::UpdateCommonEventData.HasListeners());
    EXPECT_FALSE(StaticEventManager::LoadCommonEventData.HasListeners());
    // Without a manager, counting stays in memory and writes nothing.
    EventManager::UpdateCommonEventData("Frogs", 4);
    EXPECT_EQ(EventManager::GetCurrentCommonEventData("Frogs"), 4);
    EXPECT_EQ(Stored(), "<absent>");
}
