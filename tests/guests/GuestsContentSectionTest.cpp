/*
 * Checks the guest section of the game content from both sides: the shipped content must load with
 * guests that can appear and leave something, and a copy with one fault in guests.json must be
 * refused. Each row of the table pairs an edit of the JSON with text the error report has to
 * contain, and the parameterised test applies that row to its own copy. Both sides go through the
 * full content load, so the section is tested together with the database that holds it.
 */
#include "guests/GuestsContentSection.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/ContentCopySupport.h"
#include "app/GameContent.h"
#include "core/ContentDatabase.h"
#include "world/SO_BuildingID.h"

using namespace Mirewick;
using ContentCopySupport::ASSETS_DIR;
using ContentCopySupport::CONTENT_DIR;
using nlohmann::json;

TEST(ShippedGuests, EveryGuestCanComeAndLeavesSomething) {
    ContentErrors errors;
    auto database = GameContent::Load(CONTENT_DIR, ASSETS_DIR, errors);
    ASSERT_NE(database, nullptr) << errors.Report();
    const auto& section = *database->Section<GuestsContentSection>();
    // Checked before the loop, which would pass without testing anything on an empty list.
    ASSERT_GE(section.Guests().size(), 4u);
    EXPECT_EQ(section.GuestCenterBuilding()->ID, "GuestCenter");
    EXPECT_EQ(section.MatSlots(), 4);
    for (const SO_AnimalGuest* guest : section.Guests()) {
        EXPECT_FALSE(guest->StayRewardList.empty()) << guest->ID;
        EXPECT_FALSE(guest->LeaveRewardList.empty()) << guest->ID;
        EXPECT_GT(guest->SpawnDelay, 0.0f) << guest->ID;
        EXPECT_TRUE(guest->GuestSprite.IsValid()) << guest->ID;
    }
    EXPECT_NE(section.Sound("_sfxOnOpenUI"), nullptr);
}

namespace {

struct BrokenGuestsCase {
    const char* name;
    // Edits the parsed document in place before the copy is loaded.
    std::function<void(json&)> breakIt;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct; failures then print the case name instead of raw bytes.
void PrintTo(const BrokenGuestsCase& c, std::ostream* os) {
    *os << c.name;
}

// Each edit may break one rule and no more, because the test also demands an error count of
// exactly one.
const BrokenGuestsCase BROKEN_GUESTS_CASES[] = {
    {"an unknown liked building",
     [](json& d) { d["Guests"][0]["FavouriteBuilding"][0]["Building"] = "Castle"; },
     "/Guests/0/FavouriteBuilding/0/Building: unknown building variant \"Castle\""},
    {"an unknown liked item", [](json& d) { d["Guests"][0]["FavouriteItem"][0]["Item"] = "Gold"; },
     "/Guests/0/FavouriteItem/0/Item: unknown item \"Gold\""},
    {"a guest nobody can bring",
     [](json& d) {
         // Both like lists are replaced, so the sum no longer depends on shipped scores. The
         // single like of 7 gives the reported 28 as 7 times 4, and 4 is also the mat size
         // expected above.
         d["Guests"][0]["FavouriteBuilding"] = json::array();
         d["Guests"][0]["FavouriteItem"] = json::array({{{"Item", "Berry"}, {"LikeScore", 7}}});
     },
     "guest \"Hedgehog\" can never come: its likes add up to at most 28"},
    {"an empty stay list", [](json& d) { d["Guests"][0]["StayRewardList"] = json::array(); },
     "/Guests/0/StayRewardList: a guest leaves something"},
    {"a chance of zero", [](json& d) { d["Guests"][0]["LeaveRewardList"][0]["ChancePercentage"] = 0; },
     "/Guests/0/LeaveRewardList/0/ChancePercentage: a chance above 0"},
    {"an upside-down range", [](json& d) { d["Guests"][0]["LeaveRewardList"][0]["MinAmount"] = 900; },
     "an amount from MinAmount (at least 1) to MaxAmount (not below it)"},
    {"an unknown reward kind", [](json& d) { d["Guests"][0]["StayRewardList"][0]["Type"] = "SO_Hat"; },
     "/Guests/0/StayRewardList/0/Type: unknown reward kind \"SO_Hat\""},
    {"a negative delay", [](json& d) { d["Guests"][1]["StayDelay"] = -5; },
     "/Guests/1/StayDelay: a delay cannot be negative"},
    {"the same guest twice", [](json& d) { d["Guests"][1]["ID"] = "Hedgehog"; }, "duplicate guest"},
    {"a mat of no places", [](json& d) { d["MatSlots"] = 0; }, "/MatSlots: a mat has 1 to 8 places"},
};

class BrokenGuests : public ::testing::TestWithParam<BrokenGuestsCase> {};

}  // namespace

TEST_P(BrokenGuests, AreRefusedWithOneProblemAtItsPlace) {
    ContentCopySupport::ContentCopy copy;
    copy.Edit("guests.json", GetParam().breakIt);
    ContentErrors errors;
    EXPECT_EQ(GameContent::Load(copy.Dir(), ASSETS_DIR, errors), nullptr);
    EXPECT_TRUE(errors.Contains(GetParam().expected)) << errors.Report();
    // One fault must not set off follow-up errors, which would bury the message that names the
    // place.
    EXPECT_EQ(errors.Count(), 1u) << errors.Report();
}

INSTANTIATE_TEST_SUITE_P(OneProblemEach, BrokenGuests, ::testing::ValuesIn(BROKEN_GUESTS_CASES));
