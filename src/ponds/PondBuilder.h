#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace Engine {
struct RuleTile;
}

namespace Mirewick::World {

class MapInGridSystem;

/// The pond tiles of the landscaping panel's current batch: the cells drawn for a pond being
/// bought, or the cells picked for removal, in the order the player chose them.
///
/// Drawn tiles show in the town's tile layer at once (the grid's temporary tiles) and are undone
/// last-first; a tile taken out of the middle (erased) closes the gap. A position never appears
/// twice: callers only add cells that are free to draw on (drawing) or still standing (picking
/// for removal), and both kinds change state when added.
class PondBuilder {
public:
    /// Without a grid the builder keeps its list but paints nothing.
    explicit PondBuilder(MapInGridSystem* gridSystem = nullptr);

    /// 0 while nothing is drawn; otherwise the drawn tiles plus the tiles already owned of the
    /// variant, the size the pond will have once bought.
    std::int32_t CurrentTotal() const { return currentIdx == 0 ? 0 : currentIdx + tileCountInWorld; }
    /// Tiles in the batch.
    std::int32_t TilesInBatch() const { return currentIdx; }
    std::int32_t TileCountInWorld() const { return tileCountInWorld; }

    /// Forgets the batch; the tile layer is left as it is.
    void ResetBuilder();
    /// The batch's positions, in order.
    std::vector<Engine::Vec2Int> ApplyPond() const { return pondTilesPosition; }
    void SetTileCountInWorld(std::int32_t tileCount) { tileCountInWorld = tileCount; }

    /// Paints `tile` on the cell (null clears it) and appends the position.
    void AddGrid(Engine::Vec2Int pos, const Engine::RuleTile* tile);
    /// Takes the position out of the batch and clears its cell; false (and nothing touched) when
    /// it is not in the batch.
    bool RemoveTileAtGrid(Engine::Vec2Int pos);
    /// Takes the last position out and clears its cell; (-1, -1) when the batch is empty.
    Engine::Vec2Int RemoveLatestGrid();

private:
    void ClearCell(Engine::Vec2Int pos);

    MapInGridSystem* gridSystem = nullptr;
    std::vector<Engine::Vec2Int> pondTilesPosition;
    std::int32_t currentIdx = 0;
    std::int32_t tileCountInWorld = 0;
};

}  // namespace Mirewick::World
