#include "ui/PanelLook.h"

#include "core/UiKit.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "shop/ListingObjUI.h"
#include "shop/ListingObjUITimer.h"
#include "ui/TweenAnimationPanel.h"

namespace Mirewick {

Engine::Sprite PanelLook::Sliced(const std::string& path, Engine::Vec2Int size, int border) {
    Engine::Sprite sprite(path, size);
    sprite.borders = {border, border, border, border};
    return sprite;
}

Engine::UiText& PanelLook::Label(Engine::SceneObject& parent, const std::string& name,
                                 const std::string& text, float size, const Engine::UiLayout& layout,
                                 Engine::Color color) {
    auto& label = parent.CreateChild(name).AddComponent<Engine::UiText>(text, size, layout);
    label.SetBold(true);
    label.SetColor(color);
    if (color == WHITE) {
        label.SetOutline(3.5f, OUTLINE);
    }
    return label;
}

Engine::UiButton& PanelLook::IconButton(Engine::SceneObject& parent, const std::string& name,
                                        const std::string& icon, const Engine::UiLayout& layout) {
    return parent.CreateChild(name).AddComponent<Engine::UiButton>(
        Engine::Sprite("ui/" + icon + ".svg", {128, 128}), layout);
}

Engine::UiImage& PanelLook::Picture(Engine::SceneObject& parent, const std::string& name,
                                    const Engine::Sprite& sprite, const Engine::UiLayout& layout) {
    auto& image = parent.CreateChild(name).AddComponent<Engine::UiImage>(sprite, layout);
    image.SetPreserveAspect(true);
    image.SetBlocksPointer(false);
    return image;
}

Engine::UiWidget& PanelLook::Group(Engine::SceneObject& parent, const std::string& name,
                                   const Engine::UiLayout& layout) {
    auto& group = parent.CreateChild(name).AddComponent<Engine::UiWidget>(layout);
    group.SetBlocksPointer(false);
    return group;
}

Engine::UiButton& PanelLook::WideButton(Engine::SceneObject& parent, const std::string& name,
                                        const std::string& colour, const std::string& caption,
                                        const Engine::UiLayout& layout, float captionSize) {
    auto& button = parent.CreateChild(name).AddComponent<Engine::UiButton>(
        Sliced("ui/button_" + colour + ".svg", {256, 96}, 32), layout);
    button.SetSliced(true);
    button.SetDisabledSprite(Sliced("ui/button_grey.svg", {256, 96}, 32));
    Label(button.Object(), name + "_label", caption, captionSize, Engine::UiLayout::Stretch(), WHITE);
    return button;
}

ListingObjUI& PanelLook::PriceTag(Engine::SceneObject& parent, const std::string& name,
                                  const std::string& currencyIcon, Engine::Vec2 size, float textSize,
                                  Engine::Color color) {
    using Engine::UiAnchor;
    using Engine::UiLayout;
    Engine::SceneObject& tag = Group(parent, name, UiLayout::At({}, {}, size)).Object();
    const float iconSize = size.y;
    auto& icon = tag.CreateChild(name + "_icon")
                     .AddComponent<Engine::UiImage>(
                         Engine::Sprite("ui/" + currencyIcon + ".svg", {96, 96}),
                         UiLayout::At(UiAnchor::Left, {0, 0}, {iconSize, iconSize}, {0, 0.5f}));
    icon.SetPreserveAspect(true);
    icon.SetBlocksPointer(false);
    auto& amount = Label(
        tag, name + "_text", "0", textSize,
        UiLayout::At(UiAnchor::Left, {iconSize + 4, 0}, {size.x - iconSize - 4, iconSize}, {0, 0.5f}), color);
    amount.SetAlignment(Engine::UiTextAlign::Left);
    auto& listing = tag.AddComponent<ListingObjUI>(&amount, &icon);
    listing.SetActive(false);
    return listing;
}

Engine::UiSlider& PanelLook::ProgressBar(Engine::SceneObject& parent, const std::string& name,
                                         const Engine::UiLayout& layout) {
    auto& slider = UiKit::ProgressBar(parent.CreateChild(name), layout);
    // A bar only shows progress: taps go to what lies under it.
    slider.SetBlocksPointer(false);
    return slider;
}

ListingObjUITimer& PanelLook::TimerBar(Engine::SceneObject& parent, const std::string& name,
                                       const Engine::UiLayout& layout, float textSize) {
    Engine::UiSlider& slider = ProgressBar(parent, name, layout);
    auto& text = Label(slider.Object(), name + "_text", "", textSize, Engine::UiLayout::Stretch(), WHITE);
    return slider.Object().AddComponent<ListingObjUITimer>(&slider, &text);
}

PanelLook::Board PanelLook::DimmedBoard(Engine::SceneObject& parent, const std::string& rootName,
                                        const std::string& boardName, const Engine::UiLayout& boardLayout,
                                        int sortOrder) {
    Board b;
    b.root = &parent.CreateChild(rootName);
    auto& dim = b.root->AddComponent<Engine::UiImage>(Engine::Sprite(), Engine::UiLayout::FullScreen());
    dim.SetColor(DIM);
    dim.SetSortOrder(sortOrder);
    b.board = &b.root->CreateChild(boardName);
    b.board->AddComponent<Engine::UiPanel>(Sliced("ui/panel.svg", {256, 256}, 48), boardLayout);
    b.animation = &b.board->AddComponent<TweenAnimationPanel>();
    return b;
}

}  // namespace Mirewick
