/*
 * Stores painted cells in an ordered map and converts between cell indices and positions. World
 * conversions go through the object's transform and then the local ones. SetTile is the one place
 * where a tile is written, and it also brings the stored neighbourhoods around the cell up to
 * date, so readers can use them without computing anything.
 */
#include "engine/TileLayer.h"

#include <cmath>

#include "engine/SceneObject.h"
#include "engine/SortingLayers.h"

namespace Engine {

Vec2 TileLayer::CellToLocal(Vec2Int cell) const {
    return {_origin.x + (float(cell.x) + 0.5f) * _cellSize.x,
            _origin.y + (float(cell.y) + 0.5f) * _cellSize.y};
}

Vec3 TileLayer::CellToWorld(Vec2Int cell) const {
    return Object().LocalToWorld(Vec3(CellToLocal(cell)));
}

Vec2Int TileLayer::LocalToCell(Vec2 local) const {
    auto axis = [](float v, float origin, float size) {
        // Floor, not truncation, keeps negative cells apart: with origin 0 and size 1, -0.2 lands
        // in cell -1, where a plain cast would give 0. A size of zero or less yields cell 0
        // instead of a division by zero.
        return size > 0.0f ? std::int32_t(std::floor((v - origin) / size)) : 0;
    };
    return {axis(local.x, _origin.x, _cellSize.x), axis(local.y, _origin.y, _cellSize.y)};
}

Vec2Int TileLayer::WorldToCell(Vec3 world) const {
    return LocalToCell(Object().WorldToLocal(world).XY());
}

void TileLayer::SetTile(Vec2Int cell, const RuleTile* tile) {
    auto it = _cells.find(cell);
    if (tile == nullptr) {
        if (it == _cells.end()) {
            return;
        }
        _cells.erase(it);
    } else if (it != _cells.end()) {
        if (it->second.tile == tile) {
            return;
        }
        it->second.tile = tile;
    } else {
        _cells.emplace(cell, Cell{tile, {}});
    }
    // Reached only after a real change; clearing an empty cell or repainting the same tile has
    // already returned, so the version stays put. The refresh must follow the map change because
    // it reads the neighbours' tiles from the map.
    ++_version;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            Refresh(cell + Vec2Int{dx, dy});
        }
    }
}

void TileLayer::ClearAllTiles() {
    if (!_cells.empty()) {
        _cells.clear();
        ++_version;
    }
}

const RuleTile* TileLayer::GetTile(Vec2Int cell) const {
    auto it = _cells.find(cell);
    return it == _cells.end() ? nullptr : it->second.tile;
}

TileNeighbourhood TileLayer::GetNeighbourhood(Vec2Int cell) const {
    auto it = _cells.find(cell);
    return it == _cells.end() ? TileNeighbourhood{} : it->second.neighbours;
}

void TileLayer::Refresh(Vec2Int cell) {
    auto it = _cells.find(cell);
    if (it == _cells.end()) {
        return;
    }
    const RuleTile* tile = it->second.tile;
    it->second.neighbours =
        TileNeighbourhood::Of(cell, [&](Vec2Int other) { return GetTile(other) == tile; });
}

void TileLayer::SetSortingLayer(const std::string& name) {
    // The name is read back from the resolved index, so the two still agree when an unknown name
    // falls back.
    _sortingLayerIndex = SortingLayers::IndexOrDefault(name);
    _sortingLayerName = std::string(SortingLayers::NameOf(_sortingLayerIndex));
}

}  // namespace Engine
