/*
 * Places, fills and shows the bubble over a building, and builds its object. The template makes a
 * root with the bubble sprite and a child with the item's renderer, then gives that renderer to
 * the component. Setting and reading the icon both go through it, while showing and hiding act on
 * the whole object.
 */
#include "buildings/CraftingIndicator.h"

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"

namespace Mirewick::World {

namespace {
/// Item icons are authored at 96 px; inside the bubble they take about half a cell.
constexpr Engine::Vec2Int ICON_PIXELS{96, 96};
// 96 px at 180 px per unit draws the icon about 0.53 units wide.
constexpr float ICON_PIXELS_PER_UNIT = 180.0f;
}  // namespace

void CraftingIndicator::SetPosition(Engine::SceneObject* parent, Engine::Vec2 worldPos, float rotation) {
    Object().SetParent(parent, false);
    // Set after the parent, so the world position is worked out under the new parent.
    Object().SetWorldPosition({worldPos.x, worldPos.y, 0.0f});
    Object().SetLocalRotation(rotation);
}

void CraftingIndicator::SetSpriteIcon(const Engine::Sprite& icon) {
    if (!_iconSprite) {
        return;
    }
    // The size is forced on a copy, so the caller's sprite keeps its own.
    Engine::Sprite sized = icon;
    sized.pixelSize = ICON_PIXELS;
    sized.pixelsPerUnit = ICON_PIXELS_PER_UNIT;
    _iconSprite->SetSprite(sized);
}

Engine::Sprite CraftingIndicator::SpriteIcon() const {
    return _iconSprite ? _iconSprite->GetSprite() : Engine::Sprite();
}

void CraftingIndicator::SetActive(bool state) {
    Object().SetActive(state);
}

bool CraftingIndicator::IsShown() const {
    return Object().IsActiveSelf();
}

Engine::ObjectTemplate CraftingIndicator::Template() {
    return {TEMPLATE_NAME, [](Engine::Scene& scene, Engine::SceneObject* parent) -> Engine::SceneObject& {
                Engine::SceneObject& root = scene.CreateObject(TEMPLATE_NAME, parent);
                auto& bubble = root.AddComponent<Engine::SpriteRenderer>();
                bubble.SetSprite(Engine::Sprite("ui/item_bubble.svg", {96, 96}));
                bubble.SetSortingLayer(SORTING_LAYER);
                auto& icon = root.CreateChild("Icon").AddComponent<Engine::SpriteRenderer>();
                icon.SetSortingLayer(SORTING_LAYER);
                // Bubble and item share a sorting layer, so the order is what puts the item in
                // front.
                icon.SetOrderInLayer(1);
                // The bubble's round part sits above its tail.
                icon.Object().SetLocalPosition({0.0f, 0.08f, 0.0f});
                root.AddComponent<CraftingIndicator>(&icon);
                return root;
            }};
}

}  // namespace Mirewick::World
