#include "shop/ShopPanelView.h"

#include <string>
#include <vector>

#include "core/Tr.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Sprite.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiScrollList.h"
#include "engine/ui/UiStack.h"
#include "engine/ui/UiText.h"
#include "shop/GridShopSlot.h"
#include "shop/ItemShopSlot.h"
#include "shop/ListingObjUI.h"
#include "shop/ShopContentSection.h"
#include "ui/PanelLook.h"

namespace Mirewick {

namespace {

using Engine::UiAnchor;
using Engine::UiLayout;
using Engine::Vec2;
using Look = PanelLook;

constexpr Vec2 CARD_SIZE{300.0f, 420.0f};
constexpr Vec2 CARD_SPACING{20.0f, 24.0f};
constexpr float CARD_INNER = CARD_SIZE.x - 24.0f;
constexpr float PRICE_ROW_HEIGHT = 60.0f;
constexpr float TITLE_HEIGHT = 64.0f;
constexpr float COLUMN_SPACING = 4.0f;
/// The card's column keeps this much below its last row.
constexpr float CARD_BOTTOM_PADDING = 16.0f;
/// A locked card hides its price row, so its name is the column's last row: the word "Locked"
/// stands right above it, on the foot of the picture.
constexpr float LOCKED_WORD_LIFT = CARD_BOTTOM_PADDING + TITLE_HEIGHT + COLUMN_SPACING;
constexpr Vec2 BOARD_SIZE{1020.0f, 1560.0f};
constexpr float BOARD_INNER = BOARD_SIZE.x - 2.0f * PanelLook::BOARD_PADDING;

/// A card's frame: the whole card is the button; what it shows stands in one column on it.
Engine::UiButton& Card(Engine::Scene& scene, Engine::SceneObject* parent, const std::string& name,
                       Engine::SceneObject*& content) {
    Engine::SceneObject& root = scene.CreateObject(name, parent);
    auto& card = root.AddComponent<Engine::UiButton>(Look::SlotPicture(), UiLayout::At({}, {}, CARD_SIZE));
    card.SetSliced(true);
    content = &root.CreateChild("Content");
    auto& column =
        Engine::UiStack::Column(*content, UiLayout::Stretch(12, 10, 12, CARD_BOTTOM_PADDING), COLUMN_SPACING);
    column.SetAlignment(Engine::UiStack::Align::Start, Engine::UiStack::Align::Center);
    return card;
}

Engine::UiImage& CardIcon(Engine::SceneObject& content) {
    auto& icon = content.CreateChild("Icon").AddComponent<Engine::UiImage>(Engine::Sprite(),
                                                                           UiLayout::Sized({240, 0}, 1.0f));
    icon.SetPreserveAspect(true);
    icon.SetBlocksPointer(false);
    return icon;
}

Engine::UiText& CardTitle(Engine::SceneObject& content, const std::string& name) {
    auto& title = Look::Label(content, name, "", 33.0f, UiLayout::Sized({CARD_INNER, TITLE_HEIGHT}));
    title.SetWrap(true);
    title.SetShrinkToFit(22.0f);
    return title;
}

/// A row whose shown children stand side by side, centred: one price or two.
Engine::UiStack& CentredRow(Engine::SceneObject& object, Vec2 size, float spacing) {
    return Engine::UiStack::Row(object, UiLayout::Sized(size), spacing);
}

Engine::SceneObject& CardPrices(Engine::SceneObject& content) {
    return CentredRow(content.CreateChild("Price"), {CARD_INNER, PRICE_ROW_HEIGHT}, 10.0f).Object();
}

/// One tab: its button in the row under the title and its scrolling grid of cards, which takes
/// the rest of the board.
ShopController::ShopTab Tab(Engine::SceneObject& tabs, Engine::SceneObject& content, const std::string& name,
                            const std::string& caption) {
    ShopController::ShopTab tab;
    Engine::UiButton& button =
        Look::WideButton(tabs, name, "blue", caption, UiLayout::Sized({300, 100}), 40.0f);
    Engine::UiImage* face = &button;
    tab.TabButton = &button;
    tab.TabButtonState = [face](bool selected) {
        face->SetSprite(Look::ButtonPicture(selected ? "yellow" : "blue"));
    };

    auto& list = content.CreateChild(name + "_list")
                     .AddComponent<Engine::UiScrollList>(UiLayout::Sized({BOARD_INNER, 0}, 1.0f));
    auto& grid =
        list.Object().CreateChild(name + "_grid").AddComponent<Engine::UiGridLayout>(UiLayout::Stretch());
    grid.SetCellSize(CARD_SIZE);
    grid.SetSpacing(CARD_SPACING);
    grid.SetColumns(3);
    const float side = (BOARD_INNER - 3.0f * CARD_SIZE.x - 2.0f * CARD_SPACING.x) / 2.0f;
    grid.SetPadding(side, 10, side, 40);
    grid.SetFitContent(true);
    tab.TabListGO = &list.Object();
    tab.ListParent = &grid.Object();
    list.Object().SetActive(false);
    return tab;
}

}  // namespace

Engine::ObjectTemplate ShopPanelView::GridSlotTemplate() {
    return {
        "GridShopSlot", [](Engine::Scene& scene, Engine::SceneObject* parent) -> Engine::SceneObject& {
            Engine::SceneObject* content = nullptr;
            Engine::UiButton& card = Card(scene, parent, "GridShopSlot", content);
            Engine::SceneObject& root = card.Object();
            GridShopSlot::Authored a;
            a.btn = &card;
            // How many more may be built, in the top corner, over the picture's row.
            auto& header = content->CreateChild("Header").AddComponent<Engine::UiWidget>(
                UiLayout::Sized({CARD_INNER, 44}));
            header.SetBlocksPointer(false);
            a.txtBuildLeftAmount =
                &Look::Label(header.Object(), "LeftAmount", "", 40.0f, UiLayout::Stretch(), Look::WHITE);
            a.txtBuildLeftAmount->SetAlignment(Engine::UiTextAlign::Right);
            a.txtBuildLeftAmount->SetShrinkToFit(26.0f);
            a.txtBuildLeftAmount->SetVisible(false);
            a.imgIcon = &CardIcon(*content);
            a.txtBuildingName = &CardTitle(*content, "Name");
            a.priceParent = &CardPrices(*content);
            a.pebblesPriceTag = &Look::PriceTag(*a.priceParent, "PebblesPrice", "pebble", {200, 56}, 38.0f);
            a.shinnyPebblesPriceTag =
                &Look::PriceTag(*a.priceParent, "ShinyPebblesPrice", "shiny_pebble", {200, 56}, 38.0f);

            // A shade over the card with a word on it: milestones unlock the building. The word
            // stands above the name so that it never covers it; the object keeps one name in
            // every language for the scripts.
            auto& locked = root.CreateChild("Locked");
            auto& shade =
                locked.AddComponent<Engine::UiImage>(Engine::Sprite(), UiLayout::Stretch(8, 8, 8, 8));
            shade.SetColor({0.12f, 0.1f, 0.08f, 0.55f});
            shade.SetBlocksPointer(false);
            shade.SetOverlapsSiblings(true);
            Look::Label(locked, "LockedText", Tr("Locked"), 48.0f,
                        UiLayout::At(UiAnchor::Bottom, {0, -LOCKED_WORD_LIFT}, {260, 56}, {0.5f, 1}),
                        Look::WHITE)
                .SetShrinkToFit(28.0f);
            locked.SetActive(false);
            a.lockedGO = &locked;
            root.AddComponent<GridShopSlot>(a);
            return root;
        }};
}

Engine::ObjectTemplate ShopPanelView::ItemSlotTemplate() {
    return {"ItemShopSlot", [](Engine::Scene& scene, Engine::SceneObject* parent) -> Engine::SceneObject& {
                Engine::SceneObject* content = nullptr;
                Engine::UiButton& card = Card(scene, parent, "ItemShopSlot", content);
                Engine::SceneObject& root = card.Object();
                ItemShopSlot::Authored a;
                a.btnSelectToPurchase = &card;
                a.imgIcon = &CardIcon(*content);
                a.itemTitleText = &CardTitle(*content, "Title");
                Engine::SceneObject& price = CardPrices(*content);
                a.pebblesPriceTag = &Look::PriceTag(price, "PebblesPrice", "pebble", {200, 56}, 38.0f);
                a.shinnyPebblesPriceTag =
                    &Look::PriceTag(price, "ShinyPebblesPrice", "shiny_pebble", {200, 56}, 38.0f);
                root.AddComponent<ItemShopSlot>(a);
                return root;
            }};
}

ShopController::Authored ShopPanelView::Build(Engine::SceneObject& parent, Engine::UiButton* openShopButton,
                                              Engine::SceneObject* redDotIndicator) {
    ShopController::Authored a;
    a.openShopButton = openShopButton;
    a.redDotIndicator = redDotIndicator;

    // The panel: the town dimmed behind a wooden board, and on it one column: the title, the
    // row of tabs and the shown tab's list.
    const Look::Board panel = Look::DimmedBoard(
        parent, "ShopPanel", "ShopBoard", UiLayout::At(UiAnchor::Center, {0, 30}, BOARD_SIZE), SORT_ORDER);
    Engine::SceneObject& root = *panel.root;
    Engine::SceneObject& board = *panel.board;
    a.ui = &root;
    a.animationPanel = panel.openAnimation;
    Engine::SceneObject& content =
        Look::TitledColumn(board, BOARD_SIZE.x, "ShopContent", "ShopTitle", Tr("Shop"));
    auto& tabs = CentredRow(content.CreateChild("ShopTabs"), {BOARD_INNER, 100}, 18.0f);
    a.closeShopButton = &Look::CloseButton(board, "_closeShopButton");

    a.buildingTab = Tab(tabs.Object(), content, "_buildingTab", Tr("Buildings"));
    a.decorationTab = Tab(tabs.Object(), content, "_decorationTab", Tr("Decorations"));
    a.itemTab = Tab(tabs.Object(), content, "_itemTab", Tr("Items"));
    a.pebblesListTransform = a.itemTab.ListParent;
    a.gridSlotTemplate = GridSlotTemplate();
    a.itemSlotTemplate = ItemSlotTemplate();

    // The item prompt: what the item is and what it costs, over the shop, in one column.
    const Look::Board infoPanel =
        Look::DimmedBoard(root, "_shopInfoPanelGO", "ShopInfoBoard",
                          UiLayout::At(UiAnchor::Center, {0, 0}, {840, 980}), INFO_PANEL_SORT_ORDER);
    Engine::SceneObject& info = *infoPanel.root;
    Engine::SceneObject& infoBoard = *infoPanel.board;
    a.shopInfoPanelAnimationPanel = infoPanel.openAnimation;
    auto& infoContent = infoBoard.CreateChild("ShopInfoContent");
    auto& infoColumn = Engine::UiStack::Column(infoContent, UiLayout::Stretch(50, 70, 50, 60), 20.0f);
    infoColumn.SetAlignment(Engine::UiStack::Align::Start, Engine::UiStack::Align::Center);
    auto& iconFrame = infoContent.CreateChild("ShopInfoIconFrame");
    iconFrame.AddComponent<Engine::UiPanel>(Look::SlotPicture(), UiLayout::Sized({340, 280}))
        .SetBlocksPointer(false);
    a.shopInfoPanelIconImage =
        &iconFrame.CreateChild("_shopInfoPanelIconImage")
             .AddComponent<Engine::UiImage>(Engine::Sprite(), UiLayout::Stretch(50, 40, 50, 40));
    a.shopInfoPanelIconImage->SetPreserveAspect(true);
    a.shopInfoPanelTitleText =
        &Look::Label(infoContent, "_shopInfoPanelTitleText", "", 64.0f, UiLayout::Sized({740, 90}));
    a.shopInfoPanelTitleText->SetShrinkToFit(36.0f);
    a.shopInfoPanelDescriptionText = &Look::Label(infoContent, "_shopInfoPanelDescriptionText", "", 44.0f,
                                                  UiLayout::Sized({720, 0}, 1.0f), Look::SOFT_INK);
    a.shopInfoPanelDescriptionText->SetBold(false);
    a.shopInfoPanelDescriptionText->SetWrap(true);
    a.shopInfoPanelDescriptionText->SetShrinkToFit(28.0f);
    a.shopInfoPanelDescriptionText->SetAlignment(Engine::UiTextAlign::Center,
                                                 Engine::UiTextVerticalAlign::Top);
    auto& infoPrice = CentredRow(infoContent.CreateChild("ShopInfoPrice"), {700, 80}, 40.0f);
    a.shopInfoPanelPebblesPriceTag =
        &Look::PriceTag(infoPrice.Object(), "_shopInfoPanelPebblesPriceTag", "pebble", {330, 72}, 54.0f);
    a.shopInfoPanelShinyPebblesPriceTag = &Look::PriceTag(
        infoPrice.Object(), "_shopInfoPanelShinyPebblesPriceTag", "shiny_pebble", {330, 72}, 54.0f);
    a.shopInfoPanelPurchaseButton = &Look::WideButton(infoContent, "_shopInfoPanelPurchaseButton", "green",
                                                      Tr("Buy"), UiLayout::Sized({420, 120}));
    a.shopInfoPanelCloseButton = &Look::CloseButton(infoBoard, "_shopInfoPanelCloseButton", 120.0f);
    a.shopInfoPanelGO = &info;
    info.SetActive(false);
    root.SetActive(false);
    return a;
}

void ShopPanelView::ApplyContent(ShopController::Authored& authored, const ShopContentSection& content) {
    authored.buildingTab.ShopData = &content.BuildingShopData();
    authored.decorationTab.ShopData = &content.DecorationShopData();
    authored.itemTab.ShopData = &content.ItemShopData();
    authored.milestoneShopDefaultData = &content.ShopMilestoneData();
    authored.sfxOnGridItemSelectedFromShop = content.SfxOnGridItemSelectedFromShop();
    authored.sfxOnItemPurchase = content.SfxOnItemPurchase();
    authored.sfxOnOpenUI = content.SfxOnOpenUI();
    authored.sfxOnCloseUI = content.SfxOnCloseUI();
}

}  // namespace Mirewick
