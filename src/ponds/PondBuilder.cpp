/*
 * Keeps the batch as an ordered list and mirrors each change to the grid when there is one.
 * currentIdx must equal the list's length, so adding and removing change both together.
 */
#include "ponds/PondBuilder.h"

#include <algorithm>

#include "world/MapInGridSystem.h"

namespace Mirewick::World {

PondBuilder::PondBuilder(MapInGridSystem* grid) : gridSystem(grid) {
    ResetBuilder();
}

void PondBuilder::ResetBuilder() {
    pondTilesPosition.clear();
    currentIdx = 0;
    tileCountInWorld = 0;
}

void PondBuilder::AddGrid(Engine::Vec2Int pos, const Engine::RuleTile* tile) {
    if (gridSystem) {
        gridSystem->SetTemporaryTile(pos, tile);
    }
    // With the index at the list's end, this insertion is an append.
    pondTilesPosition.insert(pondTilesPosition.begin() + currentIdx, pos);
    ++currentIdx;
}

bool PondBuilder::RemoveTileAtGrid(Engine::Vec2Int pos) {
    const auto end = pondTilesPosition.begin() + currentIdx;
    const auto found = std::find(pondTilesPosition.begin(), end, pos);
    if (found == end) {
        return false;
    }
    pondTilesPosition.erase(found);
    ClearCell(pos);
    --currentIdx;
    return true;
}

Engine::Vec2Int PondBuilder::RemoveLatestGrid() {
    if (currentIdx == 0) {
        return {-1, -1};
    }
    // Lowered first so that it indexes the last entry: with 3 tiles it becomes 2, the third
    // position.
    --currentIdx;
    const Engine::Vec2Int pos = pondTilesPosition[std::size_t(currentIdx)];
    pondTilesPosition.erase(pondTilesPosition.begin() + currentIdx);
    ClearCell(pos);
    return pos;
}

void PondBuilder::ClearCell(Engine::Vec2Int pos) {
    if (gridSystem) {
        gridSystem->RemovePondTile(pos);
    }
}

}  // namespace Mirewick::World
