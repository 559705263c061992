/*
 * Creates one child object that carries the path-finding service and its manager, with both graphs
 * registered on the service before the manager is built on top of it.
 */
#include "frogs/PathfindingAssembly.h"

#include "core/ConstVar.h"
#include "engine/SceneObject.h"
#include "frogs/AStarManager.h"
#include "frogs/GraphScanRules.h"
#include "frogs/PathfindingService.h"
#include "world/BaseGround.h"

PathfindingAssembly::Parts PathfindingAssembly::Build(Engine::SceneObject& parent, Engine::TileLayer& tiles,
                                                      const Mirewick::World::MapInGridSystem& grid) {
    Parts parts;
    Engine::SceneObject& object = parent.CreateChild("AStarPath");
    parts.service = &object.AddComponent<PathfindingService>();
    GridGraph& map = parts.service->AddGraph(MAP_GRAPH_NAME);
    map.SetWalkabilityRule(GraphScanRules::ColliderLayers(
        parent.GetScene(), Engine::LayerMask::Of({Mirewick::World::BaseGround::FREE_CELL_LAYER}),
        Engine::LayerMask::Of({Mirewick::ConstVar::OBSTACLE_PATH_FIND_LAYER_IDX})));
    // Added second, so this graph gets index 1. The walking graph has to be added first, since
    // FirstGridGraph returns whatever sits at index 0.
    GridGraph& pond = parts.service->AddGraph(POND_GRAPH_NAME);
    pond.SetWalkabilityRule(GraphScanRules::PaintedTiles(tiles));
    parts.manager = &object.AddComponent<AStarManager>(parts.service, &tiles, &grid);
    return parts;
}
