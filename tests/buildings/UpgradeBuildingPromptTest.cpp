/*
 * Drives the upgrade prompt through its events and buttons and reads the outcome from its widgets,
 * its pooled lines and the save store. Ask opens the prompt for a building; the building's level
 * is then weighed against a cap, which decides between a confirmable upgrade, a locked one and Max
 * Level. RaiseCap sends the milestone reward that lifts this cap, and UpgradeBuildingMilestoneData
 * keeps it in the save. The store and the milestone query are static, so the fixture sets them up
 * for each test and resets them afterwards.
 */
#include "buildings/UpgradeBuildingPrompt.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "PanelTestSupport.h"
#include "buildings/UpgradeBuildingInfoSlotUI.h"
#include "buildings/UpgradeBuildingMilestoneData.h"
#include "buildings/UpgradeBuildingPromptView.h"
#include "core/SO_ID.h"
#include "core/StaticEventsManager.h"
#include "core/StaticMilestoneManager.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "persistence/PlayerBuildingData.h"
#include "persistence/SaveTestSupport.h"
#include "persistence/StaticJsonPrefs.h"
#include "shop/ListingObjUI.h"
#include "world/MapBuilding.h"
#include "world/MapObjectTemplates.h"
#include "world/MapObjectTestSupport.h"

using namespace MapObjectTest;
using Mirewick::StaticEventsManager;
using Mirewick::StaticJsonPrefs;

using Mirewick::UpgradeBuildingMilestoneData;
using Mirewick::UpgradeBuildingPrompt;
using Mirewick::UpgradeBuildingPromptView;
using Mirewick::World::MapBuilding;
using Mirewick::World::MapObjectTemplates;
using Mirewick::World::PlayerBuildingData;

namespace {

/// The prompt as the game builds it, over an 8 × 8 town with a café whose levels pay more,
/// visit faster and take more frogs as they rise; the save store lives in a fresh folder.
struct UpgradePromptTest : ::testing::Test, TownScene, PanelTest::PanelQueries<UpgradePromptTest> {
    Mirewick::SaveTestSupport::TempFolder folder;
    FakeClock clock;
    Content content;
    // The scene comes from a base class, so it exists before ui is built on it and outlives it.
    Engine::UiSystem ui{scene};
    Mirewick::SO_ID openSound{"open"};
    Mirewick::SO_ID closeSound{"close"};
    UpgradeBuildingPrompt* prompt = nullptr;
    MapBuilding* cafe = nullptr;
    // Panel states in the order they were announced: true when the prompt opens, false when it
    // closes.
    std::vector<bool> busy;
    std::vector<const Mirewick::SO_ID*> sounds;
    std::vector<Engine::Subscription> listening;
    // Counts the runs of the callback that Ask passes along, so a double confirmation would show
    // as 2.
    int confirmed = 0;

    UpgradePromptTest() {
        // The store has to point at the fresh folder before InitializeData loads from it.
        StaticJsonPrefs::Configure(folder.Path(), Mirewick::SaveTestSupport::PASSWORD);
        StaticJsonPrefs::InitializeData();
        // Without a query no milestone can be named, so a building at its cap reads Max Level
        // unless a test installs one.
        StaticMilestoneManager::GetMilestoneLevelIncreaseBuildingLevel = nullptr;
        scene.SetService<Engine::UiSystem>(&ui);
        ui.SetScreenSize({540.0f, 960.0f});

        auto income = [](float amount, float time, int capacity) {
            Mirewick::IdleIncomeData d;
            d.IsIdleIncomeActive = true;
            d.IncomeAmount = amount;
            d.TimePerIncome = time;
            d.MaxCapacity = capacity;
            d.MinIncomeCollect = 10;
            return d;
        };
        // From level 1 to 2 the time falls from 60 to 45 and the capacity rises from 2 to 3, while
        // the income stays at 5. From level 2 to 3 only the income changes, from 5 to 12.5. The
        // expected lines below rest on these steps.
        content.cafeData.DataPerLevels[0].IdleIncomeData = income(5, 60, 2);
        content.cafeData.DataPerLevels[1].IdleIncomeData = income(5, 45, 3);
        content.cafeData.DataPerLevels[2].IdleIncomeData = income(12.5f, 45, 3);

        Engine::SceneObject& canvas = scene.CreateObject("Canvas");
        UpgradeBuildingPrompt::Authored authored = UpgradeBuildingPromptView::Build(canvas);
        // The data and the sounds have to be filled in before authored is moved into the
        // component.
        authored.mapBuildingStaticData = &content.buildings;
        authored.sfxOnOpenUI = &openSound;
        authored.sfxOnCloseUI = &closeSound;
        prompt = &canvas.AddComponent<UpgradeBuildingPrompt>(std::move(authored));
        prompt->Initialize();

        cafe = Place(1);
        // Subscribed last, so that nothing announced while the scene was set up ends up in busy or
        // sounds.
        listening.push_back(
            StaticEventsManager::OnPanelActiveStateChange.Subscribe([this](bool b) { busy.push_back(b); }));
        listening.push_back(StaticEventsManager::PlaySoundEffect.Subscribe(
            [this](const Mirewick::SO_ID* s) { sounds.push_back(s); }));
    }
    // Runs before the fields are destroyed, so the static store no longer points at the folder
    // when folder goes. The query is dropped because a test may have set one.
    ~UpgradePromptTest() override {
        StaticMilestoneManager::GetMilestoneLevelIncreaseBuildingLevel = nullptr;
        StaticJsonPrefs::Configure("", Mirewick::SaveTestSupport::PASSWORD);
    }

    MapBuilding* Place(int level) {
        auto t = MapObjectTemplates::Building(content.buildings.BuildingTemplateTemplates[0]);
        auto* building = scene.Instantiate(*t).GetComponent<MapBuilding>();
        building->DeactiveSceneObject();
        building->SetupObject(PlayerBuildingData("Cafe", level, {1, 1}, NOW.AddSeconds(-7200).Ticks(),
                                                 NOW.AddSeconds(-3600).Ticks(), 0.0f, "", 0, 0, false));
        // Levels count from 1 and the data from 0. Level 0 would turn into a huge index, so
        // callers pass 1 to 3.
        building->SetBuildingData(&content.cafeData.DataPerLevels[std::size_t(level - 1)]);
        // The ID depends on the level alone, so two cafés placed at the same level share it; tests
        // tell them apart by pointer.
        building->SetUniqueID("Cafe-" + std::to_string(level));
        return building;
    }

    // Changes the level data of the placed café, which is what the prompt goes by: after
    // SetLevel(3) it finds no further level. The same range of 1 to 3 holds as in Place.
    void SetLevel(int level) {
        cafe->SetBuildingData(&content.cafeData.DataPerLevels[std::size_t(level - 1)]);
    }

    /// Asks for the upgrade as the builder does after the info panel's button.
    void Ask(MapBuilding* building = nullptr) {
        // A member cannot be a default argument, so null stands for the fixture's own café.
        StaticEventsManager::OnUpgradeBuildingPrompt.Invoke(building ? building : cafe,
                                                            [this] { ++confirmed; });
    }

    // The amount is added to the cap and does not replace it. Passing isNew as false repeats a
    // reward that was already counted, as happens after a restart.
    void RaiseCap(int by, bool isNew = true) {
        StaticMilestoneManager::OnIncreaseBuildingUpgradeMaxLevel.Invoke("Cafe", by, isNew);
    }

    /// The lines in use, as "title|amount".
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (Mirewick::UpgradeBuildingInfoSlotUI* slot : prompt->PoolSlots()) {
            // The pool keeps its spare slots, so inactive ones have to be skipped to get just the
            // lines on show.
            if (slot->IsActive()) {
                lines.push_back(slot->Title()->Text() + "|" + slot->Amount()->Text());
            }
        }
        return lines;
    }
};

}  // namespace

TEST(UpgradeBuildingPromptText, ComparisonsShowTheCurrentValueAndTheChange) {
    struct Case {
        double current, next;
        const char* text;
    };
    // The change is next minus current and carries its own sign, so 60 to 45 gives (-15). Whole
    // numbers show no decimals, halves show one.
    for (const Case& c : {Case{5, 7, "5(+2)"}, Case{10, 8, "10(-2)"}, Case{60, 45, "60(-15)"},
                          Case{1.5, 3, "1.5(+1.5)"}, Case{12, 12.5, "12(+0.5)"}}) {
        EXPECT_EQ(UpgradeBuildingPrompt::ComparisonText(c.current, c.next), c.text);
    }
}

TEST(UpgradeBuildingPromptText, ConstructionTimesPickTheirUnitsBySize) {
    struct Case {
        double seconds;
        const char* text;
    };
    // An exact limit still belongs to the smaller unit: 3600 seconds read 60m:00s and 86400 read
    // 24h:00m. Past a day it is days and hours, so 90000 = 86400 + 3600 gives 01d:01h.
    for (const Case& c : {Case{5400, "01h:30m"}, Case{3600, "60m:00s"}, Case{90000, "01d:01h"},
                          Case{59, "00m:59s"}, Case{86400, "24h:00m"}, Case{1209600, "14d:00h"}}) {
        EXPECT_EQ(UpgradeBuildingPrompt::ConstructionTimeText(c.seconds), c.text) << c.seconds;
    }
}

TEST_F(UpgradePromptTest, ALockedUpgradeShowsTheNextLevelAndTheMilestoneThatUnlocksIt) {
    StaticMilestoneManager::GetMilestoneLevelIncreaseBuildingLevel = [](const std::string& id) {
        return id == "Cafe" ? 2 : -1;
    };
    // No reward has been given, so the cap is 1 and the café has reached it. Since a milestone can
    // raise it, the upgrade is shown as locked and not as Max Level.
    Ask();

    EXPECT_TRUE(prompt->IsShowing());
    EXPECT_TRUE(Shown("UpgradeBuildingPrompt"));
    EXPECT_EQ(TextOf("_upgradeTitleText"), "Upgrade level building");
    EXPECT_TRUE(Shown("_upgradeLockedIndicator"));
    // The query answers 2 and the text shows it one higher, as 3.
    EXPECT_EQ(TextOf("_upgradeLockedText"), "Unlock At Milestone Level 3");
    EXPECT_FALSE(Shown("_confirmUpgradeButton"));
    EXPECT_TRUE(Shown("_upgradeTimerGO"));
    EXPECT_EQ(TextOf("_upgradeTimerText"), "05m:00s");
    EXPECT_EQ(TextOf("_upgradeBuildingName"), "Lily Cafe  Lv.1 > Lv.2");
    // Income stays at 5 (no line); the visit gets shorter and a slot is added; tea is new.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Income Time: |60(-15)", "Visitor Capacity: |2(+1)",
                                                 "New Crafing: |x1"}));
    EXPECT_TRUE(Shown("_upgradePebblesPriceTag"));
    EXPECT_EQ(TextOf("_upgradePebblesPriceTag_text"), "800");
    EXPECT_FALSE(Shown("_upgradeShinyPebblesPriceTag"));
    EXPECT_EQ(busy, (std::vector<bool>{true}));
    EXPECT_EQ(sounds, (std::vector<const Mirewick::SO_ID*>{&openSound}));
}

TEST_F(UpgradePromptTest, ACapThatNoMilestoneRaisesReadsMaxLevel) {
    // The level and cap are those of the locked case, but no query names a milestone. The prompt
    // therefore hides all that concerns a next level, down to the second level in the name.
    Ask();
    EXPECT_EQ(TextOf("_upgradeTitleText"), "Max Level");
    EXPECT_FALSE(Shown("_confirmUpgradeButton"));
    EXPECT_FALSE(Shown("_upgradeLockedIndicator"));
    EXPECT_FALSE(Shown("_upgradeTimerGO"));
    EXPECT_TRUE(Lines().empty());
    EXPECT_FALSE(Shown("_upgradePebblesPriceTag"));
    EXPECT_EQ(TextOf("_upgradeBuildingName"), "Lily Cafe  Lv.1");
}

TEST_F(UpgradePromptTest, BelowTheCapTheUpgradeCanBeConfirmedOnceAndThePromptCloses) {
    // Lifts the cap from 1 to 2, one above the café's level, which is what makes the button
    // appear.
    RaiseCap(1);
    Ask();
    EXPECT_EQ(TextOf("_upgradeTitleText"), "Upgrade level building");
    EXPECT_FALSE(Shown("_upgradeLockedIndicator"));
    ASSERT_TRUE(Shown("_confirmUpgradeButton"));

    ASSERT_TRUE(ui.Find<Engine::UiButton>("_confirmUpgradeButton")->Click());
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(prompt->IsShowing());
    EXPECT_FALSE(Shown("UpgradeBuildingPrompt"));
    EXPECT_TRUE(Lines().empty());
    // Reads the tag's own flag, which still tells something when the prompt around it is hidden:
    // closing must switch off the tag itself.
    EXPECT_FALSE(Widget("_upgradePebblesPriceTag").Object().IsActiveSelf());
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
    EXPECT_EQ(sounds, (std::vector<const Mirewick::SO_ID*>{&openSound, &closeSound}));
}

TEST_F(UpgradePromptTest, ClosingWithoutConfirmingUpgradesNothing) {
    RaiseCap(1);
    Ask();
    ASSERT_TRUE(ui.Find<Engine::UiButton>("_closeUpgradeButton")->Click());
    EXPECT_FALSE(prompt->IsShowing());
    EXPECT_EQ(confirmed, 0);
    // The confirm button is bound to no building once the prompt is closed.
    Widget("_confirmUpgradeButton").SetVisible(true);
    // The button and its panel are made visible by hand, without a new Ask, so that it is not
    // their being hidden that keeps the click from confirming.
    Widget("UpgradeBuildingPrompt").SetVisible(true);
    ui.Find<Engine::UiButton>("_confirmUpgradeButton")->Click();
    EXPECT_EQ(confirmed, 0);
}

TEST_F(UpgradePromptTest, EachOpeningConfirmsOnlyTheBuildingItWasOpenedFor) {
    RaiseCap(1);
    MapBuilding* other = Place(1);
    std::vector<MapBuilding*> upgraded;
    // Invoked directly because each opening needs a callback of its own. If closing left the first
    // one bound, the later click would add cafe to the list as well.
    StaticEventsManager::OnUpgradeBuildingPrompt.Invoke(cafe, [&] { upgraded.push_back(cafe); });
    ASSERT_TRUE(ui.Find<Engine::UiButton>("_closeUpgradeButton")->Click());
    StaticEventsManager::OnUpgradeBuildingPrompt.Invoke(other, [&] { upgraded.push_back(other); });
    ASSERT_TRUE(ui.Find<Engine::UiButton>("_confirmUpgradeButton")->Click());
    EXPECT_EQ(upgraded, (std::vector<MapBuilding*>{other}));
}

TEST_F(UpgradePromptTest, TheLastLevelIsMaxLevelWhateverTheCap) {
    // The cap becomes 6, well above level 3, so only the end of the level data can lead to Max
    // Level here.
    RaiseCap(5);
    SetLevel(3);
    Ask();
    EXPECT_EQ(TextOf("_upgradeTitleText"), "Max Level");
    EXPECT_FALSE(Shown("_confirmUpgradeButton"));
}

TEST_F(UpgradePromptTest, RecipesOfTheNextLevelAreComparedOrNew) {
    RaiseCap(2);
    SetLevel(2);
    Ask();
    // Level 3 bakes bread (new) and brews the same single tea (no line); income rises.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Income Pebbles: |5(+7.5)", "New Crafing: |x2"}));

    // A recipe making more of the same item is compared.
    content.cafeData.DataPerLevels[2].CraftingDatas[1].ItemCollected.Amount = 3;
    // Index 2 above is level 3, which now makes three teas against one at level 2, hence the 1(+2)
    // below.
    content.tea.Item_Name = "Pond Tea";
    // The prompt is still open from the first Ask, so this one must rebuild the lines and not add
    // to them.
    Ask();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Income Pebbles: |5(+7.5)", "New Crafing: |x2",
                                                 "Crafing: Pond Tea|1(+2)"}));
}

TEST_F(UpgradePromptTest, MoreLinesThanThePoolHoldsGrowItByFive) {
    RaiseCap(2);
    SetLevel(2);
    // Bread is not made at level 2, so each of these recipes gives a line of its own. With the
    // income line and the first bread line that makes 1 + 1 + 5 = 7, and the pool ends at 10
    // slots.
    for (int i = 0; i < 5; ++i) {
        Mirewick::CraftingBuildingData recipe;
        recipe.ItemCollected = {&content.bread, i + 1};
        content.cafeData.DataPerLevels[2].CraftingDatas.push_back(recipe);
    }
    Ask();
    EXPECT_EQ(Lines().size(), 7u);
    EXPECT_EQ(prompt->PoolSlots().size(), 10u);
}

TEST_F(UpgradePromptTest, AShinyPriceShowsOnItsOwnTag) {
    RaiseCap(1);
    // Index 1 is level 2: the price of an upgrade is read from the level it leads to, not from the
    // current one.
    content.cafeData.DataPerLevels[1].Prices.push_back(
        {Mirewick::PaymentCurrency::Currency_ID::ShinyPebbles, 12});
    Ask();
    EXPECT_EQ(TextOf("_upgradePebblesPriceTag_text"), "800");
    EXPECT_TRUE(Shown("_upgradeShinyPebblesPriceTag"));
    EXPECT_EQ(TextOf("_upgradeShinyPebblesPriceTag_text"), "12");
}

// ---------------------------------------------------------------------------------------------
// Caps

TEST_F(UpgradePromptTest, RewardsAddUpAndAreKeptInTheSave) {
    UpgradeBuildingMilestoneData& caps = *prompt->Caps();
    EXPECT_EQ(caps.GetCurrentMaxBuildingLevel("Cafe"), 1);
    RaiseCap(1);
    RaiseCap(1);
    EXPECT_EQ(caps.GetCurrentMaxBuildingLevel("Cafe"), 3);
    EXPECT_EQ(caps.GetCurrentMaxBuildingLevel("Stone"), 1);
    // The save holds the resulting cap, 1 + 1 + 1 = 3, and not the sum of the rewards, which would
    // be 2.
    EXPECT_EQ(StaticJsonPrefs::GetInt(UpgradeBuildingMilestoneData::Key("Cafe")), 3);

    // The next start reads the saved cap; the milestones announcing the old rewards again do
    // not count them twice.
    ASSERT_TRUE(StaticJsonPrefs::FlushCachedData());
    // Loads the store anew from what was just flushed, so the 3 found below has to come from the
    // save.
    StaticJsonPrefs::InitializeData();
    UpgradeBuildingMilestoneData restarted;
    restarted.LoadData({"Cafe", "Stone"});
    EXPECT_EQ(restarted.GetCurrentMaxBuildingLevel("Cafe"), 3);
    // The prompt's own caps listen to the same event and receive these rewards too; only restarted
    // is checked from here on.
    RaiseCap(1, false);
    RaiseCap(1, false);
    EXPECT_EQ(restarted.GetCurrentMaxBuildingLevel("Cafe"), 3);
    RaiseCap(1, true);
    EXPECT_EQ(restarted.GetCurrentMaxBuildingLevel("Cafe"), 4);
}

TEST_F(UpgradePromptTest, ADamagedSavedCapCountsAsNoneRaised) {
    // Written before LoadData, which reads it. The cap starts at 1 and rewards raise it, so a
    // negative value is not taken over: the level falls back to 1 and no entry is kept for it.
    StaticJsonPrefs::SetInt(UpgradeBuildingMilestoneData::Key("Cafe"), -4);
    UpgradeBuildingMilestoneData caps;
    caps.LoadData({"Cafe"});
    EXPECT_EQ(caps.GetCurrentMaxBuildingLevel("Cafe"), 1);
    EXPECT_TRUE(caps.UpgradeBuildingDatas().empty());
}
