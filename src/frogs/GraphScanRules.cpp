/*
 * Makes the rules that fill a graph's walkable flags, one per node. Each factory returns a
 * function that looks at the scene or tile layer when it is run, so the captured object must
 * outlive the rule. The flag array must already hold a slot for each node, as the rules write by
 * index.
 */
#include "frogs/GraphScanRules.h"

#include <vector>

#include "engine/Scene.h"
#include "engine/TileLayer.h"

GridGraph::WalkabilityRule GraphScanRules::ColliderLayers(Engine::Scene& scene, Engine::LayerMask ground,
                                                          Engine::LayerMask obstacles) {
    return [&scene, ground, obstacles](const GridGeometry& geometry, std::vector<std::uint8_t>& walkable) {
        const Engine::Physics2D* physics = scene.Service<Engine::Physics2D>();
        if (!physics) {
            return;  // nothing to stand on: every node stays blocked
        }
        std::vector<Engine::Vec2> points;
        points.reserve(std::size_t(geometry.NodeCount()));
        // Row by row, so point i is node (x, y) with i = y * width + x: in a graph 40 wide, node
        // (3, 2) is 83. The flags below rely on this order.
        for (int y = 0; y < geometry.Height(); ++y) {
            for (int x = 0; x < geometry.Width(); ++x) {
                points.push_back(geometry.NodePosition(x, y).XY());
            }
        }
        const auto floor = physics->OverlapPointBatch(points, ground);
        const auto blocked = physics->OverlapPointBatch(points, obstacles);
        for (std::size_t i = 0; i < points.size(); ++i) {
            walkable[i] = floor[i] != nullptr && blocked[i] == nullptr ? 1 : 0;
        }
    };
}

GridGraph::WalkabilityRule GraphScanRules::PaintedTiles(const Engine::TileLayer& tiles) {
    return [&tiles](const GridGeometry& geometry, std::vector<std::uint8_t>& walkable) {
        std::size_t i = 0;
        for (int y = 0; y < geometry.Height(); ++y) {
            for (int x = 0; x < geometry.Width(); ++x, ++i) {
                // Asks by cell instead of by world position, so no collider is needed here.
                walkable[i] = tiles.HasTile(geometry.CellOf(x, y)) ? 1 : 0;
            }
        }
    };
}
