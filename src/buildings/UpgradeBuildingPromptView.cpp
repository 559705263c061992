/*
 * Lays out the upgrade prompt's widgets once and returns pointers to them; what they show is left
 * to the prompt that receives the record. Pieces above the construction time hang from the board's
 * top edge and the rest stand on its bottom edge, so the two groups meet in the middle. Changing
 * texts and the building's picture start empty, and the pieces that depend on the prompt's look
 * start hidden.
 */
#include "buildings/UpgradeBuildingPromptView.h"

#include "buildings/UpgradeBuildingInfoSlotUI.h"
#include "core/Tr.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiScrollList.h"
#include "engine/ui/UiText.h"
#include "shop/ListingObjUI.h"
#include "ui/CentredRow.h"
#include "ui/PanelLook.h"

namespace Mirewick {

namespace {

using Engine::UiAnchor;
using Engine::UiLayout;
using Engine::Vec2;
using Look = PanelLook;

// The height is tightly budgeted: a shorter board lifts the bottom-anchored timer towards the
// top-anchored lines, and only 20 units separate it from a fifth line.
constexpr Vec2 BOARD_SIZE{920.0f, 1400.0f};
// Shared by the line's own panel and the list's cells, so the two sizes cannot drift apart.
constexpr Vec2 LINE_SIZE{800.0f, 76.0f};
constexpr Engine::Color GAIN_INK{0.2f, 0.5f, 0.25f, 1.0f};
constexpr Engine::Color TIMER_INK{0.25f, 0.45f, 0.3f, 1.0f};

}  // namespace

Engine::ObjectTemplate UpgradeBuildingPromptView::SlotTemplate() {
    // The lambda captures nothing, so the template can make lines long after this call has
    // returned.
    return {"UpgradeInfoSlot", [](Engine::Scene& scene, Engine::SceneObject* parent) -> Engine::SceneObject& {
                Engine::SceneObject& root = scene.CreateObject("UpgradeInfoSlot", parent);
                root.AddComponent<Engine::UiPanel>(Look::SlotPicture(), UiLayout::At({}, {}, LINE_SIZE))
                    .SetBlocksPointer(false);
                // What the level brings on the left, how much on the right, never meeting.
                auto& title =
                    Look::Label(root, "_txtTitle", "", 40.0f,
                                UiLayout::At(UiAnchor::Left, {30, 0}, {LINE_SIZE.x - 340, 60}, {0, 0.5f}));
                title.SetAlignment(Engine::UiTextAlign::Left);
                title.SetShrinkToFit(20.0f);
                auto& amount =
                    Look::Label(root, "_txtAmount", "", 42.0f,
                                UiLayout::At(UiAnchor::Right, {-30, 0}, {260, 60}, {1, 0.5f}), GAIN_INK);
                amount.SetAlignment(Engine::UiTextAlign::Right);
                amount.SetShrinkToFit(28.0f);
                // Both arguments have the same type, so the compiler would accept them swapped:
                // the title goes first, the amount second.
                root.AddComponent<UpgradeBuildingInfoSlotUI>(&title, &amount);
                return root;
            }};
}

// Measured from the top of the 1400-high board, the title takes 60 to 150, the picture 160 to 400,
// the name 415 to 479, and the lines start at 490. The timer takes 930 to 1010, the prices 1020 to
// 1100, and the button or locked notice 1200 to 1330.
UpgradeBuildingPrompt::Authored UpgradeBuildingPromptView::Build(Engine::SceneObject& parent) {
    UpgradeBuildingPrompt::Authored a;
    const Look::Board panel =
        Look::DimmedBoard(parent, "UpgradeBuildingPrompt", "UpgradeBuildingBoard",
                          UiLayout::At(UiAnchor::Center, {0, 20}, BOARD_SIZE), SORT_ORDER);
    Engine::SceneObject& board = *panel.board;
    a.ui = panel.root;
    a.animationPanel = panel.openAnimation;

    a.titleText = &Look::Label(board, "_upgradeTitleText", "", 54.0f,
                               UiLayout::At(UiAnchor::Top, {0, 60}, {700, 90}, {0.5f, 0}));
    a.closeButton = &Look::CloseButton(board, "_closeUpgradeButton");

    auto& frame = board.CreateChild("UpgradeIconFrame");
    frame
        .AddComponent<Engine::UiPanel>(Look::SlotPicture(),
                                       UiLayout::At(UiAnchor::Top, {0, 160}, {400, 240}, {0.5f, 0}))
        .SetBlocksPointer(false);
    a.buildingIcon = &Look::Picture(frame, "_upgradeBuildingIcon", Engine::Sprite(),
                                    UiLayout::At(UiAnchor::Center, {0, 0}, {360, 210}));

    a.buildingNameText =
        &Look::Label(board, "_upgradeBuildingName", "", 46.0f,
                     UiLayout::At(UiAnchor::Top, {0, 415}, {800, 64}, {0.5f, 0}), Look::SOFT_INK);

    // The lines, one under the other; five fit above the construction time.
    auto& lines = board.CreateChild("_upgradeSlotList")
                      .AddComponent<Engine::UiGridLayout>(
                          UiLayout::At(UiAnchor::Top, {0, 490}, {LINE_SIZE.x, 0}, {0.5f, 0}));
    // Five lines take 5 * 76 + 4 * 10 = 420, ending at 910, just above the timer at 930. A sixth
    // would end at 996 and run into it.
    lines.SetCellSize(LINE_SIZE);
    lines.SetSpacing({0, 10});
    lines.SetColumns(1);
    // The layout is created with height 0, so its height has to come from the lines it holds.
    lines.SetFitContent(true);
    a.slotListParent = &lines.Object();
    a.slotTemplate = SlotTemplate();

    a.timerGO = &Look::Group(board, "_upgradeTimerGO",
                             UiLayout::At(UiAnchor::Bottom, {0, -390}, {600, 80}, {0.5f, 1}))
                     .Object();
    Look::Picture(*a.timerGO, "_upgradeTimerIcon", Engine::Sprite("ui/icon_clock.svg", {128, 128}),
                  UiLayout::At(UiAnchor::Left, {120, 0}, {72, 72}, {0, 0.5f}));
    a.timerPrintText = &Look::Label(*a.timerGO, "_upgradeTimerText", "", 50.0f,
                                    UiLayout::At(UiAnchor::Left, {210, 0}, {280, 70}, {0, 0.5f}), TIMER_INK);
    a.timerPrintText->SetAlignment(Engine::UiTextAlign::Left);
    a.timerGO->SetActive(false);

    auto& prices =
        board.CreateChild("_upgradePriceRow")
            .AddComponent<CentredRow>(UiLayout::At(UiAnchor::Bottom, {0, -300}, {800, 80}, {0.5f, 1}), 40.0f);
    a.pebblesPriceTag =
        &Look::PriceTag(prices.Object(), "_upgradePebblesPriceTag", "pebble", {260, 72}, 52.0f);
    a.shinyPebblesPriceTag =
        &Look::PriceTag(prices.Object(), "_upgradeShinyPebblesPriceTag", "shiny_pebble", {200, 72}, 52.0f);

    a.confirmButton =
        &Look::WideButton(board, "_confirmUpgradeButton", "green", Tr("Upgrade"),
                          UiLayout::At(UiAnchor::Bottom, {0, -70}, {460, 130}, {0.5f, 1}), 54.0f);
    a.confirmButton->SetVisible(false);

    // Occupies the same strip as the confirm button, 70 above the board's bottom and 130 high, so
    // only one of the two may show at a time.
    a.lockedIndicator = &board.CreateChild("_upgradeLockedIndicator");
    a.lockedIndicator
        ->AddComponent<Engine::UiPanel>(Look::SlotPicture(),
                                        UiLayout::At(UiAnchor::Bottom, {0, -70}, {780, 130}, {0.5f, 1}))
        .SetBlocksPointer(false);
    Look::Picture(*a.lockedIndicator, "_upgradeLockedIcon",
                  Engine::Sprite("ui/icon_milestone.svg", {128, 128}),
                  UiLayout::At(UiAnchor::Left, {30, 0}, {90, 90}, {0, 0.5f}));
    a.lockedText =
        &Look::Label(*a.lockedIndicator, "_upgradeLockedText", "", 42.0f,
                     UiLayout::At(UiAnchor::Left, {130, 0}, {620, 100}, {0, 0.5f}), Look::SOFT_INK);
    a.lockedText->SetAlignment(Engine::UiTextAlign::Left);
    a.lockedText->SetShrinkToFit(24.0f);
    a.lockedIndicator->SetActive(false);

    // Hiding the root keeps its objects alive, so the pointers in the returned record remain
    // usable while the prompt is closed.
    panel.root->SetActive(false);
    return a;
}

}  // namespace Mirewick
