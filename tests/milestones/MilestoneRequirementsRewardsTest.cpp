/*
 * Exercises milestone requirements, rewards and the UI entries that show them, with data built in
 * code instead of loaded content. Requirements read their counts through static provider
 * functions, which small scoped helpers install and clear again. Requirements and rewards answer
 * through static channels, and a log turns each raise into a line of text, so a test can compare
 * both the wording and the order of events. Providers and channels are shared by the whole
 * process, so a helper has to live exactly as long as the calls that depend on it. The entry tests
 * skip the channels and call the components directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildings/SO_BuildingGeneralData.h"
#include "core/PlayerDataEvents.h"
#include "core/StaticEventsManager.h"
#include "core/StaticFrogManager.h"
#include "core/StaticMilestoneManager.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Sprite.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "milestones/MilestoneRequirementObj.h"
#include "milestones/MilestoneRewardObj.h"
#include "persistence/SO_CurrencyType.h"
#include "milestones/SO_MilestoneRequirementBuildingCount.h"
#include "milestones/SO_MilestoneRequirementType.h"
#include "milestones/SO_MilestoneRequirement_FrogCount.h"
#include "milestones/SO_MilestoneRewardIncreaseBuildingUpgradeMaxLevel.h"
#include "milestones/SO_MilestoneRewardMaxBuilding.h"
#include "milestones/SO_MilestoneRewardPebble.h"
#include "milestones/SO_MilestoneRewardType.h"
#include "milestones/SO_MilestoneReward_UnlockBuilding.h"
#include "persistence/DataPlayerBuildingRuntimeData.h"
#include "persistence/PlayerCurrencyData.h"
#include "persistence/PlayerWallet.h"
#include "world/SO_BuildingID.h"

using namespace Mirewick;

namespace {

/// Every raise of the milestone channels the assets use, written down as text.
struct ChannelLog {
    // Each handler captures this, so a log must stay where it was constructed: a copy or a moved
    // log would leave the handlers writing into the old object. It has to exist before the calls
    // under test, because raises that happen earlier are not recorded.
    ChannelLog() {
        using S = StaticMilestoneManager;
        // Handlers append to one shared list, so the order between different channels is kept. A
        // count of 7 against a target of 10 for M03_Frogs becomes "requirement M03_Frogs 7/10".
        subs.push_back(S::UpdateRequirementUI.Subscribe([this](const std::string& id, int count, int target) {
            lines.push_back("requirement " + id + " " + std::to_string(count) + "/" + std::to_string(target));
        }));
        subs.push_back(S::UpdateCurrencyReward.Subscribe(
            [this](const std::string& id, const std::string& amount, const Engine::Sprite* sprite) {
                // A null sprite is written as "-", which keeps it apart from a sprite whose path
                // is empty.
                lines.push_back("currency " + id + " " + amount + " " + (sprite ? sprite->path : "-"));
            }));
        subs.push_back(S::UpdateUnlockingReward.Subscribe(
            [this](const std::string& id, const std::string& title, const std::string& value,
                   const Engine::Sprite* sprite) {
                // The bars keep title, value and picture apart, so an empty value still shows up
                // as a gap between two bars.
                lines.push_back("unlock " + id + " " + title + " | " + value + " | " +
                                (sprite ? sprite->path : "-"));
            }));
        subs.push_back(S::OnUnlockShopItem.Subscribe([this](const std::string& id, bool isNew) {
            // The flag tells a reward claimed just now ("new") from one applied again at start
            // ("old").
            lines.push_back("OnUnlockShopItem " + id + (isNew ? " new" : " old"));
        }));
        subs.push_back(
            S::OnAddingShopItemSlot.Subscribe([this](const std::string& id, int increase, bool isNew) {
                lines.push_back("OnAddingShopItemSlot " + id + " " + std::to_string(increase) +
                                (isNew ? " new" : " old"));
            }));
        subs.push_back(S::OnIncreaseBuildingUpgradeMaxLevel.Subscribe(
            [this](const std::string& id, int increase, bool isNew) {
                lines.push_back("OnIncreaseBuildingUpgradeMaxLevel " + id + " " + std::to_string(increase) +
                                (isNew ? " new" : " old"));
            }));
    }
    // Hands over the lines gathered so far and leaves the list empty, so each comparison covers
    // only what was raised since the previous call. Two steps without a call in between would be
    // compared as one.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }

    std::vector<std::string> lines;
    // Declared after the lines, so it is destroyed before them and the handles are gone by the
    // time the list they write to goes away.
    std::vector<Engine::Subscription> subs;
};

/// A building of the catalogue: an identity and one level with its picture.
struct Building {
    // The name may be left out, which gives a building with an empty display name; the nameless
    // case in the reward test relies on that.
    explicit Building(const std::string& id, const std::string& name = "") : variant(id, name) {
        // Points at this object's own member. A copied Building would still refer to the identity
        // inside the original, so the tests create each one in place and pass its address on.
        data.VariantID = &variant;
        // The level has to exist before its icon is set, since indexing an empty vector is
        // undefined.
        data.DataPerLevels.resize(1);
        data.DataPerLevels[0].BuildingIcon = "buildings/" + id + "_1.svg";
    }
    SO_BuildingID variant;
    SO_BuildingGeneralData data;
};

// Installs a frog count for one scope. The lambda reads the member through this, so the object
// must not be copied or moved, and only one can be in force at a time because the provider is a
// single static.
struct FrogPopulation {
    explicit FrogPopulation(int frogs) : frogs(frogs) {
        StaticFrogManager::GetFrogPopulation = [this] { return this->frogs; };
    }
    // Clears the provider instead of restoring an earlier one, so nested use would leave the outer
    // scope without a count. Without the reset, the static would go on calling into a destroyed
    // object.
    ~FrogPopulation() { StaticFrogManager::GetFrogPopulation = nullptr; }
    int frogs;
};

// Installs the player's building counts for one scope, under the same rules as the frog helper.
// The lambda returns the vector by value, so a caller works on its own copy.
struct TownBuildings {
    explicit TownBuildings(std::vector<DataPlayerBuildingRuntimeData> counts) : counts(std::move(counts)) {
        World::PlayerDataEvents::GetDataPlayerBuildingInWorld = [this] { return this->counts; };
    }
    ~TownBuildings() { World::PlayerDataEvents::GetDataPlayerBuildingInWorld = nullptr; }
    std::vector<DataPlayerBuildingRuntimeData> counts;
};

}  // namespace

// Completion compares the real population with the target, while the displayed count stops at the
// target: 12 frogs against 10 meet the requirement and show as 10/10. The case of exactly 10 pins
// the comparison as "at least", not "more than".
TEST(MilestoneRequirementTest, FrogCountFollowsThePopulationUpToItsTarget) {
    SO_MilestoneRequirementType type{"Requirement_FrogCount", "Frog_Came_To_Town"};
    SO_MilestoneRequirement_FrogCount frogs;
    frogs.RequirementID = "M03_Frogs";
    frogs.RequirementType = &type;
    frogs.FrogCount = 10;
    ChannelLog log;

    struct Case {
        int population;
        bool met;
        const char* shown;
    };
    for (const Case& c :
         {Case{0, false, "requirement M03_Frogs 0/10"}, Case{7, false, "requirement M03_Frogs 7/10"},
          Case{10, true, "requirement M03_Frogs 10/10"}, Case{12, true, "requirement M03_Frogs 10/10"}}) {
        SCOPED_TRACE(c.population);
        // Lives for one round of the loop, so the provider is empty again after the last case. The
        // check below the loop depends on that.
        FrogPopulation population(c.population);
        EXPECT_EQ(frogs.CheckCompletionStatus(), c.met);
        frogs.UpdateProgressUI();
        // Comparing the whole list also proves that one update raises exactly one line, and that
        // the completion check before it raised none.
        EXPECT_EQ(log.Take(), std::vector<std::string>{c.shown});
    }
    // Without a frog manager the town has no frogs.
    EXPECT_FALSE(frogs.CheckCompletionStatus());
    // The type's own ID is reported, not the second text it was built with.
    EXPECT_EQ(frogs.TypeID(), "Requirement_FrogCount");
}

// A requirement with no building set adds up all entries, and one with a building counts only the
// entry with that variant ID. Cafe 1 and ResidentHouse 1 give 2 of 3 for the first and 1 of 2 for
// the second.
TEST(MilestoneRequirementTest, BuildingCountCountsFinishedBuildingsOfAnyOrOneVariant) {
    SO_BuildingID cafe("Cafe", "Lily Cafe");
    SO_MilestoneRequirementBuildingCount any;
    any.RequirementID = "M02_Buildings";
    any.BuildingCount = 3;
    SO_MilestoneRequirementBuildingCount cafes;
    cafes.RequirementID = "M04_Cafe";
    cafes.BuildingCount = 2;
    cafes.Building = &cafe;
    ChannelLog log;

    // Before the player data is loaded nothing is counted.
    EXPECT_FALSE(any.CheckCompletionStatus());
    // No provider is installed here, so an empty function has to be read as a count of zero and
    // must not be called.
    EXPECT_EQ(any.CountBuildings(), 0);
    {
        TownBuildings town({{"Cafe", 1}, {"ResidentHouse", 1}});
        EXPECT_FALSE(any.CheckCompletionStatus());
        EXPECT_FALSE(cafes.CheckCompletionStatus());
        any.UpdateProgressUI();
        cafes.UpdateProgressUI();
        EXPECT_EQ(log.Take(),
                  (std::vector<std::string>{"requirement M02_Buildings 2/3", "requirement M04_Cafe 1/2"}));
    }
    {
        // An entry stays at 0 after its buildings are gone; it must not count below that.
        TownBuildings town({{"Cafe", 2}, {"ResidentHouse", 2}, {"Library", 0}});
        // The sum is 2 + 2 + 0 = 4, which meets the target of 3 and is shown capped as 3/3.
        EXPECT_TRUE(any.CheckCompletionStatus());
        EXPECT_TRUE(cafes.CheckCompletionStatus());
        any.UpdateProgressUI();
        EXPECT_EQ(log.Take(), std::vector<std::string>{"requirement M02_Buildings 3/3"});
    }
    {
        TownBuildings town({{"cafe", 5}});  // variant IDs are case-sensitive
        EXPECT_FALSE(cafes.CheckCompletionStatus());
        // The requirement without a building never looks at the ID, so the same 5 buildings count
        // for it.
        EXPECT_TRUE(any.CheckCompletionStatus());
    }
}

// Both claim methods raise the same channels with the same values and differ only in the flag.
// That lets listeners rebuild their state at start without treating the rewards as fresh.
TEST(MilestoneRewardTest, BuildingRewardsRaiseTheirChannelsNewWhenClaimedAndOldAtStart) {
    Building foodcart("Foodcart", "Snack Cart");
    Building cafe("Cafe", "Lily Cafe");
    SO_MilestoneRewardType unlockType{"Milestone_Reward_Type_003", "New Building"};
    SO_MilestoneReward_UnlockBuilding unlock;
    unlock.RewardID = "M04_Unlock";
    unlock.RewardType = &unlockType;
    // The buildings are declared before the rewards that receive their address, so they outlive
    // them.
    unlock.SetBuilding(&foodcart.data, {256, 224});
    SO_MilestoneRewardMaxBuilding slots;
    slots.RewardID = "M05_Slots";
    slots.SetBuilding(&cafe.data, {256, 352});
    slots.SlotIncrease = 2;
    SO_MilestoneRewardIncreaseBuildingUpgradeMaxLevel cap;
    cap.RewardID = "M06_Cap";
    cap.SetBuilding(&cafe.data, {256, 352});
    cap.LevelIncrease = 1;
    ChannelLog log;

    unlock.ClaimNewReward();
    slots.ClaimNewReward();
    cap.ClaimNewReward();
    // An unlock raises two channels, first the item and then its slot, and the expected list fixes
    // that order.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{
                              "OnUnlockShopItem Foodcart new",
                              "OnAddingShopItemSlot Foodcart 1 new",  // an unlock grants the first slot
                              "OnAddingShopItemSlot Cafe 2 new",
                              "OnIncreaseBuildingUpgradeMaxLevel Cafe 1 new",
                          }));
    unlock.ClaimOldReward();
    slots.ClaimOldReward();
    cap.ClaimOldReward();
    EXPECT_EQ(log.Take(), (std::vector<std::string>{
                              "OnUnlockShopItem Foodcart old",
                              "OnAddingShopItemSlot Foodcart 1 old",
                              "OnAddingShopItemSlot Cafe 2 old",
                              "OnIncreaseBuildingUpgradeMaxLevel Cafe 1 old",
                          }));

    unlock.UpdateRewardUI();
    slots.UpdateRewardUI();
    cap.UpdateRewardUI();
    // The titles come from the reward kinds: the unlock reads "New Buildings" although its type
    // was given "New Building", and the other two have no type at all. Only the slot reward adds
    // its amount to the value, as in "Lily Cafe +2".
    EXPECT_EQ(log.Take(), (std::vector<std::string>{
                              "unlock M04_Unlock New Buildings | Snack Cart | buildings/Foodcart_1.svg",
                              "unlock M05_Slots Max Building Slots | Lily Cafe +2 | buildings/Cafe_1.svg",
                              "unlock M06_Cap Increase Building Level Cap | Lily Cafe | buildings/Cafe_1.svg",
                          }));
    EXPECT_EQ(unlock.BuildingIcon().pixelSize, (Engine::Vec2Int{256, 224}));

    // A building with no name shows an empty value; a reward without a building does nothing.
    Building nameless("Shed");
    // Setting a building again replaces the previous one, so name and picture both change on the
    // next update.
    cap.SetBuilding(&nameless.data, {128, 224});
    cap.UpdateRewardUI();
    EXPECT_EQ(log.Take(), std::vector<std::string>{
                              "unlock M06_Cap Increase Building Level Cap |  | buildings/Shed_1.svg"});
    SO_MilestoneReward_UnlockBuilding empty;
    empty.ClaimNewReward();
    empty.ClaimOldReward();
    // With no building there is no ID to send, so both claims have to stay silent.
    EXPECT_TRUE(log.Take().empty());
}

// A new claim adds to the balance of its own currency: 100 + 500 = 600 Pebbles and 5 + 10 = 15
// ShinyPebbles. An old claim leaves both alone, because the balance already contains the payment.
TEST(MilestoneRewardTest, PebblesArePaidOnceIntoTheWallet) {
    StaticEventsManager::Initialize();
    PlayerCurrencyData wallet;
    wallet.PlayerPebbles = 100;
    wallet.PlayerShinyPebbles = 5;
    // The wallet is static and must be set up before any claim, then released at the end so that
    // later tests do not meet this balance. The checks in between are non-fatal, so a failing one
    // still reaches the release.
    PlayerWallet::Initialize(wallet);
    SO_CurrencyType pebbles{PaymentCurrency::Currency_ID::Pebbles, Engine::Sprite("ui/pebble.svg", {96, 96})};
    SO_CurrencyType shiny{PaymentCurrency::Currency_ID::ShinyPebbles,
                          Engine::Sprite("ui/shiny_pebble.svg", {96, 96})};
    SO_MilestoneRewardPebble pebbleReward;
    pebbleReward.RewardID = "M01_Pebbles";
    pebbleReward.PebbleReward = 500;
    pebbleReward.Type = &pebbles;
    SO_MilestoneRewardPebble shinyReward;
    shinyReward.RewardID = "M03_Shiny";
    shinyReward.PebbleReward = 10;
    shinyReward.Type = &shiny;
    ChannelLog log;

    pebbleReward.ClaimNewReward();
    shinyReward.ClaimNewReward();
    EXPECT_EQ(PlayerWallet::PlayerPebbles(), 600);
    EXPECT_EQ(PlayerWallet::PlayerShinyPebbles(), 15);
    // Restarting does not pay again.
    pebbleReward.ClaimOldReward();
    shinyReward.ClaimOldReward();
    EXPECT_EQ(PlayerWallet::PlayerPebbles(), 600);
    EXPECT_EQ(PlayerWallet::PlayerShinyPebbles(), 15);

    pebbleReward.UpdateRewardUI();
    shinyReward.UpdateRewardUI();
    // The log was not emptied after the claims, so these two lines also show that claiming
    // currency raises none of the logged channels.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"currency M01_Pebbles 500 ui/pebble.svg",
                                                    "currency M03_Shiny 10 ui/shiny_pebble.svg"}));
    PlayerWallet::Release(wallet);
}

// A match needs both the requested class and the same variant ID. The rewards are held through
// base pointers, so the kind has to be found at run time and not from the static type.
TEST(MilestoneRewardTest, CompareRewardMatchesOnlyTheExactKindAndBuilding) {
    Building cafe("Cafe", "Lily Cafe");
    SO_MilestoneReward_UnlockBuilding unlock;
    unlock.SetBuilding(&cafe.data, {256, 352});
    SO_MilestoneRewardMaxBuilding slots;
    slots.SetBuilding(&cafe.data, {256, 352});
    SO_MilestoneRewardIncreaseBuildingUpgradeMaxLevel cap;
    cap.SetBuilding(&cafe.data, {256, 352});
    SO_MilestoneRewardPebble pebbles;
    const MilestoneRewardBase* rewards[] = {&unlock, &slots, &cap, &pebbles};

    EXPECT_TRUE(rewards[0]->CompareReward<SO_MilestoneReward_UnlockBuilding>("Cafe"));
    EXPECT_TRUE(rewards[1]->CompareReward<SO_MilestoneRewardMaxBuilding>("Cafe"));
    EXPECT_TRUE(rewards[2]->CompareReward<SO_MilestoneRewardIncreaseBuildingUpgradeMaxLevel>("Cafe"));
    // Same building, other kind; other building; other case; pebbles never match.
    EXPECT_FALSE(rewards[1]->CompareReward<SO_MilestoneReward_UnlockBuilding>("Cafe"));
    EXPECT_FALSE(rewards[0]->CompareReward<SO_MilestoneRewardMaxBuilding>("Cafe"));
    EXPECT_FALSE(rewards[0]->CompareReward<SO_MilestoneReward_UnlockBuilding>("Library"));
    EXPECT_FALSE(rewards[0]->CompareReward<SO_MilestoneReward_UnlockBuilding>("cafe"));
    EXPECT_FALSE(rewards[3]->CompareReward<SO_MilestoneRewardPebble>("Cafe"));
    // A pebble reward has no building, and an empty ID must not be taken as equal to that absence.
    EXPECT_FALSE(rewards[3]->CompareReward<SO_MilestoneRewardPebble>(""));
}

// The comparison covers the whole ID including its case, so a shortened number or lower-case
// letters are refused.
TEST(MilestoneRewardTest, OnlyTheTwoCurrencyTypeIDsAreCurrencyRewards) {
    EXPECT_TRUE(SO_MilestoneRewardType::IsCurrencyRewardID("Milestone_Reward_Type_001"));
    EXPECT_TRUE(SO_MilestoneRewardType::IsCurrencyRewardID("Milestone_Reward_Type_002"));
    for (const char* other :
         {"Milestone_Reward_Type_003", "Milestone_Reward_Type_01", "milestone_reward_type_001", ""}) {
        EXPECT_FALSE(SO_MilestoneRewardType::IsCurrencyRewardID(other)) << other;
    }
}

TEST(MilestoneEntryTest, RequirementEntryReadsCountOfTargetAndFillsItsBar) {
    Engine::Scene scene;
    Engine::SceneObject& root = scene.CreateObject("MilestoneRequirementSlot");
    auto& text = root.CreateChild("Count").AddComponent<Engine::UiText>();
    auto& bar = root.CreateChild("Bar").AddComponent<Engine::UiSlider>();
    auto& description = root.CreateChild("Description").AddComponent<Engine::UiText>();
    // The entry gets pointers to widgets on its own child objects, so they have to be created
    // first.
    auto& entry = root.AddComponent<MilestoneRequirementObj>(&text, &bar, &description);

    entry.SetUpMilestone("M02_Buildings");
    entry.SetDescription("Finish three buildings");
    EXPECT_EQ(entry.GetRequirementID(), "M02_Buildings");
    // The requirement ID is appended to the object's name, which makes a slot identifiable in the
    // scene. Reset must take it off again, or a reused slot would gather suffixes.
    EXPECT_EQ(root.Name(), "MilestoneRequirementSlot_M02_Buildings");
    EXPECT_EQ(description.Text(), "Finish three buildings");

    struct Case {
        float count, target;
        const char* text;
        float fill;
    };
    // The text shows the raw numbers while the bar is limited to 1: 12 of 10 reads "12/10" with a
    // full bar. Whole numbers are printed without decimals, but 2.5 keeps its fraction. A target
    // of 0 counts as full, since 0/0 would otherwise give the bar a value that is not a number.
    for (const Case& c :
         {Case{3, 10, "3/10", 0.3f}, Case{7, 10, "7/10", 0.7f}, Case{10, 10, "10/10", 1.0f},
          Case{12, 10, "12/10", 1.0f}, Case{2.5f, 5, "2.5/5", 0.5f}, Case{0, 0, "0/0", 1.0f}}) {
        entry.UpdateUI(c.count, c.target);
        EXPECT_EQ(text.Text(), c.text);
        EXPECT_FLOAT_EQ(bar.Value(), c.fill) << c.text;
    }
    entry.Reset();
    EXPECT_EQ(entry.GetRequirementID(), "");
    EXPECT_EQ(root.Name(), "MilestoneRequirementSlot");
}

// One slot serves both kinds of reward. The unlock text goes into the same amount field that held
// "500", so each update has to replace what the previous one left there.
TEST(MilestoneEntryTest, RewardEntryShowsAmountsOrTitleAndValue) {
    Engine::Scene scene;
    Engine::SceneObject& root = scene.CreateObject("MilestoneRewardSlot");
    auto& title = root.CreateChild("Title").AddComponent<Engine::UiText>();
    auto& amount = root.CreateChild("Amount").AddComponent<Engine::UiText>();
    auto& image = root.CreateChild("Icon").AddComponent<Engine::UiImage>();
    auto& entry = root.AddComponent<MilestoneRewardObj>(&title, &amount, &image);

    entry.Initialization("M01_Pebbles", "Milestone_Reward_Type_001");
    EXPECT_EQ(root.Name(), "MilestoneRewardSlot_M01_Pebbles");
    EXPECT_EQ(entry.GetRewardTypeID(), "Milestone_Reward_Type_001");
    const Engine::Sprite pebble("ui/pebble.svg", {96, 96});
    entry.UpdateCurrencyRewardUI("500", &pebble);
    EXPECT_EQ(amount.Text(), "500");
    EXPECT_EQ(image.GetSprite().path, "ui/pebble.svg");

    const Engine::Sprite cart("buildings/Foodcart_1.svg", {256, 224});
    entry.UpdateUnlockRewardUI("New Buildings", "Snack Cart", &cart);
    EXPECT_EQ(title.Text(), "New Buildings");
    EXPECT_EQ(amount.Text(), "Snack Cart");
    EXPECT_EQ(image.GetSprite().path, "buildings/Foodcart_1.svg");
    entry.UpdateUnlockRewardUI("Max Building Slots", "Lily Cafe +1", nullptr);
    // A null sprite clears the picture; otherwise the slot would go on showing the Foodcart beside
    // the text for the Lily Cafe.
    EXPECT_EQ(image.GetSprite().path, "");

    entry.Reset();
    EXPECT_EQ(entry.GetRewardID(), "");
    EXPECT_EQ(entry.GetRewardTypeID(), "");
    EXPECT_EQ(root.Name(), "MilestoneRewardSlot");
}
