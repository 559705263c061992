/*
 * Plays the backpack panel through its real widgets: a test taps buttons at their laid-out
 * positions and reads back which cards are visible and what they show. The fixture loads the
 * shipped items, writes a save with bread and tea, and builds the interface, panel and manager on
 * one canvas. The first test covers opening, order and closing. The second changes the backpack
 * while the panel is closed and expects the cards to match at the next opening.
 */
#include "app/GameContent.h"
#include "persistence/BackpackPanelView.h"
#include "persistence/ItemsContentSection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ContentDatabase.h"
#include "core/StaticEventsManager.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTestScene.h"
#include "engine/ui/UiText.h"
#include "persistence/SaveTestSupport.h"
#include "persistence/StaticPlayerBackpack.h"
#include "ui/MainInterfaceView.h"

namespace Mirewick::World {
namespace {

using Engine::Rect;
using Engine::Vec2;

// A std::string and not a bare literal, so that a path can be appended with +.
const std::string SOURCE_DIR = MIREWICK_SOURCE_DIR;

// Allows half a unit on each side, so rounding in the layout does not fail a test. With an outer
// left edge of 10 and a width of 100, an inner rectangle may reach from 9.5 to 110.5.
bool Inside(Rect inner, Rect outer) {
    const float slack = 0.5f;
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.w <= outer.x + outer.w + slack && inner.y + inner.h <= outer.y + outer.h + slack;
}

/// The main interface and the backpack panel as the scene assembly makes them, on the shipped
/// items, with a save in which the player holds some of them; played with real taps.
struct BackpackViewFixture : SaveTestSupport::StoreFixture {
    // The order matters: the save is filled before the manager exists, so the manager starts on a
    // backpack that already has items, and the main interface comes before the panel, which needs
    // its open button.
    void SetUp() override {
        StoreFixture::SetUp();
        StaticEventsManager::Initialize();
        ContentErrors errors;
        content = GameContent::Load(SOURCE_DIR + "/content", "", errors);
        // A fatal failure here leaves SetUp early, and GoogleTest then skips the test body but
        // still runs TearDown.
        ASSERT_NE(content, nullptr) << errors.Report();
        StaticJsonPrefs::SetInt("Backpack_Item_ID_Data_Key_IDX:Bread", 3);
        StaticJsonPrefs::SetInt("Backpack_Item_ID_Data_Key_IDX:Tea", 12);

        Engine::SceneObject& canvas = t.scene.CreateObject("Canvas");
        main = MainInterfaceView::Build(canvas);
        BackpackManager::References refs = BackpackPanelView::Build(canvas, main.openBackpackButton);
        // Points into the loaded content, which is kept in a member so that it lives on after
        // SetUp returns.
        refs.itemDataStorage = &content->Require<Mirewick::ItemsContentSection>().Storage();
        manager = &t.scene.CreateObject("BackpackManager").AddComponent<BackpackManager>(std::move(refs));
        t.Frame();
    }
    void TearDown() override {
        // The backpack is released while the store is still set up, the reverse of the order in
        // which they came into use.
        StaticPlayerBackpack::Release();
        StoreFixture::TearDown();
    }

    Engine::UiWidget* Widget(const std::string& name) { return t.ui.Find(name); }
    // False for a missing widget as well as for a hidden one, so a negative check does not tell
    // the two apart.
    bool Shown(const std::string& name) {
        Engine::UiWidget* w = Widget(name);
        return w != nullptr && w->IsVisible();
    }
    Rect At(const std::string& name) {
        // Brings the layout up to date first, so the rectangle reflects changes made since the
        // last frame. The widget must exist, because the result of the search is used unchecked.
        t.ui.Layout();
        return Widget(name)->ReferenceRect();
    }
    /// Taps the middle of a widget once the panel's opening pop has settled.
    void TapOn(const std::string& name) {
        // The position is read only after these frames, because a rectangle measured during the
        // animation could put the tap in the wrong place.
        for (int i = 0; i < 30; ++i) {
            t.Frame();
        }
        const Rect r = At(name);
        // For a widget at x 100 with a width of 40, the tap lands at x 120.
        t.Tap({r.x + r.w / 2.0f, r.y + r.h / 2.0f});
    }
    // Follows the chain from slot to child to component without null checks, so a test should
    // first assert that the slot is shown.
    std::string AmountOn(const std::string& slot) {
        return Widget(slot)->Object().FindChild("Amount")->GetComponent<Engine::UiText>()->Text();
    }
    std::string IconOn(const std::string& slot) {
        return Widget(slot)->Object().FindChild("Icon")->GetComponent<Engine::UiImage>()->GetSprite().path;
    }

    EngineTest::UiTestScene t;
    std::unique_ptr<ContentDatabase> content;
    MainInterfaceView::Widgets main;
    BackpackManager* manager = nullptr;
};

}  // namespace

TEST_F(BackpackViewFixture, TheBackpackButtonOpensTheHeldItemsAndCloseHidesThem) {
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(Shown("BackpackPanel"));
    TapOn("_openPanelButton");
    ASSERT_TRUE(Shown("BackpackPanel"));

    // Backpack order: tea comes first in the item list, bread second.
    ASSERT_TRUE(Shown("BackpackSlot_Tea"));
    // Fatal, since the reads below would go through a null pointer if the card were missing.
    ASSERT_TRUE(Shown("BackpackSlot_Bread"));
    EXPECT_EQ(AmountOn("BackpackSlot_Tea"), "x12");
    EXPECT_EQ(AmountOn("BackpackSlot_Bread"), "x3");
    EXPECT_EQ(IconOn("BackpackSlot_Bread"), "items/Bread.svg");
    EXPECT_FALSE(Shown("BackpackSlot_Book")) << "items not held are not shown";
    EXPECT_FALSE(Shown("BackpackEmptyText"));
    const Rect tea = At("BackpackSlot_Tea");
    const Rect bread = At("BackpackSlot_Bread");
    EXPECT_LT(tea.x, bread.x) << "side by side in the grid, in backpack order";
    // Equal y values put both cards in one row; the smaller x alone would also fit cards on
    // different rows.
    EXPECT_EQ(tea.y, bread.y);
    EXPECT_TRUE(Inside(tea, At("BackpackList")));
    EXPECT_TRUE(Inside(bread, At("BackpackList")));

    TapOn("_closePanelButton");
    EXPECT_FALSE(Shown("BackpackPanel"));
}

// Two cards are needed before and after the first change: tea and bread, then bread and honey. A
// card made for one item therefore has to be renamed for another.
TEST_F(BackpackViewFixture, CardsFollowTheBackpackEachTimeThePanelOpens) {
    ASSERT_NE(manager, nullptr);
    // Despite its name, this call also takes the items out, so it changes the backpack and does
    // not merely test it. Removing 12 of 12 leaves no tea.
    ASSERT_TRUE(StaticPlayerBackpack::IsValidDecrease(
        {content->Require<Mirewick::ItemsContentSection>().Storage().FindItem("Tea"), 12}));
    ASSERT_TRUE(StaticPlayerBackpack::IsValidIncrease(
        {content->Require<Mirewick::ItemsContentSection>().Storage().FindItem("Honey"), 2}));
    TapOn("_openPanelButton");

    EXPECT_FALSE(Shown("BackpackSlot_Tea")) << "taken out to the last one";
    ASSERT_TRUE(Shown("BackpackSlot_Honey")) << "the reused card takes the name of its new item";
    EXPECT_EQ(AmountOn("BackpackSlot_Honey"), "x2");
    // The check for visibility would also pass for a hidden card still named after tea, so the
    // name itself is searched for.
    EXPECT_EQ(t.ui.FindAll("BackpackSlot_Tea").size(), 0u) << "no card keeps an old name";
    TapOn("_closePanelButton");

    // Takes out the remaining 3 bread, and the next call the 2 honey, so the panel opens on a
    // backpack that had items before, not on one that was never filled.
    ASSERT_TRUE(StaticPlayerBackpack::IsValidDecrease(
        {content->Require<Mirewick::ItemsContentSection>().Storage().FindItem("Bread"), 3}));
    ASSERT_TRUE(StaticPlayerBackpack::IsValidDecrease(
        {content->Require<Mirewick::ItemsContentSection>().Storage().FindItem("Honey"), 2}));
    TapOn("_openPanelButton");
    EXPECT_FALSE(Shown("BackpackSlot_Bread"));
    EXPECT_FALSE(Shown("BackpackSlot_Honey"));
    EXPECT_TRUE(Shown("BackpackEmptyText")) << "an empty backpack says so";
}

}  // namespace Mirewick::World
