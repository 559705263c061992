/*
 * Maps between grid nodes and world points with an affine transform. The constructor inverts the
 * two axis vectors once, and world-to-node queries reuse that inverse, rounding in node space so
 * that turned or scaled layers need no special case.
 */
#include "frogs/GridGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/TileLayer.h"

GridGeometry::GridGeometry(int width, int height, Engine::Vec2Int firstCell, Engine::Vec3 nodeZero,
                           Engine::Vec2 axisX, Engine::Vec2 axisY)
    : _width(std::max(width, 0)),
      _height(std::max(height, 0)),
      _firstCell(firstCell),
      _nodeZero(nodeZero),
      _axisX(axisX),
      _axisY(axisY) {
    const float det = axisX.x * axisY.y - axisY.x * axisX.y;
    if (std::fabs(det) > 1e-12f) {
        // Inverse of the matrix with the axes as columns: axes (2, 0) and (0, 4) give det 8,
        // _inv00 0.5 and _inv11 0.25, so an offset of (4, 4) becomes node (2, 1).
        _inv00 = axisY.y / det;
        _inv01 = -axisY.x / det;
        _inv10 = -axisX.y / det;
        _inv11 = axisX.x / det;
    } else {
        // A degenerate layer (zero cell size): every point maps to node 0.
        _inv00 = _inv01 = _inv10 = _inv11 = 0.0f;
    }
}

GridGeometry GridGeometry::Unit(int width, int height) {
    return GridGeometry(width, height, {0, 0}, {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f});
}

GridGeometry GridGeometry::AlignedTo(const Engine::TileLayer& layer, Engine::Vec2Int firstCell, int width,
                                     int height) {
    const Engine::Vec3 zero = layer.CellToWorld(firstCell);
    // Subtracting neighbouring cell positions cancels the layer's translation and leaves one step
    // along each axis.
    const Engine::Vec3 x1 = layer.CellToWorld(firstCell + Engine::Vec2Int{1, 0});
    const Engine::Vec3 y1 = layer.CellToWorld(firstCell + Engine::Vec2Int{0, 1});
    return GridGeometry(width, height, firstCell, zero, (x1 - zero).XY(), (y1 - zero).XY());
}

Engine::Vec3 GridGeometry::NodePosition(int x, int y) const {
    return {_nodeZero.x + _axisX.x * float(x) + _axisY.x * float(y),
            _nodeZero.y + _axisX.y * float(x) + _axisY.y * float(y), _nodeZero.z};
}

Engine::Vec2 GridGeometry::ToNodeSpace(Engine::Vec3 world) const {
    const float dx = world.x - _nodeZero.x;
    const float dy = world.y - _nodeZero.y;
    return {_inv00 * dx + _inv01 * dy, _inv10 * dx + _inv11 * dy};
}

Engine::Vec2Int GridGeometry::NearestNode(Engine::Vec3 world) const {
    const Engine::Vec2 p = ToNodeSpace(world);
    auto axis = [](float v, int size) {
        // Halves round up: 2.5 gives 3, -0.5 gives 0.
        const float r = std::floor(v + 0.5f);
        if (!(r >= 0.0f)) {  // also catches NaN
            return 0;
        }
        // The cap precedes the cast because converting a float beyond int's range is undefined; a
        // size of 0 still yields 0.
        return std::min(int(std::min(r, 2.0e9f)), std::max(size - 1, 0));
    };
    return {axis(p.x, _width), axis(p.y, _height)};
}
