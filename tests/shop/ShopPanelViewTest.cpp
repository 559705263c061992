/*
 * Drives the main interface and the shop panel with simulated taps and checks what the player
 * would then see. The fixture builds both on one canvas from the content on disk, starts the
 * controller, then hands over a wallet with known balances. Tests reach widgets by name, tap them,
 * and read text, visibility or rectangles back. Because a constructor cannot abort a test, each
 * body first asserts that the content loaded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameContent.h"
#include "core/ContentDatabase.h"
#include "core/StaticEventsManager.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiTestScene.h"
#include "engine/ui/UiText.h"
#include "persistence/PlayerCurrencyData.h"
#include "persistence/PlayerWallet.h"
#include "shop/GridShopSlot.h"
#include "shop/IPurchaseBatchBuilder.h"
#include "shop/ShopContentSection.h"
#include "shop/ShopController.h"
#include "shop/ShopPanelView.h"
#include "ui/MainInterfaceView.h"
#include "ui/PlayerStatusUI.h"

using namespace Mirewick;
using Engine::Rect;
using Engine::Vec2;

namespace {

// The build must define this macro; the content folder is looked up beneath it.
const std::string SOURCE_DIR = MIREWICK_SOURCE_DIR;

/// A builder that holds no copies: the view tests stop at the shop's own panels.
struct IdleBuilder : World::IPurchaseBatchBuilder {
    void InstantiateByPurchasedItem(const SO_GridShopItem&, Engine::Vec2Int) override {}
    int GetPurchaseAmount() override { return 0; }
    Engine::Vec3 UndoPlacement() override { return NULL_POSITION; }
    void ResetBuilder() override {}
    void PurchasingData() override {}
    World::GridObject* GetDecorationGridObject(const SO_DecorationID&) override { return nullptr; }
};

bool Inside(Rect inner, Rect outer) {
    const float slack = 0.5f;
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.w <= outer.x + outer.w + slack && inner.y + inner.h <= outer.y + outer.h + slack;
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap: one spanning
// 0 to 10 and one starting at 10 give 10 < 10, which is false.
bool Overlap(Rect a, Rect b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

Vec2 Centre(Rect r) {
    return {r.x + r.w / 2.0f, r.y + r.h / 2.0f};
}

/// The main interface and the shop panel as the scene assembly makes them, on the shipped
/// content, played with real taps.
struct ShopViewFixture : ::testing::Test {
    ShopViewFixture() {
        StaticEventsManager::Initialize();
        ContentErrors errors;
        content = GameContent::Load(SOURCE_DIR + "/content", "", errors);
        // ADD_FAILURE is non-fatal, so the test body still runs after this early return. It finds
        // content null and stops at its first assertion, before touching the shop, which is still
        // null too.
        if (!content) {
            ADD_FAILURE() << errors.Report();
            return;
        }
        Engine::SceneObject& canvas = t.scene.CreateObject("Canvas");
        main = MainInterfaceView::Build(canvas);
        for (PlayerStatusUI* status : main.StatusUI()) {
            status->Initialize();
        }
        ShopController::Authored authored =
            ShopPanelView::Build(canvas, main.openShopButton, main.shopRedDot);
        ShopPanelView::ApplyContent(authored, *content->Section<ShopContentSection>());
        // Must be set before the next statement, which moves the authored data into the
        // controller.
        authored.objectBuilder = &builder;
        shop = &t.scene.CreateObject("ShopController").AddComponent<ShopController>(std::move(authored));
        t.Frame();
        shop->Initialize();
        // The purchase test counts on these amounts: a pack priced at 10 shiny pebbles leaves 40
        // of the 50 and lifts 5000 pebbles to 6000.
        wallet.PlayerPebbles = 5000;
        wallet.PlayerShinyPebbles = 50;
        PlayerWallet::Initialize(wallet);
        t.Frame();
    }
    // Runs before the members are destroyed, so the wallet data still exists when it is released.
    ~ShopViewFixture() override { PlayerWallet::Release(wallet); }

    Engine::UiWidget& Widget(const std::string& name) {
        Engine::UiWidget* w = t.ui.Find(name);
        // Throwing puts the missing name in the test's failure message instead of dereferencing
        // null.
        if (w == nullptr) {
            throw std::runtime_error("no widget " + name);
        }
        return *w;
    }
    Rect At(const std::string& name) {
        // Lays out first, so the rectangle reflects changes made since the last frame.
        t.ui.Layout();
        return Widget(name).ReferenceRect();
    }
    /// Taps the middle of a widget, once the panels' opening pops have settled.
    void TapOn(const std::string& name) {
        for (int i = 0; i < SETTLE_FRAMES; ++i) {
            t.Frame();
        }
        // Measured only after the wait, since a panel still animating could move the widget away
        // from the point tapped.
        const Vec2 centre = Centre(At(name));
        t.Tap(centre);
    }
    static constexpr int SETTLE_FRAMES = 30;
    std::string TextOf(const std::string& name) { return t.ui.Find<Engine::UiText>(name)->Text(); }

    EngineTest::UiTestScene t;
    std::unique_ptr<ContentDatabase> content;
    MainInterfaceView::Widgets main;
    IdleBuilder builder;
    // Owned by its scene object; this is only a handle for the tests.
    ShopController* shop = nullptr;
    PlayerCurrencyData wallet;
};

}  // namespace

TEST_F(ShopViewFixture, TheStatusBarShowsTheBalancesAndNoFrogsYet) {
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(TextOf("PebblesCounter_text"), "5000");
    EXPECT_EQ(TextOf("ShinyPebblesCounter_text"), "50");
    EXPECT_EQ(TextOf("PopulationCounter_text"), "0");
    const Rect bar = At("StatusBar");
    for (const char* counter : {"PebblesCounter", "ShinyPebblesCounter", "PopulationCounter"}) {
        EXPECT_TRUE(Inside(At(counter), bar)) << counter;
    }
}

TEST_F(ShopViewFixture, TheMainButtonsAreOnScreenApartFromEachOtherAndTheBar) {
    ASSERT_NE(content, nullptr);
    const Rect screen{0, 0, t.ui.CanvasSize().x, t.ui.CanvasSize().y};
    const std::vector<std::string> buttons = {"_openShopButton",        "_openLandscapingButton",
                                              "_openPanelButton",       "_btnOpenMilestone",
                                              "_openDailyRewardButton", "_openSettingButton"};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_TRUE(Inside(At(buttons[i]), screen)) << buttons[i];
        EXPECT_FALSE(Overlap(At(buttons[i]), At("StatusBar"))) << buttons[i];
        // Starting at i + 1 compares each pair once: six buttons give 15 pairs.
        for (std::size_t j = i + 1; j < buttons.size(); ++j) {
            EXPECT_FALSE(Overlap(At(buttons[i]), At(buttons[j]))) << buttons[i] << " and " << buttons[j];
        }
    }
}

TEST_F(ShopViewFixture, TappingTheShopButtonOpensTheBuildingCards) {
    ASSERT_NE(content, nullptr);
    TapOn("_openShopButton");
    ASSERT_TRUE(Widget("ShopPanel").IsVisible());
    EXPECT_TRUE(Widget("_buildingTab_list").IsVisible());
    EXPECT_FALSE(Widget("_itemTab_list").IsVisible());

    const Rect list = At("_buildingTab_list");
    // Only the left and right edges are checked; a card may lie above or below the list's visible
    // area.
    for (GridShopSlot* slot : shop->BuildingSlots()) {
        const Rect card = At(slot->Object().Name());
        EXPECT_GE(card.x, list.x - 0.5f) << slot->Object().Name();
        EXPECT_LE(card.x + card.w, list.x + list.w + 0.5f) << slot->Object().Name();
    }
    // Offered buildings first, locked ones after them.
    EXPECT_TRUE(Widget("ShopSlot_Cafe").IsInteractableSelf());
    // A locked card still takes the press, but only to say why it cannot be bought.
    EXPECT_FALSE(Widget("ShopSlot_GuestCenter").Object().GetComponent<GridShopSlot>()->IsPurchasable());
    EXPECT_TRUE(Widget("ShopSlot_GuestCenter").Object().FindChild("Locked")->IsActiveSelf());
    // A smaller y is higher on the screen, so the offered house comes before the locked card.
    EXPECT_LT(At("ShopSlot_ResidentHouse").y, At("ShopSlot_GuestCenter").y);
}

TEST_F(ShopViewFixture, BuyingAPebblePackThroughThePanels) {
    ASSERT_NE(content, nullptr);
    TapOn("_openShopButton");
    TapOn("_itemTab");
    ASSERT_TRUE(Widget("_itemTab_list").IsVisible());
    TapOn("ShopItem_Pebble_Pouch");
    // Tapping an item only opens its info panel; the balances change with the purchase button
    // there.
    ASSERT_TRUE(Widget("_shopInfoPanelGO").IsVisible());
    EXPECT_EQ(TextOf("_shopInfoPanelTitleText"), "Pebble Pouch");
    EXPECT_EQ(TextOf("_shopInfoPanelShinyPebblesPriceTag_text"), "10");

    TapOn("_shopInfoPanelPurchaseButton");
    EXPECT_FALSE(Widget("_shopInfoPanelGO").IsVisible());
    EXPECT_EQ(TextOf("PebblesCounter_text"), "6000");
    EXPECT_EQ(TextOf("ShinyPebblesCounter_text"), "40");

    TapOn("_closeShopButton");
    EXPECT_FALSE(Widget("ShopPanel").IsVisible());
}

TEST_F(ShopViewFixture, ALockedCardKeepsItsNameReadableUnderTheLockedWord) {
    ASSERT_NE(content, nullptr);
    TapOn("_openShopButton");
    Engine::SceneObject& card = Widget("ShopSlot_GuestCenter").Object();
    Engine::SceneObject* locked = card.FindChild("Locked");
    ASSERT_NE(locked, nullptr);
    ASSERT_TRUE(locked->IsActiveSelf());
    // Searched from this card downwards, so a label with the same name on another card cannot be
    // picked up.
    Engine::SceneObject* word = locked->FindInTree("LockedText");
    Engine::SceneObject* name = card.FindInTree("Name");
    ASSERT_NE(word, nullptr);
    ASSERT_NE(name, nullptr);
    // One layout pass before both reads, so the two rectangles belong to the same arrangement.
    t.ui.Layout();
    const Rect wordRect = word->GetComponent<Engine::UiText>()->ReferenceRect();
    const Rect nameRect = name->GetComponent<Engine::UiText>()->ReferenceRect();
    EXPECT_FALSE(Overlap(wordRect, nameRect));
    EXPECT_TRUE(Inside(wordRect, At("ShopSlot_GuestCenter")));
    // The label shows the display name, which differs from the GuestCenter in the widget's name,
    // and locking must not blank or replace it.
    EXPECT_EQ(name->GetComponent<Engine::UiText>()->Text(), "Guest Lodge");
}
