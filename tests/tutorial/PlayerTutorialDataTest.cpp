/*
 * Checks how finished tutorials are kept: read from the store when the record is built, written
 * back as whole numbers under one key per ID. Each test gets a store from the fixture, and builds
 * a second record where it needs to see what the next start would read.
 */
#include "tutorial/PlayerTutorialData.h"

#include <gtest/gtest.h>

#include "core/SO_ID.h"
#include "engine/Log.h"
#include "persistence/SaveTestSupport.h"

namespace Mirewick {
namespace {

using Engine::LogCapture;
using Engine::LogLevel;

struct PlayerTutorialDataTest : SaveTestSupport::StoreFixture {
    SO_ID ftue{"FTUE"};
    SO_ID craft{"BuildingCraft"};
    SO_ID picnic{"PicnicMat"};
    std::vector<const SO_ID*> all{&ftue, &craft, &picnic};
};

TEST_F(PlayerTutorialDataTest, OnlyAStoredOneMeansFinished) {
    // Stored before the record is built, because its constructor is what reads the keys. A stored
    // 2 and an absent key both count as unfinished.
    StaticJsonPrefs::SetInt("Player_Tutorial_State_Data_Key_ID:FTUE", 1);
    StaticJsonPrefs::SetInt("Player_Tutorial_State_Data_Key_ID:BuildingCraft", 2);

    PlayerTutorialData data(all);

    ASSERT_EQ(data.TutorialSaves().size(), 3u);
    EXPECT_EQ(data.TutorialSaves()[0].TutorialID, &ftue);
    EXPECT_TRUE(data.IsTutorialSaved(&ftue));
    EXPECT_FALSE(data.IsTutorialSaved(&craft));
    EXPECT_FALSE(data.IsTutorialSaved(&picnic));
}

TEST_F(PlayerTutorialDataTest, FinishingStoresTheKeyAndRequestsASave) {
    PlayerTutorialData data(all);
    SO_ID sameID{"PicnicMat"};  // identities compare by their ID text

    data.SaveTutorial(&sameID);

    EXPECT_TRUE(data.IsTutorialSaved(&picnic));
    EXPECT_EQ(StaticJsonPrefs::GetInt("Player_Tutorial_State_Data_Key_ID:PicnicMat"), 1);
    // The value is in the store at once, but the write to disk is only requested.
    EXPECT_TRUE(StaticJsonPrefs::IsProcessSaving());
    // The next start reads it back.
    EXPECT_TRUE(PlayerTutorialData(all).IsTutorialSaved(&picnic));
}

TEST_F(PlayerTutorialDataTest, SkippingMarksEveryTutorialFinishedForTheNextStartToo) {
    PlayerTutorialData data(all);
    data.SaveAllTutorials();
    for (const SO_ID* id : all) {
        EXPECT_TRUE(data.IsTutorialSaved(id)) << id->ID;
        // KeyOf builds the key from the ID, so the store is checked apart from the record's own
        // memory.
        EXPECT_EQ(StaticJsonPrefs::GetInt(PlayerTutorialData::KeyOf(*id)), 1) << id->ID;
    }
    EXPECT_TRUE(StaticJsonPrefs::IsProcessSaving());
    EXPECT_TRUE(PlayerTutorialData(all).IsTutorialSaved(&craft));
}

TEST_F(PlayerTutorialDataTest, UnknownTutorialsAreLoggedAndNeverSaved) {
    PlayerTutorialData data(all);
    SO_ID stranger{"Stranger"};
    LogCapture log;

    data.SaveTutorial(&stranger);
    EXPECT_FALSE(data.IsTutorialSaved(&stranger));
    EXPECT_EQ(data.GetTutorialData(nullptr), nullptr);

    // Saving and asking each log the unknown ID once, which makes two. The null lookup is logged
    // under its own text.
    EXPECT_EQ(log.Count(LogLevel::Error, "Missing Tutorial Data ID: Stranger"), 2);
    EXPECT_EQ(log.Count(LogLevel::Error, "Missing Tutorial Data ID: null"), 1);
    EXPECT_FALSE(StaticJsonPrefs::HasKey("Player_Tutorial_State_Data_Key_ID:Stranger"));
}

}  // namespace
}  // namespace Mirewick
