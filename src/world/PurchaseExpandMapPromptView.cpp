/*
 * Lays out the land prompt's widgets and returns pointers to them in an `Authored`; opening,
 * pricing and buying belong to the component that receives it. The overload taking the catalogues
 * finds the town hall, lets the other overload do the layout with that hall's picture, then adds
 * the hall's identity and the base price. Neither sets the two sounds, so the caller adds them
 * before creating the component. The offer and the locked line start at the same spot on the
 * board, as the land and the hall share one frame, so the component has to show one of each pair
 * at a time.
 */
#include "world/PurchaseExpandMapPromptView.h"

#include "buildings/SO_BuildingGeneralData.h"
#include "buildings/SO_BuildingStaticDatas.h"
#include "core/Tr.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "shop/ListingObjUI.h"
#include "ui/CentredRow.h"
#include "ui/PanelLook.h"
#include "world/SO_BuildingID.h"
#include "world/SO_ExpandMapStaticData.h"

namespace Mirewick::World {

namespace {

using Engine::UiAnchor;
using Engine::UiLayout;
using Look = PanelLook;

}  // namespace

PurchaseExpandMapPrompt::Authored PurchaseExpandMapPromptView::Build(Engine::SceneObject& parent,
                                                                     const std::string& townHallIcon) {
    PurchaseExpandMapPrompt::Authored a;
    const Look::Board panel =
        Look::DimmedBoard(parent, "PurchaseExpandMapPrompt", "PurchaseExpandMapBoard",
                          UiLayout::At(UiAnchor::Center, {0, 0}, {880, 1060}), SORT_ORDER);
    a.uiPromt = panel.root;
    a.animationPanel = panel.openAnimation;
    Engine::SceneObject& board = *panel.board;

    // Twice the close button's room comes off the width, once for each side, so the title stays
    // centred and still keeps clear of the button.
    Look::Label(board, "_expandTitleText", Tr("Wild land"), 64.0f,
                UiLayout::At(UiAnchor::Top, {0, 60}, {880.0f - 2.0f * Look::CLOSE_ROOM, 90}, {0.5f, 0}))
        .SetShrinkToFit(40.0f);
    a.closeButton = &Look::CloseButton(board, "_closeExpandButton");

    // The frame spans 170 to 570 on the board, which leaves 40 above the text and the purchase
    // group that start at 610.
    auto& frame = board.CreateChild("ExpandIconFrame");
    frame
        .AddComponent<Engine::UiPanel>(Look::SlotPicture(),
                                       UiLayout::At(UiAnchor::Top, {0, 170}, {520, 400}, {0.5f, 0}))
        .SetBlocksPointer(false);
    // The land for sale: its meadow, a tree, a bush and the sign.
    auto& land = Look::Group(frame, "_expansionIcon", UiLayout::Stretch(20, 20, 20, 20));
    auto& meadow = land.Object()
                       .CreateChild("_expansionMeadow")
                       .AddComponent<Engine::UiImage>(Engine::Sprite("ground/wild_meadow.svg"),
                                                      UiLayout::Stretch(10, 150, 10, 10));
    meadow.SetBlocksPointer(false);
    // One little scene: the tree, the bush and the sign stand on the meadow and before one another.
    meadow.SetOverlapsSiblings(true);
    // Offsets grow downwards and a pivot of 1 is the lower edge, so -40 puts the foot of the tree
    // 40 above the bottom of the land group.
    Look::Picture(land.Object(), "_expansionTree", Engine::Sprite("ground/wild_tree.svg", {128, 224}),
                  UiLayout::At(UiAnchor::BottomLeft, {40, -40}, {150, 262}, {0, 1}))
        .SetOverlapsSiblings(true);
    Look::Picture(land.Object(), "_expansionBush", Engine::Sprite("ground/wild_bush.svg"),
                  UiLayout::At(UiAnchor::BottomRight, {-30, -30}, {140, 140}, {1, 1}))
        .SetOverlapsSiblings(true);
    Look::Picture(land.Object(), "_expansionSign", Engine::Sprite("ground/wild_sign.svg", {128, 224}),
                  UiLayout::At(UiAnchor::Bottom, {20, -30}, {150, 262}, {0.5f, 1}))
        .SetOverlapsSiblings(true);
    // The group is handed out rather than its pictures, so a single switch hides the meadow, tree,
    // bush and sign together.
    a.expansionIconGO = &land.Object();
    a.townHallIconGO = &Look::Picture(frame, "_townHallIcon", Engine::Sprite(townHallIcon, {384, 480}),
                                      UiLayout::At(UiAnchor::Center, {0, 0}, {300, 360}))
                            .Object();

    // Starts at the same 610 as the purchase group below; with both active, they would be drawn
    // over each other.
    auto& locked = Look::Label(board, "_expandLockedText", Tr(LOCKED_TEXT), 44.0f,
                               UiLayout::At(UiAnchor::Top, {0, 610}, {760, 200}, {0.5f, 0}), Look::SOFT_INK);
    locked.SetWrap(true);
    locked.SetShrinkToFit(28.0f);
    a.txtLockedIconGO = &locked.Object();

    // Offer text, prices and buy button hang under one object so that they appear and vanish
    // together. Inside its 380 the text ends at 70, the prices run from 90 to 170, and the button
    // from 190 to 320.
    auto& purchase =
        Look::Group(board, "_expandPurchase", UiLayout::At(UiAnchor::Top, {0, 610}, {760, 380}, {0.5f, 0}));
    a.purchaseButtonGO = &purchase.Object();
    Look::Label(purchase.Object(), "_expandOfferText", Tr("Clear it and make it part of the town."), 38.0f,
                UiLayout::At(UiAnchor::Top, {0, 0}, {760, 70}, {0.5f, 0}), Look::SOFT_INK)
        .SetShrinkToFit(26.0f);
    auto& prices =
        purchase.Object()
            .CreateChild("_expandPriceRow")
            .AddComponent<CentredRow>(UiLayout::At(UiAnchor::Top, {0, 90}, {700, 80}, {0.5f, 0}), 40.0f);
    a.pebblesPriceTag =
        &Look::PriceTag(prices.Object(), "_expandPebblesPriceTag", "pebble", {260, 72}, 52.0f);
    a.shinyPebblesPriceTag =
        &Look::PriceTag(prices.Object(), "_expandShinyPebblesPriceTag", "shiny_pebble", {200, 72}, 52.0f);
    a.confirmButon =
        &Look::WideButton(purchase.Object(), "_confirmExpandButton", "green", Tr("Buy land"),
                          UiLayout::At(UiAnchor::Bottom, {0, -60}, {440, 130}, {0.5f, 1}), 54.0f);

    // Only the root is switched off. The children keep their own active state, so they come back
    // with it when the prompt opens.
    panel.root->SetActive(false);
    return a;
}

PurchaseExpandMapPrompt::Authored PurchaseExpandMapPromptView::Build(Engine::SceneObject& parent,
                                                                     const SO_BuildingStaticDatas& buildings,
                                                                     const SO_ExpandMapStaticData& land) {
    const SO_BuildingGeneralData* hall = nullptr;
    // Entries of the right class but without a variant are passed over. The first one with a
    // variant ends the search, whatever the lookup returns for it.
    for (const MapBuildingTemplateData& t : buildings.BuildingTemplateTemplates) {
        if (t.Template == "BuildingTownHall" && t.VariantID) {
            hall = buildings.GetBuildingDataByID(t.VariantID->ID);
            break;
        }
    }
    // Without a hall the prompt is still built, with an empty picture path and a null
    // `townHallID`.
    PurchaseExpandMapPrompt::Authored a = Build(parent, hall ? hall->DefaultIcon() : std::string());
    // A pointer into the building content, not a copy, so that content has to outlive the prompt.
    a.townHallID = hall ? hall->VariantID : nullptr;
    // The price list is copied, so the prompt's list is separate from the one in the content.
    a.purchaseItem = land.ExpandBasePrices;
    return a;
}

}  // namespace Mirewick::World
