#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frogs/GridGeometry.h"

/// One scan of a grid graph, never changed after it is built: searches on worker threads read it
/// while the main thread publishes the next scan, and a search in flight keeps its own scan
/// alive through the shared pointer.
///
/// Besides walkability it holds, per node, the moves a search may take (8 directions, a diagonal
/// only when both orthogonal neighbours are walkable, so no move cuts a blocked corner) and the
/// connected area the node belongs to, so "is the goal reachable?" is one comparison and the
/// nearest reachable node can be found without searching the whole area.
///
/// Internally the nodes sit in a grid padded by one blocked node on every side, so a search
/// never tests bounds. `Padded*` members expose that layout to the search.
class GridGraphSnapshot {
public:
    /// Directions in move-mask bit order: E, W, N, S (straight), then NE, NW, SE, SW.
    static constexpr int DIRECTIONS = 8;
    static constexpr int DX[DIRECTIONS] = {1, -1, 0, 0, 1, -1, 1, -1};
    static constexpr int DY[DIRECTIONS] = {0, 0, 1, -1, 1, 1, -1, -1};
    static constexpr double SQRT2 = 1.4142135623730951;

    /// `walkable` holds one byte per node, row by row (index y × width + x); non-zero is
    /// walkable. A vector of the wrong size is treated as all blocked.
    static std::shared_ptr<const GridGraphSnapshot> Build(std::string name, GridGeometry geometry,
                                                          const std::vector<std::uint8_t>& walkable,
                                                          std::uint64_t version = 0);

    const std::string& Name() const { return _name; }
    const GridGeometry& Geometry() const { return _geometry; }
    std::uint64_t Version() const { return _version; }
    int Width() const { return _geometry.Width(); }
    int Height() const { return _geometry.Height(); }
    int NodeCount() const { return _geometry.NodeCount(); }
    int WalkableCount() const { return int(_walkableNodes.size()); }
    /// Node indices (y × width + x) of the walkable nodes, row by row.
    const std::vector<int>& WalkableNodes() const { return _walkableNodes; }

    bool IsWalkable(int x, int y) const { return _geometry.Contains(x, y) && _area[Padded(x, y)] != 0; }
    bool IsWalkable(int node) const { return node >= 0 && node < NodeCount() && _area[PaddedOf(node)] != 0; }
    /// Connected area of the node, 0 for a blocked node or one outside the grid. Two walkable
    /// nodes are connected exactly when their areas are equal.
    std::int32_t Area(int node) const { return node >= 0 && node < NodeCount() ? _area[PaddedOf(node)] : 0; }
    int AreaCount() const { return _areaCount; }

    Engine::Vec2Int NodeCoords(int node) const { return {node % Width(), node / Width()}; }
    int NodeIndex(int x, int y) const { return y * Width() + x; }
    Engine::Vec3 NodePosition(int node) const;
    /// Index of the node nearest the world point, clamped into the grid (walkable or not).
    int NodeAt(Engine::Vec3 world) const;

    /// The walkable node nearest the world point (in node space), restricted to one area when
    /// `area` is not 0; none when there is no such node. Ties go to the lower node index.
    std::optional<int> NearestWalkable(Engine::Vec3 world, std::int32_t area = 0) const;

    // The padded layout, for the search.
    int PaddedWidth() const { return Width() + 2; }
    int PaddedCount() const { return PaddedWidth() * (Height() + 2); }
    int Padded(int x, int y) const { return (y + 1) * PaddedWidth() + (x + 1); }
    int PaddedOf(int node) const { return Padded(node % Width(), node / Width()); }
    int NodeOfPadded(int padded) const {
        return NodeIndex(padded % PaddedWidth() - 1, padded / PaddedWidth() - 1);
    }
    /// Allowed moves of a padded node, one bit per direction; 0 for blocked nodes.
    const std::uint8_t* PaddedMoves() const { return _moves.data(); }
    /// Offset in the padded layout of one step in each direction.
    const int* PaddedOffsets() const { return _offsets; }

private:
    GridGraphSnapshot() = default;
    void BuildMoves(const std::vector<std::uint8_t>& walkable);
    void LabelAreas();

    std::string _name;
    GridGeometry _geometry;
    std::uint64_t _version = 0;
    std::vector<std::uint8_t> _moves;  // padded
    std::vector<std::int32_t> _area;   // padded; 0 = blocked
    std::vector<int> _walkableNodes;
    int _areaCount = 0;
    int _offsets[DIRECTIONS] = {};
};
