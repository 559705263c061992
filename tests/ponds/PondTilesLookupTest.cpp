/*
 * Looks up pond variants by ID in a table holding a single one, first with an ID that is there and
 * then with one that is not, and checks both the answers and the logged errors.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "ponds/SO_PondID.h"
#include "ponds/SO_PondsTilesStaticDatas.h"

using namespace Mirewick;
using Engine::LogCapture;
using Engine::LogLevel;

TEST(PondTilesLookups, FindVariantOrLogWithLineBreak) {
    SO_PondID clearID("clear", "Clear Pond");
    SO_PondTilesData clear;
    clear.PondID = &clearID;
    clear.TimePerFrogSpawn = 90.0;
    clear.TilesRules.name = "clear";
    SO_PondsTilesStaticDatas ponds;
    ponds.PondsTiles = {&clear};

    // Compares addresses: the caller gets the rule inside the pond data, not a copy.
    EXPECT_EQ(ponds.GetTileRuleByID(clearID), &clear.TilesRules);
    EXPECT_DOUBLE_EQ(ponds.GetTimePerFrogSummonByID(clearID), 90.0);
    EXPECT_EQ(ponds.Get_SO_PondID("clear"), &clearID);

    SO_PondID mud("mud", "Mud");
    LogCapture log;
    EXPECT_EQ(ponds.GetTileRuleByID(mud), nullptr);
    EXPECT_DOUBLE_EQ(ponds.GetTimePerFrogSummonByID(mud), 0.0);
    EXPECT_EQ(ponds.Get_SO_PondID("mud"), nullptr);
    EXPECT_EQ(ponds.GetPondGeneralDataByID("mud"), nullptr);
    // The four failed lookups above add up to one tile error and three pond errors.
    EXPECT_EQ(log.Count(LogLevel::Error, "Tile Not Found :\nPondID :mud"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Pond Not Found :\nPondID :mud"), 3);
}
