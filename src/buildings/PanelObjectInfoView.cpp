#include "buildings/PanelObjectInfoView.h"

#include <string>
#include <vector>

#include "buildings/ButtonTab.h"
#include "core/UiKit.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Sprite.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "shop/ListingObjUI.h"
#include "shop/ListingObjUITimer.h"
#include "shop/ListingPoolUI.h"
#include "ui/PanelLook.h"
#include "ui/TweenAnimationPanel.h"

namespace Mirewick::World {

namespace {

using Engine::UiAnchor;
using Engine::UiLayout;
using Engine::Vec2;

constexpr Engine::Color TIMER_INK{0.25f, 0.45f, 0.3f, 1.0f};

constexpr Vec2 BOARD_SIZE{960.0f, 1240.0f};
constexpr Vec2 TAB_SIZE{200.0f, 110.0f};
constexpr float TAB_STEP = 210.0f;
constexpr Vec2 ACTION_SIZE{200.0f, 180.0f};
constexpr float ROW_SPACING = 16.0f;

/// Lays its shown children side by side at their own widths, centred, so that a row keeps its
/// balance whether the object asked for one button or four.
class CentredRow : public Engine::UiWidget {
public:
    CentredRow(UiLayout layout, float spacing) : UiWidget(layout), _spacing(spacing) {
        SetBlocksPointer(false);
    }

protected:
    bool PlaceChild(std::size_t index, Engine::UiWidget& child, Engine::Rect own,
                    Engine::Rect& out) override {
        const std::vector<Engine::UiWidget*> shown = ChildWidgets();
        float total = 0.0f;
        float before = 0.0f;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const float width = shown[i]->Layout().size.x + (i > 0 ? _spacing : 0.0f);
            total += width;
            if (i < index) {
                before += width;
            }
        }
        if (index > 0) {
            before += _spacing;
        }
        const Vec2 size = child.Layout().size;
        out = {own.x + (own.w - total) / 2.0f + before, own.y + (own.h - size.y) / 2.0f, size.x, size.y};
        return true;
    }

private:
    float _spacing;
};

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
ButtonTab& Tab(Engine::SceneObject& board, const std::string& name, const std::string& icon,
               const std::string& caption, int slot) {
    auto& button = board.CreateChild(name).AddComponent<Engine::UiButton>(
        ButtonPicture("blue"),
        UiLayout::At(UiAnchor::TopLeft, {40.0f + TAB_STEP * float(slot), -96.0f}, TAB_SIZE, {0.0f, 0.0f}));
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
    a.infoPanelButtonTab = &Tab(board, "_infoPanelButtonTab", "icon_info", "Info", 0);
    a.craftingButtonTab = &Tab(board, "_craftingButtonTab", "icon_hammer", "Craft", 1);
    a.bankDepositButtonTab = &Tab(board, "_bankDepositButtonTab", "pebble", "Bank", 2);
    a.foodcartButtonTab = &Tab(board, "_foodcartButtonTab", "icon_shop", "Cart", 3);
    // Only objects with the feature show its tab.
    for (ButtonTab* featureTab : {a.craftingButtonTab, a.bankDepositButtonTab, a.foodcartButtonTab}) {
        featureTab->Object().SetActive(false);
    }
    a.closeButton =
        &board.CreateChild("_closeObjectInfoButton")
             .AddComponent<Engine::UiButton>(Engine::Sprite("ui/icon_close.svg", {128, 128}),
                                             UiLayout::At(UiAnchor::TopRight, {24, -24}, {130, 130}, {1, 0}));

    // The information tab.
    auto& info = board.CreateChild("_objectInfoTabUI");
    info.AddComponent<Engine::UiWidget>(UiLayout::Stretch()).SetBlocksPointer(false);
    a.objectInfoTabUI = &info;

    auto& iconFrame = info.CreateChild("ObjectInfoIconFrame");
    iconFrame
        .AddComponent<Engine::UiPanel>(PanelLook::Sliced("ui/slot.svg", {160, 160}, 32),
                                       UiLayout::At(UiAnchor::Top, {0, 60}, {500, 300}, {0.5f, 0}))
        .SetBlocksPointer(false);
    a.imgIcon = &Picture(iconFrame, "_imgIcon", Engine::Sprite(),
                         UiLayout::At(UiAnchor::Center, {0, 0}, PanelObjectInfo::IconMaxSize));

    a.titleText = &Label(info, "_titleText", "", 64.0f, UiLayout::At(UiAnchor::Top, {0, 410}, {860, 90}));
    a.levelText = &Label(info, "_levelText", "", 48.0f, UiLayout::At(UiAnchor::Top, {0, 505}, {860, 64}),
                         PanelLook::SOFT_INK);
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

    auto& actions = info.CreateChild("ObjectInfoActions");
    actions.AddComponent<CentredRow>(
        UiLayout::At(UiAnchor::Bottom, {0, -50}, {900, ACTION_SIZE.y}, {0.5f, 1}), ROW_SPACING);
    a.modifyButton = &Action(actions, "_modifyButton", "blue", "icon_move", "Move");
    a.upgradeButton = &Action(actions, "_upgradeButton", "green", "icon_upgrade", "Upgrade");
    a.destroyButton = &Action(actions, "_destroyButton", "red", "icon_remove", "Remove");
    a.renameTownButton = &Action(actions, "_renameTownButton", "yellow", "icon_info", "Rename");

    root.SetActive(false);
    return a;
}

}  // namespace Mirewick::World
