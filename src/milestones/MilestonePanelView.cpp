/*
 * Builds the milestone panel and the Goals button's plaque as scene objects and hands the manager
 * pointers to the parts it fills. `Build` makes the fixed parts and returns them in a
 * `References`; `ApplyContent` then adds the milestone list, tutorial, priority and sounds to that
 * same struct. Requirement and reward entries come from three pool templates instead, each laying
 * out a card with empty texts and attaching the component that receives them. The card sizes are
 * shared by the templates and by the containers on the board, so both change together.
 */
#include "milestones/MilestonePanelView.h"

#include <string>

#include "core/Tr.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Sprite.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiScrollList.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiStack.h"
#include "engine/ui/UiText.h"
#include "milestones/MilestoneRequirementObj.h"
#include "milestones/MilestoneRewardObj.h"
#include "milestones/MilestonesContentSection.h"
#include "ui/CentredRow.h"
#include "ui/PanelLook.h"

namespace Mirewick {

namespace {

using Engine::UiAnchor;
using Engine::UiLayout;
using Engine::Vec2;
using Look = PanelLook;

// The height also sets the requirement grid: 2 * 170 + 18 = 358, so a grid placed at 380 ends at
// 738, just above the rewards heading at 750. A taller card needs the offsets below it in `Build`
// moved too.
constexpr Vec2 REQUIREMENT_SIZE{900.0f, 170.0f};
constexpr float REQUIREMENT_SPACING = 18.0f;
constexpr Vec2 CURRENCY_REWARD_SIZE{260.0f, 200.0f};
// Three of these with their gaps take 3 * 300 + 2 * 24 = 948 of the 960 wide row; a fourth would
// need 1272.
constexpr Vec2 UNLOCK_REWARD_SIZE{300.0f, 370.0f};
constexpr float REWARD_SPACING = 24.0f;
constexpr Engine::Color GOOD{0.25f, 0.5f, 0.2f, 1.0f};

/// A card of the panel: the slot picture at `size`.
Engine::SceneObject& Card(Engine::Scene& scene, Engine::SceneObject* parent, const std::string& name,
                          Vec2 size) {
    Engine::SceneObject& root = scene.CreateObject(name, parent);
    // Position and anchor stay at their defaults because the grid or row that holds the card
    // places it; only the size matters here.
    root.AddComponent<Engine::UiPanel>(Look::SlotPicture(), UiLayout::At({}, {}, size))
        .SetBlocksPointer(false);
    return root;
}

// The sprite starts empty, since a pooled card does not know its reward yet; the reward component
// gets the pointer to this image.
Engine::UiImage& Picture(Engine::SceneObject& parent, const UiLayout& layout) {
    return Look::Picture(parent, "Icon", Engine::Sprite(), layout);
}

}  // namespace

Engine::ObjectTemplate MilestonePanelView::RequirementTemplate() {
    // The function captures nothing and builds a complete entry on each call, so the pool can make
    // as many as it needs at any time.
    return {MilestoneManager::REQUIREMENT_POOL,
            [](Engine::Scene& scene, Engine::SceneObject* parent) -> Engine::SceneObject& {
                Engine::SceneObject& root =
                    Card(scene, parent, MilestoneRequirementObj::FREE_NAME, REQUIREMENT_SIZE);
                // The description and the count share the room above the bar without meeting; a
                // long description (a translation) takes two lines before it shrinks.
                auto& description = Look::Label(root, "Description", "", 42.0f,
                                                UiLayout::At(UiAnchor::TopLeft, {36, 16}, {590, 90}, {0, 0}));
                description.SetAlignment(Engine::UiTextAlign::Left);
                description.SetWrap(true);
                description.SetShrinkToFit(26.0f);
                auto& count = Look::Label(root, "Count", "", 42.0f,
                                          UiLayout::At(UiAnchor::TopRight, {-36, 16}, {220, 90}, {1, 0}));
                count.SetAlignment(Engine::UiTextAlign::Right);
                count.SetShrinkToFit(28.0f);
                // On the 170 high card the texts end at 16 + 90 = 106 and the bar starts at 170 -
                // 24 - 36 = 110. Across, the description ends at 36 + 590 = 626 and the count
                // starts at 900 - 36 - 220 = 644.
                auto& bar = Look::ProgressBar(root, "Progress",
                                              UiLayout::At(UiAnchor::Bottom, {0, -24}, {828, 36}, {0.5f, 1}));
                root.AddComponent<MilestoneRequirementObj>(&count, &bar, &description);
                return root;
            }};
}

Engine::ObjectTemplate MilestonePanelView::CurrencyRewardTemplate() {
    return {MilestoneManager::CURRENCY_REWARD_POOL,
            [](Engine::Scene& scene, Engine::SceneObject* parent) -> Engine::SceneObject& {
                Engine::SceneObject& root =
                    Card(scene, parent, MilestoneRewardObj::FREE_NAME, CURRENCY_REWARD_SIZE);
                // The picture spans 20 to 124 and the amount 128 to 184 of the card's 200, so
                // neither covers the other.
                auto& image = Picture(root, UiLayout::At(UiAnchor::Top, {0, 20}, {104, 104}, {0.5f, 0}));
                auto& amount = Look::Label(root, "Amount", "", 46.0f,
                                           UiLayout::At(UiAnchor::Bottom, {0, -16}, {240, 56}, {0.5f, 1}));
                amount.SetShrinkToFit(28.0f);
                // A currency card has no title, so null goes in the title's place and the amount
                // in the value's.
                root.AddComponent<MilestoneRewardObj>(nullptr, &amount, &image);
                return root;
            }};
}

Engine::ObjectTemplate MilestonePanelView::UnlockRewardTemplate() {
    return {
        MilestoneManager::UNLOCK_REWARD_POOL,
        [](Engine::Scene& scene, Engine::SceneObject* parent) -> Engine::SceneObject& {
            Engine::SceneObject& root =
                Card(scene, parent, MilestoneRewardObj::FREE_NAME, UNLOCK_REWARD_SIZE);
            // What is unlocked, its picture and for what, one under the other: the picture
            // takes what the two texts leave.
            auto& column =
                Engine::UiStack::Column(root.CreateChild("Content"), UiLayout::Stretch(16, 14, 16, 14), 4.0f);
            column.SetAlignment(Engine::UiStack::Align::Start, Engine::UiStack::Align::Stretch);
            auto& title = Look::Label(column.Object(), "Title", "", 30.0f, UiLayout::Sized({0, 84}), GOOD);
            title.SetWrap(true);
            title.SetShrinkToFit(20.0f);
            title.SetAlignment(Engine::UiTextAlign::Center, Engine::UiTextVerticalAlign::Middle);
            // A height of 0 with a weight of 1 lets the picture grow into the space between the
            // texts, which have fixed heights of 84 and 76.
            auto& image = Picture(column.Object(), UiLayout::Sized({0, 0}, 1.0f));
            auto& value = Look::Label(column.Object(), "Value", "", 32.0f, UiLayout::Sized({0, 76}));
            value.SetWrap(true);
            value.SetShrinkToFit(22.0f);
            value.SetAlignment(Engine::UiTextAlign::Center, Engine::UiTextVerticalAlign::Middle);
            root.AddComponent<MilestoneRewardObj>(&title, &value, &image);
            return root;
        }};
}

// Each pool is keyed by the manager's own constant, the same one its template carries; a key that
// differs would leave the manager asking for a pool that does not exist.
std::vector<ObjPoolingTemplate> MilestonePanelView::PoolTemplates() {
    return {{MilestoneManager::REQUIREMENT_POOL, RequirementTemplate()},
            {MilestoneManager::CURRENCY_REWARD_POOL, CurrencyRewardTemplate()},
            {MilestoneManager::UNLOCK_REWARD_POOL, UnlockRewardTemplate()}};
}

// The returned pointers refer to components that belong to the scene objects under `parent` and
// the button, so they must not be used after those objects are gone.
MilestoneManager::References MilestonePanelView::Build(Engine::SceneObject& parent,
                                                       Engine::UiButton* openMilestoneButton) {
    MilestoneManager::References refs;
    refs.btnOpenMilestone = openMilestoneButton;

    const Look::Board panel =
        Look::DimmedBoard(parent, "MilestonePanel", "MilestoneBoard",
                          UiLayout::At(UiAnchor::Center, {0, 40}, {1020, 1480}), SORT_ORDER);
    Engine::SceneObject& board = *panel.board;
    // The root, not the board, is what the manager shows and hides, so the dimming goes away
    // together with the board.
    refs.milestoneGO = panel.root;
    refs.animationPanel = panel.openAnimation;
    refs.btnCloseMilestone = &Look::CloseButton(board, "_btnCloseMilestone");

    // The header: which milestone, its name between the browse buttons, and where it stands.
    refs.txtMilestoneNumber = &Look::Label(board, "_txtMilestoneNumber", "", 40.0f,
                                           UiLayout::At(UiAnchor::Top, {0, 70}, {600, 56}), Look::SOFT_INK);
    // The name is 660 wide on a 1020 wide board, from 180 to 840. The browse buttons end at 170
    // and begin at 850, which leaves 10 on either side; a wider name would run under them.
    refs.txtMilestoneName =
        &Look::Label(board, "_txtMilestoneName", "", 64.0f, UiLayout::At(UiAnchor::Top, {0, 145}, {660, 90}));
    refs.txtMilestoneName->SetWrap(true);
    refs.txtMilestoneName->SetShrinkToFit(34.0f);
    refs.btnPreviousMilestone =
        &Look::IconButton(board, "_btnPreviousMilestone", "icon_previous",
                          UiLayout::At(UiAnchor::TopLeft, {50, 135}, {120, 120}, {0, 0}));
    refs.btnNextMilestone =
        &Look::IconButton(board, "_btnNextMilestone", "icon_next",
                          UiLayout::At(UiAnchor::TopRight, {-50, 135}, {120, 120}, {1, 0}));
    refs.txtMilestoneState = &Look::Label(board, "_txtMilestoneState", "", 42.0f,
                                          UiLayout::At(UiAnchor::Top, {0, 240}, {600, 56}), GOOD);
    refs.txtMilestoneState->SetShrinkToFit(28.0f);

    // The requirements, one bar each (room for two; the list has no milestone with more).
    refs.txtRequirementsTitle =
        &Look::Label(board, "MilestoneRequirementsTitle", Mirewick::Tr(MilestoneManager::REQUIREMENTS_TO_DO),
                     48.0f, UiLayout::At(UiAnchor::Top, {0, 310}, {600, 64}), Look::SOFT_INK);
    refs.txtRequirementsTitle->SetShrinkToFit(28.0f);
    auto& requirements =
        board.CreateChild("_parentRequirement")
            .AddComponent<Engine::UiGridLayout>(UiLayout::At(
                UiAnchor::Top, {0, 380},
                {REQUIREMENT_SIZE.x, 2.0f * REQUIREMENT_SIZE.y + REQUIREMENT_SPACING}, {0.5f, 0}));
    requirements.SetCellSize(REQUIREMENT_SIZE);
    requirements.SetSpacing({0.0f, REQUIREMENT_SPACING});
    // One column makes the grid stack its cells downwards, so the second bar goes under the first.
    requirements.SetColumns(1);
    refs.parentRequirement = &requirements.Object();

    // The rewards: currencies in one centred row, unlocks in the row below.
    Look::Label(board, "MilestoneRewardsTitle", Mirewick::Tr("Rewards"), 48.0f,
                UiLayout::At(UiAnchor::Top, {0, 750}, {600, 64}), Look::SOFT_INK);
    refs.parentCurrencyReward =
        &board.CreateChild("_parentCurrencyReward")
             .AddComponent<CentredRow>(
                 UiLayout::At(UiAnchor::Top, {0, 820}, {960, CURRENCY_REWARD_SIZE.y}, {0.5f, 0}),
                 REWARD_SPACING)
             .Object();
    // The currency row ends at 820 + 200 = 1020, which leaves 20 before this row; this one ends at
    // 1040 + 370 = 1410, inside the 1480 high board.
    refs.parentUnlockReward =
        &board.CreateChild("_parentUnlockReward")
             .AddComponent<CentredRow>(
                 UiLayout::At(UiAnchor::Top, {0, 1040}, {960, UNLOCK_REWARD_SIZE.y}, {0.5f, 0}),
                 REWARD_SPACING)
             .Object();
    // The panel starts closed, and the manager shows it through `milestoneGO`.
    panel.root->SetActive(false);

    // The Goals button's plaque: the current milestone and how far along it is.
    if (openMilestoneButton != nullptr) {
        // Without a button there is no plaque, and the three goal pointers stay null, which
        // `References` allows.
        auto& summary = openMilestoneButton->Object().CreateChild("GoalsSummary");
        // With the pivot at the plaque's left middle, it begins 14 past the button's right edge
        // and is centred on the button's height.
        auto& plaque = summary.AddComponent<Engine::UiPanel>(
            Look::Sliced("ui/panel_dark.svg", {256, 256}, 48),
            UiLayout::At(UiAnchor::Right, {14, 0}, {380, 120}, {0, 0.5f}));
        plaque.SetBlocksPointer(false);
        // It stands beside the button, on the town.
        plaque.SetOverhangsParent(true);
        refs.txtGoalName =
            &Look::Label(summary, "_txtGoalName", "", 34.0f,
                         UiLayout::At(UiAnchor::Top, {0, 14}, {340, 46}, {0.5f, 0}), Look::WHITE);
        refs.txtGoalName->SetShrinkToFit(20.0f);
        refs.goalProgressSlider = &Look::ProgressBar(
            summary, "_goalProgressSlider", UiLayout::At(UiAnchor::Bottom, {0, -18}, {330, 40}, {0.5f, 1}));
        // The progress text is a child of the bar stretched over it, so it moves and resizes with
        // the bar.
        refs.txtGoalProgress = &Look::Label(refs.goalProgressSlider->Object(), "_txtGoalProgress", "", 30.0f,
                                            UiLayout::Stretch(), Look::WHITE);
    }
    return refs;
}

// Call this on the result of `Build` and before the manager is constructed: `Build` starts from a
// fresh struct, and the manager takes its `References` by value, so later changes to `refs` do not
// reach it. The interface pointers are left as they are.
void MilestonePanelView::ApplyContent(MilestoneManager::References& refs,
                                      const MilestonesContentSection& content) {
    refs.milestoneDataList = content.Milestones();
    refs.milestoneTutorial = content.MilestoneTutorial();
    refs.priorityLevel = content.PriorityLevel();
    refs.sfxOnMilestoneReached = content.SfxOnMilestoneReached();
    refs.sfxOnMilestoneButtonClicked = content.SfxOnMilestoneButtonClicked();
    refs.sfxOnOpenUI = content.SfxOnOpenUI();
    refs.sfxOnCloseUI = content.SfxOnCloseUI();
}

}  // namespace Mirewick
