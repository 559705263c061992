#include "buildings/CraftingUITab.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EconomyTestSupport.h"
#include "PanelTestSupport.h"
#include "buildings/ButtonTab.h"
#include "buildings/CraftingController.h"
#include "buildings/CraftingIndicator.h"
#include "buildings/CraftingSlotUI.h"
#include "buildings/PanelObjectInfo.h"
#include "buildings/PanelObjectInfoView.h"
#include "engine/Input.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "persistence/PlayerBuildingData.h"
#include "shop/ISkipTimePurchaseController.h"
#include "shop/ListingObjUI.h"
#include "world/MapBuilding.h"
#include "world/MapObjectTemplates.h"
#include "world/MapObjectTestSupport.h"

using Mirewick::CraftingBuildingData;
using Mirewick::PaymentCurrency;
using Mirewick::World::CraftingController;
using Mirewick::World::CraftingIndicator;
using Mirewick::World::CraftingSlotUI;
using Mirewick::World::MapBuilding;
using Mirewick::World::PanelObjectInfo;

namespace {

/// Stands in for the skip-time prompt: remembers what it was asked and pays when told to.
class SkipPrompt : public Mirewick::ISkipTimePurchaseController {
public:
    // Registers itself in the static slot through which the game finds the prompt, and the
    // destructor empties it so that no later test reaches a destroyed object.
    SkipPrompt() { Mirewick::StaticInterface::SkipTimePurchaseController = this; }
    ~SkipPrompt() override { Mirewick::StaticInterface::SkipTimePurchaseController = nullptr; }
    void ShowPrompt(Engine::DateTime finishTime, std::function<void(Engine::DateTime)> onSkip) override {
        asked.push_back(finishTime);
        // Each request replaces the callback of the one before, while `asked` keeps all finish
        // times. `pay` is empty until a prompt was shown, and calling it then would throw.
        pay = std::move(onSkip);
    }
    std::vector<Engine::DateTime> asked;
    std::function<void(Engine::DateTime)> pay;
};

/// The info panel as the game builds it over an open town with a café that brews tea (a
/// minute, 40 Pebbles) and bakes bread (three minutes, 2 ShinyPebbles).
struct CraftingTabTest : ::testing::Test,
                         MapObjectTest::TownScene,
                         EconomyTest::EconomyState,
                         PanelTest::PanelQueries<CraftingTabTest> {
    MapObjectTest::Content content;
    Engine::Input input;
    // Can use `scene` here because base classes are constructed before the fixture's own members.
    Engine::UiSystem ui{scene};
    SkipPrompt skip;
    PanelObjectInfo* panel = nullptr;
    MapBuilding* cafe = nullptr;
    CraftingController* crafting = nullptr;
    std::vector<CraftingBuildingData> recipes;

    CraftingTabTest() {
        scene.SetService<Engine::Input>(&input);
        scene.SetService<Engine::UiSystem>(&ui);
        ui.SetScreenSize({540.0f, 960.0f});
        Engine::SceneObject& canvas = scene.CreateObject("Canvas");
        panel = &canvas.CreateChild("PanelObjectInfo")
                     .AddComponent<PanelObjectInfo>(Mirewick::World::PanelObjectInfoView::Build(canvas));

        auto t =
            Mirewick::World::MapObjectTemplates::Building(content.buildings.BuildingTemplateTemplates[0]);
        cafe = scene.Instantiate(*t).GetComponent<MapBuilding>();
        cafe->DeactiveSceneObject();
        // Both dates lie behind the test clock, by two hours and by one hour.
        cafe->SetupObject(
            Mirewick::World::PlayerBuildingData("Cafe", 2, {1, 1}, clock.now.AddSeconds(-7200).Ticks(),
                                                clock.now.AddSeconds(-3600).Ticks(), 0.0f, "", 0, 0, false));
        cafe->SetBuildingData(&content.cafeData.DataPerLevels[1]);
        // Equip gives the controller this same ID, so the two have to be changed together.
        cafe->SetUniqueID("Cafe-1");

        CraftingBuildingData brew;
        brew.ProcessingTime = 60;
        brew.Prices = {{PaymentCurrency::Currency_ID::Pebbles, 40}};
        brew.ItemCollected = {&tea, 1};
        CraftingBuildingData bake;
        bake.ProcessingTime = 180;
        bake.Prices = {{PaymentCurrency::Currency_ID::ShinyPebbles, 2}};
        bake.ItemCollected = {&bread, 2};
        recipes = {brew, bake};
        Equip();
    }

    // Gives the café a new controller made from the present `recipes`. A test that changes the
    // list has to call this again before it opens the panel, and `crafting` then points to the new
    // controller.
    void Equip() {
        auto* indicator = scene.Instantiate(CraftingIndicator::Template(), &cafe->Object())
                              .GetComponent<CraftingIndicator>();
        auto controller = std::make_unique<CraftingController>("Cafe-1", recipes, std::nullopt, 0, indicator);
        // Taken before the move, which empties the unique_ptr. The building owns the controller
        // from then on, so this pointer is valid only as long as the building keeps it.
        crafting = controller.get();
        cafe->SetCraftingController(std::move(controller));
        Frame();
    }

    // Input starts its frame before the UI reads it, and the scene steps last. The game clock
    // stands still here, so a batch does not advance by frames.
    void Frame() {
        input.BeginFrame();
        ui.ProcessInput(input);
        scene.Step(1.0f / 60.0f);
    }

    // Rows are found by item ID, for example CraftingSlot_Tea. The row must exist, because the
    // component is dereferenced without a check.
    CraftingSlotUI& Row(const std::string& itemID) {
        return *Widget("CraftingSlot_" + itemID).Object().GetComponent<CraftingSlotUI>();
    }
    bool TabOn(const std::string& name) {
        return Widget(name).Object().GetComponent<Mirewick::World::ButtonTab>()->IsOn();
    }
};

}  // namespace

TEST_F(CraftingTabTest, AnIdleCraftingBuildingOpensOnItsRecipes) {
    cafe->OnPlayerClick();
    EXPECT_TRUE(Shown("_craftingButtonTab"));
    EXPECT_TRUE(TabOn("_craftingButtonTab"));
    EXPECT_TRUE(Shown("_craftingTabUI"));
    EXPECT_TRUE(Shown("_titleText"));
    EXPECT_TRUE(Shown("_craftingIdleHint"));
    EXPECT_FALSE(Shown("_craftingCollectButton"));
    EXPECT_FALSE(Shown("_craftingSkipTimeButton"));
    EXPECT_FALSE(Shown("_craftingTimerUI"));

    ASSERT_EQ(panel->CraftingTab()->Rows().size(), 2u);
    CraftingSlotUI& tea = Row("Tea");
    EXPECT_TRUE(tea.Button()->IsInteractable());
    // Item name and amount per batch are joined, so one Pond Tea reads "Pond Tea x1".
    EXPECT_EQ(tea.Object().FindChild("Name")->GetComponent<Engine::UiText>()->Text(), "Pond Tea x1");
    EXPECT_EQ(tea.Price()->Title()->Text(), "40");
    EXPECT_EQ(Row("Bread").Price()->Icon()->GetSprite().path, "ui/shiny_pebble.svg");
    // Processing times show as minutes and seconds: 60 gives 01 : 00 and 180 gives 03 : 00.
    EXPECT_EQ(tea.TimerText()->Text(), "01 : 00");
    EXPECT_EQ(Row("Bread").TimerText()->Text(), "03 : 00");
}

TEST_F(CraftingTabTest, PressingARecipeStartsItAndLocksEveryRow) {
    cafe->OnPlayerClick();
    ASSERT_TRUE(Row("Tea").Button()->Click());
    EXPECT_EQ(wallet.PlayerPebbles, 960);
    EXPECT_TRUE(crafting->IsProcess());
    // The bread row is locked as well, though it was not pressed: the building runs one batch at a
    // time. A refused Click returns false, and the wallet below shows that no second fee was
    // taken.
    for (const char* id : {"Tea", "Bread"}) {
        EXPECT_FALSE(Row(id).Button()->IsInteractable()) << id;
        EXPECT_FALSE(Row(id).Button()->Click()) << id;
    }
    EXPECT_EQ(wallet.PlayerPebbles, 960);
    EXPECT_EQ(TextOf("_craftingItemAmount"), "x1");
    EXPECT_TRUE(Shown("_craftingItemIconImage"));
    EXPECT_TRUE(Shown("_craftingTimerUI"));
    EXPECT_TRUE(Shown("_craftingSkipTimeButton"));
    EXPECT_FALSE(Shown("_craftingIdleHint"));
}

TEST_F(CraftingTabTest, ABuildingWhoseBatchRunsOpensOnTheInformationTab) {
    // Started on the controller directly, so the batch is already running when the panel chooses
    // its tab.
    ASSERT_TRUE(crafting->StartCraftingItem(recipes[1]));
    cafe->OnPlayerClick();
    EXPECT_TRUE(Shown("_craftingButtonTab"));
    EXPECT_TRUE(TabOn("_infoPanelButtonTab"));
    EXPECT_FALSE(Shown("_craftingTabUI"));
    ASSERT_TRUE(Button("_craftingButtonTab").Click());
    EXPECT_TRUE(Shown("_craftingTabUI"));
    EXPECT_TRUE(Shown("_craftingSkipTimeButton"));
}

TEST_F(CraftingTabTest, AFinishedBatchIsCollectedIntoTheBackpack) {
    cafe->OnPlayerClick();
    ASSERT_TRUE(Row("Tea").Button()->Click());
    // One tick more than the 60 seconds of the tea. The panel stays open, so the tab has to switch
    // to its finished look by itself.
    clock.Pass(61);
    EXPECT_TRUE(panel->CraftingTab()->IsCompleted());
    EXPECT_TRUE(Shown("_craftingCompletedCheckMark"));
    EXPECT_TRUE(Shown("_craftingCollectButton"));
    EXPECT_FALSE(Shown("_craftingSkipTimeButton"));
    EXPECT_EQ(ui.Find<Engine::UiImage>("_craftingItemIconBorder")->GetSprite().path, "ui/slot_done.svg");

    ASSERT_TRUE(Button("_craftingCollectButton").Click());
    EXPECT_EQ(Held("Tea"), 1);
    EXPECT_FALSE(crafting->IsProcess());
    EXPECT_FALSE(Shown("_craftingCollectButton"));
    // Collecting unlocks the rows again and puts the normal border back.
    EXPECT_TRUE(Row("Tea").Button()->IsInteractable());
    EXPECT_EQ(ui.Find<Engine::UiImage>("_craftingItemIconBorder")->GetSprite().path, "ui/slot.svg");
}

TEST_F(CraftingTabTest, ReopeningAfterTheBatchFinishedShowsItDoneAtOnce) {
    ASSERT_TRUE(crafting->StartCraftingItem(recipes[0]));
    clock.Pass(61);
    cafe->OnPlayerClick();
    // A finished batch opens on the crafting tab, unlike a running one. No tick passes between
    // opening and these checks, so the tab must read the state when it opens.
    EXPECT_TRUE(TabOn("_craftingButtonTab"));
    EXPECT_TRUE(Shown("_craftingCollectButton"));
    // Collects through the panel's method instead of the button, with the same result in the
    // backpack.
    panel->CollectCraftingItem();
    EXPECT_EQ(Held("Tea"), 1);
}

TEST_F(CraftingTabTest, TheSkipTimeButtonOffersTheBatchsEndAndAPurchaseMovesIt) {
    cafe->OnPlayerClick();
    ASSERT_TRUE(Row("Bread").Button()->Click());
    ASSERT_TRUE(Button("_craftingSkipTimeButton").Click());
    // No time has passed since the start, so the end offered is the present time plus bread's 180
    // seconds.
    ASSERT_EQ(skip.asked, (std::vector<Engine::DateTime>{clock.now.AddSeconds(180)}));
    // Stands for a full skip: the end moves to the present second, and the next tick is past it.
    skip.pay(clock.now);
    clock.Pass(1);
    EXPECT_TRUE(Shown("_craftingCollectButton"));
    ASSERT_TRUE(Button("_craftingCollectButton").Click());
    EXPECT_EQ(Held("Bread"), 2);
}

TEST_F(CraftingTabTest, TwelveRecipesNeedASecondBatchOfTenRows) {
    recipes.clear();
    for (int i = 0; i < 12; ++i) {
        CraftingBuildingData recipe;
        recipe.ProcessingTime = 30 + i;
        // Items alternate, honey x1 first and tea x12 last, so item IDs repeat and the rows are
        // counted here rather than looked up by ID.
        recipe.ItemCollected = {i % 2 ? &tea : &honey, i + 1};
        recipes.push_back(recipe);
    }
    Equip();
    cafe->OnPlayerClick();
    EXPECT_EQ(panel->CraftingTab()->Rows().size(), 12u);
    // Slots are made ten at a time: 12 recipes need two batches, which gives 20 slots with 8
    // spare.
    EXPECT_EQ(panel->CraftingTab()->PoolSlots().size(), 20u);
}

TEST_F(CraftingTabTest, ClosingThePanelLetsGoOfTheBuildingsCrafting) {
    cafe->OnPlayerClick();
    EXPECT_EQ(panel->CraftingTab()->Controller(), crafting);
    panel->ClosePanel();
    // The building still owns its controller; the tab only drops its pointer, so a closed panel
    // does not hold on to a building's crafting.
    EXPECT_EQ(panel->CraftingTab()->Controller(), nullptr);
    EXPECT_FALSE(Shown("_craftingButtonTab"));
}
