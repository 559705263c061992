/*
 * Assembles the daily reward panel's widgets in code and hands them over as references for the
 * manager. Build makes the dimmed board with its title, hint, close button and an empty grid, and
 * stores two tile templates beside them. The tiles come later: the manager instantiates a template
 * under the grid for each day, and the template's function then creates the widgets and gives them
 * to a DailyRewardsSlot. The panel, the stamps and the glowing rings all start hidden, and the
 * manager and the slots switch them on.
 */
#include "rewards/DailyRewardPanelView.h"

#include <string>

#include "core/Tr.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Sprite.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiScrollList.h"
#include "engine/ui/UiStack.h"
#include "engine/ui/UiText.h"
#include "rewards/DailyRewardTodayGlow.h"
#include "rewards/DailyRewardsSlot.h"
#include "ui/PanelLook.h"
#include "ui/TweenAnimationPanel.h"

namespace Mirewick {

namespace {

using Engine::UiAnchor;
using Engine::UiLayout;
using Engine::Vec2;
using Look = PanelLook;

// Size and spacing fit the grid in Build exactly: four tiles and three gaps take 4 * 210 + 3 * 20
// = 900, and the side paddings make it 940. Two rows take 2 * 280 + 30 = 590, and 610 with the
// padding. Change them together with the grid's size.
constexpr Vec2 TILE_SIZE{210.0f, 280.0f};
constexpr Vec2 TILE_SPACING{20.0f, 30.0f};
/// How far the ring of the day to claim reaches past its tile: less than half the spacing, so
/// it never meets the next tile.
constexpr float TODAY_GLOW_REACH = 8.0f;

}  // namespace

// The function captures `last` by value, so the template stays usable after this call has
// returned. Both variants have the same widgets and differ in the button's picture.
Engine::ObjectTemplate DailyRewardPanelView::SlotTemplate(bool last) {
    return {last ? "DailyRewardsLastSlot" : "DailyRewardsSlot",
            [last](Engine::Scene& scene, Engine::SceneObject* parent) -> Engine::SceneObject& {
                Engine::SceneObject& root = scene.CreateObject("DailyRewardsSlot", parent);
                // The root only holds the tile's place in the grid; it lets the pointer through so
                // that presses belong to the button filling it.
                root.AddComponent<Engine::UiWidget>(UiLayout::At({}, {}, TILE_SIZE)).SetBlocksPointer(false);
                // The whole tile is the claim button: a thumb finds it anywhere on the day. The
                // day, the gift and its amount stand on it in one column.
                auto& claim =
                    root.CreateChild("_btnClaim")
                        .AddComponent<Engine::UiButton>(
                            Look::Sliced(last ? "ui/button_yellow.svg" : "ui/slot.svg", {160, 160}, 32),
                            UiLayout::Stretch());
                DailyRewardsSlot::Widgets w;
                w.btnClaim = &claim;
                auto& face = claim.Object().CreateChild("_face");
                // The side insets of 10 leave 190 for the labels, which is the TILE_SIZE.x - 20
                // they are given.
                auto& column = Engine::UiStack::Column(face, UiLayout::Stretch(10, 12, 10, 16), 4.0f);
                column.SetAlignment(Engine::UiStack::Align::Start, Engine::UiStack::Align::Center);
                w.txtDay = &Look::Label(face, "_txtDay", "", 40.0f, UiLayout::Sized({TILE_SIZE.x - 20, 50}));
                // The texts and pictures lying on the button let the pointer through, otherwise a
                // press on them would not reach it.
                w.txtDay->SetBlocksPointer(false);
                w.txtDay->SetShrinkToFit(26.0f);
                // The picture asks for no height of its own and takes what the two labels leave:
                // 280 - 28 for the insets, - 106 for the labels, - 8 for two gaps, which is 138.
                w.icon = &face.CreateChild("_icon").AddComponent<Engine::UiImage>(
                    Engine::Sprite(), UiLayout::Sized({130, 0}, 1.0f));
                w.icon->SetPreserveAspect(true);
                w.icon->SetBlocksPointer(false);
                w.txtRewardAmout = &Look::Label(face, "_txtRewardAmout", "", 44.0f,
                                                UiLayout::Sized({TILE_SIZE.x - 20, 56}), Look::WHITE);
                w.txtRewardAmout->SetBlocksPointer(false);
                w.txtRewardAmout->SetShrinkToFit(28.0f);
                // Stamped over the day once it is claimed.
                Engine::SceneObject& stamp = claim.Object().CreateChild("claimedStamp");
                auto& stampPicture =
                    stamp.AddComponent<Engine::UiImage>(Engine::Sprite("ui/claimed_stamp.svg", {128, 128}),
                                                        UiLayout::At(UiAnchor::Center, {0, 0}, {170, 170}));
                stampPicture.SetBlocksPointer(false);
                stampPicture.SetOverlapsSiblings(true);
                w.claimedStamp = &stamp;
                // The animation sits on the stamp itself, so the slot has to show the stamp before
                // it can play.
                w.stampAnimation = &stamp.AddComponent<TweenAnimationPanel>();
                stamp.SetActive(false);
                // The day to claim now wears a glowing ring, a little wider than the tile.
                Engine::SceneObject& glow = root.CreateChild("_todayGlow");
                // Negative insets push the ring out beyond the tile: 210 by 280 becomes 226 by
                // 296. Rings on two neighbouring tiles would still be 20 - 16 = 4 apart.
                auto& ring = glow.AddComponent<Engine::UiImage>(
                    Look::Sliced("ui/today_ring.svg", {160, 160}, 40),
                    UiLayout::Stretch(-TODAY_GLOW_REACH, -TODAY_GLOW_REACH, -TODAY_GLOW_REACH,
                                      -TODAY_GLOW_REACH));
                ring.SetSliced(true);
                ring.SetBlocksPointer(false);
                ring.SetOverlapsSiblings(true);
                ring.SetOverhangsParent(true);
                // The fading lives on the ring's own object, so switching that object on or off
                // also starts or stops it.
                glow.AddComponent<DailyRewardTodayGlow>(ring);
                w.todayGlow = &glow;
                glow.SetActive(false);
                // Added once `w` is filled, and on the root, because the manager looks for the
                // slot on the object it instantiated.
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
    refs.animationPanel = panel.openAnimation;
    Engine::SceneObject& content = Look::TitledColumn(board, 1020.0f, "DailyRewardContent",
                                                      "DailyRewardTitle", Tr("Daily Rewards"), 12.0f);
    // What to do: tap today's tile, or come back tomorrow once it is claimed.
    auto& hint = Look::Label(content, "DailyRewardHint", Tr(DailyRewardManager::HINT_COME_BACK), 40.0f,
                             UiLayout::Sized({900, 60}), Look::SOFT_INK);
    hint.SetBold(false);
    hint.SetShrinkToFit(26.0f);
    // The hint starts with the come-back text; the manager replaces it through this reference as
    // soon as it knows whether a reward is open.
    refs.txtHint = &hint;
    refs.closePanelButton = &Look::CloseButton(board, "_closePanelButton");

    auto& grid = content.CreateChild("DailyRewardGrid")
                     .AddComponent<Engine::UiGridLayout>(UiLayout::Sized({940, 610}));
    grid.SetCellSize(TILE_SIZE);
    grid.SetSpacing(TILE_SPACING);
    grid.SetColumns(4);
    grid.SetPadding(20, 10, 20, 10);
    refs.buttonListParent = &grid.Object();
    refs.rewardsSlot = SlotTemplate(false);
    refs.rewardsLastSlot = SlotTemplate(true);

    // Hidden until the manager's SetPanelState(true), which also starts the opening animation.
    panel.root->SetActive(false);
    return refs;
}

}  // namespace Mirewick
