/*
 * Creates a frog figure as a hidden child of its owner and shows or hides it by switching the
 * figure's whole object, not just its renderer.
 */
#include "world/VisitorTemplates.h"

#include "buildings/VisitorTemplateData.h"
#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"

namespace Mirewick::World {

VisitorTemplates& VisitorTemplates::Create(Engine::SceneObject& owner, const VisitorTemplateData& data) {
    Engine::SceneObject& figure = owner.CreateChild("Visitor");
    figure.SetLocalPosition(data.LocalPosition);
    auto& sr = figure.AddComponent<Engine::SpriteRenderer>(
        Engine::Sprite(data.FrogSprite, {FIGURE_PIXELS, FIGURE_PIXELS}));
    sr.SetSortingLayer("Objects");
    sr.SetOrderInLayer(ORDER_IN_LAYER);
    auto& visitor = figure.AddComponent<VisitorTemplates>(&sr);
    figure.SetActive(false);
    return visitor;
}

void VisitorTemplates::OnCreate() {
    // `Create` passes the renderer in, and that one is kept; a default-constructed component looks
    // for one on its own object.
    if (!_frogSprite) {
        _frogSprite = Object().GetComponent<Engine::SpriteRenderer>();
    }
}

Engine::Sprite VisitorTemplates::FrogSprite() const {
    // Without a renderer the caller gets a default sprite.
    return _frogSprite ? _frogSprite->GetSprite() : Engine::Sprite();
}

void VisitorTemplates::SetActive(bool state) {
    Object().SetActive(state);
}

}  // namespace Mirewick::World
