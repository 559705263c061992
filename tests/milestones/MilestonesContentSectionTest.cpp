/*
 * Checks the milestone content twice over: the shipped files must load and open with the intended
 * first goals, and a copy with one deliberate mistake must be refused. Each mistake is a table
 * entry holding an edit of the JSON and a piece of the message it should cause. The parameterized
 * test applies the edit to a temporary copy, loads it and expects no database and exactly one
 * problem. The last tests break a neighbouring file instead, to see which section reports the
 * trouble.
 */
#include "milestones/MilestonesContentSection.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/ContentCopySupport.h"
#include "app/GameContent.h"
#include "core/ContentDatabase.h"
#include "milestones/SO_MilestoneRequirementBuildingCount.h"
#include "milestones/SO_MilestoneRequirement_FrogCount.h"
#include "milestones/SO_MilestoneRewardPebble.h"
#include "milestones/SO_MilestoneReward_UnlockBuilding.h"
#include "world/SO_BuildingID.h"

using namespace Mirewick;
using ContentCopySupport::ASSETS_DIR;
using ContentCopySupport::CONTENT_DIR;
using nlohmann::json;

// Runs on the real content, so changing the first two milestones in the data can fail this test
// even when the loader works.
TEST(ShippedMilestones, LoadAndPaceTheFirstGoalsWithBuildingsAndFrogs) {
    ContentErrors errors;
    auto database = GameContent::Load(CONTENT_DIR, ASSETS_DIR, errors);
    // Fatal, because everything below reads from the database; the report names the problems that
    // stopped the load.
    ASSERT_NE(database, nullptr) << errors.Report();
    // A reference into the database, which therefore has to stay alive until the end of the test.
    const auto& section = *database->Section<MilestonesContentSection>();
    const auto milestones = section.Milestones();
    ASSERT_GE(milestones.size(), 10u);
    ASSERT_NE(section.FrogCountRequirementType(), nullptr);
    // The frog manager reports under this ID.
    EXPECT_EQ(section.FrogCountRequirementType()->ID, "Requirement_FrogCount");
    EXPECT_EQ(section.MilestoneTutorial()->ID, "Milestone");

    // The first goal is one finished building of any kind, paid in Pebbles.
    const auto* first = dynamic_cast<const SO_MilestoneRequirementBuildingCount*>(
        milestones[0]->MilestoneRequirement.at(0).get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->BuildingCount, 1);
    // No building set means that any variant counts.
    EXPECT_EQ(first->Building, nullptr);
    const auto* pebbles =
        dynamic_cast<const SO_MilestoneRewardPebble*>(milestones[0]->MilestoneReward.at(0).get());
    ASSERT_NE(pebbles, nullptr);
    EXPECT_EQ(pebbles->Type->CurrencyType, PaymentCurrency::Currency_ID::Pebbles);
    // The second unlocks a building.
    bool unlocks = false;
    // The unlock may stand anywhere among the second milestone's rewards, so all of them are
    // searched.
    for (const auto& reward : milestones[1]->MilestoneReward) {
        unlocks |= dynamic_cast<const SO_MilestoneReward_UnlockBuilding*>(reward.get()) != nullptr;
    }
    EXPECT_TRUE(unlocks);
}

namespace {

// The expected text needs to be only part of the message, as in "duplicate milestone", so a case
// can leave out wording it does not care about.
struct BrokenMilestonesCase {
    const char* name;
    std::function<void(json&)> breakIt;
    const char* expected;
};

// GoogleTest finds this by argument lookup in the type's own namespace and uses it to print the
// parameter. Without it, a failure would show the struct as raw bytes.
void PrintTo(const BrokenMilestonesCase& c, std::ostream* os) {
    *os << c.name;
}

// Returns a reference into the document, so assigning to the result edits it. The index must
// exist: the JSON library fills a non-const array up with nulls when it is indexed past its end,
// which would add a second fault to the case.
json& Requirement(json& d, int milestone, int index = 0) {
    return d["Milestones"][milestone]["MilestoneRequirement"][index];
}
json& Reward(json& d, int milestone, int index = 0) {
    return d["Milestones"][milestone]["MilestoneReward"][index];
}

// Each edit has to cause one problem and no side effects, because the test counts the errors. The
// cases lean on the shipped layout: reward 1 of milestone 1 is the unlock of ClockTower. Renaming
// that building to "Castle" leaves ClockTower without an unlock, yet only the unknown name may be
// reported.
const BrokenMilestonesCase BROKEN_MILESTONES_CASES[] = {
    {"unknown requirement kind",
     [](json& d) { Requirement(d, 0)["Type"] = "SO_MilestoneRequirementPondCount"; },
     "milestones.json: /Milestones/0/MilestoneRequirement/0/Type: unknown requirement kind"},
    {"unknown reward kind", [](json& d) { Reward(d, 0)["Type"] = "SO_MilestoneRewardHat"; },
     "milestones.json: /Milestones/0/MilestoneReward/0/Type: unknown reward kind"},
    {"a requirement ID used twice",
     [](json& d) { Requirement(d, 1)["RequirementID"] = Requirement(d, 0)["RequirementID"]; },
     "milestones.json: /Milestones/1/MilestoneRequirement/0/RequirementID: duplicate requirement ID "
     "\"M01_Buildings\""},
    {"a reward ID used twice", [](json& d) { Reward(d, 1)["RewardID"] = Reward(d, 0)["RewardID"]; },
     "milestones.json: /Milestones/1/MilestoneReward/0/RewardID: duplicate reward ID \"M01_Pebbles\""},
    {"a milestone ID used twice", [](json& d) { d["Milestones"][1]["ID"] = "M01"; }, "duplicate milestone"},
    {"a building count under the frog type",
     [](json& d) { Requirement(d, 0)["RequirementType"] = "Requirement_FrogCount"; },
     "/Milestones/0/MilestoneRequirement/0/RequirementType: a SO_MilestoneRequirementBuildingCount is "
     "reported under "
     "\"Requirement_BuildingCount\", not \"Requirement_FrogCount\""},
    {"an unknown requirement type",
     [](json& d) { Requirement(d, 0)["RequirementType"] = "Requirement_Hats"; },
     "\"Requirement_Hats\" is not one of the RequirementTypes"},
    {"a target of zero", [](json& d) { Requirement(d, 0)["BuildingCount"] = 0; },
     "/Milestones/0/MilestoneRequirement/0/BuildingCount: must be at least 1"},
    {"an unknown building to count", [](json& d) { Requirement(d, 0)["Building"] = "Castle"; },
     "/Milestones/0/MilestoneRequirement/0/Building: unknown building variant \"Castle\""},
    {"pebbles under the shiny type",
     [](json& d) { Reward(d, 0)["RewardType"] = "Milestone_Reward_Type_002"; },
     "/Milestones/0/MilestoneReward/0/RewardType: this currency's reward type is "
     "\"Milestone_Reward_Type_001\""},
    {"an unlock under a currency type",
     [](json& d) { Reward(d, 1, 1)["RewardType"] = "Milestone_Reward_Type_001"; },
     "/Milestones/1/MilestoneReward/1/RewardType: \"Milestone_Reward_Type_001\" is a currency reward type"},
    {"an unknown currency", [](json& d) { Reward(d, 0)["Currency"] = "Acorns"; },
     "/Milestones/0/MilestoneReward/0/Currency: expected Pebbles or ShinyPebbles, found \"Acorns\""},
    {"an unknown building to unlock", [](json& d) { Reward(d, 1, 1)["UnlockedBuilding"] = "Castle"; },
     "/Milestones/1/MilestoneReward/1/UnlockedBuilding: unknown building variant \"Castle\""},
    {"a building unlocked twice",
     [](json& d) {
         // Copies the ClockTower unlock into the first milestone. The next line addresses the copy
         // as reward 1, so that milestone must ship with exactly one reward.
         d["Milestones"][0]["MilestoneReward"].push_back(Reward(d, 1, 1));
         // A fresh ID keeps the duplicate reward ID from being reported as well.
         d["Milestones"][0]["MilestoneReward"][1]["RewardID"] = "M01_Unlock_Again";
     },
     "\"ClockTower\" is unlocked twice"},
    {"unlocking what is on sale from the start",
     [](json& d) {
         // Taken by value, so the original unlock stays as it is and ClockTower is still unlocked
         // by a milestone.
         json cafe = Reward(d, 1, 1);
         cafe["RewardID"] = "M01_Unlock_Cafe";
         cafe["UnlockedBuilding"] = "Cafe";
         d["Milestones"][0]["MilestoneReward"].push_back(cafe);
     },
     "\"Cafe\" is on sale from the start; unlocking it does nothing"},
    {"a locked building nobody unlocks", [](json& d) { d["Milestones"][1]["MilestoneReward"].erase(1); },
     "the shop's locked building \"ClockTower\" is unlocked by no milestone"},
    {"more requirements than the panel shows",
     [](json& d) {
         // The copied requirement is one already there, so two more make at least three, one above
         // the panel's limit of 2.
         for (int i = 0; i < 2; ++i) {
             json extra = Requirement(d, 0);
             // M01_Extra0 and M01_Extra1 differ from each other and from the original, so only the
             // number of requirements is wrong.
             extra["RequirementID"] = "M01_Extra" + std::to_string(i);
             d["Milestones"][0]["MilestoneRequirement"].push_back(extra);
         }
     },
     "/Milestones/0/MilestoneRequirement: the milestone panel has room for 2 requirements"},
    {"a misspelt field", [](json& d) { Reward(d, 0)["PebbleRewards"] = 5; },
     "/Milestones/0/MilestoneReward/0/PebbleRewards"},
    {"an unknown tutorial", [](json& d) { d["MilestoneTutorial"] = "Dance"; },
     "/MilestoneTutorial: \"Dance\" is not one of the listed tutorials"},
    {"an unknown priority", [](json& d) { d["PriorityLevel"] = "Soon"; },
     "/PriorityLevel: expected Urgent, Tutorial, First, Normal or Last, found \"Soon\""},
};

// Has no state of its own; it ties the parameter type to the test and its instantiation.
class BrokenMilestones : public ::testing::TestWithParam<BrokenMilestonesCase> {};

}  // namespace

// Only the content directory is the edited copy, while the assets are the shipped ones. The count
// of one matters as much as the text: it shows that a single mistake does not set off follow-up
// messages.
TEST_P(BrokenMilestones, AreRefusedWithOneProblemAtItsPlace) {
    ContentCopySupport::ContentCopy copy;
    copy.Edit("milestones.json", GetParam().breakIt);
    ContentErrors errors;
    EXPECT_EQ(GameContent::Load(copy.Dir(), ASSETS_DIR, errors), nullptr);
    EXPECT_TRUE(errors.Contains(GetParam().expected)) << errors.Report();
    EXPECT_EQ(errors.Count(), 1u) << errors.Report();
}

// Creates one test per table entry, so a new case needs only a new entry.
INSTANTIATE_TEST_SUITE_P(OneProblemEach, BrokenMilestones, ::testing::ValuesIn(BROKEN_MILESTONES_CASES));

// The edit is in frogs.json, but the problem belongs to milestones.json, whose type no longer
// agrees with the renamed ID. The message names both files so that either side can be corrected.
TEST(BrokenMilestoneReferences, TheFrogCountTypeMustBeTheOneTheFrogManagerReports) {
    ContentCopySupport::ContentCopy copy;
    copy.Edit("frogs.json", [](json& d) { d["FrogCountRequirement"]["ID"] = "Requirement_Frogs"; });
    ContentErrors errors;
    EXPECT_EQ(GameContent::Load(copy.Dir(), ASSETS_DIR, errors), nullptr);
    EXPECT_EQ(errors.Count(), 1u) << errors.Report();
    EXPECT_TRUE(errors.Contains("milestones.json: /FrogCountRequirementType: the frog manager reports frogs as "
                                "\"Requirement_Frogs\" counted in \"Frog_Came_To_Town\" (frogs.json)"))
        << errors.Report();
}

TEST(BrokenMilestoneReferences, ABrokenShopIsNotReportedAgainByTheMilestones) {
    ContentCopySupport::ContentCopy copy;
    // A negative amount makes the shop data invalid. The milestones are checked against the shop's
    // locked buildings, so they must hold back their own complaints when the shop has already
    // failed.
    copy.Edit("shop.json", [](json& d) { d["ShopMilestoneData"]["MilestoneDatas"][4]["Amount"] = -1; });
    ContentErrors errors;
    EXPECT_EQ(GameContent::Load(copy.Dir(), ASSETS_DIR, errors), nullptr);
    EXPECT_EQ(errors.Count(), 1u) << errors.Report();
    EXPECT_TRUE(errors.Contains("shop.json")) << errors.Report();
}
