/*
 * Keeps one footprint marker in step with the grid cell beneath it. The pivot position plus a
 * fixed offset picks the cell, and that cell's availability picks the marker's state. Each lookup
 * is stored in `currentBase`, and the argument-less `SnapObject` and `CancelPlacement` act on that
 * stored cell, so a check or a positional snap has to come before them. State changes go through
 * `SetColor`, which sets both the sprite and the tint.
 */
#include "world/GridSnap.h"

#include "core/StaticInterface.h"
#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"
#include "world/IBaseGround.h"
#include "world/IMapInGridSystem.h"

namespace Mirewick::World {

GridSnap& GridSnap::Create(Engine::SceneObject& owner, Engine::Vec2Int offset, const Engine::Sprite& marker,
                           ColorTable colors) {
    Engine::SceneObject& child = owner.CreateChild("GridSnap");
    // One cell is one world unit, so the cell offset is the local offset.
    child.SetLocalPosition({float(offset.x), float(offset.y), 0.0f});
    auto& sr = child.AddComponent<Engine::SpriteRenderer>(marker);
    sr.SetSortingLayer("Grid");
    return child.AddComponent<GridSnap>(offset, &sr, colors);
}

GridSnap& GridSnap::Create(Engine::SceneObject& owner, Engine::Vec2Int offset, const SpriteTable& markers,
                           ColorTable colors) {
    GridSnap& snap = Create(owner, offset, markers[std::size_t(GridPlacementState::Normal)], colors);
    snap.SetStateSprites(markers);
    return snap;
}

GridSnap::SpriteTable GridSnap::PlacementMarkers() {
    return {Engine::Sprite("markers/footprint_neutral.svg"), Engine::Sprite("markers/placement_free.svg"),
            Engine::Sprite("markers/placement_blocked.svg")};
}

void GridSnap::SetStateSprites(const SpriteTable& sprites) {
    spritesState = sprites;
    _hasStateSprites = true;
    // Reapplies the present state, or the marker would keep its old sprite until the next state
    // change.
    SetColor(currentState);
}

void GridSnap::OnCreate() {
    if (!_sr) {
        _sr = Object().GetComponent<Engine::SpriteRenderer>();
    }
}

void GridSnap::SetColor(GridPlacementState state) {
    currentState = state;
    if (!_sr) {
        return;
    }
    // The sprite is swapped only when it differs, while the tint below is set on each call.
    if (_hasStateSprites && !(_sr->GetSprite() == SpriteOf(state))) {
        _sr->SetSprite(SpriteOf(state));
    }
    _sr->SetColor(ColorOf(state));
}

IBaseGround* GridSnap::LookUp(Engine::Vec2Int pivotGridPos) const {
    IMapInGridSystem* grid = StaticInterface::MapInGridSystem;
    // With the pivot at (4, 7) and an offset of (1, 0), the cell looked up is (5, 7).
    return grid ? grid->GetGridBaseByMatrix(pivotGridPos + _gridOffsetFromMain) : nullptr;
}

void GridSnap::SetActiveGrid(bool state) {
    SetColor(GridPlacementState::Normal);
    Object().SetActive(state);
}

void GridSnap::CheckingGridSnap(Engine::Vec2Int pivotGridPos) {
    currentBase = LookUp(pivotGridPos);
    // A missing cell shows the same `Danger` state as an occupied one.
    SetColor(CheckingIsAvailabePlacement() ? GridPlacementState::Allowed : GridPlacementState::Danger);
}

void GridSnap::SetNoGrid() {
    currentBase = nullptr;
    SetColor(GridPlacementState::Danger);
}

bool GridSnap::CheckingIsAvailabePlacement() const {
    return currentBase && currentBase->IsAvailable();
}

void GridSnap::SnapObject() {
    if (currentBase) {
        currentBase->SetAvailableState(false);
    }
}

void GridSnap::SnapObject(Engine::Vec2Int pivotGridPos) {
    currentBase = LookUp(pivotGridPos);
    SnapObject();
}

void GridSnap::CancelPlacement() {
    if (!currentBase) {
        return;
    }
    currentBase->SetAvailableState(true);
    currentBase->SetMapObject(nullptr);
    // Forgetting the cell makes a repeated cancel do nothing, so it cannot free a cell that
    // another object has reserved since.
    currentBase = nullptr;
}

void GridSnap::SetSpriteLayer(const std::string& layerName) {
    if (_sr) {
        _sr->SetSortingLayer(layerName);
    }
}

void GridSnap::ModifySprite(const Engine::Sprite& sprite) {
    if (_sr) {
        _sr->SetSprite(sprite);
    }
}

}  // namespace Mirewick::World
