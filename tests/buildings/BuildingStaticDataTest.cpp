/*
 * Checks how the building and decoration catalogues turn a variant ID, or an ID plus a level, into
 * a pointer to the matching record, and what they log on a miss. The fixture wires its member
 * records together by address, so most results are compared with those members by pointer. Two
 * library entries share one ID to show where the first entry wins and where the search goes on. A
 * LogCapture is created just before a call that should fail, and then counts its error lines.
 */
#include <gtest/gtest.h>

#include "buildings/SO_BuildingStaticDatas.h"
#include "buildings/SO_DecorationStaticData.h"
#include "engine/Log.h"
#include "world/SO_BuildingID.h"
#include "world/SO_DecorationID.h"

using namespace Mirewick;
using Engine::LogCapture;
using Engine::LogLevel;

namespace {

// The price grows with the level: level 1 costs 100 Pebbles, level 3 costs 300.
SO_BuildingDataPerLevel LevelRecord(int level, const std::string& icon = "") {
    SO_BuildingDataPerLevel record;
    record.Level = level;
    record.BuildingIcon = icon;
    record.Prices = {{PaymentCurrency::Currency_ID::Pebbles, 100 * level}};
    return record;
}

/// A catalogue with a cafe (levels 1-3), a first library entry that has only level 1 and a second
/// library entry (same ID) that has levels 1 and 2.
class BuildingCatalogueLookups : public ::testing::Test {
protected:
    void SetUp() override {
        cafe.VariantID = &cafeID;
        cafe.DataPerLevels = {LevelRecord(1, "buildings/Cafe_1.svg"), LevelRecord(2), LevelRecord(3)};
        libraryFirst.VariantID = &libraryID;
        libraryFirst.DataPerLevels = {LevelRecord(1, "first")};
        librarySecond.VariantID = &libraryID;
        librarySecond.DataPerLevels = {LevelRecord(1, "second"), LevelRecord(2, "second")};
        // Order matters: libraryFirst has to come before librarySecond, because the tests on the
        // shared ID expect the earlier entry to win.
        catalogue.BuildingDatas = {&cafe, &libraryFirst, &librarySecond};
    }

    SO_BuildingID cafeID{"Cafe", "Cafe"};
    SO_BuildingID libraryID{"Library", "Library"};
    SO_BuildingGeneralData cafe, libraryFirst, librarySecond;
    SO_BuildingStaticDatas catalogue;
};

}  // namespace

TEST_F(BuildingCatalogueLookups, FindsVariantAndDefaults) {
    const SO_BuildingGeneralData* data = catalogue.GetBuildingDataByID("Cafe");
    ASSERT_EQ(data, &cafe);
    EXPECT_EQ(data->DefaultIcon(), "buildings/Cafe_1.svg");
    ASSERT_EQ(data->DefaultPrices().size(), 1u);
    EXPECT_EQ(data->DefaultPrices()[0].Price, 100);
}

TEST_F(BuildingCatalogueLookups, UnknownVariantLogsOneError) {
    LogCapture log;
    EXPECT_EQ(catalogue.GetBuildingDataByID("Castle"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "No Data Found, Building Variant ID: Castle"), 1);
    // The total is checked too, so a second line with another text or level would fail the test.
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST_F(BuildingCatalogueLookups, DuplicateVariantReturnsFirstEntry) {
    EXPECT_EQ(catalogue.GetBuildingDataByID("Library"), &libraryFirst);
}

TEST_F(BuildingCatalogueLookups, LevelLookupMatchesOnLevelField) {
    const SO_BuildingDataPerLevel* level3 = catalogue.GetBuildingLevelDataByID("Cafe", 3);
    ASSERT_NE(level3, nullptr);
    EXPECT_EQ(level3->Level, 3);
    // Level 3 sits at index 2, and the result points into the café's own vector, so reassigning
    // DataPerLevels would leave it dangling.
    EXPECT_EQ(level3, &cafe.DataPerLevels[2]);
}

TEST_F(BuildingCatalogueLookups, LevelLookupContinuesIntoLaterEntriesWithSameID) {
    // libraryFirst matches the ID but has no level 2, so an ID match alone must not end the
    // search.
    const SO_BuildingDataPerLevel* level2 = catalogue.GetBuildingLevelDataByID("Library", 2);
    ASSERT_NE(level2, nullptr);
    EXPECT_EQ(level2->BuildingIcon, "second");
    // The first entry still wins where it has the level.
    EXPECT_EQ(catalogue.GetBuildingLevelDataByID("Library", 1)->BuildingIcon, "first");
}

TEST_F(BuildingCatalogueLookups, MissingLevelLogsVariantAndLevel) {
    struct Case {
        std::string variant;
        int level;
        std::string message;
    };
    // 4 is one past the café's highest level, 0 and -2 lie below its lowest, and Castle has no
    // entry, yet its message still carries the level.
    const Case cases[] = {
        {"Cafe", 4, "No Data Found, Building Variant ID: Cafe level(4)"},
        {"Cafe", 0, "No Data Found, Building Variant ID: Cafe level(0)"},
        {"Cafe", -2, "No Data Found, Building Variant ID: Cafe level(-2)"},
        {"Castle", 1, "No Data Found, Building Variant ID: Castle level(1)"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(catalogue.GetBuildingLevelDataByID(c.variant, c.level), nullptr) << c.message;
        EXPECT_EQ(log.Count(LogLevel::Error, c.message), 1) << c.message;
    }
}

TEST_F(BuildingCatalogueLookups, MaxLevelIsLevelCountOfFirstEntry) {
    EXPECT_EQ(catalogue.GetBuildingMaxLevelByID(cafeID), 3);
    // librarySecond reaches level 2, but the first entry decides and has one level, so a level
    // lookup can succeed above this maximum.
    EXPECT_EQ(catalogue.GetBuildingMaxLevelByID(libraryID), 1);

    LogCapture log;
    // The expected message carries the second constructor argument, whereas the lookups by string
    // log the ID they were passed.
    SO_BuildingID castle("Castle", "Grand Castle");
    EXPECT_EQ(catalogue.GetBuildingMaxLevelByID(castle), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "No Data Found, Building Variant ID: Grand Castle"), 1);
}

TEST(BuildingGeneralData, DefaultsOfVariantWithoutLevelsAreEmpty) {
    SO_BuildingGeneralData empty;
    // With no level record there is no first element to read, so both defaults have to come back
    // empty.
    EXPECT_TRUE(empty.DefaultIcon().empty());
    EXPECT_TRUE(empty.DefaultPrices().empty());
}

TEST(DecorationCatalogueLookups, FindsVariantOrLogs) {
    SO_DecorationID benchID("Bench", "Bench");
    SO_BuildingID destination("Decoration_Destination", "Decoration");
    SO_DecorationGeneralData bench;
    bench.VariantID = &benchID;
    SO_DecorationStaticData catalogue;
    catalogue.DecorationDataCollections = {&bench};
    catalogue.SO_Destination = &destination;

    EXPECT_EQ(catalogue.GetBuildingDataByID("Bench"), &bench);
    EXPECT_EQ(catalogue.Get_SO_Destination(), &destination);

    LogCapture log;
    EXPECT_EQ(catalogue.GetBuildingDataByID("Gazebo"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "No Data Found, Building Variant ID: Gazebo"), 1);
}
