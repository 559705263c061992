/*
 * Checks that looking up an item by ID returns the first match in list order, and that a miss
 * gives null, logged by one lookup and not by the other.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "persistence/SO_PlayerItemDataStorage.h"

using namespace Mirewick;
using Engine::LogCapture;
using Engine::LogLevel;

TEST(ItemDataStorage, FindsFirstItemWithIdOrLogs) {
    SO_PlayerItemData tea{"items/Tea.svg", "items/Tea.svg", "Tea", "Tea", ""};
    SO_PlayerItemData teaAgain{"", "", "Tea", "Second tea", ""};
    SO_PlayerItemDataStorage storage;
    storage.AllPlayerItems = {&tea, &teaAgain};

    EXPECT_EQ(storage.GetSOPlayerItemData("Tea"), &tea);

    LogCapture log;
    // IDs are compared with case, so "tea" does not find "Tea".
    EXPECT_EQ(storage.GetSOPlayerItemData("tea"), nullptr);
    EXPECT_EQ(storage.FindItem("Jam"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Error Missing Item Data With ID: tea"), 1);
    EXPECT_EQ(log.Entries().size(), 1u) << "FindItem stays silent";
}
