#include "ui/MainInterfaceView.h"

#include <string>

#include "core/Tr.h"
#include "engine/SceneObject.h"
#include "engine/Sprite.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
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
    auto& picture =
        object.CreateChild(name + "_icon")
            .AddComponent<Engine::UiImage>(Engine::Sprite("ui/" + icon + ".svg", {96, 96}),
                                           UiLayout::At(UiAnchor::Left, {-44, -4}, {108, 108}, {0, 0.5f}));
    picture.SetPreserveAspect(true);
    picture.SetBlocksPointer(false);
    auto& amount = Label(object, name + "_text", "0", 54.0f,
                         UiLayout::At(UiAnchor::Right, {-26, 0}, {200, 80}, {1, 0.5f}));
    amount.SetAlignment(Engine::UiTextAlign::Right);
    return object.AddComponent<PlayerStatusUI>(id, &amount);
}

/// A round panel button with its caption just below it.
Engine::UiButton& RoundButton(Engine::SceneObject& parent, const std::string& name, const std::string& icon,
                              const std::string& caption, const UiLayout& layout) {
    auto& object = parent.CreateChild(name);
    auto& button =
        object.AddComponent<Engine::UiButton>(Engine::Sprite("ui/" + icon + ".svg", {128, 128}), layout);
    if (!caption.empty()) {
        Label(object, name + "_label", caption, 36.0f,
              UiLayout::At(UiAnchor::Bottom, {0, 14}, {260, 52}, {0.5f, 0}))
            .SetBlocksPointer(false);
    }
    return button;
}

Engine::SceneObject& RedDot(Engine::UiButton& button, const std::string& name) {
    auto& dot = button.Object().CreateChild(name);
    dot.AddComponent<Engine::UiImage>(Engine::Sprite("ui/red_dot.svg", {48, 48}),
                                      UiLayout::At(UiAnchor::TopRight, {-6, 6}, {52, 52}, {1, 0}))
        .SetBlocksPointer(false);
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
    bar.AddComponent<Engine::UiPanel>(PanelLook::Sliced("ui/panel.svg", {256, 256}, 48), barLayout);
    w.pebblesStatus =
        &Counter(bar, "PebblesCounter", "pebble", 1.0f / 6.0f, PlayerStatusUI::Showing_Status_ID::Pebbles);
    w.shinyPebblesStatus = &Counter(bar, "ShinyPebblesCounter", "shiny_pebble", 0.5f,
                                    PlayerStatusUI::Showing_Status_ID::ShinnyPebbles);
    w.populationStatus = &Counter(bar, "PopulationCounter", "population", 5.0f / 6.0f,
                                  PlayerStatusUI::Showing_Status_ID::FrogPopulation);

    const float belowBar = BAR_MARGIN + BAR_HEIGHT + 30.0f;
    w.openSettingButton = &RoundButton(root, "_openSettingButton", "icon_settings", "",
                                       UiLayout::At(UiAnchor::TopRight, {-30, belowBar}, {120, 120}, {1, 0}));
    w.openDailyRewardButton =
        &RoundButton(root, "_openDailyRewardButton", "icon_gift", Tr("Daily"),
                     UiLayout::At(UiAnchor::TopLeft, {30, belowBar}, {130, 130}, {0, 0}));
    w.dailyRewardRedDot = &RedDot(*w.openDailyRewardButton, "DailyRewardRedDot");
    w.openMilestoneButton =
        &RoundButton(root, "_btnOpenMilestone", "icon_milestone", Tr("Goals"),
                     UiLayout::At(UiAnchor::TopLeft, {30, belowBar + 210}, {130, 130}, {0, 0}));

    // The panels the player opens most, within reach of the thumb.
    w.openShopButton = &RoundButton(root, "_openShopButton", "icon_shop", Tr("Shop"),
                                    UiLayout::At(UiAnchor::BottomRight, {-36, -96}, {190, 190}, {1, 1}));
    w.shopRedDot = &RedDot(*w.openShopButton, "ShopRedDot");
    w.openLandscapingButton =
        &RoundButton(root, "_openLandscapingButton", "icon_pond", Tr("Ponds"),
                     UiLayout::At(UiAnchor::BottomRight, {-254, -100}, {150, 150}, {1, 1}));
    w.openBackpackButton =
        &RoundButton(root, "_openPanelButton", "icon_backpack", Tr("Backpack"),
                     UiLayout::At(UiAnchor::BottomRight, {-464, -100}, {150, 150}, {1, 1}));
    return w;
}

}  // namespace Mirewick
