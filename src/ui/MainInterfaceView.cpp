#include "ui/MainInterfaceView.h"

#include <string>

#include "core/Tr.h"
#include "engine/SceneObject.h"
#include "engine/Sprite.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiStack.h"
#include "engine/ui/UiText.h"
#include "ui/PanelLook.h"
#include "ui/PlayerStatusUI.h"

namespace Mirewick {

namespace {

using Engine::UiAnchor;
using Engine::UiLayout;
using Engine::Vec2;

constexpr Engine::Color COUNTER_TEXT{1.0f, 0.98f, 0.92f, 1.0f};
constexpr float BAR_HEIGHT = 150.0f;
constexpr float BAR_MARGIN = 20.0f;

Engine::UiText& Label(Engine::SceneObject& parent, const std::string& name, const std::string& text,
                      float size, const UiLayout& layout) {
    auto& label = parent.CreateChild(name).AddComponent<Engine::UiText>(text, size, layout);
    label.SetBold(true);
    label.SetColor(COUNTER_TEXT);
    label.SetOutline(4.0f, PanelLook::OUTLINE);
    label.SetShadow({0.0f, 3.0f});
    return label;
}

/// A counter: a dark pill with the currency picture overlapping its left end and the amount
/// right-aligned, at a fraction of the bar's width.
PlayerStatusUI& Counter(Engine::SceneObject& bar, const std::string& name, const std::string& icon,
                        float fraction, PlayerStatusUI::Showing_Status_ID id) {
    auto& object = bar.CreateChild(name);
    auto& pill = object.AddComponent<Engine::UiPanel>(
        PanelLook::Sliced("ui/panel_dark.svg", {256, 256}, 48),
        UiLayout::At({fraction, 0.5f}, {22.0f, 0.0f}, {280, 92}, {0.5f, 0.5f}));
    pill.SetBlocksPointer(false);
    // The picture sits over the pill's left end by design; the amount keeps to the rest.
    auto& picture =
        object.CreateChild(name + "_icon")
            .AddComponent<Engine::UiImage>(Engine::Sprite("ui/" + icon + ".svg", {96, 96}),
                                           UiLayout::At(UiAnchor::Left, {-44, -4}, {108, 108}, {0, 0.5f}));
    picture.SetPreserveAspect(true);
    picture.SetBlocksPointer(false);
    picture.SetOverhangsParent(true);
    auto& amount = Label(object, name + "_text", "0", 54.0f, UiLayout::Stretch(72, 6, 26, 6));
    amount.SetAlignment(Engine::UiTextAlign::Right);
    amount.SetShrinkToFit(32.0f);
    return object.AddComponent<PlayerStatusUI>(id, &amount);
}

/// Room a round button's caption takes beside the button, on either side.
constexpr float CAPTION_REACH = 28.0f;
/// Room between round buttons side by side: their captions, hanging below and wider than the
/// buttons, still keep apart.
constexpr float BUTTON_GAP = 2.0f * CAPTION_REACH + 8.0f;
/// Room below a round button for its caption.
constexpr float CAPTION_DROP = 66.0f;

/// A round panel button with its caption just below it, a little wider than the button.
Engine::UiButton& RoundButton(Engine::SceneObject& parent, const std::string& name, const std::string& icon,
                              const std::string& caption, const UiLayout& layout) {
    auto& object = parent.CreateChild(name);
    auto& button =
        object.AddComponent<Engine::UiButton>(Engine::Sprite("ui/" + icon + ".svg", {128, 128}), layout);
    if (!caption.empty()) {
        auto& label = Label(
            object, name + "_label", caption, 36.0f,
            UiLayout::At(UiAnchor::Bottom, {0, 14}, {layout.size.x + 2.0f * CAPTION_REACH, 52}, {0.5f, 0}));
        label.SetBlocksPointer(false);
        label.SetShrinkToFit(24.0f);
        label.SetOverhangsParent(true);
    }
    return button;
}

Engine::SceneObject& RedDot(Engine::UiButton& button, const std::string& name) {
    auto& dot = button.Object().CreateChild(name);
    auto& badge =
        dot.AddComponent<Engine::UiImage>(Engine::Sprite("ui/red_dot.svg", {48, 48}),
                                          UiLayout::At(UiAnchor::TopRight, {-6, 6}, {52, 52}, {1, 0}));
    badge.SetBlocksPointer(false);
    badge.SetOverlapsSiblings(true);
    dot.SetActive(false);
    return dot;
}

}  // namespace

MainInterfaceView::Widgets MainInterfaceView::Build(Engine::SceneObject& parent) {
    Widgets w;
    auto& root = parent.CreateChild("MainUI");
    root.AddComponent<Engine::UiWidget>(UiLayout::Stretch()).SetBlocksPointer(false);
    w.root = &root;

    // The status bar: a wooden board across the top with the three counters.
    auto& bar = root.CreateChild("StatusBar");
    UiLayout barLayout;
    barLayout.anchorMin = {0.0f, 0.0f};
    barLayout.anchorMax = {1.0f, 0.0f};
    barLayout.pivot = {0.5f, 0.0f};
    barLayout.position = {0.0f, BAR_MARGIN};
    barLayout.size = {-2.0f * BAR_MARGIN, BAR_HEIGHT};
    bar.AddComponent<Engine::UiPanel>(PanelLook::BoardPicture(), barLayout);
    w.pebblesStatus =
        &Counter(bar, "PebblesCounter", "pebble", 1.0f / 6.0f, PlayerStatusUI::Showing_Status_ID::Pebbles);
    w.shinyPebblesStatus = &Counter(bar, "ShinyPebblesCounter", "shiny_pebble", 0.5f,
                                    PlayerStatusUI::Showing_Status_ID::ShinnyPebbles);
    w.populationStatus = &Counter(bar, "PopulationCounter", "population", 5.0f / 6.0f,
                                  PlayerStatusUI::Showing_Status_ID::FrogPopulation);

    const float belowBar = BAR_MARGIN + BAR_HEIGHT + 30.0f;
    w.openSettingButton = &RoundButton(root, "_openSettingButton", "icon_settings", "",
                                       UiLayout::At(UiAnchor::TopRight, {-30, belowBar}, {120, 120}, {1, 0}));
    // Down the left edge, under the bar: the daily reward and the goals, each caption under its
    // button.
    auto& side =
        root.CreateChild("SideButtons")
            .AddComponent<Engine::UiStack>(UiLayout::At(UiAnchor::TopLeft, {30 + CAPTION_REACH, belowBar},
                                                        {130, 2 * 130 + CAPTION_DROP + 20}, {0, 0}),
                                           Engine::UiStack::Axis::Vertical, CAPTION_DROP + 20.0f);
    side.SetAlignment(Engine::UiStack::Align::Start, Engine::UiStack::Align::Center);
    w.openDailyRewardButton = &RoundButton(side.Object(), "_openDailyRewardButton", "icon_gift", Tr("Daily"),
                                           UiLayout::Sized({130, 130}));
    w.dailyRewardRedDot = &RedDot(*w.openDailyRewardButton, "DailyRewardRedDot");
    w.openMilestoneButton = &RoundButton(side.Object(), "_btnOpenMilestone", "icon_milestone", Tr("Goals"),
                                         UiLayout::Sized({130, 130}));

    // The panels the player opens most, within reach of the thumb, in one row along the bottom
    // right, the shop biggest.
    auto& thumb = root.CreateChild("ThumbButtons")
                      .AddComponent<Engine::UiStack>(
                          UiLayout::At(UiAnchor::BottomRight, {-36, -96}, {1080 - 72, 190}, {1, 1}),
                          Engine::UiStack::Axis::Horizontal, BUTTON_GAP);
    thumb.SetAlignment(Engine::UiStack::Align::End, Engine::UiStack::Align::End);
    w.openBackpackButton = &RoundButton(thumb.Object(), "_openPanelButton", "icon_backpack", Tr("Backpack"),
                                        UiLayout::Sized({150, 150}));
    w.openLandscapingButton = &RoundButton(thumb.Object(), "_openLandscapingButton", "icon_pond", Tr("Ponds"),
                                           UiLayout::Sized({150, 150}));
    w.openShopButton =
        &RoundButton(thumb.Object(), "_openShopButton", "icon_shop", Tr("Shop"), UiLayout::Sized({190, 190}));
    w.shopRedDot = &RedDot(*w.openShopButton, "ShopRedDot");
    return w;
}

}  // namespace Mirewick
