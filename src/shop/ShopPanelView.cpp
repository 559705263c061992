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
#include "engine/ui/UiText.h"
#include "shop/GridShopSlot.h"
#include "shop/ItemShopSlot.h"
#include "shop/ListingObjUI.h"
#include "shop/ShopContentSection.h"
#include "ui/PanelLook.h"
#include "ui/TweenAnimationPanel.h"

namespace Mirewick {

namespace {

using Engine::UiAnchor;
using Engine::UiLayout;
using Engine::Vec2;
using Look = PanelLook;

constexpr Vec2 CARD_SIZE{300.0f, 420.0f};
constexpr Vec2 CARD_SPACING{20.0f, 24.0f};

/// Lays its shown children side by side at their own widths, centred: a price row stays centred
/// whether it shows one currency or two.
class CentredRow : public Engine::UiWidget {
public:
    explicit CentredRow(UiLayout layout) : UiWidget(layout) { SetBlocksPointer(false); }

protected:
    bool PlaceChild(std::size_t index, Engine::UiWidget& child, Engine::Rect own,
                    Engine::Rect& out) override {
        const std::vector<Engine::UiWidget*> shown = ChildWidgets();
        float total = 0.0f;
        float before = 0.0f;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            total += shown[i]->Layout().size.x;
            if (i < index) {
                before += shown[i]->Layout().size.x;
            }
        }
        const Vec2 size = child.Layout().size;
        out = {own.x + (own.w - total) / 2.0f + before, own.y + (own.h - size.y) / 2.0f, size.x, size.y};
        return true;
    }
};

/// A card's frame: the whole card is the button.
Engine::UiButton& Card(Engine::Scene& scene, Engine::SceneObject* parent, const std::string& name) {
    Engine::SceneObject& root = scene.CreateObject(name, parent);
    auto& card = root.AddComponent<Engine::UiButton>(Look::Sliced("ui/slot.svg", {160, 160}, 32),
                                                     UiLayout::At({}, {}, CARD_SIZE));
    card.SetSliced(true);
    return card;
}

Engine::UiImage& CardIcon(Engine::SceneObject& card) {
    auto& icon = card.CreateChild("Icon").AddComponent<Engine::UiImage>(
        Engine::Sprite(), UiLayout::At(UiAnchor::Top, {0, 120}, {240, 180}, {0.5f, 0.5f}));
    icon.SetPreserveAspect(true);
    icon.SetBlocksPointer(false);
    return icon;
}

/// One tab: its button in the row under the title and its scrolling grid of cards.
ShopController::ShopTab Tab(Engine::SceneObject& board, const std::string& name, const std::string& caption,
                            float x) {
    ShopController::ShopTab tab;
    Engine::UiButton& button = Look::WideButton(board, name, "blue", caption,
                                          UiLayout::At(UiAnchor::Top, {x, 200}, {300, 100}), 40.0f);
    Engine::UiImage* face = &button;
    tab.TabButton = &button;
    tab.TabButtonState = [face](bool selected) {
        face->SetSprite(
            Look::Sliced(selected ? "ui/button_yellow.svg" : "ui/button_blue.svg", {256, 96}, 32));
    };

    auto& list = board.CreateChild(name + "_list")
                     .AddComponent<Engine::UiScrollList>(
                         UiLayout::At(UiAnchor::Top, {0, 290}, {960, 1200}, {0.5f, 0}));
    auto& grid =
        list.Object().CreateChild(name + "_grid").AddComponent<Engine::UiGridLayout>(UiLayout::Stretch());
    grid.SetCellSize(CARD_SIZE);
    grid.SetSpacing(CARD_SPACING);
    grid.SetColumns(3);
    grid.SetPadding(0, 10, 0, 40);
    grid.SetFitContent(true);
    tab.TabListGO = &list.Object();
    tab.ListParent = &grid.Object();
    list.Object().SetActive(false);
    return tab;
}

}  // namespace

Engine::ObjectTemplate ShopPanelView::GridSlotTemplate() {
    return {"GridShopSlot", [](Engine::Scene& scene, Engine::SceneObject* parent) -> Engine::SceneObject& {
                Engine::UiButton& card = Card(scene, parent, "GridShopSlot");
                Engine::SceneObject& root = card.Object();
                GridShopSlot::Authored a;
                a.btn = &card;
                a.imgIcon = &CardIcon(root);
                a.txtBuildingName =
                    &Look::Label(root, "Name", "", 33.0f, UiLayout::At(UiAnchor::Top, {0, 248}, {276, 56}));
                a.txtBuildLeftAmount =
                    &Look::Label(root, "LeftAmount", "", 40.0f,
                                 UiLayout::At(UiAnchor::TopRight, {-16, 12}, {100, 56}, {1, 0}), Look::WHITE);
                a.txtBuildLeftAmount->SetAlignment(Engine::UiTextAlign::Right);
                a.txtBuildLeftAmount->SetVisible(false);
                a.priceParent = &root.CreateChild("Price")
                                     .AddComponent<CentredRow>(
                                         UiLayout::At(UiAnchor::Bottom, {0, -18}, {280, 60}, {0.5f, 1}))
                                     .Object();
                a.pebblesPriceTag = &Look::PriceTag(*a.priceParent, "PebblesPrice", "pebble", {140, 56}, 38.0f);
                a.shinnyPebblesPriceTag =
                    &Look::PriceTag(*a.priceParent, "ShinyPebblesPrice", "shiny_pebble", {140, 56}, 38.0f);

                // A shade over the card with a word on it: milestones unlock the building.
                auto& locked = root.CreateChild("Locked");
                auto& shade =
                    locked.AddComponent<Engine::UiImage>(Engine::Sprite(), UiLayout::Stretch(8, 8, 8, 8));
                shade.SetColor({0.12f, 0.1f, 0.08f, 0.55f});
                shade.SetBlocksPointer(false);
                Look::Label(locked, "LockedText", Tr("Locked"), 48.0f,
                            UiLayout::At(UiAnchor::Bottom, {0, -40}, {260, 60}, {0.5f, 1}), Look::WHITE);
                locked.SetActive(false);
                a.lockedGO = &locked;
                root.AddComponent<GridShopSlot>(a);
                return root;
            }};
}

Engine::ObjectTemplate ShopPanelView::ItemSlotTemplate() {
    return {"ItemShopSlot", [](Engine::Scene& scene, Engine::SceneObject* parent) -> Engine::SceneObject& {
                Engine::UiButton& card = Card(scene, parent, "ItemShopSlot");
                Engine::SceneObject& root = card.Object();
                ItemShopSlot::Authored a;
                a.btnSelectToPurchase = &card;
                a.imgIcon = &CardIcon(root);
                a.itemTitleText =
                    &Look::Label(root, "Title", "", 33.0f, UiLayout::At(UiAnchor::Top, {0, 248}, {276, 56}));
                auto& price = root.CreateChild("Price").AddComponent<CentredRow>(
                    UiLayout::At(UiAnchor::Bottom, {0, -18}, {280, 60}, {0.5f, 1}));
                a.pebblesPriceTag = &Look::PriceTag(price.Object(), "PebblesPrice", "pebble", {140, 56}, 38.0f);
                a.shinnyPebblesPriceTag =
                    &Look::PriceTag(price.Object(), "ShinyPebblesPrice", "shiny_pebble", {140, 56}, 38.0f);
                root.AddComponent<ItemShopSlot>(a);
                return root;
            }};
}

ShopController::Authored ShopPanelView::Build(Engine::SceneObject& parent, Engine::UiButton* openShopButton,
                                              Engine::SceneObject* redDotIndicator) {
    ShopController::Authored a;
    a.openShopButton = openShopButton;
    a.redDotIndicator = redDotIndicator;

    // The panel: the town dimmed behind a wooden board.
    const Look::Board panel = Look::DimmedBoard(
        parent, "ShopPanel", "ShopBoard", UiLayout::At(UiAnchor::Center, {0, 30}, {1020, 1560}), SORT_ORDER);
    Engine::SceneObject& root = *panel.root;
    Engine::SceneObject& board = *panel.board;
    a.ui = &root;
    TweenAnimationPanel* boardAnimation = panel.animation;
    a.animationPanel = [boardAnimation] { boardAnimation->OpenPanel(); };
    Look::Label(board, "ShopTitle", Tr("Shop"), 76.0f, UiLayout::At(UiAnchor::Top, {0, 100}, {600, 100}));
    a.closeShopButton = &Look::IconButton(board, "_closeShopButton", "icon_close",
                                          UiLayout::At(UiAnchor::TopRight, {24, -24}, {130, 130}, {1, 0}));

    a.buildingTab = Tab(board, "_buildingTab", Tr("Buildings"), -318);
    a.decorationTab = Tab(board, "_decorationTab", Tr("Decorations"), 0);
    a.itemTab = Tab(board, "_itemTab", Tr("Items"), 318);
    a.pebblesListTransform = a.itemTab.ListParent;
    a.gridSlotTemplate = GridSlotTemplate();
    a.itemSlotTemplate = ItemSlotTemplate();

    // The item prompt: what the item is and what it costs, over the shop.
    const Look::Board infoPanel =
        Look::DimmedBoard(root, "_shopInfoPanelGO", "ShopInfoBoard",
                          UiLayout::At(UiAnchor::Center, {0, 0}, {840, 980}), INFO_PANEL_SORT_ORDER);
    Engine::SceneObject& info = *infoPanel.root;
    Engine::SceneObject& infoBoard = *infoPanel.board;
    TweenAnimationPanel* infoAnimation = infoPanel.animation;
    a.shopInfoPanelAnimationPanel = [infoAnimation] { infoAnimation->OpenPanel(); };
    auto& iconFrame = infoBoard.CreateChild("ShopInfoIconFrame");
    iconFrame
        .AddComponent<Engine::UiPanel>(Look::Sliced("ui/slot.svg", {160, 160}, 32),
                                       UiLayout::At(UiAnchor::Top, {0, 70}, {340, 280}, {0.5f, 0}))
        .SetBlocksPointer(false);
    a.shopInfoPanelIconImage =
        &iconFrame.CreateChild("_shopInfoPanelIconImage")
             .AddComponent<Engine::UiImage>(Engine::Sprite(), UiLayout::Stretch(50, 40, 50, 40));
    a.shopInfoPanelIconImage->SetPreserveAspect(true);
    a.shopInfoPanelTitleText = &Look::Label(infoBoard, "_shopInfoPanelTitleText", "", 64.0f,
                                            UiLayout::At(UiAnchor::Top, {0, 410}, {740, 90}));
    a.shopInfoPanelDescriptionText =
        &Look::Label(infoBoard, "_shopInfoPanelDescriptionText", "", 44.0f,
                     UiLayout::At(UiAnchor::Top, {0, 515}, {720, 170}, {0.5f, 0}), Look::SOFT_INK);
    a.shopInfoPanelDescriptionText->SetBold(false);
    a.shopInfoPanelDescriptionText->SetWrap(true);
    a.shopInfoPanelDescriptionText->SetAlignment(Engine::UiTextAlign::Center,
                                                 Engine::UiTextVerticalAlign::Top);
    auto& infoPrice =
        infoBoard.CreateChild("ShopInfoPrice")
            .AddComponent<CentredRow>(UiLayout::At(UiAnchor::Top, {0, 700}, {700, 80}, {0.5f, 0}));
    a.shopInfoPanelPebblesPriceTag =
        &Look::PriceTag(infoPrice.Object(), "_shopInfoPanelPebblesPriceTag", "pebble", {240, 72}, 54.0f);
    a.shopInfoPanelShinyPebblesPriceTag =
        &Look::PriceTag(infoPrice.Object(), "_shopInfoPanelShinyPebblesPriceTag", "shiny_pebble", {240, 72}, 54.0f);
    a.shopInfoPanelPurchaseButton =
        &Look::WideButton(infoBoard, "_shopInfoPanelPurchaseButton", "green", Tr("Buy"),
                    UiLayout::At(UiAnchor::Bottom, {0, -60}, {420, 120}, {0.5f, 1}));
    a.shopInfoPanelCloseButton =
        &Look::IconButton(infoBoard, "_shopInfoPanelCloseButton", "icon_close",
                          UiLayout::At(UiAnchor::TopRight, {24, -24}, {120, 120}, {1, 0}));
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
