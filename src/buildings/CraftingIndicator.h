#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ObjectTemplate.h"
#include "engine/Sprite.h"

namespace Engine {
class SceneObject;
class SpriteRenderer;
}  // namespace Engine

namespace Mirewick::World {

/// The bubble over a crafting building whose batch is done, showing the item waiting to be
/// collected. It belongs to the building's crafting and is hidden while nothing is ready.
class CraftingIndicator : public Engine::Component {
public:
    /// The name the builder finds the indicator's template under.
    static constexpr const char* TEMPLATE_NAME = "CraftingFinishIndicator";
    /// The bubble and the item are drawn over the town's objects.
    static constexpr const char* SORTING_LAYER = "Objects";

    CraftingIndicator() = default;
    explicit CraftingIndicator(Engine::SpriteRenderer* iconSprite) : _iconSprite(iconSprite) {}

    /// Becomes a child of `parent` at world (x, y, 0), turned by `rotation` degrees.
    void SetPosition(Engine::SceneObject* parent, Engine::Vec2 worldPos, float rotation);
    void SetSpriteIcon(const Engine::Sprite& icon);
    void SetActive(bool state);
    bool IsShown() const;
    Engine::Sprite SpriteIcon() const;

    /// A white speech bubble with room for one item icon.
    static Engine::ObjectTemplate Template();

private:
    Engine::SpriteRenderer* _iconSprite = nullptr;
};

}  // namespace Mirewick::World
