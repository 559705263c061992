/*
 * Assembles scene objects and widgets into labels, buttons, sliders and modal prompts with shared
 * pictures and sizes. The larger builders rest on the smaller ones: a price button starts as a
 * prompt button, which is a plain button, whose caption comes from the text builder. A prompt has
 * to be made first; its returned pointers are the handle through which rows, buttons and the close
 * button are added. No state is kept here between calls.
 */
#include "core/UiKit.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/Sprite.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiStack.h"
#include "engine/ui/UiText.h"

namespace Mirewick {

namespace {

// One border width serves all four sides, so the corners keep their shape when the picture is
// stretched to a layout of another size.
Engine::Sprite Sliced(const std::string& path, Engine::Vec2Int size, int border) {
    Engine::Sprite s(path, size);
    s.borders = {border, border, border, border};
    return s;
}

/// What the close button on a prompt's corner takes of its width, measured from the edge.
constexpr float CLOSE_ROOM = 110.0f;

const char* ButtonPicture(UiKit::ButtonStyle style) {
    switch (style) {
        case UiKit::ButtonStyle::Green:
            return "ui/button_green.svg";
        case UiKit::ButtonStyle::Blue:
            return "ui/button_blue.svg";
        case UiKit::ButtonStyle::Red:
            return "ui/button_red.svg";
        case UiKit::ButtonStyle::Yellow:
            return "ui/button_yellow.svg";
        case UiKit::ButtonStyle::Grey:
            return "ui/button_grey.svg";
    }
    // Reached only by a value outside the enumeration; every named style returns from the switch.
    return "ui/button_green.svg";
}

}  // namespace

Engine::UiText& UiKit::Text(Engine::SceneObject& parent, const std::string& name, const std::string& text,
                            float size, const Engine::UiLayout& layout, bool bold) {
    auto& object = parent.CreateChild(name);
    auto& label = object.AddComponent<Engine::UiText>(text, size, layout);
    label.SetBold(bold);
    label.SetWrap(true);
    label.SetAlignment(Engine::UiTextAlign::Center);
    // A longer word or a translation shrinks to the box rather than spilling over.
    label.SetShrinkToFit(size * 0.6f);
    return label;
}

Engine::UiButton& UiKit::Button(Engine::SceneObject& parent, const std::string& name,
                                const std::string& caption, ButtonStyle style,
                                const Engine::UiLayout& layout) {
    auto& object = parent.CreateChild(name);
    auto& button = object.AddComponent<Engine::UiButton>(Sliced(ButtonPicture(style), {256, 96}, 32), layout);
    button.SetSliced(true);
    // Same picture size and borders as the normal sprite, so the button keeps its shape when it is
    // disabled.
    button.SetDisabledSprite(Sliced("ui/button_grey.svg", {256, 96}, 32));
    // The "_label" suffix is relied on: PromptPriceButton finds this text by it and turns it into
    // the amount.
    auto& label =
        Text(object, name + "_label", caption, 48.0f, Engine::UiLayout::Stretch(24, 8, 24, 12), true);
    label.SetColor({1, 1, 1, 1});
    label.SetOutline(3.0f, {0.15f, 0.2f, 0.1f, 0.9f});
    // Text() has switched wrapping on and set its own shrink limit; a caption stays on one line
    // instead and may shrink from 48 to 28.
    label.SetWrap(false);
    label.SetShrinkToFit(28.0f);
    return button;
}

Engine::UiButton& UiKit::IconButton(Engine::SceneObject& parent, const std::string& name,
                                    const std::string& icon, const Engine::UiLayout& layout) {
    auto& object = parent.CreateChild(name);
    return object.AddComponent<Engine::UiButton>(Engine::Sprite("ui/" + icon + ".svg", {128, 128}), layout);
}

// Builds from the outside in: the dimmed root, the board, the column on it, then title, message
// and button row in the order they are stacked. The pointers in the result are borrowed and hold
// only as long as the prompt's objects live.
UiKit::Prompt UiKit::MakePrompt(Engine::SceneObject& parent, const std::string& name,
                                const std::string& title, const std::string& message, int sortOrder,
                                Engine::Vec2 size, int titleLines) {
    using Engine::UiLayout;
    Prompt prompt;
    auto& root = parent.CreateChild(name);
    auto& dim = root.AddComponent<Engine::UiImage>(Engine::Sprite(), UiLayout::FullScreen());
    dim.SetColor({0.05f, 0.08f, 0.1f, 0.55f});
    dim.SetSortOrder(sortOrder);
    prompt.root = &root;

    auto& panelObject = root.CreateChild(name + "_panel");
    panelObject
        .AddComponent<Engine::UiPanel>(Sliced("ui/panel.svg", {256, 256}, 48),
                                       UiLayout::At(Engine::UiAnchor::Center, {0, 0}, size))
        .SetFitsParent(true, BOARD_FIT_MARGIN);
    prompt.panel = &panelObject;
    // The column keeps clear of the board's frame and of the close button on its corner.
    auto& content = panelObject.CreateChild(name + "_content");
    auto& column = Engine::UiStack::Column(content, UiLayout::Stretch(60, 70, 60, 50), 16.0f);
    column.SetAlignment(Engine::UiStack::Align::Start, Engine::UiStack::Align::Center);
    prompt.content = &content;

    // The 120 are the column's two side margins of 60, so a board 860 wide has rows of 740. The
    // title is narrower, 860 - 2 * 110 = 640.
    const float width = size.x - 120.0f;
    prompt.width = width;
    // The title keeps clear of the close button on either side, so that it stays centred.
    prompt.title = &Text(
        content, name + "_title", title, 64.0f,
        UiLayout::Sized({size.x - 2.0f * CLOSE_ROOM, PROMPT_TITLE_HEIGHT * float(std::max(1, titleLines))}),
        true);
    prompt.title->SetColor({0.36f, 0.22f, 0.12f, 1});
    prompt.title->SetShrinkToFit(36.0f);
    prompt.message = &Text(content, name + "_message", message, 46.0f, UiLayout::Sized({width, 0.0f}, 1.0f));
    prompt.message->SetColor({0.3f, 0.25f, 0.2f, 1});
    prompt.message->SetShrinkToFit(30.0f);

    auto& buttons = content.CreateChild(name + "_buttons");
    auto& row = Engine::UiStack::Row(buttons, UiLayout::Sized({width, PROMPT_BUTTON_SIZE.y}), 40.0f);
    // The row only arranges its buttons and must not catch presses itself.
    row.SetBlocksPointer(false);
    prompt.buttons = &buttons;
    // Hidden until the caller activates the root, so rows and buttons can be added before anything
    // shows.
    root.SetActive(false);
    return prompt;
}

// Rows stand in the order of the calls. A new child lands behind the buttons, so these are moved
// to the end again: with title, message, buttons and one new row there are four children, and the
// buttons go to index 3. The prompt must come from MakePrompt, as its pointers are used unchecked.
Engine::SceneObject& UiKit::PromptRow(const Prompt& prompt, const std::string& name, float height) {
    auto& row = prompt.content->CreateChild(name);
    auto& group = row.AddComponent<Engine::UiWidget>(Engine::UiLayout::Sized({prompt.width, height}));
    group.SetBlocksPointer(false);
    // The buttons stay last.
    prompt.buttons->SetSiblingIndex(int(prompt.content->Children().size()) - 1);
    return row;
}

Engine::UiButton& UiKit::PromptButton(const Prompt& prompt, const std::string& name,
                                      const std::string& caption, ButtonStyle style, PromptSide side,
                                      Engine::Vec2 size) {
    Engine::UiButton& button = Button(*prompt.buttons, name, caption, style, Engine::UiLayout::Sized(size));
    // A new button is appended and so already stands on the right; a left one is moved to the
    // front. Of two left buttons, the one added later stands leftmost.
    if (side == PromptSide::Left) {
        button.Object().SetSiblingIndex(0);
    }
    return button;
}

// Makes an ordinary prompt button with an empty caption, lays a row over its face, and moves the
// button's own label into that row behind the icon. The amount therefore keeps the caption's font,
// colour and outline, and the caller fills in its text.
UiKit::PriceButton UiKit::PromptPriceButton(const Prompt& prompt, const std::string& name,
                                            const std::string& icon, ButtonStyle style, PromptSide side) {
    using Engine::UiLayout;
    PriceButton parts;
    parts.button = &PromptButton(prompt, name, "", style, side);
    Engine::SceneObject& face = parts.button->Object().CreateChild(name + "_price");
    auto& row = Engine::UiStack::Row(face, UiLayout::Stretch(24, 8, 24, 12), 12.0f);
    row.SetBlocksPointer(false);
    parts.icon = &face.CreateChild(name + "_icon")
                      .AddComponent<Engine::UiImage>(Engine::Sprite("ui/" + icon + ".svg", {96, 96}),
                                                     UiLayout::Sized({72, 72}));
    parts.icon->SetPreserveAspect(true);
    // The picture lies on top of the button and must let presses through to it.
    parts.icon->SetBlocksPointer(false);
    // The caption becomes the amount, beside the picture.
    parts.amount = parts.button->Object().FindChild(name + "_label")->GetComponent<Engine::UiText>();
    parts.amount->Object().SetParent(&face, false);
    // The amount gets what the button leaves over: 320 less the two insets of 24, the icon's 72
    // and the gap of 12 makes 188.
    parts.amount->SetLayout(UiLayout::Sized({PROMPT_BUTTON_SIZE.x - 48.0f - 84.0f, 90.0f}));
    parts.amount->SetSizeToContent(true);
    return parts;
}

// Added to the board and not to the column, so it takes no room among the rows and PromptRow's
// ordering is not affected.
Engine::UiButton& UiKit::PromptCloseButton(const Prompt& prompt, const std::string& name) {
    auto& close = IconButton(*prompt.panel, name, "icon_close",
                             Engine::UiLayout::At(Engine::UiAnchor::TopRight, {24, -24}, {120, 120}, {1, 0}));
    // The offset of 24 pushes the button past the board's corner, so it has to be allowed outside
    // its parent.
    close.SetOverhangsParent(true);
    return close;
}

Engine::UiSlider& UiKit::Slider(Engine::SceneObject& object, const Engine::UiLayout& layout) {
    auto& slider = object.AddComponent<Engine::UiSlider>(layout);
    Engine::Sprite track("ui/progress_bar_back.svg", {256, 32});
    track.borders = {16, 16, 0, 0};
    Engine::Sprite fill("ui/progress_bar_fill.svg", {256, 32});
    fill.borders = {16, 16, 0, 0};
    slider.SetTrackSprite(track);
    slider.SetFillSprite(fill);
    // The pictures carry their own colours.
    slider.SetColors(Engine::Color::White(), Engine::Color::White(), Engine::Color::White());
    return slider;
}

// Starts from the ordinary slider and then overrides it; the order matters, because Slider() sets
// all three colours to white, the handle's included.
Engine::UiSlider& UiKit::ProgressBar(Engine::SceneObject& object, const Engine::UiLayout& layout) {
    auto& slider = Slider(object, layout);
    // A bar that only shows progress has no handle to drag.
    slider.SetColors(Engine::Color::White(), Engine::Color::White(), Engine::Color::Clear());
    slider.SetHandleSize({0.0f, 0.0f});
    // Without this the player could still change the value by pressing the bar.
    slider.SetInteractable(false);
    return slider;
}

}  // namespace Mirewick
