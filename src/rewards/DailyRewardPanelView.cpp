#include "rewards/DailyRewardPanelView.h"

#include <string>

#include "core/Tr.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Sprite.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiScrollList.h"
#include "engine/ui/UiText.h"
#include "rewards/DailyRewardsSlot.h"
#include "ui/PanelLook.h"
#include "ui/TweenAnimationPanel.h"

namespace Mirewick {

namespace {

using Engine::UiAnchor;
using Engine::UiLayout;
using Engine::Vec2;
using Look = PanelLook;

constexpr Vec2 TILE_SIZE{210.0f, 280.0f};
constexpr Vec2 TILE_SPACING{20.0f, 30.0f};

}  // namespace

Engine::ObjectTemplate DailyRewardPanelView::SlotTemplate(bool last) {
    return {last ? "DailyRewardsLastSlot" : "DailyRewardsSlot",
            [last](Engine::Scene& scene, Engine::SceneObject* parent) -> Engine::SceneObject& {
                Engine::SceneObject& root = scene.CreateObject("DailyRewardsSlot", parent);
                root.AddComponent<Engine::UiWidget>(UiLayout::At({}, {}, TILE_SIZE)).SetBlocksPointer(false);
                // The whole tile is the claim button: a thumb finds it anywhere on the day.
                auto& claim =
                    root.CreateChild("_btnClaim")
                        .AddComponent<Engine::UiButton>(
                            Look::Sliced(last ? "ui/button_yellow.svg" : "ui/slot.svg", {160, 160}, 32),
                            UiLayout::Stretch());
                DailyRewardsSlot::Widgets w;
                w.btnClaim = &claim;
                w.txtDay = &Look::Label(root, "_txtDay", "", 40.0f,
                                        UiLayout::At(UiAnchor::Top, {0, 14}, {200, 50}, {0.5f, 0}));
                w.txtDay->SetBlocksPointer(false);
                w.icon = &root.CreateChild("_icon").AddComponent<Engine::UiImage>(
                    Engine::Sprite(), UiLayout::At(UiAnchor::Center, {0, -6}, {130, 130}));
                w.icon->SetPreserveAspect(true);
                w.icon->SetBlocksPointer(false);
                w.txtRewardAmout =
                    &Look::Label(root, "_txtRewardAmout", "", 44.0f,
                                 UiLayout::At(UiAnchor::Bottom, {0, -14}, {200, 56}, {0.5f, 1}), Look::WHITE);
                w.txtRewardAmout->SetBlocksPointer(false);
                Engine::SceneObject& stamp = root.CreateChild("claimedStamp");
                stamp
                    .AddComponent<Engine::UiImage>(Engine::Sprite("ui/claimed_stamp.svg", {128, 128}),
                                                   UiLayout::At(UiAnchor::Center, {0, 0}, {170, 170}))
                    .SetBlocksPointer(false);
                w.claimedStamp = &stamp;
                w.stampAnimation = &stamp.AddComponent<TweenAnimationPanel>();
                stamp.SetActive(false);
                root.AddComponent<DailyRewardsSlot>(w);
                return root;
            }};
}

DailyRewardManager::References DailyRewardPanelView::Build(Engine::SceneObject& parent,
                                                           Engine::UiButton* openPanelButton,
                                                           Engine::SceneObject* redDot) {
    DailyRewardManager::References refs;
    refs.openPanelButton = openPanelButton;
    refs.redDotIndicator = redDot;

    const Look::Board panel =
        Look::DimmedBoard(parent, "DailyRewardPanel", "DailyRewardBoard",
                          UiLayout::At(UiAnchor::Center, {0, 0}, {1020, 960}), SORT_ORDER);
    Engine::SceneObject& board = *panel.board;
    refs.ui = panel.root;
    TweenAnimationPanel* boardAnimation = panel.animation;
    refs.animationPanel = [boardAnimation] { boardAnimation->OpenPanel(); };
    Look::Label(board, "DailyRewardTitle", Tr("Daily Rewards"), 76.0f,
                UiLayout::At(UiAnchor::Top, {0, 90}, {700, 100}));
    auto& hint = Look::Label(board, "DailyRewardHint", Tr("Come back every day for the next gift."), 40.0f,
                             UiLayout::At(UiAnchor::Top, {0, 190}, {860, 60}), Look::SOFT_INK);
    hint.SetBold(false);
    refs.closePanelButton =
        &Look::IconButton(board, "_closePanelButton", "icon_close",
                          UiLayout::At(UiAnchor::TopRight, {24, -24}, {130, 130}, {1, 0}));

    auto& grid =
        board.CreateChild("DailyRewardGrid")
            .AddComponent<Engine::UiGridLayout>(UiLayout::At(UiAnchor::Top, {0, 280}, {940, 610}, {0.5f, 0}));
    grid.SetCellSize(TILE_SIZE);
    grid.SetSpacing(TILE_SPACING);
    grid.SetColumns(4);
    grid.SetPadding(20, 10, 20, 10);
    refs.buttonListParent = &grid.Object();
    refs.rewardsSlot = SlotTemplate(false);
    refs.rewardsLastSlot = SlotTemplate(true);

    panel.root->SetActive(false);
    return refs;
}

}  // namespace Mirewick
