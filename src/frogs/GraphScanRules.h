#pragma once

#include "engine/Physics2D.h"
#include "frogs/GridGraph.h"

namespace Engine {
class Scene;
class TileLayer;
}  // namespace Engine

/// The walkability tests the scene gives its graphs.
class GraphScanRules {
public:
    GraphScanRules() = delete;

    /// Walkable where a collider on a ground layer lies under the node centre and none on an
    /// obstacle layer does, asked of the scene's point queries at scan time. With the town's
    /// cells (free on layer 0, taken on layer 7) this blocks buildings, decorations, ponds,
    /// construction sites, locked regions and everything off the map.
    static GridGraph::WalkabilityRule ColliderLayers(Engine::Scene& scene, Engine::LayerMask ground,
                                                     Engine::LayerMask obstacles);

    /// Walkable where the tile layer holds a tile on the node's cell: the pond tiles.
    static GridGraph::WalkabilityRule PaintedTiles(const Engine::TileLayer& tiles);
};
