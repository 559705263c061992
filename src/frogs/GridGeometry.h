#pragma once

#include "engine/Math.h"

namespace Engine {
class TileLayer;
}

/// Where the nodes of a grid graph lie in the world: `Width` × `Height` nodes, node (x, y) at
/// the centre of tile-layer cell `FirstCell` + (x, y). The mapping is affine (the tile layer may
/// be moved, turned or scaled), so a world point converts back to fractional node coordinates
/// in which node centres sit on whole numbers.
class GridGeometry {
public:
    GridGeometry() = default;
    /// Node (0, 0) at `nodeZero`; one step along x moves by `axisX`, along y by `axisY`.
    GridGeometry(int width, int height, Engine::Vec2Int firstCell, Engine::Vec3 nodeZero, Engine::Vec2 axisX,
                 Engine::Vec2 axisY);

    /// Nodes at whole world coordinates: node (x, y) at (x, y). Used by tools and tests.
    static GridGeometry Unit(int width, int height);
    /// Lined up with a tile layer: node size, centre and rotation from the layer's cells.
    static GridGeometry AlignedTo(const Engine::TileLayer& layer, Engine::Vec2Int firstCell, int width,
                                  int height);

    int Width() const { return _width; }
    int Height() const { return _height; }
    int NodeCount() const { return _width * _height; }
    Engine::Vec2Int FirstCell() const { return _firstCell; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }

    /// World centre of node (x, y).
    Engine::Vec3 NodePosition(int x, int y) const;
    /// The world point in node coordinates (node centres on whole numbers).
    Engine::Vec2 ToNodeSpace(Engine::Vec3 world) const;
    /// The node nearest the world point, clamped into the grid.
    Engine::Vec2Int NearestNode(Engine::Vec3 world) const;
    /// The tile-layer cell of node (x, y).
    Engine::Vec2Int CellOf(int x, int y) const { return _firstCell + Engine::Vec2Int{x, y}; }

    bool operator==(const GridGeometry&) const = default;

private:
    int _width = 0;
    int _height = 0;
    Engine::Vec2Int _firstCell{};
    Engine::Vec3 _nodeZero{};
    Engine::Vec2 _axisX{1.0f, 0.0f};
    Engine::Vec2 _axisY{0.0f, 1.0f};
    // Inverse of the 2 × 2 matrix [axisX axisY].
    float _inv00 = 1.0f, _inv01 = 0.0f, _inv10 = 0.0f, _inv11 = 1.0f;
};
