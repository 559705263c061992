#include "ui/PanelLook.h"

#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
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

Engine::UiButton& PanelLook::WideButton(Engine::SceneObject& parent, const std::string& name,
                                        const std::string& picture, const std::string& caption,
                                        const Engine::UiLayout& layout, float captionSize) {
    auto& button = parent.CreateChild(name).AddComponent<Engine::UiButton>(
        Sliced("ui/" + picture + ".svg", {256, 96}, 32), layout);
    button.SetSliced(true);
    button.SetDisabledSprite(Sliced("ui/button_grey.svg", {256, 96}, 32));
    Label(button.Object(), name + "_label", caption, captionSize, Engine::UiLayout::Stretch(), WHITE);
    return button;
}

Engine::UiSlider& PanelLook::ProgressBar(Engine::SceneObject& parent, const std::string& name,
                                         const Engine::UiLayout& layout) {
    auto& slider = parent.CreateChild(name).AddComponent<Engine::UiSlider>(layout);
    // The bars stretch between their rounded ends.
    Engine::Sprite track("ui/progress_bar_back.svg", {256, 32});
    track.borders = {16, 16, 0, 0};
    Engine::Sprite fill("ui/progress_bar_fill.svg", {256, 32});
    fill.borders = {16, 16, 0, 0};
    slider.SetTrackSprite(track);
    slider.SetFillSprite(fill);
    slider.SetColors(Engine::Color::White(), Engine::Color::White(), Engine::Color::Clear());
    slider.SetHandleSize({0.0f, 0.0f});
    slider.SetInteractable(false);
    slider.SetBlocksPointer(false);
    return slider;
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
