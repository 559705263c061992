/*
 * Checks that an opening tutorial broken off midway has the town's keys removed from the in-memory
 * store, while the player's settings stay. SetUp() claims the town's keys and fills all three
 * maps, and the tests compare the whole store through Everything(). The tutorial's own state
 * decides the outcome: only a stored 1, or no opening tutorial at all, keeps the town.
 */
#include "persistence/NewTownReset.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/SO_ID.h"
#include "core/TownSaveKeys.h"
#include "persistence/SaveTestSupport.h"

namespace Mirewick {
namespace {

/// A store as an opening leaves it: some of the town's keys in each map (one of them in two
/// maps), the player's own settings and notice tick, and a damaged record kept aside.
struct NewTownResetTest : SaveTestSupport::StoreFixture {
    SO_ID ftue{"FTUE"};
    TownSaveKeys keys;

    void SetUp() override {
        StoreFixture::SetUp();
        keys.ClaimKey("Milestone_Save_ID_00");
        keys.ClaimKey("Player_Pebbles_Data_Key");
        keys.ClaimKey("Guest_Save_ID_00");
        // A family covers each key made by filling in {0}, such as the income key ending in 0 and
        // the tutorial key ending in BuildingCraft below.
        keys.ClaimFamily("Player_Building_Income_Not_Claimed_Data_Key_IDX:{0}");
        keys.ClaimFamily("Player_Tutorial_State_Data_Key_ID:{0}");

        StaticJsonPrefs::SetInt("Milestone_Save_ID_00", 1);
        StaticJsonPrefs::SetInt("Player_Pebbles_Data_Key", 3500);
        StaticJsonPrefs::SetString("Player_Pebbles_Data_Key", "stray text under a town key");
        StaticJsonPrefs::SetString("Guest_Save_ID_00", "{\"centres\":[]}");
        StaticJsonPrefs::SetFloat("Player_Building_Income_Not_Claimed_Data_Key_IDX:0", 10.0f);
        StaticJsonPrefs::SetInt("Player_Tutorial_State_Data_Key_ID:BuildingCraft", 1);

        StaticJsonPrefs::SetFloat("Bgm_Volume_Data_Key", 0.25f);
        StaticJsonPrefs::SetInt("Sfx_Muted_State_Data_key", 1);
        StaticJsonPrefs::SetInt("Dont_Show_Again_Today", 1);
        // Starts with the claimed key Guest_Save_ID_00 but is a different key, so removal has to
        // match whole keys and not beginnings.
        StaticJsonPrefs::SetString("Guest_Save_ID_00_Damaged", "{broken");
    }

    // The prefix names the map, which keeps Player_Pebbles_Data_Key apart in its integer and its
    // text form.
    static std::map<std::string, std::string> Everything() {
        std::map<std::string, std::string> all;
        for (const auto& [k, v] : StaticJsonPrefs::Strings()) {
            all["s " + k] = v;
        }
        for (const auto& [k, v] : StaticJsonPrefs::Ints()) {
            all["i " + k] = std::to_string(v);
        }
        for (const auto& [k, v] : StaticJsonPrefs::Floats()) {
            all["f " + k] = std::to_string(v);
        }
        return all;
    }
};

TEST_F(NewTownResetTest, AnUnfinishedOpeningLeavesOnlyWhatIsThePlayers) {
    ASSERT_TRUE(NewTownReset::IsOpeningUnfinished(&ftue));

    // Three integers, two texts and one float are removed. Player_Pebbles_Data_Key counts twice,
    // once for each map.
    EXPECT_EQ(NewTownReset::ClearBrokenOffOpening(keys, &ftue), 6u) << "one key sat in two maps";

    EXPECT_EQ(Everything(), (std::map<std::string, std::string>{
                                {"f Bgm_Volume_Data_Key", std::to_string(0.25f)},
                                {"i Sfx_Muted_State_Data_key", "1"},
                                {"i Dont_Show_Again_Today", "1"},
                                {"s Guest_Save_ID_00_Damaged", "{broken"},
                            }));
    EXPECT_FALSE(StaticJsonPrefs::IsProcessSaving()) << "memory only: the files change with the next save";
}

TEST_F(NewTownResetTest, AFinishedOpeningOrNoneAtAllTouchesNothing) {
    struct Case {
        const char* what;
        int ftueState;  // -1: no key
        const SO_ID* opening;
        bool cleared;
    };
    const Case cases[] = {
        {"finished", 1, &ftue, false},
        {"never stored", -1, &ftue, true},
        {"stored as not done", 0, &ftue, true},
        {"anything but 1 is not done", 2, &ftue, true},
        {"no opening tutorial in the game", -1, nullptr, false},
    };
    for (const Case& c : cases) {
        // Runs again for each case to start from a full store. The "never stored" case depends on
        // this also removing the FTUE state of 1 that the case before it set.
        SetUp();
        // The FTUE key belongs to the claimed tutorial family, so it is itself among the keys a
        // reset may remove.
        if (c.ftueState >= 0) {
            StaticJsonPrefs::SetInt("Player_Tutorial_State_Data_Key_ID:FTUE", c.ftueState);
        }
        const auto before = Everything();

        const std::size_t cleared = NewTownReset::ClearBrokenOffOpening(keys, c.opening);

        if (c.cleared) {
            EXPECT_GT(cleared, 0u) << c.what;
            EXPECT_EQ(StaticJsonPrefs::HasKey("Milestone_Save_ID_00"), false) << c.what;
        } else {
            EXPECT_EQ(cleared, 0u) << c.what;
            EXPECT_EQ(Everything(), before) << c.what;
        }
    }
}

}  // namespace
}  // namespace Mirewick
