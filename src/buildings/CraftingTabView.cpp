/*
 * Builds the widgets of the crafting tab and the template of its recipe rows, without any crafting
 * logic. Build lays out the batch on the left and the scrolling list on the right, and returns
 * pointers to the parts in an Authored record that CraftingUITab fills and switches. Some widgets
 * share one spot, so the tab has to show them in turn. Rows are not made here: the record carries
 * the row template, and the tab instantiates it under the grid.
 */
#include "buildings/CraftingTabView.h"

#include "buildings/CraftingSlotUI.h"
#include "core/Tr.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiScrollList.h"
#include "engine/ui/UiText.h"
#include "shop/ListingObjUI.h"
#include "shop/ListingObjUITimer.h"
#include "ui/PanelLook.h"

namespace Mirewick::World {

namespace {

using Engine::UiAnchor;
using Engine::UiLayout;
using Look = PanelLook;

constexpr Engine::Color TIMER_INK{0.25f, 0.45f, 0.3f, 1.0f};

}  // namespace

// The returned function builds a new row on each call and hands its widgets to CraftingSlotUI as
// pointers, so the row component does not look them up by name.
Engine::ObjectTemplate CraftingTabView::SlotTemplate() {
    return {"CraftingSlot", [](Engine::Scene& scene, Engine::SceneObject* parent) -> Engine::SceneObject& {
                Engine::SceneObject& root = scene.CreateObject(CraftingSlotUI::FREE_SLOT_NAME, parent);
                auto& button =
                    root.AddComponent<Engine::UiButton>(Look::SlotPicture(), UiLayout::At({}, {}, ROW_SIZE));
                button.SetSliced(true);
                auto& icon = Look::Picture(root, "Icon", Engine::Sprite(),
                                           UiLayout::At(UiAnchor::Left, {18, 0}, {92, 92}, {0, 0.5f}));
                auto& name = Look::Label(root, "Name", "", 38.0f,
                                         UiLayout::At(UiAnchor::TopLeft, {126, 10}, {400, 48}, {0, 0}));
                name.SetAlignment(Engine::UiTextAlign::Left);
                // The name may shrink from 38 to 26 to fit its 400 wide label, which ends at 526
                // in the 540 wide row.
                name.SetShrinkToFit(26.0f);
                Look::Picture(root, "ClockIcon", Engine::Sprite("ui/icon_clock.svg", {128, 128}),
                              UiLayout::At(UiAnchor::BottomLeft, {126, -14}, {44, 44}, {0, 1}));
                // Starts at 176, just past the clock picture, which covers 126 to 170.
                auto& timer =
                    Look::Label(root, "Timer", "", 34.0f,
                                UiLayout::At(UiAnchor::BottomLeft, {176, -12}, {170, 48}, {0, 1}), TIMER_INK);
                timer.SetAlignment(Engine::UiTextAlign::Left);
                timer.SetShrinkToFit(24.0f);
                Engine::SceneObject& priceSpot =
                    Look::Group(root, "PriceSpot",
                                UiLayout::At(UiAnchor::BottomRight, {-20, -12}, {170, 52}, {1, 1}))
                        .Object();
                // The tag starts with a pebble picture; SetPriceIcon puts the recipe's own
                // currency in its place.
                ListingObjUI& price = Look::PriceTag(priceSpot, "Price", "pebble", {170, 52}, 38.0f);
                root.AddComponent<CraftingSlotUI>(&button, &icon, &name, &timer, &price);
                return root;
            }};
}

CraftingUITab::Authored CraftingTabView::Build(Engine::SceneObject& board, const UiLayout& area) {
    CraftingUITab::Authored a;
    auto& tab = board.CreateChild("_craftingTabUI");
    tab.AddComponent<Engine::UiPanel>(Look::BoardPicture(), area).SetBlocksPointer(false);
    a.panelTab = &tab;

    // The batch.
    a.normalBorder = Look::SlotPicture();
    // Both frames are kept in the record because the tab swaps the border's sprite when a batch
    // finishes and puts the normal one back on the next rebuild.
    a.completeBorder = Look::Sliced("ui/slot_done.svg", {160, 160}, 32);
    a.itemIconBorder =
        &tab.CreateChild("_craftingItemIconBorder")
             .AddComponent<Engine::UiImage>(a.normalBorder,
                                            UiLayout::At(UiAnchor::TopLeft, {50, 40}, {240, 220}, {0, 0}));
    a.itemIconBorder->SetSliced(true);
    a.itemIconBorder->SetBlocksPointer(false);
    Engine::SceneObject& frame = a.itemIconBorder->Object();
    // The picture keeps clear of the amount in the bottom corner.
    a.itemIconImage = &Look::Picture(frame, "_craftingItemIconImage", Engine::Sprite(),
                                     UiLayout::At(UiAnchor::Top, {0, 14}, {136, 136}, {0.5f, 0}));
    // Only the object is kept, since the mark is just switched on and off.
    a.completedCheckMark =
        &Look::Picture(frame, "_craftingCompletedCheckMark", Engine::Sprite("ui/icon_ok.svg", {128, 128}),
                       UiLayout::At(UiAnchor::TopRight, {18, -18}, {80, 80}, {1, 0}))
             .Object();
    a.craftingItemAmountText =
        &Look::Label(frame, "_craftingItemAmount", "", 44.0f,
                     UiLayout::At(UiAnchor::BottomRight, {-16, -8}, {120, 56}, {1, 1}), Look::WHITE);
    a.craftingItemAmountText->SetAlignment(Engine::UiTextAlign::Right);
    a.craftingItemAmountText->SetShrinkToFit(28.0f);
    // The hint covers 285 to 465 from the top and so overlaps the countdown (from 285) and the two
    // buttons (from 360); it has to be hidden whenever one of them shows.
    auto& hint = Look::Label(tab, "_craftingIdleHint", Tr("Pick a recipe to craft"), 38.0f,
                             UiLayout::At(UiAnchor::TopLeft, {40, 285}, {260, 180}, {0, 0}), Look::SOFT_INK);
    hint.SetWrap(true);
    hint.SetShrinkToFit(26.0f);
    hint.SetAlignment(Engine::UiTextAlign::Center, Engine::UiTextVerticalAlign::Top);
    a.idleHint = &hint.Object();
    a.craftingTimerUI = &Look::TimerBar(tab, "_craftingTimerUI",
                                        UiLayout::At(UiAnchor::TopLeft, {40, 285}, {260, 48}, {0, 0}), 32.0f);
    // Same place and size as the collect button: a batch is either skipped or collected, so at
    // most one of the two may be visible.
    a.skipTimeButton =
        &Look::WideButton(tab, "_craftingSkipTimeButton", "yellow", Tr("Finish now"),
                          UiLayout::At(UiAnchor::TopLeft, {40, 360}, {260, 110}, {0, 0}), 40.0f);
    a.collectButton =
        &Look::WideButton(tab, "_craftingCollectButton", "green", Tr("Collect"),
                          UiLayout::At(UiAnchor::TopLeft, {40, 360}, {260, 110}, {0, 0}), 44.0f);
    a.skipTimeButton->SetVisible(false);
    a.collectButton->SetVisible(false);

    // The recipes.
    auto& list = tab.CreateChild("_craftingRecipeList")
                     .AddComponent<Engine::UiScrollList>(
                         UiLayout::At(UiAnchor::TopRight, {-24, 24}, {ROW_SIZE.x + 20, 522}, {1, 0}));
    auto& grid = list.Object()
                     .CreateChild("_craftingSlotParent")
                     .AddComponent<Engine::UiGridLayout>(UiLayout::Stretch());
    grid.SetCellSize(ROW_SIZE);
    grid.SetSpacing({0, 12});
    grid.SetColumns(1);
    // The 10 on either side and the 540 wide row add up to the list's width of ROW_SIZE.x + 20 =
    // 560.
    grid.SetPadding(10, 6, 10, 6);
    // The grid's size follows its rows, so the list has something to scroll once they exceed its
    // height of 522.
    grid.SetFitContent(true);
    a.listParent = &grid.Object();
    a.craftingSlotTemplate = SlotTemplate();

    // Stays hidden until CraftingUITab::SetActiveTab shows it.
    tab.SetActive(false);
    return a;
}

}  // namespace Mirewick::World
