#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/RuleTile.h"

namespace Engine {

/// A layer of square (or rectangular) cells addressed by integer (x, y), any sign, each holding
/// a rule tile or nothing.
///
/// Geometry: in the layer object's local space, cell (x, y) spans
/// [origin + (x, y) × cellSize, origin + (x + 1, y + 1) × cellSize); `CellToWorld` gives its
/// centre through the object's transform and `WorldToCell` the cell containing a world point.
///
/// Tiles are not owned: a rule tile is content and must outlive the layer. Two cells join when
/// they hold the very same rule tile, so two pond variants side by side keep their own banks.
/// Setting or clearing a cell refreshes its picture and those of its eight neighbours at once.
///
/// The whole layer sorts as one unit at its object's world y; inside it, rows are drawn from
/// the top down so lower rows overlap upper ones.
class TileLayer : public Component {
public:
    /// One painted cell: its tile and the neighbourhood its picture was chosen from.
    struct Cell {
        const RuleTile* tile = nullptr;
        TileNeighbourhood neighbours{};
    };
    /// Draw order of cells: top row first, then left to right.
    struct RowOrder {
        bool operator()(Vec2Int a, Vec2Int b) const { return a.y != b.y ? a.y > b.y : a.x < b.x; }
    };
    using CellMap = std::map<Vec2Int, Cell, RowOrder>;

    TileLayer() : Component(ComponentKind::TileLayer) {}
    explicit TileLayer(Vec2 cellSize, Vec2 origin = {})
        : Component(ComponentKind::TileLayer), _cellSize(cellSize), _origin(origin) {}

    Vec2 CellSize() const { return _cellSize; }
    void SetCellSize(Vec2 size) { _cellSize = size; }
    Vec2 Origin() const { return _origin; }
    void SetOrigin(Vec2 origin) { _origin = origin; }

    /// World centre of a cell.
    Vec3 CellToWorld(Vec2Int cell) const;
    /// Local-space centre of a cell.
    Vec2 CellToLocal(Vec2Int cell) const;
    /// The cell containing a world point (cells include their lower and left edges).
    Vec2Int WorldToCell(Vec3 world) const;
    Vec2Int LocalToCell(Vec2 local) const;

    /// Paints a cell; null clears it.
    void SetTile(Vec2Int cell, const RuleTile* tile);
    void ClearTile(Vec2Int cell) { SetTile(cell, nullptr); }
    void ClearAllTiles();
    /// The tile on a cell, or null.
    const RuleTile* GetTile(Vec2Int cell) const;
    bool HasTile(Vec2Int cell) const { return GetTile(cell) != nullptr; }
    /// The neighbourhood the cell's picture is chosen from (empty for an unpainted cell).
    TileNeighbourhood GetNeighbourhood(Vec2Int cell) const;
    std::size_t TileCount() const { return _cells.size(); }
    const CellMap& Cells() const { return _cells; }
    /// Grows by one with every change of any cell.
    std::uint64_t Version() const { return _version; }

    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    const std::string& SortingLayerName() const { return _sortingLayerName; }
    int SortingLayerIndex() const { return _sortingLayerIndex; }
    void SetSortingLayer(const std::string& name);
    int OrderInLayer() const { return _orderInLayer; }
    void SetOrderInLayer(int order) { _orderInLayer = order; }
    bool IsVisible() const { return _visible; }
    void SetVisible(bool visible) { _visible = visible; }

private:
    void Refresh(Vec2Int cell);

    Vec2 _cellSize{1.0f, 1.0f};
    Vec2 _origin{};
    CellMap _cells;
    std::uint64_t _version = 0;
    Color _color = Color::White();
    std::string _sortingLayerName = "Water";
    int _sortingLayerIndex = 2;
    int _orderInLayer = 0;
    bool _visible = true;
};

}  // namespace Engine
