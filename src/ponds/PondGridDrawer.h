#pragma once

#include "engine/Math.h"

namespace Engine {
struct RuleTile;
}

namespace Mirewick::World {

class GridObject;

/// Previews a pond tile under a grid object that is dragged over the town: while the object is
/// snapped to a cell where it may stand, that cell shows the tile; it is cleared as soon as the
/// object follows the finger, is placed or is hidden. The preview goes through `OnDrawTile`, so
/// the grid paints it as one of its temporary tiles.
class PondGridDrawer {
public:
    /// Follows the object's snapping, placing and hiding from now on.
    void Initialize(GridObject* gridObject);
    void SetTileElement(const Engine::RuleTile* tile) { pondTile = tile; }

    /// Shows the tile at `pos` when the object's footprint is allowed there.
    void DrawTile(Engine::Vec2Int pos);
    /// Takes the last preview away.
    void ClearTile();

    bool IsDrawing() const { return isDraw; }
    Engine::Vec2Int LastPosition() const { return lastPos; }

private:
    const Engine::RuleTile* pondTile = nullptr;
    GridObject* gridObject = nullptr;
    Engine::Vec2Int lastPos;
    bool isDraw = false;
};

}  // namespace Mirewick::World
