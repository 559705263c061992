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
#include "engine/ui/UiStack.h"
#include "engine/ui/UiText.h"
#include "shop/ListingObjUI.h"
#include "shop/ListingObjUITimer.h"
#include "shop/ListingPoolUI.h"
#include "ui/CentredRow.h"
#include "ui/PanelLook.h"

namespace Mirewick::World {

namespace {

using Engine::UiAnchor;
using Engine::UiLayout;
using Engine::Vec2;

constexpr Engine::Color TIMER_INK{0.25f, 0.45f, 0.3f, 1.0f};

constexpr Vec2 BOARD_SIZE{960.0f, 1500.0f};
constexpr float BOARD_INNER = BOARD_SIZE.x - 60.0f;
/// The picture's frame, beside the name and level.
constexpr Vec2 ICON_FRAME_SIZE{440.0f, 280.0f};
constexpr Vec2 TAB_SIZE{200.0f, 110.0f};
constexpr float TAB_STEP = 210.0f;
constexpr Vec2 ACTION_SIZE{200.0f, 180.0f};
constexpr float ROW_SPACING = 16.0f;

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

/// A tab along the board's top edge: a lit (yellow) or plain (blue) tag with an icon and a word
/// side by side. The row places the shown tabs side by side from the left, so an object's tabs
/// never leave gaps.
ButtonTab& Tab(Engine::SceneObject& row, const std::string& name, const std::string& icon,
               const std::string& caption) {
    auto& button = row.CreateChild(name).AddComponent<Engine::UiButton>(PanelLook::ButtonPicture("blue"),
                                                                        UiLayout::At({}, {}, TAB_SIZE));
    button.SetSliced(true);
    auto& face = button.Object().CreateChild(name + "_face");
    auto& line = Engine::UiStack::Row(face, UiLayout::Stretch(14, 10, 14, 20), 6.0f);
    line.SetAlignment(Engine::UiStack::Align::Start, Engine::UiStack::Align::Center);
    PanelLook::Picture(face, name + "_icon", Engine::Sprite("ui/" + icon + ".svg", {128, 128}),
                       UiLayout::Sized({60, 60}));
    auto& title =
        Label(face, name + "_title", caption, 38.0f, UiLayout::Sized({0, 60}, 1.0f), PanelLook::CREAM);
    title.SetOutline(3.0f, PanelLook::OUTLINE);
    title.SetShrinkToFit(24.0f);

    ButtonTab::Authored look;
    look.isBorderTransition = true;
    look.tabBorderImage = &button;
    look.tabBorderOn = PanelLook::ButtonPicture("yellow");
    look.tabBorderOff = PanelLook::ButtonPicture("blue");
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
    auto& button = row.CreateChild(name).AddComponent<Engine::UiButton>(PanelLook::ButtonPicture(colour),
                                                                        UiLayout::At({}, {}, ACTION_SIZE));
    button.SetSliced(true);
    button.SetDisabledSprite(PanelLook::ButtonPicture("grey"));
    PanelLook::Picture(button.Object(), name + "_icon", Engine::Sprite("ui/" + icon + ".svg", {128, 128}),
                       UiLayout::At(UiAnchor::Top, {0, 18}, {88, 88}, {0.5f, 0}));
    Label(button.Object(), name + "_label", caption, 36.0f,
          UiLayout::At(UiAnchor::Bottom, {0, -18}, {180, 48}, {0.5f, 1}), PanelLook::WHITE)
        .SetShrinkToFit(24.0f);
    button.Object().SetActive(false);
    return button;
}

}  // namespace

Engine::ObjectTemplate PanelObjectInfoView::VisitorTimerTemplate() {
    return {"VisitorTimer", [](Engine::Scene& scene, Engine::SceneObject* parent) -> Engine::SceneObject& {
                Engine::SceneObject& root = scene.CreateObject("VisitorTimer", parent);
                auto& frame = root.AddComponent<Engine::UiPanel>(PanelLook::SlotPicture(),
                                                                 UiLayout::At({}, {}, TIMER_ROW_SIZE));
                frame.SetBlocksPointer(false);
                auto& frog = PanelLook::Picture(root, "Frog", Engine::Sprite(),
                                                UiLayout::At(UiAnchor::Top, {0, 12}, {80, 80}, {0.5f, 0}));

                auto& sliderObject = root.CreateChild("Timer");
                auto& slider = UiKit::ProgressBar(
                    sliderObject,
                    UiLayout::At(UiAnchor::Bottom, {0, -14}, {TIMER_ROW_SIZE.x - 24, 40}, {0.5f, 1}));
                slider.SetBlocksPointer(false);
                auto& text =
                    Label(sliderObject, "TimerText", "", 30.0f, UiLayout::Stretch(), PanelLook::WHITE);
                text.SetShrinkToFit(20.0f);

                root.AddComponent<ListingObjUI>(nullptr, &frog);
                root.AddComponent<ListingObjUITimer>(&slider, &text);
                return root;
            }};
}

PanelObjectInfo::Authored PanelObjectInfoView::Build(Engine::SceneObject& parent) {
    PanelObjectInfo::Authored a;

    // The panel: the town dimmed behind a cream board; the dim keeps taps off the map.
    const PanelLook::Board panel =
        PanelLook::DimmedBoard(parent, "ObjectInfoPanel", "ObjectInfoBoard",
                               UiLayout::At(UiAnchor::Center, {0, 80}, BOARD_SIZE), SORT_ORDER);
    a.ui = panel.root;
    Engine::SceneObject& board = *panel.board;
    // The tabs above its top edge must stay on screen when the board shrinks to fit.
    board.GetComponent<Engine::UiPanel>()->SetFitsParent(true, TAB_SIZE.y + UiKit::BOARD_FIT_MARGIN);
    a.animationPanel = panel.openAnimation;

    // Tabs first, so the board's close button draws over them. They stand on the board's top
    // edge, like the tabs of a folder.
    auto& tabs = board.CreateChild("ObjectInfoTabs")
                     .AddComponent<Engine::UiGridLayout>(UiLayout::At(
                         UiAnchor::TopLeft, {40.0f, -96.0f}, {4 * TAB_STEP, TAB_SIZE.y}, {0.0f, 0.0f}));
    tabs.SetCellSize(TAB_SIZE);
    tabs.SetSpacing({TAB_STEP - TAB_SIZE.x, 0.0f});
    tabs.SetColumns(4);
    tabs.SetOverhangsParent(true);
    a.infoPanelButtonTab = &Tab(tabs.Object(), "_infoPanelButtonTab", "icon_info", Tr("Info"));
    a.craftingButtonTab = &Tab(tabs.Object(), "_craftingButtonTab", "icon_hammer", Tr("Craft"));
    a.bankDepositButtonTab = &Tab(tabs.Object(), "_bankDepositButtonTab", "pebble", Tr("Bank"));
    a.foodcartButtonTab = &Tab(tabs.Object(), "_foodcartButtonTab", "icon_shop", Tr("Cart"));
    // Only objects with the feature show its tab.
    for (ButtonTab* featureTab : {a.craftingButtonTab, a.bankDepositButtonTab, a.foodcartButtonTab}) {
        featureTab->Object().SetActive(false);
    }
    a.closeButton = &PanelLook::CloseButton(board, "_closeObjectInfoButton");

    // One column: the picture beside the name and level, the information tab's lines, the
    // feature tab that is up (it takes the room left), and the action buttons along the bottom.
    // When an object opens on its crafting tab, the information lines stay above it.
    auto& content = board.CreateChild("ObjectInfoContent");
    auto& column = Engine::UiStack::Column(content, UiLayout::Stretch(30, 44, 30, 36), 12.0f);
    column.SetAlignment(Engine::UiStack::Align::Start, Engine::UiStack::Align::Center);

    auto& header = content.CreateChild("ObjectInfoHeader");
    auto& headerRow = Engine::UiStack::Row(header, UiLayout::Sized({BOARD_INNER, ICON_FRAME_SIZE.y}), 20.0f);
    headerRow.SetAlignment(Engine::UiStack::Align::Start, Engine::UiStack::Align::Center);
    auto& iconFrame = header.CreateChild("ObjectInfoIconFrame");
    iconFrame.AddComponent<Engine::UiPanel>(PanelLook::SlotPicture(), UiLayout::Sized(ICON_FRAME_SIZE))
        .SetBlocksPointer(false);
    a.imgIcon = &PanelLook::Picture(iconFrame, "_imgIcon", Engine::Sprite(),
                                    UiLayout::At(UiAnchor::Center, {0, 0}, PanelObjectInfo::IconMaxSize));
    auto& names = header.CreateChild("ObjectInfoNames");
    auto& namesColumn = Engine::UiStack::Column(names, UiLayout::Sized({0, ICON_FRAME_SIZE.y}, 1.0f), 8.0f);
    namesColumn.SetAlignment(Engine::UiStack::Align::Center, Engine::UiStack::Align::Stretch);
    // Clear of the close button on the board's corner.
    namesColumn.SetPadding(0, 0, 80, 0);
    a.titleText = &Label(names, "_titleText", "", 60.0f, UiLayout::Sized({0, 150}));
    a.titleText->SetWrap(true);
    a.titleText->SetShrinkToFit(34.0f);
    a.levelText = &Label(names, "_levelText", "", 46.0f, UiLayout::Sized({0, 60}), PanelLook::SOFT_INK);
    a.levelText->SetShrinkToFit(30.0f);

    // The information tab: the value line, the Pebbles waiting, the timer line and the visitor
    // timers, each taking a line only while it shows.
    auto& info = content.CreateChild("_objectInfoTabUI");
    auto& infoColumn = Engine::UiStack::Column(info, UiLayout::Sized({BOARD_INNER, 0}), 6.0f);
    infoColumn.SetFitContent(true);
    infoColumn.SetAlignment(Engine::UiStack::Align::Start, Engine::UiStack::Align::Center);
    a.objectInfoTabUI = &info;
    a.valueText =
        &Label(info, "_valueText", "", 44.0f, UiLayout::Sized({BOARD_INNER, 56}), PanelLook::SOFT_INK, false);
    a.valueText->SetShrinkToFit(28.0f);
    // The amount with the Pebble before it, centred as one.
    a.pebblesAmountText = &Label(info, "_pebblesAmountText", "", 48.0f, UiLayout::Sized({BOARD_INNER, 64}));
    a.pebblesAmountText->SetAlignment(Engine::UiTextAlign::Left);
    a.pebblesAmountText->SetPadding(74, 0, 0, 0);
    a.pebblesAmountText->SetSizeToContent(true);
    a.pebblesAmountText->SetShrinkToFit(30.0f);
    PanelLook::Picture(a.pebblesAmountText->Object(), "_pebblesAmountIcon",
                       Engine::Sprite("ui/pebble.svg", {96, 96}),
                       UiLayout::At(UiAnchor::Left, {0, 0}, {64, 64}, {0, 0.5f}));
    a.pebblesAmountText->SetVisible(false);
    a.timerText = &Label(info, "_timerText", "", 44.0f, UiLayout::Sized({BOARD_INNER, 56}), TIMER_INK);
    a.timerText->SetShrinkToFit(28.0f);
    a.timerText->SetVisible(false);

    auto& timers = info.CreateChild("_idleListUI");
    timers.AddComponent<CentredRow>(UiLayout::Sized({BOARD_INNER, TIMER_ROW_SIZE.y}), TIMER_SPACING);
    timers.SetActive(false);
    a.idleListUI = &info.AddComponent<ListingPoolUI>(VisitorTimerTemplate(), &timers);

    // The feature tabs take the room between the information lines and the buttons.
    const UiLayout featureArea = UiLayout::Sized({BOARD_INNER, 0}, 1.0f);
    a.crafting = CraftingTabView::Build(content, featureArea);
    a.bank = BankTabView::Build(content, featureArea);
    a.foodcart = FoodcartTabView::Build(content, featureArea);

    // Keeps the buttons at the bottom while no feature tab is up (a tab takes nearly all of it).
    content.CreateChild("ObjectInfoSpace")
        .AddComponent<Engine::UiWidget>(UiLayout::Sized({0, 0}, 0.001f))
        .SetBlocksPointer(false);
    auto& actions = content.CreateChild("ObjectInfoActions");
    actions.AddComponent<CentredRow>(UiLayout::Sized({BOARD_INNER, ACTION_SIZE.y}), ROW_SPACING);
    a.modifyButton = &Action(actions, "_modifyButton", "blue", "icon_move", Tr("Move"));
    a.upgradeButton = &Action(actions, "_upgradeButton", "green", "icon_upgrade", Tr("Upgrade"));
    a.destroyButton = &Action(actions, "_destroyButton", "red", "icon_remove", Tr("Remove"));
    a.renameTownButton = &Action(actions, "_renameTownButton", "yellow", "icon_info", Tr("Rename"));

    panel.root->SetActive(false);
    return a;
}

}  // namespace Mirewick::World
