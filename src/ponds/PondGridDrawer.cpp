/*
 * Turns a grid object's drag callbacks into tile previews, with at most one cell shown at a time.
 */
#include "ponds/PondGridDrawer.h"

#include "core/StaticEventsManager.h"
#include "world/GridObject.h"

namespace Mirewick::World {

void PondGridDrawer::Initialize(GridObject* object) {
    gridObject = object;
    if (!gridObject) {
        return;
    }
    // The callbacks capture this drawer's address, so it must stay in place while the object can
    // still call them.
    gridObject->OnGridSnaping = [this](Engine::Vec2Int pos) { DrawTile(pos); };
    gridObject->OnFingerSnaping = [this] { ClearTile(); };
    gridObject->OnPlacingObject = [this] { ClearTile(); };
    gridObject->OnApplyPlacement = [this] { ClearTile(); };
    gridObject->OnDeactive = [this] { ClearTile(); };
}

void PondGridDrawer::DrawTile(Engine::Vec2Int pos) {
    // Clearing comes before the check, so moving onto a refused cell leaves no preview behind.
    ClearTile();
    if (gridObject && gridObject->CheckAvailableGrid()) {
        StaticEventsManager::OnDrawTile.Invoke(pos, pondTile);
        lastPos = pos;
        isDraw = true;
    }
}

void PondGridDrawer::ClearTile() {
    if (isDraw) {
        StaticEventsManager::OnDrawTile.Invoke(lastPos, nullptr);
    }
    isDraw = false;
}

}  // namespace Mirewick::World
