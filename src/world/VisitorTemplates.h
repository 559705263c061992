#pragma once

#include "engine/Component.h"
#include "engine/Sprite.h"

namespace Engine {
class SceneObject;
class SpriteRenderer;
}  // namespace Engine

namespace Mirewick {
struct VisitorTemplateData;
}

namespace Mirewick::World {

/// A small frog figure standing at a building or decoration while a frog visits one of its
/// visitor slots; one per slot, shown and hidden as frogs come and go.
class VisitorTemplates : public Engine::Component {
public:
    /// A visitor figure is drawn this many pixels square.
    static constexpr int FIGURE_PIXELS = 48;
    /// Figures stand in front of the picture of their owner.
    static constexpr int ORDER_IN_LAYER = 1;

    VisitorTemplates() = default;
    explicit VisitorTemplates(Engine::SpriteRenderer* frogSprite) : _frogSprite(frogSprite) {}

    /// Makes a hidden figure child of `owner`, at the authored local position.
    static VisitorTemplates& Create(Engine::SceneObject& owner, const VisitorTemplateData& data);

    /// The figure's picture.
    Engine::Sprite FrogSprite() const;
    void SetActive(bool state);

protected:
    void OnCreate() override;

private:
    Engine::SpriteRenderer* _frogSprite = nullptr;
};

}  // namespace Mirewick::World
