/*
 * Builds the widgets of the food-cart tab in code and hands them to FoodcartUITab as a filled
 * Authored struct. The left side shows the offer on sale with its buy button and timer, the right
 * side the level's possible offers with the redraw button. Texts, pictures and amounts that depend
 * on the trade start empty, and the ListingObjUI components keep pointers to those widgets so they
 * can be filled later. A separate lookup finds the price of a redraw in the building data.
 */
#include "buildings/FoodcartTabView.h"

#include "buildings/SO_BuildingGeneralData.h"
#include "buildings/SO_BuildingStaticDatas.h"
#include "buildings/SO_BuildingUniqueFunctionData_FoodcartTrade.h"
#include "core/Tr.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiScrollList.h"
#include "engine/ui/UiStack.h"
#include "engine/ui/UiText.h"
#include "shop/ListingObjUI.h"
#include "shop/ListingObjUITimer.h"
#include "shop/ListingPoolUI.h"
#include "ui/PanelLook.h"

namespace Mirewick::World {

namespace {

using Engine::UiAnchor;
using Engine::UiLayout;
using Look = PanelLook;

// Shared by the offer template and the grid's cell size, so that a card fills its cell exactly.
constexpr Engine::Vec2 OFFER_SIZE{120.0f, 140.0f};

/// A wide button whose caption is a price: the word over the currency picture and the amount,
/// which stand side by side, centred.
ListingObjUI& PriceButton(Engine::SceneObject& parent, const std::string& name, const std::string& colour,
                          const std::string& caption, const UiLayout& layout) {
    // The button's own caption stays empty because the caption and the price are laid out as
    // children of its face.
    Engine::UiButton& button = Look::WideButton(parent, name, colour, "", layout);
    Engine::SceneObject& face = button.Object();
    auto& lines = face.CreateChild(name + "_face");
    auto& column = Engine::UiStack::Column(lines, UiLayout::Stretch(14, 6, 14, 14), 2.0f);
    column.SetAlignment(Engine::UiStack::Align::Start, Engine::UiStack::Align::Center);
    // The width less 28 matches the 14 units of inset on either side of the column.
    Look::Label(lines, name + "_caption", caption, 36.0f, UiLayout::Sized({layout.size.x - 28, 44}),
                Look::WHITE)
        .SetShrinkToFit(24.0f);
    auto& price = lines.CreateChild(name + "_price");
    auto& row = Engine::UiStack::Row(price, UiLayout::Sized({layout.size.x - 28, 52}), 8.0f);
    row.SetFitContent(false);
    auto& icon = Look::Picture(price, name + "_icon", Engine::Sprite("ui/pebble.svg", {96, 96}),
                               UiLayout::Sized({48, 48}));
    // For a button 240 wide the row is 212 and this label at most 150; with the 48 icon and the
    // gap of 8 that makes 206, which fits. A layout must be well over 90 wide, or the label has no
    // room.
    auto& amount =
        Look::Label(price, name + "_text", "", 42.0f, UiLayout::Sized({layout.size.x - 90, 52}), Look::WHITE);
    // The label takes the width of its text, so the icon and a short amount are centred together
    // as one group, not spread over the row.
    amount.SetSizeToContent(true);
    amount.SetShrinkToFit(26.0f);
    // The component sits on the button's own object and receives the button too, unlike the plain
    // offer cards, which pass only a text and an icon.
    return face.AddComponent<ListingObjUI>(&amount, &icon, &button);
}

}  // namespace

// The builder captures nothing, so each use of the template makes an independent card under the
// given parent. In the card's height of 140 the icon covers 10 to 90 and the amount 90 to 134, so
// the two meet without overlapping; changing OFFER_SIZE means checking these numbers again.
Engine::ObjectTemplate FoodcartTabView::OfferTemplate() {
    return {"FoodcartOffer", [](Engine::Scene& scene, Engine::SceneObject* parent) -> Engine::SceneObject& {
                Engine::SceneObject& root = scene.CreateObject("FoodcartOffer", parent);
                root.AddComponent<Engine::UiPanel>(Look::SlotPicture(), UiLayout::At({}, {}, OFFER_SIZE))
                    .SetBlocksPointer(false);
                auto& icon = Look::Picture(root, "Icon", Engine::Sprite(),
                                           UiLayout::At(UiAnchor::Top, {0, 10}, {80, 80}, {0.5f, 0}));
                auto& amount = Look::Label(root, "Amount", "", 34.0f,
                                           UiLayout::At(UiAnchor::Bottom, {0, -6}, {110, 44}, {0.5f, 1}));
                amount.SetShrinkToFit(24.0f);
                root.AddComponent<ListingObjUI>(&amount, &icon);
                return root;
            }};
}

// The scene objects belong to the board's tree, and the returned struct only points at them, so it
// must not be used after the board is gone.
FoodcartUITab::Authored FoodcartTabView::Build(Engine::SceneObject& board, const UiLayout& area) {
    FoodcartUITab::Authored a;
    auto& tab = board.CreateChild("_foodcartTabUI");
    tab.AddComponent<Engine::UiPanel>(Look::BoardPicture(), area).SetBlocksPointer(false);
    a.ui = &tab;

    // The offer on sale, on the left.
    Look::Label(tab, "_foodcartOnSaleTitle", Tr("On sale now"), 40.0f,
                UiLayout::At(UiAnchor::TopLeft, {40, 30}, {300, 52}, {0, 0}));
    auto& card = tab.CreateChild("_foodcartItemOnSale");
    // In the card's height of 220 the icon ends at 152 and the amount starts at 156, so a larger
    // icon would run into the text.
    card.AddComponent<Engine::UiPanel>(Look::SlotPicture(),
                                       UiLayout::At(UiAnchor::TopLeft, {70, 90}, {240, 220}, {0, 0}))
        .SetBlocksPointer(false);
    auto& icon = Look::Picture(card, "_foodcartItemIcon", Engine::Sprite(),
                               UiLayout::At(UiAnchor::Top, {0, 16}, {136, 136}, {0.5f, 0}));
    auto& amount =
        Look::Label(card, "_foodcartItemAmount", "", 44.0f,
                    UiLayout::At(UiAnchor::BottomRight, {-16, -8}, {120, 56}, {1, 1}), Look::WHITE);
    amount.SetAlignment(Engine::UiTextAlign::Right);
    amount.SetShrinkToFit(28.0f);
    a.currentItemSale = &card.AddComponent<ListingObjUI>(&amount, &icon);
    auto& sold = card.CreateChild("_foodcartSoldGO");
    auto& shade = sold.AddComponent<Engine::UiImage>(Engine::Sprite(), UiLayout::Stretch(8, 8, 8, 8));
    shade.SetColor({0.2f, 0.15f, 0.1f, 0.55f});
    // Laid over the offer on purpose: it is gone.
    shade.SetOverlapsSiblings(true);
    Look::Label(sold, "_foodcartSoldText", Tr("Sold"), 60.0f, UiLayout::Stretch(), Look::WHITE);
    // Starts hidden; soldGO is handed out so the tab can show the shade and its text together by
    // switching this one object.
    sold.SetActive(false);
    a.soldGO = &sold;

    a.purchaseButton = &PriceButton(tab, "_foodcartPurchaseButton", "green", Tr("Buy"),
                                    UiLayout::At(UiAnchor::TopLeft, {70, 330}, {240, 120}, {0, 0}));
    a.timer = &Look::TimerBar(tab, "_foodcartTimer",
                              UiLayout::At(UiAnchor::TopLeft, {40, 480}, {300, 52}, {0, 0}), 32.0f);

    // Every offer of the level, on the right, and the redraw.
    Look::Label(tab, "_foodcartListTitle", Tr("The cart may offer"), 36.0f,
                UiLayout::At(UiAnchor::TopRight, {-30, 30}, {460, 52}, {1, 0}), Look::SOFT_INK);
    auto& list = tab.CreateChild("_foodcartListItem")
                     .AddComponent<Engine::UiGridLayout>(
                         UiLayout::At(UiAnchor::TopRight, {-30, 90}, {460, 300}, {1, 0}));
    // Three cells of 120 with two gaps of 12 take 384 of the list's width of 460; a fourth column
    // would need 516 and not fit.
    list.SetCellSize(OFFER_SIZE);
    list.SetSpacing({12, 12});
    list.SetColumns(3);
    list.SetPadding(14, 0, 0, 0);
    // The pool gets the template and the grid's object as parent, so the cards it creates are
    // placed by the grid.
    a.listItem = &tab.AddComponent<ListingPoolUI>(OfferTemplate(), &list.Object());
    a.refreshNowButton = &PriceButton(tab, "_foodcartRefreshNowButton", "yellow", Tr("New offer"),
                                      UiLayout::At(UiAnchor::TopRight, {-110, 410}, {300, 120}, {1, 0}));

    // The whole tab is built inactive, so nothing of it shows until it is activated.
    tab.SetActive(false);
    return a;
}

// Takes the first food cart in catalogue order that has a price, whatever its level. The result
// points into the building data and is not a copy, so it lives only as long as that data. Null
// means no cart has a redraw price, and the caller must allow for it.
const SO_PurchaseItemData* FoodcartTabView::RefreshNowPrice(const SO_BuildingStaticDatas& buildings) {
    for (const SO_BuildingGeneralData* general : buildings.BuildingDatas) {
        // Null entries are skipped, and the cast gives null both for a building without a unique
        // effect and for one with a different kind of effect.
        const auto* cart =
            general ? dynamic_cast<const SO_BuildingUniqueFunctionData_FoodcartTrade*>(general->UniqueEffect)
                    : nullptr;
        if (cart && !cart->RefreshNowPrices.Prices.empty()) {
            return &cart->RefreshNowPrices;
        }
    }
    return nullptr;
}

}  // namespace Mirewick::World
