#pragma once

#include "engine/Channel.h"
#include "engine/Component.h"
#include "world/IBaseGround.h"

namespace Engine {
class SceneObject;
}

namespace Mirewick::World {

/// One cell of the town grid, a component on the cell's own scene object.
///
/// A cell is free (available, no object), reserved (unavailable, no object: something is being
/// placed), occupied (unavailable, pointing at the object standing on it) or under a locked
/// region's cover. Availability is mirrored in the object's collider layer so that layer-filtered
/// point queries (the path-finding scan among them) see free cells on layer 0 and taken ones on
/// layer 7. Availability and the object reference are changed separately.
///
/// The overlay object shows the grid lines; it is visible only while an editing mode is on.
class BaseGround : public Engine::Component, public IBaseGround {
public:
    /// Collider layer of a free cell.
    static constexpr int FREE_CELL_LAYER = 0;
    /// Collider layer of a reserved, occupied or blocked cell.
    static constexpr int BLOCKED_CELL_LAYER = 7;

    BaseGround() = default;
    explicit BaseGround(Engine::SceneObject* overlay) : spriteRenderGO(overlay) {}

    /// Makes this the playable cell at `pos`: available, overlay hidden, following editing mode.
    /// The collider layer is left as it is.
    BaseGround& Initialize(Engine::Vec2Int pos);
    /// Makes this the border cell at `pos`: blocked for good, never looked up, no overlay. Its
    /// position is what a ghost dragged onto it tests its footprint from.
    BaseGround& InitializeBorder(Engine::Vec2Int pos);
    /// Shows or hides the grid overlay.
    void SetShowGrid(bool state);

    void SetOverlayObject(Engine::SceneObject* overlay) { spriteRenderGO = overlay; }
    Engine::SceneObject* OverlayObject() const { return spriteRenderGO; }
    Engine::Vec2Int MatrixPos() const { return matrixPos; }

    Engine::Vec2Int GetMatrixPosition() override { return matrixPos; }
    Engine::Vec2 GetWorldPosition() override;
    IMapObject* GetMapObject() override { return mapObject; }
    bool IsAvailable() override { return isAvailableSpace; }
    void SetAvailableState(bool state) override;
    void SetMapObject(IMapObject* obj) override { mapObject = obj; }

private:
    Engine::SceneObject* spriteRenderGO = nullptr;
    Engine::Vec2Int matrixPos;
    IMapObject* mapObject = nullptr;
    bool isAvailableSpace = true;
    Engine::Subscription _editingModeSubscription;
};

}  // namespace Mirewick::World
