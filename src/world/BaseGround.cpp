/*
 * Sets up a town cell as playable or as border, then switches its grid overlay with editing mode
 * and its collider layer with its availability.
 */
#include "world/BaseGround.h"

#include "core/StaticEventsManager.h"
#include "engine/SceneObject.h"

namespace Mirewick::World {

BaseGround& BaseGround::Initialize(Engine::Vec2Int pos) {
    // A bought region initialises its cells a second time; one subscription per cell is enough.
    _editingModeSubscription =
        StaticEventsManager::OnEditingModeStateChanged.Subscribe([this](bool state) { SetShowGrid(state); });
    matrixPos = pos;
    isAvailableSpace = true;
    SetShowGrid(false);
    return *this;
}

BaseGround& BaseGround::InitializeBorder(Engine::Vec2Int pos) {
    matrixPos = pos;
    // Goes through the setter so that the collider layer changes along with the flag; Initialize
    // sets the flag alone.
    SetAvailableState(false);
    return *this;
}

void BaseGround::SetShowGrid(bool state) {
    // A cell without an overlay ignores the call.
    if (spriteRenderGO) {
        spriteRenderGO->SetActive(state);
    }
}

Engine::Vec2 BaseGround::GetWorldPosition() {
    return Object().WorldPosition().XY();
}

void BaseGround::SetAvailableState(bool state) {
    Object().SetLayer(state ? FREE_CELL_LAYER : BLOCKED_CELL_LAYER);
    isAvailableSpace = state;
}

}  // namespace Mirewick::World
