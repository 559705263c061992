#pragma once

#include "engine/Channel.h"
#include "engine/Component.h"

namespace Engine {
class TileLayer;
}

namespace Mirewick::World {
class MapInGridSystem;
}

class GridGraph;
class PathfindingService;

/// Keeps the path-finding graphs lined up with the town's tile layer and rescans them whenever
/// `StaticAStar::OnMapScan` is raised (after the town is built, and every time editing mode
/// ends: only then can the layout have changed).
///
/// The walking graph is the service's first graph; the pond graph, when the service has one,
/// is rescanned with it, because ponds are drawn and trimmed while the game runs.
class AStarManager : public Engine::Component {
public:
    /// `gridSystem` gives the town's extent (the graphs cover its cells (0, 0) to (W-1, H-1)).
    AStarManager(PathfindingService* service, Engine::TileLayer* tileMap,
                 const Mirewick::World::MapInGridSystem* gridSystem)
        : _service(service), _tileMap(tileMap), _gridSystem(gridSystem) {}

    /// Aligns the graphs to the tile layer and scans them, at once, on the main thread.
    void AStarScan();
    int ScanCount() const { return _scanCount; }
    GridGraph* CurrentGraph() const { return currentGraph; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    PathfindingService* _service;
    Engine::TileLayer* _tileMap;
    const Mirewick::World::MapInGridSystem* _gridSystem;
    GridGraph* currentGraph = nullptr;
    Engine::Subscription _onMapScan;
    int _scanCount = 0;
};
