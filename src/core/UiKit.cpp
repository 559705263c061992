#include "core/UiKit.h"

#include "engine/SceneObject.h"
#include "engine/Sprite.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

namespace Mirewick {

namespace {

Engine::Sprite Sliced(const std::string& path, Engine::Vec2Int size, int border) {
    Engine::Sprite s(path, size);
    s.borders = {border, border, border, border};
    return s;
}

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
    return label;
}

Engine::UiButton& UiKit::Button(Engine::SceneObject& parent, const std::string& name,
                                const std::string& caption, ButtonStyle style,
                                const Engine::UiLayout& layout) {
    auto& object = parent.CreateChild(name);
    auto& button = object.AddComponent<Engine::UiButton>(Sliced(ButtonPicture(style), {256, 96}, 32), layout);
    button.SetSliced(true);
    button.SetDisabledSprite(Sliced("ui/button_grey.svg", {256, 96}, 32));
    auto& label = Text(object, name + "_label", caption, 48.0f, Engine::UiLayout::Stretch(), true);
    label.SetColor({1, 1, 1, 1});
    label.SetOutline(3.0f, {0.15f, 0.2f, 0.1f, 0.9f});
    return button;
}

Engine::UiButton& UiKit::IconButton(Engine::SceneObject& parent, const std::string& name,
                                    const std::string& icon, const Engine::UiLayout& layout) {
    auto& object = parent.CreateChild(name);
    return object.AddComponent<Engine::UiButton>(Engine::Sprite("ui/" + icon + ".svg", {128, 128}), layout);
}

UiKit::Prompt UiKit::MakePrompt(Engine::SceneObject& parent, const std::string& name,
                                const std::string& title, const std::string& message, int sortOrder) {
    auto& root = parent.CreateChild(name);
    auto& dim = root.AddComponent<Engine::UiImage>(Engine::Sprite(), Engine::UiLayout::FullScreen());
    dim.SetColor({0.05f, 0.08f, 0.1f, 0.55f});
    dim.SetSortOrder(sortOrder);

    auto& panelObject = root.CreateChild(name + "_panel");
    panelObject.AddComponent<Engine::UiPanel>(
        Sliced("ui/panel.svg", {256, 256}, 48),
        Engine::UiLayout::At(Engine::UiAnchor::Center, {0, 0}, {860, 620}));
    Text(panelObject, name + "_title", title, 64.0f,
         Engine::UiLayout::At(Engine::UiAnchor::Top, {0, 110}, {760, 90}), true)
        .SetColor({0.36f, 0.22f, 0.12f, 1});
    Text(panelObject, name + "_message", message, 46.0f,
         Engine::UiLayout::At(Engine::UiAnchor::Center, {0, -20}, {740, 220}))
        .SetColor({0.3f, 0.25f, 0.2f, 1});
    root.SetActive(false);
    return {&root, &panelObject};
}

Engine::UiButton& UiKit::PromptButton(const Prompt& prompt, const std::string& name,
                                      const std::string& caption, ButtonStyle style, PromptSide side) {
    const float x = side == PromptSide::Left ? -190.0f : 190.0f;
    return Button(*prompt.panel, name, caption, style,
                  Engine::UiLayout::At(Engine::UiAnchor::Bottom, {x, -110}, {320, 120}));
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

Engine::UiSlider& UiKit::ProgressBar(Engine::SceneObject& object, const Engine::UiLayout& layout) {
    auto& slider = Slider(object, layout);
    // A bar that only shows progress has no handle to drag.
    slider.SetColors(Engine::Color::White(), Engine::Color::White(), Engine::Color::Clear());
    slider.SetHandleSize({0.0f, 0.0f});
    slider.SetInteractable(false);
    return slider;
}

}  // namespace Mirewick
