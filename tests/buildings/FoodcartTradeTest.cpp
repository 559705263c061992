/*
 * Follows a food cart through its trade: drawing an offer, selling it once, replacing it by
 * cooldown or by a paid redraw, and picking it up again from the save after a restart or an
 * upgrade. The cart acts on the one-second ticks of the test clock, and its two callbacks write
 * each sale and each draw to the save. Start plays the part of a new session by reading that save
 * back into a new cart, so a test of a restart moves the clock first and then calls Start. The tab
 * tests put the user interface on top of the same cart.
 */
#include "buildings/FoodcartTradeController.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "EconomyTestSupport.h"
#include "PanelTestSupport.h"
#include "buildings/FoodcartData.h"
#include "buildings/FoodcartTabView.h"
#include "buildings/FoodcartUITab.h"
#include "buildings/PlayerFoodcartTradeSaveData.h"
#include "buildings/SO_BuildingUniqueFunctionData_FoodcartTrade.h"
#include "buildings/TradeItemData.h"
#include "engine/Log.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "persistence/StaticJsonPrefs.h"
#include "shop/ListingObjUI.h"
#include "shop/ListingPoolUI.h"
#include "shop/SO_PurchaseItemData.h"

using EconomyTest::EconomyFixture;
using Mirewick::FoodcartData;
using Mirewick::PaymentCurrency;
using Mirewick::StaticJsonPrefs;
using Mirewick::TradeItemData;
using Mirewick::World::FoodcartTradeController;
using Mirewick::World::PlayerFoodcartTradeSaveData;
using Save = Mirewick::World::PlayerFoodcartTradeSaveData;

namespace {

constexpr int HOUR = 3600;

/// A cart whose level 1 sells tea (60 Pebbles) or two breads (2 ShinyPebbles) with a four-hour
/// cooldown, and whose level 2 sells only honey, every two hours. The draws are scripted.
struct FoodcartTest : EconomyFixture {
    Mirewick::SO_BuildingUniqueFunctionData_FoodcartTrade effect;
    Mirewick::SO_PurchaseItemData redraw;
    std::unique_ptr<FoodcartTradeController> cart;
    // Indexes for the coming draws, used up from the front; once the list is empty each draw gives
    // offer 0.
    std::vector<int> draws;
    int level = 1;

    FoodcartTest() {
        // The save has to be ready before Start, which loads from it.
        PlayerFoodcartTradeSaveData::Initialize();
        // Each entry holds a level, its cooldown in hours and its offers; an offer is an item with
        // its amount, then its currency and price.
        effect._foodcartDatas = {{1,
                                  4,
                                  {{{&tea, 1}, {PaymentCurrency::Currency_ID::Pebbles, 60}},
                                   {{&bread, 2}, {PaymentCurrency::Currency_ID::ShinyPebbles, 2}}}},
                                 {2, 2, {{{&honey, 1}, {PaymentCurrency::Currency_ID::Pebbles, 90}}}}};
        redraw.Prices = {{PaymentCurrency::Currency_ID::ShinyPebbles, 5}};
        Start();
    }
    ~FoodcartTest() override { PlayerFoodcartTradeSaveData::Clear(); }

    /// The cart standing (again) at `level`: its saved trade resolved as the food-cart effect does.
    void Start() {
        cart.reset();
        const Mirewick::FoodcartSavedTrade saved = Save::Load("Cart-1");
        // The lookup uses the level the offer was saved at, not the level the cart stands at now.
        // It gives null where the save names no offer, as for a new cart.
        const TradeItemData* offer = effect.GetSavedOffer(saved.BuildingLevel, saved.TradeDataIdx);
        cart = std::make_unique<FoodcartTradeController>();
        cart->SetRandomIndex([this](int count) {
            const int index = draws.empty() ? 0 : draws.front();
            if (!draws.empty()) {
                draws.erase(draws.begin());
            }
            // The remainder keeps a scripted index within the level's offers: a 1 drawn at level
            // 2, which has one offer, becomes 0.
            return index % count;
        });
        // The callbacks capture the plain pointer because the cart itself holds them; they are of
        // no use once it is gone.
        FoodcartTradeController* c = cart.get();
        cart->SetActionEvents([c] { Save::OnItemPurchased(*c); }, [c] { Save::OnItemRefresh(*c); });
        // Without an offer the sold state and the date are dropped too, and a date of 0 is long
        // past, so the cart draws on its next tick.
        host.StartRoutine(cart->StartInitialize("Cart-1", *effect.GetDepositDataByLevel(level), offer,
                                                offer ? saved.IsSold : false, offer ? saved.RefreshDate : 0));
        Frames();
    }

    // The fallback of -9 means that nothing was written. It has to differ from -1, which is saved
    // for an offer outside the level's list.
    int SavedIndex() const {
        return StaticJsonPrefs::GetInt(Save::Key(Save::INT_FOODCART_TRADE_DATA_INDEX_KEY_INDEXES, "Cart-1"),
                                       -9);
    }
    int SavedLevel() const {
        return StaticJsonPrefs::GetInt(
            Save::Key(Save::INT_FOODCART_BUILDING_LEVEL_DATA_KEY_INDEXES, "Cart-1"), -9);
    }
    int SavedSold() const {
        return StaticJsonPrefs::GetInt(Save::Key(Save::INT_ITEM_SOLD_STATE_Data_KEY_INDEXES, "Cart-1"), -9);
    }
    std::string SavedDate() const {
        return StaticJsonPrefs::GetString(Save::Key(Save::STR_REFRESH_ITEM_DATE_DATA_KEY_INDEXES, "Cart-1"),
                                          "none");
    }
};

}  // namespace

TEST_F(FoodcartTest, ANewCartDrawsAnOfferOnItsFirstTickAndSavesIt) {
    EXPECT_EQ(cart->CurrentTradeItem(), nullptr);
    EXPECT_EQ(SavedIndex(), -9);
    // Set ahead of the tick, because the draw happens inside it and not while the cart is being
    // started.
    draws = {1};
    clock.Pass(1);
    ASSERT_NE(cart->CurrentTradeItem(), nullptr);
    EXPECT_EQ(cart->GetCurrentTradeIndex(), 1);
    EXPECT_FALSE(cart->IsSold());
    EXPECT_EQ(cart->RefreshTimeDate(), clock.now.AddSeconds(4 * HOUR));
    EXPECT_EQ(SavedIndex(), 1);
    EXPECT_EQ(SavedLevel(), 1);
    EXPECT_EQ(SavedSold(), 0);
    EXPECT_EQ(SavedDate(), std::to_string(clock.now.AddSeconds(4 * HOUR).Ticks()));
}

TEST_F(FoodcartTest, BuyingTakesThePriceGivesTheItemAndSellsOnce) {
    clock.Pass(1);
    ASSERT_TRUE(cart->OnPurchasingItem());
    EXPECT_EQ(wallet.PlayerPebbles, 940);
    EXPECT_EQ(Held("Tea"), 1);
    EXPECT_TRUE(cart->IsSold());
    EXPECT_EQ(SavedSold(), 1);
    // The sold state alone stops the second sale: there are still 940 Pebbles for a price of 60.
    EXPECT_FALSE(cart->OnPurchasingItem());
    EXPECT_EQ(wallet.PlayerPebbles, 940);
    EXPECT_EQ(Held("Tea"), 1);
}

TEST_F(FoodcartTest, APaymentShortOfTheLastPebbleBuysNothing) {
    clock.Pass(1);
    SetWallet(59, 0);
    EXPECT_FALSE(cart->OnPurchasingItem());
    EXPECT_EQ(wallet.PlayerPebbles, 59);
    EXPECT_EQ(Held("Tea"), 0);
    EXPECT_FALSE(cart->IsSold());
    EXPECT_EQ(SavedSold(), 0);
    SetWallet(60, 0);
    EXPECT_TRUE(cart->OnPurchasingItem());
    EXPECT_EQ(wallet.PlayerPebbles, 0);
}

TEST_F(FoodcartTest, AnItemTheBackpackCannotTakeCostsNothing) {
    clock.Pass(1);
    // The test relies on this call to add the tea and not merely to check it. With the count at
    // the 32-bit maximum, one more cannot fit, and the sale has to fail before any Pebbles are
    // taken.
    ASSERT_TRUE(Mirewick::World::StaticPlayerBackpack::IsValidIncrease(
        {&tea, std::numeric_limits<std::int32_t>::max()}));
    EXPECT_FALSE(cart->OnPurchasingItem());
    EXPECT_EQ(wallet.PlayerPebbles, 1000);
    EXPECT_FALSE(cart->IsSold());
}

TEST_F(FoodcartTest, AnOfferPastItsRefreshDateCannotBeBoughtAndIsReplacedOnTheNextTick) {
    clock.Pass(1);
    const Engine::DateTime refresh = cart->RefreshTimeDate();
    clock.Pass(4 * HOUR);
    // On the very second of the refresh date the offer is over for a buyer but not yet replaced;
    // the new draw comes one second later.
    ASSERT_EQ(clock.now, refresh);
    EXPECT_FALSE(cart->OnPurchasingItem());
    EXPECT_EQ(wallet.PlayerPebbles, 1000);
    draws = {1};
    clock.Pass(1);
    EXPECT_EQ(cart->GetCurrentTradeIndex(), 1);
    EXPECT_GT(cart->RefreshTimeDate(), refresh);
}

TEST_F(FoodcartTest, APaidRedrawRestartsTheCooldownFromItsMoment) {
    clock.Pass(1);
    ASSERT_TRUE(cart->OnPurchasingItem());
    clock.Pass(HOUR);
    draws = {1};
    ASSERT_TRUE(cart->OnRefreshNow(redraw));
    EXPECT_EQ(wallet.PlayerShinyPebbles, 15);
    EXPECT_FALSE(cart->IsSold());
    EXPECT_EQ(cart->GetCurrentTradeIndex(), 1);
    // The new date counts from the redraw, an hour into the old cooldown, so that hour is not
    // taken off.
    EXPECT_EQ(cart->RefreshTimeDate(), clock.now.AddSeconds(4 * HOUR));
    EXPECT_EQ(SavedSold(), 0);

    // One short of the price of 5: nothing is taken and the offer stays.
    SetWallet(1000, 4);
    EXPECT_FALSE(cart->OnRefreshNow(redraw));
    EXPECT_EQ(wallet.PlayerShinyPebbles, 4);
    EXPECT_EQ(cart->GetCurrentTradeIndex(), 1);
}

TEST_F(FoodcartTest, ASoldOfferSavedBeforeClosingIsReplacedAfterTheCooldown) {
    clock.Pass(1);
    ASSERT_TRUE(cart->OnPurchasingItem());
    // Five hours away outlast the four-hour cooldown. Start still brings back the sold offer as it
    // was saved; only the first tick replaces it.
    clock.Restart(5 * HOUR);
    Start();
    EXPECT_TRUE(cart->IsSold());
    EXPECT_EQ(cart->GetCurrentTradeIndex(), 0);
    draws = {1};
    clock.Pass(1);
    EXPECT_FALSE(cart->IsSold());
    EXPECT_EQ(cart->GetCurrentTradeIndex(), 1);

    // Within the cooldown the offer stays what it was, sold or not.
    clock.Restart(HOUR);
    Start();
    clock.Pass(60);
    EXPECT_EQ(cart->GetCurrentTradeIndex(), 1);
    EXPECT_FALSE(cart->IsSold());
}

TEST_F(FoodcartTest, AClockSetBackNeverBringsTheNextOfferSooner) {
    clock.Pass(1);
    const Engine::DateTime refresh = cart->RefreshTimeDate();
    clock.Restart(-2 * HOUR);
    Start();
    // Set back two hours, the clock is 4 + 2 = 6 hours short of the saved date. One second before
    // that date the offer still stands, and one second after it a new one is there.
    clock.Pass(6 * HOUR - 1);
    EXPECT_EQ(cart->RefreshTimeDate(), refresh);
    clock.Pass(2);
    EXPECT_GT(cart->RefreshTimeDate(), refresh);
}

// The only offer can follow itself. The draw must still clear the sold state, although the index
// does not change.
TEST_F(FoodcartTest, ALevelWithOneOfferRedrawsItUnsold) {
    level = 2;
    Start();
    clock.Pass(1);
    ASSERT_TRUE(cart->OnPurchasingItem());
    ASSERT_TRUE(cart->OnRefreshNow(redraw));
    EXPECT_EQ(cart->CurrentTradeItem(), &effect._foodcartDatas[1].ItemData[0]);
    EXPECT_FALSE(cart->IsSold());
}

TEST_F(FoodcartTest, AnUpgradedCartSellsItsOldOfferUntilTheNextDraw) {
    clock.Pass(1);
    // Points into the effect's own table and not into the cart, so it stays valid when Start
    // destroys the cart.
    const TradeItemData* old = cart->CurrentTradeItem();
    cart->DeactiveController();
    // The effect resolves the saved offer by the level it was drawn at.
    level = 2;
    Start();
    EXPECT_EQ(cart->CurrentTradeItem(), old);
    EXPECT_EQ(cart->RefreshTimeCooldown(), 2);
    // The purchase saves the cart's present level along with the index, so from here on the old
    // offer can no longer be found in the save.
    ASSERT_TRUE(cart->OnPurchasingItem());
    // Saved now, the offer is not one of level 2's: index -1, and a restart draws at once.
    EXPECT_EQ(SavedIndex(), -1);
    EXPECT_EQ(SavedLevel(), 2);
    clock.Restart(60);
    Start();
    EXPECT_EQ(cart->CurrentTradeItem(), nullptr);
    clock.Pass(1);
    EXPECT_EQ(cart->CurrentTradeItem(), &effect._foodcartDatas[1].ItemData[0]);
}

TEST_F(FoodcartTest, AnUnreadableRefreshDateDrawsANewOffer) {
    clock.Pass(1);
    StaticJsonPrefs::SetString(Save::Key(Save::STR_REFRESH_ITEM_DATE_DATA_KEY_INDEXES, "Cart-1"), "soon");
    // Has to be listening before Start, since the warning comes while the save is loaded.
    Engine::LogCapture log;
    // One minute is far within the cooldown, so the new draw can only come from the date that
    // could not be read.
    clock.Restart(60);
    Start();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "\"soon\""));
    draws = {1};
    clock.Pass(1);
    EXPECT_EQ(cart->GetCurrentTradeIndex(), 1);
}

// ---------------------------------------------------------------------------------------------
// The tab

namespace {

struct FoodcartTabTest : FoodcartTest, PanelTest::PanelQueries<FoodcartTabTest> {
    // Declared before the tab, so the tab is destroyed while the interface it was built on still
    // exists.
    Engine::UiSystem ui{scene};
    std::unique_ptr<Mirewick::World::FoodcartUITab> tab;

    FoodcartTabTest() {
        scene.SetService<Engine::UiSystem>(&ui);
        Engine::SceneObject& board = scene.CreateObject("Board");
        auto authored = Mirewick::World::FoodcartTabView::Build(board, Engine::UiLayout::Stretch());
        // The item the controller tests redraw with, so the button shows the same price of 5.
        authored.refreshNowPurchaseItemData = &redraw;
        tab = std::make_unique<Mirewick::World::FoodcartUITab>(authored);
        tab->SetActiveTab(true);
    }
};

}  // namespace

TEST_F(FoodcartTabTest, BeforeTheFirstDrawNothingIsOnSale) {
    tab->SetFoodcartData(cart.get());
    EXPECT_FALSE(Shown("_foodcartItemOnSale"));
    EXPECT_FALSE(Shown("_foodcartPurchaseButton"));
    // The first draw shows itself without the panel being opened again.
    clock.Pass(1);
    EXPECT_TRUE(Shown("_foodcartItemOnSale"));
    EXPECT_TRUE(Shown("_foodcartPurchaseButton"));
    EXPECT_EQ(TextOf("_foodcartPurchaseButton_text"), "60");
    EXPECT_EQ(TextOf("_foodcartItemAmount"), "x1");
}

TEST_F(FoodcartTabTest, BuyingAndRedrawingFromTheTab) {
    clock.Pass(1);
    tab->SetFoodcartData(cart.get());
    EXPECT_EQ(TextOf("_foodcartRefreshNowButton_text"), "5");
    int offers = 0;
    // The pool may also hold entries that are switched off, so only the active ones are counted:
    // level 1's two offers.
    for (Mirewick::ListingObjUI* entry :
         ui.Find("_foodcartTabUI")->Object().GetComponent<Mirewick::ListingPoolUI>()->Pool()) {
        offers += entry->IsActive() ? 1 : 0;
    }
    EXPECT_EQ(offers, 2);

    Press("_foodcartPurchaseButton");
    EXPECT_EQ(Held("Tea"), 1);
    EXPECT_TRUE(Shown("_foodcartSoldGO"));
    EXPECT_FALSE(Shown("_foodcartPurchaseButton"));

    // Offer 1 is the bread: two pieces, paid in ShinyPebbles, which changes both the amount and
    // the icon on the button.
    draws = {1};
    Press("_foodcartRefreshNowButton");
    EXPECT_FALSE(Shown("_foodcartSoldGO"));
    EXPECT_TRUE(Shown("_foodcartPurchaseButton"));
    EXPECT_EQ(TextOf("_foodcartItemAmount"), "x2");
    EXPECT_EQ(ui.Find<Engine::UiImage>("_foodcartPurchaseButton_icon")->GetSprite().path,
              "ui/shiny_pebble.svg");
}
