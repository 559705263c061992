/*
 * Builds the pond panel's widgets in code, as two separate trees that both start hidden: the list
 * with its cards, and the full-screen drawing layer with a bar at the top and bottom. Each tree
 * fills in the `Authored` struct of the component that will run it, `LandscapingManager` or
 * `LandscapingDrawBuilder`, so no behaviour is wired here. `Build` comes first and `ApplyContent`
 * then adds shop data and sounds, which has to happen before the manager is constructed, since it
 * takes its struct by value. A further template makes the marker for tiles picked for removal.
 */
#include "ponds/LandscapingPanelView.h"

#include <string>

#include "buildings/ButtonTab.h"
#include "core/Tr.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Sprite.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiScrollList.h"
#include "engine/ui/UiStack.h"
#include "engine/ui/UiText.h"
#include "shop/ListingObjUI.h"
#include "shop/ShopContentSection.h"
#include "shop/ShopPanelView.h"
#include "ui/PanelLook.h"
#include "world/GridObject.h"
#include "world/GridSnap.h"

namespace Mirewick::World {

namespace {

using Engine::UiAnchor;
using Engine::UiLayout;
using Engine::Vec2;

// The sizes depend on one another: two cells and their gap have to fit the 1000-wide board or bar.
// Cards take 2 × 300 + 40 = 640, bar buttons 630, tabs 590 and price tags 510.
constexpr Vec2 BOARD_SIZE{1000.0f, 1000.0f};
constexpr Vec2 CARD_SIZE{300.0f, 420.0f};
constexpr Vec2 CARD_SPACING{40.0f, 30.0f};
constexpr Vec2 BAR_BUTTON_SIZE{300.0f, 120.0f};
constexpr Vec2 TAB_SIZE{280.0f, 100.0f};
constexpr Vec2 TAG_SIZE{240.0f, 72.0f};
constexpr float BAR_SPACING = 30.0f;
/// The marker of a tile picked for removal, whatever the cell under it says.
constexpr Engine::Color REMOVAL_TINT{0.95f, 0.3f, 0.25f, 0.7f};

// Makes a bold label that lets presses through, so text on a button does not swallow the click.
// Only the two light colours get an outline, which keeps them readable on coloured pictures; dark
// ink goes without.
Engine::UiText& Caption(Engine::SceneObject& parent, const std::string& name, const std::string& text,
                        float size, const UiLayout& layout, Engine::Color color) {
    auto& label = parent.CreateChild(name).AddComponent<Engine::UiText>(text, size, layout);
    label.SetBold(true);
    label.SetColor(color);
    label.SetBlocksPointer(false);
    if (color == PanelLook::WHITE || color == PanelLook::CREAM) {
        label.SetOutline(3.5f, PanelLook::OUTLINE);
    }
    return label;
}

/// A row or column of equal cells, sized for `cells` of them and centred where it is anchored.
Engine::UiGridLayout& Cells(Engine::SceneObject& parent, const std::string& name, Vec2 anchorAndPivot,
                            float y, Vec2 cell, int columns, int rows, Vec2 spacing) {
    // There is one gap fewer than there are cells, so `columns` and `rows` must be at least 1. Two
    // cards of 300 × 420 with a gap of 40 give 640 × 420.
    const Vec2 size{cell.x * float(columns) + spacing.x * float(columns - 1),
                    cell.y * float(rows) + spacing.y * float(rows - 1)};
    auto& grid = parent.CreateChild(name).AddComponent<Engine::UiGridLayout>(
        UiLayout::At(anchorAndPivot, {0.0f, y}, size, anchorAndPivot));
    grid.SetCellSize(cell);
    grid.SetSpacing(spacing);
    grid.SetColumns(columns);
    return grid;
}

/// A wide button with an icon before its word, greyed while it cannot be pressed.
Engine::UiButton& WideButton(Engine::SceneObject& row, const std::string& name, const std::string& colour,
                             const std::string& icon, const std::string& caption) {
    // The button stretches over its parent and has no size of its own, so `row` should be a grid
    // from `Cells`, whose cell size it takes.
    auto& button = row.CreateChild(name).AddComponent<Engine::UiButton>(PanelLook::ButtonPicture(colour),
                                                                        UiLayout::Stretch());
    button.SetSliced(true);
    button.SetDisabledSprite(PanelLook::ButtonPicture("grey"));
    auto& picture =
        button.Object()
            .CreateChild(name + "_icon")
            .AddComponent<Engine::UiImage>(Engine::Sprite("ui/" + icon + ".svg", {128, 128}),
                                           UiLayout::At(UiAnchor::Left, {18, -2}, {76, 76}, {0, 0.5f}));
    picture.SetPreserveAspect(true);
    picture.SetBlocksPointer(false);
    // The left margin of 100 clears the icon, which starts at 18 and is 76 wide, so it ends at 94.
    // A long translation shrinks from 42 down to 26 before it runs out of room.
    Caption(button.Object(), name + "_label", caption, 42.0f, UiLayout::Stretch(100, 0, 16, 8),
            PanelLook::WHITE)
        .SetShrinkToFit(26.0f);
    return button;
}

/// A mode tab: lit (yellow) while its mode is on.
ButtonTab& ModeTab(Engine::SceneObject& row, const std::string& name, const std::string& icon,
                   const std::string& caption) {
    // The button starts blue, the same picture as the tab's off state, so a tab looks unlit until
    // its mode is chosen.
    Engine::UiButton& button = WideButton(row, name, "blue", icon, caption);
    ButtonTab::Authored look;
    look.isBorderTransition = true;
    // The button serves as both the border image and the pressed widget, so switching modes swaps
    // the picture of the whole button and needs no separate frame.
    look.tabBorderImage = &button;
    look.tabBorderOn = PanelLook::ButtonPicture("yellow");
    look.tabBorderOff = PanelLook::ButtonPicture("blue");
    look.selfTabButton = &button;
    return button.Object().AddComponent<ButtonTab>(look);
}

/// A price tag: the currency picture and the amount beside it; hidden until something is priced.
ListingObjUI& PriceTag(Engine::SceneObject& row, const std::string& name, const std::string& currencyIcon) {
    Engine::SceneObject& tag = row.CreateChild(name);
    tag.AddComponent<Engine::UiWidget>(UiLayout::Stretch()).SetBlocksPointer(false);
    // The icon is a square as high as the tag, 72 × 72. The amount starts 8 further on, at 80,
    // which leaves it 160 of the tag's 240.
    auto& icon = tag.CreateChild(name + "_icon")
                     .AddComponent<Engine::UiImage>(
                         Engine::Sprite("ui/" + currencyIcon + ".svg", {96, 96}),
                         UiLayout::At(UiAnchor::Left, {0, 0}, {TAG_SIZE.y, TAG_SIZE.y}, {0, 0.5f}));
    icon.SetPreserveAspect(true);
    icon.SetBlocksPointer(false);
    auto& amount =
        Caption(tag, name + "_text", "0", 54.0f, UiLayout::Stretch(TAG_SIZE.y + 8, 0, 0, 0), PanelLook::INK);
    amount.SetAlignment(Engine::UiTextAlign::Left);
    amount.SetShrinkToFit(32.0f);
    auto& listing = tag.AddComponent<ListingObjUI>(&amount, &icon);
    // Hidden only after both parts are handed over. The "0" is a placeholder until the drawing
    // surface sets a price.
    listing.SetActive(false);
    return listing;
}

// Fills in the list's half of the manager's struct. The close button hangs on the board and not in
// the content column, so it takes no place among the stacked rows.
void BuildList(Engine::SceneObject& parent, LandscapingManager::Authored& a) {
    const PanelLook::Board panel = PanelLook::DimmedBoard(
        parent, LandscapingPanelView::LIST_NAME, "LandscapingBoard",
        UiLayout::At(UiAnchor::Center, {0, 30}, BOARD_SIZE), LandscapingPanelView::LIST_SORT_ORDER);
    a.ui = panel.root;
    Engine::SceneObject& board = *panel.board;
    a.animationPanel = panel.openAnimation;
    // One column: the title, the line under it, the pond cards and the removal button.
    Engine::SceneObject& content =
        PanelLook::TitledColumn(board, BOARD_SIZE.x, "LandscapingContent", "LandscapingTitle", Tr("Ponds"));
    auto& subtitle =
        Caption(content, "LandscapingSubtitle", Tr("Each new tile costs a little more than the last"), 38.0f,
                UiLayout::Sized({BOARD_SIZE.x - 80, 90}), PanelLook::SOFT_INK);
    // `Caption` makes every label bold, so the explanatory line undoes that. It may wrap, since a
    // translated sentence can be longer than the 920 it has across.
    subtitle.SetBold(false);
    subtitle.SetWrap(true);
    subtitle.SetShrinkToFit(26.0f);
    a.closeLandscapingButton = &PanelLook::CloseButton(board, "_closeLandscapingButton");

    // The grid starts empty. The manager instantiates the template under it once per pond item,
    // and each result must contain a `GridShopSlot` or that item gets no entry.
    auto& slots = Cells(content, "_pondSlotList", UiAnchor::Top, 0.0f, CARD_SIZE, 2, 1, CARD_SPACING);
    a.shopSlotParent = &slots.Object();
    a.shopSlotTemplate = ShopPanelView::GridSlotTemplate();
    content.CreateChild("LandscapingSpace")
        .AddComponent<Engine::UiWidget>(UiLayout::Sized({0, 0}, 1.0f))
        .SetBlocksPointer(false);

    // A grid of a single cell, there only to give the stretching button its 420 × 120 size.
    auto& actions = Cells(content, "LandscapingActions", UiAnchor::Bottom, 0.0f, {420.0f, 120.0f}, 1, 1, {});
    a.deletTileButton =
        &WideButton(actions.Object(), "_deletTileButton", "red", "icon_remove", Tr("Remove tiles"));
    panel.root->SetActive(false);
}

void BuildDrawing(Engine::SceneObject& parent, LandscapingDrawBuilder::Authored& a) {
    auto& root = parent.CreateChild(LandscapingPanelView::DRAWING_NAME);
    auto& layer = root.AddComponent<Engine::UiWidget>(UiLayout::FullScreen());
    // The root only groups the layer and sets its sort order, so it lets presses through. The
    // drawing surface beneath it is the part that catches them.
    layer.SetBlocksPointer(false);
    layer.SetSortOrder(LandscapingPanelView::DRAWING_SORT_ORDER);
    a.ui = &root;

    // Strokes land on this invisible layer; the bars over it keep their presses to themselves.
    a.drawingSurface =
        &root.CreateChild("_drawingSurface").AddComponent<Engine::UiWidget>(UiLayout::FullScreen());

    // The bars are created after the drawing surface so that they lie over it. Created earlier,
    // they would be covered by it and a press on a tab would paint.
    auto& top = root.CreateChild("LandscapingTopBar");
    top.AddComponent<Engine::UiPanel>(PanelLook::BoardPicture(),
                                      UiLayout::At(UiAnchor::Top, {0, 40}, {1000, 250}));
    // In the bar's 250 of height the tabs take 36 to 136 and the hint 162 to 222, so raising
    // either size eats into the gap of 26 between them.
    auto& tabs = Cells(top, "LandscapingModeTabs", UiAnchor::Top, 36.0f, TAB_SIZE, 2, 1, {BAR_SPACING, 0});
    a.drawModeButton = &ModeTab(tabs.Object(), "_drawModeButton", "icon_plus", Tr("Draw"));
    a.eraseModeButton = &ModeTab(tabs.Object(), "_eraseModeButton", "icon_undo", Tr("Erase"));
    // Starts empty because the text depends on the mode; `LandscapingDrawBuilder` writes it.
    a.hintText =
        &Caption(top, "LandscapingHint", "", 38.0f,
                 UiLayout::At(UiAnchor::Bottom, {0, -28}, {920, 60}, {0.5f, 1}), PanelLook::SOFT_INK);
    a.hintText->SetShrinkToFit(26.0f);

    auto& bottom = root.CreateChild("LandscapingBottomBar");
    // Positions grow downwards, so the negative offset lifts the bar 40 above the bottom edge of
    // the screen.
    bottom.AddComponent<Engine::UiPanel>(PanelLook::BoardPicture(),
                                         UiLayout::At(UiAnchor::Bottom, {0, -40}, {1000, 300}, {0.5f, 1}));
    // The tags take 36 to 108 of the bar's 300 and the buttons 140 to 260, which leaves 32 between
    // the two rows.
    auto& prices = Cells(bottom, "LandscapingPrices", UiAnchor::Top, 36.0f, TAG_SIZE, 2, 1, {BAR_SPACING, 0});
    a.pebblesPriceTag = &PriceTag(prices.Object(), "pebblesPriceTag", "pebble");
    a.shinyPebblesPriceTag = &PriceTag(prices.Object(), "shinyPebblesPriceTag", "shiny_pebble");
    // Buying and removing never show together, so two cells hold the three buttons.
    auto& buttons = Cells(bottom, "LandscapingButtons", UiAnchor::Bottom, -40.0f, BAR_BUTTON_SIZE, 2, 1,
                          {BAR_SPACING, 0});
    // Creation order sets the places: closing comes first, and removing and buying take turns in
    // the cell after it.
    a.closeButton = &WideButton(buttons.Object(), "_closeButton", "blue", "icon_close", Tr("Close"));
    a.destroyTileButton =
        &WideButton(buttons.Object(), "_destroyTileButton", "red", "icon_remove", Tr("Remove"));
    a.applyButton = &WideButton(buttons.Object(), "_applyButton", "green", "icon_ok", Tr("Buy"));
    root.SetActive(false);
}

}  // namespace

// The opening button belongs to the caller's own layout and is only passed on; null is accepted,
// as the manager skips buttons it was not given. The returned struct holds pointers into the tree
// under `parent` and does not own the widgets.
LandscapingPanelView::Widgets LandscapingPanelView::Build(Engine::SceneObject& parent,
                                                          Engine::UiButton* openLandscapingButton) {
    Widgets w;
    w.manager.openLandscapingButton = openLandscapingButton;
    BuildList(parent, w.manager);
    BuildDrawing(parent, w.drawing);
    return w;
}

void LandscapingPanelView::ApplyContent(Widgets& widgets, const ShopContentSection& content) {
    // Stores the address of the shop data inside `content`, so that section has to outlive the
    // manager.
    widgets.manager.pondsShopData = &content.PondShopData();
    widgets.manager.sfxOnOpenUI = content.SfxOnOpenUI();
    widgets.manager.sfxOnCloseUI = content.SfxOnCloseUI();
    widgets.manager.sfxOnItemSelected = content.SfxOnGridItemSelectedFromShop();
}

// Returns a recipe, not an object: each call of the function makes a fresh selector in the given
// scene. The lambda captures nothing, so the template can be kept and copied freely.
Engine::ObjectTemplate LandscapingPanelView::TileSelectorTemplate() {
    return {SELECTOR_TEMPLATE_NAME,
            [](Engine::Scene& scene, Engine::SceneObject* parent) -> Engine::SceneObject& {
                Engine::SceneObject& selector = scene.CreateObject(SELECTOR_TEMPLATE_NAME, parent);
                auto& grid = selector.AddComponent<GridObject>();
                // All three tints are the same, so the marker keeps its removal colour whichever
                // of them the snap picks.
                GridSnap& snap =
                    GridSnap::Create(selector, {0, 0}, Engine::Sprite("markers/footprint_blocked.svg"),
                                     {REMOVAL_TINT, REMOVAL_TINT, REMOVAL_TINT});
                grid.ModifyGridSnap({&snap}, {0.0f, 0.0f});
                return selector;
            }};
}

}  // namespace Mirewick::World
