/*
 * Builds the pieces that panels share: stretchable pictures, labels, buttons, bars, price tags and
 * the dimmed board. The builders create named children under the object they are given and hand
 * back the new component or object, so that a caller can adjust it further; nothing is remembered
 * here. Larger pieces are made from smaller ones, so a change to Label also reaches button
 * captions, price amounts, column titles and timer texts.
 */
#include "ui/PanelLook.h"

#include <algorithm>

#include "core/UiKit.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiStack.h"
#include "engine/ui/UiText.h"
#include "shop/ListingObjUI.h"
#include "shop/ListingObjUITimer.h"
#include "ui/TweenAnimationPanel.h"

namespace Mirewick {

Engine::Sprite PanelLook::Sliced(const std::string& path, Engine::Vec2Int size, int border) {
    Engine::Sprite sprite(path, size);
    // The same border on all four sides keeps the corners unstretched. A 256 by 256 picture with a
    // border of 48 leaves a middle of 160 by 160 to stretch.
    sprite.borders = {border, border, border, border};
    return sprite;
}

Engine::Sprite PanelLook::BoardPicture() {
    return Sliced("ui/panel.svg", {256, 256}, 48);
}

Engine::Sprite PanelLook::SlotPicture() {
    return Sliced("ui/slot.svg", {160, 160}, 32);
}

Engine::Sprite PanelLook::ButtonPicture(const std::string& colour) {
    // The colour is part of the file name, so a picture must exist for each one used: "green"
    // gives ui/button_green.svg.
    return Sliced("ui/button_" + colour + ".svg", {256, 96}, 32);
}

Engine::UiText& PanelLook::Label(Engine::SceneObject& parent, const std::string& name,
                                 const std::string& text, float size, const Engine::UiLayout& layout,
                                 Engine::Color color) {
    auto& label = parent.CreateChild(name).AddComponent<Engine::UiText>(text, size, layout);
    label.SetBold(true);
    label.SetColor(color);
    // The outline goes with exactly WHITE; text in a slightly different shade gets none.
    if (color == WHITE) {
        label.SetOutline(3.5f, OUTLINE);
    }
    // A longer word or a translation shrinks to the box rather than spilling over.
    label.SetShrinkToFit(size * SHRINK_FLOOR);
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
    // Leaves taps to what the picture lies on, such as the button whose icon it is.
    image.SetBlocksPointer(false);
    return image;
}

Engine::UiWidget& PanelLook::Group(Engine::SceneObject& parent, const std::string& name,
                                   const Engine::UiLayout& layout) {
    auto& group = parent.CreateChild(name).AddComponent<Engine::UiWidget>(layout);
    // A group only arranges its children, so its empty area must not swallow taps.
    group.SetBlocksPointer(false);
    return group;
}

Engine::UiButton& PanelLook::WideButton(Engine::SceneObject& parent, const std::string& name,
                                        const std::string& colour, const std::string& caption,
                                        const Engine::UiLayout& layout, float captionSize) {
    auto& button = parent.CreateChild(name).AddComponent<Engine::UiButton>(ButtonPicture(colour), layout);
    button.SetSliced(true);
    // The grey picture has the same size and borders as the coloured one, so the button keeps its
    // shape when disabled.
    button.SetDisabledSprite(ButtonPicture("grey"));
    // Kept off the rounded ends and the shadow along the bottom; a longer word shrinks (as every
    // label does).
    Label(button.Object(), name + "_label", caption, captionSize, Engine::UiLayout::Stretch(16, 6, 16, 12),
          WHITE);
    return button;
}

ListingObjUI& PanelLook::PriceTag(Engine::SceneObject& parent, const std::string& name,
                                  const std::string& currencyIcon, Engine::Vec2 size, float textSize,
                                  Engine::Color color) {
    using Engine::UiLayout;
    // The picture and the amount side by side, as wide as the amount needs (up to `size`), so
    // that a row of tags stays centred and a long amount shrinks instead of spilling over.
    Engine::SceneObject& tag = parent.CreateChild(name);
    auto& row = tag.AddComponent<Engine::UiStack>(UiLayout::At({}, {}, size),
                                                  Engine::UiStack::Axis::Horizontal, 6.0f);
    row.SetAlignment(Engine::UiStack::Align::Start, Engine::UiStack::Align::Center);
    row.SetFitContent(true);
    // The picture is a square as high as the tag, so the height of `size` also decides how much
    // width is left for the amount.
    const float iconSize = size.y;
    auto& icon = tag.CreateChild(name + "_icon")
                     .AddComponent<Engine::UiImage>(Engine::Sprite("ui/" + currencyIcon + ".svg", {96, 96}),
                                                    UiLayout::Sized({iconSize, iconSize}));
    icon.SetPreserveAspect(true);
    icon.SetBlocksPointer(false);
    // The amount gets what the picture and the gap of 6 leave: a tag of 200 by 48 gives 200 - 48 -
    // 6 = 146. The lower bound of 1 keeps the width positive when the tag is narrower than its
    // picture and gap. The 6 must match the row's spacing above.
    auto& amount = Label(tag, name + "_text", "0", textSize,
                         UiLayout::Sized({std::max(1.0f, size.x - iconSize - 6.0f), iconSize}), color);
    amount.SetAlignment(Engine::UiTextAlign::Left);
    amount.SetSizeToContent(true);
    // The listing points at the amount and the picture, which are children of its own object;
    // removing either one alone would leave it with a dangling pointer.
    auto& listing = tag.AddComponent<ListingObjUI>(&amount, &icon);
    // A tag starts hidden, so a caller has to activate the listing before the price shows.
    listing.SetActive(false);
    return listing;
}

Engine::SceneObject& PanelLook::TitledColumn(Engine::SceneObject& board, float boardWidth,
                                             const std::string& name, const std::string& titleName,
                                             const std::string& title, float spacing) {
    auto& content = board.CreateChild(name);
    // Callers add their rows to the returned object, where the column stacks them under the title.
    auto& column = Engine::UiStack::Column(
        content, Engine::UiLayout::Stretch(BOARD_PADDING, 50, BOARD_PADDING, BOARD_PADDING), spacing);
    column.SetAlignment(Engine::UiStack::Align::Start, Engine::UiStack::Align::Center);
    // CLOSE_ROOM is taken off both sides although the close button sits only on the right, so that
    // the centred title stays in the middle of the board. The floor of 44 replaces the one Label
    // derives from the size of 76.
    Label(content, titleName, title, 76.0f, Engine::UiLayout::Sized({boardWidth - 2.0f * CLOSE_ROOM, 100}))
        .SetShrinkToFit(44.0f);
    return content;
}

Engine::UiButton& PanelLook::CloseButton(Engine::SceneObject& board, const std::string& name, float size) {
    // The pivot is the button's top right corner, and the offset puts it 24 beyond the board's
    // corner both ways. That is why the button is marked as overhanging.
    auto& close =
        IconButton(board, name, "icon_close",
                   Engine::UiLayout::At(Engine::UiAnchor::TopRight, {24, -24}, {size, size}, {1, 0}));
    close.SetOverhangsParent(true);
    return close;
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
    // The text is a child of the bar and the timer sits on the bar's own object, so hiding that
    // object takes all three away. The text stays empty until something sets it.
    auto& text = Label(slider.Object(), name + "_text", "", textSize, Engine::UiLayout::Stretch(), WHITE);
    return slider.Object().AddComponent<ListingObjUITimer>(&slider, &text);
}

PanelLook::Board PanelLook::DimmedBoard(Engine::SceneObject& parent, const std::string& rootName,
                                        const std::string& boardName, const Engine::UiLayout& boardLayout,
                                        int sortOrder) {
    Board b;
    // The dimming sits on the root and the board is its child, so switching the root covers both.
    // Callers put their content in the board, not in the root.
    b.root = &parent.CreateChild(rootName);
    auto& dim = b.root->AddComponent<Engine::UiImage>(Engine::Sprite(), Engine::UiLayout::FullScreen());
    dim.SetColor(DIM);
    dim.SetSortOrder(sortOrder);
    b.board = &b.root->CreateChild(boardName);
    b.board->AddComponent<Engine::UiPanel>(BoardPicture(), boardLayout)
        .SetFitsParent(true, UiKit::BOARD_FIT_MARGIN);
    // Attached to the board and not to the root, which keeps the full-screen dimming out of the
    // opening animation.
    b.openAnimation = TweenAnimationPanel::AttachTo(*b.board);
    return b;
}

}  // namespace Mirewick
