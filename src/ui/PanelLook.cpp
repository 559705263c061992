#include "ui/PanelLook.h"

#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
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
