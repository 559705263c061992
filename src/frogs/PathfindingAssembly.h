#pragma once

namespace Engine {
class SceneObject;
class TileLayer;
}  // namespace Engine

namespace Mirewick::World {
class MapInGridSystem;
}

class AStarManager;
class PathfindingService;

/// The scene's path-finding set-up: the service with its two graphs and the manager that
/// rescans them.
class PathfindingAssembly {
public:
    static constexpr const char* MAP_GRAPH_NAME = "Map Graph";
    static constexpr const char* POND_GRAPH_NAME = "Pond Graph";

    struct Parts {
        PathfindingService* service = nullptr;
        AStarManager* manager = nullptr;
    };

    /// Adds both components to `parent`. The walking graph lies on the town's tile layer, free
    /// cells (collider layer 0) walkable and taken ones (the obstacle layer 7) blocked; the pond
    /// graph is walkable on the tile layer's painted pond tiles.
    static Parts Build(Engine::SceneObject& parent, Engine::TileLayer& tiles,
                       const Mirewick::World::MapInGridSystem& grid);
};
