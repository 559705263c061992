/*
 * Builds the guest panel's objects in code and hands `GuestUIManager` pointers to the parts it
 * drives. `PoolTemplates` supplies the recipes for the repeated slots, and `Build` creates the
 * fixed panel: a mat view holding the item chooser, and a reward view on the same board. `Build`
 * makes the grids but leaves them empty, as the slots come from the pools. `ApplyContent` then
 * adds the sounds to the references `Build` returned.
 */
#include "guests/GuestPanelView.h"

#include <string>

#include "core/Tr.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Sprite.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiScrollList.h"
#include "engine/ui/UiText.h"
#include "guests/GuestItemChoiceObj.h"
#include "guests/GuestItemPlacementObj.h"
#include "guests/GuestUIRewardObj.h"
#include "guests/GuestsContentSection.h"
#include "ui/PanelLook.h"

namespace Mirewick {

namespace {

using Engine::UiAnchor;
using Engine::UiLayout;
using Engine::Vec2;
using Look = PanelLook;

// These sizes are used both for the slot cards and for the cells of the grids that hold them, so a
// change here keeps the two in step.
constexpr Vec2 PLACE_SIZE{190.0f, 190.0f};
constexpr Vec2 CHOICE_SIZE{200.0f, 230.0f};
constexpr Vec2 REWARD_SIZE{240.0f, 240.0f};
// The size at which the slot components create item sprites; the icon widgets that show them are
// 130 by 130.
constexpr Vec2 ITEM_IMAGE{96.0f, 96.0f};

/// A card button on the slot picture.
Engine::UiButton& CardButton(Engine::Scene& scene, Engine::SceneObject* parent, const std::string& name,
                             Vec2 size) {
    Engine::SceneObject& root = scene.CreateObject(name, parent);
    return root.AddComponent<Engine::UiButton>(Look::SlotPicture(), UiLayout::At({}, {}, size));
}

// Starts with an empty sprite: the slot's component sets the picture once it knows the item.
Engine::UiImage& Icon(Engine::SceneObject& parent, const UiLayout& layout) {
    return Look::Picture(parent, "Icon", Engine::Sprite(), layout);
}

}  // namespace

// A tappable card with a hidden highlight and an icon. The component is added last because it
// takes pointers to the card, the icon and the highlight.
Engine::ObjectTemplate GuestPanelView::PlacementTemplate() {
    return {GuestUIManager::PLACEMENT_POOL,
            [](Engine::Scene& scene, Engine::SceneObject* parent) -> Engine::SceneObject& {
                Engine::UiButton& card = CardButton(scene, parent, "GuestPlacementSlot", PLACE_SIZE);
                Engine::SceneObject& root = card.Object();
                auto& highlight = root.CreateChild("Highlight");
                auto& ring = highlight.AddComponent<Engine::UiImage>(Look::SlotPicture(),
                                                                     UiLayout::Stretch(-10, -10, -10, -10));
                ring.SetColor({1.0f, 0.85f, 0.3f, 0.9f});
                // The highlight lies over the same area as the card, so it must let taps through
                // to the button.
                ring.SetBlocksPointer(false);
                // Off until `SetHighlightUIState` turns it on for the chosen place.
                highlight.SetActive(false);
                auto& image = Icon(root, UiLayout::At(UiAnchor::Center, {}, {130, 130}));
                root.AddComponent<GuestItemPlacementObj>(&image, &card, &highlight, ITEM_IMAGE);
                return root;
            }};
}

// A tappable card with an icon at the top and the amount at the bottom. It is created under
// `FREE_NAME`, the name `Reset` gives back to a slot after use.
Engine::ObjectTemplate GuestPanelView::ChoiceTemplate() {
    return {GuestUIManager::CHOICE_POOL,
            [](Engine::Scene& scene, Engine::SceneObject* parent) -> Engine::SceneObject& {
                Engine::UiButton& card =
                    CardButton(scene, parent, GuestItemChoiceObj::FREE_NAME, CHOICE_SIZE);
                Engine::SceneObject& root = card.Object();
                auto& image = Icon(root, UiLayout::At(UiAnchor::Top, {0, 24}, {130, 130}, {0.5f, 0}));
                auto& amount =
                    Look::Label(root, "Amount", "", 44.0f,
                                UiLayout::At(UiAnchor::Bottom, {0, -14}, {180, 56}, {0.5f, 1}), Look::WHITE);
                root.AddComponent<GuestItemChoiceObj>(&image, &card, &amount, ITEM_IMAGE);
                return root;
            }};
}

// For display alone: its root is a plain panel, not a button, and lets the pointer through.
Engine::ObjectTemplate GuestPanelView::RewardTemplate() {
    return {GuestUIManager::REWARD_POOL,
            [](Engine::Scene& scene, Engine::SceneObject* parent) -> Engine::SceneObject& {
                Engine::SceneObject& root = scene.CreateObject("GuestRewardSlot", parent);
                root.AddComponent<Engine::UiPanel>(Look::SlotPicture(), UiLayout::At({}, {}, REWARD_SIZE))
                    .SetBlocksPointer(false);
                auto& image = Icon(root, UiLayout::At(UiAnchor::Top, {0, 26}, {130, 130}, {0.5f, 0}));
                auto& amount = Look::Label(root, "Amount", "", 52.0f,
                                           UiLayout::At(UiAnchor::Bottom, {0, -16}, {220, 64}, {0.5f, 1}));
                root.AddComponent<GuestUIRewardObj>(&amount, &image);
                return root;
            }};
}

// Each pool is listed under the same constant its template carries. `GuestUIManager` owns those
// names, so a new kind of slot needs its constant there and an entry here.
std::vector<ObjPoolingTemplate> GuestPanelView::PoolTemplates() {
    return {{GuestUIManager::PLACEMENT_POOL, PlacementTemplate()},
            {GuestUIManager::CHOICE_POOL, ChoiceTemplate()},
            {GuestUIManager::REWARD_POOL, RewardTemplate()}};
}

// Creates the panel under `parent` for a mat of `matSlots` places and returns it hidden. The
// references point into the created objects, so they hold good as long as the panel does.
GuestUIManager::References GuestPanelView::Build(Engine::SceneObject& parent, int matSlots) {
    GuestUIManager::References refs;
    refs.maxPlacementCount = matSlots;
    const Look::Board panel =
        Look::DimmedBoard(parent, "GuestPanel", "GuestBoard",
                          UiLayout::At(UiAnchor::Center, {0, 40}, {1020, 1560}), SORT_ORDER);
    Engine::SceneObject& board = *panel.board;
    refs.pnlGuestUI = panel.root;
    refs.animationPanel = panel.openAnimation;
    refs.btnClose = &Look::CloseButton(board, "_btnClose");

    // The mat: its places on a blanket, and the two buttons below it.
    auto& mat = board.CreateChild("_pnlPicnicMat");
    // The view covers the whole board, so it must not catch taps meant for what lies beneath, such
    // as the close button made before it.
    mat.AddComponent<Engine::UiWidget>(UiLayout::Stretch()).SetBlocksPointer(false);
    refs.pnlPicnicMat = &mat;
    // The width leaves the close button's room free on both sides, which keeps the title centred
    // on the board without running under the button.
    Look::Label(mat, "GuestPanelTitle", Tr("Picnic Mat"), 72.0f,
                UiLayout::At(UiAnchor::Top, {0, 70}, {1020.0f - 2.0f * Look::CLOSE_ROOM, 100}))
        .SetShrinkToFit(44.0f);
    auto& hint =
        Look::Label(mat, "GuestPanelHint", Tr("Set out what a guest may like: tap a place, then an item."),
                    38.0f, UiLayout::At(UiAnchor::Top, {0, 175}, {860, 105}, {0.5f, 0}), Look::SOFT_INK);
    hint.SetWrap(true);
    hint.SetShrinkToFit(26.0f);
    hint.SetAlignment(Engine::UiTextAlign::Center, Engine::UiTextVerticalAlign::Top);
    // The parts below are stacked by fixed offsets: the blanket runs from 290 to 620, the buttons
    // from 650 to 770 and the chooser from 800 to 1490, within the board's 1560. Changing one
    // height means moving those that follow.
    auto& blanket = mat.CreateChild("Blanket").AddComponent<Engine::UiImage>(
        Engine::Sprite("guests/picnic_mat.svg", {192, 96}),
        UiLayout::At(UiAnchor::Top, {0, 290}, {940, 330}, {0.5f, 0}));
    blanket.SetBlocksPointer(false);
    auto& places =
        blanket.Object()
            .CreateChild("_parentItemPlacement")
            .AddComponent<Engine::UiGridLayout>(UiLayout::At(UiAnchor::Center, {}, {940, PLACE_SIZE.y}));
    places.SetCellSize(PLACE_SIZE);
    places.SetSpacing({20.0f, 20.0f});
    // Centre the row of places on the blanket.
    const float rowWidth = float(matSlots) * PLACE_SIZE.x + float(matSlots - 1) * 20.0f;
    places.SetPadding((940.0f - rowWidth) / 2.0f, 0, 0, 0);
    refs.parentItemPlacement = &places.Object();
    refs.placementGridLayout = &places;
    // Offsets of 230 either side with a width of 380 leave a gap of 80 between the two buttons.
    refs.btnRemovePlacedItem =
        &Look::WideButton(mat, "_btnRemovePlacedItem", "red", Tr("Take back"),
                          UiLayout::At(UiAnchor::Top, {-230, 650}, {380, 120}, {0.5f, 0}));
    refs.btnConfirm = &Look::WideButton(mat, "_btnConfirm", "green", Tr("Set out"),
                                        UiLayout::At(UiAnchor::Top, {230, 650}, {380, 120}, {0.5f, 0}));

    // The chooser: the backpack's items, four to a row.
    auto& chooser = mat.CreateChild("_pnlItemPlacementGO");
    chooser
        .AddComponent<Engine::UiPanel>(Look::Sliced("ui/panel_dark.svg", {256, 256}, 48),
                                       UiLayout::At(UiAnchor::Top, {0, 800}, {960, 690}, {0.5f, 0}))
        .SetBlocksPointer(true);
    Look::Label(chooser, "GuestChooserTitle", Tr("Your backpack"), 46.0f,
                UiLayout::At(UiAnchor::Top, {0, 30}, {600, 64}), Look::WHITE);
    refs.btnCancelPlaceItem =
        &Look::IconButton(chooser, "_btnCancelPlaceItem", "icon_close",
                          UiLayout::At(UiAnchor::TopRight, {-14, 14}, {100, 100}, {1, 0}));
    auto& list =
        chooser.CreateChild("GuestChoiceList")
            .AddComponent<Engine::UiScrollList>(UiLayout::At(UiAnchor::Top, {0, 110}, {900, 560}, {0.5f, 0}));
    auto& grid = list.Object()
                     .CreateChild("_parentItemChoice")
                     .AddComponent<Engine::UiGridLayout>(UiLayout::Stretch());
    grid.SetCellSize(CHOICE_SIZE);
    grid.SetSpacing({20.0f, 20.0f});
    // Four cards of 200 with three gaps of 20 take 860 of the list's 900 width.
    grid.SetColumns(4);
    grid.SetPadding(0, 0, 0, 30);
    // The grid grows with its rows, which gives the list something to scroll when the backpack
    // holds more than fits.
    grid.SetFitContent(true);
    refs.parentItemChoice = &grid.Object();
    refs.pnlItemPlacementGO = &chooser;
    // Hidden at first; `pnlItemPlacementGO` is the handle for showing it.
    chooser.SetActive(false);

    // The reward view.
    auto& reward = board.CreateChild("_pnlGuestReward");
    reward.AddComponent<Engine::UiWidget>(UiLayout::Stretch()).SetBlocksPointer(false);
    Look::Label(reward, "GuestRewardTitle", Tr("A gift from your guest!"), 64.0f,
                UiLayout::At(UiAnchor::Top, {0, 200}, {900, 100}));
    // Built one reward cell in size and centred. The layout is handed over along with its parent,
    // so the manager can adjust it to the rewards it shows.
    auto& rewards = reward.CreateChild("_rewardListParent")
                        .AddComponent<Engine::UiGridLayout>(
                            UiLayout::At(UiAnchor::Center, {}, {REWARD_SIZE.x, REWARD_SIZE.y}));
    rewards.SetCellSize(REWARD_SIZE);
    refs.rewardListParent = &rewards.Object();
    refs.rewardGridLayout = &rewards;
    refs.btnClaimReward = &Look::WideButton(reward, "_btnClaimReward", "green", Tr("Thank you!"),
                                            UiLayout::At(UiAnchor::Bottom, {0, -160}, {440, 130}, {0.5f, 1}));
    refs.pnlGuestReward = &reward;
    // The mat view is left active and this one is not, so the two do not overlap when the panel is
    // first shown.
    reward.SetActive(false);

    // Hides the whole panel, whatever state its views are in, until the manager opens it.
    panel.root->SetActive(false);
    return refs;
}

// Fills in the sounds and touches nothing else, so it can follow `Build` on the same references.
// The names are the keys under which the content section lists the sounds and have to match it
// exactly.
void GuestPanelView::ApplyContent(GuestUIManager::References& refs, const GuestsContentSection& content) {
    refs.sfxOnOpenUI = content.Sound("_sfxOnOpenUI");
    refs.sfxOnCloseUI = content.Sound("_sfxOnCloseUI");
    refs.sfxOnPlacingItemBoxClicked = content.Sound("_sfxOnPlacingItemBoxClicked");
    refs.sfxOnRemovePlacingItem = content.Sound("_sfxOnRemovePlacingItem");
    refs.sfxOnPlacingItem = content.Sound("_sfxOnPlacingItem");
    refs.sfxOnCloseItemList = content.Sound("_sfxOnCloseItemList");
    refs.sfxOnConfirmPlacingItem = content.Sound("_sfxOnConfirmPlacingItem");
    refs.sfxOnClaimReward = content.Sound("_sfxOnClaimReward");
    refs.sfxOnConfirmClaimReward = content.Sound("_sfxOnConfirmClaimReward");
}

}  // namespace Mirewick
