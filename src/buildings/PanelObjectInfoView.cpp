#include "buildings/PanelObjectInfoView.h"

#include <string>
#include <vector>

#include "buildings/BankTabView.h"
#include "buildings/ButtonTab.h"
#include "buildings/CraftingTabView.h"
#include "buildings/FoodcartTabView.h"
#include "core/Tr.h"
#include "core/UiKit.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Sprite.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiScrollList.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "shop/ListingObjUI.h"
#include "shop/ListingObjUITimer.h"
#include "shop/ListingPoolUI.h"
#include "ui/CentredRow.h"
#include "ui/PanelLook.h"
#include "ui/TweenAnimationPanel.h"

namespace Mirewick::World {

namespace {

using Engine::UiAnchor;
using Engine::UiLayout;
using Engine::Vec2;

constexpr Engine::Color TIMER_INK{0.25f, 0.45f, 0.3f, 1.0f};

constexpr Vec2 BOARD_SIZE{960.0f, 1400.0f};
/// The feature tabs' room between the object's name and the action buttons.
constexpr float FEATURE_TOP = 585.0f;
constexpr Vec2 FEATURE_SIZE{900.0f, 570.0f};
constexpr Vec2 TAB_SIZE{200.0f, 110.0f};
constexpr float TAB_STEP = 210.0f;
constexpr Vec2 ACTION_SIZE{200.0f, 180.0f};
constexpr float ROW_SPACING = 16.0f;

Engine::Sprite ButtonPicture(const std::string& colour) {
    return PanelLook::Sliced("ui/button_" + colour + ".svg", {256, 96}, 32);
}

Engine::UiText& Label(Engine::SceneObject& parent, const std::string& name, const std::string& text,
                      float size, const UiLayout& layout, Engine::Color color = PanelLook::INK,
                      bool bold = true) {
    auto& label = parent.CreateChild(name).AddComponent<Engine::UiText>(text, size, layout);
    label.SetBold(bold);
    label.SetColor(color);
    if (color == PanelLook::WHITE) {
        label.SetOutline(3.5f, PanelLook::OUTLINE);
    }
    return label;
}

Engine::UiImage& Picture(Engine::SceneObject& parent, const std::string& name, const Engine::Sprite& sprite,
                         const UiLayout& layout) {
    auto& image = parent.CreateChild(name).AddComponent<Engine::UiImage>(sprite, layout);
    image.SetPreserveAspect(true);
    image.SetBlocksPointer(false);
    return image;
}

/// A tab along the board's top edge: a lit (yellow) or plain (blue) tag with an icon and a word.
/// The row places the shown tabs side by side from the left, so an object's tabs never leave gaps.
ButtonTab& Tab(Engine::SceneObject& row, const std::string& name, const std::string& icon,
               const std::string& caption) {
    auto& button = row.CreateChild(name).AddComponent<Engine::UiButton>(ButtonPicture("blue"),
                                                                        UiLayout::At({}, {}, TAB_SIZE));
    button.SetSliced(true);
    Picture(button.Object(), name + "_icon", Engine::Sprite("ui/" + icon + ".svg", {128, 128}),
            UiLayout::At(UiAnchor::Left, {14, -4}, {64, 64}, {0, 0.5f}));
    auto& title = Label(button.Object(), name + "_title", caption, 38.0f,
                        UiLayout::At(UiAnchor::Left, {84, -4}, {104, 60}, {0, 0.5f}), PanelLook::CREAM);
    title.SetOutline(3.0f, PanelLook::OUTLINE);

    ButtonTab::Authored look;
    look.isBorderTransition = true;
    look.tabBorderImage = &button;
    look.tabBorderOn = ButtonPicture("yellow");
    look.tabBorderOff = ButtonPicture("blue");
    look.isTextTransition = true;
    look.titleText = &title;
    look.textColorOn = PanelLook::WHITE;
    look.textColorOff = PanelLook::CREAM;
    look.selfTabButton = &button;
    return button.Object().AddComponent<ButtonTab>(look);
}

/// An action button of the information tab: its icon over its word, hidden until an object
/// asks for it.
Engine::UiButton& Action(Engine::SceneObject& row, const std::string& name, const std::string& colour,
                         const std::string& icon, const std::string& caption) {
    auto& button = row.CreateChild(name).AddComponent<Engine::UiButton>(ButtonPicture(colour),
                                                                        UiLayout::At({}, {}, ACTION_SIZE));
    button.SetSliced(true);
    button.SetDisabledSprite(ButtonPicture("grey"));
    Picture(button.Object(), name + "_icon", Engine::Sprite("ui/" + icon + ".svg", {128, 128}),
            UiLayout::At(UiAnchor::Top, {0, 18}, {88, 88}, {0.5f, 0}));
    Label(button.Object(), name + "_label", caption, 36.0f,
          UiLayout::At(UiAnchor::Bottom, {0, -14}, {190, 50}, {0.5f, 1}), PanelLook::WHITE);
    button.Object().SetActive(false);
    return button;
}

}  // namespace

Engine::ObjectTemplate PanelObjectInfoView::VisitorTimerTemplate() {
    return {"VisitorTimer", [](Engine::Scene& scene, Engine::SceneObject* parent) -> Engine::SceneObject& {
                Engine::SceneObject& root = scene.CreateObject("VisitorTimer", parent);
                auto& frame = root.AddComponent<Engine::UiPanel>(
                    PanelLook::Sliced("ui/slot.svg", {160, 160}, 32), UiLayout::At({}, {}, TIMER_ROW_SIZE));
                frame.SetBlocksPointer(false);
                auto& frog = Picture(root, "Frog", Engine::Sprite(),
                                     UiLayout::At(UiAnchor::Top, {0, 12}, {80, 80}, {0.5f, 0}));

                auto& sliderObject = root.CreateChild("Timer");
                auto& slider = UiKit::ProgressBar(
                    sliderObject, UiLayout::At(UiAnchor::Bottom, {0, -14}, {166, 40}, {0.5f, 1}));
                slider.SetBlocksPointer(false);
                auto& text =
                    Label(sliderObject, "TimerText", "", 30.0f, UiLayout::Stretch(), PanelLook::WHITE);

                root.AddComponent<ListingObjUI>(nullptr, &frog);
                root.AddComponent<ListingObjUITimer>(&slider, &text);
                return root;
            }};
}

PanelObjectInfo::Authored PanelObjectInfoView::Build(Engine::SceneObject& parent) {
    PanelObjectInfo::Authored a;

    // The panel: the town dimmed behind a cream board; the dim keeps taps off the map.
    auto& root = parent.CreateChild("ObjectInfoPanel");
    auto& dim = root.AddComponent<Engine::UiImage>(Engine::Sprite(), UiLayout::FullScreen());
    dim.SetColor(PanelLook::DIM);
    dim.SetSortOrder(SORT_ORDER);
    a.ui = &root;

    auto& board = root.CreateChild("ObjectInfoBoard");
    board.AddComponent<Engine::UiPanel>(PanelLook::Sliced("ui/panel.svg", {256, 256}, 48),
                                        UiLayout::At(UiAnchor::Center, {0, 60}, BOARD_SIZE));
    auto* animation = &board.AddComponent<TweenAnimationPanel>();
    a.animationPanel = [animation] { animation->OpenPanel(); };

    // Tabs first, so the board's close button draws over them.
    auto& tabs = board.CreateChild("ObjectInfoTabs")
                     .AddComponent<Engine::UiGridLayout>(UiLayout::At(
                         UiAnchor::TopLeft, {40.0f, -96.0f}, {4 * TAB_STEP, TAB_SIZE.y}, {0.0f, 0.0f}));
    tabs.SetCellSize(TAB_SIZE);
    tabs.SetSpacing({TAB_STEP - TAB_SIZE.x, 0.0f});
    tabs.SetColumns(4);
    a.infoPanelButtonTab = &Tab(tabs.Object(), "_infoPanelButtonTab", "icon_info", Tr("Info"));
    a.craftingButtonTab = &Tab(tabs.Object(), "_craftingButtonTab", "icon_hammer", Tr("Craft"));
    a.bankDepositButtonTab = &Tab(tabs.Object(), "_bankDepositButtonTab", "pebble", Tr("Bank"));
    a.foodcartButtonTab = &Tab(tabs.Object(), "_foodcartButtonTab", "icon_shop", Tr("Cart"));
    // Only objects with the feature show its tab.
    for (ButtonTab* featureTab : {a.craftingButtonTab, a.bankDepositButtonTab, a.foodcartButtonTab}) {
        featureTab->Object().SetActive(false);
    }
    a.closeButton =
        &board.CreateChild("_closeObjectInfoButton")
             .AddComponent<Engine::UiButton>(Engine::Sprite("ui/icon_close.svg", {128, 128}),
                                             UiLayout::At(UiAnchor::TopRight, {24, -24}, {130, 130}, {1, 0}));

    // What every object shows, whichever tab is up: its picture, name and level, and the
    // action buttons along the bottom.
    auto& iconFrame = board.CreateChild("ObjectInfoIconFrame");
    iconFrame
        .AddComponent<Engine::UiPanel>(PanelLook::Sliced("ui/slot.svg", {160, 160}, 32),
                                       UiLayout::At(UiAnchor::Top, {0, 60}, {500, 300}, {0.5f, 0}))
        .SetBlocksPointer(false);
    a.imgIcon = &Picture(iconFrame, "_imgIcon", Engine::Sprite(),
                         UiLayout::At(UiAnchor::Center, {0, 0}, PanelObjectInfo::IconMaxSize));
    a.titleText = &Label(board, "_titleText", "", 64.0f, UiLayout::At(UiAnchor::Top, {0, 410}, {860, 90}));
    a.levelText = &Label(board, "_levelText", "", 48.0f, UiLayout::At(UiAnchor::Top, {0, 505}, {860, 64}),
                         PanelLook::SOFT_INK);

    auto& actions = board.CreateChild("ObjectInfoActions");
    actions.AddComponent<CentredRow>(
        UiLayout::At(UiAnchor::Bottom, {0, -50}, {900, ACTION_SIZE.y}, {0.5f, 1}), ROW_SPACING);
    a.modifyButton = &Action(actions, "_modifyButton", "blue", "icon_move", Tr("Move"));
    a.upgradeButton = &Action(actions, "_upgradeButton", "green", "icon_upgrade", Tr("Upgrade"));
    a.destroyButton = &Action(actions, "_destroyButton", "red", "icon_remove", Tr("Remove"));
    a.renameTownButton = &Action(actions, "_renameTownButton", "yellow", "icon_info", Tr("Rename"));

    // The information tab: the value line and the visitor timers, between the name and the
    // buttons.
    auto& info = board.CreateChild("_objectInfoTabUI");
    info.AddComponent<Engine::UiWidget>(UiLayout::Stretch()).SetBlocksPointer(false);
    a.objectInfoTabUI = &info;
    a.valueText = &Label(info, "_valueText", "", 44.0f, UiLayout::At(UiAnchor::Top, {0, 575}, {860, 60}),
                         PanelLook::SOFT_INK, false);
    a.pebblesAmountText =
        &Label(info, "_pebblesAmountText", "", 48.0f, UiLayout::At(UiAnchor::Top, {36, 645}, {220, 64}));
    a.pebblesAmountText->SetAlignment(Engine::UiTextAlign::Left);
    Picture(a.pebblesAmountText->Object(), "_pebblesAmountIcon", Engine::Sprite("ui/pebble.svg", {96, 96}),
            UiLayout::At(UiAnchor::Left, {-10, 0}, {64, 64}, {1, 0.5f}));
    a.pebblesAmountText->SetVisible(false);
    a.timerText =
        &Label(info, "_timerText", "", 44.0f, UiLayout::At(UiAnchor::Top, {0, 715}, {860, 60}), TIMER_INK);
    a.timerText->SetVisible(false);

    auto& timers = info.CreateChild("_idleListUI");
    timers.AddComponent<CentredRow>(UiLayout::At(UiAnchor::Top, {0, 795}, {880, TIMER_ROW_SIZE.y}, {0.5f, 0}),
                                    ROW_SPACING);
    timers.SetActive(false);
    a.idleListUI = &info.AddComponent<ListingPoolUI>(VisitorTimerTemplate(), &timers);

    // The feature tabs take the same space as the information tab's lines and cover them, so
    // right after opening an idle crafting building shows its recipes under its name.
    const UiLayout featureArea = UiLayout::At(UiAnchor::Top, {0, FEATURE_TOP}, FEATURE_SIZE, {0.5f, 0});
    a.crafting = CraftingTabView::Build(board, featureArea);
    a.bank = BankTabView::Build(board, featureArea);
    a.foodcart = FoodcartTabView::Build(board, featureArea);

    root.SetActive(false);
    return a;
}

}  // namespace Mirewick::World
