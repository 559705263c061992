/*
 * Tests the register that tells which save keys belong to the town. ClaimKey adds one exact name;
 * ClaimFamily cuts a format at its first placeholder and keeps the part before it as a prefix.
 * Owns then accepts a key that equals a claimed name or starts with a claimed prefix.
 */
#include "core/TownSaveKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Mirewick {
namespace {

TEST(TownSaveKeysTest, ClaimsKeysByNameAndFamiliesByTheirFormat) {
    TownSaveKeys keys;
    keys.ClaimKey("Guest_Save_ID_00");
    keys.ClaimFamily("Player_Bank_Total_Profit_Data_Key_ID:{0}");
    // Only the text up to "IDX:" becomes the prefix, so the "_Count:" part of a key is not
    // compared.
    keys.ClaimFamily("Player_Pond_Tile_Position_X_Data_Key_IDX:{0}_Count:{1}");
    // With no placeholder the whole text is the prefix.
    keys.ClaimFamily("Town Rename Key TownHall UniqueID:");

    struct Case {
        const char* key;
        bool owned;
    };
    const std::vector<Case> cases = {
        {"Guest_Save_ID_00", true},
        // A name claims itself only: the damaged guest record kept aside beside it is not the town's.
        {"Guest_Save_ID_00_Damaged", false},
        {"Guest_Save_ID_0", false},
        {"Player_Bank_Total_Profit_Data_Key_ID:Bank_6391_1", true},
        {"Player_Bank_Total_Profit_Data_Key_ID:", true},
        {"Player_Bank_Total_Profit_Data_Key", false},
        {"Player_Pond_Tile_Position_X_Data_Key_IDX:3_Count:17", true},
        {"Player_Pond_Tile_Position_Y_Data_Key_IDX:3_Count:17", false},
        {"Town Rename Key TownHall UniqueID:TownHall_1", true},
        {"Bgm_Volume_Data_Key", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keys.Owns(c.key), c.owned) << '"' << c.key << '"';
    }
}

TEST(TownSaveKeysTest, NeverClaimsEveryKeyAndCountsAClaimOnce) {
    TownSaveKeys keys;
    // All three claims come down to an empty string. As a prefix it would match any key, so
    // nothing is stored.
    keys.ClaimFamily("{0}");
    keys.ClaimFamily("");
    keys.ClaimKey("");
    EXPECT_TRUE(keys.FamilyPrefixes().empty()) << "a family with nothing before its placeholder is every key";
    EXPECT_TRUE(keys.Keys().empty());
    EXPECT_FALSE(keys.Owns("Sfx_Volume_Data_Key"));

    keys.ClaimKey("Milestone_Save_ID_00");
    keys.ClaimKey("Milestone_Save_ID_00");
    keys.ClaimFamily("Backpack_Item_ID_Data_Key_IDX:{0}");
    keys.ClaimFamily("Backpack_Item_ID_Data_Key_IDX:{0}");
    EXPECT_EQ(keys.Keys(), std::vector<std::string>{"Milestone_Save_ID_00"});
    EXPECT_EQ(keys.FamilyPrefixes(), std::vector<std::string>{"Backpack_Item_ID_Data_Key_IDX:"});
}

}  // namespace
}  // namespace Mirewick
